/*
 * Drives the cutting program's main window the way a user would and compares table models, message
 * texts and the rows a close leaves in Cutting.db. A test usually writes its starting rows, opens
 * the window through openWindow(), types, clicks or pastes, then closes the window and reads the
 * file back. The slots share one temporary folder and one window, which init() and cleanup() renew
 * around each run. Message boxes and modal dialogs block the call that opens them, so the answerer
 * or polling timer has to be set up before the action that brings them up.
 */
#include "cuttingtesthelpers.h"
#include "tests/support/patience.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "database/data/connections.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/tablesteps.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QScrollBar>
#include <QHeaderView>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>

using namespace cuttingtest;
using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// A stored sheet of 2800 by 2070, count 1, trimmed 10 on every side, with a NULL description.
// Tests compare against these numbers directly: a refused Y must fall back to 2070 and a failed
// save must leave X at 2800, so a change here has to be carried into them.
const QString sheetRow = QStringLiteral(
    "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(1,0,2800,2070,1,10,10,10,10,NULL);");
// Leaves Nmb out of the result and uses it for the order only, so that expectations don't depend
// on the numbers a close gives the rows. A NULL reads as an empty field: sheetRow comes back as
// "0|2800|2070|1|10|10|10|10|", with nothing after the last bar.
const QString listsSql = QStringLiteral(
    "SELECT Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description FROM Lists ORDER BY Nmb;");

} // namespace

// Qt Test calls the private slots one by one, with init() before and cleanup() after each run. A
// slot whose name ends in _data is not a test itself: it fills the table for the slot of the same
// name, which then runs once per row, each time with a new folder and window.
class TestCuttingMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnNewFolder();
    void settingsAndTabsAtClose();
    void closeWithoutSettingsTabKeepsSettings();
    void materialsByNumberOrder();
    void materialNamesAreWhole();
    void typingGrowsAndShrinksTrailingRow();
    void integerCells_data();
    void integerCells();
    void copyGivesRowText();
    void pasteAddsRows();
    void pastedValuesAreChecked();
    void countsAreBounded();
    void editsAfterARefusalAreKept_data();
    void editsAfterARefusalAreKept();
    void cutAndDelete();
    void nothingSelectedMessages_data();
    void nothingSelectedMessages();
    void materialAndRotationOfSelectedRows();
    void trimsFromDialog();
    void closeWritesTables();
    void failedCloseKeepsWindowAndEdits();
    void specificationQuestionAtClose();
    void materialRemovalKeepsRowMaterials();
    void unopenableWorkDatabase();
    void readOnlyWorkDatabaseCanBeLeft();
    void helpProgramMissing();
    void areaAndPerimeterSummaries();
    void shippedNamesAreWholeEverywhere();

private:
    // Declared before the window, so that even plain member destruction, which goes in reverse
    // order, takes the window down while its folder still exists.
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

// The window is not opened here because many tests need their own rows, or a damaged file, in
// place first. The specification name lives outside this object and would carry over from an
// earlier test, so it is reset to null, which means no file is open.
void TestCuttingMainWindow::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
    cutting::setSpecFileName(QString());
}

// Runs after a failed test too, so it must cope with a window that was never opened or is still
// showing. The order matters: the window uses the working connection, the connection holds the
// database file open, and the file lies in the folder.
void TestCuttingMainWindow::cleanup()
{
    m_window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    cutting::setSpecFileName(QString());
    m_env.reset();
}

