// The guides the prototype editor opens (constants, value lists, group parameters, materials
// from the price list) and its file buttons, reached by clicking the editor's buttons.
#include "common/appfolder.h"
#include "tests/support/patience.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/prototypes/fprotoconstants.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/fprotopargroups.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Runs the step on the modal dialog of the class that the click opens.
template<class Dialog>
void whenOpened(QObject *context, const std::function<void(Dialog *)> &step)
{
    // Must be called before the click. The click does not return while the modal dialog is open,
    // and the zero timer fires inside the dialog's own event loop. The step therefore has to close
    // the dialog, or the click never comes back.
    QTimer::singleShot(0, context, [step] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // Null when no modal dialog is open or it is of another class. QVERIFY returns only from
        // this lambda, so the test function itself goes on after a failure.
        QVERIFY(dialog);
        step(dialog);
    });
}

// Finds the button by its object name, so it works for the editor window as well as for its
// dialogs.
void clickClose(QWidget *dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
}

} // namespace

// Drives the real forms by mouse and keyboard, then reads the databases by file path to see what
// was stored. Message boxes and file choices are answered by DialogAnswerer in the order in which
// the answers were queued; the editor's own modal dialogs are worked by a whenOpened() step.
class TestPrototypeGuides : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void constantsFromTheEditorButton();
    void unusableConstantIsNotStored();
    void valueListOfTheCurrentParameter();
    void fileModesEnableTheirButtons();
    void browseStoresThePathInTheLibrary();
    void browseRefusesAFileOutsideTheLibrary();
    void editMacroStartsTheEditorOnTheFile();
    void objectTestSavesThenStartsTheEditor();
    void moduleButtonOpensTheUserModule();
    void numbering_data();
    void numbering();
    void groupsFromTheEditorButton();
    void deletedGroupLeavesNoValues();
    void materialsFromThePriceList();

private:
    // A second database beside the guide; its Constants table is the copy that the 3D editor
    // reads.
    QString editorSettings() const { return m_fx->env().path(QStringLiteral("editor/Settings.db")); }
    QString guide() const { return m_fx->guide(); }
    // Declared in the class but rebuilt for each test, since the paths above and the application
    // folder depend on it.
    QScopedPointer<brvtest::DatabaseFixture> m_fx;
};

void TestPrototypeGuides::init()
{
    m_fx.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    QVERIFY(m_fx->isValid());
    // Value lists share one table: a positive ParID is a parameter (102), a negative one is minus
    // the key of a group (-7 for group 7). Keys end at 4 for values and at 7 for groups, so the
    // first ones added by a test are 5 and 8.
    QVERIFY(m_fx->exec({
        "INSERT INTO ProtoLib VALUES (1, 1, 'Кухни', '', 'kuhni/', 0)",
        "INSERT INTO Proto VALUES (10, 'Кухни', 1, 'Стол', '', 'stol_d', '')",
        "INSERT INTO ProtoPar VALUES (101, 10, 1, 'H', 'Высота', 1, 700, 0, NULL)",
        "INSERT INTO ProtoPar VALUES (102, 10, 2, 'Door', 'Дверь', 4, 2, NULL, NULL)",
        "INSERT INTO ProtoParGroups VALUES (7, 1, 'Цвета')",
        "INSERT INTO ProtoParSubst VALUES (1, 102, 1, 'Левая', 1)",
        "INSERT INTO ProtoParSubst VALUES (2, 102, 2, 'Правая', 2)",
        "INSERT INTO ProtoParSubst VALUES (3, -7, 1, 'Белый', 1)",
        "INSERT INTO ProtoParSubst VALUES (4, -7, 2, 'Чёрный', 2)",
        "INSERT INTO Materials VALUES (5, 'ДСП')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName) VALUES (21, 1, 5, 'ДСП белый')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName) VALUES (22, 1, 5, 'ДСП бук')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName) VALUES (23, 2, 6, 'Ручка')",
    }));
    // The 3D editor's settings live in its own application folder.
    QVERIFY(QDir().mkpath(QFileInfo(editorSettings()).path()));
    // The row 'Old' shows whether the list is replaced or merely added to. The folder has to exist
    // first, as SQLite creates a file but not its folder.
    QVERIFY(SqliteFixture::create(editorSettings(), {"CREATE TABLE Constants(CName TEXT, CValue REAL);",
                                                     "INSERT INTO Constants VALUES ('Old', 1);"}));
    // Global to the process, so it is set again for each test; Settings.db and Brelvik.cfg are
    // then looked up in this folder.
    brv::setApplicationDir(QFileInfo(editorSettings()).path());
    // The library's folder from ProtoLib, with a subfolder for the test that stores a relative
    // path.
    QVERIFY(QDir().mkpath(brv::protoPath() + QStringLiteral("kuhni/cabinet")));
}

