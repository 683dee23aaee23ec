#include "editor/core/binarydocumentreader.h"

#include "common/errortext.h"
#include "common/fileopen.h"
#include "editor/core/documentcheck.h"
#include "editor/core/flatset.h"
#include "editor/core/ocafdrivers.h"
#include "editor/core/parallelshares.h"
#include "editor/core/shaperecordcheck.h"
#include "editor/core/shapevaluecheck.h"

#include <QFile>
#include <QtEndian>

#include <BinDrivers_DocumentRetrievalDriver.hxx>
#include <BinLDrivers_DocumentSection.hxx>
#include <BinMDF_ADriverTable.hxx>
#include <BinMNaming_NamedShapeDriver.hxx>
#include <BinObjMgt_Persistent.hxx>
#include <BinTools_ShapeReader.hxx>
#include <FSD_BinaryFile.hxx>
#include <Message_Messenger.hxx>
#include <PCDM_ReadWriter.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <Storage_Data.hxx>
#include <TColStd_ListIteratorOfListOfReal.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_BooleanArray.hxx>
#include <TDataStd_BooleanList.hxx>
#include <TDataStd_ByteArray.hxx>
#include <TDataStd_ExtStringArray.hxx>
#include <TDataStd_ExtStringList.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_IntegerList.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDataStd_RealList.hxx>
#include <TDataStd_ReferenceArray.hxx>
#include <TDataStd_ReferenceList.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TDataXtd_Triangulation.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_DataMapIteratorOfDataMapOfShapePtrRefShape.hxx>
#include <TNaming_NamedShape.hxx>
#include <TNaming_UsedShapes.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace binaryreader {

namespace {

// Why the attributes' numbers of the file being read were refused, empty when they were not;
// the numbers read so far and the largest a file of its size can hold.
struct AttributeIds
{
    QString problem;
    FlatSet read;
    qint64 bound = 0;
    bool driversWrapped = false;
};

// The kernel's reader finds the attribute it pastes a record into by the record's number,
// among those it read or was referred to before, and its drivers cast it to their own kind
// without looking: a number that is not positive, repeats one read before, lies beyond
// what the file can hold or names an attribute of another kind writes through a null
// pointer or over another attribute. Each record's number and target are checked before a
// driver reads into it; a refused one ends the reading.
void checkAttributeTarget(AttributeIds &ids, const BinMDF_ADriver &driver, const BinObjMgt_Persistent &source,
                          const Handle(TDF_Attribute) &target)
{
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
    // freeing such an attribute ends the program (see ocafdrivers::setAsideReader); they are
    // never freed.
    void abandon()
    {
        for (Entry &entry : entries)
            ocafdrivers::keepUnfreed(entry.target);
        entries.clear();
    }

    ShapesReadApart() = default;
    ~ShapesReadApart() { abandon(); }
    ShapesReadApart(const ShapesReadApart &) = delete;
    ShapesReadApart &operator=(const ShapesReadApart &) = delete;

    std::vector<Entry> entries;
    bool enabled = true;
    bool outOfMemory = false;
    // As the kernel's reader of the file has them.
    Standard_Integer formatNb = 0;
    bool withTriangles = false, withNormals = false;
};

} // namespace

// What one opening learns while the kernel's reader reads its file.
struct BinaryReading::State
{
    // The first size an attribute declared beyond the bytes it holds, empty when none did.
    QString oversizedAttribute;
    AttributeIds attributeIds;
    // Why the shape section was refused, empty when it was not.
    QString shapeSectionProblem;
    // The records of shapes read so far (the current form keeps them with their attributes,
    // each referring back to earlier ones).
    documentcheck::ShapeRecords shapeRecords;
    ShapesReadApart shapesReadApart;
};

