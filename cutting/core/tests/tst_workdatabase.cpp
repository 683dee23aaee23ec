/*
 * Runs the working database through start, use and close on real SQLite files, and checks the
 * settings, materials and texture caches kept in it. Each test gets a new environment from init,
 * while settings, materials and the batch runner are shared by the whole process and have to be
 * reset or reloaded. The executable has a second role: started with BRV_KILLED_CLOSE set, main
 * runs a single close that kills its own process. Two tests start it that way to get a file with
 * an interrupted write.
 */
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>

using namespace cutting;
using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Expected default of the texture folder setting; relative texture names are appended to it
// directly, so the trailing slash matters.
const QString defaultFolder = QStringLiteral("C:/Didid/Текстуры/");
const QString otherFolder = QStringLiteral("~/Didid/Текстуры/");

// The tables come first because the rows are inserted into them; the statements run in list order.
QStringList withTables(const QStringList &rows)
{
    return workTableStatements() + rows;
}

// A second process of this program closes the working database there and is killed in the
// middle of its close (runKilledClose).
void killCloseOf(const QString &path)
{
    // The checks in this helper leave only the helper when they fail: the test is marked as
    // failed, but its caller goes on.
    QProcess child;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // This variable makes main in the child take the path to runKilledClose instead of running the
    // tests.
    pe.insert(QStringLiteral("BRV_KILLED_CLOSE"), path);
    child.setProcessEnvironment(pe);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    // Death by a signal counts as a crash exit. The return codes 3 and 4 of runKilledClose are
    // normal exits and fail here, so a child that could not open the file or outlived its close is
    // noticed.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TestWorkDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newFileGetsFiveTables();
    void settingsRowsAndClose();
    void folderWithApostropheSurvives();
    void materialsByNumberOrder();
    void failedCloseKeepsEverything();
    void texturePath_data();
    void texturePath();
    void textureCache();
    void materialRemovalKeepsRows();
    void batchRunnerCanBeReplaced();
    void roundToStep_data();
    void roundToStep();
    void textHelpers();
    void killedCloseKeepsFileIntact();
    void journalOfAnotherDatabaseIsNotRolledIn();

private:
    QScopedPointer<brvtest::TestEnv> m_env;
};

void TestWorkDatabase::init()
{
    // The runner outlives a test, and the one set in batchRunnerCanBeReplaced refers to a local
    // list of that test, so it must be gone before the next test closes a database.
    setBatchRunner({});
    m_env.reset(new brvtest::TestEnv);
    QVERIFY(m_env->isValid());
}

void TestWorkDatabase::cleanup()
{
    // The connection is named after the current working database and has to go before the
    // environment that holds its file.
    WorkDatabase::removeConnection(workDatabaseName());
    m_env.reset();
}

void TestWorkDatabase::newFileGetsFiveTables()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QCOMPARE(WorkDatabase::defaultPath(), path);
    QVERIFY(WorkDatabase::start());
    QCOMPARE(workDatabaseName(), path);
    QCOMPARE(SqliteFixture::tables(path),
             (QStringList{"Lists", "Materials", "Parts", "Rests", "Settings"}));
    QCOMPARE(SqliteFixture::createText(path, "Lists"),
             QStringLiteral("CREATE TABLE Lists(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,Cnt INTEGER, Left INTEGER, Rigth INTEGER, Top INTEGER, Bottom INTEGER,Description TEXT)"));

    const QHash<int, QVariant> settings = settingsHash();
    // All five settings have values although the table is empty: defaults are filled in on
    // loading, and the row count of 0 below shows that they are not stored.
    QCOMPARE(settings.size(), 5);
    QCOMPARE(calculationLevel(), 1);
    QCOMPARE(firstCutSetting(), 0);
    QCOMPARE(textureFolder(), defaultFolder);
    QCOMPARE(settings.value(4).toString(), otherFolder);
    QCOMPARE(settings.value(5).toString(), otherFolder);

    QCOMPARE(lastMaterialIndex(), -1);
    QCOMPARE(materialsModel()->rowCount(), 0);
    // With no materials, index 0 is already outside the table and gives the default material.
    const MaterialInfo info = materialInfo(0);
    QCOMPARE(info.name, QStringLiteral("По-умолчанию"));
    QCOMPARE(info.cutWidth, 3);
    QCOMPARE(info.colour, QColor(222, 200, 160));
    QVERIFY(info.texture.isEmpty());

    // A close without the settings tab writes no settings.
    QVERIFY(brv::stored(WorkDatabase::finish({})));
    QCOMPARE(SqliteFixture::value(path, "SELECT COUNT(*) FROM Settings").toInt(), 0);
    // A successful close also removes the connection; failedCloseKeepsEverything shows that a
    // failed one leaves it open.
    QVERIFY(!QSqlDatabase::contains(path));
}