void TestCuttingMainWindow::startsOnNewFolder()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Проект Ворпель: Раскрой"));
    // openWindow() was given no statements and so wrote no file: these five tables were made by
    // the program itself when it started.
    QCOMPARE(SqliteFixture::tables(workDb(*m_env)),
             QStringList({"Lists", "Materials", "Parts", "Rests", "Settings"}));
    QCOMPARE(w.tabWidget->count(), 4);
    QCOMPARE(w.tabWidget->currentIndex(), 0);
    QCOMPARE(w.tabWidget->tabText(1), QStringLiteral("Диаграммы раскроя"));
    QCOMPARE(w.tabWidget->tabPosition(), QTabWidget::South);
    const QStringList menus = {w.findChild<QMenu *>("failmenu")->title(), w.findChild<QMenu *>("helpmenu")->title()};
    QCOMPARE(menus, QStringList({"Файл", "Помощь"}));
    QCOMPARE(w.findChild<QAction *>("m_startCut")->shortcut(), QKeySequence("Ctrl+R"));
    QCOMPARE(w.findChild<QAction *>("m_Quit")->shortcut(), QKeySequence("Ctrl+X"));

    // Each table shows only its trailing row: material of the empty combo, no rotation.
    QCOMPARE(w.listsModel->rowCount(), 1);
    QCOMPARE(w.partsModel->rowCount(), 1);
    // An empty combo box has current index -1, and the trailing row takes its material from there.
    QCOMPARE(cell(w.listsModel, 0, 1), QStringLiteral("-1"));
    QCOMPARE(cell(w.partsModel, 0, 5), QStringLiteral("0"));
    QCOMPARE(w.listsMaterial->count(), 0);
    // Columns 6 to 9 hold the four trims. Column 5 stands for them on screen and is not editable
    // as text; a click on it opens the trim dialog instead, as trimsFromDialog() checks.
    QVERIFY(w.listsView->isColumnHidden(6));
    QVERIFY(!w.listsView->isColumnHidden(5));
    QVERIFY(!(w.listsModel->flags(w.listsModel->index(0, 5)) & Qt::ItemIsEditable));
    QCOMPARE(w.listsModel->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Кол-во"));
    QCOMPARE(w.partsModel->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Вращение"));
    // The trailing row is there from the start but is not an edit, otherwise an untouched window
    // would count as changed at close.
    QVERIFY(!w.listsModel->hasChanges(false));
    QVERIFY(w.editRotate->isChecked());
    QVERIFY(w.showRects->isChecked());
    QCOMPARE(w.listsView->verticalHeader()->actions().size(), 7);

    // The stock tab is made once, on first selection; tabs 0 and 1 make none.
    w.tabWidget->setCurrentIndex(1);
    w.tabWidget->setCurrentIndex(0);
    QVERIFY(!w.stockTabCreated && !w.settingsTabCreated);
    w.tabWidget->setCurrentIndex(2);
    // Kept to compare after leaving the tab and coming back: a tab made a second time would show
    // as another pointer or as a second TabRests child.
    TabRests *stock = w.stockTab;
    w.tabWidget->setCurrentIndex(0);
    w.tabWidget->setCurrentIndex(2);
    QVERIFY(w.stockTabCreated);
    QCOMPARE(w.stockTab, stock);
    QCOMPARE(w.findChildren<TabRests *>().size(), 1);
    QVERIFY(!w.settingsTabCreated);
}

void TestCuttingMainWindow::settingsAndTabsAtClose()
{
    m_window = openWindow(*m_env, {"INSERT INTO Settings VALUES(1,'2');", "INSERT INTO Settings VALUES(9,'x');"});
    // Level 2 comes from the stored row 1. It differs from the level 1 that
    // unopenableWorkDatabase() sees without a readable file, so this proves that the row was read.
    QCOMPARE(cutting::calculationLevel(), 2);
    QCOMPARE(cutting::firstCutSetting(), 0);
    // Tab 3 is made on its first selection. Selecting it sends the close down the path where the
    // settings tab exists, the counterpart of closeWithoutSettingsTabKeepsSettings().
    m_window->tabWidget->setCurrentIndex(3);
    QVERIFY(m_window->settingsTabCreated);
    // Nothing changed on the tab: nothing of the settings is written, the rows stay as another
    // program (the configuration tool) left them.
    QVERIFY(m_window->close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb,Value FROM Settings ORDER BY Nmb;"),
             QStringList({"1|2", "9|x"}));
}

void TestCuttingMainWindow::closeWithoutSettingsTabKeepsSettings()
{
    m_window = openWindow(*m_env, {"INSERT INTO Settings VALUES(9,'x');", sheetRow});
    m_window->tabWidget->setCurrentIndex(1);
    QVERIFY(m_window->close());
    // The close writes the sheets back, yet the settings row survives although no settings tab was
    // ever made to hold its value.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb,Value FROM Settings;"), QStringList({"9|x"}));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), listsSql), QStringList({"0|2800|2070|1|10|10|10|10|"}));
}

void TestCuttingMainWindow::materialsByNumberOrder()
{
    m_window = openWindow(*m_env, {"INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(5,'ЛДСП белый',4,'#ffffff');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(2,'МДФ',5,'#804020');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(9,'ДВП',2,'#000000');"});
    MainWindow &w = *m_window;
    // A material's number in the program is its position in ascending Nmb order, not the Nmb
    // itself. Nmb 2, 5 and 9 become 0, 1 and 2, so МДФ comes first although it was inserted
    // second, and its cut width of 5 is the one at index 0.
    QCOMPARE(w.listsMaterial->count(), 3);
    QCOMPARE(w.listsMaterial->itemText(0), QStringLiteral("МДФ"));
    QCOMPARE(w.partsMaterial->itemText(2), QStringLiteral("ДВП"));
    QCOMPARE(cutting::materialCutWidth(0), 5);
    // With three materials the valid indexes are 0 to 2. Index 3, one past the end, gives the
    // default name, and -1, the value of an empty combo, gives the default cut width 3.
    QCOMPARE(cutting::materialName(3), QStringLiteral("По-умолчанию"));
    QCOMPARE(cutting::materialCutWidth(-1), 3);
    // The trailing row of an empty table takes the combo's material.
    QCOMPARE(cell(w.listsModel, 0, 1), QStringLiteral("0"));
}

// The material column of the sheets and parts is as wide as the longest material name beside
// its swatch (column 1), so that "ДВП 3,2 мм" is never shown as "ДВП 3,2 (".
void TestCuttingMainWindow::materialNamesAreWhole()
{
    const QString longest = QStringLiteral("ЛДСП 16 мм Дуб сонома светлый");
    m_window = openWindow(*m_env, {"INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(1,'ДВП 3,2 мм',2,'#c09060');",
                                   QStringLiteral("INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(2,'%1',4,'#ffffff');")
                                       .arg(longest)});
    MainWindow &w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, brvtest::kPatienceMs));
    for (QTableView *view : {w.listsView, w.partsView}) {
        // The needed width is measured with the view's own font instead of being a fixed number of
        // pixels, so the check holds whatever font the test machine has. The added pixels are the
        // room for the swatch.
        const int needed = view->fontMetrics().horizontalAdvance(longest) + 21;
        QVERIFY2(view->columnWidth(1) >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(view->columnWidth(1)).arg(needed)));
    }
}

void TestCuttingMainWindow::typingGrowsAndShrinksTrailingRow()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    // The editor stays open: the second row must appear with the first key, before anything is
    // committed. Column 2 is X, 3 is Y and 4 is the count.
    QLineEdit *editor = typeInto(w.listsView, 0, 2, "2");
    QVERIFY(editor);
    QCOMPARE(w.listsModel->rowCount(), 2);
    // Emptying the only filled cell makes row 0 the trailing row again, so the extra row goes
    // away, still without a commit.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(w.listsModel->rowCount(), 1);
    QTest::keyClicks(editor, "28");
    QCOMPARE(w.listsModel->rowCount(), 2);
    commit(editor);
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("28"));

    // With Y filled, emptying X keeps the new trailing row.
    enterValue(w.listsView, 0, 3, "100");
    // An empty key string opens the editor without typing, so the old "28" is still in it and has
    // to be selected and deleted. Escape afterwards drops the edit, so the model keeps its 28.
    editor = typeInto(w.listsView, 0, 2, QString());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(w.listsModel->rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Escape);

    // Typing a description into the trailing row adds no row; the part table grows too.
    editor = typeInto(w.listsView, 1, 10, "sheet");
    QCOMPARE(w.listsModel->rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    editor = typeInto(w.partsView, 0, 4, "3");
    QCOMPARE(w.partsModel->rowCount(), 2);
    QCOMPARE(cell(w.partsModel, 1, 5), QStringLiteral("0"));
    commit(editor);
    QVERIFY(w.partsModel->hasChanges(false));
}

// Each row gives the typed text, the value expected in the cell afterwards and a part of the
// message. The refusal texts may stop in the middle of a number, such as "99", because the test
// only looks for them inside the message.
void TestCuttingMainWindow::integerCells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the sheet's 2070 when refused
    QTest::addColumn<QString>("refusal"); // the start of the message, empty when taken
    // A sign, letters or a fraction are refused with a word and the cell keeps its value.
    QTest::newRow("negative") << "-15" << "2070" << "«-15» вне допустимых пределов.";
    QTest::newRow("letters") << "12ab" << "2070" << "«12ab» не число";
    QTest::newRow("fraction") << "1830,5" << "2070" << "«1830,5» не целое число.";
    // Nothing is cut from a sheet of 0.
    QTest::newRow("zero") << "0" << "2070" << "«0» вне допустимых пределов. Допустимо целое число больше 0 и не больше 99";
    QTest::newRow("plain") << "1830" << "1830" << "";
    // A space between the thousands is accepted and not stored: "1 830" becomes 1830.
    QTest::newRow("thousands") << "1 830" << "1830" << "";
}

