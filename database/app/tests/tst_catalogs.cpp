/*
 * Drives the catalogue dialogs as a user would, by typing into cells, choosing from lists and
 * clicking buttons, then compares the stored rows and the editor's Settings.db with the expected
 * ones. Each test gets new databases with two prototype libraries, adds rows of its own where it
 * needs them before it opens a dialog, and gives the databases up in cleanup(). Modal windows are
 * answered by a DialogAnswerer, whose answers are queued in the order the windows will appear and
 * must be ready before the click that opens them.
 */
#include "database/app/fcatalogs.h"
#include "tests/support/patience.h"
#include "database/app/referencetable.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "programdatabases.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using brvtest::DialogAnswerer;

// The catalogues guide, its price modification groups and the model groups of a catalogue,
// on the databases the program creates.
class TestCatalogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sharedLibraryTicksAtOnceAndIsNotWritten();
    void catalogueWithoutLibraryStaysListed();
    void deletedCatalogueTakesItsVariantsNotItsGroups();
    void variantsStoredWithTheirCatalogue();
    void groupsNeedACurrentCatalogue();
    void groupsDialogOpensForTheStoredCatalogue();
    void tablesShowWhatWasStoredBeforeGroups();
    void modificationGroupsGetTheNextKey();
    void groupFolderMustBeInTheModelsFolder_data();
    void groupFolderMustBeInTheModelsFolder();
    void groupsCloseRewritesTheEditorsGroups();
    void groupsCloseBeforeTheEditorEverRan_data();
    void groupsCloseBeforeTheEditorEverRan();
    void groupsMoveSwapsNameAndPath();

private:
    QScopedPointer<ProgramDatabases> m_db;
};

void TestCatalogs::init()
{
    m_db.reset(new ProgramDatabases);
    QVERIFY(m_db->isValid());
    // Library 1 is shared (last column 1) and library 2 is not; the tests refer to them by these
    // keys and names.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO ProtoLib VALUES (1, 1, 'Кухни', '', '', 1)"),
                        QStringLiteral("INSERT INTO ProtoLib VALUES (2, 2, 'Шкафы', '', '', 0)")}));
}

void TestCatalogs::cleanup()
{
    // Widgets and models waiting in deleteLater() must be destroyed while the databases they use
    // are still open, so this goes before the reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

// Reads through EditRole, the value an editor would get, which can differ from the displayed text.
static QString cell(QTableView *view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::EditRole).toString();
}

void TestCatalogs::sharedLibraryTicksAtOnceAndIsNotWritten()
{
    FCatalogsGuide dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Каталоги"));
    QVERIFY(!dialog.Catalogs->isColumnHidden(0)); // the key stays visible
    brvtest::typeInto(dialog.Catalogs, 0, 2, QStringLiteral("Модерн"));
    // Column 6 chooses the library by name and column 7 shows its shared flag, so the flag has to
    // follow at once: 1 for Кухни, 0 for Шкафы, 1 again.
    brvtest::chooseInCell(dialog.Catalogs, 0, 6, QStringLiteral("Кухни"));
    QCOMPARE(cell(dialog.Catalogs, 0, 7), QStringLiteral("1"));
    brvtest::chooseInCell(dialog.Catalogs, 0, 6, QStringLiteral("Шкафы"));
    QCOMPARE(cell(dialog.Catalogs, 0, 7), QStringLiteral("0"));
    brvtest::chooseInCell(dialog.Catalogs, 0, 6, QStringLiteral("Кухни"));
    DialogAnswerer answers;
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT Name, PrototypeLibraryID FROM Catalogs")), QStringList{"Модерн|1"});
    // The flag belongs to the library, so both libraries keep the values init() gave them although
    // the tick moved with the choice.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT Share FROM ProtoLib ORDER BY ProtoLibID")), (QStringList{"1", "0"}));
}

