#include "database/orders/orderarchive.h"
#include "common/fileopen.h"
#include "common/sqlitecheck.h"
#include "common/filewrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <zlib.h>

#include <limits>

namespace brv {

namespace {

const quint32 kLocalHeader = 0x04034b50u;
const quint32 kCentralHeader = 0x02014b50u;
const quint32 kEndRecord = 0x06054b50u;
const quint32 kZip64EndRecord = 0x06064b50u;
const quint32 kZip64Locator = 0x07064b50u;
const quint16 kZip64Extra = 0x0001;
// What a 16- or 32-bit field holds when the value lies in the ZIP64 record or field.
const quint32 kFull32 = 0xffffffffu;
const quint16 kFull16 = 0xffffu;
const quint16 kUtf8Names = 1u << 11;
// Files up to this size are packed in memory; larger ones are copied stored, in pieces.
const qint64 kInMemory = qint64(64) << 20;
const qint64 kPiece = 1 << 20;

void put16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

void put64(QByteArray &bytes, quint64 value)
{
    put32(bytes, quint32(value & kFull32));
    put32(bytes, quint32(value >> 32));
}

quint64 le(const QByteArray &bytes, int at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The date and time of now as MS-DOS stores them.
QPair<quint16, quint16> dosNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const quint16 dosDate = quint16(((qMax(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
    const quint16 dosTime = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return {dosTime, dosDate};
}

// A name that could leave the folder it is unpacked into.
bool unsafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')) || name.contains(QLatin1Char('\0')))
        return true;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// Why a name cannot be the name of an entry of an orders archive, or an empty string: the
// reader refuses a name that could leave its folder or comes twice, and sees no file below a
// folder; the file an import unpacks takes the name, which no file system holds past 255 bytes.
QString entryNameProblem(const QString &name, const QSet<QString> &written)
{
    if (unsafeName(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("имя «%1» не может быть именем файла в архиве").arg(name);
    if (name.toUtf8().size() > 255)
        return QStringLiteral("имя файла «%1» длиннее 255 байт").arg(name);
    if (written.contains(name))
        return QStringLiteral("файл %1 уже есть в архиве: два файла одного имени архив не загрузит").arg(name);
    return QString();
}

} // namespace

struct ZipArchiveWriter::Private
{
    struct Written
    {
        QByteArray name;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 packed = 0, size = 0, offset = 0;
    };

    explicit Private(const QString &path) : file(path) {}

    FileWrite file;
    bool open = false;
    bool failed = false;
    qint64 at = 0; // bytes written so far
    QVector<Written> entries;
    QSet<QString> names;
    QPair<quint16, quint16> stamp = dosNow();

    QString error; // a reason of the writer's own, else the file's

    // Takes the name of a new entry, or fails with the reason it cannot be one.
    bool takeName(const QString &name)
    {
        const QString problem = entryNameProblem(name, names);
        if (!problem.isEmpty()) {
            error = problem;
            failed = true;
            return false;
        }
        names.insert(name);
        return true;
    }

    // The local header of an entry; sizes past 32 bits go into its ZIP64 field.
    bool writeHeader(const Written &entry)
    {
        const bool names = QString::fromUtf8(entry.name) != QString::fromLatin1(entry.name);
        const bool wide = entry.size >= kFull32 || entry.packed >= kFull32;
        QByteArray header;
        put32(header, kLocalHeader);
        put16(header, wide ? 45 : 20); // version needed: ZIP64, or deflate
        put16(header, names ? kUtf8Names : 0);
        put16(header, entry.method);
        put16(header, stamp.first);
        put16(header, stamp.second);
        put32(header, entry.crc);
        put32(header, wide ? kFull32 : quint32(entry.packed));
        put32(header, wide ? kFull32 : quint32(entry.size));
        put16(header, quint32(entry.name.size()));
        put16(header, wide ? 20 : 0);
        header += entry.name;
        if (wide) {
            put16(header, kZip64Extra);
            put16(header, 16);
            put64(header, quint64(entry.size));
            put64(header, quint64(entry.packed));
        }
        return write(header);
    }

    // Every byte of the archive reaches the file here.
    bool write(const QByteArray &bytes)
    {
        if (failed)
            return false;
        if (!file.write(bytes)) {
            failed = true;
            return false;
        }
        at += bytes.size();
        return true;
    }
};

ZipArchiveWriter::ZipArchiveWriter(const QString &path) : d(new Private(path))
{
    d->open = d->file.open();
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    delete d; // never committed: the old file stays, the new one goes
}

bool ZipArchiveWriter::isOpen() const
{
    return d->open && !d->failed;
}

bool ZipArchiveWriter::addFile(const QString &name, const QByteArray &data)
{
    if (!isOpen())
        return false;
    if (!d->takeName(name))
        return false;
    Private::Written entry;
    entry.name = name.toUtf8();
    entry.size = data.size();
    entry.offset = d->at;
    entry.crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));

    // Deflated when that makes the entry smaller, else stored.
    QByteArray packed;
    {
        z_stream stream = {};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK) {
            packed.resize(int(qMin<qint64>(deflateBound(&stream, uLong(data.size())), std::numeric_limits<int>::max())));
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
            stream.avail_in = uInt(data.size());
            stream.next_out = reinterpret_cast<Bytef *>(packed.data());
            stream.avail_out = uInt(packed.size());
            const bool ended = deflate(&stream, Z_FINISH) == Z_STREAM_END;
            packed.resize(ended ? int(stream.total_out) : 0);
            deflateEnd(&stream);
            if (!ended)
                packed.clear();
        }
    }
    const bool deflated = !packed.isEmpty() && packed.size() < data.size();
    entry.method = deflated ? 8 : 0;
    entry.packed = deflated ? packed.size() : data.size();

    if (!d->writeHeader(entry) || !d->write(deflated ? packed : data))
        return false;
    d->entries << entry;
    return true;
}

bool ZipArchiveWriter::addFileFrom(const QString &name, const QString &path)
{
    if (!isOpen())
        return false;
    QFile in(path);
    // What was weighed and opened as a file itself is what goes in: a link put in its place
    // since is refused.
    if (!openFileItselfForReading(in, std::numeric_limits<qint64>::max(), &d->error)) {
        return false;
    }
    if (in.size() <= kInMemory) {
        const QByteArray data = in.readAll();
        if (in.error() != QFileDevice::NoError || data.size() != in.size()) {
            d->error = in.errorString();
            return false;
        }
        return addFile(name, data);
    }
    // Too large to hold: read once for its checksum, then copied stored.
    if (!d->takeName(name))
        return false;
    Private::Written entry;
    entry.name = name.toUtf8();
    entry.offset = d->at;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (QByteArray chunk = in.read(kPiece); !chunk.isEmpty(); chunk = in.read(kPiece)) {
        crc = crc32(crc, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
        entry.size += chunk.size();
    }
    if (in.error() != QFileDevice::NoError || !in.seek(0)) {
        d->error = in.errorString();
        return false;
    }
    entry.crc = quint32(crc);
    entry.packed = entry.size;
    if (!d->writeHeader(entry))
        return false;
    qint64 copied = 0;
    for (QByteArray chunk = in.read(kPiece); !chunk.isEmpty(); chunk = in.read(kPiece)) {
        if (!d->write(chunk))
            return false;
        copied += chunk.size();
    }
    if (in.error() != QFileDevice::NoError || copied != entry.size) {
        d->error = in.error() != QFileDevice::NoError ? in.errorString() : QStringLiteral("файл изменился во время чтения");
        d->failed = true;
        return false;
    }
    d->entries << entry;
    return true;
}

bool ZipArchiveWriter::commit()
{
    if (!isOpen())
        return false;
    const qint64 directoryStart = d->at;
    QByteArray directory;
    for (const Private::Written &entry : qAsConst(d->entries)) {
        // Values a 32-bit field cannot hold go into the entry's ZIP64 field, in this order.
        QByteArray extra;
        if (entry.size >= kFull32)
            put64(extra, quint64(entry.size));
        if (entry.packed >= kFull32)
            put64(extra, quint64(entry.packed));
        if (entry.offset >= kFull32)
            put64(extra, quint64(entry.offset));
        QByteArray zip64;
        if (!extra.isEmpty()) {
            put16(zip64, kZip64Extra);
            put16(zip64, quint32(extra.size()));
            zip64 += extra;
        }
        const bool names = QString::fromUtf8(entry.name) != QString::fromLatin1(entry.name);
        put32(directory, kCentralHeader);
        put16(directory, (3u << 8) | 45u); // made on Unix, version 4.5 (ZIP64)
        put16(directory, zip64.isEmpty() ? 20 : 45);
        put16(directory, names ? kUtf8Names : 0);
        put16(directory, entry.method);
        put16(directory, d->stamp.first);
        put16(directory, d->stamp.second);
        put32(directory, entry.crc);
        put32(directory, entry.packed >= kFull32 ? kFull32 : quint32(entry.packed));
        put32(directory, entry.size >= kFull32 ? kFull32 : quint32(entry.size));
        put16(directory, quint32(entry.name.size()));
        put16(directory, quint32(zip64.size()));
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0100644u << 16); // a regular file
        put32(directory, entry.offset >= kFull32 ? kFull32 : quint32(entry.offset));
        directory += entry.name;
        directory += zip64;
        // The directory is written in pieces, so that it never needs much memory.
        if (directory.size() > (1 << 20)) {
            if (!d->write(directory))
                return false;
            directory.clear();
        }
    }
    if (!d->write(directory))
        return false;
    const qint64 directorySize = d->at - directoryStart;
    const qint64 count = d->entries.size();
    const bool zip64 = count >= kFull16 || directorySize >= kFull32 || directoryStart >= kFull32;
    QByteArray end;
    if (zip64) {
        const qint64 record = d->at;
        put32(end, kZip64EndRecord);
        put64(end, 44); // the size of the rest of the record
        put16(end, (3u << 8) | 45u);
        put16(end, 45);
        put32(end, 0); // this disk
        put32(end, 0); // the disk of the directory
        put64(end, quint64(count));
        put64(end, quint64(count));
        put64(end, quint64(directorySize));
        put64(end, quint64(directoryStart));
        put32(end, kZip64Locator);
        put32(end, 0);
        put64(end, quint64(record));
        put32(end, 1); // disks in all
    }
    put32(end, kEndRecord);
    put16(end, 0);
    put16(end, 0);
    put16(end, count >= kFull16 ? kFull16 : quint32(count));
    put16(end, count >= kFull16 ? kFull16 : quint32(count));
    put32(end, directorySize >= kFull32 ? kFull32 : quint32(directorySize));
    put32(end, directoryStart >= kFull32 ? kFull32 : quint32(directoryStart));
    put16(end, 0);
    if (!d->write(end))
        return false;
    return d->file.commit();
}

QString ZipArchiveWriter::errorText() const
{
    return d->error.isEmpty() ? d->file.reason() : d->error;
}

namespace {

enum class Kind { File, Folder, Link };

// An entry as the archive's central directory stores it, with the names as they stand (no
// leading dots or slashes taken off) and the sizes as declared.
struct StoredEntry
{
    QString name;
    Kind kind = Kind::File;
    quint32 flags = 0;
    quint32 method = 0;
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 size = 0;
    qint64 headerOffset = 0;
};

struct Directory
{
    ZipArchiveReader::Status status = ZipArchiveReader::Ok;
    QList<StoredEntry> entries;
};

// Reads the end record (and the ZIP64 end record when there is one) and the central
// directory. The entries are read up to the directory's size: an archive that gave its count
// modulo 65,536 and no ZIP64 record (as this program wrote them once) is read whole as well.
Directory centralDirectory(QFile &file)
{
    using Status = ZipArchiveReader::Status;
    Directory result;
    auto fail = [&result](Status why) {
        result.status = why;
        result.entries.clear();
        return result;
    };
    const qint64 fileSize = file.size();
    file.seek(0);
    const bool zipStart = file.read(4) == QByteArray("PK\x03\x04", 4);
    if (fileSize < 22)
        return fail(zipStart ? Status::Truncated : Status::NotArchive);
    const qint64 tailSize = qMin<qint64>(fileSize, 22 + 65535 + 20);
    file.seek(fileSize - tailSize);
    const QByteArray tail = file.read(tailSize);
    // The end record is the last one whose comment reaches to the end of the file; the same
    // four bytes inside a comment or a stored file are passed over.
    int end = -1;
    for (int at = tail.lastIndexOf(QByteArray("PK\x05\x06", 4)); at >= 0;
         at = at > 0 ? tail.lastIndexOf(QByteArray("PK\x05\x06", 4), at - 1) : -1) {
        if (at + 22 <= tail.size() && at + 22 + int(le(tail, at + 20, 2)) == tail.size()) {
            end = at;
            break;
        }
        if (end < 0 && at + 22 <= tail.size())
            end = at; // no record fits exactly: the last whole one (a comment cut short, or bytes appended)
    }
    if (end < 0 || end + 22 > tail.size())
        return fail(zipStart ? Status::Truncated : Status::NotArchive);
    const qint64 endAt = fileSize - tailSize + end;
    if (le(tail, end + 4, 2) != 0 || le(tail, end + 6, 2) != 0)
        return fail(Status::MultiVolume);
    quint64 count = le(tail, end + 10, 2);
    quint64 size = le(tail, end + 12, 4), offset = le(tail, end + 16, 4);
    bool countWhole = false;
    qint64 directoryEnd = endAt;
    // The ZIP64 locator lies just before the end record.
    if (end >= 20 && le(tail, end - 20, 4) == kZip64Locator) {
        if (le(tail, end - 16, 4) != 0 || le(tail, end - 4, 4) > 1)
            return fail(Status::MultiVolume);
        const quint64 recordAt = le(tail, end - 12, 8);
        if (recordAt + 56 > quint64(endAt - 20) || !file.seek(qint64(recordAt)))
            return fail(Status::BadDirectory);
        const QByteArray record = file.read(56);
        if (record.size() != 56 || le(record, 0, 4) != kZip64EndRecord)
            return fail(Status::BadDirectory);
        if (le(record, 16, 4) != 0 || le(record, 20, 4) != 0)
            return fail(Status::MultiVolume);
        count = le(record, 32, 8);
        size = le(record, 40, 8);
        offset = le(record, 48, 8);
        countWhole = true;
        directoryEnd = qint64(recordAt);
    }
    if (offset > quint64(directoryEnd) || size > quint64(directoryEnd) - offset)
        return fail(Status::BadDirectory);
    if (count > size / 46 + 1)
        return fail(Status::BadDirectory);
    if (!file.seek(qint64(offset)))
        return fail(Status::BadDirectory);
    // Read in pieces of a megabyte; an entry never spans more than 46 + 3 * 65,535 bytes.
    QByteArray directory;
    quint64 left = size;
    int at = 0;
    auto have = [&](int bytes) {
        while (directory.size() - at < bytes && left > 0) {
            directory.remove(0, at);
            at = 0;
            const QByteArray more = file.read(qint64(qMin<quint64>(left, 1 << 20)));
            if (more.isEmpty())
                return false;
            left -= quint64(more.size());
            directory += more;
        }
        return directory.size() - at >= bytes;
    };
    quint64 read = 0;
    while (have(1)) {
        if (!have(46) || le(directory, at, 4) != kCentralHeader)
            return fail(Status::BadDirectory);
        const int nameLength = int(le(directory, at + 28, 2));
        const int extraLength = int(le(directory, at + 30, 2)), commentLength = int(le(directory, at + 32, 2));
        if (!have(46 + nameLength + extraLength + commentLength))
            return fail(Status::BadDirectory);
        StoredEntry entry;
        entry.name = QString::fromUtf8(directory.mid(at + 46, nameLength));
        entry.flags = quint32(le(directory, at + 8, 2));
        entry.method = quint32(le(directory, at + 10, 2));
        entry.crc = quint32(le(directory, at + 16, 4));
        entry.compressedSize = qint64(le(directory, at + 20, 4));
        entry.size = qint64(le(directory, at + 24, 4));
        quint64 disk = le(directory, at + 34, 2);
        entry.headerOffset = qint64(le(directory, at + 42, 4));
        // The ZIP64 field holds, in this order, each value whose own field is full.
        for (int e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;) {
            const int id = int(le(directory, e, 2)), length = int(le(directory, e + 2, 2));
            if (e + 4 + length > at + 46 + nameLength + extraLength)
                return fail(Status::BadDirectory);
            if (id == kZip64Extra) {
                int f = e + 4;
                auto wide = [&](qint64 &value) {
                    if (value != kFull32)
                        return true;
                    if (f + 8 > e + 4 + length || le(directory, f, 8) > quint64(std::numeric_limits<qint64>::max()))
                        return false;
                    value = qint64(le(directory, f, 8));
                    f += 8;
                    return true;
                };
                if (!wide(entry.size) || !wide(entry.compressedSize) || !wide(entry.headerOffset))
                    return fail(Status::BadDirectory);
                if (disk == kFull16 && f + 4 <= e + 4 + length)
                    disk = le(directory, f, 4);
            }
            e += 4 + length;
        }
        if (disk != 0)
            return fail(Status::MultiVolume);
        if (entry.headerOffset >= qint64(offset))
            return fail(Status::BadDirectory);
        // The kind: Unix keeps the file's mode in the upper half of the external attributes,
        // MS-DOS its folder bit in the lower; a name ending in a slash is a folder anyway.
        const quint32 host = quint32(le(directory, at + 5, 1));
        const quint32 attributes = quint32(le(directory, at + 38, 4));
        const quint32 type = (attributes >> 16) & 0170000u;
        if (entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\')))
            entry.kind = Kind::Folder;
        else if (host == 3 && type == 0120000u)
            entry.kind = Kind::Link;
        else if ((host == 3 && type == 0040000u) || (host != 3 && (attributes & 0x10u)))
            entry.kind = Kind::Folder;
        result.entries << entry;
        ++read;
        at += 46 + nameLength + extraLength + commentLength;
    }
    // The count must agree: whole in a ZIP64 record, else modulo 65,536.
    if (countWhole ? read != count : (read & 0xffffu) != count)
        return fail(Status::BadDirectory);
    return result;
}

const qint64 kChunk = 1 << 20;

// Unpacks an entry into `out`, never more than its declared size, in pieces of a megabyte: a
// deflated stream that would give more (a bomb) or less (a cut file) is refused, as is an
// encrypted entry, a method other than stored and deflated, or data whose checksum differs.
ZipArchiveReader::Status unpack(QFile &file, const StoredEntry &entry, QIODevice &out)
{
    using Status = ZipArchiveReader::Status;
    if ((entry.flags & 1) != 0 || (entry.method != 0 && entry.method != 8))
        return Status::Unsupported;
    if (!file.seek(entry.headerOffset))
        return Status::Damaged;
    const QByteArray header = file.read(30);
    if (header.size() != 30 || le(header, 0, 4) != kLocalHeader
        || !file.seek(entry.headerOffset + 30 + qint64(le(header, 26, 2) + le(header, 28, 2))))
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
    int count = 0;
    // The file entries at the top level, by name.
    QHash<QString, StoredEntry> files;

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
    d->file.setFileName(path);
    if (!openForReading(d->file, std::numeric_limits<qint64>::max())) {
        d->status = NotArchive;
        return;
    }
    Directory directory = centralDirectory(d->file);
    if (directory.status != Ok) {
        d->fail(directory.status, path);
        return;
    }
    d->count = directory.entries.size();
    // Every name is checked before anything else.
    QSet<QString> names;
    names.reserve(directory.entries.size());
    for (const StoredEntry &entry : qAsConst(directory.entries)) {
        if (unsafeName(entry.name) || entry.kind == Kind::Link) {
            d->fail(Refused, entry.name);
            return;
        }
        // Two entries of one name: which of them is the order's file cannot be told.
        if (names.contains(entry.name)) {
            d->fail(Repeated, entry.name);
            return;
        }
        names.insert(entry.name);
    }
    d->files.reserve(directory.entries.size());
    for (const StoredEntry &entry : qAsConst(directory.entries)) {
        // Folders and what lies in them are no part of an orders archive.
        if (entry.kind == Kind::File && !entry.name.contains(QLatin1Char('/')) && !entry.name.contains(QLatin1Char('\\')))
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

int ZipArchiveReader::count() const
{
    return d->count;
}

ZipArchiveReader::Status ZipArchiveReader::extract(const QStringList &names, const QString &folder, qint64 bound)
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
        if (size > bound)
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
