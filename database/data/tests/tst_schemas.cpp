/*
 * Creates the settings, guide and orders databases on disk, then reads the files back to check
 * their tables, starting rows, file modes and the connections left open. Each test works in its
 * own TestEnv folder, calls the brv creation functions, and inspects the result through
 * SqliteFixture, while BoxCatcher records the message boxes shown on the way. The later tests
 * cover what happens to a file that already stands at the path: replaced, kept after a failure,
 * kept because another program made it, or refused because it is in use. The open connections and
 * the chosen settings connection are shared by the whole process, so cleanup() resets both between
 * tests.
 */
#include "database/data/connections.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/data/tests/boxcatcher.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using brvtest::SqliteFixture;

// The schema texts as the databases must hold them.
#include "database/data/tests/expectedschemas.inc"

class TestSchemas : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void settingsDatabase();
    void settingsFolderWithQuote();
    void guideDatabase();
    void ordersDatabase();
    void recreateReplacesData_data();
    void recreateReplacesData();
    void failedBatchKeepsOldFile();
    void fileMadeMeanwhileIsKept_data();
    void fileMadeMeanwhileIsKept();
    void replaceRefusedWhileAnotherProgramWrites();
    void refusesOpenOrAttachedFile();
    void folderErrors();
    void readOnlyFolderNamesTheFile();
    void fileModes();
    void closeAfterControlsConnection();
    void everyTableAsSpecified();

private:
    static QStringList columns(const QString &file, const QString &table);
};