void TestCuttingMainWindow::integerCells()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    m_window = openWindow(*m_env, {sheetRow});
    {
        // Has to exist before the value is committed, as the message box would otherwise wait for
        // a user. The block ends it before the plain checks below.
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        enterValue(m_window->listsView, 0, 3, typed);
        if (!refusal.isEmpty()) {
            // Waits instead of comparing at once, because the message may come up only after the
            // events that the commit processed.
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(answers.texts().first().contains(refusal), qPrintable(answers.texts().first()));
            QVERIFY2(answers.texts().first().endsWith(QStringLiteral("Оставлено прежнее значение: 2070.")),
                     qPrintable(answers.texts().first()));
        }
    }
    QCOMPARE(cell(m_window->listsModel, 0, 3), stored);
    // Emptying a cell is no refusal: unlike "0" or letters, it is accepted without a message and
    // leaves the cell empty.
    enterValue(m_window->listsView, 0, 3, QString());
    QCOMPARE(cell(m_window->listsModel, 0, 3), QString());
}

void TestCuttingMainWindow::copyGivesRowText()
{
    m_window = openWindow(*m_env, {sheetRow, "INSERT INTO Parts VALUES(7,1,600,400,2,1,'дверь');"});
    MainWindow &w = *m_window;
    w.findChild<QAction *>("actionSelectAllLists")->trigger();
    w.findChild<QAction *>("actionCopyLists")->trigger();
    // Eleven fields for the eleven columns. The gap after the count 1 is the trim cell of column
    // 5, which has no text of its own, and the tab at the end is followed by the empty
    // description.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t0\t2800\t2070\t1\t\t10\t10\t10\t10\t"));
    w.findChild<QAction *>("actionSelectAllParts")->trigger();
    w.findChild<QAction *>("actionCopyParts")->trigger();
    // The first field is 1 although the part was stored with Nmb 7, so the copied number is that
    // of the row in the table and not the one in the file.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t1\t600\t400\t2\t1\tдверь"));
}

// Fields go into the columns in order, the first being the row number. A twelfth field such as
// "extra" has no column and is dropped, and a short line leaves its remaining cells empty, so row
// 1 has no left trim.
void TestCuttingMainWindow::pasteAddsRows()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    QApplication::clipboard()->setText(QStringLiteral("5\t0\t2800\t2070\t1\t\t10\t10\t10\t10\tпервый\textra\n"
                                                      "6\t0\t1000\t500\n"));
    w.findChild<QAction *>("actionInsertLists")->trigger();
    // Two lines and the empty third one become three data rows before the trailing row.
    QCOMPARE(w.listsModel->rowCount(), 4);
    QCOMPARE(cell(w.listsModel, 0, 10), QStringLiteral("первый"));
    QCOMPARE(cell(w.listsModel, 1, 2), QStringLiteral("1000"));
    QCOMPARE(cell(w.listsModel, 1, 6), QString());
    QCOMPARE(cell(w.listsModel, 2, 2), QString());
    // In a table with no rows and no materials the trailing row stands at material -1; after the
    // paste it comes out with 0.
    QCOMPARE(cell(w.listsModel, 3, 1), QStringLiteral("0"));
    QApplication::clipboard()->setText(QString());
    w.findChild<QAction *>("actionInsertLists")->trigger();
    // An empty clipboard adds nothing, unlike a text whose final newline leaves an empty last
    // line.
    QCOMPARE(w.listsModel->rowCount(), 4);
}

void TestCuttingMainWindow::pastedValuesAreChecked()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    // What a cell editor refuses is not pasted either: a sign, a text, a count beyond what a
    // job holds; all of them are named in one message.
    QApplication::clipboard()->setText(QStringLiteral("1\t0\t2800\t2070\t1\t\t-500\t10\tab\t10\tлист\n"
                                                      "2\t0\t-1000\t500\t100000000\n"));
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        w.findChild<QAction *>("actionInsertLists")->trigger();
        QCOMPARE(answers.count(), 1);
        const QStringList lines = answers.texts().first().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Значения, которых столбцы не принимают, не вставлены:"));
        // One heading and four refused values, two in each line of the clipboard text. Within a
        // row the values are named from the last column to the first: "ab" in column 8 comes
        // before -500 in column 6, and the count in column 4 before -1000 in column 2.
        QVERIFY2(lines.size() == 5, qPrintable(answers.texts().first()));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("строка 1: «")) && lines.at(1).contains(QStringLiteral("«ab» не число")),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains(QStringLiteral("«-500» вне допустимых пределов")), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).startsWith(QStringLiteral("строка 2: «")) && lines.at(3).contains(QStringLiteral("«100000000» вне допустимых пределов. Допустимо целое число от 0 до 10")),
                 qPrintable(lines.at(3)));
        QVERIFY2(lines.at(4).contains(QStringLiteral("«-1000» вне допустимых пределов")), qPrintable(lines.at(4)));
    }
    // A refused value leaves only its own cell empty. The accepted neighbours, such as the 10 in
    // column 7 and the 500 in row 1, are still pasted.
    QCOMPARE(cell(w.listsModel, 0, 6), QString());
    QCOMPARE(cell(w.listsModel, 0, 7), QStringLiteral("10"));
    QCOMPARE(cell(w.listsModel, 0, 8), QString());
    QCOMPARE(cell(w.listsModel, 1, 2), QString());
    QCOMPARE(cell(w.listsModel, 1, 3), QStringLiteral("500"));
    QCOMPARE(cell(w.listsModel, 1, 4), QString());

    // The count has twenty digits and doesn't fit even a 64-bit integer. It must be refused like
    // any other value out of range, not wrapped into some number, and both bad values share one
    // message.
    QApplication::clipboard()->setText(QStringLiteral("1\t0\t3000\t-400\t99999999999999999999\t1\tдеталь"));
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        w.findChild<QAction *>("actionInsertParts")->trigger();
        QCOMPARE(answers.count(), 1);
    }
    QCOMPARE(cell(w.partsModel, 0, 3), QString());
    QCOMPARE(cell(w.partsModel, 0, 4), QString());

    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Left, Rigth, Top, Bottom FROM Lists ORDER BY Nmb;"),
             QStringList({"|10||10", "|||", "|||"})); // the final newline makes an empty row too
    // A single row here, since this clipboard text had no newline at its end, and the trailing row
    // is not stored.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X, Y, Cnt FROM Parts;"), QStringList({"3000||"}));
}

