#include "editor/core/ocafdocument.h"

#include "editor/core/kernelstop.h"
#include "common/fileopen.h"
#include "editor/core/kernelfailure.h"

#include "editor/core/documentcheck.h"
#include "editor/core/flatset.h"
#include "editor/core/parallelshares.h"
#include "editor/core/shaperecordcheck.h"
#include "editor/core/shapemotion.h"
#include "editor/core/shapevaluecheck.h"
#include "common/errortext.h"
#include "common/filewrite.h"
#include "editor/core/objectlayout.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QTextCodec>
#include <QThread>
#include <QtEndian>

#include <BinDrivers.hxx>
#include <BinDrivers_DocumentRetrievalDriver.hxx>
#include <BinDrivers_DocumentStorageDriver.hxx>
#include <BinMDF_ADriverTable.hxx>
#include <BinLDrivers_DocumentSection.hxx>
#include <BinMNaming_NamedShapeDriver.hxx>
#include <BinObjMgt_Persistent.hxx>
#include <BinTools_ShapeReader.hxx>
#include <FSD_BinaryFile.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <PCDM_ReadWriter.hxx>
#include <Storage_Data.hxx>
#include <Standard_Failure.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_BooleanArray.hxx>
#include <TDataStd_Comment.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_BooleanList.hxx>
#include <TDataStd_ByteArray.hxx>
#include <TDataStd_ExtStringArray.hxx>
#include <TDataStd_ExtStringList.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_IntegerList.hxx>
#include <TColStd_ListIteratorOfListOfReal.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDataStd_RealList.hxx>
#include <TDataStd_ReferenceArray.hxx>
#include <TDataStd_ReferenceList.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TDataXtd_Triangulation.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>
#include <Poly_Triangulation.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Tool.hxx>
#include <TDocStd_Document.hxx>
#include <TDocStd_Owner.hxx>
#include <TNaming_DataMapIteratorOfDataMapOfShapePtrRefShape.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_NamedShape.hxx>
#include <TNaming_UsedShapes.hxx>
#include <OSD_Parallel.hxx>
#include <XmlDrivers.hxx>
#include <XmlDrivers_DocumentRetrievalDriver.hxx>
#include <XmlDrivers_DocumentStorageDriver.hxx>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const XmlFormatName = "XmlDoc";
const char *const BinaryFormatName = "BinDoc";

namespace {

// Recorded by the XML writer in every file it writes.
const char *const CreatorText = "Brelvik 3D editor, 2008-2026";

Handle(TDocStd_Application) &applicationHandle()
{
    static Handle(TDocStd_Application) application;
    return application;
}

// The readers and writers are made on first need and kept until the program ends.
struct DriverCache
{
    Handle(PCDM_RetrievalDriver) binaryReader;
    Handle(XmlDrivers_DocumentRetrievalDriver) xmlReader;
    Handle(BinDrivers_DocumentStorageDriver) binaryWriter;
    Handle(XmlDrivers_DocumentStorageDriver) xmlWriter;
};

DriverCache &drivers()
{
    static DriverCache cache;
    return cache;
}

// The first size a binary attribute declared beyond the bytes it holds while the file is
// read, empty when none did.
QString &oversizedAttribute()
{
    static QString text;
    return text;
}

// Why the attributes' numbers of the binary file being read were refused, empty when they
// were not; the numbers read so far and the largest a file of its size can hold.
struct AttributeIds
{
    QString problem;
    FlatSet read;
    qint64 bound = 0;
    bool driversWrapped = false;
};

AttributeIds &attributeIds()
{
    static AttributeIds ids;
    return ids;
}

// The kernel's reader finds the attribute it pastes a record into by the record's number,
// among those it read or was referred to before, and its drivers cast it to their own kind
// without looking: a number that is not positive, repeats one read before, lies beyond
// what the file can hold or names an attribute of another kind writes through a null
// pointer or over another attribute. Each record's number and target are checked before a
// driver reads into it; a refused one ends the reading.
void checkAttributeTarget(const BinMDF_ADriver &driver, const BinObjMgt_Persistent &source,
                          const Handle(TDF_Attribute) &target)
{
    AttributeIds &ids = attributeIds();
    const Standard_Integer id = source.Id();
    // Every attribute passes here: the sound one costs a look-up and no allocation.
    if (id > 0 && id <= ids.bound && !target.IsNull() && target->IsKind(driver.SourceType())
        && ids.read.insert(std::uint64_t(id)))
        return;
    const QString type = QString::fromLatin1(driver.TypeName().ToCString());
    QString problem;
    if (id <= 0 || id > ids.bound)
        problem = QStringLiteral("файл поврежден: неверный номер %1%2").arg(id).arg(documentcheck::attributeNote(type));
    else if (ids.read.contains(std::uint64_t(id)))
        problem = QStringLiteral("файл поврежден: номер %1 повторяется%2").arg(id).arg(documentcheck::attributeNote(type));
    else if (target.IsNull() || !target->IsKind(driver.SourceType()))
        problem = QStringLiteral("файл поврежден: номер %1 принадлежит другим данным (%3)%2")
                      .arg(id)
                      .arg(documentcheck::attributeNote(type))
                      .arg(target.IsNull() ? QStringLiteral("данные без вида")
                                           : documentcheck::attributeKindText(QString::fromLatin1(target->DynamicType()->Name())));
    if (!problem.isEmpty()) {
        if (ids.problem.isEmpty())
            ids.problem = problem;
        throw Standard_Failure("refused attribute number");
    }
}

// A kernel's driver in front of which a check of ours stands: it creates and writes the
// attribute as the kernel's driver does and hands it every record it lets through.
class WrappingDriver : public BinMDF_ADriver
{
    DEFINE_STANDARD_RTTI_INLINE(WrappingDriver, BinMDF_ADriver)
public:
    explicit WrappingDriver(const Handle(BinMDF_ADriver) &inner)
        : BinMDF_ADriver(inner->MessageDriver(), inner->TypeName().ToCString())
        , m_inner(inner)
        , m_sourceType(inner->SourceType())
    {
    }

    Handle(TDF_Attribute) NewEmpty() const override { return m_inner->NewEmpty(); }
    // The kernel's drivers learn their kind by making an empty attribute each time they are
    // asked, and every record read asks (checkAttributeTarget): the kind is learnt once.
    const Handle(Standard_Type) &SourceType() const override { return m_sourceType; }

    void Paste(const Handle(TDF_Attribute) &source, BinObjMgt_Persistent &target,
               BinObjMgt_SRelocationTable &relocations) const override
    {
        m_inner->Paste(source, target, relocations);
    }

protected:
    Standard_Boolean pasteInner(const BinObjMgt_Persistent &source, const Handle(TDF_Attribute) &target,
                                BinObjMgt_RRelocationTable &relocations) const
    {
        return m_inner->Paste(source, target, relocations);
    }

private:
    Handle(BinMDF_ADriver) m_inner;
    Handle(Standard_Type) m_sourceType;
};

// A kernel's driver with each record's number and target checked first (see
// checkAttributeTarget).
class IdCheckingDriver : public WrappingDriver
{
    DEFINE_STANDARD_RTTI_INLINE(IdCheckingDriver, WrappingDriver)
public:
    using WrappingDriver::WrappingDriver;
    using WrappingDriver::Paste;