QStringList TestSchemas::columns(const QString &file, const QString &table)
{
    QStringList result;
    for (const QVariantList &row : SqliteFixture::rows(file, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        result << row.at(1).toString() + QLatin1Char(' ') + row.at(2).toString() + (row.at(5).toInt() ? " PK" : "");
    return result;
}

// Qt Test calls this after each test function and each data row, also when a check has failed. A
// failed check returns from the test at once, skipping any removal of connections written further
// down, so the reset has to be here.
void TestSchemas::cleanup()
{
    brv::removeAllConnections();
    brv::setSettingsConnection(QString());
}

void TestSchemas::settingsDatabase()
{
    brvtest::TestEnv env;
    // The test does not make the folders a and b itself, and the file name has Cyrillic letters.
    const QString file = env.path(QStringLiteral("a/b/База2026.db"));
    BoxCatcher boxes;
    QVERIFY(brv::createSettingsDatabase(file, true));
    QCOMPARE(boxes.count(), 0);
    QVERIFY(brv::openedConnections().isEmpty());

    const QStringList tables = SqliteFixture::tables(file);
    QCOMPARE(tables.size(), 16);
    // SQLite keeps the text of a CREATE TABLE statement nearly as it was written, so this
    // comparison also covers spacing and letter case, such as the "Text" of the last two columns.
    QCOMPARE(SqliteFixture::createText(file, "CurrentFirmService"),
             QStringLiteral("CREATE TABLE CurrentFirmService(ServiceID INTEGER PRIMARY KEY,ServiceType INTEGER,ServiceName TEXT,"
                            "CalcCustom TEXT,CalcNM Text,CalcNI Text)"));
    QCOMPARE(SqliteFixture::createText(file, "CurrentViewItems"),
             QStringLiteral("CREATE TABLE CurrentViewItems(ViewItemCode INTEGER,ViewItemName TEXT)"));
    QCOMPARE(SqliteFixture::createText(file, "CurrentStatus"),
             QStringLiteral("CREATE TABLE CurrentStatus(Operator TEXT,Curs REAL,SaloonID INTEGER,Saloon TEXT)"));
    QCOMPARE(SqliteFixture::createText(file, "CurrentFirm"),
             QStringLiteral("CREATE TABLE CurrentFirm(FirmID INTEGER PRIMARY KEY,IndexF INTEGER,FName TEXT,Director TEXT,"
                            "AdressUr TEXT,AdressFis TEXT,OGRN TEXT,Vidano TEXT,DataVid TEXT,Osnovanie TEXT,Telephon TEXT,"
                            "Bank TEXT,BIK TEXT,BankAdress TEXT,RCount TEXT,KorCount TEXT,OGRNbank TEXT,INN TEXT,KPP TEXT,"
                            "ADD1 TEXT,ADD2 TEXT,ADD3 TEXT,ADD4 TEXT,ADD5 TEXT,PictureN TEXT,PictureData BLOB)"));

    // A count of 0 still requires the table to exist and to be empty. When a starting row is added
    // to a schema, both its count here and the total below have to change.
    const QList<QPair<const char *, int>> counts = {
        {"CurrentPath", 4},     {"CurrentConstr", 5},       {"CurrentVariables", 10}, {"CurrentReports", 11},
        {"CurrentViewItems", 21}, {"CurrentParType", 1},    {"CurrentProtoParType", 4}, {"CurrentCromCode", 9},
        {"CurrentShponDirect", 3}, {"CurrentTDetCalcType", 3}, {"CurrentCalcType", 5}, {"CurrentWStates", 0},
        {"CurrentStatus", 0},   {"CurrentFirm", 0},         {"CurrentFirmService", 0}, {"CurrentSaloons", 0}};
    int total = 0;
    for (const auto &c : counts) {
        const int n = SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM %1").arg(c.first)).toInt();
        QVERIFY2(n == c.second, c.first);
        total += n;
    }
    QCOMPARE(total, 76);

    // The stored paths are absolute, built from the folder of the database file, and end with a
    // slash. The projects folder takes its year from today's date, not from the file name: in 2027
    // it would be "/Проекты2027/" even though the file is called База2026.db.
    const QString folder = QFileInfo(file).absolutePath();
    const QList<QVariantList> paths = SqliteFixture::rows(file, "SELECT Sort,Name,Path,Description FROM CurrentPath ORDER BY Sort");
    QCOMPARE(paths.at(0), (QVariantList{1, "ModelsPath", folder + "/Модели/", QStringLiteral("Путь к моделям")}));
    QCOMPARE(paths.at(1).at(2).toString(), folder + QStringLiteral("/Проекты%1/").arg(QDate::currentDate().year()));
    QCOMPARE(paths.at(2).at(2).toString(), folder + QStringLiteral("/Прототипы/"));
    QCOMPARE(paths.at(3), (QVariantList{4, "EditorPath", "xdg-open", QStringLiteral("Текстовый редактор")}));

    // Joining NULL with || gives NULL for the whole text, hence the IfNull. The null value of SD
    // becomes an empty string, which leaves the blank at the end of "1 SD null ".
    QCOMPARE(SqliteFixture::column(file, "SELECT VarID || ' ' || VarName || ' ' || typeof(VarValue) || ' ' || IfNull(VarValue, '') "
                                         "FROM CurrentVariables WHERE VarName IN ('SD','SZ')"),
             (QVariantList{"1 SD null ", "2 SZ real 3.0"}));
    // The storage class matters for sorting: as integers 7 comes before 10, as text '10' would
    // come before '7'.
    QCOMPARE(SqliteFixture::value(file, "SELECT typeof(Srt) FROM CurrentReports WHERE RepID = 8").toString(), QStringLiteral("integer"));
    // The sort number is separate from the id: report 8 has 10 and report 11 has 13.
    QCOMPARE(SqliteFixture::rows(file, "SELECT RepID,Srt,RepName,Ch,HideRep FROM CurrentReports WHERE RepID IN (7,8,11)"),
             (QList<QVariantList>{{7, 7, "reportSpecDet", 0, 0}, {8, 10, "reportSpec", 0, 0}, {11, 13, "reportAct", 0, 0}}));
    QCOMPARE(SqliteFixture::column(file, "SELECT ViewItemName FROM CurrentViewItems WHERE ViewItemCode IN (0, 17, 20)"),
             (QVariantList{QStringLiteral("Стены"), QStringLiteral("Акссесуары"), QStringLiteral("Надписи")}));
    QCOMPARE(SqliteFixture::value(file, "SELECT CromText FROM CurrentCromCode WHERE CromCode = 5").toString(),
             QStringLiteral("По X - 1. По Y - 2"));

    // Read back through the settings access on its own connection.
    QVERIFY(brv::openDatabase(file));
    // The item lists below take no file argument and read from the connection chosen here, so the
    // file has to be opened and set first. cleanup() undoes both.
    brv::setSettingsConnection(file);
    QList<int> ids;
    QStringList names;
    for (const IdName &p : brv::purposeItems()) {
        ids << p.id;
        names << p.name;
    }
    // The order is part of what is checked, and it is not the order of the ids: 4 comes second.
    QCOMPARE(ids, (QList<int>{1, 4, 2, 3, 5}));
    QCOMPARE(names, (QStringList{"Деталь", "Типоразмер", "Фурнитура", "Обработка", "Аксессуары"}));
    QCOMPARE(brv::calcTypeItems().size(), 5);
    QCOMPARE(brv::calcTypeItems().at(1).name, QStringLiteral("Полный (без запуска Ворпеля)"));
    QCOMPARE(brv::viewItemTypeItems().size(), 21);
    // The codes start at 0, so the last of 21 items has id 20.
    QCOMPARE(brv::viewItemTypeItems().last().id, 20);
}

// The folder path is stored in a row of CurrentPath, and its apostrophe would end an SQL string
// literal early if it were pasted in unescaped. The value read back must hold the single
// apostrophe again, not a doubled one.
void TestSchemas::settingsFolderWithQuote()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("d'Artagnan/settings.db"));
    QVERIFY(brv::createSettingsDatabase(file, true));
    QCOMPARE(SqliteFixture::value(file, "SELECT Path FROM CurrentPath WHERE Name = 'ProtoPath'").toString(),
             QFileInfo(file).absolutePath() + QStringLiteral("/Прототипы/"));
}