void TestCuttingMainWindow::countsAreBounded()
{
    m_window = openWindow(*m_env, {sheetRow});
    MainWindow &w = *m_window;
    QLineEdit *editor = typeInto(w.listsView, 0, 4, QString());
    QVERIFY(editor);
    QCOMPARE(editor->toolTip(), QStringLiteral("Не больше 10000"));
    // Remembers the stored count, 1 in sheetRow, to show that the refused text did not replace it.
    const QString count = cell(w.listsModel, 0, 4);
    editor->selectAll();
    // No key is dropped at the bound: the edit's end says it, and the count stays.
    QTest::keyClicks(editor, QStringLiteral("100000000"));
    QCOMPARE(editor->text(), QStringLiteral("100000000"));
    {
        DialogAnswerer answers;
        // Two answers are queued, one for the refused count and one for the refused size further
        // down. The answerer's count runs on, which is why the second wait expects 2.
        answers.button(QMessageBox::Ok).button(QMessageBox::Ok);
        commit(editor);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("«100000000» вне допустимых пределов. Допустимо целое число от 0 до 10")),
                 qPrintable(answers.texts().first()));
        QCOMPARE(cell(w.listsModel, 0, 4), count);
        // The bound itself is allowed: 10000 is taken, here typed with a space, and no second
        // message appears for it.
        enterValue(w.listsView, 0, 4, QStringLiteral("10 000"));
        QCOMPARE(cell(w.listsModel, 0, 4), QStringLiteral("10000"));

        // The parts table is empty, so this is its trailing row, and after the refusal the cell
        // has to be empty again, as it was before.
        QLineEdit *size = typeInto(w.partsView, 0, 2, QString());
        QVERIFY(size);
        QCOMPARE(size->toolTip(), QStringLiteral("Не больше 99999"));
        QTest::keyClicks(size, QStringLiteral("1234567"));
        QCOMPARE(size->text(), QStringLiteral("1234567"));
        commit(size);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, brvtest::kPatienceMs);
    }
    QCOMPARE(cell(w.partsModel, 0, 2), QString());
}

// All four pairs of how the edit is left and which kind of row it is in. Enter stays in the cell
// and Tab moves on, while an empty row has no old value to return to and a stored one has 100.
void TestCuttingMainWindow::editsAfterARefusalAreKept_data()
{
    QTest::addColumn<bool>("tab"); // the refused text left with Tab, else with Enter
    QTest::addColumn<bool>("trailing"); // typed into the empty row, else into a stored one
    QTest::newRow("Enter, empty row") << false << true;
    QTest::newRow("Tab, empty row") << true << true;
    QTest::newRow("Enter, stored row") << false << false;
    QTest::newRow("Tab, stored row") << true << false;
}

// Keys as a user types them into the parts table: a refused size, then the next sizes typed
// (in the same cell after Enter, in the next one that Tab reached) are each kept.
void TestCuttingMainWindow::editsAfterARefusalAreKept()
{
    QFETCH(bool, tab);
    QFETCH(bool, trailing);
    // With no part inserted, row 0 of the parts table is the trailing row; otherwise it is the
    // stored part of 100 by 200, count 2.
    m_window = openWindow(*m_env, trailing ? QStringList{sheetRow}
                                           : QStringList{sheetRow, "INSERT INTO Parts VALUES(7,0,100,200,2,0,'дверь');"});
    MainWindow &w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, brvtest::kPatienceMs));
    QTableView *view = w.partsView;
    view->setFocus();
    view->setCurrentIndex(w.partsModel->index(0, 2));
    // The keys go where the keyboard sends them: to the cell's editor once a key opened it,
    // the window active again after a message.
    auto keys = [view, &w](const QString &text, Qt::Key end) {
        QApplication::setActiveWindow(&w);
        // The view gets the focus only when no editor is open, since taking it from an open editor
        // could end the edit.
        if (!brvtest::openEditor<QLineEdit>(view))
            view->setFocus();
        // Looked up again for every key. The first character goes to the view and makes it open an
        // editor; the next ones must go to that editor, which did not exist when the typing began.
        auto target = [view]() -> QWidget * {
            QLineEdit *editor = brvtest::openEditor<QLineEdit>(view);
            return editor ? static_cast<QWidget *>(editor) : view;
        };
        for (const QChar c : text)
            QTest::keyClicks(target(), QString(c));
        QTest::keyClick(target(), end);
        QCoreApplication::processEvents();
    };
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    keys(QStringLiteral("600,5"), tab ? Qt::Key_Tab : Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    QVERIFY2(answers.texts().first().contains(QStringLiteral("«600,5» не целое число")), qPrintable(answers.texts().first()));
    // The message must be gone before typing goes on, because a modal box keeps input from the
    // window behind it.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, brvtest::kPatienceMs);
    QCoreApplication::processEvents();
    // Enter leaves the current cell at the refused column 2, while Tab has already moved it to
    // column 3. The message must not pull it back, and the next number has to land where the
    // cursor is.
    const int column = tab ? 3 : 2;
    QCOMPARE(view->currentIndex(), w.partsModel->index(0, column));
    keys(QStringLiteral("600"), Qt::Key_Return);
    QCOMPARE(cell(w.partsModel, 0, column), QStringLiteral("600"));
    // After Tab the refused cell shows what it had before, nothing in the empty row and 100 in the
    // stored one. After Enter the new 600 went into that same cell.
    QCOMPARE(cell(w.partsModel, 0, 2), tab ? (trailing ? QString() : QStringLiteral("100")) : QStringLiteral("600"));
    view->setCurrentIndex(w.partsModel->index(0, 4));
    keys(QStringLiteral("3"), Qt::Key_Tab);
    QCOMPARE(cell(w.partsModel, 0, 4), QStringLiteral("3"));
    // Still the one message from "600,5": the valid entries after it brought up no other.
    QCOMPARE(answers.count(), 1);
    // What the table shows is what its close stores.
    QStringList shown;
    // The last row is the trailing one and is never stored, so it is left out. The four cases give
    // "600||3", "|600|3", "600|200|3" and "100|600|3", in the order of the data rows.
    for (int row = 0; row < w.partsModel->rowCount() - 1; ++row)
        shown << QStringLiteral("%1|%2|%3").arg(cell(w.partsModel, row, 2), cell(w.partsModel, row, 3), cell(w.partsModel, row, 4));
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), QStringLiteral("SELECT X, Y, Cnt FROM Parts ORDER BY Nmb")), shown);
}

void TestCuttingMainWindow::cutAndDelete()
{
    m_window = openWindow(*m_env, {"INSERT INTO Parts VALUES(1,0,100,100,1,0,'a');",
                                   "INSERT INTO Parts VALUES(2,0,200,200,1,0,'b');",
                                   "INSERT INTO Parts VALUES(3,0,300,300,1,0,'c');",
                                   "INSERT INTO Parts VALUES(4,0,400,400,1,0,'d');"});
    MainWindow &w = *m_window;
    // Rows b and c, one block in the middle. Cutting asks no question, and the copied lines are
    // joined by a newline with none at the end, so pasting them back would add no empty row.
    selectRows(w.partsView, {1, 2});
    w.findChild<QAction *>("actionCutParts")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\t0\t200\t200\t1\t0\tb\n3\t0\t300\t300\t1\t0\tc"));
    // Five rows before, four parts and the trailing one, less the two that were cut. Part d has
    // moved up to row 1.
    QCOMPARE(w.partsModel->rowCount(), 3);
    QCOMPARE(cell(w.partsModel, 1, 6), QStringLiteral("d"));
    QVERIFY(w.partsModel->hasChanges(false));

    // One question for all rows; No keeps them, Yes removes them.
    selectRows(w.partsView, {0, 1, 2});
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::No);
        w.findChild<QAction *>("actionDeleteParts")->trigger();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen().first().title, QStringLiteral("Подтверждение"));
        QCOMPARE(answers.seen().first().text, QStringLiteral("Действительно хотите удалить выделенные детали?"));
    }
    QCOMPARE(w.partsModel->rowCount(), 3);
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Yes);
        w.findChild<QAction *>("actionDeleteParts")->trigger();
        QCOMPARE(answers.count(), 1);
    }
    // The selection included the trailing row. Even so, one empty row is left afterwards to type
    // into.
    QCOMPARE(w.partsModel->rowCount(), 1);
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Parts;").toInt(), 0);
}

