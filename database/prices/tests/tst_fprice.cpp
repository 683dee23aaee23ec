/*
 * Drives the price list window against a small guide database and checks both what its tables show
 * and what ends up stored. The current row of the upper table, Price, decides which sizes the
 * lower one, PriceTr, lists. Sizes are written when that row changes, while price edits wait for
 * the Close button, the answer on closing, a filter or a print. Message boxes are answered and
 * counted by DialogAnswerer, and reports go to a recording output that is installed globally and
 * taken away again in cleanup.
 */
#include "database/prices/fprice.h"
#include "tests/support/patience.h"
#include "database/prices/guideeditors.h"
#include "database/reports/pricelist.h"
#include "database/reports/reportframe.h"
#include "database/data/globals.h"
#include "pricefixture.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// The two prices differ in both purpose and material type, so either filter alone singles out one
// of them. Price 1 also has one size and two additional values, 7 and доп; price 2 has neither.
// New prices should get key 3 and new sizes key 2.
const QStringList kGuide = {
    QStringLiteral("INSERT INTO Units (UnitsID, UnitsName) VALUES (1, 'м2')"),
    QStringLiteral("INSERT INTO Units (UnitsID, UnitsName) VALUES (2, 'шт')"),
    QStringLiteral("INSERT INTO Materials VALUES (1, 'ДСП')"),
    QStringLiteral("INSERT INTO Materials VALUES (2, 'Петли')"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Articul, Price, N1, S1) "
                   "VALUES (1, 1, 1, 'ДСП 16', 1, 'A1', 10.5, 7, 'доп')"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Articul, Price) "
                   "VALUES (2, 2, 2, 'Петля', 2, 'P', 3)"),
    QStringLiteral("INSERT INTO PriceTr VALUES (1, 1, 2750, 1830, 16, 20)"),
};

// Shows reports by keeping their titles and printed lines instead of opening a preview.
class RecordingOutput : public brv::ReportOutput
{
public:
    // The orientation and the painting callback are ignored, so nothing is drawn or printed; a
    // test sees just that a report was asked for and what it contained.
    void show(QWidget *report, QPrinter::Orientation, const QString &title,
              const std::function<void(QPrinter *)> &) override
    {
        titles << title;
        if (auto *list = qobject_cast<brv::RPriceList *>(report)) {
            // Other kinds of report fail the cast above and leave only their title. For a price
            // list the first cell of each row is kept, and value(0) yields an empty string for a
            // row without cells.
            for (const QStringList &row : list->rows())
                lines << row.value(0);
        }
    }
    QStringList titles;
    QStringList lines;
};

// Makes a price current, which loads its sizes into the lower table. Column 0 is visible in this
// view, so it can hold the current cell.
void select(QTableView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
}

} // namespace

class TestPrice : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_db.open(kGuide)); }
    void cleanup()
    {
        // Tests pass in the address of a local RecordingOutput, which no longer exists once the
        // test function has returned. Clearing the global pointer here keeps later tests from
        // reaching it, also when a test stopped early at a failed check.
        brv::setReportOutput(nullptr);
        m_db.close();
    }
    void formAtOpening();
    void newPriceWithSizes();
    void sizesWrittenWhenTheRowChanges();
    void copyThenPasteDuplicatesUnderNewKey();
    void pastedFinalLineBreakAddsNoRow();
    void deletedPriceTakesItsSizes();
    void usedPriceIsNotDeleted();
    void emptiedRowTurnsBackIntoTrailingRow();
    void filtersListOneIdEach();
    void printSavesThenPreviews();
    void closingAsks_data();
    void closingAsks();
    void findMovesToTheRow();
    void failedSaveKeepsTheList();
    void sizesOrderedAndDeleted();
    void guideButtonsOpenTheirEditors();
    void doubleClickedPriceTakesWhatIsTyped();

private:
    PriceFixture m_db;
    // The columns are named so that the additional ones, such as N1 and S1, stay out of the
    // comparison. A NULL prints as nothing between the bars.
    QString prices() const
    {
        return m_db.rows(QStringLiteral("SELECT PriceID,ConstrID,MatID,MName,UnitsID,Articul,Price FROM Price ORDER BY 1"));
    }
    QString sizes() const { return m_db.rows(QStringLiteral("SELECT * FROM PriceTr ORDER BY 1")); }
};