namespace {

// The reading under way of the reader whose drivers hold this, set by the reading for the
// time the kernel's reader reads (SizeCheckingBinaryReader::During).
class ReadingSlot
{
public:
    BinaryReading::State &current() const
    {
        if (m_current == nullptr)
            throw Standard_Failure("no reading under way");
        return *m_current;
    }

private:
    friend class SizeCheckingBinaryReader;
    BinaryReading::State *m_current = nullptr;
};

// A kernel's driver in front of which a check of ours stands: it creates and writes the
// attribute as the kernel's driver does and hands it every record it lets through.
class WrappingDriver : public BinMDF_ADriver
{
    DEFINE_STANDARD_RTTI_INLINE(WrappingDriver, BinMDF_ADriver)
public:
    WrappingDriver(const Handle(BinMDF_ADriver) &inner, const ReadingSlot &slot)
        : BinMDF_ADriver(inner->MessageDriver(), inner->TypeName().ToCString())
        , m_inner(inner)
        , m_sourceType(inner->SourceType())
        , m_slot(&slot)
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
    BinaryReading::State &reading() const { return m_slot->current(); }

private:
    Handle(BinMDF_ADriver) m_inner;
    Handle(Standard_Type) m_sourceType;
    const ReadingSlot *m_slot;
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
        checkAttributeTarget(reading().attributeIds, *this, source, target);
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

    SizeCheckingDriver(const Handle(BinMDF_ADriver) &inner, const ReadingSlot &slot, Form form, double bytesEach)
        : WrappingDriver(inner, slot)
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
                QString &oversized = reading().oversizedAttribute;
                if (oversized.isEmpty())
                    oversized = QStringLiteral("объявлено %1 элементов, больше, чем вмещает файл%2")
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

// The kernel's driver of named shapes with the shape records of each attribute of the current
// form followed first (see ShapeRecords): a location beyond the bounds ends the reading
// before the kernel computes it.
class RecordCheckingShapeDriver : public BinMNaming_NamedShapeDriver
{
    DEFINE_STANDARD_RTTI_INLINE(RecordCheckingShapeDriver, BinMNaming_NamedShapeDriver)
public:
    RecordCheckingShapeDriver(const Handle(Message_Messenger) &messages, const ReadingSlot &slot)
        : BinMNaming_NamedShapeDriver(messages)
        , m_slot(&slot)
    {
    }

    // Known without making an empty attribute for every record (see WrappingDriver).
    const Handle(Standard_Type) &SourceType() const override { return STANDARD_TYPE(TNaming_NamedShape); }

    Standard_Boolean Paste(const BinObjMgt_Persistent &source, const Handle(TDF_Attribute) &target,
                           BinObjMgt_RRelocationTable &relocations) const override
    {
        BinaryReading::State &reading = m_slot->current();
        checkAttributeTarget(reading.attributeIds, *this, source, target);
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
                documentcheck::ShapeRecords &records = reading.shapeRecords;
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
                    reading.shapeSectionProblem = problem;
                    throw Standard_Failure("refused shape records");
                }
                ShapesReadApart &readApart = reading.shapesReadApart;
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

private:
    const ReadingSlot *m_slot;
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

// The binary reader with every attribute whose size the kernel trusts checked first. Made
// once and kept (ocafdrivers::readerFor); each reading hands it what it learns for the time
// the kernel's reader reads (During), and its drivers find it through the slot.
class SizeCheckingBinaryReader : public BinDrivers_DocumentRetrievalDriver
{
    DEFINE_STANDARD_RTTI_INLINE(SizeCheckingBinaryReader, BinDrivers_DocumentRetrievalDriver)
public:
    // The reading's own state is the reader's while it lives.
    class During
    {
    public:
        During(SizeCheckingBinaryReader &reader, BinaryReading &reading) : m_slot(reader.m_slot)
        {
            m_slot.m_current = &reading.state();
        }
        ~During() { m_slot.m_current = nullptr; }
        During(const During &) = delete;
        During &operator=(const During &) = delete;

    private:
        ReadingSlot &m_slot;
    };

