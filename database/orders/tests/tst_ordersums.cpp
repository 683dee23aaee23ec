// Goods sums, delivery, lifting and assembly costs, the sums page and the work-order wages
// of the order form, from the order's rows and the firm's service settings.
#include "database/app/formregistry.h"
#include "database/orders/fcustom.h"
#include "tablekit/smallwidgets.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using brvtest::DialogAnswerer;

// Checks the amounts the order form computes: each test seeds database rows, builds an FCustom on
// order 1 and reads its sums, costs or line edits. init() gives every test function, and every
// data row of it, a new database with the same service rows, so a test adds or changes only what
// it is about. Those changes go in before the form is built. Combo picks go through choose(),
// which imitates the user. The expected numbers follow from the seeded prices and formulas, so a
// changed row in init() moves the results of several tests.
class TestOrderSums : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void delivery_data();
    void delivery();
    void lifting_data();
    void lifting();
    void assembly();
    void failedLiftingAnsweredNo();
    void goodsSums();
    void sumsPage();
    void settingsRowOpensFirmsOnItsPage_data();
    void settingsRowOpensFirmsOnItsPage();
    void workOrderCosts();

private:
    void choose(CComboBox *combo, int row);
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestOrderSums::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    // As the tests use them, ServiceType 0 is a delivery row, 1 the price per km, 2 lifting per
    // floor and 3 assembly. CalcCustom feeds the form's own costs, while CalcNM and CalcNI feed
    // the work-order wages. E stands for the goods sum: with goods of 1000, 'E*0.1' gives 100. The
    // old rows are deleted first because tests address combo rows by position.
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "DELETE FROM CurrentStatus",
                        "INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom, CalcNM, CalcNI) VALUES "
                        "(0, 'По городу', '300', '', ''), (0, 'Самовывоз', '0', '', ''), (1, '', '10', '', ''), "
                        "(2, '', '50', '20', ''), (3, 'Стандарт', 'E*0.1', 'E*0.05', 'E*0.02'), "
                        "(3, 'Без сборки', '0', '0', '0')",
                        "INSERT INTO Customers (CustomID) VALUES (1)"}));
}

void TestOrderSums::cleanup()
{
    // The forms are locals of the test functions, so they are already destroyed when the database
    // goes.
    m_db.reset();
}

void TestOrderSums::choose(CComboBox *combo, int row)
{
    combo->setCurrentIndex(row);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // signal is sent by hand.
    emit combo->activated(row);
}

void TestOrderSums::delivery_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("km");
    QTest::addColumn<double>("cost");
    // The distance of 50 km must not matter here: the row has the fixed price 300.
    QTest::newRow("a firm's delivery row") << 0 << 50 << 300.0;
    QTest::newRow("region: 30 km at 10 per km there and back") << 2 << 30 << 600.0;
    // Rows 0 and 1 are the firm's two deliveries, 2 is the region and 3 the separator. The 300 is
    // left over from row 0, which delivery() picks first.
    QTest::newRow("separator keeps the previous cost") << 3 << 50 << 300.0;
}

void TestOrderSums::delivery()
{
    QFETCH(int, row);
    QFETCH(int, km);
    QFETCH(double, cost);
    FCustom form(QStringLiteral("1"), false);
    QCOMPARE(form.deliveryCombo->itemText(0), QStringLiteral("По городу"));
    QCOMPARE(form.deliveryCombo->itemText(2), QStringLiteral("Доставка по области"));
    // Picking row 0 first sets the cost to 300, so the separator case has a known value to keep
    // and the region case must really replace it.
    choose(form.deliveryCombo, 0);
    form.Obl->setValue(km);
    choose(form.deliveryCombo, row);
    QCOMPARE(form.deliveryCost, cost);
}

void TestOrderSums::lifting_data()
{
    QTest::addColumn<QString>("floor");
    QTest::addColumn<double>("cost");
    QTest::newRow("floor 3 at 50") << "3" << 150.0;
    QTest::newRow("no floor") << "нет" << 0.0;
    // The text has to be a number as a whole: taking the leading 3 of "3a" would give 150.
    QTest::newRow("not a number") << "3a" << 0.0;
}

void TestOrderSums::lifting()
{
    QFETCH(QString, floor);
    QFETCH(double, cost);
    FCustom form(QStringLiteral("1"), false);
    // Floor 7 at 50 gives 350 first, so an expected 0 proves that the cost was reset and not
    // merely never set.
    form.floorCombo->setEditText(QStringLiteral("7"));
    QCOMPARE(form.liftingCost, 350.0);
    form.floorCombo->setEditText(floor);
    QCOMPARE(form.liftingCost, cost);
}

