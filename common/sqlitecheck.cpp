#include "common/sqlitecheck.h"
#include "common/fileopen.h"
#include "common/sqlitepaths.h"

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

// A rollback journal or a write-ahead log beside the file: a program may have died while it
// wrote the file, and the file alone is then not what was last committed.
bool hasJournal(const QString &file)
{
    for (const char *suffix : {"-journal", "-wal"}) {
        const QFileInfo journal(file + QLatin1String(suffix));
        if (journal.isFile() && journal.size() > 0)
            return true;
    }
    return false;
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

} // namespace

QString sqliteFileProblem(const QString &file, const std::function<QString(QSqlDatabase &)> &more)
{
    // A file deep in folders is opened as any other (the layer is made the library's default
    // at start; here for a check made before an application object).
    installSqlitePaths();
    // A pipe or a device would hold the program in the first read; a folder is no database.
    const QString kind = regularFileProblem(file);
    if (!kind.isEmpty())
        return kind;
    if (hasJournal(file) && sqliteFileWritable(file))
        recoverJournal(file);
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
