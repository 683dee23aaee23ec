/*
 * Works the settings tab with its material library and the stock tab through simulated clicks,
 * keys and dialogs, and checks what reaches the database and the rest of the window. Edits wait in
 * a tab as queued SQL and changed table rows until a tab change, a filter click or the close
 * stores them, so several tests look at the queue first and at the stored rows later. Sheets,
 * parts and stock name a material by its position from 0, while the Materials table has keys from
 * 1; deleting a material therefore renumbers the other tables.
 */
#include "cuttingtesthelpers.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "cutting/ui/diagramviews.h"
#include "tests/support/dialoganswerer.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>

using namespace cuttingtest;
using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Positions 0, 1 and 2 belong to the keys 1, 2 and 3, so a stock row with Material 1 is of Дуб,
// whose key is 2.
const QStringList threeMaterials{
    "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(1,'Бук',4,'#c08040','');",
    "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(2,'Дуб',4,'#806020','');",
    "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(3,'Ясень',3,'#e0d0b0','');"};

// The caller gives the number of rows and so can leave out the trailing row, which a reading up to
// rowCount() would include.
QStringList column(const QAbstractItemModel *model, int c, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << cell(model, r, c);
    return texts;
}

// A mouse click on a list item, as the user filters the stock.
void clickItem(QListWidget *list, int row)
{
    // visualItemRect() works in viewport coordinates and the viewport takes the mouse events, so
    // the click goes there and not to the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Texts beyond ASCII, as an input method gives them: into the open editor at once.
QLineEdit *typeText(QTableView *view, int row, int c, const QString &text)
{
    // The empty text makes typeInto() just open the editor. selectAll() before insert() replaces
    // what the cell held; the editor is left open, so a caller can look at the queue before
    // commit().
    QLineEdit *editor = typeInto(view, row, c, QString());
    if (editor) {
        editor->selectAll();
        editor->insert(text);
    }
    return editor;
}

void enterText(QTableView *view, int row, int c, const QString &text)
{
    QLineEdit *editor = typeText(view, row, c, text);
    // A failing QVERIFY returns from this helper only; the test is marked as failed but its next
    // lines still run.
    QVERIFY(editor);
    commit(editor);
}

// A radio button takes clicks on its circle and its text only.
QPoint onIndicator(const QWidget *button)
{
    return QPoint(8, button->height() / 2);
}

} // namespace

class TestCuttingTabs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsTabShowsAndStoresSettings();
    void libraryEditsReachTablesAndDiagrams();
    void textureChooser();
    void browseTextureFolders();
    void deletingMaterialRenumbersStoredRows_data();
    void deletingMaterialRenumbersStoredRows();
    void failedLibraryBatchKeepsEdits();
    void stockRowTypedThenFiltered();
    void stockCutAndPasteQueuesDeletesThenInserts();
    void stockFilterAndReset();
    void stockMessages();

private:
    TabSettings *openSettings(MainWindow &w);
    TabRests *openStock(MainWindow &w);

    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingTabs::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
    cutting::setSpecFileName(QString());
}

void TestCuttingTabs::cleanup()
{
    // Window first, then the connection it used, then the environment with the database file: Qt
    // warns when a connection still in use is removed, and the file must outlast both.
    m_window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    m_env.reset();
}

TabSettings *TestCuttingTabs::openSettings(MainWindow &w)
{
    w.tabWidget->setCurrentIndex(3);
    QCoreApplication::processEvents();   // a page added to a shown window is shown from the event loop
    return w.settingsTab;
}

TabRests *TestCuttingTabs::openStock(MainWindow &w)
{
    // Index 2 is the stock page. The returned tab belongs to the window, so the pointer is good
    // only as long as the window lives.
    w.tabWidget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    return w.stockTab;
}

