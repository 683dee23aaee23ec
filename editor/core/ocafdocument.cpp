// The opening of a document: its file judged by its content and checked before the kernel's
// reader of its form reads it on a thread of its own (binarydocumentreader.h for the binary
// form, documentcheck.h for the XML one), and the document read checked for what it lost.
#include "editor/core/ocafdocument.h"

#include "common/fileopen.h"
#include "editor/core/binarydocumentreader.h"
#include "editor/core/documentcheck.h"
#include "editor/core/kernelstop.h"
#include "editor/core/ocafdrivers.h"
#include "editor/core/shapemotion.h"
#include "editor/core/xmltexts.h"

#include <QFile>
#include <QFileInfo>

#include <FSD_BinaryFile.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Standard_Failure.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDocStd_Owner.hxx>
#include <TNaming_UsedShapes.hxx>

#include <functional>
#include <memory>
#include <new>
#include <vector>

using ocafdrivers::readerFor;
using ocafdrivers::setAsideReader;
using ocafdrivers::setError;

namespace {

QString readerStatusText(PCDM_ReaderStatus status)
{
    switch (status) {
    case PCDM_RS_OK: return QString();
    case PCDM_RS_OpenError: return QStringLiteral("файл не открывается");
    case PCDM_RS_WrongStreamMode:
    case PCDM_RS_FormatFailure:
    case PCDM_RS_UnrecognizedFileFormat: return QStringLiteral("неизвестный формат файла");
    case PCDM_RS_NoVersion:
    case PCDM_RS_WrongResource: return QStringLiteral("неподдерживаемая версия файла");
    default: return QStringLiteral("файл поврежден или не читается");
    }
}

// The readers follow nested labels recursively, a frame of the stack for each level, and so
// does freeing a document: a binary file nested some ten thousand levels deep would end the
// program on its own stack. Reading runs on a thread whose stack holds the deepest nesting
// the file's size allows (a level takes at least 20 bytes of the file), and a document
// nested deeper than any the editor writes is refused and freed there. While it reads, the
// main thread looks at the events: Escape (or a termination signal) asks the reader to stop
// through the indicator, and the reading is waited for to its end (it ends soon). Hands back
// why the reading was stopped, or an empty text.
QString onStackForFile(qint64 fileSize, const Handle(kernelstop::StopIndicator) &indicator,
                       const std::function<void()> &work)
{
    const qint64 bytesPerFileByte = 64;
    const qint64 stack = qMin<qint64>(16 * 1024 * 1024 + fileSize * bytesPerFileByte, 0xF0000000);
    return kernelstop::runLooking("brv-doc-read", stack, indicator, work);
}

// Whether a label lies more than limit levels below the root (the root is the first level).
bool nestedDeeperThan(const TDF_Label &root, int limit)
{
    std::vector<TDF_ChildIterator> path;
    path.emplace_back(root);
    while (!path.empty()) {
        TDF_ChildIterator &level = path.back();
        if (!level.More()) {
            path.pop_back();
            continue;
        }
        const TDF_Label child = level.Value();
        level.Next();
        if (int(path.size()) + 1 > limit)
            return true;
        path.emplace_back(child);
    }
    return false;
}

// What the kernel's readers report while a file is read. A reader that cannot place an
// element (an attribute under a number already taken, a shape it cannot read) drops it
// and says so only on the console; any warning means the document lost something.
class ReadingReport : public Message_Printer
{
    DEFINE_STANDARD_RTTI_INLINE(ReadingReport, Message_Printer)
public:
    ReadingReport() { SetTraceLevel(Message_Warning); }
    bool lostShapes() const { return m_shapes; }
    bool lostOther() const { return m_other; }

protected:
    void send(const TCollection_AsciiString &text, const Message_Gravity gravity) const override
    {
        if (gravity < Message_Warning)
            return;
        TCollection_AsciiString lower = text;
        lower.LowerCase();
        (lower.Search("shape") > 0 ? m_shapes : m_other) = true;
    }

private:
    mutable bool m_shapes = false;
    mutable bool m_other = false;
};

// Listens to the application's messages while it lives.
class ReportWhileReading
{
public:
    explicit ReportWhileReading(const Handle(CDM_Application) &application)
        : m_messenger(application->MessageDriver())
        , m_report(new ReadingReport)
    {
        if (!m_messenger.IsNull())
            m_messenger->AddPrinter(m_report);
    }
    ~ReportWhileReading()
    {
        if (!m_messenger.IsNull())
            m_messenger->RemovePrinter(m_report);
    }
    ReportWhileReading(const ReportWhileReading &) = delete;
    ReportWhileReading &operator=(const ReportWhileReading &) = delete;
    const ReadingReport &report() const { return *m_report; }

private:
    Handle(Message_Messenger) m_messenger;
    Handle(ReadingReport) m_report;
};

// The labels and attributes a document holds, but for those the framework keeps on the root
// for itself (never in a file): the document's owner and the table of the shapes in use.
documentcheck::Contents documentContents(const Handle(TDocStd_Document) &document)
{
    documentcheck::Contents contents;
    const auto count = [&contents](const TDF_Label &label) {
        ++contents.labels;
        for (TDF_AttributeIterator it(label); it.More(); it.Next())
            if (!it.Value()->IsKind(STANDARD_TYPE(TDocStd_Owner))
                && !it.Value()->IsKind(STANDARD_TYPE(TNaming_UsedShapes)))
                ++contents.attributes;
    };
    const TDF_Label root = document->GetData()->Root();
    count(root);
    for (TDF_ChildIterator it(root, Standard_True); it.More(); it.Next())
        count(it.Value());
    return contents;
}

// Empty when the document read holds all that the file held, else what was lost.
QString lossWhileReading(const ReadingReport &report, const documentcheck::Contents &file,
                         const Handle(TDocStd_Document) &document, bool counted)
{
    if (counted) {
        const documentcheck::Contents read = documentContents(document);
        if (read.labels < file.labels)
            return QStringLiteral("при чтении потеряны метки: прочитано %1 из %2").arg(read.labels).arg(file.labels);
        if (read.attributes < file.attributes)
            return QStringLiteral("при чтении потеряны атрибуты объектов: прочитано %1 из %2")
                .arg(read.attributes)
                .arg(file.attributes);
    }
    if (report.lostShapes())
        return QStringLiteral("при чтении потеряна геометрия объектов");
    if (report.lostOther())
        return QStringLiteral("при чтении потеряна часть данных объектов");
    return QString();
}

} // namespace

