// Orders made through the order windows as a user makes them, with every kind of value a
// field takes, exported through the orders list into an archive and loaded into another
// installation: every row of every order table and every file of each order come back as they
// were. The cases a run of the generator found failing stand first, as fixed steps; then
// orders generated from fixed seeds (the longer run is bench/archive_roundtrip_bench.cpp).

#include "database/data/globals.h"
#include "database/orders/tests/ordergenerator.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using archivegen::Installation;
using archivegen::OrderMaker;
using archivegen::step;

// Carries orders from one installation to another and passes when no difference is reported. Both
// installations and the carrier between them are built once and serve every data row, so nothing
// is reset here between one row and the next. Each row becomes one or more OrderMaker objects,
// built from a fixed list of steps or from a seed; carry() takes them through the trip and returns
// a text, where empty means success. A new found case therefore needs just a row in
// foundCases_data().
class TestArchiveRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void foundCases_data();
    void foundCases();
    void generatedOrders_data();
    void generatedOrders();

private:
    // The carrier is built over both installations and is declared after them. Members are
    // destroyed in reverse order, so it goes first even where cleanupTestCase() has not reset it.
    QScopedPointer<Installation> m_from, m_to;
    QScopedPointer<archivegen::Carrier> m_carrier;
};

// QVERIFY2 returns from this method at the first installation that is not valid, which leaves
// m_carrier null. Qt Test then runs none of the test functions, so they may use m_carrier without
// checking it.
void TestArchiveRoundTrip::initTestCase()
{
    m_from.reset(new Installation);
    QVERIFY2(m_from->isValid(), qPrintable(m_from->problem()));
    m_to.reset(new Installation);
    QVERIFY2(m_to->isValid(), qPrintable(m_to->problem()));
    m_carrier.reset(new archivegen::Carrier(*m_from, *m_to));
}

void TestArchiveRoundTrip::cleanupTestCase()
{
    // Still reached after a failed initTestCase(), when there is no carrier to ask for a summary.
    if (m_carrier)
        qInfo("%s", qPrintable(m_carrier->summary()));
    // The carrier goes before the two installations it was given.
    m_carrier.reset();
    m_to.reset();
    m_from.reset();
}

