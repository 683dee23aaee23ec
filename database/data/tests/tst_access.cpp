/*
 * Checks the brv:: lookups, order functions and prototype copying against real SQLite files that
 * are built anew for each test. init creates a settings, a guide and an orders database, attaches
 * the last two to the connection of the first and gives that one connection name to all three
 * roles. Tests insert rows through exec or addPrototype, call a brv:: function and compare its
 * answer, or read the files back with SqliteFixture. The connection names and paths are
 * process-wide state, so cleanup resets the names after each test. Where a message box is expected
 * or must be ruled out, a BoxCatcher is alive to answer it.
 */
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/prototypecopy.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/data/tests/boxcatcher.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QSqlDatabase>
#include <QtTest>

#include <memory>

using brvtest::SqliteFixture;

// A settings database with the guide and orders databases attached, as the program runs.
class TestAccess : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each test function, and once per data row too, so
    // the rows of createOrderKeys do not see each other's customers. The test slots run in the
    // order in which they are declared.
    void init();
    void cleanup();
    void defaultsWithoutConnection();
    void settingsLookups();
    void statusAndWindowStates();
    void services();
    void constantsAndUserModule();
    void guideLookups();
    void failedQueryIsNotAnEmptyLibrary();
    void createOrderKeys_data();
    void createOrderKeys();
    void orderStatements();
    void orderSpecification();
    void orderLookups();
    void copyIntoSameLibrary();
    void copyIntoOtherLibrary();
    void copyMissingPrototypeFails();
    void deleteReportsAndKeepsSharedFiles();

private:
    // The path of the settings file doubles as the connection name. SQLite looks up an unqualified
    // table name in the main database and then in the attached ones, so this one call can fill
    // Proto in the guide file and Customers in the orders file. Wrap it in QVERIFY, or a failed
    // insert only shows up later as a wrong lookup.
    bool exec(const QString &sql) { return brv::execSql(sql, m_main); }
    // Returns the ProtoID of the new row. Ids count up from 1 across all libraries, which lets
    // tests write literal ids into the child tables they fill by hand.
    int addPrototype(const QString &lib, const QString &name, const QString &pic, const QString &dmacro, const QString &omacro);
    // Owns the test's folder. The three paths below are made from it in init, so they lead
    // somewhere only until cleanup resets it.
    std::unique_ptr<brvtest::TestEnv> m_env;
    QString m_main, m_guide, m_orders;
};

// The order matters: the environment comes first because the paths are taken from it, the files
// must exist before they are attached, and the connection names are set last, once there is a
// connection that reaches all three schemas. The Cyrillic file and folder names also make every
// test run over non-ASCII paths.
void TestAccess::init()
{
    m_env.reset(new brvtest::TestEnv);
    m_main = m_env->path(QStringLiteral("База.db"));
    m_guide = m_env->path(QStringLiteral("Прототипы/prototypes.db"));
    m_orders = m_env->path(QStringLiteral("Проекты/customers.db"));
    QVERIFY(brv::createSettingsDatabase(m_main, false));
    QVERIFY(brv::createGuideDatabase(m_guide, true));
    QVERIFY(brv::createOrdersDatabase(m_orders, true));
    brv::setSettingsDbPath(m_main);
    brv::setProtoPath(m_env->path(QStringLiteral("Прототипы/")));
    brv::attachDatabase(m_main, m_guide);
    brv::attachDatabase(m_main, m_orders);
    // All three roles get the same name, so a statement for the guide or the orders runs on the
    // settings connection and finds its tables through the attached files. Giving the roles
    // different names here would need a separate open connection for each.
    brv::setSettingsConnection(m_main);
    brv::setGuideConnection(m_main);
    brv::setOrdersConnection(m_main);
}

// Detaching goes by m_main and not by the configured names, because defaultsWithoutConnection has
// already emptied those. The connections are removed before the environment is reset, so that no
// connection still holds a file when its folder goes.
void TestAccess::cleanup()
{
    brv::detachAllDatabases(m_main, false);
    brv::removeAllConnections();
    brv::setSettingsConnection(QString());
    brv::setGuideConnection(QString());
    brv::setOrdersConnection(QString());
    m_env.reset();
}

// The id is read through the guide file itself, while the row is inserted through the settings
// connection, so the insert has to be committed before a following call asks for the next id. The
// values are bound, which lets a library such as O'Brien pass unescaped.
int TestAccess::addPrototype(const QString &lib, const QString &name, const QString &pic, const QString &dmacro,
                             const QString &omacro)
{
    const int id = SqliteFixture::value(m_guide, QStringLiteral("SELECT IfNull(MAX(ProtoID),0)+1 FROM Proto")).toInt();
    brv::execSqlBatch(brv::SqlBatch{{"INSERT INTO Proto VALUES(?,?,(SELECT IfNull(MAX(ProtoSort),0)+1 FROM Proto WHERE ProtoLibName = ?),?,?,?,?)",
                                     {id, lib, lib, name, pic, dmacro, omacro}}},
                      m_main);
    // The insert's result is not checked here: QVERIFY holds a plain return and cannot be used in
    // a function that returns a value. A test sees a failed insert through the lookups that
    // follow.
    return id;
}

// Clears the names that init has set and checks the answer each function falls back to. Callers
// rely on these shapes: the requisites still have 24 entries and the status still has four, so
// indexing into them works with no database at all.
void TestAccess::defaultsWithoutConnection()
{
    brv::setSettingsConnection(QString());
    brv::setGuideConnection(QString());
    brv::setOrdersConnection(QString());
    QCOMPARE(brv::firmName(), QString());
    QCOMPARE(brv::firmRequisites(), QStringList(QVector<QString>(24).toList()));
    // The second entry is the rate, which starts as the text 1, and currentStatusValues turns it
    // into 1.0. Multiplying a price by the default rate therefore leaves it as it is.
    QCOMPARE(brv::currentStatus(), (QStringList{"", "1", "", ""}));
    QCOMPARE(brv::currentStatusValues().rate, 1.0);
    QVERIFY(brv::purposeItems().isEmpty());
    // Building the statements needs no connection, since the caller runs them. Two come back, and
    // they are meant to be run as one batch so that the old status is not lost without the new one
    // being stored.
    QCOMPARE(brv::saveCurrentStatus({"1", "2", "3", "x"}).size(), 2);
    QCOMPARE(brv::paramTypeId(QStringLiteral("Размер")), 0);
    QVERIFY(!brv::isLibraryEmpty(QStringLiteral("any"))); // no answer is no proof of emptiness
    QVERIFY(brv::createOrder().isNull());
    QCOMPARE(brv::buildConstantsScript(), QString());
}

