#include "database/data/connections.h"
#include "database/data/rowsave.h"

#include "common/errortext.h"
#include "common/prompts.h"
#include "common/sqlitecheck.h"

#include "database/data/globals.h"
#include "database/data/program.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace brv {

namespace {

const char *const kDriver = "QSQLITE";
const char *const kMemoryConnection = "in_mem_db";
const char *const kMemdb = "memdb";

QStringList &registry()
{
    static QStringList names;
    return names;
}

QMultiMap<QString, QString> &attachments()
{
    static QMultiMap<QString, QString> files;
    return files;
}

void warn(const QString &title, const QString &text)
{
    brv::tell(brv::PromptKind::Warning, title, text);
}

QString errorTitle() { return QStringLiteral("Ошибка"); }

// An alias is spliced into ATTACH and DETACH as a quoted identifier; it must not be empty
// and must not name the connection's own schemas.
bool aliasUsable(const QString &alias)
{
    if (alias.isEmpty())
        return false;
    const QString lower = alias.toLower();
    if (lower == QLatin1String("main") || lower == QLatin1String("temp"))
        return false;
    for (const QChar c : alias) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

struct PendingReader
{
    const void *owner;
    QString connection;
    std::function<void()> finish;
};

QList<PendingReader> &pendingReaders()
{
    static QList<PendingReader> readers;
    return readers;
}

void finishPendingReaders(const QString &connection)
{
    // A reader may unregister itself while it finishes: the list is walked as it was.
    const QList<PendingReader> readers = pendingReaders();
    for (const PendingReader &reader : readers) {
        if (reader.connection == connection)
            reader.finish();
    }
}

bool runDetach(const QString &connection, const QString &file, QString *error)
{
    finishPendingReaders(connection);
    const QString alias = attachAlias(file);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(QStringLiteral("DETACH DATABASE %1;").arg(quotedIdentifier(alias)))) {
        *error = russianErrorText(query.lastError());
        return false;
    }
    return true;
}

void showDetachError(const QString &file, const QString &error)
{
    warn(errorTitle(), QStringLiteral("Ошибка отсоединения базы данных:\n%1.\nОписание ошибки:\n%2.")
                           .arg(file, error));
}

} // namespace

void showSqlErrorBox(const QString &text, const QString &statement, const QString &errorText)
{
    brv::Message message;
    message.kind = brv::PromptKind::Warning;
    message.title = errorTitle();
    // A failure of the disk or the file is said before the statement it stopped.
    message.text = sqlFailureText(text, errorText);
    message.informative = statement;
    message.details = sqlFailureDetails(errorText);
    brv::ask(message);
}

bool openDatabase(const QString &file)
{
    if (registry().contains(file, Qt::CaseSensitive))
        return true;

    // A connection left defined by a failed attempt is defined anew; one that is open was
    // made elsewhere in the program (a working database kept by its own code) and is in
    // use: replacing it would take the file away from under its owner.
    if (QSqlDatabase::contains(file)) {
        if (QSqlDatabase::database(file, false).isOpen()) {
            warn(errorTitle(), QStringLiteral("База данных %1 уже используется программой и не может быть открыта "
                                              "ещё раз.")
                                   .arg(file));
            return false;
        }
        QSqlDatabase::removeDatabase(file);
    }
    // SQLite would wait for ever on a pipe or a device in place of the file, and roll a hot
    // journal beside it into it whoever's it is.
    QString kind = regularFileProblem(file);
    if (kind.isEmpty())
        kind = hotJournalProblem(file);
    if (!kind.isEmpty()) {
        showSqlErrorBox(QStringLiteral("Ошибка при подключении к базе данных:"), file, kind);
        return false;
    }
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), file);
        db.setDatabaseName(file);
        if (!db.open()) {
            showSqlErrorBox(QStringLiteral("Ошибка при подключении к базе данных:"), file, db.lastError().text());
            return false;
        }
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA temp_store = MEMORY"))) {
            failure = QStringLiteral("Ошибка при настройке временных файлов базы данных\n%1.\nОписание ошибки:\n%2.")
                          .arg(file, russianErrorText(query.lastError()));
        } else if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
            // The rollback journal on disk: an in-memory journal cannot restore the file when
            // the program dies in the middle of a transaction.
            failure = QStringLiteral("Ошибка при настройке журналирования базы данных\n%1.\nОписание ошибки:\n%2.")
                          .arg(file, russianErrorText(query.lastError()));
        }
        query.finish();
        if (!failure.isEmpty())
            db.close();   // a half-made connection is not left open under the file's name
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(file);
        warn(errorTitle(), failure);
        return false;
    }
    registry().append(file);
    return true;
}

