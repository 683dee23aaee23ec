// The item area of the order form: the five goods pages with their trailing rows, the
// dependent columns, what a page writes to the orders database and the page switch.
#include "database/orders/fcustom.h"
#include "tests/support/patience.h"
#include "database/reports/orderreports.h"
#include "database/reports/reportframe.h"
#include "tablekit/mymodel.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Cells filled from a list read as the stored key, not the chosen name: after «Ручка» is chosen on
// the accessories page, column 2 reads 50.
QString cell(FCustom &form, int row, int column)
{
    return brvtest::cellText(form.tableSf1, row, column);
}

// Pages count from 1 and the buttons from 0, so page 1 clicks button 0. The click also stores the
// page being left, and if that fails the form stays on the old page.
void showPage(FCustom &form, int page)
{
    QTest::mouseClick(form.pageButtons.at(page - 1), Qt::LeftButton);
}

// The previews of printed reports, taken instead of showing them.
class SilentOutput : public brv::ReportOutput
{
public:
    // Only the title is kept. The function that would paint the report is never called, so nothing
    // reaches a printer or a window.
    void show(QWidget *, QPrinter::Orientation, const QString &title, const std::function<void(QPrinter *)> &) override
    {
        shown << title;
    }
    QStringList shown;
};

// Steps "type:<row>:<column>:<text>" and "choose:<row>:<column>:<item>" in the item table.
void runSteps(FCustom &form, const QStringList &steps)
{
    for (const QString &step : steps) {
        // "type:0:7:5" gives row 0, column 7 and text 5. The text itself cannot hold a colon,
        // since that would make a fifth part and fail the check below.
        const QStringList parts = step.split(QLatin1Char(':'));
        // A failed check in a helper returns from the helper only: the calling test is marked as
        // failed but runs on.
        QCOMPARE(parts.size(), 4);
        if (parts.at(0) == QLatin1String("choose"))
            brvtest::chooseInCell(form.tableSf1, parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3));
        else
            brvtest::typeInto(form.tableSf1, parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3));
    }
}

} // namespace

// Each test, and each data row of a test, runs between its own init() and cleanup(), so nothing
// stored by one is seen by the next. The slots ending in _data fill the table for the test of the
// same name, which fetches the columns by the names given there.
class TestItemTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { brv::registerOrderReports(); }
    void init();
    void cleanup();
    void trailingRowStartsAndStores_data();
    void trailingRowStartsAndStores();
    void emptiedLastRowIsDropped();
    void countTakesWholeNumbersOnly();
    void longLengthsGiveMetresAndSum();
    void accessoryChosenByName();
    void cellLeftAnyWayIsWorkedOut_data();
    void cellLeftAnyWayIsWorkedOut();
    void appliancePriceKeptPerOrder();
    void rowWithoutArticleShown();
    void pageButtonsAndDetailButton();
    void failedSaveKeepsEdits();
    void editsAfterPrintAreStored_data();
    void editsAfterPrintAreStored();
    void reopenedOrderShowsItemsAndSums();
    void pageColumnsFollowNamesNotTableOrder_data();
    void pageColumnsFollowNamesNotTableOrder();

private:
    // Held by pointer so that every test can have a new database. The forms are locals of the
    // tests and are gone before cleanup() drops the fixture they work on.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

