// The settings table editors of the editor on a Settings.db made as the program makes it:
// reached through their commands, driven through their tables and menus, checked in the
// database and in the program's caches afterwards.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "database/data/program.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/colordialog.h"
#include "editor/core/materialtable.h"
#include "editor/libraries/basematerials.h"
#include "editor/libraries/groupparams.h"
#include "editor/libraries/librariesregistry.h"
#include "editor/libraries/librarycategory.h"
#include "editor/libraries/librarymaterials.h"
#include "editor/libraries/speculardialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/editortabledelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The same path that SettingsConnection opens, so the checks look at the file the editors write.
QString settingsFile()
{
    return appFolder() + QStringLiteral("/Settings.db");
}

// Rows of a query on Settings.db, fields joined by "|".
QStringList rows(const QString &sql)
{
    QStringList result;
    {
        // A connection of its own, apart from the editors' one, so it sees what a save has
        // committed and not what still waits in a dialog. The inner block ends the lives of db and
        // query before removeDatabase; Qt warns that a connection is still in use when one of them
        // outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(settingsFile());
        db.open();
        QSqlQuery query(db);
        query.exec(sql);
        while (query.next()) {
            QStringList fields;
            // NULL and an empty text both become an empty field here: a row with number 25 and two
            // NULL columns before its name reads "25|||Свой".
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            result << fields.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// Changes Settings.db from outside the editors, to prepare a test or to play another program. When
// the statement fails, QVERIFY2 marks the running test as failed but returns from this helper
// only; the test itself goes on.
void exec(const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(settingsFile());
        db.open();
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// Types the text key by key, any script.
void typeChars(QWidget *widget, const QString &text)
{
    // The letter travels as the text of the key event, and a line edit inserts that text whatever
    // the key code is. This is what lets Cyrillic be typed, which has no Latin key to be looked up
    // by.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into a cell through its editor, as a user does, and commits by moving on with Tab
// (Return would press the window's default button).
void typeIntoCell(QTableView *view, int row, int column, const QString &text)
{
    // The editor of the last cell goes first, so that the new one is the only one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    QLineEdit *editor = nullptr;
    // The view also holds line edits that are hidden, so the search goes by visibility. Without an
    // open editor the pointer stays null, and the check below ends the helper before it is used.
    for (QLineEdit *candidate : view->findChildren<QLineEdit *>())
        if (candidate->isVisible())
            editor = candidate;
    QVERIFY(editor);
    // The old text is removed first, so the new one replaces it and does not add to it. An empty
    // text therefore clears the cell.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    typeChars(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

void selectRow(QTableView *view, int row)
{
    view->selectRow(row);
}

// Finds an action by its object name at whatever depth below the dialog; the result is null when
// there is none of that name.
QAction *actionNamed(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAction *>(QLatin1String(name));
}

// Reads the edit role, the value an editor would start from, and not the text a delegate may paint
// for it. An index outside the model gives an empty text.
QString text(QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data(Qt::EditRole).toString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// feeds the test of the same name, which then runs once per row. init() comes before each such
// run, so a test may rename tables or delete categories and the next one still starts from the
// same database and caches.
class TestLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void specularModes_data();
    void specularModes();
    void delegateWritesNumbers_data();
    void delegateWritesNumbers();

    void groupParamsThroughCommand();
    void groupParamsPasteAndApostrophe();
    void groupParamsDeleteWithoutSelection();
    void groupParamsEscapeAfterEditAsks();
    void groupParamsTypedThenClearedLeavesTable();
    void groupParamsKeepAnotherProgramsEdits_data();
    void groupParamsKeepAnotherProgramsEdits();
    void groupParamsNewRowsOfTwoEditorsAreKept();

    void libraryThroughCommandRebuildsCache();
    void libraryStoresScaleAndRelativeTexture();
    void libraryRefusesFileWithoutSuffix();
    void libraryFailedSaveKeepsEditsAndCache();
    void libraryCategorySwitchSavesShown();
    void libraryWithoutCategoryIgnoresRowActions_data();
    void libraryWithoutCategoryIgnoresRowActions();
    void categoriesRenamedAndAdded();
    void categoriesDiscarded();
    void swatchesOfColourAndTexture();

    void baseSystemRow_data();
    void baseSystemRow();
    void baseMaterialsThroughCommand();
    void baseColourBeforeRowRefused();
    void basePastedSystemRowGetsNewNumber();
    void baseSystemNumberRefused();
    void baseCoefficientsAndSliders();

private:
    // Shared by the whole class: started in initTestCase, stopped in cleanupTestCase. Its facade
    // runs the commands that open the editors modally, as a user's command line would.
    brvtest::EditorFixture m_editor;
};

void TestLibraries::initTestCase()
{
    brv::setCurrentProgram(brv::Program::Editor);
    m_editor.start();
    // QImage::save does not create folders, and two tests save pictures here, so the folder has to
    // exist before they run.
    QDir(appFolder()).mkpath(QStringLiteral("textures"));
    // The slash at the end matters: the tests append a file name directly, as in texturesFolder()
    // + "oak.png".
    setTexturesFolder(appFolder() + QStringLiteral("/textures/"));
    registerLibraryEditors();
}

void TestLibraries::cleanupTestCase()
{
    m_editor.stop();
}

// Gives each run a new Settings.db with two categories of one material each, then brings the
// program's caches into line with it. The caches live as long as the process, so a new file alone
// would leave them with what the test before had put there.
void TestLibraries::init()
{
    // Removed before the connection is opened, so that the creator starts from no file and nothing
    // of the previous test remains. Where there is no file yet, remove just returns false.
    QFile::remove(settingsFile());
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(settingsFile());
    closeSettingsConnection(ConnectionKinds::Settings);
    exec(QStringLiteral("DELETE FROM LibraryMaterials"));
    exec(QStringLiteral("DELETE FROM LibraryCategory"));
    // The id and the number differ on purpose: category 5 has the key 1 and category 7 the key 2.
    // A mix-up of key, number and position in the list shows up in the results.
    exec(QStringLiteral("INSERT INTO LibraryCategory (id, number, name) VALUES (1, 5, 'Дерево'), (2, 7, 'Камень')"));
    exec(QStringLiteral("INSERT INTO LibraryMaterials (id, number, category, name, colorreg, colorgreen, colorblue, "
                        "material, text, scalex, scaley, repeatex, repeatey, autorepeat, modulate) VALUES "
                        "(1, 100, 5, 'Бук', 200, 150, 100, 3, '', 1, 1, 1, 1, 0, 0), "
                        "(2, 101, 7, 'Гранит', 90, 90, 90, 4, '', 1, 1, 1, 1, 0, 0)"));
    // Emptied so that a test which later finds material 100 in the cache knows it was put there
    // after this point.
    clearLibraryMaterials();
    setLibraryCategories({{5, QStringLiteral("Дерево")}, {7, QStringLiteral("Камень")}});
    // The current category is kept as a position counted from 1, not as a category number: 1 is
    // the first in the list, which is number 5.
    setCurrentMaterialCategory(1);
    groupParameterNames().clear();
    // The reload reads the new database, so the settings connection must be open around it.
    // Without the reload, a material that an earlier test added, such as 26, could still be in the
    // table and take a number.
    openSettingsConnection(ConnectionKinds::Settings);
    materialTable()->reloadBaseMaterials();
    closeSettingsConnection(ConnectionKinds::Settings);
}

// The column tick is the index of the box to click, with -1 for none. An empty text of modes
// leaves the boxes off, so one click on the second gives "0100". A click on a read-only box
// changes nothing, and after Cancel the result is empty, not the "1111" that was passed in.
void TestLibraries::specularModes_data()
{
    QTest::addColumn<QString>("modes");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("tick");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("result");
    QTest::newRow("unchanged") << "1001" << false << -1 << true << "1001";
    QTest::newRow("empty, diffuse ticked") << "" << false << 1 << true << "0100";
    QTest::newRow("read-only") << "0110" << true << 0 << true << "0110";
    QTest::newRow("cancel") << "1111" << false << -1 << false << "";
}

void TestLibraries::specularModes()
{
    QFETCH(QString, modes);
    QFETCH(bool, readOnly);
    QFETCH(int, tick);
    QFETCH(bool, accept);
    QFETCH(QString, result);
    SpecularDialog dialog(modes, readOnly);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Режимы отражения"));
    // findChildren returns siblings in the order they were created, which is the order of the
    // characters in the modes text, so index 3 is the emission.
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes.at(3)->text(), QStringLiteral("Эмиссия"));
    dialog.show();
    // A tick box reacts to clicks on its mark and label only, and the layout may stretch it far
    // beyond them. The point 5 pixels from the left, at half the height, falls on the mark; the
    // centre of a wide box could miss it.
    if (tick >= 0)
        QTest::mouseClick(boxes.at(tick), Qt::LeftButton, Qt::NoModifier, QPoint(5, boxes.at(tick)->height() / 2));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.modeString, result);
}

// Each row types one text into a cell that holds "9". A text the column accepts is stored in its
// normal form, as "1 234,5" becomes 1234.5: blanks between groups go, the comma becomes a point. A
// refused one leaves the 9, which is why no row expects 9 as the result of a number it accepts.
void TestLibraries::delegateWritesNumbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "9", the old value, when the text is refused
    const int real = EditorTableDelegate::EditorReal, integer = EditorTableDelegate::EditorInteger,
              fraction = EditorTableDelegate::EditorFraction;
    // A number as a person writes it is stored with a point; a sign, a fraction past 1 or a
    // text is refused with a word, never turned into another number.
    QTest::newRow("real comma") << real << "2,5" << "2.5";
    QTest::newRow("real thousands") << real << "1 234,5" << "1234.5";
    // The digits are kept as typed: seven decimals must not be shortened on the way into the
    // model.
    QTest::newRow("real many digits") << real << "0.1234567" << "0.1234567";
    // An empty text is no error: it empties the cell and no box is shown.
    QTest::newRow("real empty") << real << "" << "";
    QTest::newRow("real negative") << real << "-2.5" << "9";
    QTest::newRow("real text") << real << "abc" << "9";
    // The real cells have always read the C notation, an exponent among it; the whole ones not.
    QTest::newRow("real exponent") << real << "1e3" << "1000";
    QTest::newRow("real exponent with a comma") << real << "2,5e-2" << "0.025";
    // Blanks between groups and an exponent are each accepted, but not together in one number.
    QTest::newRow("real exponent after group blanks") << real << "1 000e3" << "9";
    QTest::newRow("integer exponent") << integer << "1e3" << "9";
    QTest::newRow("fraction exponent") << fraction << "5E-1" << "0.5";
    // The range is checked on the value and not on the way it is written: 5E-1 is 0.5 and fits,
    // 2e0 is 2 and does not.
    QTest::newRow("fraction exponent above one") << fraction << "2e0" << "9";
    // Common number readers accept "inf" and "nan" as numbers, so the refusal of values that are
    // not finite needs rows of its own.
    QTest::newRow("real infinite") << real << "inf" << "9";
    QTest::newRow("real undefined") << real << "nan" << "9";
    QTest::newRow("integer thousands") << integer << "1 000" << "1000";
    QTest::newRow("integer negative") << integer << "-7" << "9";
    // Refused as a whole, not cut to 3.
    QTest::newRow("integer with point") << integer << "3.9" << "9";
    QTest::newRow("fraction comma") << fraction << "0,5" << "0.5";
    QTest::newRow("fraction above one") << fraction << "1.5" << "9";
    QTest::newRow("fraction negative") << fraction << "-0.25" << "9";
    QTest::newRow("fraction infinite") << fraction << "-inf" << "9";
    QTest::newRow("fraction empty") << fraction << "" << "";
}

// Drives the delegate without a view: it makes the editor for a cell, takes a text as if typed,
// and is told to write it to the model. The model's header supplies the column title that the
// message must quote.
void TestLibraries::delegateWritesNumbers()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QString(), QStringLiteral("Масштаб")});
    model.setData(model.index(0, 1), QStringLiteral("9"));
    EditorTableDelegate delegate;
    delegate.columnKinds.insert(1, EditorTableDelegate::EditorCell(kind));
    QWidget parent;
    QStyleOptionViewItem option;
    QWidget *editor = delegate.createEditor(&parent, option, model.index(0, 1));
    auto *edit = qobject_cast<QLineEdit *>(editor);
    QVERIFY(edit);
    edit->setText(typed);
    // The answerer must exist before setModelData, since a box may open during that call. The
    // answer is queued for the accepted texts too, where it stays unused.
    brvtest::DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    delegate.setModelData(editor, &model, model.index(0, 1));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole).toString(), stored);
    if (stored == QLatin1String("9")) {
        // Waits for the box, so the check also holds when it is shown after setModelData has
        // returned. The message has to open with the column title and the text as typed, and to
        // close with the value that was kept.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Масштаб»: «%1»").arg(typed)),
                 qPrintable(answers.texts().first()));
        QVERIFY2(answers.texts().first().endsWith(QStringLiteral("Оставлено прежнее значение: 9.")),
                 qPrintable(answers.texts().first()));
    }
}

