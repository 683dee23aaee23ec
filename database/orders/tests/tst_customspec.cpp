// The consumables specification of an order: filled from the items, the accessories shown
// and given back, counts rounded to their unit, the whole price list, free rows, deletion.
#include "database/data/globals.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomspec.h"
#include "database/reports/customspec.h"
#include "tablekit/mymodel.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include "../../reports/tests/reportsupport.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

// Drives the consumables window of order 5 as a user would and checks each result twice: in the
// grid and in the orders database. Opening the window copies the order's accessories into
// CustomerSpec under ConstrID 5, and leaving it moves them back to CustomerAccess, so many tests
// end by counting both tables. The tests address grid columns by number: 0 is the order's row key,
// 5 the name, 6 the unit, 7 the count, 8 the price and 9 the row sum. A click on the Close button
// stores edits without asking, while window.close() with pending edits raises the save question.
// The grid ends in an empty row for free entries, hence the trailing empty name in the expected
// lists.
class TestCustomSpec : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedFromOrderFormAccessoriesGoBack();
    void escapeAlsoGivesAccessoriesBack();
    void accessoriesChangedElsewhereAreAsked_data();
    void accessoriesChangedElsewhereAreAsked();
    void secondWindowOnTheOrderIsRefused();
    void countRoundedToUnit_data();
    void countRoundedToUnit();
    void columnsFollowNamesNotTableOrder();
    void totalAboveMillionShownWhole();
    void wholeListRowIsStoredAndMerged();
    void freeRowBecomesAccessory();
    void threeRowsDeletedAfterOneQuestion();
    void filtersReplaceEachOther();
    void printingSavesEditsFirst();

private:
    // Replaced in init() and dropped in cleanup(), so no test sees rows left by another. The
    // windows are locals of the test functions and are gone before the database is.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

// QtTest calls this before each test function and again for each data row. The rows are picked for
// their edge cases: rounding steps of 1, 0 and 0.5, a price entry of 0 whose prices sit in two
// PriceTr rows, an accessory named by the price key '300', and one named by free text with an
// apostrophe.
void TestCustomSpec::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    // A check that fails in init() makes QtTest skip the test function, so no test runs on a
    // half-filled database.
    QVERIFY(m_db->isValid());
    // Order 5 of catalogue 3 (shared library "Общая"): item 10 (two pieces) needs glue 0.1 and
    // 0.2 of a kilo per piece; its accessories are the hinge of the price list and a free text.
    QVERIFY(m_db->exec({
        "DELETE FROM Units", "DELETE FROM Price", "DELETE FROM PriceTr", "DELETE FROM Materials",
        "INSERT INTO Units (UnitsID, UnitsName, UnitsOkr) VALUES (1, 'шт', 1), (2, 'кг', 0), (3, 'м', 0.5)",
        "INSERT INTO Materials (MaterialID, Name) VALUES (1, 'Клеи'), (2, 'Кромки')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (300, 5, 1, 'Петля', 1, 35), "
        "(400, 2, 1, 'Клей ПВА', 2, 12.5), (500, 2, 2, 'Кромка', 3, 0)",
        "INSERT INTO PriceTr (PriceTrID, PriceID, TpX, TpY, Price) VALUES (1, 500, 2, NULL, 4), (2, 500, 19, 2, 6)",
        "INSERT INTO ProtoLib (ProtoLibID, ProtoLibName, Share) VALUES (1, 'Общая', 1)",
        "INSERT INTO Proto (ProtoID, ProtoLibName, ProtoName) VALUES (7, 'Общая', 'Тумба')",
        "INSERT INTO Customers (CustomID, CustNum, CatalogID) VALUES (5, '12', 3)",
        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID, ItemName, Cnt) VALUES (10, 5, 7, 'Тумба', 2)",
        "INSERT INTO CustomerNSItemSpec (CustomID, CustomNSItemID, ConstrID, PriceID, UnitsID, MatName, Cnt, Price) "
        "VALUES (5, 10, 2, 400, 2, 'Клей ПВА', 0.05, 12.5), (5, 10, 2, 400, 2, 'Клей ПВА', 0.1, 12.5)",
        "INSERT INTO CustomerAccess (CustomID, MName, UnitsID, Count, Price) VALUES (5, '300', 1, 4, 35), "
        "(5, 'Ручка О''Нил', 1, 2, 10)",
    }));
}

