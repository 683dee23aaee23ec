// Item calculation on real databases: every expected figure below is worked out by hand
// from the calculation rules (part sizes in metres, edge codes, unit rounding, costing).

#include "calcfixture.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/prototypes/itemcalculator.h"
#include "tests/support/dialoganswerer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

using brvtest::DialogAnswerer;

namespace {

// One library "Шкафы", prototype 7 "Тумба" with parameters W and H, one side panel of the
// library material "Корпус" (area, step 0.01) with the edge processing 50 (per metre), four
// hinges and two costing lines; order 5 with item 10 (W 600, H 400).
QStringList guideRows(const QString &krCode)
{
    // The edge code is pasted into the part's row; the rest is fixed. The chain to keep intact is:
    // the part names library parameter 1, order 5 answers it with price 100 and processing 50, and
    // processing 50 brings material 200. An empty Formula leaves the measured quantity as it is,
    // while processing 51 doubles the edge length.
    return {
        "INSERT INTO Units VALUES(1,'п.м',0,NULL)",
        "INSERT INTO Units VALUES(2,'кв.м',0.01,NULL)",
        "INSERT INTO Units VALUES(3,'куб.м',0,NULL)",
        "INSERT INTO Units VALUES(4,'шт',1,NULL)",
        "INSERT INTO ProtoLib VALUES(1,1,'Шкафы','Шкафы','lib1/',0)",
        "INSERT INTO ProtoLibParam VALUES(1,1,1,'Корпус',0,1)",
        "INSERT INTO ProtoLibParam VALUES(2,1,2,'Фасад',0,1)",
        "INSERT INTO Proto VALUES(7,'Шкафы',1,'Тумба','','','place')",
        "INSERT INTO ProtoPar VALUES(1,7,1,'W','Ширина',1,600,0,0)",
        "INSERT INTO ProtoPar VALUES(2,7,2,'H','Высота',1,400,0,0)",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(100,1,'ЛДСП Белый',2,'L-1',250,'')",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(101,1,'ЛДСП Дуб',2,'L-2',300,'')",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(200,3,'Кромка',1,'K-1',12.5,'')",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(300,2,'Петля',4,'P-1',35,'')",
        "INSERT INTO ProcessingCalc VALUES(1,50,200,'','')",
        "INSERT INTO ProcessingCalc VALUES(2,51,200,'','LK*2')",
        "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
        "VALUES(7,1,1,'Бок',1,'','W','H','18','0','" + krCode + "','','','2','','','','0','')",
        "INSERT INTO ProtoFurn(ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) VALUES(7,1,1,0,'300',4,'4')",
        "INSERT INTO ProtoCalc VALUES(1,7,'M','Материалы','Summat')",
        "INSERT INTO ProtoCalc VALUES(2,7,'R','Работа','Summat*0.3')",
        "INSERT INTO Customers(CustomID) VALUES(5)",
        "INSERT INTO Customers(CustomID) VALUES(6)",
        "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(10,5,1,7,'Тумба',1)",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,1,7,600)",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,2,7,400)",
        // The order's choice for "Корпус"; order 6 chose another material, never to be used here.
        "INSERT INTO CustomerNsPars(CustomNsParsID,CustomID,PLParID,PriceID,CB1) VALUES(1,5,1,100,50)",
        "INSERT INTO CustomerNsPars(CustomNsParsID,CustomID,PLParID,PriceID,CB1) VALUES(2,6,1,101,51)",
    };
}

// A prototype of its own with the given costing lines and nothing else; item `item` of
// order 5 uses it.
QStringList costingPrototype(int protoId, int item, const QStringList &lines)
{
    // The prototype number also serves as its sort place, since %1 stands twice. No parts are
    // inserted, so the item's price comes from the costing lines alone.
    QStringList rows{QStringLiteral("INSERT INTO Proto VALUES(%1,'Шкафы',%1,'Калькуляция','','','')").arg(protoId),
                     QStringLiteral("INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) "
                                    "VALUES(%1,5,2,%2,'Изделие',1)")
                         .arg(item)
                         .arg(protoId)};
    // Apostrophes are doubled so that a formula with quoted text survives the INSERT. The formula
    // is filled in by the last arg call, otherwise a later call would replace a percent mark with
    // a digit inside it.
    for (int i = 0; i < lines.size(); ++i)
        rows << QStringLiteral("INSERT INTO ProtoCalc(ProtoID,Code,CalcName,Formula) VALUES(%1,'C%2','Строка %2','%3')")
                    .arg(protoId)
                    .arg(i + 1)
                    .arg(QString(lines.at(i)).replace(QLatin1Char('\''), QLatin1String("''")));
    return rows;
}

// Looks in two places, the program's own record of attached files and SQLite's list of the
// connection's databases. A trace in either counts, so a record out of step with the connection is
// found too.
bool memdbAttached(const QString &connection)
{
    if (brv::attachedFiles().contains(connection, QStringLiteral("memdb")))
        return true;
    QSqlQuery q(QSqlDatabase::database(connection));
    q.exec(QStringLiteral("PRAGMA database_list"));
    while (q.next()) {
        if (q.value(1).toString() == QLatin1String("memdb"))
            return true;
    }
    return false;
}

// Compared as the whole list of texts in most tests here, so one more question or warning during a
// run fails the test even when the figures are right.
const QString kSuccess = QStringLiteral("Расчет успешно закончен.");

// Every row of the order's tables, every column, in key order.
QStringList orderTables(const CalcFixture &fx)
{
    // Nothing is filtered by order, so rows of other orders are compared as well. The keys are
    // among the columns, which means two runs agree only when they also write their rows in the
    // same sequence. The table name before each row shows where a difference lies.
    QStringList all;
    for (const char *table : {"CustomerNSItemDet", "CustomerNSItemTDet", "CustomerNSItemFurn", "CustomerNSItemSpec",
                              "CustomerNSItemCalc", "CustomerNSItems"}) {
        const QStringList rows = fx.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        for (const QString &row : rows)
            all << QLatin1String(table) + QLatin1Char(':') + row;
    }
    return all;
}

// How the small order is calculated.
struct SmallOrderRun
{
    // The three switches are on by default, and a test turns one off to get its reference. Both
    // runs have to give the same rows, so a switch may change the way to a result but not the
    // result.
    bool plainArithmetic = true;
    bool oldRowsListed = true;
    bool orderValuesCopied = true;
    // Calculated again, in another item order and then in part, so that the items have
    // rows to replace and the newest keys belong to an item replaced first.
    bool recalculated = false;
};

