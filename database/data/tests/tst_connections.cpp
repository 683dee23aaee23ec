/*
 * Tests how connections are opened, registered, attached, detached and removed, and how statement
 * batches commit or roll back, using real SQLite files and real failures such as a locked file, a
 * full disk or a killed process. brv:: keeps process-wide registries of opened connections and
 * attached files, so cleanup empties them after each test. Error boxes are part of the checked
 * behaviour, and BoxCatcher answers and records them. The program has its own main because one
 * test starts this same executable again as a child that writes and then dies.
 */
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/program.h"
#include "database/data/tests/boxcatcher.h"
#include "tests/support/databasefixture.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/permissions.h"
#include "tests/support/smalldisk.h"
#include "tests/support/testenv.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <memory>

using brvtest::SqliteFixture;
using brvtest::schemaNames;

// There is no init: each test makes its own TestEnv as a local variable, which is already
// destroyed when cleanup runs. Anything a test leaves in the registries has to be removable at
// that point.
class TestConnections : public QObject
{
    Q_OBJECT
private slots:
    void storageFailureIsSaidFirst_data();
    void storageFailureIsSaidFirst();
    void cleanup();
    void openRegistersOnceAndIsCaseSensitive();
    void openFailureShowsBoxAndAllowsRetry();
    void openLeavesAConnectionInUseAlone();
    void batchFailureRollsBackAndShowsStatement();
    void batchBindsValues();
    void emptyBatchAndNullStatementTouchNothing();
    void attachUsesAliasOnce();
    void attachQuotesAliasAndPath();
    void attachSameBaseNameTwiceFails();
    void detachAndDetachAll();
    void detachAllStopsAtFailure();
    void detachAllCompactsMainAndFiles();
    void memoryDatabase();
    void killMidTransactionKeepsFileIntact();
    void failedCommitIsReported();
    void attachMissingFileCreatesNothing();
};

// Detaching comes before removal because the list of connections to walk is gone afterwards. The
// program is set back since detachAllCompactsMainAndFiles switches it to Cutting, which would
// change what later tests see.
void TestConnections::cleanup()
{
    BoxCatcher boxes; // a test may leave a pair that cannot be detached
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    brv::setCurrentProgram(brv::Program::Database);
}

// The file path is the connection's name and is compared by exact case. Opening it a second time
// succeeds without a second entry.
void TestConnections::openRegistersOnceAndIsCaseSensitive()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("a.db"));
    BoxCatcher boxes;
    QVERIFY(brv::openDatabase(file));
    QVERIFY(brv::openDatabase(file));
    QCOMPARE(brv::openedConnections(), QStringList{file});
    QVERIFY(QFileInfo::exists(file));

    QSqlQuery q(QSqlDatabase::database(file, false));
    QVERIFY(q.exec(QStringLiteral("PRAGMA temp_store")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2); // MEMORY
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    // Drops the query's result before its connection is removed below. Qt requires that no query
    // is still active on a connection that is being removed.
    q.clear();

    // Differs from the first path in case alone and still has to become a second connection.
    const QString upper = env.path(QStringLiteral("A.db"));
    QVERIFY(brv::openDatabase(upper));
    QCOMPARE(brv::openedConnections().size(), 2);
    // Removing a name that was never opened does nothing and shows no box.
    brv::removeConnection(QStringLiteral("never-opened"));
    brv::removeConnection(file);
    QCOMPARE(brv::openedConnections(), QStringList{upper});
    QVERIFY(!QSqlDatabase::contains(file));
    QCOMPARE(boxes.count(), 0);
}

// SQLite creates a database file that does not exist, but not the folder for it, so this path
// fails until the folder is made.
void TestConnections::openFailureShowsBoxAndAllowsRetry()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("missing/folder/x.db"));
    BoxCatcher boxes;
    QVERIFY(!brv::openDatabase(file));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Ошибка при подключении к базе данных:"));
    QCOMPARE(boxes.boxes[0].informative, file);
    QVERIFY(boxes.boxes[0].detailed.startsWith(QStringLiteral("Описание ошибки:\n\n ")));
    // The failed attempt must leave no entry behind. Otherwise the retry below would be taken for
    // a connection that is already open.
    QVERIFY(brv::openedConnections().isEmpty());

    QVERIFY(QDir().mkpath(env.path(QStringLiteral("missing/folder"))));
    QVERIFY(brv::openDatabase(file));
    QCOMPARE(brv::openedConnections(), QStringList{file});
}