// Order 1 takes its articles, 40 and 41, from catalogue 4. Unit 2 has the rounding step 0.5 and
// unit 3 has none. Of the two long items only «Плинтус» is tied to a price, through link 5 to
// price row 51; «Карниз» has none. The expected values in the tests rest on these rows.
void TestItemTable::init()
{
    // The new fixture is built before reset() deletes an old one. As cleanup() has already emptied
    // the pointer, two fixtures never exist side by side.
    m_db.reset(new brvtest::DatabaseFixture);
    // A failure here skips the test function, but cleanup() still runs.
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(
        {"DELETE FROM CurrentStatus", "DELETE FROM CurrentFirmService",
         "INSERT INTO Catalogs (CatalogID, Sort, Name, PrototypeLibraryID) VALUES (4, 1, 'Кухни', 1)",
         "INSERT INTO CatalogItems (CatalogItemsID, CatalogID, SortItem, ItemName, Top) VALUES (40, 4, 1, 'Тумба', 0), "
         "(41, 4, 2, 'Пенал', 0)",
         "INSERT INTO ProtoLib (ProtoLibID, ProtoLibSort, ProtoLibName, Share) VALUES (1, 1, 'Корпус', 0)",
         "INSERT INTO Proto (ProtoID, ProtoLibName, ProtoSort, ProtoName) VALUES (7, 'Корпус', 1, 'Шкаф')",
         "INSERT INTO Units (UnitsID, UnitsName, UnitsOkr) VALUES (1, 'шт', 1), (2, 'м', 0.5), (3, 'кг', 0)",
         "INSERT INTO Price (PriceID, ConstrID, MName, UnitsID, Price) VALUES (50, 5, 'Ручка', 2, 12.5), "
         "(51, 0, 'Профиль', 2, 10)",
         "INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (1, 'Плинтус', 1), (2, 'Карниз', 2)",
         "INSERT INTO LongsProf (LongsProfID, LongID) VALUES (1, 1)",
         "INSERT INTO LongsPrice (LPriceID, LongsProfID, PriceID, PMCoeff) VALUES (5, 1, 51, 1)",
         "INSERT INTO Texnics (TexID, TexType, TSort) VALUES (1, 'Плита', 1)",
         "INSERT INTO TxPrice (PriceID, TexID, TName, Price) VALUES (60, 1, 'Модель А', 300), (61, 1, 'Модель Б', 400)",
         "INSERT INTO Customers (CustomID, CatalogID) VALUES (1, 4)"}));
}

void TestItemTable::cleanup()
{
    // Objects given to deleteLater() are destroyed now, while the database still exists. A plain
    // pass over the events would leave them for later, and they could outlive the fixture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

// Pages 3 and 5 are not listed because they have no trailing row: they show one row for each entry
// of their guide. All three queries select key, order, count, price and text in that order, so one
// expected string fits them all.
void TestItemTable::trailingRowStartsAndStores_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("countColumn");
    QTest::addColumn<int>("priceColumn");
    QTest::addColumn<int>("sumColumn");
    QTest::addColumn<QString>("stored");
    QTest::newRow("catalogue items") << 1 << 7 << 8 << 9
                                     << "SELECT CustomItemsID, CustomID, Cnt, Price, ToSheme FROM CustomerItems";
    QTest::newRow("non-standard items") << 2 << 7 << 8 << 9
                                        << "SELECT CustomNSItemID, CustomID, Cnt, Price, ToSheme FROM CustomerNSItems";
    QTest::newRow("accessories") << 4 << 4 << 5 << 6
                                 << "SELECT CustomAccessID, CustomID, Count, Price, MName FROM CustomerAccess";
}

void TestItemTable::trailingRowStartsAndStores()
{
    QFETCH(int, page);
    QFETCH(int, countColumn);
    QFETCH(int, priceColumn);
    QFETCH(int, sumColumn);
    QFETCH(QString, stored);
    // The rows with key 30 belong to order 9. Order 1 must still start at 31, which shows that the
    // next key is counted over the whole table and not per order.
    QVERIFY(m_db->exec({"INSERT INTO CustomerItems (CustomItemsID, CustomID) VALUES (30, 9)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (30, 9)",
                        "INSERT INTO CustomerAccess (CustomAccessID, CustomID) VALUES (30, 9)"}));
    DialogAnswerer answers;
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        showPage(form, page);
        QCOMPARE(form.itemModel->rowCount(), 1); // the empty row with the next key
        QCOMPARE(cell(form, 0, 0), QStringLiteral("31"));
        // The text that starts a row is the name in column 2 for accessories, and the ToSheme text
        // in column 6 on the other two pages.
        const int textColumn = page == 4 ? 2 : 6;
        brvtest::typeInto(form.tableSf1, 0, textColumn, QStringLiteral("А"));
        QCOMPARE(form.itemModel->rowCount(), 2); // a new empty row at once
        QCOMPARE(cell(form, 1, 0), QStringLiteral("32"));
        brvtest::typeInto(form.tableSf1, 0, countColumn, QStringLiteral("3"));
        brvtest::typeInto(form.tableSf1, 0, priceColumn, QStringLiteral("12.5"));
        // 3 * 12.5 = 37.5, compared as a number so that the way the sum is written does not
        // matter.
        QCOMPARE(cell(form, 0, sumColumn).toDouble(), 37.5);
        showPage(form, 6); // the page is stored when it is left
        // The single result also shows that the empty row 32 was not stored.
        QCOMPARE(m_db->rows(stored + " WHERE CustomID = 1"), QStringList{"31|1|3|12.5|А"});
        // The page is loaded again from the database, so the sum has to be worked out on loading,
        // without an edit, and the empty row gets key 32 once more.
        showPage(form, page);
        QCOMPARE(cell(form, 0, sumColumn).toDouble(), 37.5);
        QCOMPARE(cell(form, 1, 0), QStringLiteral("32"));
    }
    // Counted after the form is gone, so that a message box raised while it is destroyed would be
    // noticed too.
    QCOMPARE(answers.count(), 0);
}

