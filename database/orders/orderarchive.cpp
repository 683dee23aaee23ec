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

// The entry names as the archive's central directory stores them. The ZIP reader shows them
// with leading dots and slashes taken off, which would hide "../" and "/" from a check.
QStringList storedNames(const QString &path)
{
    QStringList names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22)
        return names;
    const qint64 tailSize = qMin<qint64>(file.size(), 22 + 65535);
    file.seek(file.size() - tailSize);
    const QByteArray tail = file.read(tailSize);
    const int end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        return names;
    const int count = int(le(tail, end + 10, 2));
    const qint64 size = le(tail, end + 12, 4), offset = le(tail, end + 16, 4);
    if (offset + size > file.size() || !file.seek(offset))
        return names;
    const QByteArray directory = file.read(size);
    int at = 0;
    for (int i = 0; i < count && at + 46 <= directory.size(); ++i) {
        if (le(directory, at, 4) != 0x02014b50u)
            break;
        const int nameLength = int(le(directory, at + 28, 2));
        const int extra = int(le(directory, at + 30, 2)), comment = int(le(directory, at + 32, 2));
        if (at + 46 + nameLength > directory.size())
            break;
        names << QString::fromUtf8(directory.mid(at + 46, nameLength));
        at += 46 + nameLength + extra + comment;
    }
    return names;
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
    if (!zip.isReadable())
        return contents;
    const QVector<QZipReader::FileInfo> entries = zip.fileInfoList();
    auto fail = [&contents](ZipArchiveContents::Status status, const QString &entry) {
        contents.status = status;
        contents.entry = entry;
        contents.files.clear();
        return contents;
    };
    // Every name is checked before any data is read.
    for (const QString &name : storedNames(path)) {
        if (unsafeName(name))
            return fail(ZipArchiveContents::Refused, name);
    }
    for (const QZipReader::FileInfo &info : entries) {
        if (info.isSymLink || unsafeName(info.filePath))
            return fail(ZipArchiveContents::Refused, info.filePath);
    }
    QStorageInfo storage(room);
    storage.refresh();
    const qint64 free = storage.isValid() ? storage.bytesAvailable() : -1;
    qint64 total = 0;
    for (const QZipReader::FileInfo &info : entries) {
        if (!info.isFile || info.filePath.contains(QLatin1Char('/')) || contents.files.contains(info.filePath))
            continue; // folders and what lies in them are no part of an orders archive
        total += info.size;
        if (info.size < 0 || info.size >= std::numeric_limits<int>::max() || (free >= 0 && total > free))
            return fail(ZipArchiveContents::TooLarge, info.filePath);
    }
    for (const QZipReader::FileInfo &info : entries) {
        if (!info.isFile || info.filePath.contains(QLatin1Char('/')) || contents.files.contains(info.filePath))
            continue;
        const QByteArray data = zip.fileData(info.filePath);
        if (data.size() != info.size || checksum(data) != info.crc)
            return fail(ZipArchiveContents::Damaged, info.filePath);
        contents.files.insert(info.filePath, data);
    }
    return contents;
}

} // namespace brv