void TestWorkDatabase::settingsRowsAndClose()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QVERIFY(SqliteFixture::create(path, withTables({"INSERT INTO Settings VALUES (1, '2');",
                                                    "INSERT INTO Settings VALUES (9, 'x');"})));
    QVERIFY(WorkDatabase::start(path));
    // The stored row replaces the default of key 1 only; the remaining keys keep theirs, and the
    // unknown key 9 is not loaded.
    QCOMPARE(calculationLevel(), 2);
    QCOMPARE(firstCutSetting(), 0);
    QCOMPARE(textureFolder(), defaultFolder);
    QCOMPARE(settingsHash().keys().size(), 5);
    QVERIFY(!settingsHash().contains(9));

    // Only the setting the program changed is written: the other rows, and a row of a key
    // it does not know, stay as another program left them.
    setSetting(FirstCutKey, 1);
    QCOMPARE(firstCutSetting(), 1);
    // The close takes three lists of table statements, a flag for writing settings and a list of
    // material library statements. Here only the flag is set, so the settings are all it can
    // write.
    QVERIFY(brv::stored(WorkDatabase::finish({{}, {}, {}, true, {}})));
    QCOMPARE(SqliteFixture::rows(path, "SELECT Nmb, Value FROM Settings ORDER BY Nmb"),
             (QList<QVariantList>{{1, "2"}, {2, "1"}, {9, "x"}}));
}

void TestWorkDatabase::folderWithApostropheSurvives()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QVERIFY(WorkDatabase::start(path));
    const QString folder = QStringLiteral("C:/O'Brien's/Текстуры/");
    setSetting(TextureFolderKey, folder);
    QVERIFY(brv::stored(WorkDatabase::finish({{}, {}, {}, true, {}})));
    // Clears the value in memory, so the folder compared below can only have come from the file.
    setSetting(TextureFolderKey, QString());
    QVERIFY(WorkDatabase::start(path));
    QCOMPARE(textureFolder(), folder);
    QCOMPARE(sqlLiteral(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
}

void TestWorkDatabase::materialsByNumberOrder()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    // The numbers are inserted out of order on purpose: an index is the position in number order,
    // so 2, 5 and 9 become indexes 0, 1 and 2.
    QVERIFY(SqliteFixture::create(path, withTables({
        "INSERT INTO Materials VALUES (5, 'Дуб', 4, '#ff0000', '', NULL);",
        "INSERT INTO Materials VALUES (2, 'Бук', 5, '#00ff00', '', NULL);",
        "INSERT INTO Materials VALUES (9, 'Ясень светлый', 3, 'not a colour', '', NULL);",
    })));
    QVERIFY(WorkDatabase::start(path));
    QCOMPARE(lastMaterialIndex(), 2);
    QCOMPARE(materialName(0), QStringLiteral("Бук"));
    QCOMPARE(materialName(1), QStringLiteral("Дуб"));
    QCOMPARE(materialName(2), QStringLiteral("Ясень светлый"));
    QCOMPARE(materialCutWidth(0), 5);
    QCOMPARE(materialInfo(0).colour, QColor(0, 255, 0));
    // A material without a readable colour is drawn like the default one, light with dark labels.
    QCOMPARE(materialInfo(2).colour, materialInfo(1000).colour);   // outside the table: the default
    // 3 is the first index past the end, -1 stands before the first; both fall back to the default
    // material instead of failing.
    for (int outside : {3, -1, 1000}) {
        QCOMPARE(materialName(outside), QStringLiteral("По-умолчанию"));
        QCOMPARE(materialCutWidth(outside), 3);
    }

    QStandardItemModel *model = materialsModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->item(0)->text(), QStringLiteral("Бук"));
    QCOMPARE(model->item(2)->data(Qt::SizeHintRole).toSize(), QSize(1, 20));
    // The icon of a material without texture is its colour.
    QCOMPARE(model->item(1)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
    // The header carries a width for the list: the widest name in the application font plus 50.
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::UserRole).toInt(),
             QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Ясень светлый")) + 50);
}