void TestLibraries::groupParamsThroughCommand()
{
    bool shown = false;
    // The command runs the dialog modally, and executeLine returns only once it is closed. The
    // steps are therefore queued beforehand and run inside the dialog's own event loop. A failed
    // check in the lambda leaves just the lambda, so the flag shown tells the test that the dialog
    // was reached.
    QTimer::singleShot(0, [&shown] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), brvtest::kPatienceMs);
        auto *dialog = qobject_cast<FGroupParams *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Групповые параметры"));
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
        // Row 0 is the trailing empty row of a table without rows. Typing into it makes it a real
        // one, and the second text then lands in that same row.
        typeIntoCell(view, 0, 1, QStringLiteral("Ширина"));
        typeIntoCell(view, 0, 2, QStringLiteral("Ширина фасада"));
        dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    m_editor.facade->executeLine(QStringLiteral("editProtoParam"));
    QVERIFY(shown);
    QCOMPARE(rows(QStringLiteral("SELECT ParName, ParPromt FROM GroupParam")),
             QStringList{QStringLiteral("Ширина|Ширина фасада")});
    // The database alone is not enough: the names the program keeps in memory, emptied by init(),
    // must have been refreshed by the save.
    QVERIFY(groupParameterNames().contains(QStringLiteral("Ширина")));
}

