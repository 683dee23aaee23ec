#include "database/orders/orderarchive.h"
#include "common/fileopen.h"
#include "common/sqlitecheck.h"

#include "common/filewrite.h"

#include <limits>
#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <zlib.h>

namespace brv {

struct ZipArchiveWriter::Private
{
    explicit Private(const QString &path) : file(path) {}
    FileWrite file;
    // The writer closes its device when it finishes; the archive is built in memory and
    // written to the file at commit.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QScopedPointer<QZipWriter> zip;
};

ZipArchiveWriter::ZipArchiveWriter(const QString &path) : d(new Private(path))
{
    if (d->file.open() && d->buffer.open(QIODevice::WriteOnly)) {
        d->zip.reset(new QZipWriter(&d->buffer));
        d->zip->setCompressionPolicy(QZipWriter::AutoCompress);
    }
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    d->zip.reset();
    // Never committed: the old file stays, the new one goes.
    delete d;
}

bool ZipArchiveWriter::isOpen() const
{
    return d->zip && d->zip->status() == QZipWriter::NoError;
}

void ZipArchiveWriter::addFile(const QString &name, const QByteArray &data)
{
    if (d->zip)
        d->zip->addFile(name, data);
}

bool ZipArchiveWriter::commit()
{
    if (!d->zip)
        return false;
    d->zip->close();
    const bool written = d->zip->status() == QZipWriter::NoError;
    d->zip.reset();
    if (!written) {
        d->file.cancel();
        return false;
    }
    return d->file.write(d->bytes) && d->file.commit();
}

QString ZipArchiveWriter::errorText() const
{
    return d->file.reason();
}

namespace {

// A name that could leave the folder it is unpacked into.
bool unsafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')) || name.contains(QLatin1Char('\0')))
        return true;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

quint32 le(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// An entry as the archive's central directory stores it. The ZIP reader shows the names with
// leading dots and slashes taken off, which would hide "../" and "/" from a check, and trusts
// the sizes while it unpacks; both are read here as they stand.
struct StoredEntry
{
    QString name;
    quint32 flags = 0;
    quint32 method = 0;
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 size = 0;
    qint64 headerOffset = 0;
};

QList<StoredEntry> centralDirectory(QFile &file)
{
    QList<StoredEntry> entries;
    if (file.size() < 22)
        return entries;
    const qint64 tailSize = qMin<qint64>(file.size(), 22 + 65535);
    file.seek(file.size() - tailSize);
    const QByteArray tail = file.read(tailSize);
    const int end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        return entries;
    const int count = int(le(tail, end + 10, 2));
    const qint64 size = le(tail, end + 12, 4), offset = le(tail, end + 16, 4);
    if (offset + size > file.size() || !file.seek(offset))
        return entries;
    const QByteArray directory = file.read(size);
    int at = 0;
    for (int i = 0; i < count && at + 46 <= directory.size(); ++i) {
        if (le(directory, at, 4) != 0x02014b50u)
            break;
        const int nameLength = int(le(directory, at + 28, 2));
        const int extra = int(le(directory, at + 30, 2)), comment = int(le(directory, at + 32, 2));
        if (at + 46 + nameLength > directory.size())
            break;
        StoredEntry entry;
        entry.name = QString::fromUtf8(directory.mid(at + 46, nameLength));
        entry.flags = le(directory, at + 8, 2);
        entry.method = le(directory, at + 10, 2);
        entry.crc = le(directory, at + 16, 4);
        entry.compressedSize = le(directory, at + 20, 4);
        entry.size = le(directory, at + 24, 4);
        entry.headerOffset = le(directory, at + 42, 4);
        entries << entry;
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}

const qint64 kChunk = 1 << 20;

// Unpacks an entry into `out`, never more than its declared size, in pieces of a megabyte: a
// deflated stream that would give more (a bomb) or less (a cut file) is refused, as is an
// encrypted entry, a method other than stored and deflated, or data whose checksum differs.
ZipArchiveReader::Status unpack(QFile &file, const StoredEntry &entry, QIODevice &out)
{
    using Status = ZipArchiveReader::Status;
    if ((entry.flags & 1) != 0 || (entry.method != 0 && entry.method != 8) || !file.seek(entry.headerOffset))
        return Status::Damaged;
    const QByteArray header = file.read(30);
    if (header.size() != 30 || le(header, 0, 4) != 0x04034b50u
        || !file.seek(entry.headerOffset + 30 + le(header, 26, 2) + le(header, 28, 2)))
        return Status::Damaged;
    if (entry.method == 0 && entry.compressedSize != entry.size)
        return Status::Damaged;

    z_stream stream = {};
    if (entry.method == 8 && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Status::Damaged;
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 packedLeft = entry.compressedSize, written = 0;
    QByteArray output(int(kChunk), Qt::Uninitialized);
    Status status = Status::Ok;
    bool ended = entry.method == 0;
    auto put = [&](const char *data, qint64 size) {
        if (written + size > entry.size)
            return Status::Damaged; // more than declared
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(size));
        written += size;
        return out.write(data, size) == size ? Status::Ok : Status::NotWritten;
    };
    while (status == Status::Ok && packedLeft > 0) {
        const QByteArray packed = file.read(qMin(packedLeft, kChunk));
        if (packed.isEmpty()) {
            status = Status::Damaged; // the archive ends early
            break;
        }
        packedLeft -= packed.size();
        if (entry.method == 0) {
            status = put(packed.constData(), packed.size());
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        stream.avail_in = uInt(packed.size());
        while (status == Status::Ok && !ended && stream.avail_in > 0) {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && stream.avail_out > 0)) {
                status = Status::Damaged;
                break;
            }
            status = put(output.constData(), output.size() - qint64(stream.avail_out));
            ended = result == Z_STREAM_END;
            if (result == Z_BUF_ERROR)
                break; // needs more input
        }
    }
    if (entry.method == 8)
        inflateEnd(&stream);
    if (status != Status::Ok)
        return status;
    if (!ended || written != entry.size || quint32(crc) != entry.crc)
        return Status::Damaged;
    return Status::Ok;
}

} // namespace

struct ZipArchiveReader::Private
{
    QFile file;
    Status status = Ok;
    QString entry;
    // The file entries at the top level, by name; a name given twice counts once, as the
    // reader of the archive finds it.
    QMap<QString, StoredEntry> files;