// A connection another part of the program opened under the file's name (the cutting
// program's working database) is never replaced by opening the same path.
void TestConnections::openLeavesAConnectionInUseAlone()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("work.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE T(a);"), QStringLiteral("INSERT INTO T VALUES(7);")}));
    {
        // The handle lives in its own block so that it is gone afterwards, while Qt keeps the open
        // connection under its name. This is how a connection exists that the brv:: registry knows
        // nothing of.
        QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), file);
        own.setDatabaseName(file);
        QVERIFY(own.open());
    }
    BoxCatcher boxes;
    // Qt's addDatabase replaces a connection of the same name, which would cut off its user. The
    // call therefore has to notice the name and refuse.
    QVERIFY(!brv::openDatabase(file));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("База данных %1 уже используется программой и не может быть открыта ещё раз.").arg(file));
    QVERIFY(brv::openedConnections().isEmpty());
    brv::removeConnection(file);   // not one of the registry's: left alone
    {
        // The false keeps Qt from opening the connection on request, so isOpen tells whether it
        // really stayed open. Reading the 7 shows that it still works.
        QSqlDatabase own = QSqlDatabase::database(file, false);
        QVERIFY(own.isOpen());
        QSqlQuery q(own);
        QVERIFY(q.exec(QStringLiteral("SELECT a FROM T")) && q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        own.close();
    }
    // Has to come after the block above: Qt wants no handle left to a connection that is being
    // removed. The test does it itself because the registry does not own this one.
    QSqlDatabase::removeDatabase(file);
}

// A batch is all or nothing: the third of four statements fails, and the two before it must not
// remain in the file.
void TestConnections::batchFailureRollsBackAndShowsStatement()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("b.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT)")}));
    QVERIFY(brv::openDatabase(file));
    BoxCatcher boxes;
    const QString bad = QStringLiteral("INSERT INTO Missing VALUES(3);");
    QVERIFY(!brv::execSqlBatch(QStringList{QStringLiteral("INSERT INTO T VALUES(1,'a');"),
                                           QStringLiteral("INSERT INTO T VALUES(2,'b');"), bad,
                                           QStringLiteral("INSERT INTO T VALUES(4,'d');")},
                               file));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не смогли выполнить SQL запрос:"));
    // The box shows the exact statement that failed, which is how a user's report can be traced to
    // one line of a batch.
    QCOMPARE(boxes.boxes[0].informative, bad);
    QVERIFY(boxes.boxes[0].detailed.contains(QStringLiteral("Missing")));
    QVERIFY(boxes.boxes[0].detailed.endsWith(
        QStringLiteral("Вероятнее всего у Вас нет разрешения на запись. Обратитесь к администратору системы для решения этой проблемы.")));
    // Read from the file itself: rows 1 and 2 were inserted before the failure and are gone again,
    // and row 4 was not kept either.
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);

    // A single statement behaves the same.
    QVERIFY(!brv::execSql(bad, file));
    QCOMPARE(boxes.count(), 2);
    // Uses id 1 again. It works because the earlier insert of that id was rolled back and the
    // connection did not stay inside a transaction.
    QVERIFY(brv::execSql(QStringLiteral("INSERT INTO T VALUES(1,'a');"), file));
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
}

// Values travel apart from the SQL text, so quotes and semicolons in them are mere data.
void TestConnections::batchBindsValues()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("c.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT)")}));
    QVERIFY(brv::openDatabase(file));
    const QString hostile = QStringLiteral("x'); DROP TABLE T; --");
    // The second statement relies on the row of the first, so the batch has to run in the given
    // order on one connection. The name ends up as the hostile text with '! behind it, and the
    // table is still there.
    QVERIFY(brv::execSqlBatch(brv::SqlBatch{{"INSERT INTO T VALUES(?, ?);", {1, hostile}},
                                            {"UPDATE T SET name = name || ? WHERE id = ?;", {QStringLiteral("'!"), 1}}},
                              file));
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT name FROM T WHERE id = 1")).toString(),
             hostile + QStringLiteral("'!"));
}