void TestItemTable::emptiedLastRowIsDropped()
{
    // Row 6 has a name and a unit but neither count nor price. It is dropped when the name is
    // cleared although unit 1 is still set, so a unit alone does not keep an accessory row.
    QVERIFY(m_db->exec({"INSERT INTO CustomerAccess (CustomAccessID, CustomID, MName, UnitsID, Count, Price) VALUES "
                        "(5, 1, 'Петля', 1, 2, 3), (6, 1, 'Крючок', 1, NULL, NULL)"}));
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 4);
    QCOMPARE(form.itemModel->rowCount(), 3);
    // Clearing the only text of the last filled row drops it: it becomes the empty row.
    brvtest::typeInto(form.tableSf1, 1, 2, QString());
    QCOMPARE(form.itemModel->rowCount(), 2);
    // The new empty row takes over key 6 instead of moving on to 7.
    QCOMPARE(cell(form, 1, 0), QStringLiteral("6"));
    // A row that keeps other text is not dropped.
    brvtest::typeInto(form.tableSf1, 0, 4, QString());
    QCOMPARE(form.itemModel->rowCount(), 2);
    // The page is stored directly, without leaving it. The dropped row 6 must also go from the
    // table, and the cleared count of row 5 reads back as empty text.
    QVERIFY(form.saveItemTable(4));
    QCOMPARE(m_db->rows("SELECT CustomAccessID, MName, Count FROM CustomerAccess WHERE CustomID = 1"),
             QStringList{"5|Петля|"});
}

void TestItemTable::countTakesWholeNumbersOnly()
{
    FCustom form(QStringLiteral("1"), false);
    form.show();
    // Any text starts the row; the price of 10 is set first so that the accepted count gives a sum
    // at the end.
    brvtest::typeInto(form.tableSf1, 0, 6, QStringLiteral("x"));
    brvtest::typeInto(form.tableSf1, 0, 8, QStringLiteral("10"));
    // No key is dropped while typing: a count with a fraction is refused with a word when the
    // edit ends, never stored as 25.
    QLineEdit *count = brvtest::cellEditor<QLineEdit>(form.tableSf1, 0, 7);
    QVERIFY(count);
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("2.5"));
    QCOMPARE(count->text(), QStringLiteral("2.5"));
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        QTest::keyClick(count, Qt::Key_Return);
        // The editor's closing and the message are both waited for, as neither need have happened
        // when the key press returns.
        QTRY_VERIFY_WITH_TIMEOUT(!brvtest::openEditor<QLineEdit>(form.tableSf1), brvtest::kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        // Only the beginning of the message is compared, so what follows the first sentence may
        // change freely.
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Кол.»: «2.5» не целое число.")),
                 qPrintable(answers.texts().first()));
    }
    // A refused count leaves the cell as it was, here empty. After that 25 is accepted and gives
    // 25 * 10 = 250.
    QCOMPARE(cell(form, 0, 7), QString());
    brvtest::typeInto(form.tableSf1, 0, 7, QStringLiteral("25"));
    QCOMPARE(cell(form, 0, 7), QStringLiteral("25"));
    QCOMPARE(cell(form, 0, 9).toDouble(), 250.0);
}