// Three items of a prototype whose formulas take every form of plain arithmetic (and a few
// that only the script engine can run), calculated with or without the fast paths.
QStringList smallOrderRows(const SmallOrderRun &run, int &compiled)
{
    // Any failure on the way gives an empty list. Two failed runs would then compare equal, so the
    // callers also require more than 20 rows.
    CalcFixture fx;
    if (!fx.isValid() || !fx.exec(guideRows("4")))
        return {};
    // For item 10 (W 600, H 400) Inner is 568, Shelves is floor(400/250) = 1, Third is 569/3, a
    // fraction without end, and Label is the text "A600", whose length 4 becomes a thickness.
    // Expressions read those with a lower ExpSort, so Third has to come after Inner.
    QStringList rows{
        "INSERT INTO ProtoPar VALUES(3,7,3,'D','Глубина',1,450,0,0)",
        "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,1,'Inner','W-32')",
        "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,2,'Shelves','Math.floor(H/250)')",
        "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,3,'Third','(Inner+1)/3')",
        "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,4,'Label','\"A\"+W')",
        "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
        "VALUES(7,2,1,'Полка',1,'','Inner-2','D-20.5','16','0','3','','','Shelves>1 ? Shelves-1 : 1','Third','D*0.001+1e-7','1-(-Inner%7)','0','Math.max(W,H)/1000')",
        "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
        "VALUES(7,3,1,'Задняя стенка',1,'','Math.round(W*0.975)','H===400 ? H-4 : H-2','Label.length','0','0','','','W>=700 ? 0 : 1','','','','0','')",
        "INSERT INTO ProtoFurn(ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) VALUES(7,2,1,0,'300',4,'Math.ceil(W/250)+Shelves*2')",
        "UPDATE Price SET Formula='SD*1.1' WHERE PriceID=100",
        "UPDATE ProcessingCalc SET Formula='LK*1.05+0.1' WHERE ProcessingBaseID=50",
        "INSERT INTO ProtoCalc VALUES(3,7,'X','Наценка','Summat/7+Math.min(W,H,D)/3')",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,3,7,450)",
        // A second "D" of the same sort place: the value given later wins. User attributes,
        // the later of two equal names winning, and one of another order never seen.
        "INSERT INTO ProtoPar VALUES(4,7,3,'D','Глубина 2',1,450,0,0)",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,4,7,470)",
        "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(5,11,'Color','red')",
        "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(5,11,'Color','blue')",
        "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(6,12,'Color','green')",
        "INSERT INTO ProtoCalc VALUES(4,7,'Y','Цвет','typeof Color == \"undefined\" ? 1 : (Color == \"blue\" ? 7 : 3)')"};
    // Item 11 gets W 671, H 577, D 333 and item 12 gets 732, 594, 333. Shelves thus becomes 2
    // instead of 1, and W>=700 holds for item 12 alone, so the conditions take both their branches
    // within one run.
    for (int item = 11; item <= 12; ++item) {
        rows << QStringLiteral("INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,Cnt) VALUES(%1,5,%1,7,1)").arg(item);
        // The position in this array is the parameter number less one: W, H, D. Changing the order
        // here would swap the sizes.
        const int values[] = {item * 61, 390 + item * 17, 333};
        for (int k = 0; k < 3; ++k)
            rows << QStringLiteral("INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,%1,%2,7,%3)")
                        .arg(item)
                        .arg(k + 1)
                        .arg(values[k]);
    }
    if (!fx.exec(rows))
        return {};
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    const auto calculate = [&run, &answers](int calcType, const QStringList &itemIds, int &compiledTexts) {
        // Counted before the calculator exists, since its constructor can already show messages
        // about the start scripts. Such a message would then make the run count as failed.
        const int before = answers.count();
        brv::ItemCalculator calculator(nullptr);
        // The switches are set before the run they are meant for; each call makes a new
        // calculator, so nothing the script engine remembers passes from one call to the next.
        calculator.setPlainArithmetic(run.plainArithmetic);
        calculator.setOldRowsListed(run.oldRowsListed);
        calculator.setOrderValuesCopied(run.orderValuesCopied);
        calculator.calculateItems(calcType, QStringLiteral("5"), itemIds);
        compiledTexts = calculator.compiledFormulaCount();
        // Both conditions are needed: the results were written, and the success message was the
        // only thing shown.
        return calculator.lastRunWritten() && answers.texts().mid(before) == QStringList{kSuccess};
    };
    // Only this first run fills the caller's counter of compiled formulas; the repeated runs below
    // count into a variable of their own.
    if (!calculate(2, {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}, compiled))
        return {};
    int again = 0;
    // The sequence matters. The row of order 6 goes in between the runs, so it lies after the
    // first run's rows and has to survive both later ones. Type 2 then replaces everything with
    // item 12 first, and type 4 rebuilds only the materials and costing of items 11 and 12.
    if (run.recalculated
        && (!fx.exec({"INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,DetName) VALUES(6,99,'Другой заказ')"})
            || !calculate(2, {QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("11")}, again)
            || !calculate(4, {QStringLiteral("11"), QStringLiteral("12")}, again)))
        return {};
    return orderTables(fx);
}

} // namespace

// A slot whose name ends in _data is not a test: Qt Test calls it to fill the table for its
// namesake, which then runs once per row. The fixture is built inside the test, so every row
// starts from its own set-up.
class TestItemCalculator : public QObject
{
    Q_OBJECT

private slots:
    void changesElsewhereDuringTheRunAreAsked_data();
    void changesElsewhereDuringTheRunAreAsked();
    void onePartPrototype_data();
    void onePartPrototype();
    void typeFiveCostsStoredSpecification();
    void noInTheMiddleLeavesDatabasesUntouched();
    void moneyKeepsKopecks();
    void costingLineNotANumber_data();
    void costingLineNotANumber();
    void partMaterialAlsoSoldInSizes();
    void orderValuesReachFormulasAsValues();
    void failedWriteBackIsNoSuccess();
    void typeThreeRepricesKeptParts();
    void typeOneRegistersDrawnFiles();
    void staleDrawingBeyondAGapNotRegistered();
    void testItemCancelledReturnsZero();
    void materialFormulaAndRounding_data();
    void materialFormulaAndRounding();
    void blanksOnlyPartAndUnsetSizeType();
    void typeFourRebuildsSpecificationOnly();
    void startScriptsAndHostFunctions();
    void brokenStartScriptsAreReported();
    void formulasCompiledOncePerPrototype();
    void plainArithmeticWritesTheSameRows();
    void listedOldRowsWriteTheSameRows();
    void emptyAndMissingTextsStayApartRowByRow();
    void rowsKeptInMemoryWriteTheSameRows();
    void copiedOrderValuesWriteTheSameRows();
    void waitingQuestionLeavesTheOrdersFree();
    void pieceOfNoSizeStopsTheRun_data();
    void pieceOfNoSizeStopsTheRun();
    void formulasAsTyped_data();
    void formulasAsTyped();
};

void TestItemCalculator::onePartPrototype_data()
{
    // The code is a text because it is pasted into the prototype's row, where the part's formulas
    // are texts too.
    QTest::addColumn<QString>("krCode");
    QTest::addColumn<double>("edge");   // LK of the two 600 x 400 panels, metres
    QTest::addColumn<double>("summat"); // 0.48 m² · 250 + edge · 12.5 + 4 · 35
    QTest::addColumn<double>("price");  // Summat · 1.3

    // KrCode = a + 3b: a edges of length Y (0.4 m), b edges of length X (0.6 m), two pieces.
    QTest::newRow("code 4: one long and one short edge") << "4" << 2.0 << 285.0 << 370.5;
    // Code 6 is 0 + 3·2: two edges of 0.6 m on each of two pieces make 2.4 m, which costs 30. With
    // 120 for the panels and 140 for the hinges that is 290.
    QTest::newRow("code 6: both long edges") << "6" << 2.4 << 290.0 << 377.0;
    // Code 2 is 2 + 3·0: two edges of 0.4 m on two pieces make 1.6 m, or 20, and the sum falls to
    // 280.
    QTest::newRow("code 2: both short edges") << "2" << 1.6 << 280.0 << 364.0;
    // Without edges the sum is 120 + 140 = 260. The edge material still gets its row in the
    // specification, with the quantity 0, because the order's processing names it.
    QTest::newRow("code 0: no edges") << "0" << 0.0 << 260.0 << 338.0;
}

void TestItemCalculator::onePartPrototype()
{
    QFETCH(QString, krCode);
    QFETCH(double, edge);
    QFETCH(double, summat);
    QFETCH(double, price);

    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows(krCode)));

    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        // The calculator lives in a block of its own, so the check for the working database below
        // is made after its destructor has run.
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});
        QVERIFY(calculator.lastRunWritten());
    }
    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QVERIFY(!memdbAttached(fx.settings()));

    // The formulas have become figures: W is 600 and H is 400. The material 100 and processing 50
    // come from the order's choice for library parameter 1, and the parameter's number is kept
    // beside them.
    QCOMPARE(fx.rows("SELECT CustomID,PMatID,PriceID,DetName,XD,YD,ZD,KrCode,DCnt,CB1,CB2 FROM CustomerNSItemDet WHERE CustomNSItemID=10"),
             QStringList{"5|1|100|Бок|600|400|18|" + krCode + "|2|50|"});
    // The fitting is chosen by the formula '300' and not by a library parameter; the prototype's 0
    // in PMatID turns into an empty value in the order's row.
    QCOMPARE(fx.rows("SELECT PMatID,PriceID,UnID,FCount FROM CustomerNSItemFurn WHERE CustomNSItemID=10"), QStringList{"|300|4|4"});
    // QString::number writes 2.0 as "2" and 2.4 as "2.4", the same form in which the rows are read
    // as text, so one expected string serves all four codes.
    QCOMPARE(fx.rows("SELECT ConstrID,PriceID,PriceTrID,UnitsID,MatName,Articul,Cnt,Price FROM CustomerNSItemSpec "
                     "WHERE CustomNSItemID=10 ORDER BY PriceID"),
             (QStringList{"1|100||2|ЛДСП Белый|L-1|0.48|250", "3|200||1|Кромка|K-1|" + QString::number(edge) + "|12.5",
                          "2|300||4|Петля|P-1|4|35"}));
    QCOMPARE(fx.rows("SELECT CalcID,CalcName FROM CustomerNSItemCalc WHERE CustomNSItemID=10 ORDER BY CalcID"),
             (QStringList{"1|Материалы", "2|Работа"}));
    QCOMPARE(fx.number("SELECT Sm FROM CustomerNSItemCalc WHERE CalcID=1"), summat);
    // The two costing lines add up to the item's price: for code 4 they are 285 and 85.5, together
    // 370.5.
    QCOMPARE(fx.number("SELECT Sm FROM CustomerNSItemCalc WHERE CalcID=2"), summat * 3 / 10);
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), price);
}