// Having nothing to do counts as success, even for a name with no connection. Callers can pass the
// result of a statement builder on without checking whether it is empty.
void TestConnections::emptyBatchAndNullStatementTouchNothing()
{
    BoxCatcher boxes;
    // The connection does not even exist: nothing may be touched.
    QVERIFY(brv::execSqlBatch(QStringList(), QStringLiteral("no-such-connection")));
    QVERIFY(brv::execSql(QString(), QStringLiteral("no-such-connection")));
    QCOMPARE(boxes.count(), 0);
}

// The alias is the file name up to its first dot, so archive.2026.db is attached as archive. Each
// pair of connection and file is recorded, and an existing record makes a repeated call do
// nothing.
void TestConnections::attachUsesAliasOnce()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("База2026.db"));
    const QString proto = env.path(QStringLiteral("protos/prototypes.db"));
    const QString twoDots = env.path(QStringLiteral("archive.2026.db"));
    QVERIFY(QDir().mkpath(env.path(QStringLiteral("protos"))));
    QVERIFY(SqliteFixture::create(proto, {QStringLiteral("CREATE TABLE Proto(ProtoID INTEGER PRIMARY KEY)"),
                                          QStringLiteral("INSERT INTO Proto VALUES(7)")}));
    QVERIFY(brv::openDatabase(main));
    BoxCatcher boxes;
    brv::attachDatabase(main, proto);
    QVERIFY(schemaNames(main).contains(QStringLiteral("prototypes")));
    // The second call runs nothing: a second ATTACH under the same alias would fail.
    brv::attachDatabase(main, proto);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(brv::attachedFiles().values(main), QStringList{proto});

    QVERIFY(SqliteFixture::create(twoDots, {QStringLiteral("CREATE TABLE T(x)")}));
    brv::attachDatabase(main, twoDots);
    QVERIFY(schemaNames(main).contains(QStringLiteral("archive")));

    // A bare name is accepted although no such file was made, whereas
    // attachMissingFileCreatesNothing shows an ordinary path being refused.
    brv::attachDatabase(main, QStringLiteral("memdb"));
    QVERIFY(schemaNames(main).contains(QStringLiteral("memdb")));
    // Most recently attached first.
    QCOMPARE(brv::attachedFiles().values(main), (QStringList{QStringLiteral("memdb"), twoDots, proto}));

    // Tables of the attached file are reached without the alias.
    QCOMPARE(SqliteFixture::value(proto, QStringLiteral("SELECT ProtoID FROM Proto")).toInt(), 7);
    QSqlQuery q(QSqlDatabase::database(main, false));
    QVERIFY(q.exec(QStringLiteral("SELECT ProtoID FROM Proto")) && q.next());
    QCOMPARE(q.value(0).toInt(), 7);
}

// Alias and path both end up inside the ATTACH statement. The file name holds both kinds of quotes
// and a semicolon, so either one breaks the statement if it is not quoted for its place.
void TestConnections::attachQuotesAliasAndPath()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString odd = env.path(QStringLiteral("it's \"odd\"/we'ird\"na;me.db"));
    QVERIFY(QDir().mkpath(QFileInfo(odd).absolutePath()));
    QVERIFY(SqliteFixture::create(odd, {QStringLiteral("CREATE TABLE T(x)")}));
    QVERIFY(brv::openDatabase(main));
    BoxCatcher boxes;
    brv::attachDatabase(main, odd);
    QCOMPARE(boxes.count(), 0);
    // The schema is listed under the name as it was written, with no doubled quotes left in it.
    QVERIFY(schemaNames(main).contains(QStringLiteral("we'ird\"na;me")));
    QVERIFY(QFileInfo::exists(odd));
    // Detaching has to arrive at the same alias from the same path, or the schema would stay
    // attached.
    brv::detachDatabase(main, odd);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!schemaNames(main).contains(QStringLiteral("we'ird\"na;me")));

    // Aliases that would address the connection's own schemas are refused.
    brv::attachDatabase(main, env.path(QStringLiteral("main.other.db")));
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.boxes[0].text.startsWith(QStringLiteral("Ошибка присоединения базы данных:\n")));
    // The odd file was detached and the refused one must not be recorded, so nothing is left in
    // the list.
    QVERIFY(brv::attachedFiles().isEmpty());
}