void TestCuttingTabs::settingsTabShowsAndStoresSettings()
{
    m_window = openWindow(*m_env, {"INSERT INTO Settings VALUES(1,'0');", "INSERT INTO Settings VALUES(2,'2');",
                                   "INSERT INTO Settings VALUES(4,'~/Текстуры/');"});
    MainWindow &w = *m_window;
    TabSettings *tab = openSettings(w);
    QVERIFY(tab && tab->isVisible());
    QVERIFY(tab->type0->isChecked());
    QVERIFY(tab->first2->isChecked());
    QCOMPARE(tab->first1->text(), QStringLiteral("Вдоль стороны \"X\""));
    QCOMPARE(tab->pathLin->text(), QStringLiteral("~/Текстуры/"));
    QCOMPARE(tab->setupList->count(), 3);
    QCOMPARE(tab->setupList->item(1)->toolTip(), QStringLiteral("Библиотека материалов"));
    QVERIFY(!tab->setupList->item(0)->icon().isNull());
    QCOMPARE(tab->stackedSetup->currentIndex(), 0);
    QCOMPARE(tab->materialsTableModel->rowCount(), 1);   // the trailing row alone
    QCOMPARE(tab->materialsTable->verticalHeader()->actions().size(), 7);

    // A click applies at once to the next run; the close stores it as row 1 = 2.
    QTest::mouseClick(tab->type2, Qt::LeftButton, {}, onIndicator(tab->type2));
    QCOMPARE(cutting::calculationLevel(), 2);
    QTest::mouseClick(tab->first1, Qt::LeftButton, {}, onIndicator(tab->first1));
    QCOMPARE(cutting::firstCutSetting(), 1);
    tab->setupList->setCurrentRow(1);
    QCOMPARE(tab->stackedSetup->currentIndex(), 1);
    tab->setupList->setCurrentRow(2);
    tab->osWidget->setCurrentIndex(1);
    // The page with this field is brought up first, as setFocus() has no immediate effect on a
    // hidden widget.
    tab->pathLin->setFocus();
    tab->pathLin->selectAll();
    tab->pathLin->insert(QStringLiteral("/srv/текстуры"));
    QTest::keyClick(tab->pathLin, Qt::Key_Return);
    // Only what was changed is written; the Windows folder, never stored, stays unstored.
    QVERIFY(w.close());
    // Row 4 keeps the path just as typed, with no slash added, unlike a folder chosen by dialog in
    // browseTextureFolders().
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb, Value FROM Settings ORDER BY Nmb;"),
             QStringList({"1|2", "2|1", "4|/srv/текстуры"}));
}

void TestCuttingTabs::libraryEditsReachTablesAndDiagrams()
{
    m_window = openWindow(*m_env, {threeMaterials.first(),
                                   "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,1,0);"});
    MainWindow &w = *m_window;
    w.startCut->click();
    // The pointer is used again after the library has changed, so the test rests on the piece
    // being recoloured in place and not replaced by a new item.
    PieceItem *part = w.sheetsView->sheetsScene()->pieces.first();
    QCOMPARE(part->rectItem->brush().color(), QColor(0xc0, 0x80, 0x40));
    TabSettings *tab = openSettings(w);

    // A new material typed into the trailing row, its kerf; the first one gets a dark colour.
    QLineEdit *editor = typeText(tab->materialsTable, 1, 1, QStringLiteral("Вен'ге"));
    QVERIFY(editor);
    // The first text in the trailing row reserves the key with a bare INSERT, even before the
    // editor is committed; the values follow in an UPDATE, below. The table now has Бук, the new
    // material and a fresh trailing row, which makes 3.
    QCOMPARE(tab->materialsTableModel->rowCount(), 3);
    QCOMPARE(tab->queuedStatements, QStringList({"INSERT INTO Materials (Nmb) VALUES('2');"}));
    commit(editor);
    enterValue(tab->materialsTable, 1, 2, QStringLiteral("5"));
    tab->materialsTableModel->setData(tab->materialsTableModel->index(0, 3), QStringLiteral("#202040"));
    // The UPDATE writes the whole row from the table, with empty texts for the fields not filled
    // in, and doubles the apostrophe.
    QVERIFY(tab->pendingStatements().contains(
        QStringLiteral("UPDATE Materials SET Name = 'Вен''ге', Cutwidth = '5', Color = '', Texture = '' WHERE Nmb = 2")));

    // Leaving the tab stores the library; pickers, tables and diagrams show it.
    w.tabWidget->setCurrentIndex(0);
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb, Name, Cutwidth, Color FROM Materials ORDER BY Nmb;"),
             QStringList({"1|Бук|4|#202040", "2|Вен'ге|5|"}));
    QVERIFY(tab->queuedStatements.isEmpty());
    QCOMPARE(w.listsMaterial->count(), 2);
    QCOMPARE(w.listsMaterial->itemText(1), QStringLiteral("Вен'ге"));
    QCOMPARE(cutting::materialCutWidth(1), 5);
    QCOMPARE(part->rectItem->brush().color(), QColor(0x20, 0x20, 0x40));
    // The fill went from light brown to #202040, so the number on it must turn light to stay
    // readable; lightness runs from 0 to 255.
    QVERIFY(part->numberLabel->brush().color().lightness() > 200);

    // Switching between other tabs with nothing edited runs nothing.
    int batches = 0;
    cutting::setBatchRunner([&batches](const QStringList &statements, const QString &connection) {
        ++batches;
        return cutting::plainBatch(statements, connection);
    });
    w.tabWidget->setCurrentIndex(1);
    w.tabWidget->setCurrentIndex(0);
    // No batch at all, rather than an empty one: leaving an unedited tab must not touch the
    // database.
    QCOMPARE(batches, 0);
}