void TestSchemas::guideDatabase()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("protos/prototypes.db"));
    QVERIFY(brv::createGuideDatabase(file, true));
    QCOMPARE(SqliteFixture::tables(file).size(), 34);
    // Columns are compared by name, type and key here, so the spacing of the CREATE statement has
    // no influence, unlike the createText() checks.
    QCOMPARE(columns(file, "Proto"),
             (QStringList{"ProtoID INTEGER PK", "ProtoLibName TEXT", "ProtoSort INTEGER", "ProtoName TEXT", "ProtoPic TEXT",
                          "ProtoDMacro TEXT", "ProtoOMacro TEXT"}));
    QCOMPARE(columns(file, "Price"),
             (QStringList{"PriceID INTEGER PK", "ConstrID INTEGER", "MatID INTEGER", "MName TEXT", "UnitsID INTEGER",
                          "CntInUnits REAL", "UnitVes REAL", "Articul TEXT", "Price REAL", "Formula TEXT", "ShpFlag INTEGER",
                          "Ch INTEGER", "N1 REAL", "N2 REAL", "N3 REAL", "S1 TEXT", "S2 TEXT", "S3 TEXT"}));
    QCOMPARE(columns(file, "ViewItems"),
             (QStringList{"ViewItems INTEGER PK", "ViewID INTEGER", "ViewItemCode INTEGER", "TransparencyFlag INTEGER"}));
    QCOMPARE(columns(file, "UserModule"), (QStringList{"UserModuleID INTEGER PK", "MacroData BLOB"}));
    // For the long tables only the number of columns and a few positions are checked here;
    // everyTableAsSpecified() goes through the full lists. Positions count from 0, so mid(7, 3)
    // takes the eighth to tenth columns.
    const QStringList det = columns(file, "ProtoDet");
    QCOMPARE(det.size(), 30);
    QCOMPARE(det.mid(7, 3), (QStringList{"XD TEXT", "YD TEXT", "ZD TEXT"}));
    QCOMPARE(det.last(), QStringLiteral("CB10 TEXT"));
    const QStringList longs = columns(file, "Longs");
    QCOMPARE(longs.size(), 22);
    QCOMPARE(longs.at(6), QStringLiteral("Price REAL"));
    QCOMPARE(longs.last(), QStringLiteral("N15 INTEGER"));

    // typeof() is asked for besides the value because 3000 and 3000.0 could compare as equal once
    // read into Qt, which would hide a change of storage class.
    QCOMPARE(SqliteFixture::rows(file, "SELECT RoomID, Par, typeof(Par) FROM RoomInfo ORDER BY RoomID"),
             (QList<QVariantList>{{1, 3000.0, "real"}, {2, 2000.0, "real"}, {3, 2500.0, "real"}, {200, 2130.0, "real"},
                                  {201, 2230.0, "real"}, {202, 1500.0, "real"}, {203, 1750.0, "real"}, {204, 1850.0, "real"}}));
    QCOMPARE(SqliteFixture::value(file, "SELECT PName FROM RoomInfo WHERE RoomID = 200").toString(),
             QStringLiteral("Уровень навески станд"));
    // The 8 rows of RoomInfo seen above already make up the whole sum, so every other table of a
    // new guide database must be empty.
    int rows = 0;
    for (const QString &table : SqliteFixture::tables(file))
        rows += SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    QCOMPARE(rows, 8);
}