void TestPrice::formAtOpening()
{
    brv::FPrice dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Прайс-лист расходных материалов"));
    QVERIFY(dialog.windowFlags() & Qt::Window);
    QCOMPARE(brvtest::columnTexts(dialog.Price, 3), (QStringList{QStringLiteral("ДСП 16"), QStringLiteral("Петля"), QString()}));
    QCOMPARE(dialog.selectType->itemText(0), QStringLiteral("Деталь"));
    QCOMPARE(dialog.selectType->itemText(1), QStringLiteral("Типоразмер"));
    QCOMPARE(dialog.selectGrName->count(), 2);
    // Without a current price there is not even a trailing row, so a size cannot be typed before
    // it has a price to belong to.
    QCOMPARE(dialog.PriceTr->model()->rowCount(), 0);
    QVERIFY(!dialog.Price->isColumnHidden(0));
    // Columns 7 to 12 hold the additional values. They start hidden, and the ShowAddInfo button
    // switches them on and off together.
    for (int c = 7; c <= 12; ++c)
        QVERIFY(dialog.Price->isColumnHidden(c));
    QTest::mouseClick(dialog.ShowAddInfo, Qt::LeftButton);
    QVERIFY(!dialog.Price->isColumnHidden(7));
    QCOMPARE(brvtest::cellText(dialog.Price, 0, 10), QStringLiteral("доп"));
    QTest::mouseClick(dialog.ShowAddInfo, Qt::LeftButton);
    QVERIFY(dialog.Price->isColumnHidden(12));

    select(dialog.Price, 0);
    // One stored size and the trailing row.
    QCOMPARE(dialog.PriceTr->model()->rowCount(), 2);
    QVERIFY(dialog.PriceTr->isColumnHidden(1));
    QVERIFY(!dialog.PriceTr->isColumnHidden(0));
    QCOMPARE(dialog.PriceTr->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Т.р.X"));
    QCOMPARE(dialog.Price->verticalHeader()->actions().size(), 4);
    QCOMPARE(dialog.findPriceAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
}

void TestPrice::newPriceWithSizes()
{
    // With both tables emptied the window starts with nothing but a trailing row, and numbering
    // begins at 1 for prices and sizes alike.
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM Price")));
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM PriceTr")));
    DialogAnswerer answers;
    {
        brv::FPrice dialog;
        dialog.show();
        QCOMPARE(dialog.Price->model()->rowCount(), 1);
        brvtest::chooseInCell(dialog.Price, 0, 1, QStringLiteral("Деталь"));
        // Choosing a purpose is enough to turn the trailing row into a price with key 1; a new
        // trailing row with key 2 appears beneath it.
        QCOMPARE(dialog.Price->model()->rowCount(), 2);
        QCOMPARE(brvtest::cellText(dialog.Price, 0, 0), QStringLiteral("1"));
        QCOMPARE(brvtest::cellText(dialog.Price, 1, 0), QStringLiteral("2"));
        brvtest::typeInto(dialog.Price, 0, 3, QStringLiteral("ДСП 18"));
        brvtest::chooseInCell(dialog.Price, 0, 4, QStringLiteral("м2"));
        pricesteps::typeNumber(dialog.Price, 0, 6, QStringLiteral("12.25"));
        // The sizes typed next are stored under the current price, so the new price has to be
        // current first.
        select(dialog.Price, 0);
        brvtest::typeInto(dialog.PriceTr, 0, 2, QStringLiteral("2800"));
        brvtest::typeInto(dialog.PriceTr, 0, 3, QStringLiteral("2070"));
        pricesteps::typeNumber(dialog.PriceTr, 0, 5, QStringLiteral("30"));
        {
            // No whole number: refused with a word, never stored as 0; the row it began is no row.
            DialogAnswerer refusal;
            refusal.button(QMessageBox::Ok);
            brvtest::typeInto(dialog.PriceTr, 1, 2, QStringLiteral("abc"));
            QTRY_COMPARE_WITH_TIMEOUT(refusal.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(refusal.texts().first().contains(QStringLiteral("«abc» не число")), qPrintable(refusal.texts().first()));
        }
        // The Close button saves prices and sizes without asking, which is why the outer answerer
        // ends with a count of 0.
        QTest::mouseClick(dialog.Close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(answers.count(), 0);
    // Material type and article were not filled and stay empty; the purpose Деталь is stored as 1
    // and the unit м2 as its id 1.
    QCOMPARE(prices(), QStringLiteral("1|1||ДСП 18|1||12.25"));
    QCOMPARE(m_db.rows(QStringLiteral("SELECT PriceTrID,PriceID,TpX,TpY,Price FROM PriceTr ORDER BY 1")),
             QStringLiteral("1|1|2800|2070|30"));
}

void TestPrice::sizesWrittenWhenTheRowChanges()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Discard);
    {
        brv::FPrice dialog;
        dialog.show();
        // Row 1 is Петля, which has no sizes, so row 0 of the lower table is the trailing row and
        // the 100 typed there starts a new size.
        select(dialog.Price, 1);
        brvtest::typeInto(dialog.PriceTr, 0, 2, QStringLiteral("100"));
        brvtest::typeInto(dialog.Price, 1, 5, QStringLiteral("P2"));
        // Leaving the row writes the new size as key 2 under price 2. The article P2, typed into
        // the price itself, stays pending and is what the window asks about on closing.
        select(dialog.Price, 0);
        QCOMPARE(brvtest::columnTexts(dialog.PriceTr, 2), (QStringList{QStringLiteral("2750"), QString()}));
        QCOMPARE(sizes(), QStringLiteral("1|1|2750|1830|16|20;2|2|100|||"));
        dialog.close();
    }
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Были внесены изменения в прайс-листе.\nСохранить их?")});
    QCOMPARE(m_db.value(QStringLiteral("SELECT Articul FROM Price WHERE PriceID = 2")), QStringLiteral("P"));
    // Discard drops the article but not the size, which was already in the database when the
    // question came.
    QCOMPARE(sizes(), QStringLiteral("1|1|2750|1830|16|20;2|2|100|||"));
}

void TestPrice::copyThenPasteDuplicatesUnderNewKey()
{
    brv::FPrice dialog;
    dialog.show();
    brvtest::selectRows(dialog.Price, {0});
    dialog.copyPriceAction->trigger();
    // The text holds all 13 columns, hidden ones included, with ids rather than names: 7 is column
    // 7 and доп is column 10.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t1\t1\tДСП 16\t1\tA1\t10.5\t7\t\t\tдоп\t\t"));
    dialog.pastePriceAction->trigger();
    QCOMPARE(dialog.Price->model()->rowCount(), 4);
    // The pasted row takes the next free key, 3, instead of the copied 1.
    QCOMPARE(brvtest::cellText(dialog.Price, 2, 0), QStringLiteral("3"));
    QCOMPARE(brvtest::cellText(dialog.Price, 2, 7), QString()); // additional columns are not pasted
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(prices(), QStringLiteral("1|1|1|ДСП 16|1|A1|10.5;2|2|2|Петля|2|P|3;3|1|1|ДСП 16|1|A1|10.5"));
    QCOMPARE(sizes(), QStringLiteral("1|1|2750|1830|16|20")); // sizes are not copied
}

void TestPrice::pastedFinalLineBreakAddsNoRow()
{
    // Both lines carry the same key 9 and end with a line break. The keys are replaced by 3 and 4,
    // and the last break must not be read as a third, empty line.
    QApplication::clipboard()->setText(QStringLiteral("9\t5\t2\tЗамок\t2\tZ\t4\n9\t5\t2\tКрючок\t2\tK\t1.5\n"));
    brv::FPrice dialog;
    dialog.show();
    dialog.pastePriceAction->trigger();
    // Two stored prices, two pasted ones and the trailing row.
    QCOMPARE(dialog.Price->model()->rowCount(), 5);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT PriceID,ConstrID,MName,Price FROM Price WHERE PriceID > 2 ORDER BY 1")),
             QStringLiteral("3|5|Замок|4;4|5|Крючок|1.5"));
}

void TestPrice::deletedPriceTakesItsSizes()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes);
    brv::FPrice dialog;
    dialog.show();
    select(dialog.Price, 1);
    // Deletion goes by the selected rows, so it is ДСП 16 that disappears although Петля was made
    // current before.
    brvtest::selectRows(dialog.Price, {0});
    dialog.deletePriceAction->trigger();
    QCOMPARE(brvtest::columnTexts(dialog.Price, 3), (QStringList{QStringLiteral("Петля"), QString()}));
    QCOMPARE(sizes(), QStringLiteral("1|1|2750|1830|16|20")); // not before the save
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(prices(), QStringLiteral("2|2|2|Петля|2|P|3"));
    // The size had price 1 as its owner and leaves together with it in the same save.
    QCOMPARE(sizes(), QString());
}