void TestLibraries::groupParamsPasteAndApostrophe()
{
    FGroupParams dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    // The line feed at the end opens a second, empty line. With the trailing row that was there
    // already the table then has 1 + 2 = 3 rows.
    QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\n"));
    actionNamed(&dialog, "pasteAction")->trigger();
    QCOMPARE(view->model()->rowCount(), 3);
    // The pasted fields map to columns by position: "a" falls on the key column 0, so "b" and "c"
    // are found in columns 1 and 2.
    QCOMPARE(text(view, 0, 1), QStringLiteral("b"));
    QCOMPARE(text(view, 0, 2), QStringLiteral("c"));
    QCOMPARE(text(view, 1, 1), QString());
    // An apostrophe ends an SQL literal unless it is doubled, so this text gets through a save
    // only when the statement is built with that in mind.
    typeIntoCell(view, 1, 1, QStringLiteral("д'Артаньян"));
    // Copy carries the keys, cut the row positions.
    selectRow(view, 0);
    actionNamed(&dialog, "copyAction")->trigger();
    // Fields are joined by tabs and rows by line feeds, so a single copied row has no line feed at
    // its end.
    QCOMPARE(QApplication::clipboard()->text(), text(view, 0, 0) + QStringLiteral("\tb\tc"));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QCOMPARE(rows(QStringLiteral("SELECT ParName, ParPromt FROM GroupParam ORDER BY id")),
             (QStringList{QStringLiteral("b|c"), QStringLiteral("д'Артаньян|")}));
}

// A new dialog shows its table with no row selected, so the delete action has nothing to work on
// and must say so. The answer is queued before the trigger, because the box blocks until it is
// closed.
void TestLibraries::groupParamsDeleteWithoutSelection()
{
    FGroupParams dialog;
    dialog.show();
    brvtest::DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    actionNamed(&dialog, "deleteAction")->trigger();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Нет выделенных строк для удаления из базы данных.")});
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Информация")});
}

void TestLibraries::groupParamsEscapeAfterEditAsks()
{
    // Created with new so that the test can destroy it, and with it the settings connection it
    // holds, before it looks into the database.
    auto *dialog = new FGroupParams;
    dialog->show();
    auto *view = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
    typeIntoCell(view, 0, 1, QStringLiteral("Высота"));
    brvtest::DialogAnswerer answers;
    answers.button(QMessageBox::Discard);
    // The cell's editor is closed by now, so the view has no use for Escape and the key goes on to
    // the dialog, whose reject() puts the question first. Discard then closes it without writing
    // the row.
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), brvtest::kPatienceMs);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Были внесены изменения в настройках групповых параметров.\nСохранить их?")});
    delete dialog;
    QCOMPARE(rows(QStringLiteral("SELECT * FROM GroupParam")), QStringList());
}

// The user changes ParName, column 1, to "Высота" in each row; theirColumn tells what the other
// program changes. NoButton means that no question may come: with different columns both changes
// end up in the row. On the same cell, No keeps their "Глубина" and Yes writes "Высота" over it.
void TestLibraries::groupParamsKeepAnotherProgramsEdits_data()
{
    QTest::addColumn<int>("theirColumn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("another column") << 2 << int(QMessageBox::NoButton) << QStringLiteral("Высота|их описание");
    QTest::newRow("the same cell, theirs kept") << 1 << int(QMessageBox::No) << QStringLiteral("Глубина|Ширина фасада");
    QTest::newRow("the same cell, mine written") << 1 << int(QMessageBox::Yes) << QStringLiteral("Высота|Ширина фасада");
}

// Another editor of the installation changes the row while this one has it open: a save
// writes only the cell the user changed, guarded by what it read, and asks only where both
// changed the same.
void TestLibraries::groupParamsKeepAnotherProgramsEdits()
{
    QFETCH(int, theirColumn);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    // Inserted before the dialog is created, so that the editor reads "Ширина" as the stored value
    // it later compares with.
    exec(QStringLiteral("INSERT INTO GroupParam (id, ParName, ParPromt) VALUES (1, 'Ширина', 'Ширина фасада')"));
    FGroupParams dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    typeIntoCell(view, 0, 1, QStringLiteral("Высота"));
    // The order is the point here: the foreign change comes after the editor has read the row and
    // before it saves.
    exec(theirColumn == 2 ? QStringLiteral("UPDATE GroupParam SET ParPromt = 'их описание' WHERE id = 1")
                          : QStringLiteral("UPDATE GroupParam SET ParName = 'Глубина' WHERE id = 1"));
    brvtest::DialogAnswerer answers;
    if (answer != int(QMessageBox::NoButton))
        answers.button(QMessageBox::StandardButton(answer));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    // Zero boxes are expected for the other column: a question there would ask the user about a
    // conflict that does not exist.
    QCOMPARE(answers.count(), answer == int(QMessageBox::NoButton) ? 0 : 1);
    if (answers.count() > 0) {
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Настройки изменены")});
        // The question names the row by the text the user sees in it now, the edited "Высота", and
        // neither by what was read nor by what the other program stored.
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Групповые параметры «Высота»")),
                 qPrintable(answers.texts().value(0)));
    }
    QCOMPARE(rows(QStringLiteral("SELECT ParName, ParPromt FROM GroupParam")), QStringList{stored});
}