void TestCustomSpec::cleanup()
{
    // Objects released with deleteLater() wait for an event loop that no longer runs here.
    // Delivering their deletion now destroys them while the database still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

// Covers the way in through the order form, where the window is modal, and the full trip of the
// accessories: out of CustomerAccess, into CustomerSpec and back.
void TestCustomSpec::openedFromOrderFormAccessoriesGoBack()
{
    FCustom form(QStringLiteral("5"), false);
    form.show();
    QTest::mouseClick(form.pageButtons.at(3), Qt::LeftButton);
    // The form has one function button whose text depends on the page, so this confirms that the
    // later click opens the general specification.
    QCOMPARE(form.FunctionElem->text(), QStringLiteral("Общая спецификация"));
    bool checked = false;
    // The click that opens the window returns only after the window closes, so the checks are
    // queued first and run inside the modal loop. A failed check leaves only the lambda; the
    // checked flag tells the test whether it ran to its end.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<FCustomSpec *>(QApplication::activeModalWidget());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Спецификация по проекту"));
        QVERIFY(!window->ShowAll->isChecked());
        QVERIFY(window->ShowNeedOnly->isChecked());
        // Filled from the item: 2 × (0.05 + 0.1) of glue; the accessories as purpose 5.
        QCOMPARE(brvtest::columnTexts(window->Price, 5),
                 (QStringList{"Клей ПВА", "Петля", "Ручка О'Нил", QString()}));
        // The count is a sum of binary fractions and may differ from 0.3 in the last digits, so it
        // is rounded before it is compared as text. The free text accessory has no price key,
        // which shows as the empty second field.
        QCOMPARE(m_db->rows("SELECT ConstrID, PriceID, MName, round(Cnt, 9) FROM CustomerSpec WHERE CustomID = 5 ORDER BY 1, 3"),
                 (QStringList{"2|400|Клей ПВА|0.3", "5|300|Петля|4", "5||Ручка О'Нил|2"}));
        // 3.75 for the glue, 140 for the hinges and 20 for the handles: 163.75.
        QCOMPARE(window->Summ->value(), 0.3 * 12.5 + 4 * 35 + 2 * 10);
        // Printed as a person counts: 0.1 + 0.2 of glue is 0.3.
        brv::RCustomSpec report(QStringLiteral("5"));
        QCOMPARE(report.rows().value(0).value(2), QStringLiteral("0.3"));
        checked = true;
        // Must stay last: it ends the modal loop and lets the click on the form return.
        QTest::mouseClick(window->Close, Qt::LeftButton);
    });
    QTest::mouseClick(form.FunctionElem, Qt::LeftButton);
    QVERIFY(checked);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE ConstrID = 5"), QStringLiteral("0"));
    // The hinge goes back under its price key, as the order form keeps it.
    QCOMPARE(m_db->rows("SELECT MName, UnitsID, Count, Price FROM CustomerAccess WHERE CustomID = 5 ORDER BY 1"),
             (QStringList{"300|1|4|35", "Ручка О'Нил|1|2|10"}));
    // Only the accessories leave the table; the glue computed from the items stays stored with the
    // order.
    QCOMPARE(m_db->rows("SELECT MName FROM CustomerSpec WHERE CustomID = 5"), QStringList{"Клей ПВА"});
}

