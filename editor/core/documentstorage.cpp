// Writing a document: the checks of what its form could not read back, the kernel's writer of
// its form, and the file put in place whole.
#include "editor/core/ocafdocument.h"

#include "common/filewrite.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdrivers.h"
#include "editor/core/xmltexts.h"

#include <QStringList>
#include <QTextCodec>

#include <Standard_Failure.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_Comment.hxx>
#include <TDataStd_Name.hxx>

#include <new>
#include <sstream>
#include <string>

using ocafdrivers::setError;

namespace {

// The entry of the first label with a negative number, empty when there is none.
QString negativeLabelEntry(const Handle(CDM_Document) &document)
{
    const Handle(TDocStd_Document) ocaf = Handle(TDocStd_Document)::DownCast(document);
    if (ocaf.IsNull())
        return QString();
    for (TDF_ChildIterator it(ocaf->GetData()->Root(), Standard_True); it.More(); it.Next()) {
        if (it.Value().Tag() < 0) {
            // Written out here: the framework's entry text loses the number of a negative tag.
            QStringList tags;
            for (TDF_Label label = it.Value(); !label.IsNull(); label = label.Father())
                tags.prepend(QString::number(label.Tag()));
            return tags.join(QLatin1Char(':'));
        }
    }
    return QString();
}

// The entry of the first label holding a text the XML format cannot write so that it reads
// back (a document read from a .bin file may hold one), with the reason; empty when none.
QString unstorableXmlText(const Handle(CDM_Document) &document)
{
    const Handle(TDocStd_Document) ocaf = Handle(TDocStd_Document)::DownCast(document);
    if (ocaf.IsNull())
        return QString();
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const TDF_Label root = ocaf->GetData()->Root();
    for (TDF_ChildIterator it(root, Standard_True); it.More(); it.Next()) {
        const TDF_Label label = it.Value();
        QString reason;
        Handle(TDataStd_AsciiString) ascii;
        Handle(TDataStd_Name) name;
        Handle(TDataStd_Comment) comment;
        if (label.FindAttribute(TDataStd_AsciiString::GetID(), ascii)) {
            const TCollection_AsciiString &bytes = ascii->Get();
            QTextCodec::ConverterState state;
            const QString text = utf8->toUnicode(bytes.ToCString(), bytes.Length(), &state);
            reason = state.invalidChars > 0 ? QStringLiteral("байты текста не составляют текст UTF-8")
                                            : unstorableTextReason(text);
        }
        if (reason.isEmpty() && label.FindAttribute(TDataStd_Name::GetID(), name))
            reason = unstorableTextReason(QString::fromUtf16(name->Get().ToExtString(), name->Get().Length()));
        if (reason.isEmpty() && label.FindAttribute(TDataStd_Comment::GetID(), comment))
            reason = unstorableTextReason(QString::fromUtf16(comment->Get().ToExtString(), comment->Get().Length()));
        if (!reason.isEmpty()) {
            TCollection_AsciiString entry;
            TDF_Tool::Entry(label, entry);
            return QStringLiteral("%1: %2").arg(QString::fromLatin1(entry.ToCString()), reason);
        }
    }
    return QString();
}

} // namespace

bool storageDriverFor(const Handle(CDM_Document) &document, const char *path, QString *error, brv::FileStamp *placed)
{
    const QString fileName = QString::fromUtf8(path);
    // A text that the XML format writes as it stands but its readers refuse would be written
    // whole and never read again (the binary format keeps it).
    if (storageFormatType(document) != BinaryFormatType) {
        const QString text = unstorableXmlText(document);
        if (!text.isEmpty()) {
            setError(error, QStringLiteral("текст метки %1; такой текст не прочесть из файла XML, "
                                           "сохраните документ в формате .bin или исправьте текст").arg(text));
            return false;
        }
    }
    // The binary reader takes a negative label number for the end of a list: such a file
    // would be written whole and never read again (the XML format keeps these labels).
    if (storageFormatType(document) == BinaryFormatType) {
        const QString entry = negativeLabelEntry(document);
        if (!entry.isEmpty()) {
            setError(error, QStringLiteral("метку %1 с отрицательным номером не прочесть из файла .bin, "
                                           "сохраните документ в формате XML").arg(entry));
            return false;
        }
    }
    Handle(PCDM_StorageDriver) writer = ocafdrivers::writerFor(document);
    std::ostringstream stream(std::ios::out | std::ios::binary);
    // The kernel's own words are English and name its classes: the user reads what happened.
    try {
        writer->Write(document, stream);
    } catch (const Standard_Failure &) {
        setError(error, QStringLiteral("документ не удалось перевести в формат файла"));
        return false;
    } catch (const std::bad_alloc &) {
        setError(error, QStringLiteral("недостаточно памяти, чтобы записать документ"));
        return false;
    }
    if (writer->GetStoreStatus() != PCDM_SS_OK || !stream) {
        setError(error, QStringLiteral("документ не записан"));
        return false;
    }
    std::string bytes;
    try {
        bytes = stream.str();
        if (storageFormatType(document) != BinaryFormatType)
            bytes = xmltexts::keepLeadingBlanks(bytes);
    } catch (const std::bad_alloc &) {
        setError(error, QStringLiteral("недостаточно памяти, чтобы записать документ"));
        return false;
    }
    QString reason;
    if (!brv::writeFileAtomically(fileName, bytes.data(), qint64(bytes.size()), &reason, placed)) {
        setError(error, reason);
        return false;
    }
    return true;
}

bool storageDriverFor(const Handle(CDM_Document) &document, const QString &path, QString *error, brv::FileStamp *placed)
{
    return storageDriverFor(document, path.toUtf8().constData(), error, placed);
}

bool saveOcafDocument(const Handle(TDocStd_Document) &document, const QString &target, QString *error,
                      brv::FileStamp *placed)
{
    setStorageFormatType(document, formatTypeForFile(target));
    return storageDriverFor(document, target, error, placed);
}