void removeConnection(const QString &connection)
{
    if (!registry().contains(connection, Qt::CaseSensitive))
        return;
    QSqlDatabase::removeDatabase(connection);
    registry().removeAll(connection);
}

void removeAllConnections()
{
    for (const QString &name : qAsConst(registry()))
        QSqlDatabase::removeDatabase(name);
    registry().clear();
}

QStringList openedConnections() { return registry(); }

QString attachAlias(const QString &file)
{
    if (file == QLatin1String(kMemdb))
        return QString::fromLatin1(kMemdb);
    const QString name = QFileInfo(file).fileName();
    return name.section(QLatin1Char('.'), 0, 0);
}

void attachDatabase(const QString &connection, const QString &file, MissingFile missing)
{
    if (attachments().contains(connection, file))
        return;
    const QString alias = attachAlias(file);
    QString error;
    bool ok = false;
    if (!aliasUsable(alias)) {
        error = QStringLiteral("недопустимое имя базы данных '%1'").arg(alias);
    } else if (file != QLatin1String(kMemdb) && missing == MissingFile::Refuse && !QFileInfo::exists(file)) {
        // SQLite would create an empty file and attach it: a wrong path would then look
        // like an empty database.
        error = QStringLiteral("файл не найден");
    } else if (file != QLatin1String(kMemdb) && !regularFileProblem(file).isEmpty()) {
        error = regularFileProblem(file); // a pipe or a device would hold the program for ever
    } else if (file != QLatin1String(kMemdb) && QFileInfo::exists(file)
               && !(error = hotJournalProblem(file)).isEmpty()) {
        // said above; nothing is attached
    } else {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        const QString sql = QStringLiteral("ATTACH DATABASE ? AS %1;").arg(quotedIdentifier(alias));
        ok = query.prepare(sql);
        if (ok) {
            query.addBindValue(file == QLatin1String(kMemdb) ? QStringLiteral(":memory:") : file);
            ok = query.exec();
        }
        if (!ok)
            error = russianErrorText(query.lastError());
    }
    if (!ok) {
        warn(errorTitle(), QStringLiteral("Ошибка присоединения базы данных:\n%1.\nОписание ошибки:\n%2.").arg(file, error));
        return;
    }
    attachments().insert(connection, file);
}

void detachDatabase(const QString &connection, const QString &file)
{
    if (!attachments().contains(connection, file))
        return;
    QString error;
    if (!runDetach(connection, file, &error)) {
        showDetachError(file, error);
        return;
    }
    attachments().remove(connection, file);
}

void detachAllDatabases(const QString &connection, const bool &compact)
{
    QStringList toCompact;
    for (auto it = attachments().constBegin(); it != attachments().constEnd(); ++it) {
        if (it.key() != connection)
            continue;
        if (compact)
            toCompact.append(it.value());
        QString error;
        if (!runDetach(connection, it.value(), &error)) {
            showDetachError(it.value(), error);
            return;
        }
    }
    attachments().remove(connection);

    if (!compact)
        return;
    // The cutting program has no main database of its own to compact.
    if (currentProgram() != Program::Cutting)
        vacuumDatabase(settingsDbPath());
    for (const QString &file : qAsConst(toCompact)) {
        if (file == QLatin1String(kMemdb))
            continue; // nothing on disk to compact
        openDatabase(file);
        vacuumDatabase(file);
        removeConnection(file);
    }
}

