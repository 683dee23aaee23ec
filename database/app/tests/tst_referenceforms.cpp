/*
 * Opens the report, room, view and user module dialogs on fresh program databases, edits them
 * through their widgets and checks what reaches the tables. Two databases matter: the program's
 * own settings, called the guide in places, and the editor's settings, into which the room and
 * view dialogs copy their tables when closed by their button. Closing by the window instead asks
 * whether to save, but only after an edit. Most tests follow one path: prepare rows, show the
 * dialog, queue answers for message boxes, act, then compare rows. The module tests also watch the
 * script the running program uses.
 */
#include "database/app/fgeominfo.h"
#include "tests/support/patience.h"
#include "database/app/fusermodule.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/app/freportspref.h"
#include "database/app/fviews.h"
#include "database/data/connections.h"
#include "programdatabases.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

// The reference forms of the main window's designer links, driven as a user drives them,
// on the databases the program creates.
class TestReferenceForms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reportsAllThenCloseHidesEveryReport();
    void reportsResetWithNothingHiddenAsksNothing();
    void reportsNumberThatIsNoNumberIsRefused();
    void reportsCloseQuestionDiscardKeepsTheStoredValues();
    void roomCloseWithoutEditsCopiesRoomInfo();
    void roomValuesAreStoredAsNumbers_data();
    void roomValuesAreStoredAsNumbers();
    void roomWindowCloseAsksOnlyAfterEdits();
    void roomWithoutEditorFileCreatesIt();
    void viewsCloseCopiesTheGuideIntoTheEditor();
    void viewsNewViewWithItsElements();
    void viewsDeletedViewTakesItsElements();
    void moduleUntouchedAsksAndWritesNothing();
    void moduleMissingOpensWithThreeEmptyLines();
    void moduleCyrillicSurvivesWithoutGainingLines();
    void moduleFailedSaveKeepsTheRunningScript();
    void moduleIsStoredAsItStands_data();
    void moduleIsStoredAsItStands();

private:
    // Made anew for each test, so keys, row counts and default values can be compared literally.
    QScopedPointer<ProgramDatabases> m_db;
};

void TestReferenceForms::init()
{
    m_db.reset(new ProgramDatabases);
    QVERIFY(m_db->isValid());
}

void TestReferenceForms::cleanup()
{
    // Objects released with deleteLater() normally go only when control returns to the event loop.
    // Forcing it here destroys them while the databases they may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

// Finds the button by object name. A failed check returns from this helper only: the test is
// marked as failed, but its following statements still run.
static void click(QDialog &dialog, const QString &button)
{
    auto *pushButton = dialog.findChild<QPushButton *>(button);
    QVERIFY2(pushButton, qPrintable(button));
    QTest::mouseClick(pushButton, Qt::LeftButton);
}

void TestReferenceForms::reportsAllThenCloseHidesEveryReport()
{
    DialogAnswerer answers;
    FReportsPref dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Отчеты"));
    QCOMPARE(dialog.model()->rowCount(), 11);
    // Going by the stored result, SelectAll marks reports as hidden: HideRep is 1 in each row
    // afterwards.
    click(dialog, QStringLiteral("SelectAll"));
    click(dialog, QStringLiteral("Close"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.count(), 0);
    // DISTINCT reduces the column to its different values, so a lone "1" covers all rows. It also
    // catches a NULL, which the count below would pass over because NULL <> '1' is not true in
    // SQL.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT DISTINCT HideRep FROM CurrentReports")), QStringList{"1"});
    // The order form's choice of reports is then empty.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM CurrentReports WHERE HideRep <> '1'")), QStringLiteral("0"));
}

void TestReferenceForms::reportsResetWithNothingHiddenAsksNothing()
{
    const QStringList before = m_db->rows(QStringLiteral("SELECT * FROM CurrentReports"));
    DialogAnswerer answers;
    FReportsPref dialog;
    dialog.show();
    // HideAll is the opposite of SelectAll and clears the marks. With nothing hidden it changes no
    // value, so the dialog must not count as edited and closing must not ask.
    click(dialog, QStringLiteral("HideAll"));
    dialog.close();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM CurrentReports")), before);
}

// A number cell refuses a text that is no number with a word and keeps its value; it is
// never stored as 0.
void TestReferenceForms::reportsNumberThatIsNoNumberIsRefused()
{
    FReportsPref dialog;
    dialog.show();
    // The key is kept from the model so that the same report can be found in the table after
    // saving.
    const QString key = dialog.model()->data(dialog.model()->index(0, 0)).toString();
    const QString sort = brvtest::cellText(dialog.tableView(), 0, 1);
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        brvtest::typeInto(dialog.tableView(), 0, 1, QStringLiteral("abc"));
        // The message may appear only after typeInto has returned, so the count is polled until
        // the time limit instead of being compared once.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«№»: «abc» не число")), qPrintable(answers.texts().first()));
    }
    QCOMPARE(brvtest::cellText(dialog.tableView(), 0, 1), sort);
    // A valid edit in the same row makes Close write that row. If the refused "abc" had slipped
    // through as 0, it would show in Srt here.
    brvtest::typeInto(dialog.tableView(), 0, 2, QStringLiteral("Счёт"));
    DialogAnswerer answers;
    click(dialog, QStringLiteral("Close")); // saves without asking
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT Srt, RepText, RepName FROM CurrentReports WHERE RepID = %1").arg(key)),
             QStringList{sort + QStringLiteral("|Счёт|reportZakazSchet")});
}