void TestCuttingTabs::textureChooser()
{
    m_window = openWindow(*m_env, threeMaterials);
    MainWindow &w = *m_window;
    TabSettings *tab = openSettings(w);
    tab->setupList->setCurrentRow(1);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // Both files hold the same PNG data. Only the missing suffix of the first makes the chooser
    // refuse it.
    QVERIFY(image.save(m_env->path("oak"), "PNG"));
    QVERIFY(image.save(m_env->path("oak.png"), "PNG"));
    // Column 4 is the clickable preview, column 5 the texture's file name checked below; row 1 is
    // the material with key 2.
    const QPoint preview = tab->materialsTable->visualRect(tab->materialsTableModel->index(1, 4)).center();
    {
        DialogAnswerer answers;
        answers.file(m_env->path("oak")).button(QMessageBox::Close);
        QTest::mouseClick(tab->materialsTable->viewport(), Qt::LeftButton, {}, preview);
        QCOMPARE(answers.texts().value(1), QStringLiteral("Неверный формат файла"));
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
    }
    QCOMPARE(cell(tab->materialsTableModel, 1, 5), QString());
    {
        // Outside the texture folder the full path is kept.
        DialogAnswerer answers;
        answers.file(m_env->path("oak.png"));
        QTest::mouseClick(tab->materialsTable->viewport(), Qt::LeftButton, {}, preview);
        QCOMPARE(answers.count(), 1);
    }
    QCOMPARE(cell(tab->materialsTableModel, 1, 5), m_env->path("oak.png"));
    {
        // Inside it, the name relative to it.
        cutting::setSetting(cutting::TextureFolderKey, m_env->appDir() + "/");
        DialogAnswerer answers;
        answers.file(m_env->path("oak.png"));
        QTest::mouseClick(tab->materialsTable->viewport(), Qt::LeftButton, {}, preview);
    }
    // The full path begins with the texture folder set above, slash included; what follows it,
    // oak.png, is kept.
    QCOMPARE(cell(tab->materialsTableModel, 1, 5), QStringLiteral("oak.png"));
    w.tabWidget->setCurrentIndex(0);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT Texture FROM Materials WHERE Nmb = 2").toString(),
             QStringLiteral("oak.png"));
    QVERIFY(!SqliteFixture::value(workDb(*m_env), "SELECT Cache FROM Materials WHERE Nmb = 2").toByteArray().isEmpty());
}

void TestCuttingTabs::browseTextureFolders()
{
    const QByteArray home = qgetenv("HOME");
    // With home moved to the application folder, the chosen path can be shortened:
    // home/Текстуры/дерево becomes ~/Текстуры/дерево/.
    qputenv("HOME", m_env->appDir().toUtf8());
    QVERIFY(QDir(m_env->appDir()).mkpath("Текстуры/дерево"));
    m_window = openWindow(*m_env);
    TabSettings *tab = openSettings(*m_window);
    tab->setupList->setCurrentRow(2);
    {
        // Inside the home folder the Linux folder is kept with "~" and a final "/".
        DialogAnswerer answers;
        answers.file(m_env->path("Текстуры/дерево"));
        tab->changeLin->click();
        QCOMPARE(answers.titles(), QStringList({"Выберите стандартное расположение текстур"}));
    }
    QCOMPARE(tab->pathLin->text(), QStringLiteral("~/Текстуры/дерево/"));
    QCOMPARE(cutting::settingsHash().value(cutting::LinuxTextureFolderKey).toString(), QStringLiteral("~/Текстуры/дерево/"));
    {
        // The folder used for textures on every system keeps its full path.
        DialogAnswerer answers;
        answers.file(m_env->path("Текстуры"));
        tab->changeWin->click();
    }
    // This folder lies in the home folder as well, yet gets no ~; just the final slash is added.
    QCOMPARE(cutting::textureFolder(), m_env->path("Текстуры") + "/");
    {
        DialogAnswerer answers;
        answers.reject();
        tab->changeMac->click();
    }
    // A rejected dialog leaves the setting as it was. The test stored no such row, so what is read
    // here is the program's default.
    QCOMPARE(cutting::settingsHash().value(cutting::MacTextureFolderKey).toString(), QStringLiteral("~/Didid/Текстуры/"));
    qputenv("HOME", home);
}