// Both paths shorten to the alias customers, and a connection can hold an alias just once. The
// folder does not help to tell them apart.
void TestConnections::attachSameBaseNameTwiceFails()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString one = env.path(QStringLiteral("one/customers.db"));
    const QString two = env.path(QStringLiteral("two/customers.db"));
    QVERIFY(QDir().mkpath(env.path("one")) && QDir().mkpath(env.path("two")));
    QVERIFY(SqliteFixture::create(one, {"CREATE TABLE T(x)"}) && SqliteFixture::create(two, {"CREATE TABLE T(x)"}));
    QVERIFY(brv::openDatabase(main));
    BoxCatcher boxes;
    brv::attachDatabase(main, one);
    brv::attachDatabase(main, two);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QVERIFY(boxes.boxes[0].text.startsWith(QStringLiteral("Ошибка присоединения базы данных:\n") + two + "."));
    // A failed attach leaves no record. If it did, a later detachAllDatabases would try to detach
    // a file that was never attached.
    QCOMPARE(brv::attachedFiles().values(main), QStringList{one});
}

void TestConnections::detachAndDetachAll()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString a = env.path(QStringLiteral("a.db"));
    const QString b = env.path(QStringLiteral("b.db"));
    QVERIFY(SqliteFixture::create(a, {"CREATE TABLE T(x)"}) && SqliteFixture::create(b, {"CREATE TABLE T(x)"}));
    QVERIFY(brv::openDatabase(main));
    BoxCatcher boxes;
    brv::detachDatabase(main, a); // never attached: nothing happens
    brv::attachDatabase(main, a);
    brv::attachDatabase(main, b);
    brv::detachDatabase(main, a);
    QCOMPARE(schemaNames(main), (QStringList{QStringLiteral("main"), QStringLiteral("b")}));
    // A file can be attached again after it was detached, which works only if its record was
    // removed along with the schema.
    brv::attachDatabase(main, a);
    brv::detachAllDatabases(main, false);
    QCOMPARE(schemaNames(main), QStringList{QStringLiteral("main")});
    QVERIFY(brv::attachedFiles().isEmpty());
    QCOMPARE(boxes.count(), 0);
}

// The walk goes from the file attached last to the first and ends at the first error, which leaves
// the older files attached.
void TestConnections::detachAllStopsAtFailure()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString a = env.path(QStringLiteral("a.db"));
    const QString b = env.path(QStringLiteral("b.db"));
    const QString c = env.path(QStringLiteral("c.db"));
    QVERIFY(SqliteFixture::create(a, {"CREATE TABLE T(x)"}) && SqliteFixture::create(b, {"CREATE TABLE T(x)"}) && SqliteFixture::create(c, {"CREATE TABLE T(x)"}));
    QVERIFY(brv::openDatabase(main));
    brv::attachDatabase(main, a);
    brv::attachDatabase(main, b);
    brv::attachDatabase(main, c);
    // Detached behind the registry's back: the walk (c, b, a) fails at b.
    {
        // In a block of its own, so the query is finished before the walk starts. Plain SQL
        // bypasses the registry, which goes on listing b.
        QSqlQuery q(QSqlDatabase::database(main, false));
        QVERIFY(q.exec(QStringLiteral("DETACH DATABASE b")));
    }
    BoxCatcher boxes;
    brv::detachAllDatabases(main, true);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.boxes[0].text.startsWith(QStringLiteral("Ошибка отсоединения базы данных:\n") + b + "."));
    // c was detached before the failure, b had been detached by hand, and a was never reached.
    QCOMPARE(schemaNames(main), (QStringList{QStringLiteral("main"), QStringLiteral("a")}));
    // All three records stay after the stop, even the one for c, whose schema is already gone.
    // cleanup therefore meets a box for this connection and needs its BoxCatcher.
    QCOMPARE(brv::attachedFiles().values(main).size(), 3);
    QCOMPARE(brv::openedConnections(), QStringList{main}); // nothing compacted
}