// Leaving by the keyboard has to give the accessories back just as the Close button does.
void TestCustomSpec::escapeAlsoGivesAccessoriesBack()
{
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        // Shows that both accessories were moved in, so the zero after closing proves that they
        // were taken out again.
        QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE ConstrID = 5"), QStringLiteral("2"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE ConstrID = 5"), QStringLiteral("0"));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerAccess WHERE CustomID = 5"), QStringLiteral("2"));
}

// The hinge count is 4 in the window and 9 in the database by the time it closes, so the number
// left afterwards tells whose version won.
void TestCustomSpec::accessoriesChangedElsewhereAreAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("hinges");
    QTest::newRow("keep this window's") << int(QMessageBox::Save) << "4";
    QTest::newRow("take the other window's") << int(QMessageBox::Discard) << "9";
}

// Another window changes the order's accessories while the Спецификация window is open:
// giving them back asks, and writes this window's only when the user keeps them.
void TestCustomSpec::accessoriesChangedElsewhereAreAsked()
{
    QFETCH(int, answer);
    QFETCH(QString, hinges);
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        // Has to follow the construction of the window, which has taken its copy with 4 hinges by
        // then. Changed earlier, the 9 would simply be read in and there would be nothing to ask.
        QVERIFY(m_db->exec({"UPDATE CustomerAccess SET Count = 9 WHERE CustomID = 5 AND MName = '300'"}));
        DialogAnswerer answers;
        answers.button(QMessageBox::StandardButton(answer));
        QTest::mouseClick(window.Close, Qt::LeftButton);
        QCOMPARE(answers.titles(), QStringList{"Данные изменены в другом окне"});
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("аксессуары этого проекта")),
                 qPrintable(answers.texts().value(0)));
    }
    // The handle was not touched elsewhere and stays at 2 under either answer.
    QCOMPARE(m_db->rows("SELECT MName, Count FROM CustomerAccess WHERE CustomID = 5 ORDER BY 1"),
             (QStringList{"300|" + hinges, "Ручка О'Нил|2"}));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE ConstrID = 5"), QStringLiteral("0"));
}

// Two general specifications on one order: the second is refused with the reason, so the
// accessories are copied once and given back once.
void TestCustomSpec::secondWindowOnTheOrderIsRefused()
{
    DialogAnswerer answers;
    // The refusal is shown while the second window is being constructed, so the answer has to be
    // in place before that.
    answers.always(QMessageBox::Ok);
    {
        FCustomSpec first(QStringLiteral("5"));
        first.show();
        QVERIFY(first.sessionOpen());
        {
            FCustomSpec second(QStringLiteral("5"));
            QVERIFY(!second.sessionOpen());
            QCOMPARE(answers.titles(), QStringList{"Спецификация по проекту"});
            QVERIFY2(answers.texts().value(0).startsWith(QStringLiteral("Спецификация этого проекта уже открыта в другом окне (")),
                     qPrintable(answers.texts().value(0)));
            // Closing the refused window must not give back accessories that belong to the first
            // one; the count of 2 checked next would drop to 0.
            second.close();
        }
        QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 5 AND ConstrID = 5"), QStringLiteral("2"));
        // Another order's specification opens beside it.
        QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CatalogID) VALUES (6, '13', 3)"}));
        FCustomSpec other(QStringLiteral("6"));
        QVERIFY(other.sessionOpen());
        other.close();
        QTest::mouseClick(first.Close, Qt::LeftButton);
    }
    // The refusal is the only message: neither the window on order 6 nor the closing of the first
    // one asks anything.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_db->rows("SELECT MName, Count FROM CustomerAccess WHERE CustomID = 5 ORDER BY 1"),
             (QStringList{"300|4", "Ручка О'Нил|2"}));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE ConstrID = 5"), QStringLiteral("0"));
    // Once closed, the order's specification opens again.
    FCustomSpec again(QStringLiteral("5"));
    QVERIFY(again.sessionOpen());
    again.close();
}

