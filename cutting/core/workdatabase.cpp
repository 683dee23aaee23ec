#include "cutting/core/workdatabase.h"

#include "common/appfolder.h"
#include "cutting/core/cuttingsettings.h"
#include "common/sqlitecheck.h"
#include "cutting/core/specfilecheck.h"

#include <QFile>
#include <QFileInfo>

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
    return problem.isEmpty();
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
                                          const QStringList &materialStatements)
{
    // The library goes first: its removals renumber the stored rows, and the sheet, part and
    // stock rows written after it already carry the new numbers.
    QStringList statements;
    if (settingsOpened)
        statements << settingsStatements() << materialStatements;
    return statements + tableStatements + stockStatements;
}

bool WorkDatabase::finish(const QStringList &tableStatements, const QStringList &stockStatements,
                          bool settingsOpened, const QStringList &materialStatements)
{
    const QStringList statements =
        closeStatements(tableStatements, stockStatements, settingsOpened, materialStatements);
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