void TestItemTable::longLengthsGiveMetresAndSum()
{
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 3);
    QCOMPARE(form.itemModel->rowCount(), 2); // every long item of the guide
    QVERIFY(!form.tableSf1->isColumnHidden(1));
    // The choice leads through price link 5 to price row 51, which supplies the unit «м» and the
    // price 10.
    brvtest::chooseInCell(form.tableSf1, 0, 2, QStringLiteral("Профиль"));
    QCOMPARE(cell(form, 0, 3), QStringLiteral("м"));
    QCOMPARE(cell(form, 0, 4).toDouble(), 10.0);
    brvtest::typeInto(form.tableSf1, 0, 9, QStringLiteral("1200"));
    brvtest::typeInto(form.tableSf1, 0, 10, QStringLiteral("1300"));
    // The lengths are added and turned into metres: 1200 + 1300 = 2500 gives 2.5, and at a price
    // of 10 the sum in column 8 is 25.
    QCOMPARE(cell(form, 0, 5).toDouble(), 2.5);
    QCOMPARE(cell(form, 0, 6).toDouble(), 1.0);
    QCOMPARE(cell(form, 0, 7).toDouble(), 2.5);
    QCOMPARE(cell(form, 0, 8).toDouble(), 25.0);
    // The stored row names the price link, 5, and not the price row 51 behind it. The third length
    // was not typed and stays empty.
    QVERIFY(form.saveItemTable(3));
    // Only the long item with a length is written.
    QCOMPARE(m_db->rows("SELECT LongID, LPriceID, Price, N1, N2, N3 FROM CustomerLongs WHERE CustomID = 1"),
             QStringList{"1|5|10|1200|1300|"});
    // The form's total for long items must agree with the 25 shown in the row.
    form.recalcAll();
    QCOMPARE(form.sumLongs, 25.0);
}

void TestItemTable::accessoryChosenByName()
{
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 4);
    // The count is typed before an article is chosen, so there is no unit to round by yet.
    // Choosing the article afterwards has to round the count that is already there: 1.3 becomes
    // three steps of 0.5, which is 1.5.
    brvtest::typeInto(form.tableSf1, 0, 4, QStringLiteral("1.3"));
    brvtest::chooseInCell(form.tableSf1, 0, 2, QStringLiteral("Ручка"));
    // The price row of the name gives unit and price; the count rounds to the unit's step.
    QCOMPARE(cell(form, 0, 2), QStringLiteral("50"));
    QCOMPARE(cell(form, 0, 3), QStringLiteral("2"));
    QCOMPARE(cell(form, 0, 5).toDouble(), 12.5);
    QCOMPARE(cell(form, 0, 4), QStringLiteral("1.5"));
    // The sum uses the rounded count: 1.5 * 12.5 = 18.75.
    QCOMPARE(cell(form, 0, 6).toDouble(), 18.75);
    // A unit without a rounding step leaves the count as typed.
    brvtest::chooseInCell(form.tableSf1, 0, 3, QStringLiteral("кг"));
    // The count is typed again because the cell already held the rounded 1.5, which would not show
    // whether rounding had stopped.
    brvtest::typeInto(form.tableSf1, 0, 4, QStringLiteral("1.3"));
    QCOMPARE(cell(form, 0, 4), QStringLiteral("1.3"));
}

void TestItemTable::cellLeftAnyWayIsWorkedOut_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Tab") << "tab";
    QTest::newRow("Shift+Tab") << "backtab";
    QTest::newRow("focus elsewhere") << "focus";
}