    Standard_Boolean Paste(const BinObjMgt_Persistent &source, const Handle(TDF_Attribute) &target,
                           BinObjMgt_RRelocationTable &relocations) const override
    {
        checkAttributeTarget(*this, source, target);
        return pasteInner(source, target, relocations);
    }
};

// The kernel's binary drivers allocate what an attribute's first numbers declare (an array
// from its first to its last index, a mesh of so many nodes) before they read the elements,
// which the attribute's bytes may not hold: two billion declared in a file of a few
// kilobytes take gigabytes and minutes. This driver checks the declared size against the
// attribute's bytes and hands a sound attribute to the kernel's driver.
class SizeCheckingDriver : public WrappingDriver
{
    DEFINE_STANDARD_RTTI_INLINE(SizeCheckingDriver, WrappingDriver)
public:
    // How the declared size is read from the attribute's first numbers: the count of an
    // index range (first, last) or of nodes and triangles (their numbers, then a flag of
    // surface coordinates), and how many bytes each element takes at least.
    enum class Form { Range, Mesh };

    SizeCheckingDriver(const Handle(BinMDF_ADriver) &inner, Form form, double bytesEach)
        : WrappingDriver(inner)
        , m_form(form)
        , m_bytesEach(bytesEach)
    {
    }

    using WrappingDriver::Paste;

    Standard_Boolean Paste(const BinObjMgt_Persistent &source, const Handle(TDF_Attribute) &target,
                           BinObjMgt_RRelocationTable &relocations) const override
    {
        const Standard_Integer start = source.Position();
        Standard_Integer first = 0, second = 0, flag = 0;
        source >> first >> second;
        if (m_form == Form::Mesh)
            source >> flag;
        const bool read = source.IsOK();
        source.SetPosition(start);
        if (read) {
            const double needed = m_form == Form::Range
                                      ? (double(second) - double(first) + 1) * m_bytesEach
                                      : double(first) * (flag ? 40 : 24) + double(second) * 12;
            if (needed > source.Length()) {
                if (oversizedAttribute().isEmpty())
                    oversizedAttribute() = QStringLiteral("объявлено %1 элементов, больше, чем вмещает файл%2")
                                               .arg(m_form == Form::Range ? double(second) - double(first) + 1
                                                                          : double(first) + double(second),
                                                    0, 'f', 0)
                                               .arg(documentcheck::attributeNote(QString::fromLatin1(TypeName().ToCString())));
                return Standard_False;
            }
        }
        return pasteInner(source, target, relocations);
    }

private:
    Form m_form;
    double m_bytesEach;
};

// Why the shape section of the binary file being read was refused, empty when it was not.
QString &shapeSectionProblem()
{
    static QString text;
    return text;
}

// The location table at the start of a binary shape section (the form files before the
// shapes were kept with their attributes have: a title, a version line, "Locations" and
// their count, then each location as a kind byte, twelve reals of an elementary one or
// pairs of a location's number and a power ended by 0, in 32 bits), counted as the text
// format's is. Empty when sound or not of this form (the kernel then judges it itself).
QString binaryLocationProblem(std::istream &stream)
{
    std::string word;
    stream >> word;
    if (word != "SHAPE_SECTION")
        return QString();
    std::string line;
    for (int lines = 0; lines < 4 && line.find("CASCADE Topology V") == std::string::npos; ++lines) {
        std::getline(stream, line);
        if (!stream)
            return QString();
    }
    qint64 count = -1;
    stream >> word >> count;
    if (!stream || word != "Locations" || count < 0)
        return QString();
    stream.get();
    documentcheck::LocationCount locations;
    const auto integer = [&stream](qint32 *value) {
        char raw[4];
        if (!stream.read(raw, 4))
            return false;
        *value = qFromLittleEndian<qint32>(raw);
        return true;
    };
    for (qint64 i = 1; i <= count; ++i) {
        const int kind = stream.get();
        QString problem;
        if (kind == 1) {
            if (!stream.ignore(12 * 8))
                return QString();
            problem = locations.end(i, true);
        } else if (kind == 2) {
            for (;;) {
                qint32 location = 0, power = 0;
                if (!integer(&location) || location < 0 || location >= i)
                    return QString();
                if (location == 0)
                    break;
                if (!integer(&power))
                    return QString();
                problem = locations.factor(location, power);
                if (!problem.isEmpty())
                    break;
            }
            if (problem.isEmpty())
                problem = locations.end(i, false);
        } else {
            return QString();
        }
        if (!problem.isEmpty())
            return locations.refusal(problem);
    }
    return QString();
}

// A binary document read through a window of the file held in memory. The shape records of
// each attribute are followed before the kernel reads them, and the check of their curves
// and surfaces goes back to each record's start: the kernel's file stream answered every
// such step back with a seek of the file and a read of its buffer again, some thirty for each
// body. Here a step within the window moves in memory, and only a step beyond it reads.
class FileWindow : public std::streambuf
{
public:
    explicit FileWindow(const char *path) : m_file(::open(path, O_RDONLY | O_CLOEXEC)), m_window(WindowBytes) {}
    // A window of its own on the file another window has open: the same file whatever
    // happens to its name meanwhile.
    explicit FileWindow(const FileWindow &other, int)
        : m_file(other.m_file >= 0 ? ::fcntl(other.m_file, F_DUPFD_CLOEXEC, 0) : -1)
        , m_window(WindowBytes)
    {
    }
    ~FileWindow() override
    {
        if (m_file >= 0)
            ::close(m_file);
    }
    FileWindow(const FileWindow &) = delete;
    FileWindow &operator=(const FileWindow &) = delete;

    bool isOpen() const { return m_file >= 0; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (!fill(m_start + off_type(egptr() - eback())))
            return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override
    {
        off_type target = offset;
        if (from == std::ios_base::cur)
            target += m_start + off_type(gptr() - eback());
        else if (from == std::ios_base::end)
            target += size();
        return place(target);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode) override { return place(off_type(position)); }

private:
    static constexpr size_t WindowBytes = 1 << 20;

    off_type size() const
    {
        struct stat status = {};
        return m_file >= 0 && ::fstat(m_file, &status) == 0 ? off_type(status.st_size) : 0;
    }

    pos_type place(off_type target)
    {
        if (target < 0 || m_file < 0)
            return pos_type(off_type(-1));
        if (target >= m_start && target <= m_start + off_type(egptr() - eback())) {
            setg(eback(), eback() + (target - m_start), egptr());
            return pos_type(target);
        }
        // Read when it is asked for.
        m_start = target;
        setg(m_window.data(), m_window.data(), m_window.data());
        return pos_type(target);
    }

    bool fill(off_type start)
    {
        ssize_t got = -1;
        do
            got = ::pread(m_file, m_window.data(), m_window.size(), start);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return false;
        m_start = start;
        setg(m_window.data(), m_window.data(), m_window.data() + got);
        return true;
    }

    int m_file;
    std::vector<char> m_window;
    off_type m_start = 0; // the file's offset of the window's first byte
};

// The records of shapes read so far from the binary file being read (the current form keeps
// them with their attributes, each referring back to earlier ones).
documentcheck::ShapeRecords &shapeRecords()
{
    static documentcheck::ShapeRecords records;
    return records;
}

// Reading the shapes of a binary document was most of its opening, and the kernel reads them
// one named shape after another. A named shape of one primitive whose records refer to no
// record before its own (a body made in the document, not a copy sharing another's parts) is
// read apart instead: its records are checked and passed over while the document is read,
// and once it is read, all of them are read on every processor, each task with a shape reader
// of its own over the same file, and put into their attributes in the order of the file, as
// the kernel's driver puts them. A record referring back to a shape read apart, or one not
// followed, makes the ones set apart so far be read at once by the kernel's reader (which
// must know them to resolve the reference) and ends the reading apart for the file. Shapes
// nested deeper than ApartDepth are left to the kernel's reader, on the reading thread's
// large stack.
struct ShapesReadApart
{
    static constexpr int ApartDepth = 64;