// Lookups that are served by the settings tables, each checked with rows whose ids or order would
// show a mix-up.
void TestAccess::settingsLookups()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoParGroups VALUES(1, 1, 'A')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoParGroups VALUES(2, 2, 'B')")));
    const QList<IdName> types = brv::paramTypeItems();
    // Four built-in types come first and the two parameter groups follow. A group appears under
    // its negated id with its name in brackets, so group 2 named B becomes -2 and [B] and cannot
    // collide with a built-in type.
    QCOMPARE(types.size(), 6);
    QCOMPARE(types.at(0), IdName(1, QStringLiteral("Размер")));
    QCOMPARE(types.at(3), IdName(4, QStringLiteral("Набор значений")));
    QCOMPARE(types.at(4), IdName(-1, QStringLiteral("[A]")));
    QCOMPARE(types.at(5), IdName(-2, QStringLiteral("[B]")));
    QCOMPARE(brv::paramTypeId(QStringLiteral("Количество")), 2);
    QCOMPARE(brv::paramTypeId(QStringLiteral("[B]")), -2);
    // 0 stands for an unknown name. It is free for that because the built-in types count from 1
    // upwards and the groups from -1 downwards.
    QCOMPARE(brv::paramTypeId(QStringLiteral("нет такого")), 0);
    QCOMPARE(brv::paramTypeId(QStringLiteral("x")), 0);

    // Without a firm the list still holds one block of 24 empty strings. With firms it holds one
    // such block for each, end to end.
    QCOMPARE(brv::firmRequisites(), QStringList(QVector<QString>(24).toList()));
    QVERIFY(exec(QStringLiteral("INSERT INTO CurrentFirm(FirmID, IndexF, FName, PictureN) VALUES(1, 123, 'ООО Ромашка', 'logo.png')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO CurrentFirm(FirmID, FName) VALUES(2, 'Второй')")));
    const QStringList req = brv::firmRequisites();
    // Two firms give 2 * 24 = 48 entries. Field f of firm n, both counted from 0, is at n * 24 +
    // f, so the second firm's name, field 1, is at 25, and the first firm's picture closes its
    // block at 23. Adding a requisite would shift every index after it.
    QCOMPARE(req.size(), 48);
    QCOMPARE(req.at(0), QStringLiteral("123"));
    QCOMPARE(req.at(1), QStringLiteral("ООО Ромашка"));
    QCOMPARE(req.at(23), QStringLiteral("logo.png"));
    QCOMPARE(req.at(25), QStringLiteral("Второй"));
    QCOMPARE(brv::firmName(), QStringLiteral("ООО Ромашка"));

    QVERIFY(exec(QStringLiteral("INSERT INTO CurrentSaloons VALUES(5, 'Второй', '', '')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO CurrentSaloons VALUES(2, 'Первый', '', '')")));
    // The salons were inserted as 5 and then 2, but the keys come back in ascending order.
    QCOMPARE(brv::salonItems().keys(), (QList<int>{2, 5}));
    QCOMPARE(brv::edgeCodeItems().size(), 9);
    QCOMPARE(brv::veneerDirectionItems().at(2), IdName(2, QStringLiteral("Вдоль Y")));
    QCOMPARE(brv::sizeTypeCalcItems().size(), 3);
    QCOMPARE(brv::libParamTypeItems(), (QList<IdName>{IdName(1, QStringLiteral("Материал"))}));
}

// The status is a single row that each save replaces, and the window states are a cached copy of a
// table. Both are checked for what a second write or load does to the first.
void TestAccess::statusAndWindowStates()
{
    QCOMPARE(brv::currentStatus(), (QStringList{"", "1", "", ""}));
    // The salon name carries apostrophes to show that the value reaches the table unchanged and
    // does not end the SQL text early.
    QVERIFY(brv::execSqlBatch(brv::saveCurrentStatus({"2", "75.5", "3", "Салон 'Уют'"}), m_main));
    QCOMPARE(brv::currentStatus(), (QStringList{"2", "75.5", "3", "Салон 'Уют'"}));
    QVERIFY(brv::execSqlBatch(brv::saveCurrentStatus({"1", "80", "4", "x"}), m_main));
    // Still one row after the second save: the new status takes the place of the old one and is
    // not added beside it.
    QCOMPARE(SqliteFixture::value(m_main, "SELECT count(*) FROM CurrentStatus").toInt(), 1);
    const brv::CurrentStatus status = brv::currentStatusValues();
    QCOMPARE(status.operatorPlace, 1);
    QCOMPARE(status.rate, 80.0);
    QCOMPARE(status.salonId, 4);
    QCOMPARE(status.salon, QStringLiteral("x"));
    // Numbers past what they mean, or no numbers, are no operator, rate or salon, never wrapped.
    QVERIFY(brv::execSqlBatch(brv::saveCurrentStatus({"4294967297", "abc", "4294967301", ""}), m_main));
    // 4294967297 is 2^32 + 1 and 4294967301 is 2^32 + 5. Cut down to 32 bits they would become
    // operator 1 and salon 5, which look valid, so the conversion has to refuse them and give 0.
    // The text abc gives rate 0 and not the default of 1.
    const brv::CurrentStatus refused = brv::currentStatusValues();
    QCOMPARE(refused.operatorPlace, 0);
    QCOMPARE(refused.rate, 0.0);
    QCOMPARE(refused.salonId, 0);
    QVERIFY(brv::execSqlBatch(brv::saveCurrentStatus({"1", "80", "4", "x"}), m_main));

    // Seeds the cache with a state that the table does not have. Loading has to replace the cache
    // and not merge into it, so the empty table must leave it empty.
    brv::setWindowStates({{1, 2}});
    brv::loadWindowStates();
    QVERIFY(brv::windowStates().isEmpty());
    QVERIFY(exec(QStringLiteral("INSERT INTO CurrentWStates VALUES(3, 2)")));
    brv::loadWindowStates();
    QCOMPARE(brv::windowState(brv::WindowProtoGuide), 2);
    // A window that has no row in the table reports state 0.
    QCOMPARE(brv::windowState(brv::WindowCustom), 0);
}