// However an accessory's cell is left, its count is rounded to the unit's step and its sum
// worked out, on the cell that was edited (Tab has made the next one current by then).
void TestItemTable::cellLeftAnyWayIsWorkedOut()
{
    QFETCH(QString, leaving);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 4);
    brvtest::chooseInCell(form.tableSf1, 0, 2, QStringLiteral("Ручка")); // in м, rounded to 0,5
    // Types into a cell, leaves it in the way under test and waits until the cell shows the
    // expected text. A failed check inside returns from the lambda only.
    auto type = [&](int column, const QString &text, const QString &stored) {
        QLineEdit *editor = brvtest::cellEditor<QLineEdit>(form.tableSf1, 0, column);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (leaving == QLatin1String("enter"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (leaving == QLatin1String("tab"))
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (leaving == QLatin1String("backtab"))
            QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            form.findChild<QLineEdit *>(QStringLiteral("Customer"))->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(brvtest::cellText(form.tableSf1, 0, column), stored, brvtest::kPatienceMs);
        QCoreApplication::processEvents();
        // Leaving by Tab may open an editor in the neighbouring cell. Escape closes it without
        // storing, so that the next call starts with no editor open.
        if (QLineEdit *next = brvtest::openEditor<QLineEdit>(form.tableSf1))
            QTest::keyClick(next, Qt::Key_Escape);
    };
    // A decimal comma is accepted as well as a point. 2.3 rounds to 2.5, and 2.5 * 12.5 = 31.25.
    type(4, QStringLiteral("2,3"), QStringLiteral("2.5"));
    QCOMPARE(cell(form, 0, 4), QStringLiteral("2.5"));
    QCOMPARE(cell(form, 0, 6).toDouble(), 31.25);
    // The price is shown with two decimals and is not rounded to the unit's step: 2.5 * 150 = 375.
    // The count checked afterwards must be untouched by this second edit.
    type(5, QStringLiteral("150"), QStringLiteral("150.00"));
    QCOMPARE(cell(form, 0, 6).toDouble(), 375.0);
    QCOMPARE(cell(form, 0, 4), QStringLiteral("2.5"));
}

void TestItemTable::appliancePriceKeptPerOrder()
{
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 5);
    // One row for each appliance in the guide, 60 and 61, and no empty row after them.
    QCOMPARE(form.itemModel->rowCount(), 2);
    brvtest::typeInto(form.tableSf1, 0, 5, QStringLiteral("2"));
    QLineEdit *price = nullptr;
    Q_UNUSED(price)
    form.itemModel->setData(form.itemModel->index(0, 4), QStringLiteral("280"));
    // The price was set through the model and not through an editor, so the row is worked out by a
    // direct call: 2 * 280 = 560.
    form.recalcApplianceRow(form.itemModel->index(0, 0));
    QCOMPARE(cell(form, 0, 6).toDouble(), 560.0);
    showPage(form, 1);
    // Appliance 61 has no count and is not written, although the page showed it.
    QCOMPARE(m_db->rows("SELECT PriceID, WPrice, Cnt FROM CustomerTexnics WHERE CustomID = 1"),
             QStringList{"60|280|2"});
    showPage(form, 5);
    QCOMPARE(cell(form, 0, 4).toDouble(), 280.0); // the order's own price
    QCOMPARE(cell(form, 1, 4).toDouble(), 400.0); // the guide price
    // A count of 0 takes the appliance out of the order: its stored row is deleted when the page
    // is left.
    brvtest::typeInto(form.tableSf1, 0, 5, QStringLiteral("0"));
    showPage(form, 1);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerTexnics"), QStringLiteral("0"));
}

void TestItemTable::rowWithoutArticleShown()
{
    // Row 4 names no article. If the page looked its rows up by article it would go missing, while
    // the sum might still count it.
    QVERIFY(m_db->exec({"INSERT INTO CustomerItems (CustomItemsID, CustomID, CatalogItemID, Cnt, Price) VALUES "
                        "(3, 1, 40, 1, 100), (4, 1, NULL, 2, 5)"}));
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        QCOMPARE(form.itemModel->rowCount(), 3);
        // The row without an article comes before the one that has one.
        QCOMPARE(cell(form, 0, 0), QStringLiteral("4"));
        form.recalcAll();
        // 1 * 100 + 2 * 5 = 110.
        QCOMPARE(form.sumItems, 110.0); // what the page shows is what the sum counts
    }
    // Such a row is dropped like any other once its last typed text is cleared.
    QVERIFY(m_db->exec({"DELETE FROM CustomerItems WHERE CustomItemsID = 3",
                        "UPDATE CustomerItems SET Price = NULL, ToSheme = 'A1' WHERE CustomItemsID = 4"}));
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QCOMPARE(form.itemModel->rowCount(), 2);
    // Row 4 still has its count of 2 when the text is cleared. It is dropped all the same, so a
    // count alone does not keep a catalogue row.
    brvtest::typeInto(form.tableSf1, 0, 6, QString());
    QCOMPARE(form.itemModel->rowCount(), 1);
    // Saving must delete the dropped row from the database, not just leave it off the page.
    QVERIFY(form.saveItemTable(1));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerItems"), QStringLiteral("0"));
}