    struct Entry
    {
        Handle(TNaming_NamedShape) target;
        std::streamoff start; // of the shape's records
        Standard_Integer version;
        TopoDS_Shape shape;
    };

    // Reads the entry's shape through the reader from the stream.
    static void read(Entry &entry, BinTools_ShapeSetBase &reader, Standard_IStream &stream)
    {
        stream.clear();
        stream.seekg(entry.start);
        reader.Read(stream, entry.shape);
    }

    // Reads the ones set apart now, through the kernel's reader of the stream.
    void readHere(BinTools_ShapeSetBase &reader, Standard_IStream &stream)
    {
        for (Entry &entry : entries)
            read(entry, reader, stream);
        put();
        enabled = false;
    }

    // Reads the ones set apart from the file on every processor, each task through a window
    // of its own on the file the document was read from; false when one could not be read
    // (outOfMemory tells why).
    bool readAll(const FileWindow &file)
    {
        if (entries.empty())
            return true;
        std::atomic<bool> failed {false}, memory {false};
        Shares(entries.size(), 16, 1024).run([&](std::size_t, std::size_t first, std::size_t last) {
            try {
                FileWindow window(file, 0);
                std::istream stream(&window);
                if (!window.isOpen()) {
                    failed = true;
                    return;
                }
                BinTools_ShapeReader reader;
                reader.SetFormatNb(formatNb);
                reader.SetWithTriangles(withTriangles);
                reader.SetWithNormals(withNormals);
                for (std::size_t i = first; i < last && !failed; ++i) {
                    read(entries[i], reader, stream);
                    if (!stream || entries[i].shape.IsNull())
                        failed = true;
                }
            } catch (const std::bad_alloc &) {
                memory = true;
                failed = true;
            } catch (...) {
                failed = true;
            }
        });
        outOfMemory = memory;
        return !failed;
    }

    // Puts the shapes read into their attributes, as the kernel's driver does.
    void put()
    {
        for (Entry &entry : entries) {
            TNaming_Builder(entry.target->Label()).Generated(entry.shape);
            entry.target->SetVersion(entry.version);
        }
        entries.clear();
    }

    // After a reading that failed half-way: the attributes may be bound to no label, and
    // freeing such an attribute ends the program (see setAsideReader); they are never freed.
    void abandon()
    {
        static auto *kept = new std::vector<Handle(TNaming_NamedShape)>;
        for (Entry &entry : entries)
            kept->push_back(std::move(entry.target));
        entries.clear();
    }

    void clear()
    {
        abandon();
        enabled = true;
        outOfMemory = false;
    }

    std::vector<Entry> entries;
    bool enabled = true;
    bool outOfMemory = false;
    // As the kernel's reader of the file has them.
    Standard_Integer formatNb = 0;
    bool withTriangles = false, withNormals = false;
};

ShapesReadApart &shapesReadApart()
{
    static ShapesReadApart apart;
    return apart;
}

// The kernel's driver of named shapes with the shape records of each attribute of the current
// form followed first (see ShapeRecords): a location beyond the bounds ends the reading
// before the kernel computes it.
class RecordCheckingShapeDriver : public BinMNaming_NamedShapeDriver
{
    DEFINE_STANDARD_RTTI_INLINE(RecordCheckingShapeDriver, BinMNaming_NamedShapeDriver)
public:
    explicit RecordCheckingShapeDriver(const Handle(Message_Messenger) &messages) : BinMNaming_NamedShapeDriver(messages) {}

    // Known without making an empty attribute for every record (see WrappingDriver).
    const Handle(Standard_Type) &SourceType() const override { return STANDARD_TYPE(TNaming_NamedShape); }

    Standard_Boolean Paste(const BinObjMgt_Persistent &source, const Handle(TDF_Attribute) &target,
                           BinObjMgt_RRelocationTable &relocations) const override
    {
        checkAttributeTarget(*this, source, target);
        auto *self = const_cast<RecordCheckingShapeDriver *>(this);
        if (self->IsQuickPart()) {
            // The attribute's own numbers as the kernel reads them: how many shapes, the
            // version, the evolution, which tells whether each has an old shape, a new one
            // or both; the shapes follow in the file.
            const Standard_Integer start = source.Position();
            Standard_Integer shapes = 0, version = 0;
            Standard_Character evolution = 0;
            source >> shapes >> version >> evolution;
            const bool read = source.IsOK();
            source.SetPosition(start);
            Standard_IStream *stream = read && shapes > 0 ? const_cast<BinObjMgt_Persistent &>(source).GetIStream() : nullptr;
            if (stream) {
                // Handing the stream over passes eight bytes before the shapes, which the
                // kernel's driver passes again when it takes the stream.
                const std::streamoff handed = 8;
                const std::streampos first = stream->tellg();
                const std::streampos place = first - handed;
                const int each = evolution == 'P' || evolution == 'D' ? 1 : 2;
                QString problem;
                documentcheck::ShapeRecords &records = shapeRecords();
                bool followed = true, ownRecords = true, apart = evolution == 'P';
                for (qint64 i = 0; i < qint64(shapes) * each && problem.isEmpty() && *stream; ++i) {
                    problem = records.checkShape(*stream);
                    followed = followed && records.followed();
                    ownRecords = ownRecords && records.earliestReferred() >= quint64(std::streamoff(first));
                    apart = apart && !records.noShape() && records.deepest() <= ShapesReadApart::ApartDepth;
                }
                const std::streampos end = *stream ? stream->tellg() : std::streampos(-1);
                stream->clear();
                if (!problem.isEmpty()) {
                    stream->seekg(place);
                    shapeSectionProblem() = problem;
                    throw Standard_Failure("refused shape records");
                }
                ShapesReadApart &readApart = shapesReadApart();
                const Handle(TNaming_NamedShape) named = Handle(TNaming_NamedShape)::DownCast(target);
                if (readApart.enabled && apart && shapes == 1 && followed && ownRecords && end != std::streampos(-1) && !named.IsNull()
                    && !named->Label().IsNull()) {
                    if (readApart.entries.empty()) {
                        const BinTools_ShapeSetBase *kernel = self->ShapeSet(Standard_True);
                        readApart.formatNb = kernel->FormatNb();
                        readApart.withTriangles = kernel->IsWithTriangles();
                        readApart.withNormals = kernel->IsWithNormals();
                    }
                    readApart.entries.push_back({named, std::streamoff(first), version, TopoDS_Shape()});
                    stream->seekg(end);
                    return Standard_True;
                }
                if ((!followed || !ownRecords) && !readApart.entries.empty())
                    readApart.readHere(*self->ShapeSet(Standard_True), *stream);
                stream->seekg(place);
            }
        }
        return BinMNaming_NamedShapeDriver::Paste(source, target, relocations);
    }