void TestPrice::usedPriceIsNotDeleted()
{
    // The value 2 refers to Петля, so that price is in use by a processing calculation and its
    // deletion has to be refused.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO ProcessingCalc VALUES (1, 1, 2, 'A', 'LK')")));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    brv::FPrice dialog;
    dialog.show();
    brvtest::selectRows(dialog.Price, {1});
    dialog.deletePriceAction->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Удаление невозможно")});
    // Two prices and the trailing row: the refusal leaves the list as it was.
    QCOMPARE(dialog.Price->model()->rowCount(), 3);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM Price")), QStringLiteral("2"));
}

void TestPrice::emptiedRowTurnsBackIntoTrailingRow()
{
    DialogAnswerer answers;
    brv::FPrice dialog;
    dialog.show();
    brvtest::typeInto(dialog.Price, 2, 3, QStringLiteral("Новый"));
    QCOMPARE(dialog.Price->model()->rowCount(), 4);
    // A row that holds nothing but its key does not count as a price. The count goes from 3 to 4
    // when the name is typed and back to 3 when it is cleared, and Close then has no new row to
    // store.
    brvtest::typeInto(dialog.Price, 2, 3, QString());
    QCOMPARE(dialog.Price->model()->rowCount(), 3);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM Price")), QStringLiteral("2"));
}