void TestReferenceForms::reportsCloseQuestionDiscardKeepsTheStoredValues()
{
    const QStringList before = m_db->rows(QStringLiteral("SELECT * FROM CurrentReports"));
    {
        FReportsPref dialog;
        dialog.show();
        brvtest::typeInto(dialog.tableView(), 1, 2, QStringLiteral("Другое"));
        // Created only now, so its titles and texts hold nothing but the question asked by
        // close().
        DialogAnswerer answers;
        answers.button(QMessageBox::Discard);
        dialog.close();
        QCOMPARE(answers.titles(), QStringList{"Сохранить изменения?"});
        QCOMPARE(answers.texts(), QStringList{"Были внесены изменения в параметры отчетов.\nСохранить их?"});
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM CurrentReports")), before);
    // A second dialog reads the table again, which shows that the discarded text survives neither
    // in the database nor in what is displayed. The model is filled without show().
    FReportsPref again;
    QCOMPARE(again.model()->data(again.model()->index(1, 2)).toString(), QStringLiteral("Приложение №2(Графика)"));
}

// Meant for the editor's Room table; the program keeps the same values in RoomInfo.
static const QString roomRows = QStringLiteral("SELECT RoomID, Par FROM Room ORDER BY RoomID");

void TestReferenceForms::roomCloseWithoutEditsCopiesRoomInfo()
{
    // Creates the editor's database with a single Room row, 99|1, so that a copy can be told from
    // an untouched table.
    QVERIFY(m_db->writeEditorSettings());
    DialogAnswerer answers;
    FGeomInfo dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Параметры комнаты"));
    // Only the values are editable, not the names.
    QVERIFY(!(dialog.model()->flags(dialog.model()->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(dialog.model()->flags(dialog.model()->index(0, 2)) & Qt::ItemIsEditable);
    // The button copies the room even when nothing was edited. The row 99|1 must be gone
    // afterwards, replaced by the eight rows of RoomInfo.
    click(dialog, QStringLiteral("Close"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->editorRows(roomRows), m_db->rows(QStringLiteral("SELECT RoomID, Par FROM RoomInfo ORDER BY RoomID")));
    QCOMPARE(m_db->editorRows(roomRows).size(), 8);
    // The editor's file must not stay attached to the settings connection once the copy is
    // finished.
    QVERIFY(!brv::attachedFiles().contains(m_db->settings(), m_db->editorSettings()));
}

void TestReferenceForms::roomValuesAreStoredAsNumbers_data()
{
    // Each row gives the typed text, the text expected in the table and whether a message box
    // refuses it. A comma is read as the decimal point and group blanks are dropped, so "2 130,5"
    // becomes 2130.5.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty with a refusal: the value stays as it was
    QTest::addColumn<bool>("refused");
    QTest::newRow("every digit") << "12.3456789" << "12.3456789" << false;
    QTest::newRow("decimal comma and thousands") << "2 130,5" << "2130.5" << false;
    QTest::newRow("not a number") << "abc" << "" << true;
    QTest::newRow("negative") << "-5" << "" << true;
    // Clearing the cell is allowed and stores an empty value, unlike "abc" or "-5", which leave
    // the old one.
    QTest::newRow("emptied") << "" << "" << false;
    // The value cell has always read the C notation, an exponent among it.
    QTest::newRow("exponent") << "2,13e3" << "2130" << false;
    // Group blanks and an exponent are each accepted alone but not together, while "2,13e3" gives
    // 2130.
    QTest::newRow("exponent after group blanks") << "2 130e0" << "" << true;
}

void TestReferenceForms::roomValuesAreStoredAsNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QVERIFY(m_db->writeEditorSettings());
    // For a refusal the expected value is the one stored before the dialog opens, so the test does
    // not depend on the default of room value 1.
    if (refused)
        stored = m_db->value(QStringLiteral("SELECT Par FROM RoomInfo WHERE RoomID = 1"));
    FGeomInfo dialog;
    dialog.show();
    {
        DialogAnswerer answers;
        // The answer is queued for every row but needed only by those that are refused.
        answers.button(QMessageBox::Ok);
        brvtest::typeInto(dialog.tableView(), 0, 2, typed);
        if (refused)
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    }
    click(dialog, QStringLiteral("Close"));
    QCOMPARE(m_db->value(QStringLiteral("SELECT Par FROM RoomInfo WHERE RoomID = 1")), stored);
    // Close saves to RoomInfo and copies to Room, so both tables must hold the same text, with no
    // digit lost between them.
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT Par FROM Room WHERE RoomID = 1")), QStringList{stored});
}

void TestReferenceForms::roomWindowCloseAsksOnlyAfterEdits()
{
    QVERIFY(m_db->writeEditorSettings());
    {
        DialogAnswerer answers;
        FGeomInfo dialog;
        dialog.show();
        // Closing by the window without edits writes nothing, not even the copy that the Close
        // button would make; the row 99|1 checked below is the proof.
        dialog.close();
        QCOMPARE(answers.count(), 0);
    }
    QCOMPARE(m_db->editorRows(roomRows), QStringList{"99|1"}); // nothing written
    {
        FGeomInfo dialog;
        dialog.show();
        // Row 1 is RoomID 2, whose stored value is 2000. After Discard neither the program's table
        // nor the editor's may show 4500.
        brvtest::typeInto(dialog.tableView(), 1, 2, QStringLiteral("4500"));
        DialogAnswerer answers;
        answers.button(QMessageBox::Discard);
        dialog.close();
        QCOMPARE(answers.texts(), QStringList{"Были внесены изменения в геометрической информации.\nСохранить их?"});
    }
    QCOMPARE(m_db->value(QStringLiteral("SELECT Par FROM RoomInfo WHERE RoomID = 2")), QStringLiteral("2000"));
    QCOMPARE(m_db->editorRows(roomRows), QStringList{"99|1"});
}

void TestReferenceForms::roomWithoutEditorFileCreatesIt()
{
    // Before the editor ever ran there is no Settings.db: the room is saved into a new one,
    // made as the editor makes it.
    FGeomInfo dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 0, 2, QStringLiteral("3100"));
    DialogAnswerer answers;
    // No box is expected. Answering any that comes keeps the test from hanging in a modal dialog,
    // and the empty list of titles then shows that there was none.
    answers.always(QMessageBox::Ok);
    click(dialog, QStringLiteral("Close"));
    QCOMPARE(answers.titles(), QStringList());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_db->value(QStringLiteral("SELECT Par FROM RoomInfo WHERE RoomID = 1")), QStringLiteral("3100"));
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT Par FROM Room WHERE RoomID = 1")), QStringList{"3100"});
    // The new file holds more than the room: LastFiles is there as well, already with nine rows.
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT COUNT(*) FROM LastFiles")), QStringList{"9"});
}

// Views has the same columns in both databases, so this one query serves both sides of a
// comparison.
static const QString editorViews = QStringLiteral("SELECT * FROM Views ORDER BY ViewID");
static const QString editorItems = QStringLiteral("SELECT * FROM ViewItems ORDER BY ViewID, ViewItemCode");
// The program's ViewItems begins with a key of its own that the editor's table lacks. Naming the
// other three columns makes these rows comparable with the editor's SELECT *.
static const QString guideItems = QStringLiteral("SELECT ViewID, ViewItemCode, TransparencyFlag FROM ViewItems ORDER BY ViewID, ViewItemCode");

void TestReferenceForms::viewsCloseCopiesTheGuideIntoTheEditor()
{
    QVERIFY(m_db->writeEditorSettings());
    // View 7 exists only in the editor. It has to vanish, since closing replaces the editor's
    // views instead of adding to them.
    QVERIFY(brvtest::SqliteFixture::create(m_db->editorSettings(), {
        QStringLiteral("INSERT INTO Views VALUES (7, 1, 'Старый', 1, 0, 0, 1, 0, 0)"),
        QStringLiteral("INSERT INTO ViewItems VALUES (7, 1, 1)")}));
    // The second value of a view sets its place in the list: view 2 has 1 there and view 1 has 2,
    // so 'Спереди' is expected in the first row although its key is higher.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Views VALUES (1, 2, 'Сверху', 0, 0, 0, 1, 0, 1)"),
                        QStringLiteral("INSERT INTO Views VALUES (2, 1, 'Спереди', 1, 0, -1, 0, 1, 0)"),
                        QStringLiteral("INSERT INTO ViewItems VALUES (1, 1, 3, 1)"),
                        QStringLiteral("INSERT INTO ViewItems VALUES (2, 2, 1, 0)")}));
    DialogAnswerer answers;
    FViews dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Виды"));
    QCOMPARE(dialog.Views->model()->data(dialog.Views->model()->index(0, 2)).toString(), QStringLiteral("Спереди"));
    QCOMPARE(dialog.Views->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("XV"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->editorRows(editorViews), m_db->rows(editorViews));
    QCOMPARE(m_db->editorRows(editorItems), m_db->rows(guideItems));
    QCOMPARE(m_db->editorRows(editorItems).size(), 2);
    QVERIFY(!brv::attachedFiles().contains(m_db->settings(), m_db->editorSettings()));
}