// The first column is an object name, not a slot: that of an action, a material combo or a tool
// button. The test finds out which by looking for each type in turn.
void TestCuttingMainWindow::nothingSelectedMessages_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy lists") << "actionCopyLists" << "Нет выделенных листов для копирования.";
    QTest::newRow("cut lists") << "actionCutLists" << "Нет выделенных листов для вырезания.";
    QTest::newRow("delete lists") << "actionDeleteLists" << "Нет выделенных листов для удаления.";
    QTest::newRow("copy parts") << "actionCopyParts" << "Нет выделенных деталей для копирования.";
    QTest::newRow("cut parts") << "actionCutParts" << "Нет выделенных деталей для вырезания.";
    QTest::newRow("delete parts") << "actionDeleteParts" << "Нет выделенных деталей для удаления.";
    QTest::newRow("trims") << "editCut" << "Нет выделенных листов для изменения подрезки.";
    QTest::newRow("material") << "listsMaterial" << "Нет выделенных листов для изменения материала.";
    QTest::newRow("part material") << "partsMaterial" << "Нет выделенных деталей для изменения материала.";
    QTest::newRow("rotation") << "editRotate" << "Нет выделенных деталей для изменения вращения.";
}

void TestCuttingMainWindow::nothingSelectedMessages()
{
    QFETCH(QString, slot);
    QFETCH(QString, message);
    // Two materials are needed: a combo at its only entry would not move on the Down key, so
    // nothing would be activated and no message would come.
    m_window = openWindow(*m_env, {sheetRow, "INSERT INTO Parts VALUES(1,0,100,100,1,0,'a');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(1,'A',4,'#ffffff');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(2,'B',4,'#000000');"});
    MainWindow &w = *m_window;
    DialogAnswerer answers;
    // Answers any number of boxes, so that a second, unwanted message shows up in the comparison
    // of the texts instead of stopping the test at an open dialog.
    answers.always(QMessageBox::Ok);
    if (QAction *action = w.findChild<QAction *>(slot))
        action->trigger();
    else if (auto *combo = w.findChild<QComboBox *>(slot))
        QTest::keyClick(combo, Qt::Key_Down);
    else
        w.findChild<QToolButton *>(slot)->click();
    QCOMPARE(answers.texts(), QStringList({message}));
    QCOMPARE(answers.titles(), QStringList({"Информация"}));
    QCOMPARE(w.listsModel->rowCount(), 2);
    QCOMPARE(w.partsModel->rowCount(), 2);
}

void TestCuttingMainWindow::materialAndRotationOfSelectedRows()
{
    m_window = openWindow(*m_env, {"INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(1,'A',4,'#ffffff');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(2,'B',4,'#000000');",
                                   "INSERT INTO Parts VALUES(1,0,100,100,1,0,'a');",
                                   "INSERT INTO Parts VALUES(2,0,200,200,1,0,'b');"});
    MainWindow &w = *m_window;
    // Single cells selected: nothing changes and nothing is said.
    w.partsView->selectionModel()->select(w.partsModel->index(0, 2), QItemSelectionModel::Select);
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        // Setting the index from code does not emit activated(), so it only puts the combo at 0.
        // The Down key is the user action that does, and it then has an entry to move to.
        w.partsMaterial->setCurrentIndex(0);
        QTest::keyClick(w.partsMaterial, Qt::Key_Down);
        QCOMPARE(answers.count(), 0);
        // Back to 0, so that the next Down key activates material 1 again.
        w.partsMaterial->setCurrentIndex(0);
    }
    QCOMPARE(cell(w.partsModel, 0, 1), QStringLiteral("0"));

    // Whole rows, the trailing one included, take the material and the rotation.
    selectRows(w.partsView, {1, 2});
    QTest::keyClick(w.partsMaterial, Qt::Key_Down);   // activates material 1
    QCOMPARE(cell(w.partsModel, 0, 1), QStringLiteral("0"));
    QCOMPARE(cell(w.partsModel, 1, 1), QStringLiteral("1"));
    QCOMPARE(cell(w.partsModel, 2, 1), QStringLiteral("1"));
    w.editRotate->click();   // checked at start: the click turns rotation off
    QVERIFY(!w.editRotate->isChecked());
    QCOMPARE(cell(w.partsModel, 1, 5), QStringLiteral("0"));
    w.editRotate->click();
    // Only the selected rows follow the button. Part a in row 0 is outside the selection and keeps
    // rotation 0.
    QCOMPARE(cell(w.partsModel, 1, 5), QStringLiteral("1"));
    QCOMPARE(cell(w.partsModel, 0, 5), QStringLiteral("0"));

    // A click in the rotation cell flips it; a double click changes nothing.
    const QPoint centre = w.partsView->visualRect(w.partsModel->index(0, 5)).center();
    QTest::mouseClick(w.partsView->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(cell(w.partsModel, 0, 5), QStringLiteral("1"));
    QTest::mouseDClick(w.partsView->viewport(), Qt::LeftButton, {}, centre);
    // No text editor may open over the rotation cell, since it is switched by clicks and not typed
    // into.
    QVERIFY(!w.partsView->indexWidget(w.partsModel->index(0, 5)));

    // A pasted row carries its material into the next trailing row.
    QApplication::clipboard()->setText(QStringLiteral("1\t0\t50\t50\t1\t1\tx"));
    w.findChild<QAction *>("actionInsertParts")->trigger();
    // The trailing row had been given material 1 with the selection above. It now has 0, the
    // material of the pasted row.
    QCOMPARE(cell(w.partsModel, w.partsModel->rowCount() - 1, 1), QStringLiteral("0"));
    QCOMPARE(cell(w.partsModel, w.partsModel->rowCount() - 1, 5), QStringLiteral("1"));
}