    Status fail(Status why, const QString &name)
    {
        status = why;
        entry = name;
        return why;
    }
};

ZipArchiveReader::ZipArchiveReader(const QString &path) : d(new Private)
{
    // A pipe or a device would hold the reading for ever.
    if (!QFileInfo::exists(path) || !brv::regularFileProblem(path).isEmpty()) {
        d->status = NotArchive;
        return;
    }
    QZipReader zip(path);
    d->file.setFileName(path);
    if (!zip.isReadable() || !brv::openForReading(d->file, std::numeric_limits<qint64>::max())) {
        d->status = NotArchive;
        return;
    }
    // The reader tells the kind of each entry (file, folder, link); the central directory
    // read here gives the names and sizes as stored, in the same order.
    const QVector<QZipReader::FileInfo> kinds = zip.fileInfoList();
    const QList<StoredEntry> entries = centralDirectory(d->file);
    // Every name is checked before anything else.
    for (const StoredEntry &entry : entries) {
        if (unsafeName(entry.name)) {
            d->fail(Refused, entry.name);
            return;
        }
    }
    for (const QZipReader::FileInfo &info : kinds) {
        if (info.isSymLink) {
            d->fail(Refused, info.filePath);
            return;
        }
    }
    if (kinds.size() != entries.size()) {
        d->fail(Damaged, path);
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        // Folders and what lies in them are no part of an orders archive.
        const StoredEntry &entry = entries.at(i);
        if (kinds.at(i).isFile && !entry.name.contains(QLatin1Char('/')) && !d->files.contains(entry.name))
            d->files.insert(entry.name, entry);
    }
}

ZipArchiveReader::~ZipArchiveReader()
{
    delete d;
}

ZipArchiveReader::Status ZipArchiveReader::status() const
{
    return d->status;
}

QString ZipArchiveReader::entry() const
{
    return d->entry;
}

bool ZipArchiveReader::contains(const QString &name) const
{
    return d->status == Ok && d->files.contains(name);
}

ZipArchiveReader::Status ZipArchiveReader::extract(const QStringList &names, const QString &folder)
{
    if (d->status != Ok)
        return d->status;
    QStorageInfo storage(folder);
    storage.refresh();
    const qint64 free = storage.isValid() ? storage.bytesAvailable() : -1;
    qint64 total = 0;
    for (const QString &name : names) {
        if (!d->files.contains(name))
            return d->fail(Damaged, name);
        const qint64 size = d->files.value(name).size;
        if (size > kMaxEntrySize)
            return d->fail(TooLarge, name);
        total += size;
        if (free >= 0 && total > free)
            return d->fail(NoRoom, name);
    }
    for (const QString &name : names) {
        FileWriteDevice out(QDir(folder).filePath(name), FileWrite::Scratch);
        if (!out.open(QIODevice::WriteOnly))
            return d->fail(NotWritten, name);
        const Status unpacked = unpack(d->file, d->files.value(name), out);
        if (unpacked != Ok) {
            out.cancel();
            return d->fail(unpacked, name);
        }
        if (!out.commit())
            return d->fail(NotWritten, name);
    }
    return Ok;
}

} // namespace brv