void TestPrototypeGuides::cleanup()
{
    // Widgets released with deleteLater() are destroyed here, while the database they may still
    // refer to exists. No event loop runs between tests that would do it in time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fx.reset();
}

void TestPrototypeGuides::constantsFromTheEditorButton()
{
    // The script is global; clearing it proves that the text compared below was made by this
    // dialog.
    brv::setConstantsScript(QString());
    DialogAnswerer answers;
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    whenOpened<FProtoConstants>(this, [](FProtoConstants *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Список констант, допустимых в формулах"));
        // Column 2 is the name and column 3 the value. Filling the trailing row adds a new one
        // below, which is how row 1 comes to exist for the second constant.
        brvtest::typeInto(dialog->tableView(), 0, 2, QStringLiteral("A"));
        brvtest::typeInto(dialog->tableView(), 0, 3, QStringLiteral("2.50"));
        brvtest::typeInto(dialog->tableView(), 1, 2, QStringLiteral("B"));
        brvtest::typeInto(dialog->tableView(), 1, 3, QStringLiteral("10"));
        clickClose(dialog);
    });
    QTest::mouseClick(editor.BConstant, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    // Values are written as numbers, so the typed 2.50 becomes 2.5, and each definition ends with
    // a semicolon and a blank.
    QCOMPARE(brv::constantsScript(), QStringLiteral("const A = 2.5; const B = 10; "));
    QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT Name, Value FROM Constants ORDER BY ConstantsID"),
             (QStringList{"A|2.5", "B|10"}));
    // The row 'Old' is gone: the list is refilled, not extended.
    QCOMPARE(SqliteFixture::rowTexts(editorSettings(), "SELECT CName, CValue FROM Constants"),
             (QStringList{"A|2.5", "B|10"}));

    // Close without a change still refills the editor's list and keeps the script.
    QVERIFY(SqliteFixture::create(editorSettings(), {"DELETE FROM Constants"}));
    whenOpened<FProtoConstants>(this, [](FProtoConstants *dialog) { clickClose(dialog); });
    QTest::mouseClick(editor.BConstant, Qt::LeftButton);
    QCOMPARE(SqliteFixture::rowTexts(editorSettings(), "SELECT CName FROM Constants"), (QStringList{"A", "B"}));
    QCOMPARE(brv::constantsScript(), QStringLiteral("const A = 2.5; const B = 10; "));
}

void TestPrototypeGuides::unusableConstantIsNotStored()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok).button(QMessageBox::Ok);
    FProtoConstants dialog;
    // Shown without a modal loop, so the test can act on the dialog directly and needs no
    // whenOpened().
    dialog.show();
    // Two different mistakes: the first row has a value but an unusable name, the second a name
    // but no value.
    brvtest::typeInto(dialog.tableView(), 0, 2, QStringLiteral("Ширина двери"));
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("600"));
    brvtest::typeInto(dialog.tableView(), 1, 2, QStringLiteral("H"));
    clickClose(&dialog);
    // A refused Close keeps the dialog open with everything that was typed. Only the two wrong
    // cells are corrected below, and 600 and H are stored from the first attempt.
    QVERIFY(dialog.isVisible());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка в константах")});
    // One message lists all the unusable constants, a line for each, with empty quotes for the
    // missing value.
    QVERIFY(answers.texts().value(0).endsWith(QStringLiteral("«Ширина двери» = «600»\n«H» = «»")));
    // Nothing is stored until every constant is usable.
    QCOMPARE(SqliteFixture::value(guide(), "SELECT COUNT(*) FROM Constants").toInt(), 0);
    brvtest::typeInto(dialog.tableView(), 0, 2, QStringLiteral("Door_W"));
    brvtest::typeInto(dialog.tableView(), 1, 3, QStringLiteral("-1,5")); // a decimal comma, a constant below zero
    clickClose(&dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT Name, Value FROM Constants ORDER BY ConstantsID"),
             (QStringList{"Door_W|600", "H|-1.5"}));
}