// Another editor of the installation adds a row under the key this one took for its own new
// row: the save stores this one's under the next free key, and both stay.
void TestLibraries::groupParamsNewRowsOfTwoEditorsAreKept()
{
    FGroupParams dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    typeIntoCell(view, 0, 1, QStringLiteral("Высота"));
    // The key is read after typing, when the trailing row has become a new one and has its key. If
    // it is 1, the foreign row takes 1 as well and the save must store "Высота" under 2.
    const QString taken = text(view, 0, 0);
    exec(QStringLiteral("INSERT INTO GroupParam (id, ParName, ParPromt) VALUES (%1, 'Глубина', 'их')").arg(taken));
    brvtest::DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok}); // a box nobody expects is answered, and seen below
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(rows(QStringLiteral("SELECT id, ParName FROM GroupParam ORDER BY id")),
             (QStringList{taken + QStringLiteral("|Глубина"), QString::number(taken.toInt() + 1) + QStringLiteral("|Высота")}));
}

// Rows come and go while the editor in the cell is still open. The first letter turns the trailing
// row into a new one, and deleting that letter makes it empty again, which takes it away.
void TestLibraries::groupParamsTypedThenClearedLeavesTable()
{
    FGroupParams dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    const QModelIndex cell = view->model()->index(0, 1);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = view->findChild<QLineEdit *>();
    typeChars(editor, QStringLiteral("x"));
    QCOMPARE(view->model()->rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(view->model()->rowCount(), 1);
    QTest::keyClick(editor, Qt::Key_Tab);
    // Both steps stay recorded, the insertion and the deletion of the same row. Run one after the
    // other in the save, they leave the table as it was.
    QCOMPARE(dialog.pendingStatements().size(), 2);
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QCOMPARE(rows(QStringLiteral("SELECT * FROM GroupParam")), QStringList());
}

void TestLibraries::libraryThroughCommandRebuildsCache()
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), brvtest::kPatienceMs);
        auto *dialog = qobject_cast<FLibraryMaterials *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = true;
        // The dialog speaks in category numbers: position 1, set in init(), is the category
        // numbered 5.
        QCOMPARE(dialog->currentCategory(), 5);
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("LibTable"));
        QCOMPARE(text(view, 0, 2), QStringLiteral("Бук"));
        typeIntoCell(view, 0, 2, QStringLiteral("Бук светлый"));
        dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    m_editor.facade->executeLine(QStringLiteral("protoMaterials"));
    QVERIFY(shown);
    // The cache was empty at the start. Both materials are checked because the dialog showed
    // category 5 alone: 101 belongs to category 7, so the cache has to cover the whole table and
    // not just the rows on screen.
    QVERIFY(libraryMaterial(100));
    QCOMPARE(libraryMaterial(100)->name, QStringLiteral("Бук светлый"));
    QCOMPARE(libraryMaterial(100)->look.material, 3);
    QCOMPARE(libraryMaterial(101)->name, QStringLiteral("Гранит"));
}

void TestLibraries::libraryStoresScaleAndRelativeTexture()
{
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(Qt::darkYellow);
    // The file lies directly in the textures folder, so the path to be stored shrinks to the bare
    // name "oak.png".
    const QString inside = texturesFolder() + QStringLiteral("oak.png");
    QVERIFY(texture.save(inside));
    FLibraryMaterials dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("LibTable"));
    typeIntoCell(view, 0, 9, QStringLiteral("0.1234567"));
    brvtest::DialogAnswerer answers;
    answers.file(inside);
    // The signal is emitted directly, as a click on the cell would do. Column 7 is the picture
    // cell that opens the file dialog, and the chosen name goes into column 8.
    view->clicked(view->model()->index(0, 7));
    QCOMPARE(text(view, 0, 8), QStringLiteral("oak.png"));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    // The scale is written with six significant digits, so 0.1234567 arrives as 0.123457.
    QCOMPARE(rows(QStringLiteral("SELECT text, scalex FROM LibraryMaterials WHERE id = 1")),
             QStringList{QStringLiteral("oak.png|0.123457")});
    QCOMPARE(libraryMaterial(100)->look.textureFile, QStringLiteral("oak.png"));
}

void TestLibraries::libraryRefusesFileWithoutSuffix()
{
    // The file is really created, if empty, so that its missing suffix is the one thing the editor
    // can object to and not a path that leads nowhere.
    const QString bare = appFolder() + QStringLiteral("/texture");
    QFile file(bare);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FLibraryMaterials dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("LibTable"));
    brvtest::DialogAnswerer answers;
    // Two answers in this order: the file for the file dialog, then Close for the message that
    // refuses it.
    answers.file(bare).button(QMessageBox::Close);
    view->clicked(view->model()->index(0, 7));
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, brvtest::kPatienceMs);
    QCOMPARE(answers.texts().last(), QStringLiteral("Неверный формат файла"));
    QCOMPARE(text(view, 0, 8), QString());
}

void TestLibraries::libraryFailedSaveKeepsEditsAndCache()
{
    // A marked entry in the cache. After the failed save the test compares the pointer as well as
    // the name, so an entry rebuilt with equal contents would be noticed too.
    auto *kept = new ObjectMaterial;
    kept->name = QStringLiteral("до правки");
    setLibraryMaterial(kept, 100);
    auto *dialog = new FLibraryMaterials;
    dialog->show();
    auto *view = dialog->findChild<QTableView *>(QStringLiteral("LibTable"));
    typeIntoCell(view, 0, 2, QStringLiteral("Бук тёмный"));
    // Another program renames the table meanwhile: the save fails.
    exec(QStringLiteral("ALTER TABLE LibraryMaterials RENAME TO Gone"));
    brvtest::DialogAnswerer answers;
    // How many boxes a failed save shows is left open, so one answer serves for them all and the
    // check below asks for at least one.
    answers.always(QMessageBox::Ok);
    dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(answers.count() >= 1, brvtest::kPatienceMs);
    QVERIFY(dialog->isVisible());
    QCOMPARE(text(view, 0, 2), QStringLiteral("Бук тёмный"));
    QCOMPARE(libraryMaterial(100), kept);
    QCOMPARE(kept->name, QStringLiteral("до правки"));
    // Once the table is back, the same edits are saved.
    exec(QStringLiteral("ALTER TABLE Gone RENAME TO LibraryMaterials"));
    // The edits must have outlived the failure: nothing is typed again before this second save.
    // From here on the test asks the cache for material 100 anew and no longer uses kept, because
    // a successful save rebuilds the cache.
    dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(rows(QStringLiteral("SELECT name FROM LibraryMaterials WHERE id = 1")), QStringList{"Бук тёмный"});
    QCOMPARE(libraryMaterial(100)->name, QStringLiteral("Бук тёмный"));
    delete dialog;
}