void TestSchemas::ordersDatabase()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("ExpImp.db"));
    QVERIFY(brv::createOrdersDatabase(file, true));
    QCOMPARE(SqliteFixture::tables(file).size(), 19);
    QCOMPARE(SqliteFixture::createText(file, "Customers"),
             QStringLiteral("CREATE TABLE Customers(CustomID INTEGER PRIMARY KEY,CustNum TEXT,CustDate TEXT,Customer TEXT,"
                            "CustName TEXT,PServis REAL,Discount REAL,PredDate TEXT,PredSum REAL,Saloon TEXT,Operator TEXT,"
                            "CatalogID INTEGER,Adress TEXT,Telephone TEXT,FinalDate TEXT,Floor INTEGER, Curs REAL, PDidid REAL, "
                            "PLongs REAL, PAccess REAL,PTexnics REAL,Sborka REAL, Kod TEXT, Dost INTEGER, Obl INTEGER)"));
    QCOMPARE(SqliteFixture::createText(file, "CustomerNSItemDrw"),
             QStringLiteral("CREATE TABLE CustomerNSItemDrw(CustomNSItemDrwID INTEGER PRIMARY KEY,CustomID INTEGER,"
                            "CustomNSItemID INTEGER, DrwNum INTEGER ,DrwName TEXT)"));
    QVERIFY(SqliteFixture::tables(file).contains(QStringLiteral("CustomerNsPars")));

    // Attached to a main connection it is known by its base name.
    const QString main = env.path(QStringLiteral("main.db"));
    // main.db does not exist yet; SQLite makes the file when it is opened for writing.
    QVERIFY(brv::openDatabase(main));
    brv::attachDatabase(main, file);
    // The connection is registered under the path of its file. The false asks Qt not to open it,
    // as it is open already.
    QSqlQuery q(QSqlDatabase::database(main, false));
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM ExpImp.Customers")));
    // SQLite refuses to detach a database while a statement is still reading from it, so the query
    // is released first.
    q.clear();
    brv::detachAllDatabases(main, false);
}

// The numbers are the kinds understood by createKind().
void TestSchemas::recreateReplacesData_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("settings") << 0;
    QTest::newRow("guide") << 1;
    QTest::newRow("orders") << 2;
}

// Lets one data-driven test run against all three creation functions. Any kind other than 0 and 1
// gives the orders database. By default the file is replaced, and the caller is not told whether
// another program made it.
static bool createKind(int kind, const QString &file, bool closeAfter,
                       brv::DatabasePlacing placing = brv::DatabasePlacing::Replace, bool *madeElsewhere = nullptr)
{
    switch (kind) {
    case 0:
        return brv::createSettingsDatabase(file, closeAfter, placing, madeElsewhere);
    case 1:
        return brv::createGuideDatabase(file, closeAfter, placing, madeElsewhere);
    default:
        return brv::createOrdersDatabase(file, closeAfter, placing, madeElsewhere);
    }
}