void TestItemCalculator::typeFiveCostsStoredSpecification()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(costingPrototype(8, 11, {"Summat*1.3"})));
    // The general price list is not filled here, so the costing has to take quantity and price
    // from these rows themselves: 2·100 + 0.5·40 = 220.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,ConstrID,PriceID,MatName,Cnt,Price) VALUES(5,11,1,100,'A',2,100)",
                     "INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,ConstrID,PriceID,MatName,Cnt,Price) VALUES(5,11,2,300,'B',0.5,40)",
                     "INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,DetName,XD) VALUES(5,11,'Старая деталь',700)"}));
    // All columns, keys included, are kept for the comparison: type 5 reads the specification and
    // must neither rebuild nor renumber it.
    const QStringList specBefore = fx.rows("SELECT * FROM CustomerNSItemSpec ORDER BY CustomNSItemSpecID");

    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(5, QStringLiteral("5"), {QStringLiteral("11")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QCOMPARE(fx.number("SELECT Sm FROM CustomerNSItemCalc WHERE CustomNSItemID=11"), 286.0); // (2·100 + 0.5·40) · 1.3
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=11"), 286.0);
    QCOMPARE(fx.rows("SELECT * FROM CustomerNSItemSpec ORDER BY CustomNSItemSpecID"), specBefore);
    // The old part has no material and fits no prototype part. Type 5 still leaves it alone, as it
    // does not go back to the parts.
    QCOMPARE(fx.rows("SELECT DetName,XD FROM CustomerNSItemDet WHERE CustomNSItemID=11"), QStringList{"Старая деталь|700"});
}

// Items 10, 12 and 13 go into one run, and only the middle one raises a question. "Нет" has to
// drop the whole run, including item 10, which was calculated without trouble before it.
void TestItemCalculator::noInTheMiddleLeavesDatabasesUntouched()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // Item 12: its panel takes the library material "Фасад", which order 5 has not chosen.
    QVERIFY(fx.exec({"INSERT INTO Proto VALUES(9,'Шкафы',2,'Фасадная','','','')",
                     "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt) "
                     "VALUES(9,1,1,'Дверь',2,'','500','700','16','0','1')",
                     "INSERT INTO ProtoCalc VALUES(3,9,'M','Материалы','Summat')",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt,Price) VALUES(12,5,2,9,'Дверца',1,77)",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt,Price) VALUES(13,5,3,7,'Тумба 2',1,88)",
                     "INSERT INTO CustomerNSItemCalc(CustomID,CustomNSItemID,CalcID,CalcName,Sm) VALUES(5,10,1,'Прежняя',1)"}));
    // Taken after the last set-up statement; from here on each byte that differs was written by
    // the run.
    const auto before = fx.databaseBytes();

    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Нет"));
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("13")});

    // One title and no more: item 13 is not reached after the refusal, and no closing message of
    // success or failure follows.
    QCOMPARE(answers.titles(), QStringList{"Ошибка расчета"});
    QCOMPARE(answers.texts(), QStringList{"Для детали <b>Дверь</b> не определен материал.\n\nПродолжить расчет?"});
    QVERIFY(!calculator.lastRunWritten());
    QVERIFY(!memdbAttached(fx.settings()));
    const auto after = fx.databaseBytes();
    // The files are compared whole, so a write that put back the same values would be noticed too.
    // The name of the differing database becomes the failure message.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestItemCalculator::moneyKeepsKopecks()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // Three decimals go in so that the rounding to two can be seen: 12345.678 becomes 12345.68,
    // both in the costing line and in the item's price.
    QVERIFY(fx.exec(costingPrototype(8, 11, {"12345.678"})));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("11")});
    }
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=11"), 12345.68);
    QCOMPARE(fx.number("SELECT Sm FROM CustomerNSItemCalc WHERE CustomNSItemID=11"), 12345.68);

    brv::ItemCalculator test(nullptr);
    // The test calculation returns the price as text, with the full six significant digits and
    // more: a default conversion of the number would give 12345.7.
    QCOMPARE(test.calculateTestItem(2, 8, QDir::tempPath()), QStringLiteral("12345.68"));
    // The costing of the tested item is stored under order 0, item 0, and is still there when the
    // call returns.
    QCOMPARE(fx.number("SELECT Sm FROM CustomerNSItemCalc WHERE CustomNSItemID=0 AND CustomID=0"), 12345.68);
}

void TestItemCalculator::costingLineNotANumber_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("price"); // of the item afterwards; 5 stands for "unchanged"

    // The script knows the sum as Summat. Names differ by case in JavaScript, so SumMat refers to
    // nothing and the line raises an error.
    QTest::newRow("SumMat is never assigned, continue") << "SumMat*2" << "Да" << "100";
    // This line runs without an error but gives a text, which must be treated like a failed line
    // and not be added to the price.
    QTest::newRow("a text, continue") << "'сто'" << "Да" << "100";
    // After the refusal the item keeps the price 5 it was given beforehand, though the first line
    // had already produced 100.
    QTest::newRow("SumMat, cancel") << "SumMat*2" << "Нет" << "5";
}

void TestItemCalculator::costingLineNotANumber()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(QString, price);

    CalcFixture fx;
    QVERIFY(fx.isValid());
    // The good line stands first, so a sum exists when the bad one is met. Continuing keeps that
    // 100; cancelling throws it away.
    QVERIFY(fx.exec(costingPrototype(8, 11, {"100", line})));
    QVERIFY(fx.exec({"UPDATE CustomerNSItems SET Price=5 WHERE CustomNSItemID=11"}));
    DialogAnswerer answers;
    answers.buttonText(answer);
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("11")});

    // Checked before first() is used below, which needs a list that is not empty.
    QVERIFY(answers.count() >= 1);
    QCOMPARE(answers.titles().first(), QStringLiteral("Ошибка расчета"));
    QVERIFY2(answers.texts().first().startsWith("Ошибка в формуле расчета калькуляции:\n\nФормула: " + line + "\n\nОписание ошибки:\n"),
             qPrintable(answers.texts().first()));
    QCOMPARE(fx.value("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=11"), price);
    // SQLite stores a NaN as NULL, so the second half of the condition is what would find a
    // costing line saved without a number.
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemCalc WHERE NOT (Sm = Sm) OR Sm IS NULL"), QStringLiteral("0"));
    // After "Да" the good line alone is stored; the bad one leaves no row, not even one with zero.
    // After "Нет" there is none.
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemCalc"), answer == QStringLiteral("Да") ? QStringLiteral("1") : QStringLiteral("0"));
}

// The same price key is reached in two ways: by area for the part and by the piece for the
// standard sheet. The specification has to keep two rows, told apart by PriceTrID, while the two
// sheet rows with counts 1 and 2 are joined into one with 3.
void TestItemCalculator::partMaterialAlsoSoldInSizes()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // Supplies material 100 and its unit with the step 0.01. The part inserted below has no
    // processing, so the specification holds no edge row.
    QVERIFY(fx.exec(guideRows("0")));
    // Prototype 11: one 600 x 400 panel of material 100 chosen by formula, and a size type of
    // the same material in its standard sheet 2800 x 2070 x 16 (900 a sheet).
    QVERIFY(fx.exec({"INSERT INTO Proto VALUES(11,'Шкафы',3,'Лист','','','')",
                     "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt) "
                     "VALUES(11,1,1,'Полка',0,'100','600','400','16','0','1')",
                     "INSERT INTO ProtoTDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
                     "VALUES(11,1,1,'Лист',0,'100','2800','2070','16','1',0)",
                     "INSERT INTO ProtoTDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
                     "VALUES(11,2,1,'Лист',0,'100','2800','2070','16','2',0)",
                     "INSERT INTO PriceTr VALUES(1,100,2800,2070,16,900)",
                     "INSERT INTO ProtoCalc VALUES(4,11,'M','Материалы','Summat')",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(14,5,4,11,'Полка',1)"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("14")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QCOMPARE(fx.rows("SELECT PMatID,PriceID FROM CustomerNSItemDet WHERE CustomNSItemID=14"), QStringList{"|100"});
    // 0.6 · 0.4 = 0.24 m² of sheet beside three standard sheets (1 + 2).
    QCOMPARE(fx.rows("SELECT PriceID,PriceTrID,MatName,Cnt,Price FROM CustomerNSItemSpec WHERE CustomNSItemID=14 ORDER BY Cnt"),
             (QStringList{"100||ЛДСП Белый|0.24|250", "100|1|ЛДСП Белый 2800x2070x16|3|900"}));
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=14"), 2760.0); // 0.24·250 + 3·900
}

// Checks that the order's parameters and attributes enter the script as values. The second costing
// line adds 1000 if the text stored in Inj was ever run as script, for then the name injected
// would exist.
void TestItemCalculator::orderValuesReachFormulasAsValues()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // Each line tests one thing: the first a number, the second that no stored text was executed,
    // the third a text containing an apostrophe.
    QVERIFY(fx.exec(costingPrototype(12, 20, {"W", "typeof injected == 'undefined' ? 0 : 1000", "Name.length"})));
    // Item 21 follows item 20 in the same run with its own W and Name. A value left over from item
    // 20 would show at once: the old name alone would give 807 instead of 802.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(21,5,3,12,'Второе',1)",
                     "INSERT INTO ProtoPar VALUES(3,12,1,'W','Ширина',1,600,0,0)",
                     "INSERT INTO ProtoPar VALUES(4,12,2,'Inj','Текст',1,0,0,0)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,20,3,12,600)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) "
                     "VALUES(5,20,4,12,'(function(){ injected = 1; return 5; })()')",
                     "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(5,20,'Name','O''Brien')",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,21,3,12,800)",
                     "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(5,21,'Name','ab')"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("20"), QStringLiteral("21")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=20"), 607.0); // 600 + 0 + len("O'Brien")
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=21"), 802.0); // 800 + 0 + len("ab")
}