// Covers the three ways into the trim dialog: a click on a sheet's trim cell, a click on the
// trailing row's trim cell, and the tool button for the selected rows. The second sheet has the
// uneven trims 5, 0, 5, 0, so that it differs from the first.
void TestCuttingMainWindow::trimsFromDialog()
{
    m_window = openWindow(*m_env, {sheetRow,
                                   "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom) "
                                   "VALUES(2,0,1000,1000,1,5,0,5,0);"});
    MainWindow &w = *m_window;
    // A click on the trim cell of a sheet trimmed 10 on every side opens the dialog checked.
    bool checked = false;
    int shown = 0;
    // Armed before the click, because the dialog appears as a result of it. The callback reads the
    // widgets while the dialog is up and then rejects it, so the sheet must still have its 10
    // afterwards.
    onMarginDialog([&](MarginDialog *dialog) {
        checked = dialog->findChild<QCheckBox *>("checkFull")->isChecked();
        shown = dialog->findChild<QSpinBox *>("fullM")->value();
        dialog->reject();
    });
    QTest::mouseClick(w.listsView->viewport(), Qt::LeftButton, {},
                      w.listsView->visualRect(w.listsModel->index(0, 5)).center());
    QVERIFY(checked);
    QCOMPARE(shown, 10);
    QCOMPARE(cell(w.listsModel, 0, 6), QStringLiteral("10"));

    // The trailing row's trim cell takes new trims without adding a row.
    onMarginDialog([](MarginDialog *dialog) {
        dialog->findChild<QSpinBox *>("leftM")->setValue(3);
        dialog->findChild<QSpinBox *>("bottomM")->setValue(4);
        dialog->accept();
    });
    QTest::mouseClick(w.listsView->viewport(), Qt::LeftButton, {},
                      w.listsView->visualRect(w.listsModel->index(2, 5)).center());
    QCOMPARE(w.listsModel->rowCount(), 3);
    // Left 3 and bottom 4 were set, which are columns 6 and 9. The two trims between them come out
    // as 0 and not empty.
    QCOMPARE(QStringList({cell(w.listsModel, 2, 6), cell(w.listsModel, 2, 7), cell(w.listsModel, 2, 8),
                          cell(w.listsModel, 2, 9)}),
             QStringList({"3", "0", "0", "4"}));

    // The tool button sets the trims of every whole-selected row, starting from the first.
    selectRows(w.listsView, {0, 1});
    // Starts at -1, a value the check below can't accept, so the test fails if the dialog was
    // never shown. The expected 10 belongs to the first selected sheet, not to the second with its
    // 5, 0, 5, 0.
    int startLeft = -1;
    onMarginDialog([&](MarginDialog *dialog) {
        startLeft = dialog->findChild<QSpinBox *>("fullM")->value();
        dialog->findChild<QSpinBox *>("fullM")->setValue(7);
        dialog->accept();
    });
    w.editCut->click();
    QCOMPARE(startLeft, 10);
    for (int row : {0, 1})
        for (int column = 6; column <= 9; ++column)
            QCOMPARE(cell(w.listsModel, row, column), QStringLiteral("7"));
    QVERIFY(w.close());
    // Only the two sheets are stored. The trailing row has trims by now, 3, 0, 0 and 4, but trims
    // alone don't make it a sheet.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Left,Rigth,Top,Bottom FROM Lists ORDER BY Nmb;"),
             QStringList({"7|7|7|7", "7|7|7|7"}));
}

void TestCuttingMainWindow::closeWritesTables()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(40,0,2800,2070,2);"});
    MainWindow &w = *m_window;
    enterValue(w.listsView, 1, 2, "1830");
    enterValue(w.listsView, 1, 3, "1220");
    // Left open on purpose, with no Return, so that the text exists only in the editor when the
    // window closes.
    QLineEdit *editor = typeInto(w.listsView, 1, 10, QString());
    QVERIFY(editor);
    // Both kinds of quote and Cyrillic letters in one text: a quote that ended the SQL string
    // early would break the insert or cut the description.
    editor->insert(QStringLiteral("it's \"мой\""));
    // The close commits the editor still open.
    QVERIFY(w.close());
    // The new sheet has material 0 like the one above it. Its count and four trims were never
    // entered and come back as empty fields.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), listsSql),
             QStringList({"0|2800|2070|2|||||", "0|1830|1220||||||it's \"мой\""}));
    QCOMPARE(SqliteFixture::rows(workDb(*m_env), "SELECT Nmb FROM Lists ORDER BY Nmb;").size(), 2);
}

void TestCuttingMainWindow::failedCloseKeepsWindowAndEdits()
{
    // The trigger makes every insert into Parts fail while Lists stays writable, so the save
    // breaks although part of it could succeed.
    m_window = openWindow(*m_env, {sheetRow,
                                   "CREATE TRIGGER refuse BEFORE INSERT ON Parts BEGIN SELECT RAISE(ABORT, 'refused'); END;"});
    MainWindow &w = *m_window;
    enterValue(w.listsView, 0, 2, "1500");
    enterValue(w.partsView, 0, 2, "300");
    {
        DialogAnswerer answers;
        // Two boxes come one after the other: the SQL error, which can only be acknowledged, and
        // then the exit question, where Cancel keeps the window open.
        answers.button(QMessageBox::Ok).button(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QCOMPARE(answers.texts().value(0), QStringLiteral("Не смогли выполнить SQL запрос:"));
        QCOMPARE(answers.titles().value(1), QStringLiteral("Выход"));
        QCOMPARE(answers.count(), 2);
    }
    QVERIFY(w.isVisible());
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("1500"));
    QCOMPARE(cell(w.partsModel, 0, 2), QStringLiteral("300"));
    // Nothing of the batch was stored.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X FROM Lists;"), QStringList({"2800"}));

    // Takes the connection the window is still using; false means that it is not to be opened
    // again. That it is still usable also shows that the failed close did not drop it.
    QSqlQuery drop(QSqlDatabase::database(cutting::workDatabaseName(), false));
    QVERIFY(drop.exec("DROP TRIGGER refuse;"));
    // Releases the query's statement, so that nothing of this test still uses the connection when
    // the next close gives it up.
    drop.clear();
    // The same window and the same edits, with the obstacle gone: now both tables are stored, so
    // the failed attempt did not lose or mark as saved any change.
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X FROM Lists;"), QStringList({"1500"}));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X FROM Parts;"), QStringList({"300"}));
}