void TestLibraries::libraryCategorySwitchSavesShown()
{
    FLibraryMaterials dialog;
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("LibTable"));
    // Category 5 has one material, so row 1 is the trailing row, and the name turns it into a new
    // material. The number typed next replaces whatever number the new row was given.
    typeIntoCell(view, 1, 2, QStringLiteral("Ясень"));
    typeIntoCell(view, 1, 1, QStringLiteral("102"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("categoryCombo"));
    QCOMPARE(combo->count(), 4); // two categories, the separator, "Настроить категории..."
    // Setting the index from code does not emit activated, the signal for a choice made by the
    // user, so the test calls the slot itself afterwards.
    combo->setCurrentIndex(1);
    dialog.comboSelect(1);
    QCOMPARE(dialog.currentCategory(), 7);
    QCOMPARE(int(currentMaterialCategory()), 2);
    QCOMPARE(text(view, 0, 2), QStringLiteral("Гранит"));
    // "Ясень" must be stored under category 5, the one that was shown when it was typed, although
    // the dialog has moved on to 7. The save therefore has to come before the switch.
    QCOMPARE(rows(QStringLiteral("SELECT number, category, name FROM LibraryMaterials ORDER BY number")),
             (QStringList{"100|5|Бук", "101|7|Гранит", "102|5|Ясень"}));
}

// An editor can be without a category from the start, or lose the last one while it is open. The
// second way also has to clear a table that was already showing rows.
void TestLibraries::libraryWithoutCategoryIgnoresRowActions_data()
{
    QTest::addColumn<bool>("deletedWhileOpen");
    QTest::newRow("no category at the start") << false;
    QTest::newRow("every category deleted in the categories editor") << true;
}

// Without a category the table shows nothing: copy, cut, delete and paste, from the tool
// button's menu or by their keys, do nothing, and the library stays as it was.
void TestLibraries::libraryWithoutCategoryIgnoresRowActions()
{
    QFETCH(bool, deletedWhileOpen);
    if (!deletedWhileOpen) {
        // Removed from both the database and the cached list, since either one left behind could
        // still offer a category.
        exec(QStringLiteral("DELETE FROM LibraryCategory"));
        clearLibraryCategories();
    }
    const QStringList materials = rows(QStringLiteral("SELECT * FROM LibraryMaterials ORDER BY id"));
    FLibraryMaterials dialog;
    dialog.show();
    // Key shortcuts work in the active window only. The keys sent further down would do nothing in
    // an inactive one, and the test would pass without having tried them.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, brvtest::kPatienceMs));
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("LibTable"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("categoryCombo"));
    if (deletedWhileOpen) {
        // "Настроить категории...": every category selected and cut away, then "Закрыть".
        bool edited = false;
        // The categories editor opens modally from within comboSelect, so its steps are queued
        // before that call. The wait asks for its exact type, because a modal widget of another
        // kind must not be taken for it.
        QTimer::singleShot(0, [&edited] {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<FLibraryCategory *>(QApplication::activeModalWidget()), brvtest::kPatienceMs);
            auto *categories = QApplication::activeModalWidget();
            actionNamed(categories, "actionSelectAll")->trigger();
            actionNamed(categories, "cutAction")->trigger();
            categories->findChild<QPushButton *>(QStringLiteral("Close"))->click();
            edited = true;
        });
        combo->setCurrentIndex(combo->count() - 1);
        dialog.comboSelect(combo->count() - 1);
        QVERIFY(edited);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM LibraryCategory")), QStringList{"0"});
    }
    QCOMPARE(combo->count(), 2); // the separator and "Настроить категории..."
    QCOMPARE(dialog.currentCategory(), -1);
    // The view may have no model at all when there is no category, and that counts as no rows.
    const auto shownRows = [view] { return view->model() ? view->model()->rowCount() : 0; };
    QCOMPARE(shownRows(), 0);

    // A line that a paste could accept, with a key, a number and a name. It serves twice: a paste
    // that worked would add a row, and a copy or cut that worked would replace the text.
    QApplication::clipboard()->setText(QStringLiteral("9\t200\tВставка"));
    brvtest::DialogAnswerer answers;
    // A question that should not come is answered with Yes, so it cannot hang the test. An action
    // that waited for consent would then go through and be noticed, and the count of boxes has to
    // stay 0.
    answers.always(QMessageBox::Yes);
    for (const char *name : {"actionSelectAll", "copyAction", "cutAction", "deleteAction", "pasteAction", "findAction"})
        actionNamed(&dialog, name)->trigger();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("9\t200\tВставка"));
    QCOMPARE(dialog.pendingStatements(), QStringList());
    QCOMPARE(shownRows(), 0);
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rows(QStringLiteral("SELECT * FROM LibraryMaterials ORDER BY id")), materials);
}