void TestItemTable::pageButtonsAndDetailButton()
{
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QCOMPARE(form.itemPage, 1);
    QVERIFY(form.pageButtons.at(0)->isChecked());
    // The round starts with a click on page 1, which is already shown and must stay as it is.
    for (int page = 1; page <= 6; ++page) {
        showPage(form, page);
        QCOMPARE(form.itemPage, page);
        // Exactly one button is checked, the one of the page shown: for page 3 that is button 2.
        for (int b = 0; b < 6; ++b)
            QCOMPARE(form.pageButtons.at(b)->isChecked(), b + 1 == page);
        // Page 6 has no item table, so the table is hidden there.
        QCOMPARE(form.tableSf1->isVisible(), page != 6);
        // The detail button is shown only on a page whose detail window exists.
        QCOMPARE(form.FunctionElem->isVisible(), page == 2 || page == 4);
        if (page == 2)
            QCOMPARE(form.FunctionElem->text(), QStringLiteral("Состав подробно"));
        if (page == 4)
            QCOMPARE(form.FunctionElem->text(), QStringLiteral("Общая спецификация"));
    }
    // A second click on the page already shown must not uncheck its button.
    showPage(form, 6);
    QVERIFY(form.pageButtons.at(5)->isChecked());
}

void TestItemTable::failedSaveKeepsEdits()
{
    // The trigger refuses updates but lets inserts pass. The save is still expected to fail, so
    // storing a newly typed row has to include an update.
    QVERIFY(m_db->exec({"CREATE TRIGGER customers.refuse BEFORE UPDATE ON CustomerAccess BEGIN SELECT RAISE(ABORT, "
                        "'refused'); END"}));
    DialogAnswerer answers;
    // Every box is answered, as an unanswered modal box would hold up the test.
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, 4);
    brvtest::typeInto(form.tableSf1, 0, 4, QStringLiteral("2"));
    showPage(form, 1);
    QCOMPARE(answers.count(), 1); // the failed statement is reported
    QCOMPARE(form.itemPage, 4);   // and the page with its edits stays
    // The click was on the button of page 1, so the check mark has to be put back on page 4.
    QVERIFY(form.pageButtons.at(3)->isChecked());
    QCOMPARE(cell(form, 0, 4), QStringLiteral("2"));
    // The unsaved row is still waiting to be stored. Once the trigger is gone the same click
    // succeeds without anything being typed again.
    QCOMPARE(form.pendingRowStatements.size(), 1);
    QVERIFY(m_db->exec({"DROP TRIGGER customers.refuse"}));
    showPage(form, 1);
    QCOMPARE(m_db->rows("SELECT Count FROM CustomerAccess WHERE CustomID = 1"), QStringList{"2"});
}

