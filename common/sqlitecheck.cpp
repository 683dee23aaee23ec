#include "common/sqlitecheck.h"
#include "common/fileopen.h"
#include "common/prompts.h"
#include "common/sqlitepaths.h"

#include <QDateTime>
#include <QtEndian>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace brv {

QString damagedDatabaseText()
{
    return QStringLiteral("файл поврежден или не является базой данных");
}

QString notRegularFileText()
{
    return QStringLiteral("это не файл");
}

QString regularFileProblem(const QString &file)
{
    // The size of a database costs nothing to open: only the kind of file is judged.
    return readFileProblem(file, std::numeric_limits<qint64>::max());
}

QString sqliteIntegrityProblem(QSqlDatabase &db)
{
    // quick_check reads every page: a file cut short or overwritten in the middle is found
    // here, not half-way through the program's own reading.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next()
        && query.value(0).toString() == QLatin1String("ok"))
        return QString();
    // SQLITE_BUSY and SQLITE_LOCKED: the file is sound as far as is known, but in use.
    const QString code = query.lastError().nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return QStringLiteral("файл занят другой программой");
    // SQLITE_READONLY from a check that writes nothing: a hot journal that a read-only
    // connection may not roll back.
    if (code == QLatin1String("8"))
        return QStringLiteral("файл не восстановлен после прерванной записи, так как он или его папка "
                              "доступны только для чтения");
    return damagedDatabaseText();
}

QStringList sqliteTables(QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        while (query.next())
            names << query.value(0).toString().toLower();
    }
    return names;
}

QStringList sqliteColumns(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)")))
        return names;
    query.addBindValue(table);
    if (query.exec()) {
        while (query.next())
            names << query.value(0).toString().toLower();
    }
    return names;
}

bool sqliteFileWritable(const QString &file)
{
    QFile check(file);
    if (!check.open(QIODevice::ReadWrite))
        return false;
    check.close();
    QTemporaryFile probe(QFileInfo(file).absolutePath() + QStringLiteral("/.journal-probe-XXXXXX"));
    return probe.open();
}

QString missingTableProblem(QSqlDatabase &db, const QList<RequiredTable> &required)
{
    const QStringList tables = sqliteTables(db);
    for (const RequiredTable &table : required) {
        if (!tables.contains(table.name.toLower()))
            return QStringLiteral("в базе нет таблицы «%1»").arg(table.name);
        const QStringList columns = sqliteColumns(db, table.name);
        for (const QString &column : table.columns) {
            if (!columns.contains(column.toLower()))
                return QStringLiteral("в таблице «%1» нет столбца «%2»").arg(table.name, column);
        }
    }
    return QString();
}