namespace {

// Answers the categories editor that the material library editor opens modally.
void onCategoryEditor(const std::function<void(QDialog *, QTableView *)> &edit, bool *shown)
{
    QTimer::singleShot(0, [edit, shown] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QDialog *>(QApplication::activeModalWidget()), brvtest::kPatienceMs);
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QCOMPARE(dialog->objectName(), QStringLiteral("FLibraryCategory"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Категории материалов"));
        *shown = true;
        edit(dialog, dialog->findChild<QTableView *>(QStringLiteral("tableView")));
    });
}

// The separator counts as an entry and contributes an empty text, so callers cut the list down to
// the categories before they compare.
QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

void TestLibraries::categoriesRenamedAndAdded()
{
    FLibraryMaterials dialog;
    dialog.show();
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("categoryCombo"));
    bool shown = false;
    onCategoryEditor([](QDialog *categories, QTableView *view) {
        QCOMPARE(text(view, 0, 2), QStringLiteral("Дерево"));
        // Quotes at the end as well as inside: the last one stands right before the closing quote
        // of the SQL literal.
        typeIntoCell(view, 0, 2, QStringLiteral("Древесина 'светлая'"));
        // The trailing row becomes a new category; a number with a sign is refused with a word,
        // never stored without it.
        {
            brvtest::DialogAnswerer answers;
            answers.button(QMessageBox::Ok);
            // With two categories the rows 0 and 1 are stored ones, and 2 is the trailing row.
            typeIntoCell(view, 2, 1, QStringLiteral("-3"));
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(answers.texts().first().contains(QStringLiteral("«-3» вне допустимых пределов")),
                     qPrintable(answers.texts().first()));
        }
        QCOMPARE(text(view, 2, 1), QString());
        typeIntoCell(view, 2, 1, QStringLiteral("3"));
        typeIntoCell(view, 2, 2, QStringLiteral("Металл"));
        categories->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    }, &shown);
    combo->setCurrentIndex(combo->count() - 1);
    dialog.comboSelect(combo->count() - 1);
    QVERIFY(shown);
    QCOMPARE(rows(QStringLiteral("SELECT number, name FROM LibraryCategory ORDER BY number")),
             (QStringList{"3|Металл", "5|Древесина 'светлая'", "7|Камень"}));
    // The map the program works with must match the table: the new number 3 is in it, and 5 has
    // its new name.
    QCOMPARE(libraryCategories(), (QMap<int, QString>{{3, QStringLiteral("Металл")},
                                                       {5, QStringLiteral("Древесина 'светлая'")},
                                                       {7, QStringLiteral("Камень")}}));
    // The material library lists them in number order at once.
    QCOMPARE(comboTexts(combo).mid(0, 3), (QStringList{"Металл", "Древесина 'светлая'", "Камень"}));
}

void TestLibraries::categoriesDiscarded()
{
    FLibraryMaterials dialog;
    dialog.show();
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("categoryCombo"));
    bool shown = false;
    // Filled inside the lambda and compared after it, once the categories editor is gone. The
    // capture by reference holds because comboSelect does not return before that editor is closed.
    QStringList questions;
    onCategoryEditor([&questions](QDialog *categories, QTableView *view) {
        typeIntoCell(view, 1, 2, QStringLiteral("Мрамор"));
        // The dialog owns the answerer, so it goes away together with it. The texts are copied out
        // right after close(), while both still exist.
        brvtest::DialogAnswerer *answers = new brvtest::DialogAnswerer(categories);
        answers->button(QMessageBox::Discard);
        categories->close();
        questions = answers->texts();
    }, &shown);
    combo->setCurrentIndex(combo->count() - 1);
    dialog.comboSelect(combo->count() - 1);
    QVERIFY(shown);
    QCOMPARE(questions, QStringList{"Были внесены изменения в категории библиотечных материалов.\nСохранить их?"});
    QCOMPARE(rows(QStringLiteral("SELECT number, name FROM LibraryCategory ORDER BY number")),
             (QStringList{"5|Дерево", "7|Камень"}));
    QCOMPARE(libraryCategories(), (QMap<int, QString>{{5, QStringLiteral("Дерево")}, {7, QStringLiteral("Камень")}}));
    QCOMPARE(comboTexts(combo).mid(0, 2), (QStringList{"Дерево", "Камень"}));
}

void TestLibraries::swatchesOfColourAndTexture()
{
    QImage texture(32, 32, QImage::Format_RGB32);
    // One plain colour, so whichever point of the scaled picture is read, the value is the same.
    texture.fill(QColor(20, 120, 220));
    QVERIFY(texture.save(texturesFolder() + QStringLiteral("blue.png")));
    exec(QStringLiteral("UPDATE LibraryMaterials SET text = 'blue.png' WHERE id = 1"));
    // This material lacks both things a swatch is painted from: its red is NULL, so it has no full
    // colour, and its picture file does not exist. It belongs to category 5 and so appears as row
    // 1.
    exec(QStringLiteral("INSERT INTO LibraryMaterials (id, number, category, name, colorreg, colorgreen, colorblue, "
                        "material, text, scalex, scaley, repeatex, repeatey, autorepeat, modulate) VALUES "
                        "(3, 102, 5, 'Без цвета', NULL, 10, 10, 3, 'missing.png', 1, 1, 1, 1, 0, 0)"));
    FLibraryMaterials dialog;
    // Wide enough for the colour and picture columns to lie inside the viewport, since just the
    // visible part is grabbed.
    dialog.resize(1000, 400);
    dialog.show();
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("LibTable"));
    // A selected or current cell is painted with a highlight, which would change the colours read
    // below.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    const QImage picture = view->viewport()->grab().toImage();
    const auto cell = [&](int row, int column) { return view->visualRect(view->model()->index(row, column)); };
    const auto centre = [&](int row, int column) { return picture.pixelColor(cell(row, column).center() - QPoint(2, 2)); };
    // Beside the swatch's square, in the same cell.
    const auto beside = [&](int row, int column) {
        return picture.pixelColor(cell(row, column).left() + 2, cell(row, column).center().y() - 2);
    };
    // In a narrower cell the point beside the swatch and the point at its centre could both fall
    // on the swatch, and the comparison would prove nothing.
    QVERIFY(cell(0, 3).width() >= 24 && cell(0, 7).width() >= 24);
    QCOMPARE(text(view, 0, 2), QStringLiteral("Бук"));
    QCOMPARE(centre(0, 3), QColor(200, 150, 100)); // the colour of the row
    QCOMPARE(centre(0, 7), QColor(20, 120, 220));  // the picture named in the row
    QCOMPARE(text(view, 1, 2), QStringLiteral("Без цвета"));
    // Compared with the cell's own background and not with a fixed colour, so the check does not
    // depend on the style or on alternating rows.
    QCOMPARE(centre(1, 3), beside(1, 3));           // no red: no swatch
    QCOMPARE(centre(1, 7), beside(1, 7));           // a picture that cannot be read: its frame only
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it. The members defined below belong to the same run: their place does not matter, as the
// order of the tests follows the declarations.
QTEST_MAIN(TestLibraries)
#include "tst_libraries.moc"