// Printing comes between two rounds of edits. Each row of data names what was typed before and
// after it, because a page that lost track of its changes while printing would drop one of the
// two.
void TestItemTable::editsAfterPrintAreStored_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("before");  // typed before printing
    QTest::addColumn<QStringList>("after");   // typed after printing
    QTest::addColumn<QStringList>("shown");   // "<row>:<column>=<text>" the grid shows then
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stored");  // what the query finds once the page is left
    // The stored count of 3 is replaced by 5 before printing and the price is added after it. The
    // last check shows that the empty row keeps key 4.
    QTest::newRow("catalogue items: a count, then a price")
        << 1 << QStringList{"type:0:7:5"} << QStringList{"type:0:8:100"} << QStringList{"0:7=5", "0:8=100.00", "1:0=4"}
        << "SELECT CustomItemsID, Cnt, Price FROM CustomerItems WHERE CustomID = 1" << QStringList{"3|5|100"};
    QTest::newRow("non-standard items: a count, then a price")
        << 2 << QStringList{"type:0:7:2"} << QStringList{"type:0:8:150"} << QStringList{"0:7=2", "0:8=150.00"}
        << "SELECT CustomNSItemID, Cnt, Price FROM CustomerNSItems WHERE CustomID = 1" << QStringList{"3|2|150"};
    // 1000 + 500 gives 1.5 metres in the first row. The second item has no profile chosen, so its
    // price link and price are stored empty beside the length 2000.
    QTest::newRow("long items: lengths of two, then one more piece")
        << 3 << QStringList{"choose:0:2:Профиль", "type:0:9:1000", "type:1:9:2000"} << QStringList{"type:0:10:500"}
        << QStringList{"0:9=1000", "0:10=500", "1:9=2000", "0:5=1.5"}
        << "SELECT LongID, LPriceID, Price, N1, N2 FROM CustomerLongs WHERE CustomID = 1 ORDER BY LongID"
        << QStringList{"1|5|10|1000|500", "2|||2000|"};
    // The row with key 3 belongs to order 9, so the new rows become 4 and 5. The second is typed
    // into the empty row that was there when the order was printed.
    QTest::newRow("accessories: a new row, then another")
        << 4 << QStringList{"type:0:2:Петля"} << QStringList{"type:1:2:Крючок"} << QStringList{"0:2=Петля", "1:2=Крючок"}
        << "SELECT CustomAccessID, MName FROM CustomerAccess WHERE CustomID = 1 ORDER BY CustomAccessID"
        << QStringList{"4|Петля", "5|Крючок"};
    // Appliance 61 is not touched after printing, and its count of 1 must still be stored.
    QTest::newRow("appliances: two counts, then another count")
        << 5 << QStringList{"type:0:5:2", "type:1:5:1"} << QStringList{"type:0:5:3"} << QStringList{"0:5=3", "1:5=1"}
        << "SELECT PriceID, Cnt FROM CustomerTexnics WHERE CustomID = 1 ORDER BY PriceID" << QStringList{"60|3", "61|1"};
}

void TestItemTable::editsAfterPrintAreStored()
{
    QFETCH(int, page);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, shown);
    QFETCH(QString, query);
    QFETCH(QStringList, stored);
    // The last statement ticks one report and unticks the others: the comparison gives 1 for the
    // matching name and 0 for the rest.
    QVERIFY(m_db->exec({"INSERT INTO CustomerItems (CustomItemsID, CustomID, CatalogItemID, Cnt) VALUES (3, 1, 40, 3)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID, ItemName, Cnt) VALUES "
                        "(3, 1, 7, 'Шкаф', 1)",
                        "INSERT INTO CustomerAccess (CustomAccessID, CustomID) VALUES (3, 9)",
                        "UPDATE CurrentReports SET Ch = (RepName = 'reportZakazSchet')"}));
    SilentOutput output;
    // The output is a local object, so the pointer is set back to null at the end, before the
    // object goes.
    brv::setReportOutput(&output);
    DialogAnswerer answers;
    // The first dialog is the choice of reports, answered with its print button. Later boxes get
    // Ok, so that an SQL error would appear among the titles at the end and not stop the test.
    answers.buttonText(QStringLiteral("Печать")).always(QMessageBox::Ok);
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        showPage(form, page);
        runSteps(form, before);
        QTest::mouseClick(form.printButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(output.shown, QStringList{"Приложение №1(Заказ-счет)"}, brvtest::kPatienceMs);
        runSteps(form, after);
        // What was typed before and after printing is all on screen ...
        for (const QString &expected : shown) {
            // "0:5=1.5" is taken apart into row 0, column 5 and the text 1.5.
            const QStringList place = expected.section(QLatin1Char('='), 0, 0).split(QLatin1Char(':'));
            QCOMPARE(cell(form, place.at(0).toInt(), place.at(1).toInt()), expected.section(QLatin1Char('='), 1));
        }
        // ... and all of it is stored when the page is left.
        showPage(form, 6);
        QCOMPARE(m_db->rows(query), stored);
    }
    brv::setReportOutput(nullptr);
    QCOMPARE(answers.titles(), QStringList{"Выбор отчетов для печати"}); // no SQL error box
}