// Compacting is measured by file size. A deletion in SQLite only marks pages as free, so the file
// stays large until it is rebuilt.
void TestConnections::detachAllCompactsMainAndFiles()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString a = env.path(QStringLiteral("a.db"));
    QStringList fill{QStringLiteral("CREATE TABLE T(x BLOB)")};
    // 50 blobs of 20000 bytes make about 1 MB, far more than the few pages of an empty table. That
    // makes the bounds of a tenth and a half of the old size insensitive to page size.
    for (int i = 0; i < 50; ++i)
        fill << QStringLiteral("INSERT INTO T VALUES(zeroblob(20000))");
    fill << QStringLiteral("DELETE FROM T");
    QVERIFY(SqliteFixture::create(main, fill));
    QVERIFY(SqliteFixture::create(a, fill));
    const qint64 before = QFileInfo(a).size();
    // The main database is the settings database by its path, so the path is set before the walk
    // is asked to compact.
    brv::setSettingsDbPath(main);
    QVERIFY(brv::openDatabase(main));
    brv::attachDatabase(main, a);
    BoxCatcher boxes;
    brv::detachAllDatabases(main, true);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(QFileInfo(a).size() < before / 10);
    QVERIFY(QFileInfo(main).size() < before / 10);
    QCOMPARE(brv::openedConnections(), QStringList{main}); // the file's own connection is gone again

    // With no files recorded, the main database is still compacted.
    QVERIFY(brv::execSqlBatch(fill.mid(1), main));
    // Confirms that the refill really made the file large again. Without this the check after the
    // next call would pass on a file that was small all along.
    QVERIFY(QFileInfo(main).size() > before / 2);
    brv::detachAllDatabases(main, true);
    QVERIFY(QFileInfo(main).size() < before / 10);

    // The cutting program has no main database to compact.
    brv::setCurrentProgram(brv::Program::Cutting);
    // mid(1) skips the CREATE TABLE, since the table is still there, and repeats the inserts and
    // the deletion.
    QVERIFY(brv::execSqlBatch(fill.mid(1), main));
    brv::detachAllDatabases(main, true);
    // The file is still above half its old size, so the same call with the same argument compacted
    // nothing under this program setting.
    QVERIFY(QFileInfo(main).size() > before / 2);
}

// The in-memory connection has a fixed name, in_mem_db, and is kept out of the list of opened
// connections. The general walk over that list does not reach it, so it has its own closing
// function.
void TestConnections::memoryDatabase()
{
    brv::openMemoryDatabase();
    QVERIFY(QSqlDatabase::contains(brv::memoryConnectionName()));
    QVERIFY(brv::execSql(QStringLiteral("CREATE TABLE M(x)"), QStringLiteral("in_mem_db")));
    QVERIFY(brv::openedConnections().isEmpty());
    QVERIFY(brv::closeMemoryDatabase());
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("in_mem_db")));
}

// The child half of killMidTransactionKeepsFileIntact: writes inside a transaction with a
// tiny page cache (so pages reach the file before the commit) and dies without a commit.
static int runKilledWriter(const QString &file)
{
    // The return values 3 and 4 become ordinary exit codes, which the parent can tell from a death
    // by signal.
    if (!brv::openDatabase(file))
        return 3;
    QSqlDatabase db = QSqlDatabase::database(file, false);
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA cache_size = 1"));
    db.transaction();
    // 400 updates go over the ids 0 to 99 four times with 4000 random bytes each, about 1.6 MB in
    // all. With one page of cache most of that has to be written out before any commit.
    for (int i = 0; i < 400; ++i)
        q.exec(QStringLiteral("UPDATE T SET x = randomblob(4000) WHERE id = %1").arg(i % 100));
    q.exec(QStringLiteral("INSERT INTO T(id, x) SELECT id + 1000, x FROM T"));
    // SIGKILL cannot be caught, so no destructor runs and nothing gets to roll back or close the
    // file. What is left is the half-written database and its journal.
    std::raise(SIGKILL);
    return 4;
}

