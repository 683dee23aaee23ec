#pragma once
// The reader of the binary form, hardened against what a damaged file declares: the kernel's
// binary reader trusts its counts, sizes, numbers and positions (a count is allocated before
// its elements are read, a record is pasted into whatever attribute its number names), so
// every attribute's number and declared size, the location table and each shape's records
// are checked before the kernel reads them, and a refused one ends the reading. The shapes of
// most bodies are read apart, on every processor, once the document is read. Used by the
// opening of a document (ocafdocument.cpp); its reader is kept by ocafdrivers::readerFor.

#include <QString>

#include <CDM_Application.hxx>
#include <CDM_Document.hxx>
#include <Message_ProgressRange.hxx>
#include <PCDM_RetrievalDriver.hxx>
#include <TDocStd_Document.hxx>

#include <QFile>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace binaryreader {

// What one opening of a binary file learns while the kernel's reader reads it (why a check
// of ours refused it, the shape records read so far, the shapes set apart to be read on
// every processor). Each opening has its own, made for a file of that size, and hands it to
// the reader for the time it reads (readBinaryFile). The shapes it set apart and did not put
// into their attributes are never freed (their attributes may be bound to no label).
class BinaryReading
{
public:
    explicit BinaryReading(qint64 fileSize);
    ~BinaryReading();
    BinaryReading(const BinaryReading &) = delete;
    BinaryReading &operator=(const BinaryReading &) = delete;

    // Why a check of ours ended the reading (an attribute's number, then the shape section),
    // empty when none did.
    QString refusal() const;
    // The first size an attribute declared beyond the bytes it holds (that attribute was not
    // read), empty when none did.
    QString oversized() const;

    struct State;
    State &state() { return *m_state; }

private:
    std::unique_ptr<State> m_state;
};

// A new reader of the binary form with the checks in front of the kernel's drivers.
Handle(PCDM_RetrievalDriver) newBinaryReader();

// Reads the binary file into the document through the reader (made by newBinaryReader), what
// it learns into reading, then reads the shapes set apart and puts them into their
// attributes. Empty when nothing stopped it here; else why (the file could not be opened, a
// shape read apart could not be read). What the kernel's reader refuses, and the checks that
// end the reading, reach the caller as the kernel's exception and in reading.refusal().
QString readBinaryFile(const Handle(PCDM_RetrievalDriver) &reader, const char *path, const Handle(CDM_Document) &document,
                       const Handle(CDM_Application) &application, const Message_ProgressRange &range,
                       BinaryReading &reading);

// Frees the reader's table of the shapes of its last reading on a thread of its own, and waits
// for it when asked (see ShapeTableRelease); a reader of another form has none.
void releaseShapeTable(const Handle(PCDM_RetrievalDriver) &reader, bool wait);

// The binary reader does not survive a file that lacks the binary header, so such a
// file is refused before it is handed over.
bool hasBinaryHeader(const QString &fileName);

// Whether the header's section positions, counts and text lengths stay inside the file (see
// the definition).
bool binarySectionsInsideFile(const QString &fileName);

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

// The binary format keeps every real as the machine holds it, NaN and infinity too, which the
// kernel reads without a word; every real a document holds is checked as every number a
// macro gives is. Empty when sound, else the first that is not finite.
QString nonFiniteReal(const Handle(TDocStd_Document) &document);

// The shapes of a binary document as the program can take them (see the definition). Empty
// when sound.
QString binaryShapesProblem(const Handle(TDocStd_Document) &document);

} // namespace binaryreader