TDocStd_FormatTypes formatTypeForFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive) ? BinaryFormatType : XmlFormatType;
}

bool isDocumentFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
           || fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive);
}

DocumentFileForm documentFileForm(const QString &fileName, QString *problem)
{
    QFile file(fileName);
    QString reason;
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes, &reason)) {
        setError(problem, reason);
        return DocumentFileForm::None;
    }
    const QByteArray magic(FSD_BinaryFile::MagicNumber());
    const QByteArray head = file.read(256);
    if (head.isEmpty() && file.atEnd())
        return DocumentFileForm::Empty;
    if (head.startsWith(magic))
        return DocumentFileForm::Binary;
    int at = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\n' || head[at] == '\r'))
        ++at;
    if (at < head.size() && head[at] == '<')
        return DocumentFileForm::Xml;
    // It begins neither as an XML document nor as a binary one.
    setError(problem, readerStatusText(PCDM_RS_UnrecognizedFileFormat));
    return DocumentFileForm::None;
}

bool opensAsDocument(const QString &fileName)
{
    const DocumentFileForm form = documentFileForm(fileName);
    return form == DocumentFileForm::Xml || form == DocumentFileForm::Binary || isDocumentFile(fileName);
}

Handle(TDocStd_Document) &openOcafDocument(Handle(TDocStd_Document) &out, const char *path,
                                           const TDocStd_FormatTypes &format, QString *error)
{
    out.Nullify();
    const QString fileName = QString::fromUtf8(path);
    if (!QFileInfo::exists(fileName)) {
        setError(error, QStringLiteral("файл не найден"));
        return out;
    }
    // A pipe or a device would hold the reader for ever; a file larger than any document.
    const QString kind = brv::readFileProblem(fileName, brv::kMaxDocumentFileBytes);
    if (!kind.isEmpty()) {
        setError(error, kind);
        return out;
    }
    if (format == BinaryFormatType && !binaryreader::hasBinaryHeader(fileName)) {
        setError(error, readerStatusText(PCDM_RS_UnrecognizedFileFormat));
        return out;
    }
    if (format == BinaryFormatType && !binaryreader::binarySectionsInsideFile(fileName)) {
        setError(error, documentcheck::damagedFileText());
        return out;
    }
    documentcheck::Contents contents;
    if (format != BinaryFormatType && QFileInfo(fileName).size() > 0) {
        const QString problem = documentcheck::checkXmlDocument(fileName, &contents);
        if (!problem.isEmpty()) {
            setError(error, problem);
            return out;
        }
    }
    Handle(TDocStd_Application) application = frameworkApplication();
    Handle(TDocStd_Document) read;
    QString problem;
    // Every document that is not kept (one refused half-way, one nested too deep) is freed
    // on the reading thread too: freeing follows the labels as recursively as reading.
    const Handle(kernelstop::StopIndicator) indicator = new kernelstop::StopIndicator;
    const QString stopped = onStackForFile(QFileInfo(fileName).size(), indicator, [&] {
        Handle(TDocStd_Document) document = new TDocStd_Document(storageFormatName(format));
        Handle(PCDM_RetrievalDriver) reader = readerFor(format);
        // The reader's table of the shapes is freed once the document is checked; a document
        // refused is freed after it (see binaryreader::releaseShapeTable).
        struct FreedAfterTable
        {
            const Handle(TDocStd_Document) &kept;
            const Handle(PCDM_RetrievalDriver) &reader;
            ~FreedAfterTable() { binaryreader::releaseShapeTable(reader, kept.IsNull()); }
        } freedAfterTable {read, reader};
        ReportWhileReading listening(application);
        // What the binary reader learns while it reads, this opening's own (nothing for XML).
        binaryreader::BinaryReading reading(QFileInfo(fileName).size());
        std::unique_ptr<binaryreader::AddressSpaceBound> bound;
        if (format == BinaryFormatType)
            bound.reset(new binaryreader::AddressSpaceBound(QFileInfo(fileName).size()));
        try {
            if (format == BinaryFormatType) {
                problem = binaryreader::readBinaryFile(reader, path, document, application, indicator->Start(), reading);
                if (!problem.isEmpty())
                    return;
            } else {
                reader->Read(TCollection_ExtendedString(path, Standard_True), document, application,
                             Handle(PCDM_ReaderFilter)(), indicator->Start());
            }
        } catch (const Standard_Failure &) {
            // The kernel's text names its own classes only: the user learns what it means.
            setAsideReader(format);
            problem = reading.refusal().isEmpty() ? documentcheck::damagedFileText() : reading.refusal();
            return;
        } catch (const std::bad_alloc &) {
            setAsideReader(format);
            problem = QStringLiteral("недостаточно памяти, чтобы прочитать документ");
            return;
        }
        if (!reading.refusal().isEmpty()) {
            // Caught by the kernel's own reader on the way out.
            setAsideReader(format);
            problem = reading.refusal();
            return;
        }
        if (!reading.oversized().isEmpty()) {
            problem = reading.oversized();
            if (reader->GetStatus() != PCDM_RS_OK)
                setAsideReader(format);
            return;
        }
        if (reader->GetStatus() != PCDM_RS_OK) {
            setAsideReader(format);
            problem = readerStatusText(reader->GetStatus());
            return;
        }
        if (format != BinaryFormatType)
            xmltexts::restoreExactTexts(document, contents.exactTexts);
        if (nestedDeeperThan(document->GetData()->Root(), documentcheck::MaximumLabelDepth)) {
            problem = QStringLiteral("метки вложены глубже %1 уровней").arg(documentcheck::MaximumLabelDepth);
            return;
        }
        // A document that lost anything on the way is not opened: a save would make the
        // loss permanent.
        problem = lossWhileReading(listening.report(), contents, document, format != BinaryFormatType);
        if (problem.isEmpty() && format == BinaryFormatType)
            problem = binaryreader::nonFiniteReal(document);
        if (problem.isEmpty() && format == BinaryFormatType)
            problem = binaryreader::binaryShapesProblem(document);
        if (!problem.isEmpty())
            return;
        // Earlier builds kept a factor for every move: the chains are composed here, once,
        // so that moving, drawing and saving the objects cost what they cost for a document
        // made now, and the next save writes them composed.
        composeStoredLocations(document->GetData()->Root());
        read = document;
    });
    // A reading stopped half-way was freed on its thread; one that ended before the stop
    // reached it is opened.
    if (read.IsNull() && !stopped.isEmpty())
        problem = openingStoppedText(stopped);
    if (read.IsNull()) {
        setError(error, problem);
        return out;
    }
    static_cast<CDF_Application &>(*application).Open(read);
    out = read;
    return out;
}

QString openingStoppedText(const QString &why)
{
    return QStringLiteral("открытие документа остановлено: ") + why;
}

Handle(TDocStd_Document) &openOcafDocument(Handle(TDocStd_Document) &out, const QString &path,
                                           const TDocStd_FormatTypes &format, QString *error)
{
    return openOcafDocument(out, path.toUtf8().constData(), format, error);
}

Handle(TDocStd_Document) &openDocumentFile(Handle(TDocStd_Document) &out, const QString &fileName, QString *error)
{
    out.Nullify();
    QString problem;
    switch (documentFileForm(fileName, &problem)) {
    case DocumentFileForm::Binary:
        return openOcafDocument(out, fileName, BinaryFormatType, error);
    case DocumentFileForm::Xml:
        return openOcafDocument(out, fileName, XmlFormatType, error);
    case DocumentFileForm::Empty:
        setError(error, QStringLiteral("файл пуст"));
        return out;
    case DocumentFileForm::None:
        break;
    }
    setError(error, problem);
    return out;
}