void TestCatalogs::catalogueWithoutLibraryStaysListed()
{
    // Catalogue 3 leaves PrototypeLibraryID null, and a query that demanded a matching library
    // would lose its row. Three rows are expected: the two stored and the trailing one for a new
    // catalogue.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs (CatalogID, Sort, Name) VALUES (3, 1, 'Без библиотеки')"),
                        QStringLiteral("INSERT INTO Catalogs VALUES (4, 2, 'Кухни-2', '', '', '', 1)")}));
    FCatalogsGuide dialog;
    QCOMPARE(dialog.Catalogs->model()->rowCount(), 3);
    QCOMPARE(cell(dialog.Catalogs, 0, 2), QStringLiteral("Без библиотеки"));
    QCOMPARE(cell(dialog.Catalogs, 1, 7), QStringLiteral("1"));
}

void TestCatalogs::deletedCatalogueTakesItsVariantsNotItsGroups()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Catalogs VALUES (2, 2, 'Б', '', '', '', 2)"),
                        QStringLiteral("INSERT INTO CatalogModifications VALUES (1, 1, 1, 1, 'Дуб', 10)"),
                        QStringLiteral("INSERT INTO CatalogModifications VALUES (2, 2, 1, 1, 'Ясень', 5)"),
                        QStringLiteral("INSERT INTO Groups VALUES (1, 2, 'Фасады', 'fasad/')")}));
    FCatalogsGuide dialog;
    dialog.show();
    DialogAnswerer answers;
    // Yes confirms the first deletion, Ok closes the refusal of the second.
    answers.button(QMessageBox::Yes).button(QMessageBox::Ok);
    brvtest::selectRows(dialog.Catalogs, {0});
    dialog.deleteCatalogAction->trigger();
    // A catalogue whose model groups are still there is not deleted.
    brvtest::selectRows(dialog.Catalogs, {0});
    // With catalogue 1 gone, row 0 is catalogue 2, whose group 1 blocks the deletion. The refusal
    // comes without a question before it, hence two titles and not three.
    dialog.deleteCatalogAction->trigger();
    QCOMPARE(answers.titles(), (QStringList{"Подтверждение", "Удаление невозможно"}));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogID FROM Catalogs")), QStringList{"2"});
    // Variant 1 belonged to catalogue 1 and went with it; variant 2 stays with catalogue 2.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogModificationsID FROM CatalogModifications")), QStringList{"2"});
    QCOMPARE(m_db->rows(QStringLiteral("SELECT GroupID FROM Groups")), QStringList{"1"});
}

void TestCatalogs::variantsStoredWithTheirCatalogue()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Catalogs VALUES (2, 2, 'Б', '', '', '', 2)"),
                        QStringLiteral("INSERT INTO CatalogItemsMode VALUES (1, 1, 'Фасад')")}));
    FCatalogsGuide dialog;
    dialog.show();
    // The variants table follows the current catalogue, so row 1 (catalogue 2) has to be current
    // before anything is typed there.
    dialog.Catalogs->setCurrentIndex(dialog.Catalogs->model()->index(1, 2));
    brvtest::typeInto(dialog.CatalogModVar, 0, 4, QStringLiteral("Дуб"));
    // The mode is chosen by its name but stored as its key, so Фасад appears as 1 in the row
    // "2|1|Дуб|12.5".
    brvtest::chooseInCell(dialog.CatalogModVar, 0, 3, QStringLiteral("Фасад"));
    brvtest::typeInto(dialog.CatalogModVar, 0, 5, QStringLiteral("12.5"));
    dialog.Catalogs->setCurrentIndex(dialog.Catalogs->model()->index(0, 2)); // stores the variants left
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogID, CatalogItemsModeID, Name, Coeff FROM CatalogModifications")),
             QStringList{"2|1|Дуб|12.5"});
    dialog.close();
}