    // The table of the shapes of the last reading, freed on a thread of its own.
    ShapeTableRelease &shapeTableRelease() { return m_release; }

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
            m_slot.current().shapeSectionProblem = problem;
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
            Handle(RecordCheckingShapeDriver) fresh = new RecordCheckingShapeDriver(used->MessageDriver(), m_slot);
            fresh->SetWithTriangles(used->IsWithTriangles());
            fresh->SetWithNormals(used->IsWithNormals());
            fresh->EnableQuickPart(used->IsQuickPart());
            myDrivers->AddDriver(fresh);
            shapes.Nullify();
            m_release.setAside(std::move(used));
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
        AttributeIds &ids = m_slot.current().attributeIds;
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
                myDrivers->AddDriver(new IdCheckingDriver(inner, m_slot));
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
                table->AddDriver(new SizeCheckingDriver(inner, m_slot, entry.form, entry.bytesEach));
        }
        Handle(BinMDF_ADriver) shapes;
        table->GetDriver(STANDARD_TYPE(TNaming_NamedShape), shapes);
        const Handle(BinMNaming_NamedShapeDriver) kernel = Handle(BinMNaming_NamedShapeDriver)::DownCast(shapes);
        if (!kernel.IsNull() && !kernel->IsKind(STANDARD_TYPE(RecordCheckingShapeDriver))) {
            Handle(RecordCheckingShapeDriver) checking = new RecordCheckingShapeDriver(messages, m_slot);
            checking->SetWithTriangles(kernel->IsWithTriangles());
            checking->SetWithNormals(kernel->IsWithNormals());
            table->AddDriver(checking);
        }
        return table;
    }

private:
    ReadingSlot m_slot;
    ShapeTableRelease m_release;
};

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

} // namespace

BinaryReading::BinaryReading(qint64 fileSize) : m_state(new State)
{
    m_state->attributeIds.bound = fileSize;
}

BinaryReading::~BinaryReading() = default;

QString BinaryReading::refusal() const
{
    return m_state->attributeIds.problem.isEmpty() ? m_state->shapeSectionProblem : m_state->attributeIds.problem;
}

QString BinaryReading::oversized() const
{
    return m_state->oversizedAttribute;
}

Handle(PCDM_RetrievalDriver) newBinaryReader()
{
    return new SizeCheckingBinaryReader();
}

QString readBinaryFile(const Handle(PCDM_RetrievalDriver) &reader, const char *path, const Handle(CDM_Document) &document,
                       const Handle(CDM_Application) &application, const Message_ProgressRange &range,
                       BinaryReading &reading)
{
    const Handle(SizeCheckingBinaryReader) checking = Handle(SizeCheckingBinaryReader)::DownCast(reader);
    if (checking.IsNull())
        throw Standard_Failure("not the binary reader of the editor");
    FileWindow window(path);
    std::istream stream(&window);
    if (!window.isOpen())
        return brv::systemErrorText(errno);
    Handle(Storage_Data) header;
    PCDM_ReadWriter::FileFormat(stream, header);
    {
        const SizeCheckingBinaryReader::During during(*checking, reading);
        reader->Read(stream, header, document, application, Handle(PCDM_ReaderFilter)(), range);
    }
    ShapesReadApart &apart = reading.state().shapesReadApart;
    if (reader->GetStatus() == PCDM_RS_OK && reading.refusal().isEmpty() && reading.oversized().isEmpty()) {
        if (!apart.readAll(window)) {
            apart.entries.clear();
            return apart.outOfMemory ? QStringLiteral("недостаточно памяти, чтобы прочитать документ")
                                     : documentcheck::damagedFileText();
        }
        apart.put();
    }
    apart.abandon();
    return QString();
}

void releaseShapeTable(const Handle(PCDM_RetrievalDriver) &reader, bool wait)
{
    const Handle(SizeCheckingBinaryReader) checking = Handle(SizeCheckingBinaryReader)::DownCast(reader);
    if (checking.IsNull())
        return;
    checking->shapeTableRelease().start();
    if (wait)
        checking->shapeTableRelease().wait();
}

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

} // namespace binaryreader