void TestCuttingTabs::deletingMaterialRenumbersStoredRows_data()
{
    // Two ways for the stock rows: while the tab was not opened they exist in the database alone
    // and SQL has to renumber them; once opened they also sit in a table that must follow.
    QTest::addColumn<bool>("stockOpened");
    QTest::addColumn<bool>("cut");
    QTest::newRow("delete, stock not opened") << false << false;
    QTest::newRow("cut, stock opened") << true << true;
}

void TestCuttingTabs::deletingMaterialRenumbersStoredRows()
{
    QFETCH(bool, stockOpened);
    QFETCH(bool, cut);
    // Removing position 1 sends Material 2 to 1, Material 1 to -1, which stands for the default,
    // and leaves 0 alone. Sheets and parts cover two of these cases each, the stock all three.
    m_window = openWindow(*m_env, threeMaterials + QStringList{
        "INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,2,2800,2070,1);",
        "INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(2,1,2800,2070,1);",
        "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(1,0,600,400,1,0);",
        "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(2,2,600,400,1,0);",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(1,2,1000,500,1);",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(2,1,900,500,1);",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(3,0,800,500,1);"});
    MainWindow &w = *m_window;
    if (stockOpened) {
        TabRests *stock = openStock(w);
        // This edit from 800 to 850 waits while the materials change, and must reach the database
        // beside the new positions.
        enterValue(stock->listsView, 2, 2, QStringLiteral("850"));   // an edit waiting in the stock
    }
    TabSettings *tab = openSettings(w);
    tab->setupList->setCurrentRow(1);
    selectRows(tab->materialsTable, {1});   // "Дуб", position 1
    {
        DialogAnswerer answers;
        // Only the delete action asks; cut leaves this answer unused and the count at 0.
        answers.button(QMessageBox::Yes);
        tab->findChild<QAction *>(cut ? "actionCutLists" : "actionDeleteLists")->trigger();
        QCOMPARE(answers.count(), cut ? 0 : 1);
    }
    QCOMPARE(column(tab->materialsTableModel, 1, 2), QStringList({"Бук", "Ясень"}));
    // The rows on screen keep their material: Ясень moves from 2 to 1, Дуб's rows take the default.
    QCOMPARE(column(w.listsModel, 1, 2), QStringList({"1", "-1"}));
    QCOMPARE(column(w.partsModel, 1, 2), QStringList({"0", "1"}));

    // The deletion and the renumbering are stored in one batch when the tab is left.
    QStringList batch;
    cutting::setBatchRunner([&batch](const QStringList &statements, const QString &connection) {
        batch += statements;
        return cutting::plainBatch(statements, connection);
    });
    w.tabWidget->setCurrentIndex(0);
    // Two numberings meet here: the DELETE names the key '2', the UPDATE compares positions and so
    // says > 1 for the same material.
    QCOMPARE(batch.first(), QStringLiteral("DELETE FROM Materials WHERE Nmb = '2';"));
    QVERIFY(batch.contains("UPDATE Rests SET Material = Material - 1 WHERE Material > 1;"));
    // Keys are not closed up: Ясень keeps key 3 and yet is at position 1, because positions follow
    // the order of the keys.
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb, Name FROM Materials ORDER BY Nmb;"),
             QStringList({"1|Бук", "3|Ясень"}));
    QCOMPARE(cutting::materialName(1), QStringLiteral("Ясень"));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb, Material FROM Lists ORDER BY Nmb;"),
             QStringList({"1|1", "2|-1"}));

    // The close writes the tables once more: nothing is renumbered twice.
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Material FROM Lists ORDER BY Nmb;"), QStringList({"1", "-1"}));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Material FROM Parts ORDER BY Nmb;"), QStringList({"0", "1"}));
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb, Material, X FROM Rests ORDER BY Nmb;"),
             QStringList({"1|1|1000", "2|-1|900", stockOpened ? "3|0|850" : "3|0|800"}));
}