void TestItemCalculator::failedWriteBackIsNoSuccess()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // The trigger lets the calculation finish and fails only the update of the price during the
    // write-back. RAISE(ABORT) undoes just its own statement, so the tables stay empty only if the
    // run drops its other changes itself.
    QVERIFY(fx.exec({"CREATE TRIGGER customers.NoPrice BEFORE UPDATE OF Price ON CustomerNSItems BEGIN SELECT RAISE(ABORT, 'запрет'); END;"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});

    QVERIFY(!calculator.lastRunWritten());
    // The SQL error is reported first and the outcome of the run after it. Both are plain
    // messages, so the standing Ok answers them.
    QCOMPARE(answers.texts(), (QStringList{"Не смогли выполнить SQL запрос:", "Расчет завершен с ошибкой.\nРезультаты расчета не сохранены."}));
    QVERIFY(!answers.texts().contains(kSuccess));
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemDet"), QStringLiteral("0"));
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemSpec"), QStringLiteral("0"));
}

// Type 3 keeps the parts and their sizes but takes material and processing again from the order.
// It needs parts stored by an earlier run, hence the type 2 calculation first.
void TestItemCalculator::typeThreeRepricesKeptParts()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});
    }
    // Kept in order to see that the part's row is written anew by type 3: its contents stay alike,
    // but the key has to change.
    const QString oldKey = fx.value("SELECT CustomNSItemDetID FROM CustomerNSItemDet WHERE CustomNSItemID=10");
    // The order now takes oak with processing 51 (edge = 2·LK); the prototype may have
    // changed meanwhile, type 3 keeps the item's parts as they are.
    QVERIFY(fx.exec({"UPDATE CustomerNsPars SET PriceID=101, CB1=51 WHERE CustomNsParsID=1",
                     "UPDATE ProtoDet SET XD='1000' WHERE ProtoID=7",
                     "INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,PMatID,PriceID,DetName) VALUES(6,99,1,100,'Чужая')"}));
    {
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(3, QStringLiteral("5"), {QStringLiteral("10")});
    }
    // The length is still 600 although the prototype now says 1000, while price and processing are
    // the order's new 101 and 51.
    QCOMPARE(fx.rows("SELECT PMatID,PriceID,XD,YD,DCnt,CB1 FROM CustomerNSItemDet WHERE CustomNSItemID=10"), QStringList{"1|101|600|400|2|51"});
    QVERIFY(fx.value("SELECT CustomNSItemDetID FROM CustomerNSItemDet WHERE CustomNSItemID=10") != oldKey);
    // This row of order 6 has the same library material. It must keep price 100, for the new
    // choice belongs to order 5 alone.
    QCOMPARE(fx.rows("SELECT PMatID,PriceID,DetName FROM CustomerNSItemDet WHERE CustomNSItemID=99"), QStringList{"1|100|Чужая"});
    // 0.48 m² oak at 300 = 144; edge 2 · 2 m = 4 m at 12.5 = 50; hinges 140: Summat 334.
    QCOMPARE(fx.rows("SELECT PriceID,Cnt FROM CustomerNSItemSpec WHERE CustomNSItemID=10 ORDER BY PriceID"),
             (QStringList{"101|0.48", "200|4", "300|4"}));
    // 334 · 1.3 = 434.2, the second costing line again adding three tenths of the first.
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), 434.2);
}

void TestItemCalculator::changesElsewhereDuringTheRunAreAsked_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    // Two kinds of change are tried: this one touches a value the calculation reads, the next one
    // a table that the calculation writes.
    const QString parameter = QStringLiteral("UPDATE CustomerNSItemPars SET Value=650 WHERE CustomNSItemID=10 AND ParID=1");
    const QString spec = QStringLiteral("INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,MatName,Cnt,Price) "
                                        "VALUES(5,10,'Ручка',2,100)");
    QTest::newRow("a parameter, results kept") << parameter << QStringLiteral("Сохранить мои") << true;
    QTest::newRow("a parameter, the other's kept") << parameter << QStringLiteral("Взять сохранённые") << false;
    QTest::newRow("a table, the other's kept") << spec << QStringLiteral("Взять сохранённые") << false;
    // Cancelling ends like choosing the other window's data: nothing of the run is written.
    QTest::newRow("a table, cancelled") << spec << QStringLiteral("Отмена") << false;
}