    using BinMNaming_NamedShapeDriver::Paste;
};

// The reader's table of the shapes it read (each shape, curve, surface and mesh by its place
// in the file) is of no use once the document holds them, and freeing it took an eighth of a
// binary document's opening. The driver holding the table is replaced by a fresh one and set
// aside when the reading ends; once the document is checked, the table is freed on a thread
// of its own while the document is shown. Freeing only drops the table's references: the
// shapes stay the document's. The checks run first because they allocate on the reading
// thread whose blocks the freeing hands back, and the allocator would sort every block handed
// back into their allocations. A document refused is freed only once the table is: the table
// must not hold the last references to shapes nested deeper than the freeing thread's stack
// could follow.
class ShapeTableRelease
{
public:
    ~ShapeTableRelease() { wait(); }

    void setAside(Handle(BinMNaming_NamedShapeDriver) driver) { m_setAside = std::move(driver); }

    // Frees the table set aside, if any, on its own thread.
    void start()
    {
        if (m_setAside.IsNull())
            return;
        wait();
        Handle(BinMNaming_NamedShapeDriver) driver = m_setAside;
        m_setAside.Nullify();
        try {
            m_worker = std::thread([driver]() mutable {
                driver->Clear();
                driver.Nullify();
            });
        } catch (const std::system_error &) {
            driver->Clear(); // no thread to be had: freed here
        }
    }

    void wait()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    Handle(BinMNaming_NamedShapeDriver) m_setAside;
    std::thread m_worker;
};

ShapeTableRelease &shapeTableRelease()
{
    static ShapeTableRelease release;
    return release;
}

// The binary reader with every attribute whose size the kernel trusts checked first.
class SizeCheckingBinaryReader : public BinDrivers_DocumentRetrievalDriver
{
    DEFINE_STANDARD_RTTI_INLINE(SizeCheckingBinaryReader, BinDrivers_DocumentRetrievalDriver)
public:
    // The location table is counted before the kernel reads the shapes (see LocationCount);
    // a table it refuses ends the reading.
    void ReadShapeSection(BinLDrivers_DocumentSection &section, Standard_IStream &stream, const Standard_Boolean messages,
                          const Message_ProgressRange &range) override
    {
        const std::streampos start = stream.tellg();
        const QString problem = binaryLocationProblem(stream);
        stream.clear();
        stream.seekg(start);
        if (!problem.isEmpty()) {
            shapeSectionProblem() = problem;
            throw Standard_Failure("refused location table");
        }
        BinDrivers_DocumentRetrievalDriver::ReadShapeSection(section, stream, messages, range);
    }

    // Called by the kernel's reader once it has read the document (see ShapeTableRelease).
    void Clear() override
    {
        Handle(BinMDF_ADriver) shapes;
        if (!myDrivers.IsNull())
            myDrivers->GetDriver(STANDARD_TYPE(TNaming_NamedShape), shapes);
        Handle(RecordCheckingShapeDriver) used = Handle(RecordCheckingShapeDriver)::DownCast(shapes);
        if (!used.IsNull()) {
            Handle(RecordCheckingShapeDriver) fresh = new RecordCheckingShapeDriver(used->MessageDriver());
            fresh->SetWithTriangles(used->IsWithTriangles());
            fresh->SetWithNormals(used->IsWithNormals());
            fresh->EnableQuickPart(used->IsQuickPart());
            myDrivers->AddDriver(fresh);
            shapes.Nullify();
            shapeTableRelease().setAside(std::move(used));
        }
        BinDrivers_DocumentRetrievalDriver::Clear();
    }

    // The drivers of the attribute kinds the file names are known once its header is read,
    // by the kinds' numbers (the derived kinds are made then); each is wrapped before the
    // first label's attributes are pasted. The named shapes' driver stays the kernel's own
    // kind (the shape section is read through it) and checks the numbers itself.
    Standard_Integer ReadSubTree(Standard_IStream &stream, const TDF_Label &label, const Handle(PCDM_ReaderFilter) &filter,
                                 const Standard_Boolean &quickPart, const Message_ProgressRange &range) override
    {
        AttributeIds &ids = attributeIds();
        if (!ids.driversWrapped && !myDrivers.IsNull()) {
            ids.driversWrapped = true;
            // A kind's number is its place in the file's list of kinds, and each name on
            // the list takes bytes of the file.
            const Standard_Integer kinds = Standard_Integer(qMin<qint64>(ids.bound, 1 << 20));
            for (Standard_Integer kind = 1; kind <= kinds; ++kind) {
                const Handle(BinMDF_ADriver) inner = myDrivers->GetDriver(kind);
                if (inner.IsNull() || inner->IsKind(STANDARD_TYPE(IdCheckingDriver))
                    || inner->IsKind(STANDARD_TYPE(BinMNaming_NamedShapeDriver)))
                    continue;
                myDrivers->AddDriver(new IdCheckingDriver(inner));
            }
        }
        return BinDrivers_DocumentRetrievalDriver::ReadSubTree(stream, label, filter, quickPart, range);
    }