void TestReferenceForms::viewsNewViewWithItsElements()
{
    QVERIFY(m_db->writeEditorSettings());
    FViews dialog;
    dialog.show();
    // The program's Views table starts empty, so row 0 is the trailing row. Typing the name makes
    // it a real view and brings a second, empty row.
    brvtest::typeInto(dialog.Views, 0, 2, QStringLiteral("Изометрия"));
    brvtest::typeInto(dialog.Views, 0, 4, QStringLiteral("1"));
    QCOMPARE(dialog.Views->model()->rowCount(), 2);
    // The elements belong to the current view, so the new row has to be current before any are
    // chosen.
    dialog.Views->setCurrentIndex(dialog.Views->model()->index(0, 2));
    // The cell offers names, while the table stores their codes: "Уровни" is 1 and "Стены" is 0.
    // They are chosen in reverse order, and the query below sorts by code.
    brvtest::chooseInCell(dialog.ViewsItems, 0, 2, QStringLiteral("Уровни"));
    brvtest::chooseInCell(dialog.ViewsItems, 1, 2, QStringLiteral("Стены"));
    QCOMPARE(dialog.ViewsItems->model()->rowCount(), 3);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The key of the new view is read back instead of assumed, then used to check that both
    // elements are linked to it.
    const QString key = m_db->value(QStringLiteral("SELECT ViewID FROM Views WHERE Name = 'Изометрия'"));
    QVERIFY(!key.isEmpty());
    QCOMPARE(m_db->rows(QStringLiteral("SELECT Name, XV FROM Views")), QStringList{"Изометрия|1"});
    QCOMPARE(m_db->rows(QStringLiteral("SELECT ViewID, ViewItemCode FROM ViewItems ORDER BY ViewItemCode")),
             (QStringList{key + "|0", key + "|1"})); // "Стены" and "Уровни"
    QCOMPARE(m_db->editorRows(editorViews), m_db->rows(editorViews));
    QCOMPARE(m_db->editorRows(editorItems), m_db->rows(guideItems));
}