void TestOrderSums::assembly()
{
    QVERIFY(m_db->exec({"INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 2, 500)"}));
    FCustom form(QStringLiteral("1"), false);
    form.recalcAll();
    QCOMPARE(form.sumAccessories, 1000.0);
    // 'E*0.1' of the 2 x 500 goods. Row 1, 'Без сборки', then has the formula '0'.
    QCOMPARE(form.assemblyCost, 100.0);
    choose(form.assemblyCombo, 1);
    QCOMPARE(form.assemblyCost, 0.0);
    // Back to a cost other than 0, otherwise the separator check below could not tell a kept cost
    // from a cleared one.
    choose(form.assemblyCombo, 0);
    QCOMPARE(form.assemblyCost, 100.0);
    choose(form.assemblyCombo, 2); // the separator keeps the cost
    QCOMPARE(form.assemblyCost, 100.0);
}

void TestOrderSums::failedLiftingAnsweredNo()
{
    // The name in place of a formula cannot be calculated, which makes only the lifting step fail.
    QVERIFY(m_db->exec({"UPDATE CurrentFirmService SET CalcCustom = 'Нет такой' WHERE ServiceType = 2",
                        "INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 1, 1000)"}));
    FCustom form(QStringLiteral("1"), false);
    // A leftover value that the failed calculation has to replace with 0.
    form.liftingCost = 99;
    // The answerer must exist before recalcAll(), which opens the message box and waits for its
    // answer.
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Нет"));
    form.recalcAll();
    QCOMPARE(answers.titles(), QStringList{"Ошибка расчета"});
    QVERIFY(answers.texts().value(0).startsWith(QStringLiteral("Ошибка при расчете стоимости подъема на этаж:\n")));
    QCOMPARE(form.liftingCost, 0.0);
    // Answering "Нет" does not stop the recalculation: assembly still gets 1000 x 0.1.
    QCOMPARE(form.assemblyCost, 100.0);
}

void TestOrderSums::goodsSums()
{
    // Rows that must not count stand beside those that must, mostly priced at 1000 so that a
    // wrongly included one is plain in the sum. Item 101 belongs to catalogue 2, prototype 12 to a
    // library that is not shared, and the last accessory to order 2. Prototype 11 counts because
    // its library has Share = 1.
    QVERIFY(m_db->exec({
        "INSERT INTO ProtoLib (ProtoLibID, ProtoLibName, Share) VALUES (1, 'Кухни', 0), (2, 'Общая', 1), (3, 'Чужая', 0)",
        "INSERT INTO Catalogs (CatalogID, Sort, Name, PrototypeLibraryID) VALUES (1, 1, 'Каталог', 1), (2, 2, 'Другой', 3)",
        "INSERT INTO Proto (ProtoID, ProtoLibName) VALUES (10, 'Кухни'), (11, 'Общая'), (12, 'Чужая')",
        "INSERT INTO CatalogItems (CatalogItemsID, CatalogID) VALUES (100, 1), (101, 2)",
        "INSERT INTO CustomerItems (CustomID, CatalogItemID, Cnt, Price) VALUES (1, 100, 2, 50), (1, 101, 1, 1000)",
        "INSERT INTO CustomerNSItems (CustomID, ProtoID, Cnt, Price) VALUES (1, 10, 1, 7), (1, 11, 2, 3), (1, 12, 1, 1000)",
        "INSERT INTO LongsPrice (LPriceID, PMCoeff) VALUES (5, 1)",
        "INSERT INTO CustomerLongs (CustomID, LPriceID, Price, N1, N2) VALUES (1, 5, 10, 2000, 500), (1, 99, 10, 1000, 0)",
        "INSERT INTO CustomerTexnics (CustomID, WPrice, Cnt) VALUES (1, 20, 3)",
        "INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 4, 2.5), (2, 1, 1000)"}));
    FCustom form(QStringLiteral("1"), false);
    form.recalcAll();
    QCOMPARE(form.sumItems, 113.0); // 2*50 of the catalogue + 7 + 2*3; another catalogue and library left out
    // 10 x (2000 + 500) / 1000 = 25. The second row names LPriceID 99, which LongsPrice does not
    // have; counting it would give 35.
    QCOMPARE(form.sumLongs, 25.0);
    QCOMPARE(form.sumAppliances, 60.0);
    QCOMPARE(form.sumAccessories, 10.0);
}