void TestPrototypeGuides::valueListOfTheCurrentParameter()
{
    DialogAnswerer answers;
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    // Making a prototype current fills SomeTable with its parameters. None of them is current yet,
    // so the button stays disabled.
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    QVERIFY(!editor.BParSubst->isEnabled());
    // Row 1 is 'Door', the parameter of type 4 that has a value list.
    editor.SomeTable->setCurrentIndex(editor.SomeTable->model()->index(1, 3));
    QVERIFY(editor.BParSubst->isEnabled());
    whenOpened<FParSubst>(this, [](FParSubst *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Возможные значения параметра"));
        QCOMPARE(brvtest::columnTexts(dialog->tableView(), 3), (QStringList{"Левая", "Правая", ""}));
        // Copies 'Правая' into the trailing row and then types over its text and value only. The
        // sort number 2 comes from the copy, which is why the stored row is 5|102|2|Обе|3.
        brvtest::selectRows(dialog->tableView(), {1});
        dialog->copyAction()->trigger();
        dialog->pasteAction()->trigger();
        brvtest::typeInto(dialog->tableView(), 2, 3, QStringLiteral("Обе"));
        brvtest::typeInto(dialog->tableView(), 2, 4, QStringLiteral("3"));
        clickClose(dialog);
    });
    QTest::mouseClick(editor.BParSubst, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT ProtoParSubstID, ParID, SubstSort, TValue, Value FROM ProtoParSubst "
                                              "WHERE ParID = 102 ORDER BY 1"),
             (QStringList{"1|102|1|Левая|1", "2|102|2|Правая|2", "5|102|2|Обе|3"}));
    // The parameter's default offers the edited list at once.
    auto *delegate = qobject_cast<UniversalDelegate *>(editor.SomeTable->itemDelegate());
    // Column 6 is the default value. The delegate must offer Левая, Правая and Обе without the
    // editor being reopened.
    QCOMPARE(delegate->cellValueList(editor.SomeTable->model()->index(1, 6)).size(), 3);
    clickClose(&editor);
}

void TestPrototypeGuides::fileModesEnableTheirButtons()
{
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    // The three modes exclude one another, and the first is on at the start. It has no macro to
    // edit or test, so both buttons are off.
    QVERIFY(editor.FSw1->isChecked());
    QVERIFY(!editor.BMacroEdit->isEnabled());
    QVERIFY(!editor.BTest->isEnabled());
    QTest::mouseClick(editor.FSw3, Qt::LeftButton);
    QVERIFY(editor.FSw3->isChecked());
    QVERIFY(!editor.FSw1->isChecked());
    QVERIFY(editor.BMacroEdit->isEnabled());
    QVERIFY(editor.BTest->isEnabled());
    QTest::mouseClick(editor.FSw3, Qt::LeftButton); // the checked mode again changes nothing
    QVERIFY(editor.FSw3->isChecked());
    // The second mode also has a macro, so editing stays possible after leaving the third.
    QTest::mouseClick(editor.FSw2, Qt::LeftButton);
    QVERIFY(editor.BMacroEdit->isEnabled());
    QVERIFY(!editor.FSw3->isChecked());
    QTest::mouseClick(editor.FSw1, Qt::LeftButton);
    QVERIFY(!editor.BMacroEdit->isEnabled());
    QVERIFY(!editor.BTest->isEnabled());
}

void TestPrototypeGuides::browseStoresThePathInTheLibrary()
{
    const QString folder = brv::protoPath() + QStringLiteral("kuhni/");
    QFile macro(folder + QStringLiteral("cabinet/door.smac"));
    QVERIFY(macro.open(QIODevice::WriteOnly));
    macro.close();
    DialogAnswerer answers;
    // Queued before the click, because the file dialog is answered while the click is still
    // running.
    answers.file(macro.fileName());
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    // The mode decides which column PBrowse fills: column 6 in this one, column 4 in the mode that
    // is on at the start.
    QTest::mouseClick(editor.FSw3, Qt::LeftButton);
    QTest::mouseClick(editor.PBrowse, Qt::LeftButton);
    // The path is stored relative to the library's folder and without its suffix:
    // kuhni/cabinet/door.smac below the prototype folder becomes cabinet/door.
    QCOMPARE(brvtest::cellText(editor.Proto, 0, 6), QStringLiteral("cabinet/door"));
    clickClose(&editor);
    // Read after Close, which stores the pending edit.
    QCOMPARE(SqliteFixture::value(guide(), "SELECT ProtoOMacro FROM Proto WHERE ProtoID = 10").toString(),
             QStringLiteral("cabinet/door"));
}