// The step comes from UnitsOkr of the unit. With 0.5, 1.26 is 2.52 steps and becomes 3 steps, or
// 1.5. A step of 0 means no rounding, so 1.26 and 0.3 must come through unchanged.
void TestCustomSpec::countRoundedToUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("step 0.5") << "м" << "1.26" << "1.5";
    QTest::newRow("step 0") << "кг" << "1.26" << "1.26";
    QTest::newRow("tenths") << "кг" << "0.3" << "0.3";
}

void TestCustomSpec::countRoundedToUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    FCustomSpec window(QStringLiteral("5"));
    window.show();
    // The glue row starts in kilos, whose step is 0. The unit is chosen first so that the count is
    // typed under the step being tested.
    brvtest::chooseInCell(window.Price, 0, 6, unit);
    brvtest::typeInto(window.Price, 0, 7, typed);
    QCOMPARE(brvtest::cellText(window.Price, 0, 7), stored);
    // The row sum follows the rounded count, not the typed one: 1.5 × 12.5 = 18.75, where 1.26
    // would give 15.75.
    QCOMPARE(brvtest::cellText(window.Price, 0, 9).toDouble(), stored.toDouble() * 12.5);
    DialogAnswerer answers;
    QTest::mouseClick(window.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->value("SELECT Cnt FROM CustomerSpec WHERE PriceID = 400"), stored);
}

// Guards against reading CustomerSpec by column position. The table is rebuilt with its columns in
// another order before the window opens, yet the grid must look the same and a typed price must
// land in Price.
void TestCustomSpec::columnsFollowNamesNotTableOrder()
{
    QVERIFY(m_db->exec({"DROP TABLE CustomerSpec",
                        "CREATE TABLE CustomerSpec(Price REAL,Cnt REAL,UnitsID INTEGER,MName TEXT,PriceTrID INTEGER,"
                        "PriceID INTEGER,ConstrID INTEGER,CustomID INTEGER,CustomSpecID INTEGER PRIMARY KEY)"}));
    FCustomSpec window(QStringLiteral("5"));
    window.show();
    QCOMPARE(brvtest::cellText(window.Price, 0, 5), QStringLiteral("Клей ПВА"));
    // The cell holds the unit's key, here 2 for кг, and not its name.
    QCOMPARE(brvtest::cellText(window.Price, 0, 6), QStringLiteral("2"));
    QCOMPARE(brvtest::cellText(window.Price, 0, 7).toDouble(), 0.3);
    QCOMPARE(brvtest::cellText(window.Price, 0, 8).toDouble(), 12.5);
    QCOMPARE(window.Summ->value(), 0.3 * 12.5 + 4 * 35 + 2 * 10);
    brvtest::typeInto(window.Price, 0, 8, QStringLiteral("20"));
    // 0.3 × 20.
    QCOMPARE(brvtest::cellText(window.Price, 0, 9).toDouble(), 6.0);
    DialogAnswerer answers;
    QTest::mouseClick(window.Close, Qt::LeftButton);
    QCOMPARE(m_db->value("SELECT Price FROM CustomerSpec WHERE PriceID = 400"), QStringLiteral("20"));
}

void TestCustomSpec::totalAboveMillionShownWhole()
{
    FCustomSpec window(QStringLiteral("5"));
    window.show();
    brvtest::typeInto(window.Price, 0, 7, QStringLiteral("200000"));
    // 2,500,000 + 160. A QDoubleSpinBox cuts values to its maximum, so a limit below the total
    // would show a wrong sum without any error.
    QCOMPARE(window.Summ->value(), 200000 * 12.5 + 4 * 35 + 2 * 10);
    DialogAnswerer answers;
    answers.button(QMessageBox::Discard);
    // Unlike the Close button, this raises the save question. Discard must leave the stored 0.3
    // untouched.
    window.close();
    QCOMPARE(answers.titles(), QStringList{"Сохранить изменения?"});
    QCOMPARE(m_db->value("SELECT round(Cnt, 9) FROM CustomerSpec WHERE PriceID = 400"), QStringLiteral("0.3"));
}