void TestCatalogs::groupsNeedACurrentCatalogue()
{
    FCatalogsGuide dialog;
    dialog.show();
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    // No row has been made current, so the button brings a message in place of the groups window.
    QTest::mouseClick(dialog.BGroup, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Выберите каталог"});
    QCOMPARE(answers.texts(), QStringList{"Выберите необходимый каталог из списка."});
}

void TestCatalogs::groupsDialogOpensForTheStoredCatalogue()
{
    FCatalogsGuide dialog;
    dialog.show();
    brvtest::typeInto(dialog.Catalogs, 0, 2, QStringLiteral("Новый"));
    dialog.Catalogs->setCurrentIndex(dialog.Catalogs->model()->index(0, 2));
    DialogAnswerer answers;
    // Rejecting closes the groups window at once; what is tested is the state it leaves behind.
    answers.reject();
    QTest::mouseClick(dialog.BGroup, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Группы моделей текущего каталога"});
    // The new catalogue was stored before its groups were opened, and is shown as stored.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogID, Name FROM Catalogs")), QStringList{"1|Новый"});
    QCOMPARE(cell(dialog.Catalogs, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(dialog.Catalogs, 0, 2), QStringLiteral("Новый"));
    QCOMPARE(dialog.Catalogs->currentIndex().row(), 0);
}

void TestCatalogs::tablesShowWhatWasStoredBeforeGroups()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)")}));
    FCatalogsGuide dialog;
    dialog.show();
    brvtest::typeInto(dialog.Catalogs, 0, 2, QStringLiteral("Б"));
    brvtest::typeInto(dialog.Catalogs, 0, 1, QStringLiteral("5"));
    brvtest::typeInto(dialog.Catalogs, 1, 2, QStringLiteral("Новый"));
    // Sort 2 comes before the 5 given to Б, so the reload moves the new catalogue from row 1 to
    // row 0, with its variants and the current row following it.
    brvtest::typeInto(dialog.Catalogs, 1, 1, QStringLiteral("2"));
    dialog.Catalogs->setCurrentIndex(dialog.Catalogs->model()->index(1, 2));
    brvtest::typeInto(dialog.CatalogModVar, 0, 4, QStringLiteral("Дуб"));
    DialogAnswerer answers;
    answers.reject();
    QTest::mouseClick(dialog.BGroup, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Группы моделей текущего каталога"});
    // Both tables show the stored rows with their keys, in their new order; the new
    // catalogue stays current.
    QCOMPARE(brvtest::columnTexts(dialog.Catalogs, 0), (QStringList{"2", "1", "3"}));
    QCOMPARE(brvtest::columnTexts(dialog.Catalogs, 2), (QStringList{"Новый", "Б", ""}));
    QCOMPARE(dialog.Catalogs->currentIndex().row(), 0);
    QCOMPARE(brvtest::columnTexts(dialog.CatalogModVar, 4), (QStringList{"Дуб", ""}));
    // What is typed afterwards is stored over them, and nothing else.
    brvtest::typeInto(dialog.CatalogModVar, 0, 5, QStringLiteral("7"));
    brvtest::typeInto(dialog.Catalogs, 0, 3, QStringLiteral("Фабрика"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    // Firm went to catalogue 2 though it was typed in row 0: the row is matched to its new key,
    // not to its place before the reload.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogID, Name, Firm FROM Catalogs ORDER BY CatalogID")),
             (QStringList{"1|Б|", "2|Новый|Фабрика"}));
    // One row here means the second save updated the variant stored before the groups window
    // opened instead of adding it again.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CatalogID, Name, Coeff FROM CatalogModifications")),
             QStringList{"2|Дуб|7"});
}

void TestCatalogs::modificationGroupsGetTheNextKey()
{
    // The existing key 4 with a single row tells the next key (5) from a row count (2).
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CatalogItemsMode VALUES (4, 1, 'Фасад')")}));
    FCatalogModGr dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Группы ценовых модификаций"));
    brvtest::typeInto(dialog.tableView(), 1, 2, QStringLiteral("Корпус"));
    {
        // A sort number that is no number is refused, never stored as 0.
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        brvtest::typeInto(dialog.tableView(), 1, 1, QStringLiteral("abc"));
        // The message may come after the typing has returned, so the count is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    }
    // The refused text left the row usable: a proper number is accepted, and Close stores it under
    // key 5.
    brvtest::typeInto(dialog.tableView(), 1, 1, QStringLiteral("2"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM CatalogItemsMode ORDER BY CatalogItemsModeID")),
             (QStringList{"4|1|Фасад", "5|2|Корпус"}));
}

void TestCatalogs::groupFolderMustBeInTheModelsFolder_data()
{
    QTest::addColumn<QString>("folder"); // relative to the application folder
    QTest::addColumn<QString>("stored"); // empty: refused
    // The stored path is relative to the models folder and ends in a slash: models/kitchen becomes
    // "kitchen/".
    QTest::newRow("a folder inside") << "models/kitchen" << "kitchen/";
    QTest::newRow("a deeper folder") << "models/kitchen/doors" << "kitchen/doors/";
    // Taken relative to itself this folder leaves no path to store, and it is refused like one
    // outside.
    QTest::newRow("the models folder itself") << "models" << "";
    QTest::newRow("a folder outside") << "projects" << "";
}

void TestCatalogs::groupFolderMustBeInTheModelsFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Groups VALUES (1, 1, 'Фасады', 'old/')")}));
    // mkpath() makes models/kitchen on the way, and ProgramDatabases has already made models and
    // projects, so the four folders of the data rows exist.
    QVERIFY(QDir().mkpath(m_db->env().path(QStringLiteral("models/kitchen/doors"))));
    FCatalogGroups dialog(QStringLiteral("1"), QStringLiteral("А"));
    dialog.show();
    QCOMPARE(dialog.catName->text(), QStringLiteral("А"));
    QTableView *view = dialog.tableView();
    DialogAnswerer answers;
    answers.file(m_db->env().path(folder));
    // A refusal brings a message box after the folder dialog, which needs an answer of its own.
    if (stored.isEmpty())
        answers.button(QMessageBox::Ok);
    const QModelIndex more = view->model()->index(0, 4);
    QCOMPARE(more.data().toString(), QStringLiteral("..."));
    // The signal is emitted directly in place of a mouse click on the "..." cell; the handler
    // runs, dialogs included, before it returns.
    emit view->clicked(more);
    if (stored.isEmpty()) {
        QCOMPARE(answers.titles().last(), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().last(),
                 QStringLiteral("Папка с моделями должна находится в общей директории моделей:\n%1").arg(brv::modelsPath()));
        QCOMPARE(cell(view, 0, 3), QStringLiteral("old/"));
    } else {
        QCOMPARE(cell(view, 0, 3), stored);
    }
}

void TestCatalogs::groupsCloseRewritesTheEditorsGroups()
{
    QVERIFY(m_db->writeEditorSettings());
    // Group 5 hangs on a catalogue with an unknown library, group 6 on no catalogue at all. The
    // first still goes to the editor with a null library name, the second does not.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Catalogs VALUES (2, 2, 'Б', '', '', '', 9)"), // no such library
                        QStringLiteral("INSERT INTO Groups VALUES (5, 2, 'Шкафы', 'sh/')"),
                        QStringLiteral("INSERT INTO Groups VALUES (6, 7, 'Ничьи', 'x/')")})); // no such catalogue
    FCatalogGroups dialog(QStringLiteral("1"), QStringLiteral("А"));
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 0, 2, QStringLiteral("Фасады"));
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("fasad/"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Group 6 stays in the program's table, and the typed group takes the next key, 7.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM Groups ORDER BY GroupID")),
             (QStringList{"5|2|Шкафы|sh/", "6|7|Ничьи|x/", "7|1|Фасады|fasad/"}));
    // A null and an empty text both read as "" here, so IS NULL is selected as well: 1 for group
    // 5, 0 for group 7.
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT GroupID, ProtoLibName IS NULL, ProtoLibName, Name, Path FROM Groups ORDER BY GroupID")),
             (QStringList{"5|1||Шкафы|sh/", "7|0|Кухни|Фасады|fasad/"}));
}