void TestSchemas::recreateReplacesData()
{
    QFETCH(int, kind);
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("x.db"));
    QVERIFY(createKind(kind, file, true));
    // The marker table goes in between the two creations. If the second one wrote into the
    // existing file and did not replace it, Leftover would still be there.
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE Leftover(x)"), QStringLiteral("INSERT INTO Leftover VALUES(1)")}));
    QVERIFY(createKind(kind, file, true));
    QVERIFY(!SqliteFixture::tables(file).contains(QStringLiteral("Leftover")));
    // Nothing is left beside the file.
    QCOMPARE(QDir(env.path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.db"});
}

void TestSchemas::failedBatchKeepsOldFile()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("keep.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE Old(x)"), QStringLiteral("INSERT INTO Old VALUES(42)")}));
    BoxCatcher boxes;
    // The first batch succeeds and the second fails because table A already exists, so the failure
    // comes after something has been written. The old file must still answer 42 afterwards, and
    // though closeAfter is false, no connection may stay.
    QVERIFY(!brv::createDatabaseFile(file, {{"CREATE TABLE A(x);"}, {"CREATE TABLE A(x);"}}, false));
    // The count is checked before boxes[0] is read: a failed QCOMPARE returns from the test, so
    // the index is not reached with an empty list.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не смогли выполнить SQL запрос:"));
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT x FROM Old")).toInt(), 42);
    QVERIFY(brv::openedConnections().isEmpty()); // no connection left on a removed file
    QCOMPARE(QDir(env.path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.db"});
}

// The rows with closeAfter false check that the caller gets a connection to the file it found, not
// to the one it had begun to build.
void TestSchemas::fileMadeMeanwhileIsKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closeAfter");
    QTest::newRow("settings, kept open") << 0 << false;
    QTest::newRow("guides") << 1 << true;
    QTest::newRow("orders") << 2 << true;
    QTest::newRow("orders, kept open") << 2 << false;
}

// Two programs starting at once both find the database missing; the one that makes it first
// goes on writing into it, and the other must use that file rather than rename its own over
// it (the first one's orders would go into a file nobody sees).
void TestSchemas::fileMadeMeanwhileIsKept()
{
    QFETCH(int, kind);
    QFETCH(bool, closeAfter);
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("new.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE Made(x)")}));
    {
        // The inner block makes the QSqlDatabase handle go out of scope before removeDatabase(),
        // which Qt requires; otherwise it warns that the connection is still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        BoxCatcher boxes;
        // The flag starts with the opposite of the expected value, so a call that never sets it
        // fails the check. The second half of the test does the same with true.
        bool madeElsewhere = false;
        QVERIFY(createKind(kind, file, closeAfter, brv::DatabasePlacing::IfMissing, &madeElsewhere));
        QVERIFY(madeElsewhere);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(brv::openedConnections().contains(file), !closeAfter);
        // This handle was opened before the creation call. Had another file been renamed over
        // new.db, the row would have gone into the replaced file, and reading new.db by its name
        // below would not find the 1.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO Made VALUES(1)")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    // In the rows that keep the database open this closes our connection before the file and its
    // folder are examined.
    brv::removeConnection(file);
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT x FROM Made")).toInt(), 1);
    QCOMPARE(QDir(env.path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"new.db"});
    // Where nothing stands yet, the new database is placed.
    const QString fresh = env.path(QStringLiteral("fresh.db"));
    bool madeElsewhere = true;
    QVERIFY(createKind(kind, fresh, true, brv::DatabasePlacing::IfMissing, &madeElsewhere));
    QVERIFY(!madeElsewhere);
    QVERIFY(!SqliteFixture::tables(fresh).isEmpty());
}