// In the whole list mode rows come from the price list as well as from the order. A price row
// given a count becomes a row of the order, and afterwards the two must appear as one.
void TestCustomSpec::wholeListRowIsStoredAndMerged()
{
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        QTest::mouseClick(window.ShowAll, Qt::LeftButton);
        QVERIFY(window.allPricesMode);
        QVERIFY(!window.ShowNeedOnly->isChecked());
        const QStringList names = brvtest::columnTexts(window.Price, 5);
        // Price entry 500 is listed once per PriceTr row and not under its bare name: sizes 19 and
        // 2 give "19x2", and size 2 with no second one gives "L = 2".
        QCOMPARE(names, (QStringList{"Клей ПВА", "Кромка 19x2", "Кромка L = 2", "Петля", "Ручка О'Нил", QString()}));
        // The order's glue merges with its price row: the order's key and count.
        QCOMPARE(brvtest::cellText(window.Price, 0, 7).toDouble(), 0.3);
        QVERIFY(!brvtest::cellText(window.Price, 0, 0).isEmpty());
        // The price comes from the PriceTr row; the entry itself has 0.
        QCOMPARE(brvtest::cellText(window.Price, 2, 8), QStringLiteral("4"));
        brvtest::typeInto(window.Price, 2, 7, QStringLiteral("3"));
        QTest::mouseClick(window.Close, Qt::LeftButton);
    }
    // One row is expected for the entry: the "19x2" size was listed too but got no count, so it is
    // not stored.
    QCOMPARE(m_db->rows("SELECT ConstrID, PriceID, PriceTrID, MName, UnitsID, Cnt, Price FROM CustomerSpec WHERE "
                        "PriceID = 500"),
             QStringList{"2|500|1|Кромка L = 2|3|3|4"});
    FCustomSpec window(QStringLiteral("5"));
    window.show();
    QCOMPARE(brvtest::columnTexts(window.Price, 5),
             (QStringList{"Клей ПВА", "Кромка L = 2", "Петля", "Ручка О'Нил", QString()}));
    QTest::mouseClick(window.ShowAll, Qt::LeftButton);
    // The same six rows as before the edge was stored.
    QCOMPARE(brvtest::columnTexts(window.Price, 5).size(), 6); // merged, not listed twice
    window.close();
}

void TestCustomSpec::freeRowBecomesAccessory()
{
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        // The index of the empty row at the end.
        const int last = window.model()->rowCount() - 1;
        brvtest::typeInto(window.Price, last, 5, QStringLiteral("Саморез \"4x16\" О'Нил"));
        // Naming the empty row appends a new one: with 4 rows, last is 3 and the count becomes 5.
        // The named row keeps its place, so the count is typed into the same index.
        QCOMPARE(window.model()->rowCount(), last + 2);
        brvtest::typeInto(window.Price, last, 7, QStringLiteral("10"));
        QTest::mouseClick(window.Close, Qt::LeftButton);
    }
    QCOMPARE(m_db->rows("SELECT MName, Count FROM CustomerAccess WHERE CustomID = 5 ORDER BY 1"),
             (QStringList{"300|4", "Ручка О'Нил|2", "Саморез \"4x16\" О'Нил|10"}));
    // Only the glue is left, so the new row was moved out together with the other accessories.
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 5"), QStringLiteral("1"));
}

// The selection mixes a material with two accessories, so the deletion has to reach both tables
// once the window closes.
void TestCustomSpec::threeRowsDeletedAfterOneQuestion()
{
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        brvtest::selectRows(window.Price, {0, 1, 2});
        DialogAnswerer answers;
        answers.button(QMessageBox::Yes);
        window.deletePriceAction->trigger();
        QCOMPARE(answers.titles(), QStringList{"Подтверждение"});
        // The empty row for free entries remains.
        QCOMPARE(window.model()->rowCount(), 1);
        QCOMPARE(window.Summ->value(), 0.0);
        QTest::mouseClick(window.Close, Qt::LeftButton);
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 5"), QStringLiteral("0"));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerAccess WHERE CustomID = 5"), QStringLiteral("0"));
}