void TestPrototypeGuides::browseRefusesAFileOutsideTheLibrary()
{
    // Same name, a folder that differs only in the case of its letters.
    const QString other = brv::protoPath() + QStringLiteral("Kuhni/");
    // Where file names are case-sensitive this is a different folder from kuhni/, so a comparison
    // that ignores case would wrongly accept the picture.
    QVERIFY(QDir().mkpath(other));
    QFile picture(other + QStringLiteral("stol.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    DialogAnswerer answers;
    // Two answers in turn: the file choice, then the message that refuses it. The message is
    // therefore title 1, not 0.
    answers.file(picture.fileName()).button(QMessageBox::Ok);
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    QTest::mouseClick(editor.PBrowse, Qt::LeftButton);
    QCOMPARE(answers.titles().value(1), QStringLiteral("Неправильный путь к файлу"));
    // The mode was not changed, so the picture column is the one that must stay empty.
    QCOMPARE(brvtest::cellText(editor.Proto, 0, 4), QString());
}

void TestPrototypeGuides::editMacroStartsTheEditorOnTheFile()
{
    // A text editor that writes down what it was given.
    const QString log = m_fx->env().path(QStringLiteral("editor.log"));
    const QString script = m_fx->env().path(QStringLiteral("texteditor.sh"));
    QFile stub(script);
    QVERIFY(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(log).toUtf8());
    // Closed before use, so that the text is on disk and the system does not refuse to run a file
    // still open for writing.
    stub.close();
    // Without the execute bit the script could not be started.
    stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    brv::setEditorPath(script);

    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    QTest::mouseClick(editor.FSw3, Qt::LeftButton);
    // The object macro of prototype 10 is empty, so a message appears instead of the editor.
    QTest::mouseClick(editor.BMacroEdit, Qt::LeftButton); // no object macro
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Нет макроса")});
    QTest::mouseClick(editor.FSw2, Qt::LeftButton);
    QTest::mouseClick(editor.BMacroEdit, Qt::LeftButton);
    // Empty while the log does not exist yet, which lets the check below simply try again.
    const auto written = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    };
    // The editor is a separate process, so its log appears some time after the click. The stored
    // name stol_d gets back the folder and suffix that browsing strips.
    QTRY_COMPARE_WITH_TIMEOUT(written(), brv::protoPath() + QStringLiteral("kuhni/stol_d.smac"), brvtest::kPatienceMs);
    // Still the one message from the empty macro; the second click raised none.
    QCOMPARE(answers.count(), 1);
}

void TestPrototypeGuides::objectTestSavesThenStartsTheEditor()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    // One edit in each table, neither followed by Close, so only the Test button can have stored
    // them.
    brvtest::typeInto(editor.Proto, 0, 3, QStringLiteral("Стол обеденный"));
    brvtest::typeInto(editor.SomeTable, 0, 6, QStringLiteral("720"));
    QTest::mouseClick(editor.FSw3, Qt::LeftButton);
    QTest::mouseClick(editor.BTest, Qt::LeftButton);
    // Both tables were saved before the editor was asked for; there is no editor here.
    QCOMPARE(SqliteFixture::value(guide(), "SELECT ProtoName FROM Proto WHERE ProtoID = 10").toString(),
             QStringLiteral("Стол обеденный"));
    QCOMPARE(SqliteFixture::value(guide(), "SELECT DefValue FROM ProtoPar WHERE ParID = 101").toString(), QStringLiteral("720"));
    // The missing editor is reported once, after the saving is done.
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    // The paths file is written before the start is attempted, so it exists even though the start
    // failed.
    QVERIFY(QFile::exists(brv::applicationFile(QStringLiteral("Brelvik.cfg"))));
    // Saving must not lose the current prototype, or the user would have to select it again after
    // each test.
    QCOMPARE(editor.Proto->currentIndex().row(), 0);
}