void TestCuttingMainWindow::specificationQuestionAtClose()
{
    const QString spec = m_env->path("job.db");
    QVERIFY(SqliteFixture::create(spec, cutting::specTableStatements()));
    // The specification has to be open and named before the window is made, as it is the state the
    // window starts from.
    QVERIFY(brv::openDatabase(spec));
    cutting::setSpecFileName(spec);
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;

    // No change: no question; the working database is written all the same.
    {
        DialogAnswerer answers;
        // If a question did come, Cancel would stop the close and the count would no longer be 0,
        // so either check would reveal it.
        answers.always(QMessageBox::Cancel);
        QVERIFY(w.close());
        QCOMPARE(answers.count(), 0);
    }
    QVERIFY(!brv::openedConnections().contains(spec));
    m_window.reset();
    // The first close dropped the specification's connection, so it is opened again for the second
    // window. Its name was not reset and still points to the same file.
    QVERIFY(brv::openDatabase(spec));
    m_window = openWindow(*m_env);
    MainWindow &w2 = *m_window;
    enterValue(w2.partsView, 0, 2, "450");
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Cancel);
        QVERIFY(!w2.close());
        QCOMPARE(answers.titles(), QStringList({"Текущий раскрой"}));
    }
    // Cancel stops the close before anything is written: the new part is in neither the
    // specification nor the working database.
    QCOMPARE(SqliteFixture::value(spec, "SELECT COUNT(*) FROM Parts;").toInt(), 0);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Parts;").toInt(), 0);
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Save);
        QVERIFY(w2.close());
        QCOMPARE(answers.texts(), QStringList({"Сохранить изменения текущего раскроя?"}));
    }
    // Save stores the part in the specification, and the same close also writes it to the working
    // database.
    QCOMPARE(SqliteFixture::rowTexts(spec, "SELECT X FROM Parts;"), QStringList({"450"}));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X FROM Parts;"), QStringList({"450"}));
    QVERIFY(!brv::openedConnections().contains(spec));
}

void TestCuttingMainWindow::materialRemovalKeepsRowMaterials()
{
    m_window = openWindow(*m_env, {"INSERT INTO Parts VALUES(1,0,100,100,1,0,'a');",
                                   "INSERT INTO Parts VALUES(2,1,200,200,1,0,'b');",
                                   "INSERT INTO Parts VALUES(3,2,300,300,1,0,'c');"});
    MainWindow &w = *m_window;
    // The settings tab doesn't exist until it is selected, and the signal below is emitted on it.
    w.tabWidget->setCurrentIndex(3);
    emit w.settingsTab->materialRemoved(1);
    // Removing material 1 closes the gap in the numbering. The part of material 0 is untouched,
    // the part of the removed material gets -1, and material 2 is renumbered to 1, so that its
    // part still means the same material.
    QCOMPARE(QStringList({cell(w.partsModel, 0, 1), cell(w.partsModel, 1, 1), cell(w.partsModel, 2, 1)}),
             QStringList({"0", "-1", "1"}));
}

void TestCuttingMainWindow::unopenableWorkDatabase()
{
    // A folder where the file should be: the program says so, starts with defaults and
    // still closes.
    QVERIFY(QDir(m_env->appDir()).mkdir("Cutting.db"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window = openWindow(*m_env);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Рабочая база данных %1 не открыта: ").arg(workDb(*m_env))),
             qPrintable(answers.texts().first()));
    QCOMPARE(answers.titles().first(), QStringLiteral("Ошибка"));
    // The default level, since no Settings table could be read.
    QCOMPARE(cutting::calculationLevel(), 1);
    QCOMPARE(m_window->listsModel->rowCount(), 1);
    const int shown = answers.count();
    // With no working database the tables can't be stored, but the close must neither ask nor
    // complain again.
    QVERIFY(m_window->close());
    QCOMPARE(answers.count(), shown);
}

void TestCuttingMainWindow::readOnlyWorkDatabaseCanBeLeft()
{
    // The file is written by the fixture and then made read-only. openWindow() gets no statements
    // below, as it would otherwise try to create the file anew.
    QVERIFY(SqliteFixture::create(workDb(*m_env), cutting::workTableStatements() + QStringList{sheetRow}));
    QVERIFY(QFile::setPermissions(workDb(*m_env), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The raw bytes, not the rows, so that the comparison at the end notices any write at all,
    // even one that leaves the same table contents.
    const QByteArray before = [this] {
        QFile file(workDb(*m_env));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    brvtest::PermissionsHonoured honoured;
    {
        // Said once at start, before any work is typed.
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        m_window = openWindow(*m_env);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.titles().at(0), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().at(0), QStringLiteral("Рабочая база данных %1 открыта только для чтения: листы, детали, "
                                                       "остатки и настройки при выходе не сохранятся.")
                                            .arg(workDb(*m_env)));
    }
    MainWindow &w = *m_window;
    enterValue(w.listsView, 0, 2, "1500");

    // Exit says what cannot be written and offers to stay ...
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Cancel);
        // Cancel keeps the window, and the edit with it, so the user can still copy the work
        // elsewhere.
        QVERIFY(!w.close());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.texts().at(0), QStringLiteral("Не удалось записать листы, детали, остатки и настройки в рабочую базу данных:\n%1\n\n"
                                                       "Выйти без сохранения? Изменения будут потеряны.")
                                            .arg(workDb(*m_env)));
    }
    QVERIFY(w.isVisible());
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("1500"));

    // ... or to leave without saving: the program can always be quit.
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Discard);
        // Leaves through the menu action instead of close() and has to meet the same question.
        // Discard then ends the program's window without a save.
        w.findChild<QAction *>("m_Quit")->trigger();
        QCOMPARE(answers.count(), 1);
    }
    QVERIFY(!w.isVisible());
    // The connection is gone even on the way out without saving. It is looked up by the file's
    // path, which is the name it is kept under.
    QVERIFY(!QSqlDatabase::contains(workDb(*m_env)));
    QFile file(workDb(*m_env));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Runs `act` on the modal dialog once it is shown, from the dialog's own event loop.
static void onModal(const std::function<void(QDialog *)> &act)
{
    // The dialog runs its own event loop inside the click that opens it, so the test can't go on
    // to the next line meanwhile. The timer fires inside that loop. It holds its own copy of act,
    // because onModal() returns before the dialog exists.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, so that events processed there can't start it a second time.
        // The timer is deleted later and not at once because this code is running from its own
        // signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
        // Ends the dialog's loop, which lets the click in the test return.
        dialog->accept();
    });
    timer->start();
}