// One table holds four kinds of service, told apart by its second column: 0 is a delivery, 1 the
// price per kilometre, 2 the lifting and 3 an installation. Each function picks its own kind and
// hands the results back through its reference arguments.
void TestAccess::services()
{
    QStringList names;
    QList<double> prices;
    // The preset 7 shows that a table without a per-kilometre row leaves the caller's value alone.
    double perKm = 7;
    brv::deliveryServices(names, prices, perKm);
    QCOMPARE(perKm, 7.0);
    QVERIFY(names.isEmpty());
    // The second delivery has a word where its price belongs, and the last installation has the
    // formula 0. Neither may be dropped, because names and values are returned as parallel lists.
    for (const char *sql : {"INSERT INTO CurrentFirmService VALUES(1, 0, 'Город', '500', '', '')",
                            "INSERT INTO CurrentFirmService VALUES(2, 0, 'Срочно', 'дорого', '', '')",
                            "INSERT INTO CurrentFirmService VALUES(3, 1, '', '12.5', '', '')",
                            "INSERT INTO CurrentFirmService VALUES(4, 2, '', 'A*0.01', 'E*0.02', '')",
                            "INSERT INTO CurrentFirmService VALUES(5, 3, 'Сборка', 'A*0.1', 'M1', 'I1')",
                            "INSERT INTO CurrentFirmService VALUES(6, 3, 'Без', '0', 'M2', 'I2')"})
        QVERIFY(exec(QString::fromUtf8(sql)));
    brv::deliveryServices(names, prices, perKm);
    QCOMPARE(perKm, 12.5);
    QCOMPARE(names, (QStringList{"Город", "Срочно"}));
    // The price that is not a number becomes 0.0 and keeps its place, so prices.at(1) still
    // belongs to names.at(1). Skipping the row in one list alone would pair later names with wrong
    // prices.
    QCOMPARE(prices, (QList<double>{500.0, 0.0}));
    QCOMPARE(brv::liftingFormula(), QStringLiteral("A*0.01"));
    QStringList installNames, formulas;
    brv::installationServices(installNames, formulas);
    QCOMPARE(installNames, (QStringList{"Сборка", "Без"}));
    QCOMPARE(formulas, (QStringList{"A*0.1", "0"}));
    QString lifting;
    QStringList install, manufacture;
    // The bonus columns are read differently by kind: the lifting rate E*0.02 is in the fifth
    // value of its row, while an installation has its manufacture rate in the fifth and its
    // install rate in the sixth. The argument order is install before manufacture, the reverse of
    // the table.
    brv::serviceBonusRates(lifting, install, manufacture);
    QCOMPARE(lifting, QStringLiteral("E*0.02"));
    QCOMPARE(install, (QStringList{"I1", "I2"}));
    QCOMPARE(manufacture, (QStringList{"M1", "M2"}));
}

// Covers two pieces of user-supplied script: the constants, which are turned into a line of
// declarations, and the macro module, which is stored as raw bytes.
void TestAccess::constantsAndUserModule()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO Constants VALUES(1, 1, 'A', 1.5, '')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Constants VALUES(2, 2, 'B', 2, '')")));
    // Each constant becomes its own declaration, followed by a semicolon and a space, and that
    // space also ends the last one. A number held as text is accepted too, as the 600 added next
    // shows.
    QCOMPARE(brv::buildConstantsScript(), QStringLiteral("const A = 1.5; const B = 2; "));
    QVERIFY(exec(QStringLiteral("INSERT INTO Constants VALUES(3, 3, 'C', '600', '')")));
    QVERIFY(brv::buildConstantsScript().endsWith(QStringLiteral("const C = 600; ")));
    // Rows that would stop the whole script are left out of it.
    for (const char *row : {"(4, 4, 'bad name', 1, '')", "(5, 5, '', 1, '')", "(6, 6, '2x', 1, '')",
                            "(7, 7, 'var', 1, '')", "(8, 8, 'D', NULL, '')", "(9, 9, 'E', 'abc', '')",
                            "(10, 10, 'A', 3, '')", "(11, 11, '$F_1', 4, '')", "(12, 12, 'G', 'inf', '')",
                            "(13, 13, 'H', 'nan', '')", "(14, 14, 'K', '1e999', '')"})
        QVERIFY(exec(QStringLiteral("INSERT INTO Constants VALUES") + QLatin1String(row)));
    // Of the eleven rows only $F_1 is kept. The others have a name that is no identifier or is a
    // reserved word, a value that is NULL, no number or not finite (1e999 overflows), or repeat
    // the name A. A second const A would be a redeclaration, so the first one, 1.5, stays.
    QCOMPARE(brv::buildConstantsScript(), QStringLiteral("const A = 1.5; const B = 2; const C = 600; const $F_1 = 4; "));

    // Loading is repeated on purpose: however often an empty module is read, the table must end up
    // with exactly one row for it.
    QCOMPARE(brv::loadUserModule(1), QByteArray());
    QCOMPARE(brv::loadUserModule(1), QByteArray());
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM UserModule").toInt(), 1);
    // The bytes 0xff, 0xfe and 0x80 are not valid UTF-8 here, and the length of 21 takes in the
    // literal's terminating zero after the 20 written bytes. A module that passed through a string
    // conversion, or stopped at the zero, would not compare equal.
    const QByteArray bytes("\xff\xfe function f() {}\n\x80", 21);
    // Has to be alive before the save that fails below: its timer fires inside the message box's
    // own event loop and clicks the button. With no catcher the box would wait for a user.
    BoxCatcher boxes;
    QVERIFY(brv::saveUserModule(1, bytes));
    QCOMPARE(brv::loadUserModule(1), bytes);
    QCOMPARE(boxes.count(), 0);
    // A module without its row is reported, not taken as saved.
    QVERIFY(!brv::saveUserModule(7, bytes));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не смогли записать пользовательские макросы."));
    // The refused save for module 7 did not insert a row either, so a save changes an existing row
    // and does not create one.
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM UserModule").toInt(), 1);
}

