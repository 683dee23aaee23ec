#pragma once
// Orders archives made byte by byte for the corpus tests (names, sizes and checksums as the
// test wants them, whatever a ZIP tool would write), their database, and an archive loaded
// through the orders list the way a user loads one.
#include "database/data/schemas.h"
#include "database/orders/fcustomslist.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <zlib.h>

namespace corpus {

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

// An entry of a ZIP archive as it is stored.
struct ZipEntry
{
    QString name;
    QByteArray packed;
    quint32 crc = 0;
    quint32 size = 0;
    quint16 method = 0; // 0 stored, 8 deflated
};

inline ZipEntry stored(const QString &name, const QByteArray &data)
{
    return {name, data, quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))),
            quint32(data.size()), 0};
}

// An entry that unpacks to `chunks` times 16 MiB of zeros and is stored in about 16 KiB per
// chunk: one deflated chunk, flushed to a byte boundary, repeated (its matches reach no
// further back than its own start), then an empty final block.
inline ZipEntry zeros(const QString &name, int chunks)
{
    const int chunk = 16 << 20;
    const QByteArray input(chunk, '\0');
    QByteArray packed(chunk / 256, Qt::Uninitialized);
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_SYNC_FLUSH);
    packed.resize(int(stream.total_out));
    deflateEnd(&stream);
    const uLong chunkCrc = crc32(0L, reinterpret_cast<const Bytef *>(input.constData()), uInt(chunk));
    ZipEntry entry{name, QByteArray(), 0, quint32(qint64(chunk) * chunks), 8};
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int i = 0; i < chunks; ++i) {
        entry.packed += packed;
        crc = crc32_combine(crc, chunkCrc, chunk);
    }
    entry.packed += QByteArray("\x03\x00", 2);
    entry.crc = quint32(crc);
    return entry;
}

// A ZIP archive of the entries: local headers with their data, then the central directory.
inline QByteArray zipOf(const QList<ZipEntry> &entries)
{
    QByteArray bytes, directory;
    auto u16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto u32 = [&u16](QByteArray &b, quint32 v) { u16(b, v & 0xffff); u16(b, v >> 16); };
    for (const ZipEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        const quint32 offset = quint32(bytes.size());
        for (QByteArray *b : {&bytes, &directory}) {
            const bool central = b == &directory;
            u32(*b, central ? 0x02014b50u : 0x04034b50u);
            if (central)
                u16(*b, 20);
            u16(*b, 20);
            u16(*b, 0);
            u16(*b, e.method);
            u32(*b, 0); // time and date
            u32(*b, e.crc);
            u32(*b, quint32(e.packed.size()));
            u32(*b, e.size);
            u16(*b, quint32(name.size()));
            u16(*b, 0);
            if (central) {
                u16(*b, 0); // comment
                u16(*b, 0); // disk
                u16(*b, 0); // internal attributes
                u32(*b, 0100644u << 16); // a regular file
                u32(*b, offset);
            }
            b->append(name);
        }
        bytes += e.packed;
    }
    const quint32 start = quint32(bytes.size());
    bytes += directory;
    u32(bytes, 0x06054b50u);
    u32(bytes, 0);
    u16(bytes, quint32(entries.size()));
    u16(bytes, quint32(entries.size()));
    u32(bytes, quint32(directory.size()));
    u32(bytes, start);
    u16(bytes, 0);
    return bytes;
}

// The database of an archive holding order 7, number 101, with an item and its drawing, and
// then the statements that spoil it.
inline QByteArray archiveDatabase(const QString &folder, const QStringList &spoiling)
{
    QStringList statements{QStringLiteral("BEGIN")}; // one commit for the whole file
    for (const brv::SqlStatement &statement : brv::ordersSchema())
        statements << statement.sql;
    statements << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, PServis) VALUES "
                                 "(7, '101', '17.12.2026', 'Иванов', 10)")
               << QStringLiteral("INSERT INTO CustomerItems (CustomID, CatalogItemID, Cnt, Price) VALUES (7, 3, 2, 100)")
               << QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName, Cnt, Price) VALUES "
                                 "(70, 7, 'Шкаф', 1, 250)")
               << QStringLiteral("INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum, DrwName) VALUES "
                                 "(7, 70, 1, 'Вид')")
               << spoiling << QStringLiteral("COMMIT");
    return corpus::databaseBytes(QDir(folder).filePath(QStringLiteral("made-ExpImp.db")), statements);
}

// The files of order 7 of that archive.
inline QList<ZipEntry> orderFiles()
{
    return {stored(QStringLiteral("7.xml"), "<project n='7'/>"), stored(QStringLiteral("P70_1.svg"), "<svg/>")};
}

// An archive loaded the way a user loads one: the orders list, its load button, the file
// chosen, every box closed with Ok; with the time it took and the memory it added.
struct Loading
{
    QStringList titles, texts;
    qint64 milliseconds = 0, megabytes = 0;
};

inline Loading loadThroughOrdersList(const QString &archive)
{
    Loading seen;
    const qint64 peak = corpus::peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    {
        DialogAnswerer answers;
        FCustomsList list;
        list.show();
        answers.file(archive).always(QMessageBox::Ok);
        QTest::mouseClick(list.RunImp, Qt::LeftButton);
        seen.titles = answers.titles();
        seen.texts = answers.texts();
    }
    seen.milliseconds = clock.elapsed();
    seen.megabytes = corpus::peakMegabytes() - peak;
    return seen;
}

// Every order exported the way a user exports them: the orders list, "all" ticked, its
// export button, the file chosen, every box closed with Ok; the titles of the boxes seen (and
// their texts, when asked for).
inline QStringList exportAllThroughOrdersList(const QString &archive, QStringList *texts = nullptr)
{
    FCustomsList list;
    list.show();
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    DialogAnswerer answers;
    answers.file(archive).always(QMessageBox::Ok);
    QTest::mouseClick(list.RunExp, Qt::LeftButton);
    if (texts)
        *texts = answers.texts();
    return answers.titles();
}


} // namespace corpus