void TestCuttingTabs::failedLibraryBatchKeepsEdits()
{
    // The trigger aborts each UPDATE of Materials, so the edit is refused while opening the window
    // and reading the library work as usual.
    m_window = openWindow(*m_env, threeMaterials + QStringList{
        "CREATE TRIGGER refuse BEFORE UPDATE ON Materials BEGIN SELECT RAISE(ABORT, 'read only'); END;"});
    MainWindow &w = *m_window;
    TabSettings *tab = openSettings(w);
    enterText(tab->materialsTable, 0, 1, QStringLiteral("Бук светлый"));
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        w.tabWidget->setCurrentIndex(0);
        QVERIFY(answers.count() >= 1);
    }
    QCOMPARE(cell(tab->materialsTableModel, 0, 1), QStringLiteral("Бук светлый"));
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT Name FROM Materials WHERE Nmb = 1").toString(),
             QStringLiteral("Бук"));

    // Once the database takes it, the next change of tab stores the kept edit.
    QSqlQuery drop(QSqlDatabase::database(cutting::workDatabaseName(), false));
    QVERIFY(drop.exec("DROP TRIGGER refuse;"));
    w.tabWidget->setCurrentIndex(1);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT Name FROM Materials WHERE Nmb = 1").toString(),
             QStringLiteral("Бук светлый"));
    QCOMPARE(cutting::materialName(0), QStringLiteral("Бук светлый"));
}

void TestCuttingTabs::stockRowTypedThenFiltered()
{
    m_window = openWindow(*m_env, threeMaterials + QStringList{
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(4,1,1000,500,1);"});
    MainWindow &w = *m_window;
    TabRests *stock = openStock(w);
    QCOMPARE(stock->materialLists->count(), 3);
    QCOMPARE(stock->materialLists->item(2)->text(), QStringLiteral("Ясень"));
    QCOMPARE(stock->restsModel->rowCount(), 2);
    QCOMPARE(stock->restsModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("№"));
    QVERIFY(!stock->listsView->isColumnHidden(0));
    QVERIFY(stock->listsView->isColumnHidden(6));

    // The first character queues the INSERT with the key after the highest, 4 + 1 = 5. The editor
    // stays open, so the 800 typed next completes it to 2800, and the later cells of the row queue
    // nothing more.
    QLineEdit *editor = typeInto(stock->listsView, 1, 2, QStringLiteral("2"));
    QCOMPARE(stock->queuedStatements, QStringList({"INSERT INTO Rests (Nmb) VALUES('5');"}));
    QCOMPARE(cell(stock->restsModel, 1, 0), QStringLiteral("5"));
    QTest::keyClicks(editor, QStringLiteral("800"));
    commit(editor);
    enterValue(stock->listsView, 1, 3, QStringLiteral("2070"));
    enterValue(stock->listsView, 1, 4, QStringLiteral("2"));
    enterText(stock->listsView, 1, 10, QStringLiteral("Лист от O'Brien"));
    QCOMPARE(stock->queuedStatements.size(), 1);

    // A click on a material stores the row with its key, then shows only that material.
    clickItem(stock->materialLists, 1);
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb,Material,X,Y,Cnt,Description FROM Rests ORDER BY Nmb;"),
             QStringList({"4|1|1000|500|1|", "5|1|2800|2070|2|Лист от O'Brien"}));
    // The filter holds the material's position, 1 for Дуб; rows 4 and 5 have it and the trailing
    // row makes 3. Row 5 got this material without any input.
    QCOMPARE(stock->filter, 1);
    QCOMPARE(stock->restsModel->rowCount(), 3);
    QVERIFY(stock->queuedStatements.isEmpty());
    QCOMPARE(cell(stock->restsModel, 2, 1), QStringLiteral("1"));   // the new trailing row's material

    // Typed and erased again: the INSERT and the DELETE of one key leave nothing.
    editor = typeInto(stock->listsView, 2, 2, QStringLiteral("3"));
    // Erasing the single character empties the row again, which queues a DELETE for the key 6 just
    // reserved. The order of the pair matters, as running the DELETE first would leave the
    // inserted row behind.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(stock->queuedStatements,
             QStringList({"INSERT INTO Rests (Nmb) VALUES('6');", "DELETE FROM Rests WHERE Nmb = '6';"}));
    QTest::keyClick(editor, Qt::Key_Escape);
    clickItem(stock->materialLists, 0);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Rests").toInt(), 2);
    QCOMPARE(stock->restsModel->rowCount(), 1);
}