void TestPrice::filtersListOneIdEach()
{
    brv::FPrice dialog;
    dialog.show();
    brvtest::typeInto(dialog.Price, 0, 5, QStringLiteral("A2"));
    const int fittings = dialog.selectType->findText(QStringLiteral("Фурнитура"));
    dialog.selectType->setCurrentIndex(fittings);
    // Setting the index from code does not emit activated, which Qt reserves for a choice made by
    // the user. The signal is sent by hand so that the filter runs.
    emit dialog.selectType->activated(fittings);
    // The edit was saved before the list changed.
    QCOMPARE(m_db.value(QStringLiteral("SELECT Articul FROM Price WHERE PriceID = 1")), QStringLiteral("A2"));
    QCOMPARE(brvtest::columnTexts(dialog.Price, 3), (QStringList{QStringLiteral("Петля"), QString()}));
    // The reloaded list has no current price, so the sizes are emptied as they are at opening.
    QCOMPARE(dialog.PriceTr->model()->rowCount(), 0);
    QVERIFY(dialog.Price->isColumnHidden(7));

    dialog.selectGrName->setCurrentIndex(0);
    // The filters replace each other instead of combining: no price is both Фурнитура and ДСП, so
    // together they would leave only the trailing row.
    emit dialog.selectGrName->activated(0); // material type ДСП, whatever the purpose shows
    QCOMPARE(brvtest::columnTexts(dialog.Price, 3), (QStringList{QStringLiteral("ДСП 16"), QString()}));
    QTest::mouseClick(dialog.ShowAll, Qt::LeftButton);
    QCOMPARE(dialog.Price->model()->rowCount(), 3);
}

void TestPrice::printSavesThenPreviews()
{
    RecordingOutput output;
    brv::setReportOutput(&output);
    // The rate is shared by the whole process, so the test sets it itself before a report is
    // built.
    brv::setCurrencyRate(1.0);
    brv::FPrice dialog;
    dialog.show();
    brvtest::typeInto(dialog.Price, 1, 3, QStringLiteral("Петля накладная"));
    QTest::mouseClick(dialog.Print, Qt::LeftButton);
    QCOMPARE(output.titles, QStringList{QStringLiteral("Прайс-лист на материалы")});
    // The name was only typed, not saved by any earlier step, so finding it in the report shows
    // that printing took the current edit along.
    QVERIFY(output.lines.contains(QStringLiteral("Петля накладная")));
    QVERIFY(dialog.isVisible());
    // The list shows the stored rows; a further edit saves on top of them.
    QCOMPARE(brvtest::cellText(dialog.Price, 1, 3), QStringLiteral("Петля накладная"));
    brvtest::typeInto(dialog.Price, 1, 5, QStringLiteral("P9"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // Both edits arrive: the name saved by printing and the article typed after it and saved by
    // Close.
    QCOMPARE(m_db.rows(QStringLiteral("SELECT MName,Articul FROM Price WHERE PriceID = 2")),
             QStringLiteral("Петля накладная|P9"));
}

// Each row gives the way of closing, the button to answer with and the name expected in the
// database afterwards. The button travels as an int and is cast back in the test.
void TestPrice::closingAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("close, save") << "close" << int(QMessageBox::Save) << "Петля 2";
    QTest::newRow("escape, discard") << "escape" << int(QMessageBox::Discard) << "Петля";
}

void TestPrice::closingAsks()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    brv::FPrice dialog;
    dialog.show();
    // The cell editor is still open when the window is told to close. Both ways of closing must
    // notice this text and ask exactly once; Save then stores Петля 2, and Discard leaves Петля.
    pricesteps::typeWithoutCommit(dialog.Price, 1, 3, QStringLiteral("Петля 2"));
    QString error;
    QVERIFY2(brvtest::runStep(&dialog, dialog.Price, how, &error), qPrintable(error));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(m_db.value(QStringLiteral("SELECT MName FROM Price WHERE PriceID = 2")), expected);
}