// The rows as the model displays them, with cells joined by bars. They are sorted so that the
// comparison doesn't depend on the order in which the materials were summed.
static QStringList tableRows(const QTableView *view)
{
    QStringList rows;
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

void TestCuttingMainWindow::areaAndPerimeterSummaries()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,2800,2070,3);",
                                   "INSERT INTO Parts VALUES(1,0,600,400,2,0,'a');",
                                   "INSERT INTO Parts VALUES(2,1,1000,500,1,0,'b');"});
    MainWindow &w = *m_window;
    QStringList seen;
    // The texts are collected while the dialog is up, since it deletes itself on closing and
    // nothing could be read after the click.
    onModal([&seen](QDialog *dialog) {
        seen << dialog->windowTitle() << dialog->findChild<QLabel *>("fullL")->text()
             << dialog->findChild<QLabel *>("fullP")->text();
        seen += tableRows(dialog->findChild<QTableView *>("squareView"));
    });
    w.findChild<QToolButton *>("getSquare")->click();
    // Sheets: 2800 x 2070 x 3 is 17,388,000 mm², so 17.388 in the row and 17.39 in the label.
    // Parts: 600 x 400 x 2 gives 0.48 and 1000 x 500 gives 0.5, together 0.98. Material 1 has no
    // sheet, yet it gets a row, with 0.
    QCOMPARE(seen, QStringList({"Суммы площадей", "17.39", "0.98", "0|17.388|0.48", "1|0|0.5"}));
    // The scratch database must go with the dialog, and the second dialog below starts without it.
    QVERIFY(!QSqlDatabase::contains(brv::memoryConnectionName()));

    seen.clear();
    onModal([&seen](QDialog *dialog) {
        seen << dialog->windowTitle() << dialog->findChild<QLabel *>("fullP")->text();
        seen += tableRows(dialog->findChild<QTableView *>("perimView"));
    });
    w.findChild<QToolButton *>("getPerimeter")->click();
    // Part a: 2 x (600 + 400) x 2 pieces is 4000 mm, or 4 m. Part b: 2 x (1000 + 500) is 3 m. The
    // label shows their sum, 7.
    QCOMPARE(seen, QStringList({"Периметры деталей", "7", "0|4", "1|3"}));
    QVERIFY(!QSqlDatabase::contains(brv::memoryConnectionName()));
}

void TestCuttingMainWindow::helpProgramMissing()
{
    m_window = openWindow(*m_env);
    // The temporary folder has no help program, so the start has to fail, and the message must
    // name the very path that was tried.
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    m_window->findChild<QAction *>("m_help")->trigger();
    // The window's own words, then the starter's reason.
    QCOMPARE(answers.texts(), QStringList({QStringLiteral("Не удалось запустить справочную систему Ворпель.\n"
                                                          "Обратитесь к разработчику системы для решения этой проблемы.\n\n"
                                                          "Не найдена программа: %1.")
                                               .arg(m_env->path(QStringLiteral("BrvHelp")))}));
}

// What of a window's tables and material choices a user cannot read whole: a table that
// scrolls sideways, a column narrower than its caption or a material name, a choice
// narrower than its longest name.
// A window the screen leaves no more room for may scroll its tables.
static QStringList cutTexts(QWidget *window)
{
    // Collects every finding instead of stopping at the first, so a failing test lists all the cut
    // texts together. An empty list means that everything can be read.
    QStringList cut;
    const bool roomLeft = window->frameGeometry().width() < window->screen()->availableGeometry().width();
    for (const QTableView *view : window->findChildren<QTableView *>()) {
        // Tables on tabs that are not showing have no final layout, so their widths would say
        // nothing.
        if (!view->isVisible())
            continue;
        // A scroll bar whose maximum is above 0 has something to scroll to, which means the
        // columns are wider than the view.
        if (roomLeft && view->horizontalScrollBar()->maximum() > 0)
            cut << view->objectName() + QStringLiteral(" scrolls sideways");
        const QHeaderView *header = view->horizontalHeader();
        const QAbstractItemModel *model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            if (header->sectionSize(c) < header->fontMetrics().horizontalAdvance(caption) + 4)
                cut << QStringLiteral("%1: caption %2").arg(view->objectName(), caption);
        }
        // The material column shows the library's name of the stored number beside a swatch.
        const QString name = view->objectName();
        // The two summary tables begin with the material, while the other tables have the row
        // number in column 0 and the material in column 1.
        const int material = name == QLatin1String("squareView") || name == QLatin1String("perimView") ? 0 : 1;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QVariant stored = model->index(r, material).data(Qt::DisplayRole);
            // An empty cell would turn into 0 with toInt() and be measured against the first
            // material's name.
            if (stored.toString().isEmpty())
                continue;
            const QString shown = cutting::materialName(stored.toInt());
            if (view->columnWidth(material) < view->fontMetrics().horizontalAdvance(shown) + 16)
                cut << QStringLiteral("%1: %2").arg(name, shown);
        }
    }
    for (const QComboBox *choice : window->findChildren<QComboBox *>()) {
        if (!choice->isVisible())
            continue;
        for (int i = 0; i < choice->count(); ++i)
            if (choice->width() < choice->fontMetrics().horizontalAdvance(choice->itemText(i)) + 40)
                cut << choice->objectName() + QStringLiteral(": ") + choice->itemText(i);
    }
    return cut;
}

// The names the shipped library gives its materials, shown by the tables, the material
// choices and the two summary dialogs of the window as it opens.
void TestCuttingMainWindow::shippedNamesAreWholeEverywhere()
{
    // Materials 1 to 3 become indexes 0 to 2, and the parts use all three, so each name is shown
    // in the parts table and in both summaries. Only materials 0 and 2 have sheets.
    m_window = openWindow(*m_env, {"INSERT INTO Materials(Nmb,Name,Cutwidth,Color) VALUES(1,'ЛДСП 16 мм Белый',4,'#e8e4dc'),"
                                   "(2,'ДВП 3,2 мм Белый',3,'#c9a77c'),(3,'МДФ 16 мм крашеный Белый',4,'#f2efe8');",
                                   "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Description) VALUES(1,0,2800,2070,3,'Лист ЛДСП 2800x2070'),"
                                   "(2,2,2800,2070,2,'Лист МДФ крашеный 2800x2070');",
                                   "INSERT INTO Parts VALUES(1,0,600,400,2,0,'Боковина'),(2,1,1000,500,1,0,'Задняя стенка'),"
                                   "(3,2,716,396,4,0,'Фасад');"});
    MainWindow &w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, brvtest::kPatienceMs));
    // The window asks for the room of both tables side by side.
    QVERIFY2(w.width() >= qMin(w.screen()->availableGeometry().width(), 1200), qPrintable(QString::number(w.width())));
    // Compared as one text with the empty string, so that a failure prints the findings themselves
    // and not just their number.
    QCOMPARE(cutTexts(&w).join(QLatin1Char('\n')), QString());

    QStringList seen;
    for (const char *button : {"getSquare", "getPerimeter"}) {
        // Measured inside the running dialog, because cutTexts() passes over hidden tables and
        // would find nothing once it is closed. Each click needs its own call, as the timer serves
        // one dialog and then goes.
        onModal([&seen](QDialog *dialog) { seen += cutTexts(dialog); });
        w.findChild<QToolButton *>(button)->click();
    }
    QCOMPARE(seen.join(QLatin1Char('\n')), QString());
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in this source file and not in a header, so its generated moc code has to be included below it.
QTEST_MAIN(TestCuttingMainWindow)
#include "tst_cuttingmainwindow.moc"