// One shared set of guide rows serves all the lookups below. It has a normal library, a shared one
// without a subfolder, and one with an apostrophe in its name and NULL as its shared flag, so
// quoting and empty fields are tested along with the plain case.
void TestAccess::guideLookups()
{
    for (const char *sql : {
             "INSERT INTO ProtoLib VALUES(1, 2, 'kupe', 'Купе', 'Шкафы-купе/', 0)",
             "INSERT INTO ProtoLib VALUES(2, 1, 'share', 'Общие', '', 1)",
             "INSERT INTO ProtoLib VALUES(3, 3, 'O''Brien', 'Кавычка', 'q/', NULL)",
             "INSERT INTO Catalogs VALUES(1, 1, 'Каталог', '', '', '', 1)",
             "INSERT INTO Catalogs VALUES(2, 2, 'Другой', '', '', '', 3)",
             "INSERT INTO Units VALUES(1, 'шт', 1, '')",
             "INSERT INTO Units VALUES(2, 'м2', 0.01, '')",
             "INSERT INTO Materials VALUES(1, 'ЛДСП')",
             "INSERT INTO Materials VALUES(2, 'МДФ')",
             "INSERT INTO Price(PriceID, ConstrID, MatID, MName, UnitsID, Price, ShpFlag) VALUES(1, 1, 2, 'МДФ белый', 2, 10, 1)",
             "INSERT INTO Price(PriceID, ConstrID, MatID, MName, UnitsID, Price, ShpFlag) VALUES(2, 1, 1, 'ЛДСП дуб', 2, 5, 0)",
             "INSERT INTO Price(PriceID, ConstrID, MatID, MName, UnitsID, Price, ShpFlag) VALUES(3, 1, 1, 'ЛДСП бук', 2, 6, 0)",
             "INSERT INTO Price(PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES(4, 2, 1, 'Петля ''Blum''', 1, 3)",
             "INSERT INTO ProtoLibParam VALUES(1, 1, 2, 'Корпус', 1, 1)",
             "INSERT INTO ProtoLibParam VALUES(2, 1, 1, 'Фасад', 1, 1)",
             "INSERT INTO ProtoLibParam VALUES(3, 1, 1, 'Петли', 1, 2)",
             "INSERT INTO ProtoLibParam VALUES(4, 3, 1, 'Кв', 1, 2)",
             "INSERT INTO ProtoLibParamMatConnect VALUES(1, 1, 2)",
             "INSERT INTO ProtoLibParamMatConnect VALUES(2, 1, 1)",
         })
        QVERIFY(exec(QString::fromUtf8(sql)));
    // The Proto table starts empty, so these get the ids 1, 2 and 3. The second has neither
    // picture nor macro, which is the case that the path functions must answer with an empty
    // string.
    const int p1 = addPrototype("kupe", "Шкаф", "s.png", "calc", "");
    const int p2 = addPrototype("share", "Полка", "", "", "");
    const int p3 = addPrototype("O'Brien", "Кв", "", "", "");

    QCOMPARE(brv::protoSubPath(QStringLiteral("kupe")), QStringLiteral("Шкафы-купе/"));
    // QCOMPARE treats a null and an empty QString as equal, so a library without a subfolder and
    // an unknown library look the same to the caller.
    QCOMPARE(brv::protoSubPath(QStringLiteral("share")), QString());
    QCOMPARE(brv::protoSubPath(QStringLiteral("nothing")), QString());
    QCOMPARE(brv::protoSubPath(QStringLiteral("O'Brien")), QStringLiteral("q/"));
    QCOMPARE(brv::catalogLibraryName(1), QStringLiteral("kupe"));
    QCOMPARE(brv::protoLibraryName(p1), QStringLiteral("kupe"));
    QCOMPARE(brv::protoName(p2), QStringLiteral("Полка"));
    QVERIFY(!brv::isLibraryEmpty(QStringLiteral("O'Brien")));
    // An unknown library counts as empty when the query succeeds and finds no prototypes. A query
    // that fails gives the opposite answer, as failedQueryIsNotAnEmptyLibrary shows.
    QVERIFY(brv::isLibraryEmpty(QStringLiteral("nothing")));
    QVERIFY(brv::isLibraryShared(QStringLiteral("share")));
    QVERIFY(!brv::isLibraryShared(QStringLiteral("kupe")));
    // The shared flag of this library is NULL, which is read as not shared.
    QVERIFY(!brv::isLibraryShared(QStringLiteral("O'Brien")));
    QVERIFY(!brv::isLibraryShared(QStringLiteral("nothing")));
    // Goes from the material name to its price row and from there to the unit: this board has unit
    // 2, whose rounding is 0.01.
    QCOMPARE(brv::unitsRoundingByMaterialName(QStringLiteral("ЛДСП дуб")), 0.01);
    QCOMPARE(brv::unitsRounding(1), 1.0);
    QCOMPARE(brv::priceUnitsId(1), QStringLiteral("2"));
    QCOMPARE(brv::priceMaterialName(4), QStringLiteral("Петля 'Blum'"));
    QCOMPARE(brv::priceVeneerFlag(1), 1);
    QString units, price;
    QVERIFY(brv::priceByMaterialName(QStringLiteral("Петля 'Blum'"), units, price));
    QCOMPARE(units, QStringLiteral("1"));
    QCOMPARE(price, QStringLiteral("3"));
    QVERIFY(!brv::priceByMaterialName(QStringLiteral("нет"), units, price));

    // The path is the library's subfolder, then its name, then .db, relative to the prototype
    // folder. protoLibraryFiles below gives the same file with protoPath in front.
    QCOMPARE(brv::protoLibraryFileName(p1), QStringLiteral("Шкафы-купе/kupe.db"));
    QCOMPARE(brv::protoMacroFile(p1, "/f/"), QStringLiteral("/f/Шкафы-купе/calc.smac"));
    // An empty macro name has to give an empty path. Joining the parts regardless would yield a
    // path that ends in a bare .smac.
    QCOMPARE(brv::protoMacroFile(p2, "/f/"), QString());
    QCOMPARE(brv::protoPicturePath(p1), QStringLiteral("Шкафы-купе/s.png"));
    QCOMPARE(brv::protoLibraryFiles(p1), QStringList{brv::protoPath() + QStringLiteral("Шкафы-купе/kupe.db")});
    // Catalogue 1 points at library 1, yet the shared library's file is listed too. share.db comes
    // before the catalogue's own file, in line with the sort values 1 and 2 of the two libraries.
    QCOMPARE(brv::catalogLibraryFiles(1),
             (QStringList{brv::protoPath() + QStringLiteral("share.db"), brv::protoPath() + QStringLiteral("Шкафы-купе/kupe.db")}));

    // Prices of each allowed material type, by name within the type.
    QCOMPARE(brv::paramPriceItems(1), (QList<IdName>{IdName(1, "МДФ белый"), IdName(3, "ЛДСП бук"), IdName(2, "ЛДСП дуб"),
                                                      IdName(4, "Петля 'Blum'")}));
    // Unlike paramPriceItems(1), this leaves out price 4, whose ConstrID is 2, and sorts by name
    // across the material types. That is why the MDF board, first in the list above, is last here.
    QCOMPARE(brv::partPriceItems(), (QList<IdName>{IdName(3, "ЛДСП бук"), IdName(2, "ЛДСП дуб"), IdName(1, "МДФ белый")}));
    QCOMPARE(brv::fittingPriceItems().size(), 1);
    QCOMPARE(brv::materialTypeItems(QStringLiteral("1")).size(), 2);
    // The order follows the sort column and not the id: parameter 2 has sort 1 and parameter 1 has
    // sort 2. Parameter 3 is absent because its last column marks it as a fitting.
    QCOMPARE(brv::libPartParamItems(QStringLiteral("kupe")), (QList<IdName>{IdName(2, "Фасад"), IdName(1, "Корпус")}));
    // Asking by prototype must give the same list as asking by the library that the prototype
    // belongs to.
    QCOMPARE(brv::protoFittingParamItems(p1), brv::libFittingParamItems(QStringLiteral("kupe")));
    QCOMPARE(brv::libFittingParamItems(QStringLiteral("O'Brien")), (QList<IdName>{IdName(4, "Кв")}));
    QCOMPARE(brv::protoFittingParamItems(p3), (QList<IdName>{IdName(4, "Кв")}));
    // Shared libraries' prototypes come with every catalogue, even one that does not exist.
    QCOMPARE(brv::catalogProtoItems(1), (QList<IdName>{IdName(p2, "Полка"), IdName(p1, "Шкаф")}));
    QCOMPARE(brv::catalogProtoItems(99), (QList<IdName>{IdName(p2, "Полка")}));
    QCOMPARE(brv::catalogItems().size(), 2);
    QCOMPARE(brv::protoLibraryItems().first(), IdName(2, "share"));
}