void TestLibraries::baseSystemRow_data()
{
    // A component from 0 to 1 becomes a whole number from 0 to 255 with the fraction cut off: 0.5
    // * 255 = 127.5 gives 127, not 128.
    QTest::addColumn<double>("component");
    QTest::addColumn<QString>("stored");
    QTest::newRow("one") << 1.0 << "255";
    QTest::newRow("half") << 0.5 << "127";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestLibraries::baseSystemRow()
{
    QFETCH(double, component);
    QFETCH(QString, stored);
    Graphic3d_MaterialAspect aspect;
    // Ambient and emissive are set to black, which has to switch these two reflections off.
    // Together with the lit diffuse and specular colours this gives the modes "0110".
    aspect.SetAmbientColor(Quantity_Color(0.0, 0.0, 0.0, Quantity_TOC_RGB));
    aspect.SetEmissiveColor(Quantity_Color(0.0, 0.0, 0.0, Quantity_TOC_RGB));
    aspect.SetDiffuseColor(Quantity_Color(component, 1.0, 0.5, Quantity_TOC_RGB));
    aspect.SetSpecularColor(Quantity_Color(0.2, 0.2, 0.2, Quantity_TOC_RGB));
    aspect.SetMaterialType(Graphic3d_MATERIAL_PHYSIC);
    const QStringList row = FBaseMaterials::systemRow(7, QStringLiteral("Хром"), aspect);
    QCOMPARE(row.size(), 24);
    // The key in column 0 and the number in column 1 are the same for a built-in material.
    QCOMPARE(row.at(0), QStringLiteral("7"));
    QCOMPARE(row.at(1), QStringLiteral("7"));
    QCOMPARE(row.at(5), stored);
    QCOMPARE(row.at(6), QStringLiteral("255"));
    QCOMPARE(row.at(7), QStringLiteral("127"));
    // Only the diffuse and specular reflections are on.
    QCOMPARE(row.at(20), QStringLiteral("0110"));
    QCOMPARE(row.at(21), QStringLiteral("1"));
    QCOMPARE(row.at(23), QStringLiteral("Хром"));
}

void TestLibraries::baseMaterialsThroughCommand()
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), brvtest::kPatienceMs);
        auto *dialog = qobject_cast<FBaseMaterials *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Базовые материалы"));
        auto *system = dialog->findChild<QTableView *>(QStringLiteral("sysView"));
        auto *user = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
        // The built-in materials take the numbers 0 to 18, each in the row of the same number, so
        // the first number left for a user's material is 19.
        QCOMPARE(system->model()->rowCount(), 19);
        for (int row = 0; row < 19; ++row) {
            QCOMPARE(text(system, row, 1), QString::number(row));
            QCOMPARE(text(system, row, 23), materialTable()->materialNames.at(row));
        }
        QCOMPARE(user->model()->rowCount(), 1);
        // The built-in table shows the number and the name. The other columns are hidden but still
        // filled, and a copied row takes its values from them.
        for (int column = 0; column < 24; ++column)
            QCOMPARE(system->isColumnHidden(column), column != 1 && column != 23);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ambColor"))->property("color").value<QColor>(),
                 QColor(190, 190, 190));
        QVERIFY(!dialog->findChild<QGroupBox *>(QStringLiteral("difBox"))->isEnabled());
        // A system row, then a user row: the panel becomes editable.
        system->setCurrentIndex(system->model()->index(3, 1));
        QVERIFY(!dialog->findChild<QGroupBox *>(QStringLiteral("difBox"))->isEnabled());
        typeIntoCell(user, 0, 23, QStringLiteral("Лак д'Арт"));
        QVERIFY(dialog->findChild<QGroupBox *>(QStringLiteral("difBox"))->isEnabled());
        QCOMPARE(user->model()->rowCount(), 2);
        dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    m_editor.facade->executeLine(QStringLiteral("mainMaterials"));
    QVERIFY(shown);
    // A material typed without a number takes the first free one, never a built-in's.
    QCOMPARE(rows(QStringLiteral("SELECT number, materialName FROM BaseMaterials")),
             QStringList{QStringLiteral("19|Лак д'Арт")});
    QVERIFY(materialTable()->materialAspects.contains(19));
    // Compared by its beginning, as the table may keep the name with something after it.
    QVERIFY(materialTable()->materialNames.value(19).startsWith(QStringLiteral("Лак д'Арт")));
}

void TestLibraries::baseColourBeforeRowRefused()
{
    FBaseMaterials dialog;
    dialog.show();
    auto *swatch = dialog.findChild<QLabel *>(QStringLiteral("ambColor"));
    brvtest::DialogAnswerer answers;
    // The colour dialog comes first and is accepted; the refusal follows as a second box. The
    // swatch must keep its colour although a new one was chosen.
    answers.accept().button(QMessageBox::Ok);
    QTest::mousePress(swatch, Qt::LeftButton);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.titles().last(), QStringLiteral("Нельзя редактировать системные материалы"));
    QCOMPARE(swatch->property("color").value<QColor>(), QColor(190, 190, 190));
}

void TestLibraries::basePastedSystemRowGetsNewNumber()
{
    exec(QStringLiteral("INSERT INTO BaseMaterials (id, number, materialName, MaterialType) VALUES (1, 25, 'Свой', 1)"));
    FBaseMaterials dialog;
    dialog.show();
    auto *system = dialog.findChild<QTableView *>(QStringLiteral("sysView"));
    auto *user = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    system->selectRow(7);
    actionNamed(&dialog, "copySysAction")->trigger();
    QVERIFY(QApplication::clipboard()->text().endsWith(materialTable()->materialNames.at(7)));
    // Split by tabs, so that copied.at(i) is the field of column i in the checks below.
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\t'));
    actionNamed(&dialog, "pasteAction")->trigger();
    QCOMPARE(user->model()->rowCount(), 3);
    // The copy cannot keep the number 7, which a built-in material has. It gets the one after the
    // user's 25.
    QCOMPARE(text(user, 1, 1), QStringLiteral("26"));
    // Starts at column 2, as the key and the number are the two fields a copy must not share with
    // its source.
    for (int column = 2; column < 24; ++column)
        QCOMPARE(text(user, 1, column), copied.at(column));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QCOMPARE(rows(QStringLiteral("SELECT number, colordifred, ReflectionMode, materialName FROM BaseMaterials "
                                 "ORDER BY id")),
             (QStringList{QStringLiteral("25|||Свой"),
                          QStringLiteral("26|%1|%2|%3").arg(copied.at(5), copied.at(20), copied.at(23))}));
    // The material table knows the copy at once, shaded as the built-in one.
    QVERIFY(materialTable()->materialAspects.contains(26));
    const Graphic3d_MaterialAspect original = materialTable()->materialAspects.value(7);
    const Graphic3d_MaterialAspect copy = materialTable()->materialAspects.value(26);
    // Compared in steps of 1/255, because a row stores whole numbers from 0 to 255 and the finer
    // fraction does not survive the copy.
    QCOMPARE(int(copy.DiffuseColor().Red() * 255), int(original.DiffuseColor().Red() * 255));
    QCOMPARE(copy.ReflectionMode(Graphic3d_TOR_SPECULAR), original.ReflectionMode(Graphic3d_TOR_SPECULAR));
}