void TestWorkDatabase::failedCloseKeepsEverything()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QVERIFY(SqliteFixture::create(path, withTables({
        "INSERT INTO Lists (Material, X, Y, Cnt) VALUES (0, 2800, 2070, 1);",
        "INSERT INTO Settings VALUES (9, 'x');",
    })));
    QVERIFY(WorkDatabase::start(path));
    const QStringList good{"DELETE FROM Lists;",
                           "INSERT INTO Lists (Material, X, Y, Cnt) VALUES ('1', '1830', '2500', '3');"};
    // The valid statements run before the one that fails, so the old sheet of 2800 is still there
    // only if the whole batch was rolled back.
    QVERIFY(!brv::stored(WorkDatabase::finish({good + QStringList{"INSERT INTO Nowhere VALUES (1);"}, {}, {}, true, {}})));
    QVERIFY(lastBatchError().contains("INSERT INTO Nowhere"));
    QCOMPARE(SqliteFixture::value(path, "SELECT X FROM Lists").toInt(), 2800);
    QCOMPARE(SqliteFixture::value(path, "SELECT COUNT(*) FROM Settings").toInt(), 1);
    // The connection must survive the failure, because the second close below uses it again
    // without a new start.
    QVERIFY(QSqlDatabase::database(path, false).isOpen());

    // The window stays open; the next close writes everything.
    QVERIFY(brv::stored(WorkDatabase::finish({good, {}, {}, true, {}})));
    // The values were written as quoted text; the INTEGER columns turn them into numbers.
    QCOMPARE(SqliteFixture::rows(path, "SELECT Material, X, Y, Cnt FROM Lists"),
             (QList<QVariantList>{{1, 1830, 2500, 3}}));
    // The settings flag was set, but no setting had changed, so no row was added beside 9.
    QCOMPARE(SqliteFixture::column(path, "SELECT Nmb FROM Settings ORDER BY Nmb"), (QVariantList{9}));
}

void TestWorkDatabase::texturePath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("name in the folder") << "oak.jpg" << defaultFolder + "oak.jpg";
    QTest::newRow("sub folder") << "wood/oak.jpg" << defaultFolder + "wood/oak.jpg";
    QTest::newRow("unix path") << "/home/user/oak.jpg" << "/home/user/oak.jpg";
    QTest::newRow("drive path") << "D:/Текстуры/oak.jpg" << "D:/Текстуры/oak.jpg";
    // Absolute paths come back exactly as given, with their backslashes.
    QTest::newRow("drive path, backslashes") << "d:\\tex\\oak.jpg" << "d:\\tex\\oak.jpg";
    QTest::newRow("network path") << "\\\\server\\tex\\oak.jpg" << "\\\\server\\tex\\oak.jpg";
}

void TestWorkDatabase::texturePath()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    // Empty settings bring back the default folder without opening a database, and drop a folder
    // that an earlier test may have set.
    applySettings({});
    // The slot of the same name hides the function inside this class, so the namespace has to be
    // written out.
    QCOMPARE(cutting::texturePath(file), expected);
}