void TestCatalogs::groupsCloseBeforeTheEditorEverRan_data()
{
    QTest::addColumn<QString>("editorFile");
    QTest::newRow("no editor settings yet") << "none";
    QTest::newRow("an empty file left by an attach") << "empty";
    QTest::newRow("editor settings present") << "editor";
}

void TestCatalogs::groupsCloseBeforeTheEditorEverRan()
{
    // Reached as a user does on a new installation: Каталоги, a catalogue, "Группы", "Закрыть".
    QFETCH(QString, editorFile);
    const bool editorRan = editorFile == QLatin1String("editor");
    if (editorRan)
        QVERIFY(m_db->writeEditorSettings());
    // Opening for writing creates a file of zero bytes, and leaving the block closes it before the
    // dialog starts.
    if (editorFile == QLatin1String("empty")) {
        QFile empty(m_db->editorSettings());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'Кухни', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Groups VALUES (3, 1, 'Фасады', 'fasad/')")}));
    FCatalogsGuide guide;
    guide.show();
    guide.Catalogs->setCurrentIndex(guide.Catalogs->model()->index(0, 2));
    DialogAnswerer answers;
    // The first answer presses Закрыть in the groups window; the standing Ok would close a later
    // message, whose title would then fail the comparison below instead of hanging the test.
    answers.buttonText(QStringLiteral("Закрыть")).always(QMessageBox::Ok);
    QTest::mouseClick(guide.BGroup, Qt::LeftButton);
    // The groups window closed at once, without a message.
    QCOMPARE(answers.titles(), QStringList{"Группы моделей текущего каталога"});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT GroupID, ProtoLibName, Name, Path FROM Groups")),
             QStringList{"3|Кухни|Фасады|fasad/"});
    if (!editorRan) {
        // The file is the editor's own: every table it reads, with its default rows.
        const QStringList tables = brvtest::SqliteFixture::tables(m_db->editorSettings());
        for (const char *table : {"BaseMaterials", "LibraryMaterials", "LibraryCategory", "PanelsData", "LastFiles",
                                  "Settings", "GroupParam", "Constants", "Groups", "Room", "Views", "ViewItems"})
            QVERIFY2(tables.contains(QLatin1String(table)), table);
        QCOMPARE(m_db->editorRows(QStringLiteral("SELECT COUNT(*) FROM LastFiles")), QStringList{"9"});
        // Nothing named ".Settings.db*" may be left next to the finished file. Such names are
        // hidden on Unix, so QDir::Hidden is needed to see them.
        QCOMPARE(QDir(m_db->env().path(QString())).entryList({QStringLiteral(".Settings.db*")},
                                                             QDir::Files | QDir::Hidden),
                 QStringList());
    }
    QCOMPARE(cell(guide.Catalogs, 0, 2), QStringLiteral("Кухни"));
}