// Guards the meaning of the answer: true has to mean that the library is known to hold no
// prototypes. A caller that acts on an empty library would otherwise act on a failed query.
void TestAccess::failedQueryIsNotAnEmptyLibrary()
{
    addPrototype("Кухни", "Стол", "", "", "");
    QVERIFY(brv::isLibraryEmpty(QStringLiteral("Нет такой")));
    QVERIFY(!brv::isLibraryEmpty(QStringLiteral("Кухни")));
    // Renaming the table makes the lookup fail in SQLite itself while the connection stays open.
    // The same name that was reported as empty a moment ago must now give false.
    QVERIFY(exec(QStringLiteral("ALTER TABLE Proto RENAME TO ProtoGone")));
    QVERIFY(!brv::isLibraryEmpty(QStringLiteral("Нет такой")));
}

// The last row tells two rules apart. With order 0 alone, a count plus one would give 2, while the
// highest id plus one gives the expected 1.
void TestAccess::createOrderKeys_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << QList<int>() << "1";
    QTest::newRow("1 to 7") << QList<int>{1, 2, 3, 4, 5, 6, 7} << "8";
    QTest::newRow("working order only") << QList<int>{0} << "1";
}

void TestAccess::createOrderKeys()
{
    QFETCH(QList<int>, existing);
    QFETCH(QString, key);
    // Runs zero times for the first row, which leaves Customers empty and tests the key of the
    // very first order.
    for (int id : existing)
        QVERIFY(exec(QStringLiteral("INSERT INTO Customers(CustomID) VALUES(%1)").arg(id)));
    QCOMPARE(brv::createOrder(), key);
    // createOrder does more than work out a key: the row must already be in the orders file under
    // it, once, so that later statements can refer to the order.
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT count(*) FROM Customers WHERE CustomID = %1").arg(key)).toInt(), 1);
}

// Checks the generated statements as text first and then runs them, so that both the order of the
// tables and the effect on the data are fixed.
void TestAccess::orderStatements()
{
    const QStringList statements = brv::orderDeleteSql(QStringLiteral("5"));
    // Customers comes last, after the tables that refer to the order. A new table with a CustomID
    // has to be added ahead of it, and this count and the positions below then change.
    QCOMPARE(statements.size(), 18);
    QCOMPARE(statements.first(), QStringLiteral("DELETE FROM CustomerAccess WHERE CustomID='5';"));
    QCOMPARE(statements.at(12), QStringLiteral("DELETE FROM CustomerNSItems WHERE CustomID='5';"));
    QCOMPARE(statements.last(), QStringLiteral("DELETE FROM Customers WHERE CustomID='5';"));
    QCOMPARE(brv::testOrderPurgeSql().at(5), QStringLiteral("DELETE FROM CustomerNsPars WHERE CustomID='0';"));
    // The id is written into the SQL text between quotes, so an id that is not a number gives no
    // statements at all. An empty list is also harmless to run, since an empty batch does nothing.
    QVERIFY(brv::orderDeleteSql(QStringLiteral("5' OR 1=1 --")).isEmpty());

    QVERIFY(exec(QStringLiteral("INSERT INTO Customers(CustomID) VALUES(5)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Customers(CustomID) VALUES(6)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO CustomerNSItemDrw VALUES(1, 5, 57, 2, 'a')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO CustomerNSItemDrw VALUES(2, 5, 58, 1, 'b')")));
    // The file name is made from two columns of the row: 57 and 2 give P57_2.svg. The names have
    // to be fetched before the delete batch runs, as it empties CustomerNSItemDrw.
    QCOMPARE(brv::orderDrawingFiles(QStringLiteral("5")), (QStringList{"P57_2.svg", "P58_1.svg"}));
    QVERIFY(brv::orderDrawingFiles(QStringLiteral("6")).isEmpty());
    QVERIFY(brv::execSqlBatch(statements, m_main));
    // Order 6 is there to show that the deletion keeps to the order it was asked for.
    QCOMPARE(SqliteFixture::column(m_orders, "SELECT CustomID FROM Customers"), QVariantList{6});
    QCOMPARE(SqliteFixture::value(m_orders, "SELECT count(*) FROM CustomerNSItemDrw").toInt(), 0);

    QVERIFY(exec(QStringLiteral("INSERT INTO Operators VALUES(1, 2, 'Петров')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Operators VALUES(2, 1, 'Иванов')")));
    // Sorted by the second column, so the operator inserted last comes first.
    QCOMPARE(brv::operatorNames(), (QStringList{"Иванов", "Петров"}));
}