// The parent prepares a known content, lets the child die in the middle of a transaction and then
// checks that the file is back at that content.
void TestConnections::killMidTransactionKeepsFileIntact()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("k.db"));
    QStringList fill{QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY, x BLOB)")};
    for (int i = 0; i < 100; ++i)
        fill << QStringLiteral("INSERT INTO T VALUES(%1, zeroblob(4000))").arg(i);
    QVERIFY(SqliteFixture::create(file, fill));

    QProcess child;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // The variable is set for the child alone. main looks at it before any test is run, so the
    // child goes straight to runKilledWriter.
    pe.insert(QStringLiteral("BRV_KILLED_WRITER"), file);
    child.setProcessEnvironment(pe);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    // Shows that the child died by the signal. A normal exit would mean that it never reached the
    // kill, and the checks below would prove nothing.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The first read after the kill makes SQLite roll the file back from the journal the child
    // left behind.
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The child had also inserted a copy of each row under id + 1000, so 200 would mean that part
    // of its work survived. The next check finds all 100 blobs still zero.
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 100);
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T WHERE x = zeroblob(4000)")).toInt(), 100);
}

// Here the INSERT itself succeeds and the COMMIT fails. A batch that checked its statements alone
// would report success for rows that were never stored.
void TestConnections::failedCommitIsReported()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("customers.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT)"),
                                         QStringLiteral("INSERT INTO T VALUES(1, 'a')"),
                                         QStringLiteral("INSERT INTO T VALUES(2, 'b')")}));
    QVERIFY(brv::openDatabase(file));
    {
        // Do not wait the driver's five seconds for the other reader.
        QSqlQuery q(QSqlDatabase::database(file, false));
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 50")));
    }

    // A second connection on the same file, as a second program would hold it: a read
    // cursor left open keeps its shared lock, so the writer's COMMIT cannot take the file.
    const QString other = QStringLiteral("second-program");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        reader.setDatabaseName(file);
        QVERIFY(reader.open());
        QSqlQuery cursor(reader);
        // One step of the cursor is enough to take the shared lock, and leaving the result
        // unfinished keeps it. The table has two rows, so next does not run to the end and release
        // it.
        QVERIFY(cursor.exec(QStringLiteral("SELECT id FROM T")) && cursor.next());

        BoxCatcher boxes;
        QVERIFY(!brv::execSqlBatch(brv::SqlBatch{{"INSERT INTO T VALUES(?, ?);", {3, QStringLiteral("c")}}}, file));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не смогли сохранить изменения в базе данных:"));
        // The driver's English is said in Russian.
        QVERIFY2(boxes.boxes[0].detailed.contains(QStringLiteral("файл занят другой программой")),
                 qPrintable(boxes.boxes[0].detailed));
        // Ends the read and with it the lock, before the connection is closed and, outside the
        // block, removed.
        cursor.finish();
        reader.close();
    }
    QSqlDatabase::removeDatabase(other);

    // Nothing was written, and the connection works on: the next batch is stored.
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
    BoxCatcher boxes;
    // Inserts the same id 3 again. It would break the primary key if the failed batch had left its
    // row, and it could not commit if its transaction were still open.
    QVERIFY(brv::execSqlBatch(brv::SqlBatch{{"INSERT INTO T VALUES(?, ?);", {3, QStringLiteral("c")}}}, file));
    QCOMPARE(boxes.count(), 0);
    // Closed before the count, so the three rows are read from the file with no help from the
    // writing connection.
    brv::removeConnection(file);
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
}