// "Создать новую базу" over a file: refused while another program is writing in it; an idle
// connection holds no lock and cannot be seen, so the file is then replaced as asked.
void TestSchemas::replaceRefusedWhileAnotherProgramWrites()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("held.db"));
    QVERIFY(SqliteFixture::create(file, {QStringLiteral("CREATE TABLE Held(x)")}));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery query(other);
        // IMMEDIATE takes the write lock at once, whereas a plain BEGIN takes none until a
        // statement needs it. The uncommitted row then keeps the transaction in the state of a
        // program in the middle of writing.
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Held VALUES(7)")));
        {
            // The catcher has its own block so that the box of the refused attempt is not counted
            // with those of the second attempt.
            BoxCatcher boxes;
            QVERIFY(!brv::createOrdersDatabase(file, true));
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.boxes[0].text,
                     QStringLiteral("База данных занята другой программой и не может быть создана заново:\n%1.").arg(file));
        }
        QVERIFY(query.exec(QStringLiteral("COMMIT")));
        // The refused attempt must have left both the file and the other transaction alone: the
        // commit goes through and the 7 can be read.
        QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT x FROM Held")).toInt(), 7);
        query.finish();
        BoxCatcher boxes;
        // The other connection is still open here but idle, with its transaction committed and its
        // query finished, so nothing stands in the way of replacing the file.
        QVERIFY(brv::createOrdersDatabase(file, true));
        QCOMPARE(boxes.count(), 0);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    QVERIFY(SqliteFixture::tables(file).contains(QStringLiteral("Customers")));
}

// Covers both ways a file can be in use within this process: main.db is a connection of its own,
// while prototypes.db is only attached to it. Both creation calls must be refused with a box.
void TestSchemas::refusesOpenOrAttachedFile()
{
    brvtest::TestEnv env;
    const QString main = env.path(QStringLiteral("main.db"));
    const QString guide = env.path(QStringLiteral("prototypes.db"));
    QVERIFY(brv::createSettingsDatabase(main, false));
    QVERIFY(brv::createGuideDatabase(guide, true));
    brv::attachDatabase(main, guide);
    BoxCatcher boxes;
    QVERIFY(!brv::createSettingsDatabase(main, true));
    // The leading "./" names the same file in another spelling, so the refusal must not depend on
    // the path being written as it was when attached.
    QVERIFY(!brv::createGuideDatabase(env.path(QStringLiteral("./prototypes.db")), true));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    // The counts of 16 and 34 tables are those of the complete schemas, so neither file was
    // emptied or replaced.
    QCOMPARE(SqliteFixture::tables(main).size(), 16);
    QCOMPARE(SqliteFixture::tables(guide).size(), 34);
    brv::detachAllDatabases(main, false);
}

void TestSchemas::folderErrors()
{
    brvtest::TestEnv env;
    // A regular file stands where a folder is needed, so plain/sub cannot be created whatever the
    // permissions are.
    QVERIFY(env.writeFile(QStringLiteral("plain"), "not a folder"));
    const QString file = env.path(QStringLiteral("plain/sub/new.db"));
    BoxCatcher boxes;
    QVERIFY(!brv::createOrdersDatabase(file, true));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Критическая ошибка"));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не удается создать каталог для записи ."));
    // The box announces the end of the application, yet the creation function itself returns false
    // and the test goes on.
    QCOMPARE(boxes.boxes[0].informative, QStringLiteral("Работа приложения будет завершена."));
    QVERIFY(boxes.boxes[0].detailed.contains(env.path(QStringLiteral("plain/sub"))));
}

