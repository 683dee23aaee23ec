#pragma once
#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlError;

namespace brv {

// One statement of a batch with the values bound to its "?" placeholders, in order.
// Statements built by the program from its own numbers and keys may carry no values.
struct SqlStatement
{
    QString sql;
    QVariantList values;

    SqlStatement() = default;
    SqlStatement(const QString &text, const QVariantList &bound = {}) : sql(text), values(bound) {}
    SqlStatement(const char *text, const QVariantList &bound = {}) : sql(QString::fromUtf8(text)), values(bound) {}
};
using SqlBatch = QList<SqlStatement>;

// Runs statements on one connection, a text with values prepared once and bound anew each
// time it comes again (the same insert for every row); none stays active after its run.
class PreparedStatements
{
public:
    explicit PreparedStatements(const QSqlDatabase &db) : m_db(db), m_single(db) {}
    ~PreparedStatements() { clear(); }
    PreparedStatements(const PreparedStatements &) = delete;
    PreparedStatements &operator=(const PreparedStatements &) = delete;
    // False on failure: the driver's error is then lastError() of the query returned by failed().
    bool run(const SqlStatement &statement);
    const QSqlQuery &failed() const { return *m_failed; }
    void clear();

private:
    QSqlDatabase m_db;
    QSqlQuery m_single;
    QHash<QString, QSqlQuery> m_prepared;
    const QSqlQuery *m_failed = &m_single;
};

// Every database file is reached through a connection named by the file's path.
bool openDatabase(const QString &file);
void removeConnection(const QString &connection);
void removeAllConnections();
QStringList openedConnections();

// Further files are attached to a connection under their base name ("prototypes.db" is
// known as prototypes); "memdb" attaches a new empty in-memory database. A file that does
// not exist is reported and nothing is attached, unless the caller builds a new database
// there (MissingFile::Create).
enum class MissingFile { Refuse, Create };
void attachDatabase(const QString &connection, const QString &file, MissingFile missing = MissingFile::Refuse);
void detachDatabase(const QString &connection, const QString &file);
void detachAllDatabases(const QString &connection, const bool &compact);
QMultiMap<QString, QString> attachedFiles();
QString attachAlias(const QString &file);

// Something of the program that may keep a statement of a connection reading between calls
// (a table model reads its rows a block at a time) registers how to read it to its end.
// Before a database is detached from a connection, every reader of that connection is read
// to its end: while one statement of a connection still reads, SQLite keeps every database
// of it in a read transaction and refuses to detach any ("database ExpImp is locked").
void registerPendingReader(const void *owner, const QString &connection, const std::function<void()> &finish);
void unregisterPendingReader(const void *owner);

// Statements run in one transaction; a failure shows the SQL error box and rolls back.
bool execSql(const QString &sql, const QString &connection);
bool execSqlBatch(const QStringList &statements, const QString &connection);
bool execSqlBatch(const SqlBatch &statements, const QString &connection);
// The same, where then makes further statements inside the transaction once the first have
// run, from what they wrote (read on the same connection); all commit or none.
bool execSqlBatch(const SqlBatch &first, const QString &connection, const std::function<SqlBatch()> &then);

void vacuumDatabase(const QString &connection);

// The private scratch connection "in_mem_db" on ":memory:".
void openMemoryDatabase();
bool closeMemoryDatabase();
QString memoryConnectionName();

// The program's standard box for a failed statement: title "Ошибка", the main text,
// the statement as informative text and the driver's error in the details.
void showSqlErrorBox(const QString &text, const QString &statement, const QString &errorText);

} // namespace brv