void TestCuttingTabs::stockCutAndPasteQueuesDeletesThenInserts()
{
    m_window = openWindow(*m_env, threeMaterials + QStringList{
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt,Description) VALUES(1,0,1000,500,1,'a');",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt,Description) VALUES(2,1,900,400,2,'b');",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt,Description) VALUES(3,2,800,300,3,'c');"});
    MainWindow &w = *m_window;
    TabRests *stock = openStock(w);
    selectRows(stock->listsView, {0, 1});
    stock->findChild<QAction *>("actionCutLists")->trigger();
    QCOMPARE(stock->restsModel->rowCount(), 2);
    stock->findChild<QAction *>("actionInsertLists")->trigger();
    // The rows go from the bottom up, 2 before 1, which keeps the row numbers still to be removed
    // valid. The pasted rows take new keys after the highest, 3, in place of their old ones.
    QCOMPARE(stock->queuedStatements,
             QStringList({"DELETE FROM Rests WHERE Nmb = '2';", "DELETE FROM Rests WHERE Nmb = '1';",
                          "INSERT INTO Rests (Nmb) VALUES('4');", "INSERT INTO Rests (Nmb) VALUES('5');"}));
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Nmb,Material,X,Y,Cnt,Description FROM Rests ORDER BY Nmb;"),
             QStringList({"3|2|800|300|3|c", "4|0|1000|500|1|a", "5|1|900|400|2|b"}));

    // Rows copied from the stock paste into the sheet table with every field in place.
    const QString text = QApplication::clipboard()->text();
    // Eleven fields, one for each column 0 to 10: key, material, X, Y, count, five empty ones and
    // the description. The key is the old one, 1; pasting replaces it.
    QCOMPARE(text.split('\n').first(), QStringLiteral("1\t0\t1000\t500\t1\t\t\t\t\t\ta"));
}

void TestCuttingTabs::stockFilterAndReset()
{
    m_window = openWindow(*m_env, threeMaterials + QStringList{
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(1,0,1000,500,1);",
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(2,2,900,400,2);"});
    MainWindow &w = *m_window;
    TabRests *stock = openStock(w);
    clickItem(stock->materialLists, 2);
    QCOMPARE(stock->restsModel->rowCount(), 2);
    QCOMPARE(cell(stock->restsModel, 0, 0), QStringLiteral("2"));
    // A row given another material stays in view until the filter changes.
    selectRows(stock->listsView, {0});
    // Changes the selected row from material 2 to 0 although the filter is still 2; the row would
    // vanish under the user's hand if the filter were applied at once.
    stock->changeListMaterials(0);
    QCOMPARE(cell(stock->restsModel, 0, 1), QStringLiteral("0"));
    stock->reset->click();
    QCOMPARE(stock->materialLists->currentRow(), -1);
    // Reset stores the waiting edit before it reads the rows without a filter: two rows and the
    // trailing one.
    QCOMPARE(stock->restsModel->rowCount(), 3);
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT Material FROM Rests ORDER BY Nmb;"), QStringList({"0", "0"}));
}

void TestCuttingTabs::stockMessages()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    TabRests *stock = openStock(w);
    TabSettings *settings = openSettings(w);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Both tabs have actions with these names, so they are looked up below each tab and not in the
    // window.
    for (const char *name : {"actionCopyLists", "actionCutLists", "actionDeleteLists"})
        stock->findChild<QAction *>(name)->trigger();
    stock->editCut->click();
    for (const char *name : {"actionCopyLists", "actionCutLists", "actionDeleteLists"})
        settings->findChild<QAction *>(name)->trigger();
    QCOMPARE(answers.texts(), QStringList({"Нет выделенных листов для копирования.", "Нет выделенных листов для вырезания.",
                                           "Нет выделенных листов для удаления.", "Нет выделенных листов для изменения подрезки.",
                                           "Нет выделенных строк с материалами для копирования.",
                                           "Нет выделенных материалов для вырезания.", "Нет выделенных материалов для удаления."}));
}

// Starts a QApplication, which the widgets need. The test class is defined in a .cpp file, so its
// moc output is included below.
QTEST_MAIN(TestCuttingTabs)
#include "tst_cuttingtabs.moc"