    Handle(BinMDF_ADriverTable) AttributeDrivers(const Handle(Message_Messenger) &messages) override
    {
        const Handle(BinMDF_ADriverTable) table = BinDrivers_DocumentRetrievalDriver::AttributeDrivers(messages);
        using Form = SizeCheckingDriver::Form;
        struct Checked
        {
            const Handle(Standard_Type) &type;
            Form form;
            double bytesEach; // a string or a label takes at least its length
        };
        const Checked checked[] = {
            {STANDARD_TYPE(TDataStd_IntegerArray), Form::Range, 4}, {STANDARD_TYPE(TDataStd_RealArray), Form::Range, 8},
            {STANDARD_TYPE(TDataStd_ByteArray), Form::Range, 1},    {STANDARD_TYPE(TDataStd_BooleanArray), Form::Range, 0.125},
            {STANDARD_TYPE(TDataStd_ExtStringArray), Form::Range, 4}, {STANDARD_TYPE(TDataStd_ReferenceArray), Form::Range, 4},
            {STANDARD_TYPE(TDataStd_IntegerList), Form::Range, 4},  {STANDARD_TYPE(TDataStd_RealList), Form::Range, 8},
            {STANDARD_TYPE(TDataStd_BooleanList), Form::Range, 1},  {STANDARD_TYPE(TDataStd_ExtStringList), Form::Range, 4},
            {STANDARD_TYPE(TDataStd_ReferenceList), Form::Range, 4}, {STANDARD_TYPE(TDataXtd_Triangulation), Form::Mesh, 0},
        };
        for (const Checked &entry : checked) {
            Handle(BinMDF_ADriver) inner;
            table->GetDriver(entry.type, inner);
            if (!inner.IsNull() && !inner->IsKind(STANDARD_TYPE(SizeCheckingDriver)))
                table->AddDriver(new SizeCheckingDriver(inner, entry.form, entry.bytesEach));
        }
        Handle(BinMDF_ADriver) shapes;
        table->GetDriver(STANDARD_TYPE(TNaming_NamedShape), shapes);
        const Handle(BinMNaming_NamedShapeDriver) kernel = Handle(BinMNaming_NamedShapeDriver)::DownCast(shapes);
        if (!kernel.IsNull() && !kernel->IsKind(STANDARD_TYPE(RecordCheckingShapeDriver))) {
            Handle(RecordCheckingShapeDriver) checking = new RecordCheckingShapeDriver(messages);
            checking->SetWithTriangles(kernel->IsWithTriangles());
            checking->SetWithNormals(kernel->IsWithNormals());
            table->AddDriver(checking);
        }
        return table;
    }
};

Handle(PCDM_RetrievalDriver) readerFor(const TDocStd_FormatTypes &format)
{
    DriverCache &cache = drivers();
    if (format == BinaryFormatType) {
        if (cache.binaryReader.IsNull())
            cache.binaryReader = new SizeCheckingBinaryReader();
        return cache.binaryReader;
    }
    if (cache.xmlReader.IsNull())
        cache.xmlReader = new XmlDrivers_DocumentRetrievalDriver();
    return cache.xmlReader;
}

// A reader that failed half-way keeps in its tables the attributes it had read, some of
// them bound to no label: freeing those aborts the program (with the document gone, it
// crashes). Such a reader is set aside, never freed, and the next read takes a fresh one.
void setAsideReader(const TDocStd_FormatTypes &format)
{
    shapesReadApart().abandon();
    static auto *failed = new std::vector<Handle(PCDM_RetrievalDriver)>;
    DriverCache &cache = drivers();
    if (format == BinaryFormatType) {
        failed->push_back(cache.binaryReader);
        cache.binaryReader.Nullify();
    } else {
        failed->push_back(cache.xmlReader);
        cache.xmlReader.Nullify();
    }
}

Handle(PCDM_StorageDriver) writerFor(const TDocStd_FormatTypes &format)
{
    DriverCache &cache = drivers();
    if (format == BinaryFormatType) {
        if (cache.binaryWriter.IsNull()) {
            cache.binaryWriter = new BinDrivers_DocumentStorageDriver();
            // The faces keep the meshes the view made for them: a document opened again is
            // shown without meshing every body anew (most of its opening). A reader without
            // use for them skips them; a mesh coarser than the view asks is made again.
            cache.binaryWriter->SetWithTriangles(applicationHandle()->MessageDriver(), Standard_True);
        }
        return cache.binaryWriter;
    }
    if (cache.xmlWriter.IsNull())
        cache.xmlWriter = new XmlDrivers_DocumentStorageDriver(TCollection_ExtendedString(CreatorText));
    return cache.xmlWriter;
}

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

// The binary reader does not survive a file that lacks the binary header, so such a
// file is refused before it is handed over.
bool hasBinaryHeader(const QString &fileName)
{
    QFile file(fileName);
    const QByteArray magic(FSD_BinaryFile::MagicNumber());
    return brv::openForReading(file, brv::kMaxDocumentFileBytes) && file.read(magic.size()) == magic;
}

// The binary header after its magic number: a byte-order mark and the positions where the
// file's sections begin and end (-1 for a section not written). The kernel's reader goes on
// reading past the end of the file for a position beyond it, and reads every number of a
// file whose mark is not its own in the wrong order (for minutes, counts read from
// nowhere), so such a header is refused before it is read. The writer puts the numbers in
// the same order on every machine, so the mark is always the same.
// The sections the header points at hold counts and texts, each text its length first, and
// the reader goes through every one of them a character at a time, past the end of the file
// too: a count or a length read from a wrong place (a position off by a byte) holds it for
// minutes. So every count and length is followed to its end here, and one reaching beyond
// the file refuses it; only the header's own small sections are read.
bool binarySectionsInsideFile(const QString &fileName)
{
    QFile file(fileName);
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes))
        return false;
    const int magicSize = int(qstrlen(FSD_BinaryFile::MagicNumber()));
    const int fields = 13;
    const QByteArray header = file.read(magicSize + fields * 4);
    if (header.size() < magicSize + fields * 4)
        return false;
    const auto field = [&](int index) {
        return qFromLittleEndian<qint32>(header.constData() + magicSize + index * 4);
    };
    if (field(0) != 0x04030201)
        return false;
    for (int index = 1; index < fields; ++index)
        if (field(index) < -1 || field(index) > file.size())
            return false;

    const qint64 size = file.size();
    qint64 at = magicSize + fields * 4;
    bool sound = true;
    const auto number = [&]() -> qint64 {
        char raw[4];
        if (!sound || at + 4 > size || !file.seek(at) || file.read(raw, 4) != 4) {
            sound = false;
            return 0;
        }
        at += 4;
        const qint32 value = qFromLittleEndian<qint32>(raw);
        if (value < 0)
            sound = false;
        return value;
    };
    // A text: its length, then its characters of charBytes bytes each.
    const auto text = [&](int charBytes) {
        const qint64 length = number();
        if (sound && length * charBytes > size - at)
            sound = false;
        at += length * charBytes;
    };
    // A count of items of at least itemBytes bytes each, then the items.
    const auto count = [&](qint64 itemBytes) -> qint64 {
        const qint64 items = number();
        if (sound && items * itemBytes > size - at)
            sound = false;
        return sound ? items : 0;
    };