void TestReferenceForms::viewsDeletedViewTakesItsElements()
{
    QVERIFY(m_db->writeEditorSettings());
    // View 1 owns the items 1 and 2, view 2 only item 3. Deleting view 1 must leave the last one,
    // which reads 2|1|0 without its own key.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Views VALUES (1, 1, 'Сверху', 0, 0, 0, 1, 0, 1)"),
                        QStringLiteral("INSERT INTO Views VALUES (2, 2, 'Спереди', 1, 0, -1, 0, 1, 0)"),
                        QStringLiteral("INSERT INTO ViewItems VALUES (1, 1, 3, 1)"),
                        QStringLiteral("INSERT INTO ViewItems VALUES (2, 1, 4, 1)"),
                        QStringLiteral("INSERT INTO ViewItems VALUES (3, 2, 1, 0)")}));
    FViews dialog;
    dialog.show();
    brvtest::selectRows(dialog.Views, {0});
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes);
    // Only the deletion itself is confirmed; the Close button then saves without a further
    // question.
    dialog.deleteViewAction->trigger();
    QCOMPARE(answers.titles(), QStringList{"Подтверждение"});
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT ViewID FROM Views")), QStringList{"2"});
    QCOMPARE(m_db->rows(guideItems), QStringList{"2|1|0"});
    QCOMPARE(m_db->editorRows(editorItems), QStringList{"2|1|0"});
}