// Another window changes what the run read, or a table it replaces, while the editor draws:
// the write-back asks, as every save asks, and writes nothing over it unless told to.
void TestItemCalculator::changesElsewhereDuringTheRunAreAsked()
{
    QFETCH(QString, change);
    QFETCH(QString, answer);
    QFETCH(bool, written);
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // With a drawing macro in the prototype, a type 1 run starts the external editor, and that
    // gives the test a pause in which to change the data.
    QVERIFY(fx.exec({"UPDATE Proto SET ProtoDMacro='draw' WHERE ProtoID=7"}));
    // The stub waits until a file named finish appears in its own folder, so the editor ends when
    // the test says so and not after a guessed time.
    QVERIFY(fx.writeEditorStub(0, QStringLiteral("while [ ! -e \"$(dirname \"$0\")/finish\" ]; do sleep 0.05; done")));
    const QStringList before = fx.rows("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10");
    const QString finish = fx.env().path(QStringLiteral("finish"));
    bool changed = false;
    // Queued before the calculation, which blocks the test; the timer is served while the run
    // waits for the editor. The change must be stored before the finish file is created, or the
    // editor could end before there is anything to notice.
    QTimer::singleShot(0, this, [&] {
        changed = fx.exec({change});
        // Opening for writing is enough to create the empty file; the temporary object closes it
        // at the end of the statement.
        QFile(finish).open(QIODevice::WriteOnly);
    });
    DialogAnswerer answers;
    answers.buttonText(answer);
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(1, QStringLiteral("5"), {QStringLiteral("10")});
    // Proves that the change was really made during the run; otherwise the checks below could
    // speak about a run nobody disturbed.
    QVERIFY(changed);

    QCOMPARE(answers.titles().value(0), QStringLiteral("Данные изменены в другом окне"));
    QCOMPARE(calculator.lastRunWritten(), written);
    if (written) {
        // The first text is the question about the changed data, whose title was checked above, so
        // it is skipped here.
        QCOMPARE(answers.texts().mid(1), QStringList{kSuccess});
        // The run's costing is written (the parts are costed from the values read after the
        // drawing), over the price that stood before.
        QVERIFY(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10") > 0);
        QVERIFY(fx.rows("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10") != before);
    } else {
        QCOMPARE(answers.texts().mid(1),
                 QStringList{"Результаты расчета не сохранены: оставлены данные, сохранённые в другом окне."});
        QCOMPARE(fx.rows("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), before);
    }
    // What the other window saved stays either way.
    if (change.contains(QStringLiteral("Ручка")))
        QCOMPARE(fx.rows("SELECT MatName FROM CustomerNSItemSpec WHERE CustomNSItemID=10 AND MatName='Ручка'").size(),
                 written ? 0 : 1);
    else
        QCOMPARE(fx.rows("SELECT Value FROM CustomerNSItemPars WHERE CustomNSItemID=10 AND ParID=1"), QStringList{"650"});
}

void TestItemCalculator::typeOneRegistersDrawnFiles()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // Two rows of order 5 stand before the run: sheet 9 of this item and sheet 1 without an item.
    // Neither is among the rows expected afterwards.
    QVERIFY(fx.exec({"UPDATE Proto SET ProtoDMacro='draw' WHERE ProtoID=7",
                     "INSERT INTO CustomerNSItemDrw(CustomID,CustomNSItemID,DrwNum) VALUES(5,10,9)",
                     "INSERT INTO CustomerNSItemDrw(CustomID,CustomNSItemID,DrwNum) VALUES(5,NULL,1)"}));
    // The editor draws sheets 1, 2, 3 and 5 of the item.
    QString touches;
    // The file name is P, the item's number, an underscore and the sheet number. Sheet 4 is left
    // out on purpose of the case: numbering is followed only up to the first gap, so 5 is drawn
    // but not registered.
    for (int n : {1, 2, 3, 5})
        touches += QStringLiteral("touch '%1P10_%2.svg'\n").arg(fx.projectsFolder()).arg(n);
    QVERIFY(fx.writeEditorStub(0, touches));

    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(1, QStringLiteral("5"), {QStringLiteral("10")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    // The recorded text has one line, which shows that the editor was started once, with the macro
    // file in the run folder as its only argument.
    QCOMPARE(fx.editorArguments(), fx.runFolder() + QStringLiteral("/tmp.smac\n"));
    QCOMPARE(fx.rows("SELECT CustomID,CustomNSItemID,DrwNum FROM CustomerNSItemDrw ORDER BY DrwNum"),
             (QStringList{"5|10|1", "5|10|2", "5|10|3"}));
    // The same figure as for type 2 with edge code 4: drawing adds files and their rows but does
    // not alter the costing.
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), 370.5);
}

void TestItemCalculator::staleDrawingBeyondAGapNotRegistered()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    QVERIFY(fx.exec({"UPDATE Proto SET ProtoDMacro='draw' WHERE ProtoID=7"}));
    // Sheet 3 is left from an earlier run, beyond the gap at 2; this run draws 1 and 2.
    const QString stale = fx.projectsFolder() + QStringLiteral("P10_3.svg");
    QVERIFY(fx.env().writeFile(QStringLiteral("Проекты/P10_3.svg"), "<svg/>"));
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    // The file is set an hour back, well before the start of the run. Qt changes the time only
    // through an open file, hence the open and close around it.
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    QVERIFY(fx.writeEditorStub(0, QStringLiteral("touch '%1P10_1.svg' '%1P10_2.svg'\n").arg(fx.projectsFolder())));

    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(1, QStringLiteral("5"), {QStringLiteral("10")});

    QCOMPARE(fx.rows("SELECT DrwNum FROM CustomerNSItemDrw WHERE CustomNSItemID=10 ORDER BY DrwNum"),
             (QStringList{"1", "2"}));
    QVERIFY(QFile::exists(stale)); // kept, as every drawing beyond a gap is
}

// The prototype's part has neither a library material nor a formula for one, so the question comes
// while the test item is being calculated. The costing line of 100 is never paid out: the refused
// run returns "0".
void TestItemCalculator::testItemCancelledReturnsZero()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    QVERIFY(fx.exec({"INSERT INTO Proto VALUES(9,'Шкафы',2,'Фасадная','','','')",
                     "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt) "
                     "VALUES(9,1,1,'Дверь',0,'','500','700','16','0','1')",
                     "INSERT INTO ProtoCalc VALUES(3,9,'M','Прочее','100')"}));
    const auto before = fx.databaseBytes();
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Нет"));
    brv::ItemCalculator calculator(nullptr);
    QCOMPARE(calculator.calculateTestItem(2, 9, QDir::tempPath()), QStringLiteral("0"));
    QCOMPARE(answers.texts(), QStringList{"Для детали <b>Дверь</b> не определен материал.\n\nПродолжить расчет?"});
    // Unlike a finished test calculation, which stores its rows under order 0, a cancelled one
    // leaves the files byte for byte as they were.
    QVERIFY(fx.databaseBytes() == before);
    QVERIFY(!memdbAttached(fx.settings()));
}

void TestItemCalculator::materialFormulaAndRounding_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("quantity");

    // The panels: 600 x 400 x 18, two pieces, KrCode 4: SD 0.48, LK 2, LBK 2, SK 0.036.
    QTest::newRow("1.26 by 0.5") << 0.5 << "1.26" << "1.5";
    // The quantity is rounded to the nearest multiple of the step, and an exact half goes down.
    // 1.25/0.5 is 2.5 steps and gives 2, so 1.0; 1.26/0.5 is 2.52 steps and gives 3, so 1.5.
    QTest::newRow("1.25 by 0.5 rounds down") << 0.5 << "1.25" << "1.0";
    // A step of 0 means no rounding; it must not be divided by.
    QTest::newRow("no step") << 0.0 << "1.26" << "1.26";
    // 0.48 · 1.1 = 0.528, which the step 0.01 brings to 0.53.
    QTest::newRow("area with waste") << 0.01 << "SD*1.1" << "0.53";
    // 2 + 2 + 0.036, where the last figure equals 2 m of edge times 0.018 m of thickness. The step
    // is fine enough to leave 4.036 unrounded.
    QTest::newRow("edge variables") << 0.001 << "LK + LBK + SK" << "4.036";
}

void TestItemCalculator::materialFormulaAndRounding()
{
    QFETCH(double, step);
    QFETCH(QString, formula);
    QFETCH(QString, quantity);

    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // The step belongs to unit 2 and the formula to price 100. The edge material has another unit
    // and its own price row, so neither change may reach it.
    QVERIFY(fx.exec({QStringLiteral("UPDATE Units SET UnitsOkr=%1 WHERE UnitsID=2").arg(step),
                     QStringLiteral("UPDATE Price SET Formula='%1' WHERE PriceID=100").arg(formula)}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QCOMPARE(fx.number("SELECT Cnt FROM CustomerNSItemSpec WHERE PriceID=100"), quantity.toDouble());
    QCOMPARE(fx.number("SELECT Cnt FROM CustomerNSItemSpec WHERE PriceID=200"), 2.0); // the edge stays LK
}

void TestItemCalculator::blanksOnlyPartAndUnsetSizeType()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // Only blanks of the side panel; a size type of the library material "Фасад", which the
    // order has not chosen; a part whose counts give nothing.
    QVERIFY(fx.exec({"UPDATE ProtoDet SET DCnt='0', ZCnt='2', XZ='W+10', YZ='H+10', ZZ='18' WHERE ProtoID=7",
                     "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt,ZCnt) "
                     "VALUES(7,2,1,'Лишняя',1,'','1','1','1','0','W-600','')",
                     "INSERT INTO ProtoTDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
                     "VALUES(7,1,1,'Профиль',2,'','2700','0','0','1+1',0)"}));
    DialogAnswerer answers;
    // Two questions are expected, and each takes one queued "Да": the one about the size type
    // comes first, the one about the part second. The standing Ok is left for the closing message.
    answers.buttonText(QStringLiteral("Да")).buttonText(QStringLiteral("Да"));
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});

    QCOMPARE(answers.texts(), (QStringList{"Не для всех длинномеров определен материал.\n\nПродолжить расчет?",
                                           "Для детали <b>Бок</b> не определен размер.\n\nПродолжить расчет?", kSuccess}));
    // The blanks get their sizes from their own formulas, 600 + 10 and 400 + 10, while the count
    // of finished pieces is 0. The other part has W-600 = 0 pieces and no blanks, so no row is
    // stored for it.
    QCOMPARE(fx.rows("SELECT DetName,DCnt,XZ,YZ,ZZ,ZCnt FROM CustomerNSItemDet"), QStringList{"Бок|0|610|410|18|2"});
    // Continuing past the question drops the size type without a material instead of storing it
    // with none.
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemTDet"), QStringLiteral("0"));
    // The passed part brings neither its sheet nor its edge: only the hinges remain.
    QCOMPARE(fx.rows("SELECT PriceID,Cnt FROM CustomerNSItemSpec"), QStringList{"300|4"});
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), 182.0); // 140 · 1.3
}

