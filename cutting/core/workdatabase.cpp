#include "cutting/core/workdatabase.h"

#include "common/appfolder.h"
#include "cutting/core/cuttingsettings.h"
#include "common/sqlitecheck.h"
#include "cutting/core/specfilecheck.h"

#include "common/ownerlock.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace cutting {

namespace {

QStringList &openedConnections()
{
    static QStringList names;
    return names;
}

bool &memoryStandIn()
{
    static bool standIn = false;
    return standIn;
}

// The working database as this program read it: each part of the job as one value.
struct JobRead
{
    QByteArray lists;
    QByteArray parts;
    QHash<int, QByteArray> storedSettings;
    QHash<int, QVariant> takenSettings;
};

JobRead &jobRead()
{
    static JobRead read;
    return read;
}

brv::SqlStatement tableRows(const QString &table)
{
    return brv::SqlStatement(QStringLiteral("SELECT * FROM %1 ORDER BY Nmb;").arg(table));
}

brv::SqlStatement settingRow(int key)
{
    return brv::SqlStatement(QStringLiteral("SELECT Value FROM Settings WHERE Nmb = ?;"), {key});
}

QByteArray digestOf(const brv::SqlStatement &rows)
{
    return brv::rowsDigest(QSqlDatabase::database(workDatabaseName(), false), rows);
}

// The settings this program changed since they were read.
QList<int> changedSettings()
{
    const QHash<int, QVariant> now = settingsHash();
    QList<int> keys;
    for (int key = CalculationLevelKey; key <= MacTextureFolderKey; ++key)
        if (now.value(key).toString() != jobRead().takenSettings.value(key).toString())
            keys << key;
    return keys;
}

// A part of the close written whole: guarded by what was read of it when it has a select.
brv::WholeRows part(const QString &name, const brv::SqlStatement &select, const QByteArray &read,
                    const QStringList &statements)
{
    brv::WholeRows rows;
    rows.name = name;
    rows.select = select;
    rows.read = read;
    for (const QString &statement : statements)
        rows.write << brv::SqlStatement(statement);
    return rows;
}

// The cutting program's question about what another program wrote in its working database.
brv::ConflictQuestion closeQuestion()
{
    return brv::otherProgramsQuestion(
        brv::PromptKind::Warning, QStringLiteral("Рабочая база данных"),
        [](QStringList names) {
            // The job first, then the settings.
            std::stable_partition(names.begin(), names.end(), [](const QString &name) {
                return name == QLatin1String("листы") || name == QLatin1String("детали");
            });
            return QStringLiteral("Пока программа раскроя была открыта, другая программа изменила в рабочей базе "
                                  "данных %1: %2.\nЗаписать ваши изменения поверх?")
                .arg(workDatabaseName(), names.join(QStringLiteral(", ")));
        },
        true);
}

// Closes and forgets a connection that openConnection set up but could not finish.
void dropConnection(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::database(path, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
}

} // namespace

QString WorkDatabase::defaultPath()
{
    return brv::applicationFile(QStringLiteral("Cutting.db"));
}

bool WorkDatabase::openConnection(const QString &path, QString *error)
{
    if (openedConnections().contains(path))
        return true;
    QSqlDatabase db = QSqlDatabase::contains(path)
                          ? QSqlDatabase::database(path, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
    // A pipe or a device in the database's place would hold the program in its first read;
    // a hot journal beside it would be rolled into it, whoever's it is.
    QString kind = brv::regularFileProblem(path);
    if (kind.isEmpty() && QFileInfo::exists(path))
        kind = brv::hotJournalProblem(path);
    if (!kind.isEmpty()) {
        if (error)
            *error = kind;
        return false;
    }
    db.setDatabaseName(path);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // The rollback journal on disk: with the journal in memory, a program that dies while
    // it writes at close leaves a file it cannot read again.
    for (const QString &pragma : {QStringLiteral("PRAGMA temp_store = MEMORY"),
                                  QStringLiteral("PRAGMA journal_mode = DELETE")}) {
        QSqlQuery query(db);
        if (!query.exec(pragma)) {
            if (error)
                *error = query.lastError().text();
            query.finish();
            query = QSqlQuery();
            db = QSqlDatabase();
            dropConnection(path);
            return false;
        }
    }
    openedConnections().append(path);
    return true;
}

void WorkDatabase::removeConnection(const QString &path)
{
    if (!openedConnections().removeOne(path))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(path, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
}

bool WorkDatabase::start(const QString &path, QString *error)
{
    setWorkDatabaseName(path);
    memoryStandIn() = false;
    const bool existed = QFileInfo::exists(path);
    // An existing file is looked at read-only first, so that a damaged, locked or foreign
    // one is never opened for writing.
    QString problem = existed ? workDatabaseProblem(path) : QString();
    if (problem.isEmpty() && !openConnection(path))
        problem = existed ? brv::damagedDatabaseText() : QStringLiteral("не удалось создать файл");
    if (!problem.isEmpty()) {
        removeConnection(path);
        // The file stays as it is; the connection of its name is an empty database in memory.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            openedConnections().append(path);
            memoryStandIn() = true;
        }
        if (error)
            *error = problem;
    }
    loadSettings(path);
    loadMaterials();
    noteRead();
    return problem.isEmpty();
}

QString WorkDatabase::lockPath(const QString &path)
{
    // Beside the file itself: a second program folder whose Cutting.db is a link to this
    // one's meets the same lock.
    return brv::ownerLockPath(path);
}

QString WorkDatabase::inUseText(const QString &path)
{
    brv::LockHolder holder;
    if (!brv::OwnerLock::heldElsewhere(lockPath(path), &holder))
        return QString();
    return inUseText(path, holder);
}

QString WorkDatabase::inUseText(const QString &path, const brv::LockHolder &holder)
{
    const QString who = brv::OwnerLock::holderText(holder);
    return QStringLiteral("Программа раскроя уже открыта%1 и работает с рабочей базой данных %2.")
        .arg(who.isEmpty() ? QString() : QStringLiteral(" (") + who + QLatin1Char(')'), path);
}

void WorkDatabase::noteTablesRead()
{
    JobRead &read = jobRead();
    read.lists = digestOf(tableRows(QStringLiteral("Lists")));
    read.parts = digestOf(tableRows(QStringLiteral("Parts")));
}

void WorkDatabase::noteRead()
{
    noteTablesRead();
    JobRead &read = jobRead();
    read.storedSettings.clear();
    for (int key = CalculationLevelKey; key <= MacTextureFolderKey; ++key)
        read.storedSettings.insert(key, digestOf(settingRow(key)));
    read.takenSettings = settingsHash();
}

bool WorkDatabase::inMemory()
{
    return memoryStandIn();
}

bool WorkDatabase::readOnly()
{
    return !memoryStandIn() && !brv::sqliteFileWritable(workDatabaseName());
}

brv::RowSave WorkDatabase::closeSave(const Close &close)
{
    const JobRead &read = jobRead();
    brv::RowSave save;
    save.question = closeQuestion();
    // Only the settings this program changed, each alone: a folder the configuration tool
    // wrote meanwhile stays.
    for (int key : changedSettings())
        save.wholes << part(QStringLiteral("настройку «%1»").arg(settingTitle(key)), settingRow(key),
                            read.storedSettings.value(key), settingStatements(key));
    if (close.settingsOpened)
        save.wholes << part(QString(), brv::SqlStatement(), QByteArray(), close.materials);
    save.wholes << part(QStringLiteral("листы"), tableRows(QStringLiteral("Lists")), read.lists, close.lists)
                << part(QStringLiteral("детали"), tableRows(QStringLiteral("Parts")), read.parts, close.parts)
                << part(QString(), brv::SqlStatement(), QByteArray(), close.stock);
    // A part the window did not change is neither written nor asked about.
    for (int i = save.wholes.size() - 1; i >= 0; --i) {
        if (save.wholes.at(i).write.isEmpty())
            save.wholes.removeAt(i);
    }
    const QString connection = workDatabaseName();
    save.runWholes = [connection](const QSqlDatabase &, const brv::SqlBatch &batch) {
        QStringList statements;
        for (const brv::SqlStatement &statement : batch)
            statements << statement.sql;
        return runBatch(statements, connection);
    };
    return save;
}

brv::SaveOutcome WorkDatabase::finish(const Close &close, QWidget *parent)
{
    const brv::SaveOutcome outcome = brv::saveRows(workDatabaseName(), closeSave(close), parent);
    if (!brv::stored(outcome))
        return outcome;
    if (close.settingsOpened && !close.materials.isEmpty())
        rebuildTextureCache();
    removeConnection(workDatabaseName());
    return outcome;
}

QStringList WorkDatabase::materialRemovalStatements(int removed)
{
    QStringList list;
    for (const char *table : {"Lists", "Parts", "Rests"}) {
        const QString name = QLatin1String(table);
        list << QStringLiteral("UPDATE %1 SET Material = -1 WHERE Material = %2;").arg(name).arg(removed)
             << QStringLiteral("UPDATE %1 SET Material = Material - 1 WHERE Material > %2;")
                    .arg(name)
                    .arg(removed);
    }
    return list;
}

int WorkDatabase::materialAfterRemoval(int material, int removed)
{
    if (material == removed)
        return -1;
    return material > removed ? material - 1 : material;
}

} // namespace cutting