namespace {

QString nextConnectionName()
{
    static int count = 0;
    return QStringLiteral("brv-sqlite-check-%1").arg(++count);
}

// Lets SQLite finish what a dead writer left: the first read of a connection that may write
// rolls a hot journal back (or takes a log in), as the program's own connection would at its
// first statement. A journal that is not hot (another program is writing now) is left alone.
void recoverJournal(const QString &file)
{
    const QString connection = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Whether SQLite would roll the journal back: a read-only connection meets it as a journal
// it may not roll back. One that a live writer holds (its lock taken) is no hot journal.
bool journalIsHot(const QString &file)
{
    const QString connection = nextConnectionName();
    bool hot = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        if (db.open()) {
            QSqlQuery query(db);
            hot = !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                  && query.lastError().nativeErrorCode().toInt() % 256 == 8; // SQLITE_READONLY
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return hot;
}

QByteArray fileStart(const QString &file, qint64 size)
{
    QFile in(file);
    return openForReading(in, std::numeric_limits<qint64>::max()) ? in.read(size) : QByteArray();
}

// A page size as a database header or a journal writes it (1 in a header means 65536).
quint32 headerPageSize(const uchar *at, bool twoBytes)
{
    const quint32 size = twoBytes ? qFromBigEndian<quint16>(at) : qFromBigEndian<quint32>(at);
    return twoBytes && size == 1 ? 65536 : size;
}

// What a rollback by the journal beside a database would do to it, read as SQLite plays a
// journal back: each segment's header (magic, record count, nonce, the database's size in
// pages before the write, sector and page size), then its records (page number, the page as
// it was, a checksum of the nonce and the page), a record whose checksum fails ending it all.
struct JournalVerdict
{
    enum Kind {
        Harmless, // no page would change: whoever's the journal is, rolling it in loses nothing
        Foreign,  // it cannot be this database's (reason)
        Doubtful, // it would change pages, and nothing tells this database's own from a copy's
    };
    Kind kind = Harmless;
    QString reason;
    qint64 pages = 0; // the pages a rollback would change or drop
};

JournalVerdict judgeJournal(const QString &file, const QString &journal)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    JournalVerdict verdict;
    qint64 records = 0; // all a foreign journal holds would be written
    auto foreign = [&verdict, &records](const QString &reason) {
        verdict.kind = JournalVerdict::Foreign;
        verdict.reason = reason;
        verdict.pages = records;
        return verdict;
    };
    const QByteArray database = fileStart(file, 100);
    const QByteArray head = fileStart(journal, 28);
    if (head.size() < 28 || !head.startsWith(magic))
        return foreign(QStringLiteral("у журнала нет заголовка журнала SQLite"));
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    const quint32 sector = qFromBigEndian<quint32>(h + 20);
    const quint32 pageSize = headerPageSize(h + 24, false);
    if (pageSize < 512 || pageSize > 65536 || sector < 28 || sector > 65536)
        return foreign(QStringLiteral("заголовок журнала поврежден"));
    const qint64 journalSize = QFileInfo(journal).size();
    records = journalSize > qint64(sector) ? (journalSize - sector) / (pageSize + 8) : 0;
    if (database.size() < 100)
        return verdict; // an empty database: nothing of its own to lose
    const auto *d = reinterpret_cast<const uchar *>(database.constData());
    const quint32 ownPageSize = headerPageSize(d + 16, true);
    if (pageSize != ownPageSize)
        return foreign(QStringLiteral("размер страницы в журнале %1 байт, а в базе %2").arg(pageSize).arg(ownPageSize));
    QFile in(journal);
    QFile own(file);
    if (!openForReading(in, std::numeric_limits<qint64>::max()) || !openForReading(own, std::numeric_limits<qint64>::max()))
        return foreign(QStringLiteral("журнал не удалось прочитать"));
    const qint64 ownPages = own.size() / pageSize;
    // The size the database's header gives (when its copy of the change counter says it is
    // kept), else the file's.
    const quint32 nowCounter = qFromBigEndian<quint32>(d + 24);
    const qint64 ownLength = qFromBigEndian<quint32>(d + 92) == nowCounter && qFromBigEndian<quint32>(d + 28) > 0
                                 ? qint64(qFromBigEndian<quint32>(d + 28))
                                 : ownPages;
    qint64 changed = 0;
    bool firstPageSeen = false;
    quint32 beforeCounter = 0;
    qint64 initialPages = -1;
    qint64 offset = 0;
    bool ended = false;
    while (!ended && offset + 28 <= journalSize) {
        if (!in.seek(offset))
            break;
        const QByteArray segment = in.read(28);
        if (segment.size() < 28 || !segment.startsWith(magic))
            break;
        const auto *g = reinterpret_cast<const uchar *>(segment.constData());
        qint64 count = qFromBigEndian<quint32>(g + 8);
        const quint32 nonce = qFromBigEndian<quint32>(g + 12);
        const qint64 segmentPages = qFromBigEndian<quint32>(g + 16);
        if (initialPages < 0)
            initialPages = segmentPages;
        const qint64 first = offset + sector;
        // A count not yet written (0 in the last segment, all ones) is read from the size;
        // counting a record more only makes the journal look less harmless.
        if (count == 0 || count == 0xffffffffLL)
            count = qMax<qint64>(0, (journalSize - first) / (pageSize + 8));
        qint64 i = 0;
        for (; i < count; ++i) {
            if (!in.seek(first + i * (pageSize + 8)))
                break;
            const QByteArray record = in.read(8 + pageSize);
            if (record.size() < 8 + int(pageSize)) {
                ended = true;
                break;
            }
            const auto *r = reinterpret_cast<const uchar *>(record.constData());
            const quint32 number = qFromBigEndian<quint32>(r);
            const uchar *page = r + 4;
            quint32 sum = nonce;
            for (int at = int(pageSize) - 200; at > 0; at -= 200)
                sum += page[at];
            if (number == 0 || sum != qFromBigEndian<quint32>(r + 4 + pageSize)) {
                ended = true; // SQLite plays nothing from here on
                break;
            }
            if (qint64(number) > segmentPages)
                continue; // cut off by the rollback anyway
            const QByteArray copy = record.mid(4, int(pageSize));
            if (number == 1 && !firstPageSeen) {
                firstPageSeen = true;
                const auto *c = reinterpret_cast<const uchar *>(copy.constData());
                if (!copy.startsWith(QByteArray("SQLite format 3\0", 16)) || headerPageSize(c + 16, true) != ownPageSize)
                    return foreign(QStringLiteral("копия первой страницы в журнале — не заголовок этой базы"));
                beforeCounter = qFromBigEndian<quint32>(c + 24);
                if (nowCounter != beforeCounter && nowCounter != beforeCounter + 1)
                    return foreign(QStringLiteral("счетчик изменений базы (%1) не следует за счетчиком в журнале (%2)")
                                       .arg(nowCounter)
                                       .arg(beforeCounter));
            }
            if (qint64(number) > ownPages || !own.seek(qint64(number - 1) * pageSize) || own.read(pageSize) != copy)
                ++changed;
        }
        offset = ((first + i * (pageSize + 8) + sector - 1) / sector) * sector;
    }
    // The rollback cuts the file to the size it had before the write: pages of the database's
    // own beyond that would go.
    if (initialPages >= 0 && ownLength > initialPages)
        changed += ownLength - initialPages;
    verdict.pages = changed;
    if (changed == 0)
        return verdict;
    // Pages would change. The database's own interrupted write leaves them so, but so does
    // the journal of a copy of it (every installation starts from the same files) whose
    // change counter has come as far: nothing in the file or the journal tells the two apart.
    verdict.kind = JournalVerdict::Doubtful;
    verdict.reason = firstPageSeen ? QStringLiteral("откат изменил бы страницы базы, а по счетчику изменений (%1) журнал "
                                                    "этой базы не отличить от журнала её копии")
                                         .arg(nowCounter)
                                   : QStringLiteral("откат изменил бы страницы базы, а копии её заголовка, по которой "
                                                    "журнал можно узнать, в нем нет");
    return verdict;
}

} // namespace

QString hotJournalProblem(const QString &file)
{
    installSqlitePaths(); // the connections below open the file by its path as any other
    const QString journal = file + QStringLiteral("-journal");
    const QFileInfo info(journal);
    if (!info.isFile() || info.size() == 0 || !journalIsHot(file)) {
        // A write-ahead log is read only by a database in that mode, which the programs do
        // not use; one left by a program that did is taken in as SQLite takes it.
        const QFileInfo log(file + QStringLiteral("-wal"));
        if (log.isFile() && log.size() > 0 && sqliteFileWritable(file))
            recoverJournal(file);
        return QString();
    }
    const JournalVerdict verdict = judgeJournal(file, journal);
    if (verdict.kind == JournalVerdict::Harmless) {
        if (sqliteFileWritable(file))
            recoverJournal(file);
        return QString();
    }
    const QString &reason = verdict.reason;
    const qint64 filePages = qMax<qint64>(1, QFileInfo(file).size() / 4096);
    Message message;
    message.kind = PromptKind::Warning;
    message.title = QStringLiteral("Журнал прерванной записи");
    message.text = QStringLiteral("Рядом с базой данных\n%1\nлежит журнал прерванной записи\n%2,\nно не видно, что "
                                  "он от этой базы: %3.")
                       .arg(file, journal, reason);
    message.informative = QStringLiteral("Откат по журналу заменит %1 стр. этой базы (в ней около %2 стр. по 4 КБ) "
                                         "страницами из журнала: то, что в ней сохранено, может пропасть.\n"
                                         "«Отложить журнал» — переименовать журнал рядом с базой и открыть базу как есть.\n"
                                         "«Не открывать» — оставить всё как есть; базу можно будет открыть позже.")
                              .arg(verdict.pages)
                              .arg(filePages);
    message.buttons = AnswerYes | AnswerDiscard | AnswerCancel;
    message.buttonTexts = {{AnswerYes, QStringLiteral("Откатить по журналу")},
                           {AnswerDiscard, QStringLiteral("Отложить журнал")},
                           {AnswerCancel, QStringLiteral("Не открывать")}};
    // Most likely the file's own write that was cut short: Enter rolls it back. A run without
    // widgets answers none and leaves the file unopened.
    if (verdict.kind == JournalVerdict::Doubtful)
        message.defaultButton = AnswerYes;
    const int answer = ask(message);
    if (answer == AnswerYes) {
        if (!sqliteFileWritable(file))
            return QStringLiteral("файл не восстановлен после прерванной записи, так как он или его папка "
                                  "доступны только для чтения");
        recoverJournal(file);
        return QString();
    }
    if (answer == AnswerDiscard) {
        const QString aside = journal + QStringLiteral(".отложен-%1")
                                            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        if (QFile::rename(journal, aside))
            return QString();
        return QStringLiteral("журнал прерванной записи рядом с файлом не удалось переименовать");
    }
    return QStringLiteral("файл не открыт: рядом с ним лежит журнал прерванной записи, о котором не видно, что он от "
                          "этого файла (%1)")
        .arg(reason);
}

QString sqliteFileProblem(const QString &file, const std::function<QString(QSqlDatabase &)> &more)
{
    // A file deep in folders is opened as any other (the layer is made the library's default
    // at start; here for a check made before an application object).
    installSqlitePaths();
    // A pipe or a device would hold the program in the first read; a folder is no database.
    const QString kind = regularFileProblem(file);
    if (!kind.isEmpty())
        return kind;
    const QString journal = hotJournalProblem(file);
    if (!journal.isEmpty())
        return journal;
    {
        QFile check(file);
        if (!openForReading(check, std::numeric_limits<qint64>::max()))
            return QStringLiteral("нет доступа к файлу");
        // SQLite reads an empty file as an empty database; anything else carries its header.
        const QByteArray head = check.read(16);
        if (!head.isEmpty() && head != QByteArray("SQLite format 3\0", 16))
            return damagedDatabaseText();
    }
    const QString connection = nextConnectionName();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        // A file another program holds locked is reported after a second, not the driver's five.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        problem = db.open() ? sqliteIntegrityProblem(db) : damagedDatabaseText();
        if (problem.isEmpty() && more)
            problem = more(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}

} // namespace brv
