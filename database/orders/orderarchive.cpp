#include "database/orders/orderarchive.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>

#include <zlib.h>

namespace brv {

struct ZipArchiveWriter::Private
{
    QSaveFile file;
    // The writer closes its device when it finishes; the archive is built in memory and
    // written to the file at commit.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QScopedPointer<QZipWriter> zip;
};

ZipArchiveWriter::ZipArchiveWriter(const QString &path) : d(new Private)
{
    d->file.setFileName(path);
    if (d->file.open(QIODevice::WriteOnly) && d->buffer.open(QIODevice::WriteOnly)) {
        d->zip.reset(new QZipWriter(&d->buffer));
        d->zip->setCompressionPolicy(QZipWriter::AutoCompress);
    }
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    d->zip.reset();
    if (d->file.isOpen())
        d->file.cancelWriting(); // never committed: the old file stays, the new one goes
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
        d->file.cancelWriting();
        return false;
    }
    if (d->file.write(d->bytes) != d->bytes.size()) {
        d->file.cancelWriting();
        return false;
    }
    return d->file.commit();
}

QString ZipArchiveWriter::errorText() const
{
    return d->file.errorString();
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

// The data of an entry, never more than its declared size: a deflated stream that would give
// more (a bomb) or less (a cut file) yields a null array, as does an encrypted entry or a
// method other than stored and deflated.
QByteArray entryData(QFile &file, const StoredEntry &entry)
{
    if ((entry.flags & 1) != 0 || !file.seek(entry.headerOffset))
        return QByteArray();
    const QByteArray header = file.read(30);
    if (header.size() != 30 || le(header, 0, 4) != 0x04034b50u
        || !file.seek(entry.headerOffset + 30 + le(header, 26, 2) + le(header, 28, 2)))
        return QByteArray();
    const QByteArray packed = file.read(entry.compressedSize);
    if (packed.size() != entry.compressedSize)
        return QByteArray();
    if (entry.method == 0)
        return packed.size() == entry.size ? packed : QByteArray();
    if (entry.method != 8)
        return QByteArray();
    QByteArray data(int(entry.size), Qt::Uninitialized);
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(data.data());
    stream.avail_out = uInt(data.size());
    int result = inflate(&stream, Z_FINISH);
    if (result == Z_BUF_ERROR && stream.avail_out == 0 && stream.avail_in == 0) {
        // Every byte is out: the stream must end here and give nothing more.
        Bytef probe = 0;
        stream.next_out = &probe;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0)
            result = Z_DATA_ERROR;
    }
    const bool whole = result == Z_STREAM_END && stream.total_out == uLong(entry.size);
    inflateEnd(&stream);
    return whole ? data : QByteArray();
}

quint32 checksum(const QByteArray &data)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 done = 0;
    while (done < data.size()) {
        const uInt chunk = uInt(qMin<qint64>(data.size() - done, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data.constData() + done), chunk);
        done += chunk;
    }
    return quint32(crc);
}

} // namespace

ZipArchiveContents readZipArchive(const QString &path, const QString &room)
{
    ZipArchiveContents contents;
    QZipReader zip(path);
    QFile file(path);
    if (!zip.isReadable() || !file.open(QIODevice::ReadOnly))
        return contents;
    // The reader tells the kind of each entry (file, folder, link); the central directory
    // read here gives the names and sizes as stored, in the same order.
    const QVector<QZipReader::FileInfo> kinds = zip.fileInfoList();
    const QList<StoredEntry> entries = centralDirectory(file);
    auto fail = [&contents](ZipArchiveContents::Status status, const QString &entry) {
        contents.status = status;
        contents.entry = entry;
        contents.files.clear();
        return contents;
    };
    // Every name is checked before any data is read.
    for (const StoredEntry &entry : entries) {
        if (unsafeName(entry.name))
            return fail(ZipArchiveContents::Refused, entry.name);
    }
    for (const QZipReader::FileInfo &info : kinds) {
        if (info.isSymLink)
            return fail(ZipArchiveContents::Refused, info.filePath);
    }
    if (kinds.size() != entries.size())
        return fail(ZipArchiveContents::Damaged, path);
    auto wanted = [&](int i) {
        // Folders and what lies in them are no part of an orders archive; a name given twice
        // counts once, as the reader finds it.
        const QString &name = entries.at(i).name;
        if (!kinds.at(i).isFile || name.contains(QLatin1Char('/')))
            return false;
        for (int j = 0; j < i; ++j) {
            if (entries.at(j).name == name)
                return false;
        }
        return true;
    };
    QStorageInfo storage(room);
    storage.refresh();
    const qint64 free = storage.isValid() ? storage.bytesAvailable() : -1;
    qint64 total = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (!wanted(i))
            continue;
        const StoredEntry &entry = entries.at(i);
        total += entry.size;
        if (entry.size >= std::numeric_limits<int>::max() || (free >= 0 && total > free))
            return fail(ZipArchiveContents::TooLarge, entry.name);
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (!wanted(i))
            continue;
        const StoredEntry &entry = entries.at(i);
        const QByteArray data = entryData(file, entry);
        if (data.size() != entry.size || (entry.size > 0 && data.isNull()) || checksum(data) != entry.crc)
            return fail(ZipArchiveContents::Damaged, entry.name);
        contents.files.insert(entry.name, data);
    }
    return contents;
}

} // namespace brv