// SQLite's ATTACH creates a file that is not there, which would hide a wrong path behind an empty
// database. The default is therefore to refuse, and creating is a choice the caller makes.
void TestConnections::attachMissingFileCreatesNothing()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString missing = env.path(QStringLiteral("Проекты/customers.db"));
    // The folder is made so that the file could be created. Its absence below is then due to the
    // refusal and not to a missing folder.
    QVERIFY(QDir().mkpath(env.path(QStringLiteral("Проекты"))));
    QVERIFY(brv::openDatabase(main));
    BoxCatcher boxes;
    brv::attachDatabase(main, missing);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Ошибка присоединения базы данных:\n%1.\nОписание ошибки:\nфайл не найден.")
                                      .arg(missing));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(brv::attachedFiles().values(main).isEmpty());
    QCOMPARE(schemaNames(main), QStringList{QStringLiteral("main")});

    // A caller that builds a new database there asks for the file to be created.
    brv::attachDatabase(main, missing, brv::MissingFile::Create);
    // Still the one box from the refused call. That refusal left no record either, or this call
    // would have been skipped as a repeat.
    QCOMPARE(boxes.count(), 1);
    QVERIFY(QFileInfo::exists(missing));
    QCOMPARE(brv::attachedFiles().values(main), QStringList{missing});
}

// Takes the place of QTEST_MAIN because the child role has to be settled before QtTest starts. The
// application object is made first for both roles, since Qt loads its SQL drivers as plugins with
// its help.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString killed = qEnvironmentVariable("BRV_KILLED_WRITER");
    if (!killed.isEmpty())
        return runKilledWriter(killed);
    TestConnections test;
    return QTest::qExec(&test, argc, argv);
}

// The two rows differ in what the box may suggest. On a full disk a lack of write permission is
// not the reason, so that hint must be absent, while for a read-only file it may well be the
// reason.
void TestConnections::storageFailureIsSaidFirst_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("permissionGuessed");
    QTest::newRow("full disk") << true << QStringLiteral("На диске нет места: изменения не записаны.") << false;
    QTest::newRow("read-only database")
        << false << QStringLiteral("База данных доступна только для чтения: изменения не записаны.") << true;
}

// A save that the disk or the file stops says that first, then the statement; the guess of
// a missing permission stays only where it may be the reason.
void TestConnections::storageFailureIsSaidFirst()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, first);
    QFETCH(bool, permissionGuessed);
    std::unique_ptr<brvtest::SmallDisk> disk;
    brvtest::TestEnv env;
    QString file = env.path(QStringLiteral("s.db"));
    if (fullDisk) {
        // 1 << 20 is 1 MiB, small enough to fill quickly. Where such a disk cannot be mounted, the
        // row is skipped with its reason and does not fail.
        disk = std::make_unique<brvtest::SmallDisk>(1 << 20);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->skipReason()));
        file = disk->path() + QStringLiteral("/s.db");
    }
    // Done before the disk is filled or the file made read-only, because creating the table needs
    // the very writes that are blocked later.
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT)")}));
    std::unique_ptr<brvtest::PermissionsHonoured> honoured;
    if (fullDisk) {
        QVERIFY(disk->fill(0));
    } else {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        // Held while the database is opened and the batch runs, and given up again before the
        // fixture reads the file.
        honoured = std::make_unique<brvtest::PermissionsHonoured>();
    }
    QVERIFY(brv::openDatabase(file));
    BoxCatcher boxes;
    // One statement makes 2000 rows of 3000 characters, about 6 MB, so it cannot fit on the 1 MiB
    // disk even if a little space is left in the file.
    const QString statement = QStringLiteral("INSERT INTO T SELECT NULL, printf('%.3000c', 'x') FROM (WITH RECURSIVE "
                                             "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT i FROM n);");
    QVERIFY(!brv::execSqlBatch(QStringList{statement}, file));
    brv::removeConnection(file);
    honoured.reset();
    QCOMPARE(boxes.count(), 1);
    // The storage message is put in front of the usual heading, with an empty line between them,
    // and the usual heading itself is unchanged.
    QCOMPARE(boxes.boxes[0].text, first + QStringLiteral("\n\nНе смогли выполнить SQL запрос:"));
    QCOMPARE(boxes.boxes[0].informative, statement);
    QCOMPARE(boxes.boxes[0].detailed.contains(QStringLiteral("нет разрешения на запись")), permissionGuessed);
    // Frees the space again before the file is read, so that SQLite has room for any work it needs
    // to do on opening it.
    if (fullDisk)
        disk->unfill();
    // The large insert may have got part of the way before it failed. No row of it may remain.
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

#include "tst_connections.moc"