void TestPrototypeGuides::moduleButtonOpensTheUserModule()
{
    DialogAnswerer answers;
    // Dismisses the dialog that the button opens, without a choice; the editor window must stay
    // open.
    answers.reject();
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    QTest::mouseClick(editor.BModule, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Пользовательский модуль")});
    QVERIFY(editor.isVisible());
}

// Numbers follow the order of the texts, while the rows stay where they are: b, a, c gets 2, 1, 3.
void TestPrototypeGuides::numbering_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("b a c") << QStringList{"b", "a", "c"} << QStringList{"2", "1", "3"};
    // Equal texts still get different numbers, in the order of their rows: the two a's get 0 and
    // 1, and b gets 2.
    QTest::newRow("a b a") << QStringList{"a", "b", "a"} << QStringList{"0", "2", "1"};
    // Capitals come before small letters, so B is 1 and a is 2; an order that ignores case would
    // swap them.
    QTest::newRow("B a") << QStringList{"B", "a"} << QStringList{"1", "2"};
}

void TestPrototypeGuides::numbering()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, numbers);
    // Removes the stored values of group 7 but keeps the group, so the typed rows are the only
    // ones to number.
    QVERIFY(m_fx->exec({"DELETE FROM ProtoParSubst"}));
    FProtoParGroups dialog;
    dialog.show();
    dialog.Param->setCurrentIndex(dialog.Param->model()->index(0, 2));
    // Each filled row brings a new trailing row for the next text, so the rows have to be typed
    // from the top down.
    for (int row = 0; row < texts.size(); ++row)
        brvtest::typeInto(dialog.ParamValues, row, 3, texts.at(row));
    QTest::mouseClick(dialog.NewNumber, Qt::LeftButton);
    // The blank row at the end is shown but gets no number.
    numbers << QString(); // the trailing row
    QCOMPARE(brvtest::columnTexts(dialog.ParamValues, 2), numbers);
    clickClose(&dialog);
    // The blank row is not stored either, so it is taken out again before the comparison with the
    // table.
    numbers.removeLast();
    // The new rows belong to minus the group's key, here -7.
    QCOMPARE(SqliteFixture::column(guide(), "SELECT SubstSort FROM ProtoParSubst WHERE ParID = -7 ORDER BY ProtoParSubstID").size(),
             texts.size());
    QStringList stored;
    // Ordered by key, which is the order of typing, so the stored numbers can be compared with the
    // rows on screen.
    for (const QVariant &v : SqliteFixture::column(guide(), "SELECT SubstSort FROM ProtoParSubst ORDER BY ProtoParSubstID"))
        stored << v.toString();
    QCOMPARE(stored, numbers);
}