// The specification sums the material of an order's items by price position. Three items use
// libraries that differ in how they relate to the order's catalogue, which decides whether they
// count.
void TestAccess::orderSpecification()
{
    for (const char *sql : {
             "INSERT INTO ProtoLib VALUES(1, 1, 'own', '', '', 0)",
             "INSERT INTO ProtoLib VALUES(2, 2, 'shared', '', '', 1)",
             "INSERT INTO ProtoLib VALUES(3, 3, 'foreign', '', '', 0)",
             "INSERT INTO Catalogs VALUES(1, 1, 'К', '', '', '', 1)",
             "INSERT INTO Proto(ProtoID, ProtoLibName) VALUES(1, 'own')",
             "INSERT INTO Proto(ProtoID, ProtoLibName) VALUES(2, 'shared')",
             "INSERT INTO Proto(ProtoID, ProtoLibName) VALUES(3, 'foreign')",
             "INSERT INTO Customers(CustomID, CatalogID) VALUES(5, 1)",
             "INSERT INTO CustomerNSItems(CustomNSItemID, CustomID, ProtoID, Cnt) VALUES(10, 5, 1, 1)",
             "INSERT INTO CustomerNSItems(CustomNSItemID, CustomID, ProtoID, Cnt) VALUES(11, 5, 2, 4)",
             "INSERT INTO CustomerNSItems(CustomNSItemID, CustomID, ProtoID, Cnt) VALUES(12, 5, 3, 9)",
             "INSERT INTO CustomerNSItemSpec VALUES(1, 5, 10, 1, 7, 0, 2, 'ЛДСП', '', 2, 10)",
             "INSERT INTO CustomerNSItemSpec VALUES(2, 5, 11, 1, 7, 0, 2, 'ЛДСП', '', 3, 10)",
             "INSERT INTO CustomerNSItemSpec VALUES(3, 5, 12, 1, 7, 0, 2, 'ЛДСП', '', 100, 10)",
             "INSERT INTO CustomerNSItemSpec VALUES(4, 5, 11, 2, 8, 0, 1, 'Петля', '', 2, 1)",
         })
        QVERIFY(exec(QString::fromUtf8(sql)));
    brv::buildOrderSpec(QStringLiteral("5"));
    // The board total is 1 * 2 from the item of the catalogue's own library plus 4 * 3 from the
    // shared one, which is 14. The third item would add 9 * 100, but its library is neither the
    // catalogue's nor shared. The hinge gives 4 * 2 = 8.
    QCOMPARE(SqliteFixture::rows(m_orders, "SELECT CustomID, ConstrID, PriceID, MName, UnitsID, Cnt, Price FROM CustomerSpec ORDER BY PriceID"),
             (QList<QVariantList>{{5, 1, 7, QStringLiteral("ЛДСП"), 2, 14.0, 10.0}, {5, 2, 8, QStringLiteral("Петля"), 1, 8.0, 1.0}}));
    // An existing specification stays as it is.
    QVERIFY(exec(QStringLiteral("UPDATE CustomerNSItems SET Cnt = 2 WHERE CustomNSItemID = 10")));
    brv::buildOrderSpec(QStringLiteral("5"));
    // With the changed count a rebuild would give 2 * 2 + 4 * 3 = 16. The 14 shows that the second
    // call left the stored rows alone, and the row count below shows that it added none.
    QCOMPARE(SqliteFixture::value(m_orders, "SELECT Cnt FROM CustomerSpec WHERE PriceID = 7").toDouble(), 14.0);
    QCOMPARE(SqliteFixture::value(m_orders, "SELECT count(*) FROM CustomerSpec").toInt(), 2);
}

// Lookups from an order or one of its items into the guide. Each is asked once for something that
// exists and, where it matters, once for something that does not.
void TestAccess::orderLookups()
{
    for (const char *sql : {
             "INSERT INTO ProtoLib VALUES(1, 1, 'lib', 'L', 'sub/', 0)",
             "INSERT INTO Proto(ProtoID, ProtoLibName, ProtoDMacro) VALUES(1, 'lib', 'draw')",
             "INSERT INTO Proto(ProtoID, ProtoLibName, ProtoDMacro) VALUES(2, 'lib', '')",
             "INSERT INTO CustomerNSItems(CustomNSItemID, CustomID, ProtoID) VALUES(10, 5, 1)",
             "INSERT INTO CustomerNSItems(CustomNSItemID, CustomID, ProtoID) VALUES(11, 5, 2)",
             "INSERT INTO CustomerModGr VALUES(1, 5, 1, 3, 9)",
             "INSERT INTO CustomerNsPars VALUES(1, 5, 4, 77, 1.5, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 10)",
         })
        QVERIFY(exec(QString::fromUtf8(sql)));
    // Follows the item to its prototype, then to the library for the subfolder. The extension is
    // added here, since the table keeps the bare macro name.
    QCOMPARE(brv::itemMacroFile(QStringLiteral("10"), QStringLiteral("/p/")), QStringLiteral("/p/sub/draw.smac"));
    // The item's prototype has an empty macro name, and the result is null and not merely empty,
    // which isNull tells apart.
    QVERIFY(brv::itemMacroFile(QStringLiteral("11"), QStringLiteral("/p/")).isNull());
    QCOMPARE(brv::itemProtoId(QStringLiteral("11")), 2);
    QCOMPARE(brv::itemProtoId(QStringLiteral("99")), 0);
    QCOMPARE(brv::orderModVariant(QStringLiteral("5"), QStringLiteral("3")), 9);
    QCOMPARE(brv::orderModVariant(QStringLiteral("5"), QStringLiteral("4")), 0);
    QCOMPARE(brv::orderParamPriceId(QStringLiteral("5"), 4), QStringLiteral("77"));
    QVERIFY(brv::orderParamPriceId(QStringLiteral("5"), 5).isNull());
    QCOMPARE(brv::orderParamField(QStringLiteral("5"), 4, QStringLiteral("CB1")), QStringLiteral("1.5"));
    // The row gives values to CB1, CB2 and CB10 and leaves the seven between them NULL. Reading 10
    // shows that CB10 is matched as a whole name and not as CB1 with something after it.
    QCOMPARE(brv::orderParamField(QStringLiteral("5"), 4, QStringLiteral("CB10")), QStringLiteral("10"));
    // A column name cannot be bound as a parameter, so it has to become part of the SQL text. Text
    // that is no field name must therefore be turned away, and the answer is null.
    QVERIFY(brv::orderParamField(QStringLiteral("5"), 4, QStringLiteral("1; DROP TABLE Customers")).isNull());
}