void TestCustomSpec::filtersReplaceEachOther()
{
    FCustomSpec window(QStringLiteral("5"));
    window.show();
    // QComboBox does not emit activated when its index is set from code, so the signal is sent by
    // hand to stand for the user's choice.
    auto choose = [](QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    // The filter lists purposes by name, so the name of purpose 5 is read from the database
    // instead of being written here.
    const QString accessories = m_db->value("SELECT Constr FROM CurrentConstr WHERE ConstID = 5");
    QVERIFY(!accessories.isEmpty());
    choose(window.selectType, accessories);
    QCOMPARE(brvtest::columnTexts(window.Price, 5), (QStringList{"Петля", "Ручка О'Нил", QString()}));
    choose(window.selectGrName, QStringLiteral("Клеи"));
    // The glue is no accessory, so its return shows that the purpose filter was dropped rather
    // than combined with the group. The hinge belongs to the same group through its price entry;
    // the free text handle has no entry and drops out.
    QCOMPARE(brvtest::columnTexts(window.Price, 5), (QStringList{"Клей ПВА", "Петля", QString()}));
    QTest::mouseClick(window.ShowAll, Qt::LeftButton);
    choose(window.selectGrName, QStringLiteral("Кромки"));
    QCOMPARE(brvtest::columnTexts(window.Price, 5), (QStringList{"Кромка 19x2", "Кромка L = 2", QString()}));
    // Switching the mode shows the whole list again.
    QTest::mouseClick(window.ShowNeedOnly, Qt::LeftButton);
    QCOMPARE(brvtest::columnTexts(window.Price, 5).size(), 4);
    // The box keeps showing the last chosen group although the list is no longer filtered by it.
    QCOMPARE(window.selectGrName->currentText(), QStringLiteral("Кромки"));
    window.close();
}

void TestCustomSpec::printingSavesEditsFirst()
{
    QTemporaryDir folder;
    reporttest::PdfOutput output(folder.path());
    // From here the report goes to this local object, which keeps the titles and the text for the
    // checks below.
    brv::setReportOutput(&output);
    {
        FCustomSpec window(QStringLiteral("5"));
        window.show();
        brvtest::typeInto(window.Price, 0, 7, QStringLiteral("2.5"));
        QTest::mouseClick(window.Print, Qt::LeftButton);
        QCOMPARE(output.titles, QStringList{"Спецификация на расходные материалы"});
        const QString text = reporttest::squeezed(output.lastText());
        // The edit was never saved by hand, so 2.5 on paper means that printing stored it first.
        // The report prints the unit's name, not its key.
        QVERIFY2(text.contains(QStringLiteral("Клей ПВА кг 2.5")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Петля")), 1); // once, not from both tables
        // The accessories are shown again, and the edit is in.
        QCOMPARE(brvtest::columnTexts(window.Price, 5), (QStringList{"Клей ПВА", "Петля", "Ручка О'Нил", QString()}));
        QCOMPARE(m_db->value("SELECT Cnt FROM CustomerSpec WHERE PriceID = 400"), QStringLiteral("2.5"));
        DialogAnswerer answers;
        window.close();
        // This way of closing asks about pending edits, so silence shows that printing left none.
        QCOMPARE(answers.count(), 0);
    }
    brv::setReportOutput(nullptr);
    // Still two after printing and closing: the accessories were neither lost nor doubled.
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerAccess WHERE CustomID = 5"), QStringLiteral("2"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included below the class.
QTEST_MAIN(TestCustomSpec)
#include "tst_customspec.moc"