void TestItemCalculator::typeFourRebuildsSpecificationOnly()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // The part is stored by hand and differs from the prototype in name, size and material. Type 4
    // must work from such rows as they are and must remove the old specification row with price
    // 999.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,PMatID,PriceID,DetName,XD,YD,ZD,KrCode,DCnt,CB1) "
                     "VALUES(5,10,1,101,'Крышка',1000,500,18,0,1,50)",
                     "INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,PriceID,Cnt,Price) VALUES(5,10,999,1,1)"}));
    const QStringList partsBefore = fx.rows("SELECT * FROM CustomerNSItemDet");
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(4, QStringLiteral("5"), {QStringLiteral("10")});

    QCOMPARE(answers.texts(), QStringList{kSuccess});
    QCOMPARE(fx.rows("SELECT * FROM CustomerNSItemDet"), partsBefore);
    // 1 · 0.5 m² of oak at 300 = 150; KrCode 0 gives LK 0, so the edge row holds 0.
    QCOMPARE(fx.rows("SELECT PriceID,Cnt,Price FROM CustomerNSItemSpec ORDER BY PriceID"), (QStringList{"101|0.5|300", "200|0|12.5"}));
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=10"), 195.0); // 150 · 1.3
}

void TestItemCalculator::startScriptsAndHostFunctions()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // JavaScript evaluates the sum from left to right, so the question is asked before the
    // information is shown. The "Yes" answer counts as 1, which gives the 100.
    QVERIFY(fx.exec(costingPrototype(8, 11, {"twice(Rate) + yesnomsg('Добавить?')*100 + infomsg('Готово') + retcalcval(7)*1"})));
    // Both scripts have to be set before the calculator is made, since its constructor is what
    // runs them.
    brv::setConstantsScript(QStringLiteral("const Rate = 2; "));
    brv::setUserModuleScript(QStringLiteral("function twice(x) { return 2*x; }"));
    DialogAnswerer answers;
    // The answers are used up in the order of the boxes: Yes for the question, Ok for the
    // information, and the standing Ok for the closing message.
    answers.button(QMessageBox::Yes).button(QMessageBox::Ok).always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("11")});

    QCOMPARE(answers.titles(), (QStringList{"Вопрос", "Информация", "Информация"}));
    QCOMPARE(answers.texts(), (QStringList{"Добавить?", "Готово", kSuccess}));
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=11"), 111.0); // 4 + 100 + 0 + 7
}

void TestItemCalculator::brokenStartScriptsAreReported()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    brv::setConstantsScript(QStringLiteral("const = ;"));
    brv::setUserModuleScript(QStringLiteral("function ("));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The constructor alone runs both scripts and reports both errors. A broken constants script
    // does not keep the user module from being tried.
    brv::ItemCalculator calculator(nullptr);
    QCOMPARE(answers.titles(), (QStringList{"Ошибка", "Ошибка"}));
    QVERIFY(answers.texts().value(0).startsWith(QStringLiteral("Ошибка добавления констант библиотеки:\n")));
    QVERIFY(answers.texts().value(1).startsWith(QStringLiteral("Ошибка загрузки пользовательского модуля:\n")));
    QCOMPARE(calculator.calculateTestItem(2, 0, QDir::tempPath()), QStringLiteral("0")); // still usable
}

void TestItemCalculator::formulasCompiledOncePerPrototype()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    QStringList items{QStringLiteral("10")};
    // Five more items of the same prototype with widths from 300 to 340. The values differ but the
    // formula texts do not, so no further compiling is due.
    for (int item = 30; item < 35; ++item) {
        QVERIFY(fx.exec({QStringLiteral("INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,Cnt) VALUES(%1,5,%1,7,1)").arg(item),
                         QStringLiteral("INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,%1,1,7,%2)")
                             .arg(item)
                             .arg(item * 10),
                         QStringLiteral("INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,%1,2,7,500)").arg(item)}));
        items << QString::number(item);
    }
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Two calculators are used because the counts are compared: one item and six items of a
    // prototype must need the same number of compiled formulas.
    brv::ItemCalculator one(nullptr);
    one.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});
    brv::ItemCalculator six(nullptr);
    six.calculateItems(2, QStringLiteral("5"), items);
    QVERIFY(one.compiledFormulaCount() > 0);
    QCOMPARE(six.compiledFormulaCount(), one.compiledFormulaCount());
    // Six parts and not seven: item 10 is calculated in both runs, and the second run replaces its
    // part.
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemDet"), QStringLiteral("6"));
    // Item 34: 0.34 x 0.5 x 2 = 0.34 m² at 250, edge (0.34 + 0.5)·2 = 1.68 m at 12.5, hinges 140.
    QCOMPARE(fx.number("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID=34"), 319.8); // (85 + 21 + 140) · 1.3
}

void TestItemCalculator::plainArithmeticWritesTheSameRows()
{
    int compiledByEngine = 0;
    int compiled = 0;
    SmallOrderRun reference;
    // The reference sends every formula to the script engine. The other run works out plain
    // arithmetic without it and has to match down to the last digit of such results as 569/3.
    reference.plainArithmetic = false;
    const QStringList byEngine = smallOrderRows(reference, compiledByEngine);
    const QStringList rows = smallOrderRows(SmallOrderRun(), compiled);
    // Rules out that both runs failed and two empty lists were compared.
    QVERIFY(byEngine.size() > 20);
    QCOMPARE(rows, byEngine);
    QVERIFY(rows.join(QLatin1Char('\n')).contains(QStringLiteral("|Полка|")));
}

void TestItemCalculator::listedOldRowsWriteTheSameRows()
{
    int compiled = 0;
    SmallOrderRun reference;
    reference.oldRowsListed = false;
    // The items need rows to replace before the way of finding the old rows can make a difference,
    // so both runs calculate the order repeatedly.
    reference.recalculated = true;
    SmallOrderRun listed;
    listed.recalculated = true;
    const QStringList byScan = smallOrderRows(reference, compiled);
    const QStringList rows = smallOrderRows(listed, compiled);
    QVERIFY(byScan.size() > 20);
    QCOMPARE(rows, byScan);
    const QString all = rows.join(QLatin1Char('\n'));
    // The row of order 6 lies among the rows being deleted and must not go with them, whichever
    // way the old rows are found.
    QVERIFY(all.contains(QStringLiteral("|Другой заказ|")));
    // The recalculation replaced the rows: every item has its parts once.
    QCOMPARE(all.count(QStringLiteral("|Полка|")), 3);
}

void TestItemCalculator::emptyAndMissingTextsStayApartRowByRow()
{
    // Working rows bind only what changed since the row before: an empty text after a
    // missing one (and the other way round) must still reach the row as it is, also where
    // one item's rows follow another's.
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // The list passes through the changes that matter: empty to missing, missing to empty, empty
    // to a value, the same value twice, and a value to missing.
    const char *const spD[] = {"''", "NULL", "''", "'7'", "'7'", "NULL"};
    QStringList rows;
    // The second column uses the same list moved on by one, so the two columns change at different
    // rows: part 2 has an empty SpD beside a missing SpZ, and part 3 has it the other way round.
    for (int i = 0; i < 6; ++i)
        rows << QStringLiteral("INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,DCnt,SpZ) "
                               "VALUES(7,%1,1,'Деталь %1',1,'','W','H','18',%2,'0','1',%3)")
                    .arg(i + 2)
                    .arg(QLatin1String(spD[i]), QLatin1String(spD[(i + 1) % 6]));
    // A second item of the same prototype follows, so its part 1 with 0 and 0 comes right after
    // part 7 with a missing and an empty value.
    rows << "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,Cnt) VALUES(11,5,2,7,1)"
         << "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,1,7,500)"
         << "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,2,7,300)";
    QVERIFY(fx.exec(rows));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10"), QStringLiteral("11")});
    QVERIFY(calculator.lastRunWritten());

    // typeof tells an empty text from a missing value, which look alike when read as strings. Part
    // 1 comes from the shared rows, and the text '7' arrives as the integer 7.
    const QStringList expected{"1|integer|0|integer|0", "2|text||null|",         "3|null||text|",    "4|text||integer|7",
                               "5|integer|7|integer|7", "6|integer|7|null|", "7|null||text|"};
    // The formulas for these columns do not depend on W or H, so both items must give the same
    // seven rows.
    for (const char *item : {"10", "11"})
        QCOMPARE(fx.rows(QStringLiteral("SELECT SortD,typeof(SpD),SpD,typeof(SpZ),SpZ FROM CustomerNSItemDet WHERE CustomNSItemID=%1 "
                                        "ORDER BY SortD")
                             .arg(QLatin1String(item))),
                 expected);
}