void TestPrice::findMovesToTheRow()
{
    brv::FPrice dialog;
    dialog.show();
    dialog.activateWindow();
    // Qt delivers shortcuts only in the active window, so without this wait Ctrl+F could go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&dialog, brvtest::kPatienceMs));
    bool found = false;
    // The find dialog is modal and holds up the key press that opens it. This step is queued first
    // and runs inside the dialog's event loop, where closing the dialog lets the test go on.
    QTimer::singleShot(0, this, [&found] {
        auto *find = qobject_cast<FFindDialog *>(QApplication::activeModalWidget());
        // If the dialog did not open, found stays false and the check after the key press reports
        // it.
        if (!find)
            return;
        find->findValues->setEditText(QStringLiteral("Петля"));
        QTest::mouseClick(find->findNext, Qt::LeftButton);
        find->close();
        found = true;
    });
    // Ctrl+F finds from anywhere in the window.
    QTest::keyClick(dialog.ShowAll, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(found);
    QCOMPARE(dialog.Price->currentIndex().row(), 1);
    QCOMPARE(dialog.PriceTr->model()->rowCount(), 1); // the sizes of that row: only the trailing row
}

void TestPrice::failedSaveKeepsTheList()
{
    // The trigger rejects an update only when the new name is сбой, so the test can make a save
    // fail and later let it pass by changing that one cell.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER prototypes.refuse BEFORE UPDATE ON Price WHEN NEW.MName = 'сбой' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DialogAnswerer answers;
    // Two failures are expected, one from the filter and one from Print, and each shows a message
    // to be answered.
    answers.button(QMessageBox::Ok).button(QMessageBox::Ok);
    RecordingOutput output;
    brv::setReportOutput(&output);
    brv::FPrice dialog;
    dialog.show();
    // This edit is valid by itself. It shares a save with the refused one, so it must not reach
    // the database alone: the article there is still A1 after the failure.
    brvtest::typeInto(dialog.Price, 0, 5, QStringLiteral("A7"));
    brvtest::typeInto(dialog.Price, 1, 3, QStringLiteral("сбой"));
    emit dialog.selectType->activated(0);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    // Nothing written, the list and its edits stay.
    QCOMPARE(dialog.Price->model()->rowCount(), 3);
    QCOMPARE(brvtest::cellText(dialog.Price, 0, 5), QStringLiteral("A7"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT Articul FROM Price WHERE PriceID = 1")), QStringLiteral("A1"));
    QTest::mouseClick(dialog.Print, Qt::LeftButton);
    QCOMPARE(output.titles, QStringList()); // no report of what was not saved
    // With the refused name gone the next save goes through, and it still carries the A7 typed
    // before the failure.
    brvtest::typeInto(dialog.Price, 1, 3, QStringLiteral("Петля"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_db.value(QStringLiteral("SELECT Articul FROM Price WHERE PriceID = 1")), QStringLiteral("A7"));
}

void TestPrice::sizesOrderedAndDeleted()
{
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO PriceTr VALUES (2, 1, 2750, 1220, 16, 15)")));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO PriceTr VALUES (3, 1, 1000, 2000, 16, 9)")));
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes);
    brv::FPrice dialog;
    dialog.show();
    select(dialog.Price, 0);
    // Sizes appear by TpX and, where that is equal, by TpY: 1000 by 2000, then 2750 by 1220, then
    // 2750 by 1830. That gives keys 3, 2, 1, followed by the trailing row with 4.
    QCOMPARE(brvtest::columnTexts(dialog.PriceTr, 0), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
                                                      QStringLiteral("4")}));
    // Row 1 is the size with key 2, because the rows follow the order above and not the keys.
    brvtest::selectRows(dialog.PriceTr, {1});
    dialog.deletePriceTrAction->trigger();
    QCOMPARE(brvtest::columnTexts(dialog.PriceTr, 0), (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")}));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT PriceTrID FROM PriceTr ORDER BY 1")), QStringLiteral("1;3"));
}