    // The information: the number of objects, four texts, the application's name, its
    // version and the data's kind in wide characters, and the lines about the document.
    number();
    for (int index = 0; index < 5; ++index)
        text(1);
    text(2);
    text(2);
    for (qint64 line = count(4); sound && line > 0; --line)
        text(1);
    // The comments: wide texts.
    const int comment = 3, type = 5, root = 7, reference = 9;
    if (sound && field(comment) != -1) {
        at = field(comment);
        for (qint64 line = count(4); sound && line > 0; --line)
            text(2);
    }
    // The kinds (a number and a name each), the roots (a number and two names each) and the
    // references (two numbers each).
    if (sound && field(type) != -1) {
        at = field(type);
        for (qint64 item = count(8); sound && item > 0; --item) {
            number();
            text(1);
        }
    }
    if (sound && field(root) != -1) {
        at = field(root);
        for (qint64 item = count(12); sound && item > 0; --item) {
            number();
            text(1);
            text(1);
        }
    }
    if (sound && field(reference) != -1) {
        at = field(reference);
        count(8);
    }
    return sound;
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

// The kernel's binary shape reader allocates what a curve, a surface or a mesh of a shape
// declares (its poles, nodes, triangles) before it reads them, and those counts lie inside
// the shapes' own packed format: a file of a few kilobytes declaring a billion poles takes
// tens of gigabytes and minutes. While a binary document is read, the program's address
// space is bounded to what it holds plus a generous share for the document (far beyond what
// a document of that size needs), so such an allocation fails at once and the file is
// refused; the bound is lifted when the reading ends.
class AddressSpaceBound
{
public:
    explicit AddressSpaceBound(qint64 fileSize)
    {
        if (getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        const qint64 inUse = addressSpaceInUse();
        if (inUse <= 0)
            return;
        const qint64 budget = 2048LL * 1024 * 1024 + fileSize * 64;
        rlimit bound = m_saved;
        const rlim_t wanted = rlim_t(inUse + budget);
        if (bound.rlim_cur != RLIM_INFINITY && bound.rlim_cur <= wanted)
            return;
        if (bound.rlim_max != RLIM_INFINITY && bound.rlim_max < wanted)
            return;
        bound.rlim_cur = wanted;
        m_bounded = setrlimit(RLIMIT_AS, &bound) == 0;
    }
    ~AddressSpaceBound()
    {
        if (m_bounded)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceBound(const AddressSpaceBound &) = delete;
    AddressSpaceBound &operator=(const AddressSpaceBound &) = delete;

private:
    static qint64 addressSpaceInUse()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    }

    rlimit m_saved {};
    bool m_bounded = false;
};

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

// The binary format keeps every real as the machine holds it, NaN and infinity too, which the
// kernel reads without a word; every real a document holds is checked as every number a
// macro gives is. Empty when sound, else the first that is not finite.
QString nonFiniteReal(const Handle(TDocStd_Document) &document)
{
    const auto bad = [](const char *attribute, double value) {
        return QStringLiteral("нечисловое значение «%1»%2").arg(value).arg(documentcheck::attributeNote(QLatin1String(attribute)));
    };
    for (TDF_ChildIterator it(document->GetData()->Root(), Standard_True); it.More(); it.Next()) {
        for (TDF_AttributeIterator attributes(it.Value()); attributes.More(); attributes.Next()) {
            const Handle(TDF_Attribute) &attribute = attributes.Value();
            if (const Handle(TDataStd_Real) real = Handle(TDataStd_Real)::DownCast(attribute)) {
                if (!std::isfinite(real->Get()))
                    return bad("TDataStd_Real", real->Get());
            } else if (const Handle(TDataStd_RealArray) array = Handle(TDataStd_RealArray)::DownCast(attribute)) {
                for (int i = array->Lower(); i <= array->Upper(); ++i)
                    if (!std::isfinite(array->Value(i)))
                        return bad("TDataStd_RealArray", array->Value(i));
            } else if (const Handle(TDataStd_RealList) list = Handle(TDataStd_RealList)::DownCast(attribute)) {
                for (TColStd_ListIteratorOfListOfReal value(list->List()); value.More(); value.Next())
                    if (!std::isfinite(value.Value()))
                        return bad("TDataStd_RealList", value.Value());
            } else if (const Handle(TDataXtd_Presentation) shown = Handle(TDataXtd_Presentation)::DownCast(attribute)) {
                if (shown->HasOwnTransparency() && !std::isfinite(shown->Transparency()))
                    return bad("TDataXtd_Presentation", shown->Transparency());
                if (shown->HasOwnWidth() && !std::isfinite(shown->Width()))
                    return bad("TDataXtd_Presentation", shown->Width());
            } else if (const Handle(TDataXtd_Triangulation) mesh = Handle(TDataXtd_Triangulation)::DownCast(attribute)) {
                const Handle(Poly_Triangulation) &triangles = mesh->Get();
                if (triangles.IsNull())
                    continue;
                if (!std::isfinite(triangles->Deflection()))
                    return bad("TDataXtd_Triangulation", triangles->Deflection());
                for (int i = 1; i <= triangles->NbNodes(); ++i) {
                    const gp_Pnt node = triangles->Node(i);
                    for (const double value : {node.X(), node.Y(), node.Z()})
                        if (!std::isfinite(value))
                            return bad("TDataXtd_Triangulation", value);
                }
            }
        }
    }
    return QString();
}

// Whether one of the shapes holds shapes more than limit levels deep. The kernel walks and
// frees shapes within shapes recursively, so a binary file nesting compounds a hundred
// thousand deep would end the program on the next walk (the XML check counts the levels in
// the file's table). Walked here with a stack of its own, each shape once; a shape without
// parts (a vertex, most of the shapes met) is one level and noted nowhere.
bool shapesNestedDeeperThan(const TopoDS_Shape *begin, const TopoDS_Shape *end, int limit)
{
    // The depth below each shape met, by its topology (the part shared by every placement).
    FlatMap<int> depths;
    struct Open
    {
        TopoDS_Shape shape;
        TopoDS_Iterator parts;
        int deepest = 0;
    };
    std::vector<Open> path;
    for (const TopoDS_Shape *shape = begin; shape != end; ++shape) {
        if (shape->IsNull() || shape->TShape()->NbChildren() == 0 || depths.contains(addressKey(shape->TShape().get())))
            continue;
        path.clear();
        path.push_back({*shape, TopoDS_Iterator(*shape, Standard_False, Standard_False), 0});
        while (!path.empty()) {
            Open &top = path.back();
            if (top.parts.More()) {
                const TopoDS_Shape &part = top.parts.Value();
                const TopoDS_TShape *inner = part.TShape().get();
                if (inner == nullptr || inner->NbChildren() == 0) {
                    top.deepest = std::max(top.deepest, 1);
                    top.parts.Next();
                    continue;
                }
                if (const int *known = depths.find(addressKey(inner))) {
                    top.deepest = std::max(top.deepest, *known + 1);
                    top.parts.Next();
                    continue;
                }
                if (int(path.size()) >= limit)
                    return true;
                const TopoDS_Shape next = part;
                top.parts.Next();
                path.push_back({next, TopoDS_Iterator(next, Standard_False, Standard_False), 0});
                continue;
            }
            const int depth = top.deepest;
            depths.insert(addressKey(top.shape.TShape().get()), depth);
            path.pop_back();
            if (!path.empty())
                path.back().deepest = std::max(path.back().deepest, depth + 1);
            else if (depth >= limit)
                return true;
        }
    }
    return false;
}

// The shapes of a binary document as the program can take them: nested no deeper than it
// walks (shapesNestedDeeperThan), and with numbers it can write again. The binary format
// keeps a shape's numbers as the machine holds them, a vertex at NaN or at infinity too,
// which the kernel reads without a word and the XML format then refuses; the shapes read
// are looked through as an XML file's table is (documentcheck::ShapeValues), so that a save
// never writes what cannot be read again. Empty when sound.
QString binaryShapesProblem(const Handle(TDocStd_Document) &document)
{
    Handle(TNaming_UsedShapes) used;
    if (!document->GetData()->Root().FindAttribute(TNaming_UsedShapes::GetID(), used))
        return QString();
    std::vector<TopoDS_Shape> shapes;
    shapes.reserve(size_t(used->Map().Extent()));
    for (TNaming_DataMapIteratorOfDataMapOfShapePtrRefShape it(used->Map()); it.More(); it.Next())
        shapes.push_back(it.Key());
    // The shapes are only read: they are looked through in parts on every processor, each
    // part once within its share (its nesting first, which the walk of its values then need
    // not fear), and the first problem in the map's order is told, too deep a nesting before
    // any.
    const Shares shares(shapes.size(), 32, 512);
    std::vector<QString> problems(shares.size());
    std::vector<char> tooDeep(problems.size(), 0);
    shares.run([&](std::size_t part, std::size_t first, std::size_t last) {
        if (shapesNestedDeeperThan(shapes.data() + first, shapes.data() + last, documentcheck::ShapeNestingBound)) {
            tooDeep[part] = 1;
            return;
        }
        documentcheck::ShapeValues values;
        for (std::size_t i = first; i < last; ++i) {
            problems[part] = values.check(shapes[i]);
            if (!problems[part].isEmpty())
                return;
        }
    });
    if (std::find(tooDeep.begin(), tooDeep.end(), 1) != tooDeep.end())
        return QStringLiteral("геометрия объектов повреждена: фигуры вложены глубже %1 уровней").arg(documentcheck::ShapeNestingBound);
    for (const QString &problem : problems)
        if (!problem.isEmpty())
            return problem;
    return QString();
}

// The kernel's XML reader drops the blanks, tabs and line breaks a text begins with, though
// its writer writes them as they stand; written as character references they are read back.
// So the text attributes' texts are given such references for what they begin with as the
// XML form is written. The writer puts a leaf's text between its start and its end tag,
// quotes its attribute values and writes no comment or character data section.
std::string keepLeadingBlanks(const std::string &xml)
{
    static const char *const textElements[] = {"TDataStd_AsciiString", "TDataStd_Name", "TDataStd_Comment",
                                               "TDataStd_ExtStringArray"};
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string out;
    size_t copied = 0; // xml up to here is in out already
    const size_t size = xml.size();
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        if (at + 1 < size && (xml[at + 1] == '/' || xml[at + 1] == '?' || xml[at + 1] == '!')) {
            ++at;
            continue;
        }
        // The element's name, then its end, past quoted values.
        const size_t name = at + 1;
        size_t end = name;
        while (end < size && !isBlank(xml[end]) && xml[end] != '>' && xml[end] != '/')
            ++end;
        const std::string element = xml.substr(name, end - name);
        char quote = 0;
        while (end < size && (quote || xml[end] != '>')) {
            if (quote && xml[end] == quote)
                quote = 0;
            else if (!quote && (xml[end] == '"' || xml[end] == '\''))
                quote = xml[end];
            ++end;
        }
        if (end >= size)
            break;
        at = end + 1;
        if (xml[end - 1] == '/' || at >= size || !isBlank(xml[at]))
            continue;
        if (std::none_of(std::begin(textElements), std::end(textElements),
                         [&](const char *text) { return element == text; }))
            continue;
        const size_t close = xml.find('<', at);
        if (close == std::string::npos || close + 1 >= size || xml[close + 1] != '/')
            continue;
        out.append(xml, copied, at - copied);
        for (; at < close && isBlank(xml[at]); ++at)
            out += xml[at] == ' ' ? "&#x20;" : xml[at] == '\t' ? "&#x9;" : xml[at] == '\n' ? "&#xA;" : "&#xD;";
        copied = at;
    }
    if (copied == 0)
        return xml;
    out.append(xml, copied, std::string::npos);
    return out;
}

// Puts back what the kernel's XML reader took otherwise than the file holds it (see
// documentcheck::Contents::ExactText), so that files of earlier builds read as they were
// written too: a text or a real of digits beyond 32 bits, and the blanks a text written
// before keepLeadingBlanks began with (as the check read them: a carriage return among
// them is a line feed).
void restoreExactTexts(const Handle(TDocStd_Document) &document,
                       const QVector<documentcheck::Contents::ExactText> &texts)
{
    for (const documentcheck::Contents::ExactText &exact : texts) {
        TDF_Label label;
        TDF_Tool::Label(document->GetData(), TCollection_AsciiString(exact.entry.toLatin1().constData()), label,
                        Standard_False);
        if (label.IsNull())
            continue;
        const auto id = [&](const Standard_GUID &standard) {
            return exact.guid.isEmpty() ? standard : Standard_GUID(exact.guid.toLatin1().constData());
        };
        // A text that begins with blanks lost them; the rest is the kernel's, which keeps its
        // carriage returns.
        int blanks = 0;
        while (blanks < exact.text.size() && QStringLiteral(" \t\n\r").contains(exact.text.at(blanks)))
            ++blanks;
        // What the kernel read is kept where it only lost the blanks (with its carriage
        // returns, which the check read as line feeds); otherwise the text is the file's.
        const auto withBlanks = [&](const QString &read) {
            if (blanks > 0 && (read.isEmpty() || !QStringLiteral(" \t\n\r").contains(read.at(0)))
                && QString(read).remove(QLatin1Char('\r')) == exact.text.mid(blanks))
                return exact.text.left(blanks) + read;
            if (blanks > 0 && !read.isEmpty() && QStringLiteral(" \t\n\r").contains(read.at(0)))
                return read;
            return exact.text;
        };
        const auto utf16 = [](const TCollection_ExtendedString &text) {
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.ToExtString()), text.Length());
        };
        const auto extended = [](const QString &text) {
            return TCollection_ExtendedString(reinterpret_cast<Standard_ExtString>(text.utf16()));
        };
        bool number = false;
        const double value = exact.text.toDouble(&number);
        Handle(TDataStd_AsciiString) ascii;
        Handle(TDataStd_Name) name;
        Handle(TDataStd_Comment) comment;
        Handle(TDataStd_Real) real;
        Handle(TDataStd_RealArray) reals;
        Handle(TDataStd_ExtStringArray) texts;
        if (exact.element == QLatin1String("TDataStd_AsciiString")
            && label.FindAttribute(id(TDataStd_AsciiString::GetID()), ascii)) {
            // Its bytes, as the kernel read them: the writer gives each byte above 127 as a
            // reference of its own, which the check read as a character below 256.
            const QString read = QString::fromLatin1(ascii->Get().ToCString(), ascii->Get().Length());
            const QString text = withBlanks(read);
            const bool bytes = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
            ascii->Set(TCollection_AsciiString((bytes ? text.toLatin1() : text.toUtf8()).constData()));
        } else if (exact.element == QLatin1String("TDataStd_Name") && label.FindAttribute(id(TDataStd_Name::GetID()), name)) {
            name->Set(extended(withBlanks(utf16(name->Get()))));
        } else if (exact.element == QLatin1String("TDataStd_Comment")
                   && label.FindAttribute(id(TDataStd_Comment::GetID()), comment)) {
            comment->Set(extended(withBlanks(utf16(comment->Get()))));
        } else if (exact.element == QLatin1String("TDataStd_ExtStringArray")
                   && label.FindAttribute(id(TDataStd_ExtStringArray::GetID()), texts) && texts->Length() == 1) {
            texts->SetValue(texts->Lower(), extended(withBlanks(utf16(texts->Value(texts->Lower())))));
        } else if (exact.element == QLatin1String("TDataStd_Real") && number
                   && label.FindAttribute(id(TDataStd_Real::GetID()), real)) {
            real->Set(value);
        } else if (exact.element == QLatin1String("TDataStd_RealArray") && number
                   && label.FindAttribute(id(TDataStd_RealArray::GetID()), reals) && reals->Length() == 1) {
            reals->SetValue(reals->Lower(), value);
        }
    }
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