QMultiMap<QString, QString> attachedFiles() { return attachments(); }

void registerPendingReader(const void *owner, const QString &connection, const std::function<void()> &finish)
{
    unregisterPendingReader(owner);
    pendingReaders().append(PendingReader{owner, connection, finish});
}

void unregisterPendingReader(const void *owner)
{
    QList<PendingReader> &readers = pendingReaders();
    for (int i = readers.size() - 1; i >= 0; --i) {
        if (readers.at(i).owner == owner)
            readers.removeAt(i);
    }
}

bool execSql(const QString &sql, const QString &connection)
{
    if (sql.isNull())
        return true;
    return execSqlBatch(SqlBatch{SqlStatement(sql)}, connection);
}

bool execSqlBatch(const QStringList &statements, const QString &connection)
{
    SqlBatch batch;
    batch.reserve(statements.size());
    for (const QString &s : statements)
        batch.append(SqlStatement(s));
    return execSqlBatch(batch, connection);
}

bool execSqlBatch(const SqlBatch &statements, const QString &connection)
{
    return execSqlBatch(statements, connection, nullptr);
}

bool execSqlBatch(const SqlBatch &first, const QString &connection, const std::function<SqlBatch()> &then)
{
    if (first.isEmpty() && !then)
        return true;
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // Inside a save of the gate (rowsave.h) the statements are part of its transaction.
    const bool own = !saveHolds(connection);
    if (own)
        db.transaction();
    SqlBatch statements = first;
    PreparedStatements runner(db);
    for (int at = 0; at <= statements.size(); ++at) {
        if (at == statements.size()) {
            // What the first statements wrote is read within the transaction.
            if (!then || at != first.size())
                break;
            statements += then();
            if (at == statements.size())
                break;
        }
        const SqlStatement &statement = statements.at(at);
        if (!runner.run(statement)) {
            const QString error = runner.failed().lastError().text();
            runner.clear();
            showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), statement.sql, error);
            if (own)
                db.rollback();
            return false;
        }
    }
    runner.clear();
    // A COMMIT can fail too (another connection still reading the file holds its lock):
    // then nothing was written, and the caller must hear so.
    if (own && !db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        showSqlErrorBox(QStringLiteral("Не смогли сохранить изменения в базе данных:"), QStringLiteral("COMMIT"), error);
        return false;
    }
    return true;
}

bool PreparedStatements::run(const SqlStatement &statement)
{
    if (statement.values.isEmpty()) {
        m_failed = &m_single;
        if (!m_single.exec(statement.sql))
            return false;
        m_single.finish();
        return true;
    }
    auto found = m_prepared.find(statement.sql);
    if (found == m_prepared.end()) {
        QSqlQuery query(m_db);
        if (!query.prepare(statement.sql)) {
            m_single = query;
            m_failed = &m_single;
            return false;
        }
        found = m_prepared.insert(statement.sql, query);
    }
    QSqlQuery &query = found.value();
    m_failed = &query;
    for (int i = 0; i < statement.values.size(); ++i)
        query.bindValue(i, statement.values.at(i));
    if (!query.exec())
        return false;
    query.finish();
    return true;
}

void PreparedStatements::clear()
{
    m_failed = &m_single;
    m_single.finish();
    m_single.clear();
    m_prepared.clear();
}

void vacuumDatabase(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.exec(QStringLiteral("VACUUM"));
}

void openMemoryDatabase()
{
    if (QSqlDatabase::contains(QLatin1String(kMemoryConnection)))
        QSqlDatabase::removeDatabase(QLatin1String(kMemoryConnection));
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), QLatin1String(kMemoryConnection));
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        warn(QStringLiteral("Ошибка создания базы данных"),
             QStringLiteral("При создании базы данных в памяти обнаружена ошибка:\n") + russianErrorText(db.lastError()));
    }
}

bool closeMemoryDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kMemoryConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kMemoryConnection));
    return true;
}

QString memoryConnectionName() { return QString::fromLatin1(kMemoryConnection); }

} // namespace brv