void TestPrice::guideButtonsOpenTheirEditors()
{
    DialogAnswerer answers;
    // One answer per button: each click opens a modal editor and returns once that is accepted.
    // The titles are recorded in the order of the clicks.
    answers.accept().accept().accept().accept();
    brv::FPrice dialog;
    dialog.show();
    for (QPushButton *button : {dialog.BOthod, dialog.BVes, dialog.BCovers, dialog.BUnits})
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(answers.titles(), (QStringList{QStringLiteral("Для  материалов деталей учет отходов раскроя и направления шпона"),
                                            QStringLiteral("Штуко-килограммы"),
                                            QStringLiteral("Материалы при обработке деталей"),
                                            QStringLiteral("Единицы измерения")}));

    // A material type added in its editor is offered at once.
    QTimer::singleShot(0, this, [] {
        auto *types = qobject_cast<brv::FMatTypes *>(QApplication::activeModalWidget());
        QVERIFY(types);
        // Two material types exist, so row 2 is the trailing row and Стекло gets MatID 3.
        brvtest::typeInto(types->tableView(), 2, 1, QStringLiteral("Стекло"));
        QTest::mouseClick(types->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.BTypes, Qt::LeftButton);
    QCOMPARE(dialog.selectGrName->count(), 3);
    // The box shows names only; matIds turns a position in it into a MatID. The position is looked
    // up by name so that the check does not depend on how the list is sorted.
    QCOMPARE(dialog.matIds.value(dialog.selectGrName->findText(QStringLiteral("Стекло"))), 3);
    // The choices inside the table have to be refreshed as well as the filter box, or the new type
    // could not be picked here.
    brvtest::chooseInCell(dialog.Price, 0, 2, QStringLiteral("Стекло"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.value(QStringLiteral("SELECT MatID FROM Price WHERE PriceID = 1")), QStringLiteral("3"));
}

// A double click on a price, wherever it hits the cell, opens its editor with the whole
// value selected: what is typed replaces it and is what is stored.
void TestPrice::doubleClickedPriceTakesWhatIsTyped()
{
    // 4500 makes a partial replacement visible: if the old value were not selected, the typed 450
    // would be mixed into its digits and give another number.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE Price SET Price = 4500 WHERE PriceID = 1")));
    {
        brv::FPrice dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
        QTableView *view = dialog.Price;
        const QRect cell = view->visualRect(view->model()->index(0, 6));
        // The cell is hit in its centre, 6 pixels from the left edge and 24 from the right, since
        // the point of the click could otherwise decide where the cursor lands in the editor.
        for (const QPoint &at : {cell.center(), cell.topLeft() + QPoint(6, cell.height() / 2),
                                 cell.topRight() + QPoint(-24, cell.height() / 2)}) {
            // The current cell is moved away first, so each double click starts on a price that is
            // not current, as the first one does.
            view->setCurrentIndex(view->model()->index(1, 3));
            QWidget *editor = brvtest::doubleClickAt(view, at);
            QVERIFY(qobject_cast<QDoubleSpinBox *>(editor));
            QTest::keyClicks(editor, QStringLiteral("450"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(view->model()->index(0, 6).data(Qt::EditRole).toDouble(), 450.0, brvtest::kPatienceMs);
            // Puts 4500 back so that the next click point, and the typing after the loop, start
            // from a value that differs from 450.
            view->model()->setData(view->model()->index(0, 6), QStringLiteral("4500"));
        }
        pricesteps::typeNumber(view, 0, 6, QStringLiteral("450"));
        QTest::mouseClick(dialog.Close, Qt::LeftButton);
    }
    QCOMPARE(m_db.value(QStringLiteral("SELECT Price FROM Price WHERE PriceID = 1")), QStringLiteral("450"));
}

// Provides main with a QApplication, which the widgets and the clipboard need before any test
// runs.
QTEST_MAIN(TestPrice)
#include "tst_fprice.moc"