TCollection_ExtendedString storageFormatName(const TDocStd_FormatTypes &format)
{
    return TCollection_ExtendedString(format == BinaryFormatType ? BinaryFormatName : XmlFormatName);
}

TDocStd_FormatTypes storageFormatType(const Handle(CDM_Document) &document)
{
    if (!document.IsNull() && document->StorageFormat().IsEqual(TCollection_ExtendedString(BinaryFormatName)))
        return BinaryFormatType;
    return XmlFormatType;
}

void setStorageFormatType(const Handle(TDocStd_Document) &document, const TDocStd_FormatTypes &format)
{
    if (storageFormatType(document) != (format == BinaryFormatType ? BinaryFormatType : XmlFormatType))
        document->ChangeStorageFormat(storageFormatName(format));
}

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

Handle(TDocStd_Application) frameworkApplication()
{
    Handle(TDocStd_Application) &application = applicationHandle();
    if (application.IsNull()) {
        application = new TDocStd_Application();
        XmlDrivers::DefineFormat(application);
        BinDrivers::DefineFormat(application);
    }
    return application;
}

Handle(TDocStd_Document) &newOcafDocument(Handle(TDocStd_Document) &out, const TDocStd_FormatTypes &format)
{
    out = new TDocStd_Document(storageFormatName(format));
    static_cast<CDF_Application &>(*frameworkApplication()).Open(out);
    return out;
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
    if (format == BinaryFormatType && !hasBinaryHeader(fileName)) {
        setError(error, readerStatusText(PCDM_RS_UnrecognizedFileFormat));
        return out;
    }
    if (format == BinaryFormatType && !binarySectionsInsideFile(fileName)) {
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
        // The reader's table of the shapes is freed once the document is checked; a document
        // refused is freed after it (see ShapeTableRelease).
        struct FreedAfterTable
        {
            const Handle(TDocStd_Document) &kept;
            ~FreedAfterTable()
            {
                shapeTableRelease().start();
                if (kept.IsNull())
                    shapeTableRelease().wait();
            }
        } freedAfterTable {read};
        Handle(PCDM_RetrievalDriver) reader = readerFor(format);
        ReportWhileReading listening(application);
        oversizedAttribute().clear();
        shapeSectionProblem().clear();
        shapeRecords().clear();
        shapesReadApart().clear();
        attributeIds() = AttributeIds();
        attributeIds().bound = QFileInfo(fileName).size();
        std::unique_ptr<AddressSpaceBound> bound;
        if (format == BinaryFormatType)
            bound.reset(new AddressSpaceBound(QFileInfo(fileName).size()));
        try {
            if (format == BinaryFormatType) {
                FileWindow window(path);
                std::istream stream(&window);
                if (!window.isOpen()) {
                    problem = brv::systemErrorText(errno);
                    return;
                }
                Handle(Storage_Data) header;
                PCDM_ReadWriter::FileFormat(stream, header);
                reader->Read(stream, header, document, application, Handle(PCDM_ReaderFilter)(), indicator->Start());
                ShapesReadApart &apart = shapesReadApart();
                if (reader->GetStatus() == PCDM_RS_OK && shapeSectionProblem().isEmpty() && attributeIds().problem.isEmpty()
                    && oversizedAttribute().isEmpty()) {
                    if (!apart.readAll(window)) {
                        apart.entries.clear();
                        problem = apart.outOfMemory ? QStringLiteral("недостаточно памяти, чтобы прочитать документ")
                                                    : documentcheck::damagedFileText();
                        return;
                    }
                    apart.put();
                }
                apart.abandon();
            } else {
                reader->Read(TCollection_ExtendedString(path, Standard_True), document, application,
                             Handle(PCDM_ReaderFilter)(), indicator->Start());
            }
        } catch (const Standard_Failure &) {
            // The kernel's text names its own classes only: the user learns what it means.
            setAsideReader(format);
            problem = !attributeIds().problem.isEmpty() ? attributeIds().problem
                      : shapeSectionProblem().isEmpty() ? documentcheck::damagedFileText()
                                                        : shapeSectionProblem();
            return;
        } catch (const std::bad_alloc &) {
            setAsideReader(format);
            problem = QStringLiteral("недостаточно памяти, чтобы прочитать документ");
            return;
        }
        if (!shapeSectionProblem().isEmpty() || !attributeIds().problem.isEmpty()) {
            // Caught by the kernel's own reader on the way out.
            setAsideReader(format);
            problem = attributeIds().problem.isEmpty() ? shapeSectionProblem() : attributeIds().problem;
            return;
        }
        if (!oversizedAttribute().isEmpty()) {
            problem = oversizedAttribute();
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
            restoreExactTexts(document, contents.exactTexts);
        if (nestedDeeperThan(document->GetData()->Root(), documentcheck::MaximumLabelDepth)) {
            problem = QStringLiteral("метки вложены глубже %1 уровней").arg(documentcheck::MaximumLabelDepth);
            return;
        }
        // A document that lost anything on the way is not opened: a save would make the
        // loss permanent.
        problem = lossWhileReading(listening.report(), contents, document, format != BinaryFormatType);
        if (problem.isEmpty() && format == BinaryFormatType)
            problem = nonFiniteReal(document);
        if (problem.isEmpty() && format == BinaryFormatType)
            problem = binaryShapesProblem(document);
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

// The entry of the first label with a negative number, empty when there is none.
static QString negativeLabelEntry(const Handle(CDM_Document) &document)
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
static QString unstorableXmlText(const Handle(CDM_Document) &document)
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
    // The kernel's binary writer keeps the table of the shapes of a document of the earlier
    // form (one read from an old file keeps its form), and then writes every document of
    // the current form so that it cannot be read: a writer serves documents of one form.
    static TDocStd_FormatVersion binaryWriterForm = TDocStd_FormatVersion_CURRENT;
    const Handle(TDocStd_Document) ocaf = Handle(TDocStd_Document)::DownCast(document);
    if (storageFormatType(document) == BinaryFormatType && !ocaf.IsNull()
        && ocaf->StorageFormatVersion() != binaryWriterForm) {
        drivers().binaryWriter.Nullify();
        binaryWriterForm = ocaf->StorageFormatVersion();
    }
    Handle(PCDM_StorageDriver) writer = writerFor(storageFormatType(document));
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
            bytes = keepLeadingBlanks(bytes);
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

void closeOcafDocument(Handle(TDocStd_Document) &document)
{
    if (document.IsNull())
        return;
    document->Main().ForgetAllAttributes(Standard_True);
    if (document->IsOpened())
        frameworkApplication()->Close(document);
    document.Nullify();
}

Handle(Graphic3d_GraphicDriver) &graphicDriver(Handle(Graphic3d_GraphicDriver) &out)
{
    static Handle(Graphic3d_GraphicDriver) driver;
    if (driver.IsNull())
        driver = makeGraphicDriver(Handle(Aspect_DisplayConnection)());
    out = driver;
    return out;
}

namespace {
GraphicDriverMaker &driverMaker()
{
    static GraphicDriverMaker maker = nullptr;
    return maker;
}
} // namespace

void setGraphicDriverMaker(GraphicDriverMaker maker)
{
    driverMaker() = maker;
}

Handle(Graphic3d_GraphicDriver) makeGraphicDriver(const Handle(Aspect_DisplayConnection) &display)
{
    if (GraphicDriverMaker maker = driverMaker())
        return maker(display);
    return new OpenGl_GraphicDriver(display);
}