void TestArchiveRoundTrip::foundCases_data()
{
    // Column names and types have to match the QFETCH lines of foundCases(). A step is a list of
    // strings, so row and column numbers are written as text too.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("holds");
    const QString item = QStringLiteral("Шкаф напольный");
    // 4001 is the first length past 4,000. The name is 14 characters repeated 2000 times, 28000 in
    // all, and the last of them is a space, so a trimmed text would fail the query as well as a
    // cut one.
    QTest::newRow("a customer's name and a note longer than 4,000 characters")
        << QStringList{step({"field", "Customer", QString(4001, QChar(0x416))}),
                       step({"field", "CustName", QStringLiteral("Шкаф «Лира» — ").repeated(2000)}), step({"close"})}
        << "SELECT 1 FROM Customers WHERE length(Customer) = 4001 AND length(CustName) = 28000";
    // SQLite's length() counts code points while QString counts UTF-16 units, and the two differ
    // for the emoji and for 𝔸. The item text of 7 code points repeated 4681 times gives 32767, the
    // same number as the address, yet takes 37448 units in a QString. The query's figures come the
    // same way: 15 x 7000 = 105000 for the attribute, 15 x 1500 = 22500, 8 x 4000 = 32000 and 14 x
    // 900 = 12600. Change a repeat count and its figure must follow.
    QTest::newRow("texts as long as the cells hold, on every page and in the design")
        << QStringList{step({"field", "Customer", QStringLiteral("Ёлкин 😀\t").repeated(3000)}),
                       step({"field", "Adress", QString(32767, QChar(0x44F))}),
                       step({"design", QStringLiteral("[{\"proto\":1,\"lib\":\"share\",\"top\":0,\"values\":[600,720,560],"
                                                      "\"attributes\":[[\"%1\",\"%2\"]]}]")
                                           .arg(QString(5000, QChar(0x446)), QStringLiteral("Белый «глянец» ").repeated(7000))}),
                       step({"page", "1"}), step({"cell", "sf1", "0", "2", "Тумба прикроватная 450x400x500"}),
                       step({"cell", "sf1", "0", "3", QStringLiteral("вариант «Б» ").repeated(600)}),
                       step({"cell", "sf1", "0", "6", QStringLiteral("на рисунке слева\n").repeated(300)}),
                       step({"page", "2"}), step({"cell", "sf1", "1", "3", item}),
                       step({"cell", "sf1", "1", "4", QStringLiteral("Шкаф 𝔸 ").repeated(4681)}),
                       step({"page", "4"}), step({"cell", "sf1", "0", "2", QStringLiteral("Ручка «Скоба» ").repeated(900)}),
                       step({"cell", "sf1", "0", "4", "2"}),
                       step({"items"}), step({"item", "1"}), step({"group", "3"}),
                       step({"cell", "some", "0", "7", QStringLiteral("Боковина левая ").repeated(1500)}),
                       step({"group", "4"}), step({"cell", "some", "0", "8", QStringLiteral("Профиль ").repeated(4000)}),
                       step({"end"}), step({"close"})}
        << "SELECT 1 FROM CustomerNSItemUserAttrib WHERE length(AtrValue) = 105000 AND EXISTS (SELECT 1 FROM "
           "CustomerNSItemDet WHERE length(DetName) = 22500) AND EXISTS (SELECT 1 FROM CustomerNSItemTDet WHERE "
           "length(DetName) = 32000) AND EXISTS (SELECT 1 FROM CustomerAccess WHERE length(MName) = 12600)";
    // The cells take numbers as a person writes them, up to 999 999 999 (a count of pieces is
    // whole) and down to a fifteenth decimal place (a larger one, an exponent or a sign is
    // refused as it is typed).
    QTest::newRow("numbers at the bounds of the number cells, the largest and the finest")
        << QStringList{step({"field", "Customer", "Петров"}), step({"page", "2"}), step({"cell", "sf1", "0", "3", item}),
                       step({"page", "4"}), step({"cell", "sf1", "0", "2", "Конфирмат 7x50"}),
                       step({"cell", "sf1", "0", "4", "999 999 999"}),
                       step({"items"}), step({"item", "0"}), step({"group", "3"}),
                       step({"cell", "some", "0", "7", "Полка"}), step({"cell", "some", "0", "8", "999999999"}),
                       step({"cell", "some", "0", "13", "1 234,5"}), step({"group", "5"}),
                       step({"cell", "some", "0", "6", "Петля мебельная с доводчиком"}),
                       step({"cell", "some", "0", "8", "0,000000000000001"}), step({"end"}), step({"close"})}
        << "SELECT 1 FROM CustomerAccess WHERE Count = 999999999 AND EXISTS (SELECT 1 FROM CustomerNSItemDet WHERE "
           "XD = 999999999 AND LKr = 1234.5) AND EXISTS (SELECT 1 FROM CustomerNSItemFurn WHERE FCount > 0 AND FCount < 2e-15)";
    // Numbers no cell takes typed (past 10^12, below the least normal one) that the rows hold
    // all the same, written there by another program: the archive carries them as they are.
    QTest::newRow("numbers past 10^12 and below the least normal one in number columns")
        << QStringList{step({"field", "Customer", "Петров"}), step({"page", "2"}), step({"cell", "sf1", "0", "3", item}),
                       step({"page", "4"}), step({"cell", "sf1", "0", "2", "Конфирмат 7x50"}),
                       step({"cell", "sf1", "0", "4", "2"}),
                       step({"items"}), step({"item", "0"}), step({"group", "3"}),
                       step({"cell", "some", "0", "7", "Полка"}), step({"cell", "some", "0", "8", "600"}),
                       step({"group", "5"}), step({"cell", "some", "0", "6", "Петля мебельная с доводчиком"}),
                       step({"cell", "some", "0", "8", "2"}), step({"end"}), step({"close"}),
                       step({"stored", "CustomerAccess", "Count", "1e300"}), step({"stored", "CustomerNSItemDet", "XD", "1e15"}),
                       step({"stored", "CustomerNSItemDet", "LKr", "-1e300"}),
                       step({"stored", "CustomerNSItemFurn", "FCount", "4.9e-320"})}
        << "SELECT 1 FROM CustomerAccess WHERE Count > 1e299 AND EXISTS (SELECT 1 FROM CustomerNSItemDet WHERE XD = 1e15 "
           "AND LKr < -1e299) AND EXISTS (SELECT 1 FROM CustomerNSItemFurn WHERE FCount > 0 AND FCount < 1e-300)";
    // An item of no prototype is no item of the catalogue's library, which the items window lists.
    QTest::newRow("parts typed into the items window of an order whose items it does not list")
        << QStringList{step({"field", "Customer", "Кузнецов"}), step({"page", "2"}),
                       step({"cell", "sf1", "0", "4", "Полка своя"}), step({"items"}), step({"group", "3"}),
                       step({"cell", "some", "0", "7", "Полка"}), step({"group", "6"}), step({"cell", "some", "0", "3", "1"}),
                       step({"end"}), step({"close"})}
        << "SELECT 1 FROM CustomerNSItems WHERE ItemName = 'Полка своя' AND NOT EXISTS (SELECT 1 FROM CustomerNSItemDet "
           "WHERE CustomNSItemID IS NULL) AND NOT EXISTS (SELECT 1 FROM CustomerNSItemDrw WHERE CustomNSItemID IS NULL)";
    // A drawing's file is named after its item and number, so these two rows, which differ only in
    // their text, share the single file P{item:0}_1.svg. The query groups by item and number and
    // gives a row only when both drawings are there; merging them into one would leave a count of
    // 1.
    QTest::newRow("two drawings of an item with one number")
        << QStringList{step({"field", "Customer", "Сидоров"}), step({"page", "2"}), step({"cell", "sf1", "0", "3", item}),
                       step({"items"}), step({"item", "0"}), step({"group", "6"}),
                       step({"cell", "some", "0", "3", "1"}), step({"cell", "some", "0", "4", "Фасад"}),
                       step({"cell", "some", "1", "3", "1"}), step({"cell", "some", "1", "4", "Разрез"}),
                       step({"end"}), step({"file", "P{item:0}_1.svg", "700", "7"}), step({"file", "{order}.xml", "3000", "8"}),
                       step({"close"})}
        << "SELECT 1 FROM CustomerNSItemDrw GROUP BY CustomNSItemID, DrwNum HAVING COUNT(*) = 2";
}