void TestWorkDatabase::textureCache()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    image.setPixelColor(31, 31, QColor(0, 0, 200));
    QVERIFY(image.save(m_env->path(QStringLiteral("red.png"))));
    const QString folder = m_env->appDir() + QLatin1Char('/');
    // The first material's plain colour is green while its texture is red, so the icon's colour
    // tells whether the cache was used.
    QVERIFY(SqliteFixture::create(path, withTables({
        QStringLiteral("INSERT INTO Settings VALUES (3, '%1');").arg(folder),
        "INSERT INTO Materials VALUES (1, 'Красный', 4, '#00ff00', 'red.png', NULL);",
        "INSERT INTO Materials VALUES (2, 'Синий', 4, '#0000ff', '', NULL);",
        "INSERT INTO Materials VALUES (3, 'Пропавший', 4, '#0000ff', 'missing.png', NULL);",
    })));
    QVERIFY(WorkDatabase::start(path));
    QCOMPARE(materialInfo(0).texture, folder + "red.png");
    // The stored cache is used as it is: nothing is cached yet.
    QCOMPARE(materialsModel()->item(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 255, 0));

    // Writes the caches to the database only; the model shows them after loadMaterials below.
    rebuildTextureCache();
    const QList<QVariantList> caches = SqliteFixture::rows(path, "SELECT Nmb, Cache FROM Materials ORDER BY Nmb");
    QImage cached;
    QVERIFY(cached.loadFromData(caches.at(0).at(1).toByteArray(), "JPG"));
    QCOMPARE(cached.size(), QSize(16, 16));
    // JPG is lossy, so the colour is compared with a tolerance of 10.
    QVERIFY(qAbs(cached.pixelColor(8, 8).red() - 200) < 10);
    // Neither a material without a texture nor one whose file is missing gets a cache, and neither
    // stops the rebuild of the others.
    QVERIFY(caches.at(1).at(1).toByteArray().isEmpty());
    QVERIFY(caches.at(2).at(1).toByteArray().isEmpty());
    loadMaterials();
    QVERIFY(qAbs(materialsModel()->item(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8).red() - 200) < 10);

    // Material edits at close rebuild the cache after the batch.
    QVERIFY(brv::stored(WorkDatabase::finish({{}, {}, {}, true, {"UPDATE Materials SET Texture = 'red.png' WHERE Nmb = 2;"}})));
    QVERIFY(!SqliteFixture::value(path, "SELECT Cache FROM Materials WHERE Nmb = 2").toByteArray().isEmpty());
}

void TestWorkDatabase::materialRemovalKeepsRows()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    QVERIFY(SqliteFixture::create(path, withTables({
        "INSERT INTO Lists (Nmb, Material) VALUES (1, 0), (2, 1), (3, 2), (4, 3);",
        "INSERT INTO Parts (Nmb, Material) VALUES (1, 2), (2, 1);",
        "INSERT INTO Rests (Nmb, Material) VALUES (1, 3);",
    })));
    QVERIFY(WorkDatabase::openConnection(path));
    // The Material columns hold indexes, not numbers. Removing index 1 turns 0, 1, 2, 3 into 0,
    // -1, 1, 2: rows of the removed material get -1 and higher indexes move down by one. Lowering
    // first would turn 2 into 1 and then lose it to -1 as well.
    QVERIFY(plainBatch(WorkDatabase::materialRemovalStatements(1), path));
    QCOMPARE(SqliteFixture::column(path, "SELECT Material FROM Lists ORDER BY Nmb"),
             (QVariantList{0, -1, 1, 2}));
    QCOMPARE(SqliteFixture::column(path, "SELECT Material FROM Parts ORDER BY Nmb"), (QVariantList{1, -1}));
    QCOMPARE(SqliteFixture::column(path, "SELECT Material FROM Rests"), (QVariantList{2}));
    // The same rule for a single index held in memory; it must agree with the statements above.
    QCOMPARE(WorkDatabase::materialAfterRemoval(0, 1), 0);
    QCOMPARE(WorkDatabase::materialAfterRemoval(1, 1), -1);
    QCOMPARE(WorkDatabase::materialAfterRemoval(3, 1), 2);
    // -1 already means no material and must not be lowered further, even when index 0 is removed.
    QCOMPARE(WorkDatabase::materialAfterRemoval(-1, 0), -1);
    WorkDatabase::removeConnection(path);
    QVERIFY(!QSqlDatabase::contains(path));
}