void TestOrderSums::sumsPage()
{
    // Without service rows, delivery, lifting and assembly add nothing, so the total in E equals
    // the goods in A.
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 1, 1234.5)"}));
    FCustom form(QStringLiteral("1"), false);
    // isVisible() is false for every child of a hidden window, so the form has to be shown before
    // the page checks mean anything.
    form.show();
    QLineEdit *a = form.findChild<QLineEdit *>(QStringLiteral("A"));
    QVERIFY(a);
    QVERIFY(!a->isVisible());
    form.Discount->setValue(10);
    // The button list counts from 0 and itemPage from 1, so button 5 opens page 6.
    QTest::mouseClick(form.pageButtons.at(5), Qt::LeftButton);
    QCOMPARE(form.itemPage, 6);
    QVERIFY(a->isVisible());
    QVERIFY(!form.tableSf1->isVisible());
    // The name must be that of an existing line edit, since the result of findChild() is used
    // without a null check.
    auto text = [&form](const char *name) { return form.findChild<QLineEdit *>(QLatin1String(name))->text(); };
    QCOMPARE(text("A"), QStringLiteral("1234.50"));
    QCOMPARE(text("E"), QStringLiteral("1234.50"));
    QCOMPARE(text("F"), QStringLiteral("123.45"));
    // 1234.50 less the 10 % discount of 123.45.
    QCOMPARE(text("J"), QStringLiteral("1111.05"));
    // The fields ending in R show the same amounts times the rate, and follow it without another
    // click on the page button.
    form.Curs->setValue(2);
    QCOMPARE(text("AR"), QStringLiteral("2469.00"));
    QCOMPARE(text("FR"), QStringLiteral("246.90"));
    QCOMPARE(text("JR"), QStringLiteral("2222.10"));
    QTest::mouseClick(form.pageButtons.at(0), Qt::LeftButton);
    QVERIFY(!a->isVisible());
    QVERIFY(form.tableSf1->isVisible());
}

void TestOrderSums::settingsRowOpensFirmsOnItsPage_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shownRow");
    QTest::newRow("floor") << "floorCombo" << 2 << 3;
    QTest::newRow("delivery") << "deliveryCombo" << 1 << 1;
    QTest::newRow("assembly") << "assemblyCombo" << 3 << 1;
}

void TestOrderSums::settingsRowOpensFirmsOnItsPage()
{
    QFETCH(QString, combo);
    QFETCH(int, page);
    QFETCH(int, shownRow);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    CComboBox *box = form.findChild<CComboBox *>(combo);
    QVERIFY(box);
    QList<int> pages;
    brv::registerForm({brv::formFirms(), QString(), brv::FormGroup::None, 0, [&](const brv::FormArguments &a) -> QDialog * {
        pages << a.page;
        // The firm changes its services while the dialog is open.
        m_db->exec({"UPDATE CurrentFirmService SET CalcCustom = '60' WHERE ServiceType = 2"});
        return new QDialog;
    }});
    DialogAnswerer answers;
    answers.reject();
    // The row the combo has to return to, set by hand because no user picked it. The last row is
    // the settings command and must not stay selected.
    box->previousIndex = shownRow;
    choose(box, box->count() - 1);
    // Done ahead of the comparisons, because a failing QCOMPARE returns from the function at once.
    brv::unregisterForm(brv::formFirms());
    QCOMPARE(pages, QList<int>{page});
    QCOMPARE(box->currentIndex(), shownRow);
    // The new lifting formula is read whichever of the three combos opened the dialog, and
    // although the dialog was rejected.
    QCOMPARE(form.liftingFormulaText, QStringLiteral("60"));
}

void TestOrderSums::workOrderCosts()
{
    QVERIFY(m_db->exec({"INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 1, 1000)"}));
    FCustom form(QStringLiteral("1"), false);
    form.recalcAll();
    form.Curs->setValue(2);
    form.floorCombo->setEditText(QStringLiteral("3"));
    // No expected wage is negative, so a result that is never written shows up as -1.
    double manufacturing = -1, assembly = -1, lifting = -1;
    static_cast<brv::OrderForm &>(form).calcWorkOrderCosts(&manufacturing, &assembly, &lifting);
    QCOMPARE(lifting, 120.0);       // 2 x 20 x 3
    QCOMPARE(assembly, 40.0);       // 2 x 1000 x 0.02
    QCOMPARE(manufacturing, 100.0); // 2 x 1000 x 0.05
    // 3 floors at the customer's price of 50. Neither the rate of 2 nor the wage price of 20
    // enters it.
    QCOMPARE(form.liftingCost, 150.0); // the form's own costs stay
}

QTEST_MAIN(TestOrderSums)
#include "tst_ordersums.moc"