void TestPrototypeGuides::groupsFromTheEditorButton()
{
    DialogAnswerer answers;
    FProtoGuide editor(QStringLiteral("Кухни"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    whenOpened<FProtoParGroups>(this, [this](FProtoParGroups *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Пользовательские групповые параметры"));
        // The value table has no columns until a group is current, since its rows would have no
        // owner.
        QCOMPARE(dialog->ParamValues->model()->columnCount(), 0); // no group current yet
        dialog->Param->setCurrentIndex(dialog->Param->model()->index(0, 2));
        QCOMPARE(brvtest::columnTexts(dialog->ParamValues, 3), (QStringList{"Белый", "Чёрный", ""}));
        // A new group with a value: the value is owned by minus the group's key.
        brvtest::typeInto(dialog->Param, 1, 2, QStringLiteral("Ручки"));
        // The value table now belongs to the group just typed in. That group needs its key before
        // a value can refer to it: 8 follows 7, so the value goes to -8.
        dialog->Param->setCurrentIndex(dialog->Param->model()->index(1, 2));
        brvtest::typeInto(dialog->ParamValues, 0, 3, QStringLiteral("Скоба"));
        // Moving to another group before Close must not lose the value just typed.
        dialog->Param->setCurrentIndex(dialog->Param->model()->index(0, 2));
        clickClose(dialog);
        // Checked inside the step, when the dialog has been closed but the click on the editor's
        // button has not yet returned.
        QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT ParID, TValue FROM ProtoParSubst WHERE ParID = -8"),
                 QStringList{"-8|Скоба"});
    });
    QTest::mouseClick(editor.BParGroups, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    // The new group is offered as a parameter type at once.
    auto *delegate = qobject_cast<UniversalDelegate *>(editor.SomeTable->itemDelegate());
    // Column 5 is the parameter type. A group is offered there by its negative number, with its
    // name in square brackets.
    QVERIFY(delegate->columnItems.value(5).contains(IdName(-8, QStringLiteral("[Ручки]"))));
}

void TestPrototypeGuides::deletedGroupLeavesNoValues()
{
    DialogAnswerer answers;
    // Answers the one question that deleting raises.
    answers.button(QMessageBox::Yes);
    FProtoParGroups dialog;
    dialog.show();
    // A group typed in, given a value and blanked again, and a stored group deleted.
    brvtest::typeInto(dialog.Param, 1, 2, QStringLiteral("Временная"));
    // The value 'x' is typed while the new group is current, so it belongs to a group that is
    // about to disappear.
    dialog.Param->setCurrentIndex(dialog.Param->model()->index(1, 2));
    brvtest::typeInto(dialog.ParamValues, 0, 3, QStringLiteral("x"));
    // Blanking the name drops the group, and its value must go with it.
    brvtest::typeInto(dialog.Param, 1, 2, QString());
    brvtest::selectRows(dialog.Param, {0});
    dialog.deleteParamAction->trigger();
    // Only the trailing row is left, so the blanked group has no row either.
    QCOMPARE(dialog.Param->model()->rowCount(), 1);
    clickClose(&dialog);
    QCOMPARE(SqliteFixture::value(guide(), "SELECT COUNT(*) FROM ProtoParGroups").toInt(), 0);
    // Negative owners cover both groups. The values of parameter 102 have a positive owner and are
    // not counted here.
    QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT ParID FROM ProtoParSubst WHERE ParID < 0"), QStringList());
}

void TestPrototypeGuides::materialsFromThePriceList()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    FProtoParGroups dialog;
    dialog.show();
    // Without a current group there is no owner for the materials, so a message appears and the
    // price dialog does not open. The step for that dialog may only be queued after this click.
    QTest::mouseClick(dialog.AddFromPrice, Qt::LeftButton); // no group current
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Не выбран групповой параметр")});
    dialog.Param->setCurrentIndex(dialog.Param->model()->index(0, 2));
    brvtest::typeInto(dialog.ParamValues, 2, 3, QStringLiteral("Серый")); // stored before the price dialog opens
    whenOpened<FParFromPrice>(this, [this](FParFromPrice *prices) {
        QCOMPARE(brvtest::columnTexts(prices->Price, 2), (QStringList{"ДСП белый", "ДСП бук", "Ручка"}));
        // Ticks rows first, so that the zeros after filtering show ticks being dropped and not
        // ones that were never set.
        QTest::mouseClick(prices->Select, Qt::LeftButton);
        // A filter drops every tick.
        emit prices->selectGrName->activated(0);
        // Two rows remain: the first filter entry is ДСП, and Ручка has another material.
        QCOMPARE(brvtest::columnTexts(prices->Price, 0), (QStringList{"0", "0"}));
        // Item views take mouse events on their viewport, and a tick needs a click inside its own
        // cell.
        const QRect tick = prices->Price->visualRect(prices->Price->model()->index(1, 0));
        QTest::mouseClick(prices->Price->viewport(), Qt::LeftButton, {}, tick.center());
        QCOMPARE(brvtest::columnTexts(prices->Price, 0), (QStringList{"0", "1"}));
        QTest::mouseClick(prices->Insert, Qt::LeftButton);
        // Insert clears the ticks, so pressing it again cannot add the same material twice.
        QCOMPARE(brvtest::columnTexts(prices->Price, 0), (QStringList{"0", "0"}));
        // Value takes the key of the price row, 22. SubstSort stays NULL, which gives the empty
        // end of the text.
        QCOMPARE(SqliteFixture::rowTexts(guide(), "SELECT ParID, TValue, Value, SubstSort FROM ProtoParSubst "
                                                  "WHERE TValue = 'ДСП бук'"),
                 QStringList{"-7|ДСП бук|22|"});
        QTest::mouseClick(prices->Insert, Qt::LeftButton); // nothing ticked: nothing written
        clickClose(prices);
    });
    QTest::mouseClick(dialog.AddFromPrice, Qt::LeftButton);
    // The table is read again after the price dialog. Rows without a number come before 1 and 2,
    // and among themselves by text, so ДСП бук precedes Серый although it was stored later. A
    // write by the second Insert would show up here as a repeated row.
    QCOMPARE(brvtest::columnTexts(dialog.ParamValues, 3), (QStringList{"ДСП бук", "Серый", "Белый", "Чёрный", ""}));
    // The only message was the one about the missing group.
    QCOMPARE(answers.count(), 1);
}

QTEST_MAIN(TestPrototypeGuides)
#include "tst_prototypeguides.moc"