void TestWorkDatabase::batchRunnerCanBeReplaced()
{
    QVERIFY(WorkDatabase::start());
    QStringList seen;
    // Records the batch and passes it on to plainBatch, so the close still really writes.
    setBatchRunner([&seen](const QStringList &statements, const QString &connection) {
        seen = statements;
        return plainBatch(statements, connection);
    });
    // The changed setting and the library first (its removals renumber the stored rows),
    // then the tables.
    setSetting(CalculationLevelKey, 2);
    const QStringList library{"DELETE FROM Materials WHERE Nmb = '7';"};
    QVERIFY(brv::stored(WorkDatabase::finish({{"DELETE FROM Lists;"}, {}, {"DELETE FROM Rests;"}, true, library})));
    // A changed setting is written as a delete followed by an insert, which works whether or not
    // its row exists.
    QCOMPARE(seen, (QStringList{"DELETE FROM Settings WHERE Nmb = 1;", "INSERT INTO Settings (Nmb, Value) VALUES (1, '2');",
                                library.first(), "DELETE FROM Lists;", "DELETE FROM Rests;"}));
    // An empty batch succeeds without needing its connection; one with a statement fails if the
    // connection does not exist.
    QVERIFY(plainBatch({}, QStringLiteral("no such connection")));
    QVERIFY(!plainBatch({"SELECT 1;"}, QStringLiteral("no such connection")));
}

void TestWorkDatabase::roundToStep_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("expected");
    // An exact half goes down, unlike with the usual qRound: 2.5 becomes 2, and only 2.6 becomes
    // 3.
    QTest::newRow("half rounds down") << 2.5f << 1.0f << 2.0f;
    QTest::newRow("above half rounds up") << 2.6f << 1.0f << 3.0f;
    // A step of 0 means no rounding and must not lead to a division by zero.
    QTest::newRow("step 0") << 7.3f << 0.0f << 7.3f;
    QTest::newRow("hundredths") << 1.236f << 0.01f << 1.24f;
}

void TestWorkDatabase::roundToStep()
{
    QFETCH(float, value);
    QFETCH(float, step);
    QFETCH(float, expected);
    QVERIFY(qAbs(cutting::roundToStep(value, step) - expected) < 1e-5f);
}

void TestWorkDatabase::textHelpers()
{
    // The y axis points down in Qt, so mapping (1, 0) to (0, -1) makes text run upwards.
    const QPointF up = verticalTextTransform().map(QPointF(1, 0));
    // The rotation may leave a tiny remainder instead of an exact 0, hence the tolerance.
    QVERIFY(qAbs(up.x()) < 1e-9);
    QCOMPARE(up.y(), -1.0);
}

// The child half of killedCloseKeepsFileIntact: the close batch of a large job runs on the
// working database as the program opens it, with a tiny page cache (so that pages reach the
// file before the commit), and the process dies before the commit.
static int runKilledClose(const QString &path)
{
    if (!WorkDatabase::start(path))
        return 3;
    {
        // The inner block ends this query before the close begins.
        QSqlQuery q(QSqlDatabase::database(path, false));
        q.exec(QStringLiteral("PRAGMA cache_size = 1"));
        // A killed process loses nothing it has written; syncing would only slow the test.
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    // Takes the place of the normal runner: it opens a transaction, runs the statements and never
    // commits.
    setBatchRunner([](const QStringList &statements, const QString &connection) {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.transaction();
        QSqlQuery q(db);
        for (const QString &statement : statements)
            q.exec(statement);
        // SIGKILL cannot be caught, so nothing is rolled back or cleaned up and the rollback
        // journal stays beside the file. The return below only satisfies the signature.
        std::raise(SIGKILL);
        return false;
    });
    // Deleting the old rows and adding 1000 with 200 characters each changes far more pages than
    // the cache holds.
    QStringList tables{QStringLiteral("DELETE FROM Lists;"), QStringLiteral("DELETE FROM Parts;")};
    for (int i = 0; i < 1000; ++i)
        tables << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,%1,400,1,0,'%2');")
                      .arg(100 + i)
                      .arg(QString(200, QLatin1Char('x')));
    WorkDatabase::finish({tables, {}, {}, true, {}});
    // Reached only if the close returned without the kill; the parent sees a normal exit and
    // fails.
    return 4;
}

