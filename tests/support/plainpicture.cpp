#include "tests/support/plainpicture.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace brvtest {

namespace {

QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray bytes(4, 0);
    qToBigEndian(quint32(data.size()), bytes.data());
    const QByteArray body = QByteArray(type, 4) + data;
    bytes += body;
    QByteArray crc(4, 0);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), crc.data());
    return bytes + crc;
}

// The rows deflated as one piece that starts afresh (a full flush), so that the same rows
// give the same bytes wherever they stand: a giant picture is made of copies of one piece.
QByteArray deflatedRows(const QByteArray &row, int rows, bool last)
{
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray buffer(1 << 20, 0);
    for (int y = 0; y <= rows; ++y) {
        const bool end = y == rows;
        stream.next_in = end ? nullptr : reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = end ? 0 : uInt(row.size());
        const int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_FULL_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray plainPng(int width, int height)
{
    QByteArray header(13, 0);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    QByteArray row(1 + 3 * width, char(200));
    row[0] = 0; // no filter
    const int unit = qMin(64, height);
    const QByteArray piece = deflatedRows(row, unit, false);
    QByteArray data("\x78\xda", 2); // the zlib stream's header
    for (int y = unit; y <= height; y += unit) {
        data += piece;
        if (data.size() > (1 << 22)) {
            png += chunk("IDAT", data);
            data.clear();
        }
    }
    data += deflatedRows(row, height % unit, true);
    // The checksum of every row, made from the one row's.
    const uLong one = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(row.constData()), uInt(row.size()));
    uLong all = one;
    for (int y = 1; y < height; ++y)
        all = adler32_combine(all, one, z_off_t(row.size()));
    QByteArray sum(4, 0);
    qToBigEndian(quint32(all), sum.data());
    png += chunk("IDAT", data + sum);
    return png + chunk("IEND", QByteArray());
}

bool writePlainPng(const QString &file, int width, int height)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(plainPng(width, height)) > 0 && out.flush();
}

} // namespace brvtest
