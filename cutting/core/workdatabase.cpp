#include "cutting/core/workdatabase.h"

#include "common/appfolder.h"
#include "cutting/core/cuttingsettings.h"
#include "common/sqlitecheck.h"
#include "cutting/core/specfilecheck.h"

#include "common/ownerlock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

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

// The working database as this program read it.
struct JobRead
{
    QByteArray lists;
    QByteArray parts;
    QHash<int, QString> storedSettings;
    QHash<int, QVariant> takenSettings;
};

JobRead &jobRead()
{
    static JobRead read;
    return read;
}

// The rows of a table in their order, for telling whether they changed.
QByteArray tableDigest(const QString &table)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QSqlQuery query(QSqlDatabase::database(workDatabaseName(), false));
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Nmb;").arg(table)))
        return QByteArray("?");
    while (query.next()) {
        for (int column = 0; column < query.record().count(); ++column) {
            const QByteArray value = query.value(column).toString().toUtf8();
            hash.addData(QByteArray::number(value.size()) + ':' + value);
        }
        hash.addData("\n", 1);
    }
    return hash.result();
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
    return path + QStringLiteral(".lock");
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
    read.lists = tableDigest(QStringLiteral("Lists"));
    read.parts = tableDigest(QStringLiteral("Parts"));
}

void WorkDatabase::noteRead()
{
    noteTablesRead();
    JobRead &read = jobRead();
    read.storedSettings = storedSettingTexts(workDatabaseName());
    read.takenSettings = settingsHash();
}

QStringList WorkDatabase::ChangedElsewhere::names() const
{
    QStringList list;
    if (lists)
        list << QStringLiteral("листы");
    if (parts)
        list << QStringLiteral("детали");
    for (int key : settings)
        list << QStringLiteral("настройку «%1»").arg(settingTitle(key));
    return list;
}

WorkDatabase::ChangedElsewhere WorkDatabase::changedElsewhere()
{
    const JobRead &read = jobRead();
    ChangedElsewhere changed;
    changed.lists = tableDigest(QStringLiteral("Lists")) != read.lists;
    changed.parts = tableDigest(QStringLiteral("Parts")) != read.parts;
    const QHash<int, QString> stored = storedSettingTexts(workDatabaseName());
    for (int key : changedSettings()) {
        if (stored.value(key) != read.storedSettings.value(key) || stored.contains(key) != read.storedSettings.contains(key))
            changed.settings << key;
    }
    return changed;
}

QList<int> WorkDatabase::changedSettings()
{
    const QHash<int, QVariant> now = settingsHash();
    QList<int> keys;
    for (int key = CalculationLevelKey; key <= MacTextureFolderKey; ++key)
        if (now.value(key).toString() != jobRead().takenSettings.value(key).toString())
            keys << key;
    return keys;
}

bool WorkDatabase::inMemory()
{
    return memoryStandIn();
}

bool WorkDatabase::readOnly()
{
    return !memoryStandIn() && !brv::sqliteFileWritable(workDatabaseName());
}

QStringList WorkDatabase::closeStatements(const QStringList &tableStatements,
                                          const QStringList &stockStatements, bool settingsOpened,
                                          const QStringList &materialStatements, const QList<int> &keptSettings)
{
    // Only the settings this program changed, each alone: a folder the configuration tool
    // wrote meanwhile stays. The library goes first: its removals renumber the stored rows,
    // and the sheet, part and stock rows written after it already carry the new numbers.
    QStringList statements;
    for (int key : changedSettings())
        if (!keptSettings.contains(key))
            statements << settingStatements(key);
    if (settingsOpened)
        statements << materialStatements;
    return statements + tableStatements + stockStatements;
}

bool WorkDatabase::finish(const QStringList &tableStatements, const QStringList &stockStatements,
                          bool settingsOpened, const QStringList &materialStatements, const QList<int> &keptSettings)
{
    const QStringList statements =
        closeStatements(tableStatements, stockStatements, settingsOpened, materialStatements, keptSettings);
    if (!runBatch(statements, workDatabaseName()))
        return false;
    if (settingsOpened && !materialStatements.isEmpty())
        rebuildTextureCache();
    removeConnection(workDatabaseName());
    return true;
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