void TestItemCalculator::rowsKeptInMemoryWriteTheSameRows()
{
    // The materials step takes an item's rows from memory where what the working database
    // stores of them is certain (whole numbers, empty and missing texts), and reads them
    // back otherwise: here item 11 has fractions, and item 10 comes twice in one run.
    const auto orderRows = [](bool kept, int &taken) {
        // Every call builds its own databases, so the two ways start from equal rows and their
        // keys can be compared as well.
        CalcFixture fx;
        if (!fx.isValid() || !fx.exec(guideRows("4")))
            return QStringList();
        // Item 11 has W 333.5: its shelf is 301.5 long and its fittings count 3.335, so both
        // tables are read back, while ceil(333.5/500) = 1 keeps the size types whole. Items 10 and
        // 12 give whole numbers in all three tables. That makes 3 + 3 + 1 = 7 takings from memory.
        const QStringList rows{
            "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(400,4,'Профиль',1,'PR-1',0,'')",
            "INSERT INTO PriceTr(PriceID,TpX,TpY,TpZ,Price) VALUES(400,2700,0,0,120)",
            "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
            "VALUES(7,2,1,'Полка',1,'','W-32','H-2*8','16','0','3','W*2','','Math.floor(H/200)','W*1.5','0','','0','')",
            "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
            "VALUES(7,3,1,NULL,1,'','W','100','16',NULL,'5','','H','1','','','','0','2')",
            "INSERT INTO ProtoTDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
            "VALUES(7,1,1,'Профиль',0,'400','2700','0','0','Math.ceil(W/500)',0)",
            "INSERT INTO ProtoFurn(ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) VALUES(7,2,1,0,'300',4,'W/100')",
            "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,Cnt) VALUES(11,5,2,7,1)",
            "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,1,7,333.5)",
            "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,2,7,410)",
            "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,Cnt) VALUES(12,5,3,7,1)",
            "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,12,1,7,1200)",
            "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,12,2,7,2100)"};
        if (!fx.exec(rows))
            return QStringList();
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        brv::ItemCalculator calculator(nullptr);
        calculator.setRowsKeptInMemory(kept);
        // Item 10 stands at both ends of the list; its second turn replaces rows written earlier
        // in the same run and adds nothing to the count.
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("10")});
        taken = calculator.rowsTakenFromMemory();
        if (!calculator.lastRunWritten() || answers.texts() != QStringList{kSuccess})
            return QStringList();
        return orderTables(fx);
    };
    // Starting from -1 keeps a run that failed early from passing as one that took 0 from memory.
    int takenByReading = -1;
    int taken = -1;
    const QStringList read = orderRows(false, takenByReading);
    const QStringList kept = orderRows(true, taken);
    QVERIFY(read.size() > 20);
    QCOMPARE(kept, read);
    QCOMPARE(takenByReading, 0);
    // Items 10 and 12 the first time: parts, size types and fittings; item 11 its size types.
    QCOMPARE(taken, 7);
    // A size type with a length only is named by "L=" and that length, where one with three sizes
    // gets them joined by "x".
    QVERIFY(read.join(QLatin1Char('\n')).contains(QStringLiteral("Профиль L=2700")));
}

void TestItemCalculator::copiedOrderValuesWriteTheSameRows()
{
    int compiled = 0;
    SmallOrderRun reference;
    reference.orderValuesCopied = false;
    // The final rows come from different runs. The second run starts a new engine with item 12 and
    // gives it 1; the last run takes item 11 and then item 12 once more, so the blue of item 11 is
    // there again and both end with 7. Item 10 keeps the 1 of the second run.
    reference.recalculated = true;
    SmallOrderRun copied;
    copied.recalculated = true;
    const QStringList byOrders = smallOrderRows(reference, compiled);
    const QStringList rows = smallOrderRows(copied, compiled);
    QVERIFY(byOrders.size() > 20);
    QCOMPARE(rows, byOrders);
    // Item 10 had no colour, item 11 took the later of its two, and item 12 kept item 11's
    // (the engine keeps its names from item to item): the other order's colour never
    // reached it.
    const QStringList costing = rows.filter(QStringLiteral("CustomerNSItemCalc:"));
    // Only the end of the row is compared, because the key at its start depends on how many rows
    // were written before. A 3 in the last place would mean red or green: the earlier of two equal
    // names, or the attribute of another order.
    for (const char *line : {"|5|10|4|Цвет|1", "|5|11|4|Цвет|7", "|5|12|4|Цвет|7"}) {
        const QString suffix = QString::fromUtf8(line);
        QVERIFY2(std::any_of(costing.cbegin(), costing.cend(), [&suffix](const QString &row) { return row.endsWith(suffix); }), line);
    }
}

void TestItemCalculator::waitingQuestionLeavesTheOrdersFree()
{
    // While a question of the run waits for its answer, another user can write to the
    // orders database: the run keeps no transaction open between its steps.
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    // A part of blanks only, whose details the materials step cannot measure: it asks.
    QVERIFY(fx.exec({"INSERT INTO Proto VALUES(9,'Шкафы',2,'Без размера','','','')",
                     "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt,ZCnt) "
                     "VALUES(9,1,1,'Пустая',1,'','0','0','16','0','0','1')",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(12,5,2,9,'Пустая',1)"}));
    {
        // The handle lives in a block of its own, since removeDatabase below expects that no
        // handle of the connection is still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another user"));
        other.setDatabaseName(fx.orders());
        // With a busy timeout of 0 a locked database refuses the write at once. Otherwise SQLite
        // would wait for the lock and the check could hang or blur the result.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(other.open());
    }
    QStringList questions;
    bool otherWrote = false;
    QTimer answer;
    answer.setInterval(5);
    // The run blocks the test inside its message box, whose event loop goes on serving this timer.
    // Every 5 ms it looks for a visible box, and so it can write to the database while the
    // question is still unanswered.
    connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box->windowTitle() == QStringLiteral("Ошибка расчета")) {
            questions << box->text();
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("another user")));
            // The write comes before the click on "Да": this is the moment in which an open
            // transaction of the run would lock the file.
            otherWrote = q.exec(QStringLiteral("UPDATE Customers SET Customer = 'Другой пользователь' WHERE CustomID = 6"));
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QStringLiteral("Да"))
                    button->click();
            }
            // The question has been answered by its button; without this return the general click
            // below would press a button of the same box again.
            return;
        }
        // Any other box, such as the closing message, is dismissed by its first button.
        box->buttons().value(0)->click();
    });
    // Has to run before the calculation starts, since calculateItems returns only after its
    // questions have been answered.
    answer.start();
    {
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10"), QStringLiteral("12")});
        QVERIFY(calculator.lastRunWritten());
    }
    answer.stop();
    QSqlDatabase::removeDatabase(QStringLiteral("another user"));
    QCOMPARE(questions, QStringList{"Для детали <b>Пустая</b> не определен размер.\n\nПродолжить расчет?"});
    QVERIFY(otherWrote);
    // The other user's change is still there after the run has written its own results to the same
    // database.
    QCOMPARE(fx.value("SELECT Customer FROM Customers WHERE CustomID = 6"), QStringLiteral("Другой пользователь"));
    // The part without a size is stored all the same: the answer "Да" skips its materials, not the
    // part itself.
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemDet WHERE CustomNSItemID = 12"), QStringLiteral("1"));
}

void TestItemCalculator::pieceOfNoSizeStopsTheRun_data()
{
    QTest::addColumn<QStringList>("rows");  // changes to the one-part prototype and its item
    // The limits differ by column. Length and width of a piece that is counted must be above zero,
    // while thickness and counts may be zero but not negative.
    QTest::addColumn<QString>("message");
    QTest::newRow("a width that leaves the panel negative")
        << QStringList{"UPDATE ProtoDet SET XD = 'W-32' WHERE ProtoID = 7",
                       "UPDATE CustomerNSItemPars SET Value = 20 WHERE CustomNSItemID = 10 AND ParID = 1"}
        << "Расчет прерван: у детали «Бок» («Тумба») Xд = -12, а размер должен быть больше нуля.";
    // H-400 is exactly 0 for this item, the border case: a size of zero is refused just like a
    // negative one.
    QTest::newRow("a panel of no height") << QStringList{"UPDATE ProtoDet SET YD = 'H-400' WHERE ProtoID = 7"}
                                          << "Расчет прерван: у детали «Бок» («Тумба») Yд = 0, а размер должен быть больше нуля.";
    // 2 - 600/100 = -4. A count of 0 would be accepted, as the tests with parts of blanks only
    // show.
    QTest::newRow("a negative count")
        << QStringList{"UPDATE ProtoDet SET DCnt = '2-W/100' WHERE ProtoID = 7"}
        << "Расчет прерван: у детали «Бок» («Тумба») Кол.д. = -4, а значение не может быть меньше нуля.";
    QTest::newRow("a negative thickness") << QStringList{"UPDATE ProtoDet SET ZD = '-18' WHERE ProtoID = 7"}
                                          << "Расчет прерван: у детали «Бок» («Тумба») Zд = -18, а значение не может быть меньше нуля.";
    // 4 - 600/100 = -2. A fitting has no name in its row, so the message gives its line number
    // instead.
    QTest::newRow("a negative count of fittings")
        << QStringList{"UPDATE ProtoFurn SET FCount = '4-W/100' WHERE ProtoID = 7"}
        << "Расчет прерван: у фурнитуры (строка 1) («Тумба») Кол. = -2, а значение не может быть меньше нуля.";
    // The SQL text holds a quoted JavaScript string, so the formula itself is valid and only its
    // result is no number. The message therefore shows the value and does not report a formula
    // error.
    QTest::newRow("a size that is no number") << QStringList{"UPDATE ProtoDet SET XD = '\"abc\"' WHERE ProtoID = 7"}
                                              << "Расчет прерван: у детали «Бок» («Тумба») Xд = «abc», не число, а размер должен быть больше нуля.";
}