void TestSchemas::readOnlyFolderNamesTheFile()
{
    brvtest::TestEnv env;
    const QString folder = env.path(QStringLiteral("Проекты"));
    QVERIFY(QDir().mkpath(folder));
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // made in it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    BoxCatcher boxes;
    {
        brvtest::PermissionsHonoured honoured;
        QVERIFY(!brv::createOrdersDatabase(folder + QStringLiteral("/customers.db"), true));
    }
    // The write permission is given back before the remaining checks, because a failed one returns
    // from the test and would leave a folder whose contents cannot be deleted.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Критическая ошибка"));
    // Not "cannot create the folder": the folder is there, the file is what failed.
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не удается создать файл базы данных:\n%1/customers.db").arg(folder));
    QVERIFY(boxes.boxes[0].informative.contains(folder));
    // A failed attempt must leave no partly written file in the folder, hidden or not.
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestSchemas::fileModes()
{
    brvtest::TestEnv env;
    const QString fresh = env.path(QStringLiteral("fresh.db"));
    const QString kept = env.path(QStringLiteral("kept.db"));
    {
        // The mask has to be in place before the files are made, since it takes effect at the
        // moment a file is created.
        brvtest::UmaskSet mask(002);
        QVERIFY(brv::createGuideDatabase(fresh, true));
        QVERIFY(SqliteFixture::create(kept, {QStringLiteral("CREATE TABLE Old(x)")}));
        // Mode 0640 differs from the 0664 that a new file gets under this mask, so the check below
        // can tell a kept mode from a fresh one.
        QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(brv::createOrdersDatabase(kept, true));
    }
    // A new file gets what the umask leaves of read and write for all, as any file made there.
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    // Worked out: 0666 without the bits of 002 is 0664, read and write for owner and group, read
    // only for others.
    QCOMPARE(brvtest::modeBits(fresh), rw | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
    // A rewrite keeps the mode of the file it replaces.
    QCOMPARE(brvtest::modeBits(kept), rw | QFile::ReadGroup);
    QVERIFY(SqliteFixture::tables(kept).contains(QStringLiteral("Customers")));
}

// With closeAfter false the connection stays registered under the file path, and execSql() can use
// it by that name straight away. It is removed before the second creation, so that the empty list
// at the end speaks for h.db alone.
void TestSchemas::closeAfterControlsConnection()
{
    brvtest::TestEnv env;
    const QString file = env.path(QStringLiteral("g.db"));
    QVERIFY(brv::createGuideDatabase(file, false));
    QCOMPARE(brv::openedConnections(), QStringList{file});
    QVERIFY(brv::execSql(QStringLiteral("INSERT INTO Units(UnitsName) VALUES('шт')"), file));
    brv::removeConnection(file);
    QVERIFY(brv::createGuideDatabase(env.path(QStringLiteral("h.db")), true));
    QVERIFY(brv::openedConnections().isEmpty());
}

void TestSchemas::everyTableAsSpecified()
{
    brvtest::TestEnv env;
    const QString settings = env.path(QStringLiteral("s.db"));
    const QString guide = env.path(QStringLiteral("g.db"));
    const QString orders = env.path(QStringLiteral("o.db"));
    QVERIFY(brv::createSettingsDatabase(settings, true));
    QVERIFY(brv::createGuideDatabase(guide, true));
    QVERIFY(brv::createOrdersDatabase(orders, true));

    // In the order of creation.
    auto createTexts = [](const QString &file) {
        QStringList texts;
        // Only tables are selected, so an index would not appear in the list. The texts are
        // compared as whole lists, so a missing, extra or moved table fails as well as a changed
        // one.
        for (const QVariant &v : SqliteFixture::column(file, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")))
            texts << v.toString();
        return texts;
    };
    QStringList expected;
    for (const char *s : kSettingsCreates)
        expected << QString::fromUtf8(s);
    QCOMPARE(createTexts(settings), expected);
    expected.clear();
    for (const char *s : kOrdersCreates)
        expected << QString::fromUtf8(s);
    QCOMPARE(createTexts(orders), expected);

    QStringList tablesInOrder;
    // An entry has the form "UserModule: UserModuleID INTEGER PK,MacroData BLOB". The part before
    // the first ": " is the table, and the rest must equal the joined result of columns(). A table
    // missing from the file gives an empty text and fails here.
    for (const char *entry : kGuideColumns) {
        const QString line = QString::fromUtf8(entry);
        const QString table = line.section(QStringLiteral(": "), 0, 0);
        tablesInOrder << table;
        QCOMPARE(columns(guide, table).join(QLatin1Char(',')), line.section(QStringLiteral(": "), 1));
    }
    // The loop proves that the listed tables exist; the equal count then shows that the file has
    // no table outside the list.
    QCOMPARE(SqliteFixture::column(guide, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")).size(),
             tablesInOrder.size());
}

QTEST_MAIN(TestSchemas)
#include "tst_schemas.moc"