void TestItemTable::reopenedOrderShowsItemsAndSums()
{
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        brvtest::chooseInCell(form.tableSf1, 0, 2, QStringLiteral("Пенал"));
        brvtest::typeInto(form.tableSf1, 0, 7, QStringLiteral("2"));
        brvtest::typeInto(form.tableSf1, 0, 8, QStringLiteral("150"));
        // Closing has to store the page and the order's total, 2 * 150 = 300, although no other
        // page was opened before.
        form.close();
    }
    QCOMPARE(m_db->value("SELECT PDidid FROM Customers WHERE CustomID = 1").toDouble(), 300.0);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    // Column 2 reads the article's key and column 4 its name, which was filled in by the choice
    // and not typed.
    QCOMPARE(cell(form, 0, 2), QStringLiteral("41"));
    QCOMPARE(cell(form, 0, 4), QStringLiteral("Пенал"));
    QCOMPARE(cell(form, 0, 9).toDouble(), 300.0);
    // On page 6 the item table is hidden, so the sum may not depend on the items page being the
    // one shown.
    showPage(form, 6);
    form.recalcAll();
    QCOMPARE(form.sumItems, 300.0);
}

void TestItemTable::pageColumnsFollowNamesNotTableOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("statements"); // the page's table made again with its columns reversed
    QTest::addColumn<QString>("shown");          // the row's cells from column 2 on
    // The expected cells follow the page's own order, not the reversed one of the table: sort
    // number, prototype, name, Top, ToSheme, count, price and, last, the sum 2 * 100 = 200.
    QTest::newRow("non-standard items")
        << 2
        << QStringList{"DROP TABLE CustomerNSItems",
                       "CREATE TABLE CustomerNSItems(Price REAL,Cnt INTEGER,ToSheme TEXT,Top INTEGER,ItemName TEXT,"
                       "ProtoID INTEGER,ItemSort INTEGER,CustomID INTEGER,CustomNSItemID INTEGER PRIMARY KEY)",
                       "INSERT INTO CustomerNSItems (CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Top,ToSheme,Cnt,"
                       "Price) VALUES (9,1,1,7,'Шкаф',0,'A',2,100)"}
        << "1|7|Шкаф|0|A|2|100|200";
    // Unit 2 and count 1.5 would change places if cells were filled by position. The sum is 1.5 *
    // 12.5 = 18.75.
    QTest::newRow("accessories")
        << 4
        << QStringList{"DROP TABLE CustomerAccess",
                       "CREATE TABLE CustomerAccess(Price REAL,Count REAL,UnitsID INTEGER,MName TEXT,CustomID INTEGER,"
                       "CustomAccessID INTEGER PRIMARY KEY)",
                       "INSERT INTO CustomerAccess (CustomAccessID,CustomID,MName,UnitsID,Count,Price) VALUES "
                       "(9,1,'50',2,1.5,12.5)"}
        << "50|2|1.5|12.5|18.75";
}

void TestItemTable::pageColumnsFollowNamesNotTableOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, statements);
    QFETCH(QString, shown);
    // The table is replaced before the form is made, so the form sees only the reversed one.
    QVERIFY(m_db->exec(statements));
    FCustom form(QStringLiteral("1"), false);
    form.show();
    showPage(form, page);
    QStringList cells;
    // Columns 0 and 1 are left out. Running up to the model's own column count means that an extra
    // or a missing column fails the comparison too.
    for (int column = 2; column < form.tableSf1->model()->columnCount(); ++column)
        cells << cell(form, 0, column);
    QCOMPARE(cells.join(QLatin1Char('|')), shown);
}

// With widgets in use this macro creates a QApplication, which the forms need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestItemTable)
#include "tst_itemtable.moc"