// A copy inside one library gets new rows but goes on using the same picture and macro files. The
// test then deletes the copy and checks that the source still has its files and rows.
void TestAccess::copyIntoSameLibrary()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(1, 1, 'lib', 'L', 'sub/', 0)")));
    QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/sub/p.png"), "png"));
    QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/sub/m.smac"), "macro"));
    // The first prototype gets id 1, and the child rows below rely on that number. Parameter 12 is
    // of type -1, meaning group 1, whose values are stored under ParID -1 and not under a
    // parameter.
    const int src = addPrototype("lib", "Шкаф 'угловой'", "p.png", "m", "");
    for (const char *sql : {
             "INSERT INTO ProtoPar VALUES(10, 1, 1, 'W', 'Ширина ''общая''', 1, 600, 100, NULL)",
             "INSERT INTO ProtoPar VALUES(11, 1, 2, 'T', 'Тип', 4, 1, 0, 2)",
             "INSERT INTO ProtoPar VALUES(12, 1, 3, 'G', 'Группа', -1, 0, 0, 0)",
             "INSERT INTO ProtoParSubst VALUES(1, 11, 1, 'Один', 1)",
             "INSERT INTO ProtoParSubst VALUES(2, 11, 2, 'Два', 2)",
             "INSERT INTO ProtoParSubst VALUES(3, 11, 3, 'Три', NULL)",
             "INSERT INTO ProtoParSubst VALUES(4, -1, 1, 'Группа', 5)",
             "INSERT INTO ProtoDet(ProtoDetID, ProtoID, DetName, XD, CB10) VALUES(1, 1, 'Бок', 'H-16', NULL)",
             "INSERT INTO ProtoExpress VALUES(1, 1, 1, 'H', '720', '')",
             "INSERT INTO ProtoTDet(ProtoTDetID, ProtoID, DetName) VALUES(1, 1, 'Ножка')",
             "INSERT INTO ProtoFurn(ProtoFurnID, ProtoID, FCount) VALUES(1, 1, '4')",
             "INSERT INTO ProtoCalc VALUES(1, 1, '1', 'Итого', 'S')",
         })
        QVERIFY(exec(QString::fromUtf8(sql)));
    QVERIFY(brv::copyPrototype(src, QStringLiteral("lib")));
    // The copy has id 2 and sort 2, behind its source. The file names are the same as the source's
    // because the files are already in the right folder.
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT ProtoID, ProtoLibName, ProtoSort, ProtoName, ProtoPic, ProtoDMacro FROM Proto WHERE ProtoID = 2"),
             (QList<QVariantList>{{2, "lib", 2, QStringLiteral("Шкаф 'угловой'"), "p.png", "m"}}));
    // New parameter ids go on from the highest, 12, so the three become 13, 14 and 15. A NULL
    // MaxValue turns into empty text in the copy while numbers arrive as reals, and typeof is
    // queried because QVariant comparison alone might hide that.
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT ParID, ParPromt, ParType, MaxValue, typeof(MaxValue) FROM ProtoPar WHERE ProtoID = 2 ORDER BY ParID"),
             (QList<QVariantList>{{13, QStringLiteral("Ширина 'общая'"), 1, "", "text"}, {14, "Тип", 4, 2.0, "real"}, {15, "Группа", -1, 0.0, "real"}}));
    // The values of parameter 11 have to follow it to its new id 14. They take the ids 5 to 7,
    // after the four existing rows, and keep their order.
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT ProtoParSubstID, TValue, Value FROM ProtoParSubst WHERE ParID = 14 ORDER BY SubstSort"),
             (QList<QVariantList>{{5, "Один", 1}, {6, "Два", 2}, {7, "Три", ""}}));
    // The values of a group belong to the group and serve each parameter that uses it. Copying
    // them would list every choice twice.
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM ProtoParSubst WHERE ParID = -1").toInt(), 1);
    // Here NULL stays NULL, unlike MaxValue above: the two tables are not copied alike.
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT DetName, XD, typeof(CB10) FROM ProtoDet WHERE ProtoID = 2"),
             (QList<QVariantList>{{"Бок", "H-16", "null"}}));
    for (const char *table : {"ProtoExpress", "ProtoTDet", "ProtoFurn", "ProtoCalc"})
        QCOMPARE(SqliteFixture::value(m_guide, QStringLiteral("SELECT count(*) FROM %1 WHERE ProtoID = 2").arg(table)).toInt(), 1);
    // Still the picture and the macro alone, so no file was duplicated.
    QCOMPARE(QDir(m_env->path("Прототипы/sub")).entryList(QDir::Files).size(), 2);

    // Deleting either keeps the shared files.
    const QString report = brv::deletePrototype(2);
    QCOMPARE(report, QStringLiteral("Выполнили запросы на удаление прототипа (ProtoID = '2')\n"));
    QVERIFY(QFileInfo::exists(m_env->path("Прототипы/sub/p.png")));
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM ProtoPar WHERE ProtoID = 2").toInt(), 0);
    // Left are the three values of the source's parameter and the one of the group: 3 + 1 = 4.
    // Those of the copy went with it.
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM ProtoParSubst").toInt(), 4);
}