void TestCatalogs::groupsMoveSwapsNameAndPath()
{
    QVERIFY(m_db->writeEditorSettings());
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Catalogs VALUES (1, 1, 'А', '', '', '', 1)"),
                        QStringLiteral("INSERT INTO Groups VALUES (1, 1, 'Первая', 'a/')"),
                        QStringLiteral("INSERT INTO Groups VALUES (2, 1, 'Вторая', 'b/')")}));
    FCatalogGroups dialog(QStringLiteral("1"), QStringLiteral("А"));
    dialog.show();
    QTableView *view = dialog.tableView();
    view->setCurrentIndex(view->model()->index(0, 2));
    QTest::mouseClick(dialog.toTop, Qt::LeftButton); // the first row does not move up
    QCOMPARE(cell(view, 0, 2), QStringLiteral("Первая"));
    QTest::mouseClick(dialog.toBottom, Qt::LeftButton);
    QCOMPARE(view->currentIndex().row(), 1);
    // Row 2 is the trailing empty row, so row 1 is already the last that can move.
    QTest::mouseClick(dialog.toBottom, Qt::LeftButton); // the last real row does not move down
    QCOMPARE(view->currentIndex().row(), 1);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // A move exchanges the contents of two rows and leaves the keys in place: group 1 now holds
    // Вторая with b/, group 2 holds Первая with a/.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM Groups ORDER BY GroupID")), (QStringList{"1|1|Вторая|b/", "2|1|Первая|a/"}));
    QCOMPARE(m_db->editorRows(QStringLiteral("SELECT GroupID, Name FROM Groups ORDER BY GroupID")), (QStringList{"1|Вторая", "2|Первая"}));
}

// The .moc include that follows is required because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