void TestLibraries::baseSystemNumberRefused()
{
    FBaseMaterials dialog;
    dialog.show();
    auto *user = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    typeIntoCell(user, 0, 23, QStringLiteral("Мой"));
    // Replaces the number the new row was given by one from the built-in range 0 to 18, which the
    // check before the save has to refuse.
    typeIntoCell(user, 0, 1, QStringLiteral("5"));
    brvtest::DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.texts().first().contains(QStringLiteral("Мой")));
    QVERIFY(dialog.isVisible());
    // The refusal comes before the first statement is run, so the table is still empty, and the
    // dialog stays open for the number to be corrected.
    QVERIFY(rows(QStringLiteral("SELECT number FROM BaseMaterials")).isEmpty());
    typeIntoCell(user, 0, 1, QStringLiteral("40"));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rows(QStringLiteral("SELECT number, materialName FROM BaseMaterials")),
             QStringList{QStringLiteral("40|Мой")});
}

void TestLibraries::baseCoefficientsAndSliders()
{
    // The first material has the diffuse reflection on and a nonzero ambient coefficient with its
    // reflection off, which shows whether a value that is switched off survives. The second has no
    // modes at all.
    exec(QStringLiteral("INSERT INTO BaseMaterials (id, number, ambient, diffuse, ReflectionMode, MaterialType, "
                        "materialName) VALUES (1, 30, 0.5, 0.25, '0100', 0, 'А'), (2, 31, 0, 0, '', 0, 'Б')"));
    FBaseMaterials dialog;
    dialog.show();
    auto *user = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    user->setCurrentIndex(user->model()->index(0, 23));
    // The diffuse group is on, the ambient one off (its fields do not take keys).
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("difCoef"));
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("difSlider"));
    QVERIFY(dialog.findChild<QGroupBox *>(QStringLiteral("difBox"))->isChecked());
    QVERIFY(!dialog.findChild<QGroupBox *>(QStringLiteral("ambBox"))->isChecked());
    QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("ambCoef"))->isEnabled());
    // The field shows a decimal comma, while the table and the database keep a point.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("ambCoef"))->text(), QStringLiteral("0,5"));
    QCOMPARE(edit->text(), QStringLiteral("0,25"));
    // The slider counts hundredths: 0.25 is 25.
    QCOMPARE(slider->value(), 25);
    // No key is dropped while typing: a text that is no coefficient of 0 to 1 is refused
    // when the edit ends, and the field shows its value again.
    edit->setFocus();
    // Puts the cursor at the end without selecting, so that the typed letter follows the number
    // and does not replace it.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), QStringLiteral("0,25x"));
    QCOMPARE(slider->value(), 25);
    {
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok).button(QMessageBox::Ok);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("«0,25x» не число")), qPrintable(answers.texts().first()));
        QCOMPARE(edit->text(), QStringLiteral("0,25"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1.5"));
        QCOMPARE(edit->text(), QStringLiteral("1.5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().last().contains(QStringLiteral("«1.5» вне допустимых пределов. Допустимо число от 0 до 1.")),
                 qPrintable(answers.texts().last()));
        QCOMPARE(edit->text(), QStringLiteral("0,25"));
        QCOMPARE(slider->value(), 25);
    }
    // A decimal comma moves the slider as it is typed.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0,29"));
    // 0.29 * 100 is slightly below 29 in binary floating point, so the value has to be rounded:
    // cutting off the fraction would give 28, and the slider would in turn change the field.
    QCOMPARE(slider->value(), 29);
    QCOMPARE(edit->text(), QStringLiteral("0,29"));
    // So does an exponent, as the field has always read one; the slider it moved writes the
    // field anew.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3,1e-1"));
    QCOMPARE(slider->value(), 31);
    QCOMPARE(edit->text(), QStringLiteral("0,31"));
    slider->setValue(37);
    QCOMPARE(edit->text(), QStringLiteral("0,37"));
    // Moving to another row stores the panel into the row left; the modes cell of a user
    // row takes the modes dialog's answer.
    user->setCurrentIndex(user->model()->index(1, 23));
    QCOMPARE(text(user, 0, 14), QStringLiteral("0.5"));
    // The row that was left gets 0.37 from the panel, written with a point. Its ambient 0.5 comes
    // through unchanged, although that group is off.
    QCOMPARE(text(user, 0, 15), QStringLiteral("0.37"));
    QCOMPARE(edit->text(), QStringLiteral("0"));
    dialog.findChild<QPushButton *>(QStringLiteral("someView"))->click();
    // The button swaps the panel for the full table, so the modes column can be reached with the
    // mouse.
    QVERIFY(!user->isColumnHidden(20));
    QVERIFY(!dialog.findChild<QGroupBox *>(QStringLiteral("difBox"))->isVisible());
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SpecularDialog *>(QApplication::activeModalWidget()), brvtest::kPatienceMs);
        auto *modes = qobject_cast<SpecularDialog *>(QApplication::activeModalWidget());
        asked = true;
        modes->findChildren<QCheckBox *>().at(2)->setChecked(true);
        modes->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    const QModelIndex modesCell = user->model()->index(1, 20);
    // visualRect gives a place outside the viewport for a column that is scrolled away, and the
    // click would miss the cell.
    user->scrollTo(modesCell);
    QTest::mouseClick(user->viewport(), Qt::LeftButton, Qt::NoModifier, user->visualRect(modesCell).center());
    QVERIFY(asked);
    QCOMPARE(text(user, 1, 20), QStringLiteral("0010"));
    dialog.findChild<QPushButton *>(QStringLiteral("Close"))->click();
    // The modes dialog changed the second row alone; the first keeps its "0100" next to the
    // coefficient stored when the row was left.
    QCOMPARE(rows(QStringLiteral("SELECT ambient, diffuse, ReflectionMode FROM BaseMaterials ORDER BY id")),
             (QStringList{QStringLiteral("0.5|0.37|0100"), QStringLiteral("0|0|0010")}));
}