// Runs one row's steps as a single order, so an archive here holds one order and a failure points
// at one case. The query in holds gives a row only if the database has the values the case is
// about, which keeps a case from passing on an order that lost them.
void TestArchiveRoundTrip::foundCases()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, holds);
    QList<OrderMaker> makers{OrderMaker(steps)};
    const QString problem = m_carrier->carry(makers, holds);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Names each round by its seeds, so a failing row tells which orders to make again. Round 0 takes
// seeds 1000-1003 and round 59 takes 1236-1239, 240 orders by default. An unset, non-numeric, zero
// or negative BRV_ARCHIVE_ROUNDS gives the default of 60.
void TestArchiveRoundTrip::generatedOrders_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<int>("count");
    // Rounds of four orders each, one archive a round.
    const int rounds = qEnvironmentVariableIntValue("BRV_ARCHIVE_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRV_ARCHIVE_ROUNDS") : 60;
    // The step of 4 equals the count given to each row; if one changes without the other, rounds
    // repeat seeds or skip them.
    for (int round = 0; round < rounds; ++round)
        QTest::newRow(qPrintable(QStringLiteral("seeds %1-%2").arg(1000 + 4 * round).arg(1003 + 4 * round)))
            << quint32(1000 + 4 * round) << 4;
}

// Makes the orders of consecutive seeds, for example 1008 to 1011 for first = 1008 and count = 4,
// and sends them together. Unlike the found cases they come without a query, since their contents
// are not written down here.
void TestArchiveRoundTrip::generatedOrders()
{
    QFETCH(quint32, first);
    QFETCH(int, count);
    QList<OrderMaker> makers;
    for (int i = 0; i < count; ++i)
        makers << OrderMaker(first + quint32(i));
    // Several orders in one archive also put their ids side by side, which a single order cannot
    // do.
    const QString problem = m_carrier->carry(makers);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestArchiveRoundTrip)
#include "tst_archiveroundtrip.moc"