// In another library the files have to be copied along, and their names may already be taken
// there. The copy then gets a new name, and the row must store that name.
void TestAccess::copyIntoOtherLibrary()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(1, 1, 'src', 'S', 'src/', 0)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(2, 2, 'dst', 'D', 'dst/', 0)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(3, 3, 'empty', 'E', 'empty/', 0)")));
    // Each file holds its own relative path as its content, so a later read shows which file it
    // really came from.
    for (const char *f : {"src/p.png", "src/m.smac", "src/o.smac", "dst/p.png", "dst/m.smac", "dst/m1.smac"})
        QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/") + QLatin1String(f), QByteArray("from ") + f));
    const int src = addPrototype("src", "Шкаф", "p.png", "m", "o");
    addPrototype("dst", "Есть", "", "", "");

    BoxCatcher boxes;
    QVERIFY(brv::copyPrototype(src, QStringLiteral("dst")));
    // Ids 1 and 2 are taken, so the copy is 3. p.png is taken and becomes p1.png. For the macro
    // both m and m1 are taken, and the result is m12: the next number goes behind the name just
    // tried. o is free and keeps its name.
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT ProtoLibName, ProtoSort, ProtoPic, ProtoDMacro, ProtoOMacro FROM Proto WHERE ProtoID = 3"),
             (QList<QVariantList>{{"dst", 2, "p1.png", "m12", "o"}}));
    // Gives an empty array when the file cannot be opened. All expected contents are non-empty, so
    // a file that was not copied fails the comparison.
    auto read = [this](const char *f) {
        QFile file(m_env->path(QStringLiteral("Прототипы/") + QLatin1String(f)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(read("dst/p1.png"), QByteArray("from src/p.png"));
    QCOMPARE(read("dst/m12.smac"), QByteArray("from src/m.smac"));
    QCOMPARE(read("dst/o.smac"), QByteArray("from src/o.smac"));
    // The file that was in the way must keep its own content.
    QCOMPARE(read("dst/p.png"), QByteArray("from dst/p.png"));

    // A second copy finds p1.png taken too.
    QVERIFY(brv::copyPrototype(src, QStringLiteral("dst")));
    // Pictures count on from the plain name, p1 and then p2, unlike the macro, whose second try
    // was m12.
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT ProtoPic FROM Proto WHERE ProtoID = 4").toString(), QStringLiteral("p2.png"));
    // Into an empty library the copy is first.
    QVERIFY(brv::copyPrototype(src, QStringLiteral("empty")));
    QCOMPARE(SqliteFixture::rows(m_guide, "SELECT ProtoSort, ProtoPic FROM Proto WHERE ProtoID = 5"), (QList<QVariantList>{{1, "p.png"}}));
    QCOMPARE(boxes.count(), 0);
}

// No BoxCatcher is set up here, so the copy has to fail through its return value. A modal box
// would find nothing to answer it.
void TestAccess::copyMissingPrototypeFails()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(1, 1, 'lib', 'L', '', 0)")));
    QVERIFY(!brv::copyPrototype(42, QStringLiteral("lib")));
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM Proto").toInt(), 0);
}

// Prototype A has a picture of its own, a macro that B uses as well, and a second macro whose file
// does not exist. The three show when a file is deleted, kept or passed over.
void TestAccess::deleteReportsAndKeepsSharedFiles()
{
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoLib VALUES(1, 1, 'lib', 'L', 'sub/', 0)")));
    QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/sub/own.png"), "x"));
    QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/sub/shared.smac"), "x"));
    const int a = addPrototype("lib", "A", "own.png", "shared", "gone");
    addPrototype("lib", "B", "", "shared", "");
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoPar VALUES(1, %1, 1, 'L', '', 4, 0, 0, 0)").arg(a)));
    QVERIFY(exec(QStringLiteral("INSERT INTO ProtoParSubst VALUES(1, 1, 1, 'x', 1)")));

    const QString folder = m_env->path(QStringLiteral("Прототипы/sub/"));
    // The report names just what was really removed: the picture. The shared macro and the macro
    // without a file get no line.
    QCOMPARE(brv::deletePrototype(a),
             QStringLiteral("Удалили эскиз объекта:\n%1\nВыполнили запросы на удаление прототипа (ProtoID = '%2')\n")
                 .arg(folder + "own.png")
                 .arg(a));
    QVERIFY(!QFileInfo::exists(folder + "own.png"));
    QVERIFY(QFileInfo::exists(folder + "shared.smac"));
    // These values hang on a parameter and not on the prototype, so they have to be found through
    // ProtoPar before its rows are gone.
    QCOMPARE(SqliteFixture::value(m_guide, "SELECT count(*) FROM ProtoParSubst").toInt(), 0);
    // An id without rows gives the same report as a successful deletion, because deleting nothing
    // is no SQL error.
    QCOMPARE(brv::deletePrototype(99), QStringLiteral("Выполнили запросы на удаление прототипа (ProtoID = '99')\n"));

    // When the rows cannot be deleted, the files stay.
    const int c = addPrototype("lib", "C", "keep.png", "", "");
    QVERIFY(m_env->writeFile(QStringLiteral("Прототипы/sub/keep.png"), "x"));
    BoxCatcher boxes;
    // Puts a trigger into the guide file that aborts each deletion from Proto. The statement then
    // fails although file and connection are in order.
    QVERIFY(SqliteFixture::create(m_guide, {QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Proto BEGIN SELECT RAISE(ABORT, 'нельзя'); END")}));
    QCOMPARE(brv::deletePrototype(c), QStringLiteral("Не удалось выполнить запросы на удаление прототипа\n"));
    QCOMPARE(boxes.count(), 1);
    // Rows are deleted first and files after. The other way round, a refused statement would leave
    // a prototype whose picture is already gone.
    QVERIFY(QFileInfo::exists(folder + "keep.png"));
}

// Supplies main with an application object for the tests. The message boxes need a QApplication,
// and its event loop machinery also drives the BoxCatcher timer.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