void TestWorkDatabase::killedCloseKeepsFileIntact()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    // One transaction around the 500 inserts avoids a commit for each row.
    QStringList rows{QStringLiteral("BEGIN;")};
    for (int i = 0; i < 500; ++i)
        rows << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,600,%1,1,0,'%2');")
                    .arg(i + 1)
                    .arg(QString(200, QLatin1Char('p')));
    rows << QStringLiteral("INSERT INTO Lists(Material,X,Y,Cnt) VALUES(0,2800,2070,1);") << QStringLiteral("COMMIT;");
    QVERIFY(SqliteFixture::create(path, withTables(rows)));

    killCloseOf(path);

    // The next start reads the file as it was before the close began.
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 500);
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("SELECT count(*) FROM Lists")).toInt(), 1);

    // The program keeps its rollback journal on disk, as the shared database layer does.
    QVERIFY(WorkDatabase::openConnection(path));
    QSqlQuery q(QSqlDatabase::database(path, false));
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    // Ends the read so that no active query holds the connection when it is removed.
    q.clear();
    WorkDatabase::removeConnection(path);
}

// A dead writer's journal of another working database placed beside this one: the start
// says so and, told not to open the file, leaves it as it is (the job in it whole) and
// works on the database in memory.
void TestWorkDatabase::journalOfAnotherDatabaseIsNotRolledIn()
{
    const QString path = m_env->path(QStringLiteral("Cutting.db"));
    const QString other = m_env->path(QStringLiteral("other.db"));
    QStringList rows{QStringLiteral("BEGIN;")};
    for (int i = 0; i < 500; ++i)
        rows << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,600,%1,1,0,'%2');")
                    .arg(i + 1)
                    .arg(QString(200, QLatin1Char('p')));
    rows << QStringLiteral("COMMIT;");
    QVERIFY(SqliteFixture::create(path, withTables(rows)));
    // Another workstation's job of the same size, the file with a history of its own.
    QVERIFY(SqliteFixture::create(other, withTables(rows.replaceInStrings(QStringLiteral("VALUES(0,600,"),
                                                                          QStringLiteral("VALUES(1,700,")))));
    QVERIFY(SqliteFixture::create(other, {QStringLiteral("INSERT INTO Lists(Material,X,Y,Cnt) VALUES(1,2800,2070,1);")}));
    killCloseOf(other);
    // Shows that the kill left a journal with content. Nothing may open the other database through
    // SQLite before the copy is made, as that would roll the journal back and remove it.
    QVERIFY(QFileInfo(other + QStringLiteral("-journal")).size() > 0);
    QFile journal(other + QStringLiteral("-journal"));
    QVERIFY(journal.copy(path + QStringLiteral("-journal")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are read with QFile, since opening the file through SQLite would bring the
    // journal into play.
    const QByteArray before = file.readAll();
    file.close();

    DialogAnswerer answers;
    // Cancel is the answer that refuses to open the file; the start then returns false, fills in
    // the error and falls back to a database in memory.
    answers.button(QMessageBox::Cancel);
    QString error;
    QVERIFY(!WorkDatabase::start(path, &error));
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Журнал прерванной записи")});
    QVERIFY2(error.contains(QStringLiteral("журнал прерванной записи")), qPrintable(error));
    QVERIFY(WorkDatabase::inMemory());
    WorkDatabase::removeConnection(workDatabaseName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // The foreign journal has to go before the fixture opens the file, or SQLite could apply it
    // during the count.
    QVERIFY(QFile::remove(path + QStringLiteral("-journal")));
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 500);
}

int main(int argc, char **argv)
{
    // Both roles of the program get an application object; the tests need the full QApplication
    // for icons, fonts and message boxes.
    QApplication app(argc, argv);
    const QString killed = qEnvironmentVariable("BRV_KILLED_CLOSE");
    // Checked before any test runs, so a child never starts the tests and cannot start further
    // children.
    if (!killed.isEmpty())
        return runKilledClose(killed);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWorkDatabase test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_workdatabase.moc"