static QByteArray storedModule()
{
    return brv::loadUserModule(1);
}

// An edit that is taken back: the window holds the module as it showed it, changed.
static void editTakenBack(FUserModule &dialog)
{
    // The text ends as it began, but the dialog counts it as edited. Without this an untouched
    // window would close without asking, and nothing would be saved.
    QTest::keyClick(dialog.textEdit, Qt::Key_Space);
    QTest::keyClick(dialog.textEdit, Qt::Key_Backspace);
}

// The window closed, its question answered "Да": what it asked.
static QStringList closeSaving(FUserModule &dialog)
{
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Да"));
    // close() does not return until its question is answered, so the answer is queued beforehand
    // and the texts are read afterwards.
    dialog.close();
    return answers.texts();
}

void TestReferenceForms::moduleUntouchedAsksAndWritesNothing()
{
    // The cast stores the script as bytes, the form in which it is compared below.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO UserModule VALUES (1, CAST('var a = 1;' AS BLOB))")}));
    DialogAnswerer answers;
    FUserModule dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Пользовательский модуль"));
    // The window adds three line breaks after the stored text. They are for display only: the
    // stored bytes stay the same after closing.
    QCOMPARE(dialog.textEdit->toPlainText(), QStringLiteral("var a = 1;\n\n\n"));
    dialog.close();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(storedModule(), QByteArray("var a = 1;"));
}

void TestReferenceForms::moduleMissingOpensWithThreeEmptyLines()
{
    QVERIFY(m_db->exec({QStringLiteral("DELETE FROM UserModule")}));
    FUserModule dialog;
    // Two line breaks part three empty lines. An empty module thus gets two breaks, while a stored
    // text gets three after it.
    QCOMPARE(dialog.textEdit->toPlainText(), QStringLiteral("\n\n"));
    QCOMPARE(dialog.textEdit->document()->blockCount(), 3);
    // Opening the dialog alone creates the row with key 1, before anything is saved.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM UserModule WHERE UserModuleID = 1")), QStringLiteral("1"));
}

void TestReferenceForms::moduleCyrillicSurvivesWithoutGainingLines()
{
    QVERIFY(m_db->exec({QStringLiteral("DELETE FROM UserModule")}));
    const QString module = QStringLiteral("// Модуль: <b>не разметка</b>\nfunction площадь(a, b) { return a * b; }");
    // The first pass types the module, the second reopens and saves it again. Equal bytes after
    // both show that the added empty lines are removed at each save and do not pile up.
    for (int cycle = 0; cycle < 2; ++cycle) {
        FUserModule dialog;
        dialog.show();
        if (cycle == 0) {
            // Typing starts before the empty lines of the new window, so they stay behind the
            // module as padding.
            dialog.textEdit->moveCursor(QTextCursor::Start);
            dialog.textEdit->insertPlainText(module.section('\n', 0, 0)); // as typed
            QTest::keyClick(dialog.textEdit, Qt::Key_Return);
            dialog.textEdit->insertPlainText(module.section('\n', 1, 1));
        } else {
            editTakenBack(dialog);
        }
        QCOMPARE(closeSaving(dialog), QStringList{"Сохранить изменения пользовательского модуля?"});
        QVERIFY(!dialog.isVisible());
        // The Cyrillic text is stored as UTF-8, and <b> comes back as plain characters because the
        // editor must not treat it as markup.
        QCOMPARE(QString::fromUtf8(storedModule()), module);
        // The running program calculates with the saved module at once.
        QCOMPARE(brv::userModuleScript(), module + QLatin1Char('\n'));
    }
    FUserModule reopened;
    QCOMPARE(reopened.textEdit->toPlainText(), module + QStringLiteral("\n\n\n"));
}

