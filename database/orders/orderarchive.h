#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// ZIP archives of orders: every entry lies at the top level under its bare file name.
// Archives of any count and size are written and read: past 65,535 entries or 4 GiB the
// ZIP64 records carry the counts, sizes and offsets the classic fields cannot hold.
namespace brv {

// Writes the entries, in the order added, into a new archive at a path; the file at that
// path is replaced only when the whole archive is written (commit), so a failed export
// leaves neither a half archive nor a damaged older one. Each entry goes to the file as it
// is added (deflated when that makes it smaller); only the central directory is kept.
class ZipArchiveWriter
{
public:
    explicit ZipArchiveWriter(const QString &path);
    ~ZipArchiveWriter();
    bool isOpen() const;
    // False once anything could not be written (then errorText() says why). A name the
    // reader would refuse or not see (one that leaves its folder or lies below one, comes a
    // second time, or is longer than the 255 bytes a file name may have) fails the archive:
    // what is written is what ZipArchiveReader reads back.
    bool addFile(const QString &name, const QByteArray &data);
    // The file at path as the entry name: packed in memory when small, else copied stored
    // in pieces (an entry of any size, ZIP64 past 4 GiB), so that memory stays small.
    bool addFileFrom(const QString &name, const QString &path);
    // Finishes the archive and puts it in place; false when anything could not be written.
    bool commit();
    QString errorText() const;

private:
    struct Private;
    Private *d;
};

// An orders archive opened for reading. Every entry's name and kind is checked when it is
// opened; the data of an entry are unpacked only when asked for, straight into a file, so
// that entries no order uses are never read and memory stays small whatever an entry holds.
class ZipArchiveReader
{
public:
    enum Status {
        Ok,
        NotArchive,  // no ZIP archive at all (or no file, or no regular file)
        Truncated,   // the start of a ZIP archive whose end (its central directory) is missing
        BadDirectory, // the central directory does not hold together (sizes, offsets, counts)
        MultiVolume, // one volume of an archive split over several files
        Refused,     // an entry with a path, an absolute name, "..", or a link
        Repeated,    // two entries of one name
        Unsupported, // an entry encrypted or packed by a method other than stored and deflated
        Damaged,     // an entry whose data do not match their declared size or checksum
        TooLarge,    // an entry declaring more than kMaxEntrySize
        NoRoom,      // the entries asked for declare more bytes than the disk holds
        NotWritten,  // an unpacked entry could not be written
    };
    // The most one entry may hold unpacked: far more than any order's project file or picture.
    static constexpr qint64 kMaxEntrySize = qint64(512) << 20;
    // The most the archive's database may hold unpacked: the rows of a workshop's years.
    static constexpr qint64 kMaxDatabaseSize = qint64(16) << 30;

    explicit ZipArchiveReader(const QString &path);
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader &) = delete;
    ZipArchiveReader &operator=(const ZipArchiveReader &) = delete;

    Status status() const;
    // The entry that made the last step fail.
    QString entry() const;
    // Whether a file entry of that name is in the archive (top level only).
    bool contains(const QString &name) const;
    // The number of entries of the archive, of every kind.
    int count() const;
    // Unpacks the named entries into files of the same names in `folder`. All declared sizes
    // are weighed first (each against kMaxEntrySize, together against the folder's free
    // space); then each entry is unpacked, never past its declared size, and its checksum
    // compared. Ok only when every entry is in place. The folder is the caller's own (an
    // import folder): a file that fails is removed, those before it stay for the caller.
    // bound: the most one of these entries may hold (kMaxEntrySize, or kMaxDatabaseSize for
    // the archive's database).
    Status extract(const QStringList &names, const QString &folder, qint64 bound = kMaxEntrySize);

private:
    struct Private;
    Private *d;
};

} // namespace brv
