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

// What the journal beside a database would do to it: empty when it is the database's own,
// else why it is not; *pages the pages a rollback would write.
QString foreignJournalReason(const QString &file, const QString &journal, qint64 *pages)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const QByteArray database = fileStart(file, 100);
    const QByteArray head = fileStart(journal, 28);
    *pages = 0;
    if (head.size() < 28 || !head.startsWith(magic))
        return QStringLiteral("у журнала нет заголовка журнала SQLite");
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    const quint32 sector = qFromBigEndian<quint32>(h + 20);
    const quint32 pageSize = headerPageSize(h + 24, false);
    if (pageSize < 512 || pageSize > 65536 || sector < 28 || sector > 65536)
        return QStringLiteral("заголовок журнала поврежден");
    const qint64 size = QFileInfo(journal).size();
    *pages = size > qint64(sector) ? (size - sector) / (pageSize + 8) : 0;
    if (database.size() < 100)
        return QString(); // an empty database: nothing of its own to lose
    const auto *d = reinterpret_cast<const uchar *>(database.constData());
    const quint32 ownPageSize = headerPageSize(d + 16, true);
    if (pageSize != ownPageSize)
        return QStringLiteral("размер страницы в журнале %1 байт, а в базе %2").arg(pageSize).arg(ownPageSize);
    // The journal holds the pages as they were before the write. Its copy of the first page
    // (taken once the write changes the database's header) has the change counter the
    // database had then, one below the database's own once the write got that far. Without
    // that copy nothing tells the journal's database apart but its pages: one whose every
    // page is the same in the database would change nothing.
    QFile in(journal);
    QFile own(file);
    if (!openForReading(in, std::numeric_limits<qint64>::max()) || !openForReading(own, std::numeric_limits<qint64>::max()))
        return QStringLiteral("журнал не удалось прочитать");
    bool differs = false;
    for (qint64 i = 0; i < *pages; ++i) {
        if (!in.seek(qint64(sector) + i * (pageSize + 8)))
            break;
        const QByteArray record = in.read(4 + pageSize);
        if (record.size() < 4 + int(pageSize))
            break;
        const quint32 number = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(record.constData()));
        const QByteArray copy = record.mid(4);
        if (number == 1) {
            const auto *c = reinterpret_cast<const uchar *>(copy.constData());
            if (!copy.startsWith(QByteArray("SQLite format 3\0", 16)) || headerPageSize(c + 16, true) != ownPageSize)
                return QStringLiteral("копия первой страницы в журнале — не заголовок этой базы");
            const quint32 before = qFromBigEndian<quint32>(c + 24);
            const quint32 now = qFromBigEndian<quint32>(d + 24);
            if (now != before && now != before + 1)
                return QStringLiteral("счетчик изменений базы (%1) не следует за счетчиком в журнале (%2)").arg(now).arg(before);
            return QString();
        }
        if (number != 0 && !differs)
            differs = !own.seek(qint64(number - 1) * pageSize) || own.read(pageSize) != copy;
    }
    if (!differs)
        return QString();
    return QStringLiteral("в журнале нет копии заголовка базы, по которой его можно узнать, а его страницы отличаются от "
                          "страниц этой базы");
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
    qint64 pages = 0;
    const QString reason = foreignJournalReason(file, journal, &pages);
    if (reason.isEmpty()) {
        if (sqliteFileWritable(file))
            recoverJournal(file);
        return QString();
    }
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
                              .arg(pages)
                              .arg(filePages);
    message.buttons = AnswerYes | AnswerDiscard | AnswerCancel;
    message.buttonTexts = {{AnswerYes, QStringLiteral("Откатить по журналу")},
                           {AnswerDiscard, QStringLiteral("Отложить журнал")},
                           {AnswerCancel, QStringLiteral("Не открывать")}};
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