void TestReferenceForms::moduleFailedSaveKeepsTheRunningScript()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO UserModule VALUES (1, CAST('var a = 1;' AS BLOB))")}));
    // Gives the running program a known script, so that a change made by the failed save would be
    // noticed.
    brv::setUserModuleScript(QStringLiteral("var a = 1;\n"));
    FUserModule dialog;
    dialog.show();
    QTest::keyClicks(dialog.textEdit, QStringLiteral("var b = 2;"));
    // The database refuses the write, as a locked or read-only one would.
    QVERIFY(m_db->exec({QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON UserModule BEGIN SELECT RAISE(ABORT, "
                                       "'refused'); END")}));
    DialogAnswerer answers;
    // The first answer is for the question, the second for the error box that follows the refused
    // write.
    answers.buttonText(QStringLiteral("Да")).button(QMessageBox::Ok);
    dialog.close();
    QCOMPARE(answers.titles(), (QStringList{"Сохранить изменения?", "Ошибка"}));
    QCOMPARE(answers.texts(), (QStringList{"Сохранить изменения пользовательского модуля?",
                                           "Не смогли записать пользовательские макросы."}));
    // The script in use may change only after the write has succeeded; otherwise the program would
    // calculate with a module that is not stored.
    QCOMPARE(brv::userModuleScript(), QStringLiteral("var a = 1;\n"));
    QVERIFY(dialog.isVisible()); // the edits are still there
    QVERIFY(dialog.textEdit->toPlainText().startsWith(QStringLiteral("var b = 2;")));
    // A new answer is needed because the window stayed open and still holds edits, so it asks
    // again. "Нет" lets it close without another attempt to write.
    answers.buttonText(QStringLiteral("Нет"));
    dialog.close();
    QVERIFY(!dialog.isVisible());
}

void TestReferenceForms::moduleIsStoredAsItStands_data()
{
    QTest::addColumn<QByteArray>("module");
    // QTextEdit gives its lines back parted by LF alone, so this row passes only if the dialog
    // restores the CR LF breaks.
    QTest::newRow("lines ending in CR LF") << QByteArray("function f() {}\r\nvar x = 1;\r\n\r\nf();");
    // Only the breaks added for display may be removed at saving; the two that belong to the
    // module have to stay.
    QTest::newRow("blank lines at the end") << QByteArray("var a = 1;\n\n");
    QTest::newRow("blanks at both ends") << QByteArray("  var a = 1;  ");
    QTest::newRow("tabs, quotes and Unicode") << QByteArray("\tvar ш = 'ё «»\\'\"';\n// 0,5 × 2\n");
    // With the text around the 100000 letters the line is 100011 bytes long and must be neither
    // cut nor wrapped.
    QTest::newRow("a long line") << QByteArray("var s = '" + QByteArray(100000, 'x') + "';");
}

// A module edited and saved is stored as it stands but for the edit: its line breaks, blanks
// and blank lines at either end as typed.
void TestReferenceForms::moduleIsStoredAsItStands()
{
    QFETCH(QByteArray, module);
    QVERIFY(m_db->exec({QStringLiteral("DELETE FROM UserModule")}));
    {
        // Binding the bytes avoids any quoting of the module's own quotes and line breaks. The
        // block ends the query before the dialog uses the same connection.
        QSqlQuery insert(QSqlDatabase::database(m_db->settings()));
        insert.prepare(QStringLiteral("INSERT INTO UserModule VALUES (1, ?)"));
        insert.addBindValue(module);
        QVERIFY(insert.exec());
    }
    FUserModule dialog;
    dialog.show();
    // The edit cancels itself out, so the bytes saved must equal the bytes inserted.
    editTakenBack(dialog);
    QCOMPARE(closeSaving(dialog), QStringList{"Сохранить изменения пользовательского модуля?"});
    QCOMPARE(storedModule(), module);
}

// Runs the tests under a widget application; the moc output for the class above has to be included
// in this .cpp file.
QTEST_MAIN(TestReferenceForms)
#include "tst_referenceforms.moc"
