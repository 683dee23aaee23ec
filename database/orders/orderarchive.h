#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// ZIP archives of orders: every entry lies at the top level under its bare file name.
namespace brv {

// Writes the entries, in the order added, into a new archive at a path; the file at that
// path is replaced only when the whole archive is written (commit), so a failed export
// leaves neither a half archive nor a damaged older one.
class ZipArchiveWriter
{
public:
    explicit ZipArchiveWriter(const QString &path);
    ~ZipArchiveWriter();
    bool isOpen() const;
    void addFile(const QString &name, const QByteArray &data);
    // Finishes the archive and puts it in place; false when anything could not be written.
    bool commit();
    QString errorText() const;

private:
    struct Private;
    Private *d;
};

// The file entries of an archive, read whole and checked before any of them is used.
struct ZipArchiveContents
{
    enum Status {
        Ok,
        Refused,    // an entry with a path, an absolute name, "..", a link or a name given twice
        Damaged,    // an entry whose data do not match their declared size or checksum
        TooLarge,   // an entry declaring more bytes than the disk beside `room` holds
    };
    Status status = Ok;
    QString entry; // the entry that made the archive unusable
    QMap<QString, QByteArray> files;
};

// Reads every file entry of the archive at path. A file that is no ZIP archive (or does not
// exist) gives no entries. Sizes are compared with the free space of the folder `room`
// before anything is unpacked.
ZipArchiveContents readZipArchive(const QString &path, const QString &room);

} // namespace brv
