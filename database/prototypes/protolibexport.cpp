/*
 * Copies one library of the guide database into an SQLite file of its own and writes the text file
 * that lists such files for the editor. An export attaches a new ".part" file to the settings
 * connection, fills it with one batch of statements, detaches it and only then lets it take the
 * target's place. The steps depend on that order: the copy needs both databases on one connection,
 * and the file has to be off the connection before it is renamed or deleted. Problems reach the
 * user through message boxes and the caller as false.
 */
#include "database/prototypes/protolibexport.h"
#include "database/data/settingsaccess.h"

#include "common/appfolder.h"
#include "common/filewrite.h"
#include "common/configpaths.h"
#include "database/data/connections.h"
#include "database/data/textutils.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

namespace {

// A schema name cannot be bound as a query parameter, so it goes into the text as a quoted
// identifier. Inner quotes are doubled as SQL requires: a"b becomes "a""b".
QString quoted(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void showError(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

// The schemas the connection knows already (main, temp and every attached file).
QStringList schemaNames(const QString &connection)
{
    QStringList names;
    // The false argument keeps Qt from opening a closed connection just for this question; the
    // query then fails and the list stays empty.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (query.exec(QStringLiteral("PRAGMA database_list;"))) {
        while (query.next())
            names << query.value(1).toString().toLower();
    }
    return names;
}

// The tables are created first, then filled. The SELECTs name their tables without a schema, and
// SQLite searches attached databases in the order of attachment, so the guide has to be attached
// before the new file: otherwise "FROM Proto" would find the new, empty table. A negative ParType
// refers to a shared value list: a parameter with ParType -3 brings in the ProtoParSubst rows
// whose ParID is -3. That statement has two placeholders, hence the library name twice.
SqlBatch exportStatements(const QString &schema, const QString &libraryName)
{
    const QString s = quoted(schema);
    return {
        SqlStatement(QStringLiteral("CREATE TABLE %1.Proto(ProtoID INTEGER,ProtoSort INTEGER,ProtoName TEXT,"
                                    "ProtoPic TEXT,ProtoOMacro TEXT);").arg(s)),
        SqlStatement(QStringLiteral("CREATE TABLE %1.ProtoParam(ParID INTEGER,ProtoID INTEGER,ParSort INTEGER,"
                                    "ParName TEXT,ParPromt TEXT,ParType INTEGER,DefValue REAL,MinValue REAL,"
                                    "MaxValue REAL);").arg(s)),
        SqlStatement(QStringLiteral("CREATE TABLE %1.ProtoValue(ParID INTEGER,SubstSort INTEGER,Value INTEGER,"
                                    "TValue TEXT);").arg(s)),
        SqlStatement(QStringLiteral("INSERT INTO %1.Proto (ProtoID,ProtoSort,ProtoName,ProtoPic,ProtoOMacro) "
                                    "SELECT ProtoID,ProtoSort,ProtoName,ProtoPic,ProtoOMacro FROM Proto "
                                    "WHERE ProtoLibName = ? ORDER BY ProtoID,ProtoSort;").arg(s),
                     {libraryName}),
        SqlStatement(QStringLiteral("INSERT INTO %1.ProtoParam (ParID,ProtoID,ParSort,ParName,ParPromt,ParType,"
                                    "DefValue,MinValue,MaxValue) "
                                    "SELECT ProtoPar.ParID,ProtoPar.ProtoID,ProtoPar.ParSort,ProtoPar.ParName,"
                                    "ProtoPar.ParPromt,ProtoPar.ParType,ProtoPar.DefValue,ProtoPar.MinValue,"
                                    "ProtoPar.MaxValue FROM ProtoPar INNER JOIN Proto ON ProtoPar.ProtoID = Proto.ProtoID "
                                    "WHERE Proto.ProtoLibName = ? ORDER BY ProtoPar.ProtoID,ProtoPar.ParSort;").arg(s),
                     {libraryName}),
        SqlStatement(QStringLiteral("INSERT INTO %1.ProtoValue (ParID,SubstSort,Value,TValue) "
                                    "SELECT ParID,SubstSort,Value,TValue FROM ProtoParSubst WHERE ParID IN "
                                    "(SELECT ProtoPar.ParID FROM ProtoPar INNER JOIN Proto ON ProtoPar.ProtoID = Proto.ProtoID "
                                    "WHERE Proto.ProtoLibName = ? "
                                    "UNION SELECT ProtoPar.ParType FROM ProtoPar INNER JOIN Proto ON ProtoPar.ProtoID = Proto.ProtoID "
                                    "WHERE Proto.ProtoLibName = ? AND ProtoPar.ParType < 0) "
                                    "ORDER BY ParID,SubstSort;").arg(s),
                     {libraryName, libraryName}),
    };
}

} // namespace

QString prototypeLibraryFile(const QString &subPath, const QString &libraryName)
{
    // No separator is added here between the folder and the rest, so protoPath() has to end with
    // one.
    return protoPath() + folderPath(subPath) + libraryName + QStringLiteral(".db");
}

bool exportPrototypeLibrary(const QString &libraryName, const QString &file)
{
    const QString connection = settingsDbPath();
    const QFileInfo target(file);
    // SQLite creates a missing file but not a missing folder. mkpath also succeeds when the folder
    // exists already.
    if (!QDir().mkpath(target.absolutePath())) {
        showError(QStringLiteral("Не удалось получить доступ к файлу:\n%1.").arg(file));
        return false;
    }
    // The library is written into a new file beside the target, which replaces the target only
    // when complete; a failure leaves the last good file in place.
    const QString part = target.absoluteFilePath() + QStringLiteral(".part");
    // A part file left by an interrupted export would already hold the tables, and CREATE TABLE
    // would fail on it. Usually there is none, so the result is ignored.
    QFile::remove(part);

    // The file's base name becomes a schema name spliced into the statements: it is quoted,
    // and a name that would stand for a schema the connection knows already is refused.
    const QString alias = attachAlias(part);
    // Both sides are in lower case, so "Main" is refused like "main". An empty alias is refused
    // here too, before anything is attached.
    if (alias.isEmpty() || schemaNames(connection).contains(alias.toLower())) {
        showError(QStringLiteral("Ошибка присоединения базы данных:\n%1.\nОписание ошибки:\n%2.")
                      .arg(file, QStringLiteral("имя базы данных '%1' уже занято").arg(alias)));
        return false;
    }
    attachDatabase(connection, part, MissingFile::Create);
    // The call above hands back no result that is used here, so the list of attached files tells
    // whether it worked.
    if (!attachedFiles().contains(connection, part)) {
        QFile::remove(part);
        return false; // the attachment has shown its error
    }
    // The result is kept until after the detach, which has to happen for a failed batch as well.
    const bool written = execSqlBatch(exportStatements(alias, libraryName), connection);
    detachDatabase(connection, part);
    if (!written) {
        QFile::remove(part);
        return false;
    }
    QString reason;
    // The part file is complete and closed by now. If the swap fails it is removed, so no
    // half-finished export stays beside the target.
    if (!replaceByBuiltFile(part, file, &reason)) {
        QFile::remove(part);
        showError(QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2").arg(file, reasonSentence(reason)));
        return false;
    }
    return true;
}

bool writeEditorConfig(const QStringList &libraryFiles)
{
    const QString path = applicationDir() + QStringLiteral("/Brelvik.cfg");
    // The folders as the settings hold them now: the configuration tool may have corrected
    // them (and this file) since the program started.
    const QString models = currentFolder(QStringLiteral("ModelsPath"), modelsPath());
    // A path the file cannot hold would reach the editor cut: the old file stays.
    for (const QString &written : QStringList{models} + libraryFiles) {
        // An empty text means the path can be written. All paths are checked before the file is
        // touched, and the first bad one ends the call.
        const QString problem = configPathProblem(written);
        if (!problem.isEmpty()) {
            showError(QStringLiteral("Путь нельзя записать в файл %1: %2.\n%3").arg(path, problem, shownConfigPath(written)));
            return false;
        }
    }
    // Models folder M with libraries A and B gives "M\nA\nB\n". With no libraries the joined part
    // is empty and the text is "M\n\n".
    const QString text = models + QLatin1Char('\n') + libraryFiles.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QString reason;
    if (!writeFileAtomically(path, text.toUtf8(), &reason)) {
        showError(QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2").arg(path, reasonSentence(reason)));
        return false;
    }
    return true;
}

} // namespace brv