// A calculation whose parameters give a piece of no or negative size stops with the piece
// named, never ends as a success with such a part, its price or its materials stored.
void TestItemCalculator::pieceOfNoSizeStopsTheRun()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("4")));
    QVERIFY(fx.exec(rows));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    brv::ItemCalculator calculator(nullptr);
    calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});
    // A single box: the run is broken off without asking whether to continue, and no second
    // message follows.
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка расчета")});
    // Only the first line is compared with the row's text; the check after it covers how the
    // message ends, so wording in between may change.
    QCOMPARE(answers.texts().first().section(QLatin1Char('\n'), 0, 0), message);
    QVERIFY(answers.texts().first().endsWith(QStringLiteral("Результаты расчета не сохранены.")));
    QVERIFY(!calculator.lastRunWritten());
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemDet"), QStringLiteral("0"));
    QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemSpec"), QStringLiteral("0"));
    // The item was inserted without a price, so it must still be NULL. IfNull turns that into a
    // word which neither 0 nor an empty text could be mistaken for.
    QCOMPARE(fx.value("SELECT IfNull(Price, 'none') FROM CustomerNSItems WHERE CustomNSItemID = 10"), QStringLiteral("none"));
}

void TestItemCalculator::formulasAsTyped_data()
{
    QTest::addColumn<QString>("formula");
    // The formula is used for the length and, through an expression, for the width as well, so
    // each row checks both places with one value.
    QTest::addColumn<QString>("value"); // the side panel's length; empty: refused
    // W 600: the auxiliary expressions S = W+400 = 1000, A = W*17.5 = 10500.
    QTest::newRow("two arguments") << "Math.max(1000,2000)" << "2000";
    QTest::newRow("two arguments with blanks") << "Math.max( 1000 , 2000 )" << "2000";
    // S/2 is 500 and stays below the bound. The comma divides two arguments; read as a decimal
    // mark it would leave Math.min with one.
    QTest::newRow("a quotient and a bound") << "Math.min(S/2,600)" << "500";
    QTest::newRow("a clamp") << "Math.max(S-32,0)" << "968";
    QTest::newRow("a power") << "Math.pow(S/1000,2)*100" << "100";
    QTest::newRow("an array") << "[600,800][1]" << "800";
    // Both readings occur in one formula: the comma in the brackets divides 600 from 800, the one
    // outside makes 1.5, and 600 · 1.5 = 900.
    QTest::newRow("an array with a blank, a decimal comma") << "[600, 800][0]*1,5" << "900";
    QTest::newRow("a decimal comma") << "A*0,1" << "1050";
    QTest::newRow("a decimal comma with blanks") << " A * 0,1 " << "1050";
    // The inner parentheses only group, so a comma in them can be nothing but a decimal mark:
    // 10500 · 0.1 = 1050, which is above 500.
    QTest::newRow("a decimal comma in grouping parentheses") << "Math.max((A*0,1), 500)" << "1050";
    QTest::newRow("a decimal point") << "Math.max(A*0.1,500)" << "1050";
    // The inner call gives min(1000, 600) = 600, the outer one keeps it, and the comma after the
    // closing parenthesis is a decimal mark again: 600 · 1.5 = 900.
    QTest::newRow("nested calls") << "Math.max(Math.min(S,600),100)*1,5" << "900";
    // The comma belongs to the text and must stay: three characters times 100.
    QTest::newRow("a quoted text") << "'1,5'.length*100" << "300";
    // 600 is above 500, so the first branch counts: 300 - 1.5 = 298.5.
    QTest::newRow("a condition") << "W > 500 ? W/2-1,5 : W" << "298.5";
    // The apostrophe in the comment must not open a text, or the comma on the next line would be
    // taken for a part of it.
    QTest::newRow("a comment with a quote") << "// 5' на доску\nA*0,1" << "1050";
    // A parenthesis inside a comment opens no call, so the comma after it is still a decimal mark.
    QTest::newRow("a call opened in a comment") << "/* f( */ A*0,1" << "1050";
    // The first comma stands between "?" and ":", where it cannot divide arguments, so it makes
    // 0.5. The second one does divide them, and max(0.5, 0) · 1000 = 500.
    QTest::newRow("a condition in a call") << "Math.max(W > 500 ? 0,5 : 2, 0) * 1000" << "500";
    QTest::newRow("lines and a comment at the end") << "Math.max(\n  A/10,\n  500\n) // 10 %, не меньше 500" << "1050";
    // This can be read as max(A·0.1, 500) = 1050 or as max(A·0, 1, 500) = 500. As the results
    // differ, the formula is refused and not guessed at.
    QTest::newRow("a lone 0 and a comma") << "Math.max(A*0,1,500)" << "";
    // Math.round uses one argument. The comma may mean 1.5 and give 15750, or divide two arguments
    // and give 10500, so this is refused as well.
    QTest::newRow("one argument, two given") << "Math.round(A*1,5)" << "";
    QTest::newRow("a Math call with blanks") << "Math . round(A*1,5)" << "";
    QTest::newRow("a run of commas") << "1,2,3" << "";
}

// A prototype's formula, as a part's size and as an auxiliary expression the part reads, is
// calculated with its commas read where they stand, and stays stored as typed; a comma that
// reads either way stops the run with a question naming where it stands.
void TestItemCalculator::formulasAsTyped()
{
    QFETCH(QString, formula);
    QFETCH(QString, value);
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows("0")));
    // Doubled apostrophes are for the SQL text only; the database holds the formula as typed, and
    // the checks at the end compare with the unquoted one.
    const QString quoted = QString(formula).replace(QLatin1Char('\''), QLatin1String("''"));
    // S and A have lower sort places than Typed, because an expression can use only names
    // calculated before it.
    QVERIFY(fx.exec({"INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,1,'S','W+400')",
                     "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,2,'A','W*17.5')",
                     "INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(7,3,'Typed','" + quoted + "')",
                     "UPDATE ProtoDet SET XD='" + quoted + "', YD='Typed' WHERE ProtoID=7 AND SortD=1"}));
    DialogAnswerer answers;
    // If a case that should calculate raises a question after all, "Нет" stops the run, and the
    // comparison with the single success message fails.
    answers.buttonText(QStringLiteral("Нет"));
    answers.always(QMessageBox::Ok);
    {
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, QStringLiteral("5"), {QStringLiteral("10")});
    }
    if (!value.isEmpty()) {
        QCOMPARE(answers.texts(), QStringList{kSuccess});
        // The length comes from the formula itself and the width from the expression Typed, so
        // equal values show that both places read the commas alike.
        QCOMPARE(fx.rows("SELECT XD,YD FROM CustomerNSItemDet WHERE CustomNSItemID=10"), QStringList{value + "|" + value});
    } else {
        QVERIFY(answers.count() >= 1);
        const QString asked = answers.texts().first();
        // The auxiliary expressions are calculated before the parts, so the first question names
        // the variable Typed, although the part's length holds the same formula.
        QVERIFY2(asked.startsWith("Ошибка в формуле вспомогательных выражений:\n\nИмя переменной: Typed\nФормула: " + formula
                                  + "\n\nОписание ошибки:\nЗапятая на "),
                 qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("читается двояко")), qPrintable(asked));
        QCOMPARE(fx.value("SELECT count(*) FROM CustomerNSItemDet WHERE CustomNSItemID=10"), QStringLiteral("0"));
    }
    // Reading a comma as a decimal mark happens for the calculation alone; neither the part nor
    // the expression may be rewritten in the prototype.
    QCOMPARE(fx.rows("SELECT XD,YD FROM ProtoDet WHERE ProtoID=7 AND SortD=1"), QStringList{formula + "|Typed"});
    QCOMPARE(fx.value("SELECT Formula FROM ProtoExpress WHERE Code='Typed'"), formula);
}

QTEST_MAIN(TestItemCalculator)
#include "tst_itemcalculator.moc"
