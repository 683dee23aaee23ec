/*
 * Drives a master-detail dialog as a user would, on a small SQLite database built anew for each
 * test, and compares the stored rows with what the edits should leave. A local dialog class
 * describes a preset table and its item table to the base class; the tests type into both views,
 * move between master rows and close the window. Items of a stored preset are written at the row
 * change, while those of a new or deleted preset wait for the save at closing. The object that
 * answers message boxes must exist before the step that raises them.
 */
#include "database/app/masterdetaildialog.h"
#include "database/app/referencedialog.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Presets (master) and their items (detail), shaped like the view presets dialog: the
// master has a tick-box column, the detail grows only from its choice column.
class PresetsDialog : public brv::MasterDetailDialog
{
public:
    // The specs are local: they are filled first and handed over in the last statement, together
    // with the views, the button and one delete action for each table.
    PresetsDialog()
    {
        auto *layout = new QVBoxLayout(this);
        masterView = new QTableView(this);
        detailView = new QTableView(this);
        auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
        // The tests look the button up with findChild by this object name, so renaming it breaks
        // them.
        close->setObjectName(QStringLiteral("Close"));
        layout->addWidget(masterView);
        layout->addWidget(detailView);
        layout->addWidget(close);
        brv::ReferenceTableDialog::styleTableView(masterView);
        brv::ReferenceTableDialog::styleTableView(detailView);

        // Column numbers follow the SELECT *: 0 is PresetID, 1 Name, 2 Flag. Reordering the
        // columns of the table in init() shifts each index used below.
        brv::ReferenceTableSpec master;
        master.table = QStringLiteral("Presets");
        master.keyField = QStringLiteral("PresetID");
        master.selectSql = QStringLiteral("SELECT * FROM Presets;");
        master.updateFields = QStringList{QStringLiteral("Name"), QStringLiteral("Flag")};
        master.editableColumns = {1, 2};
        master.editorKinds = {{2, EditorKind::Check}};
        // Typing a name into the trailing row makes it a real row. With two stored presets the
        // trailing row is row 2, and once "C" is typed there a new trailing row follows it.
        master.growColumns = {1};
        master.emptySkipColumns = {2};

        // Here 0 is ItemID, 1 PresetID and 2 Code. PresetID is hidden and not editable because it
        // comes from the master row: "b1" typed under preset 2 is stored as 2|2|b1.
        brv::ReferenceTableSpec detail;
        detail.table = QStringLiteral("Items");
        detail.keyField = QStringLiteral("ItemID");
        detail.linkField = QStringLiteral("PresetID");
        // The %1 is the place for the key of the current master row, which limits the result to
        // that preset's items.
        detail.selectSql = QStringLiteral("SELECT * FROM Items WHERE PresetID = %1;");
        detail.updateFields = QStringList{QStringLiteral("Code")};
        detail.editableColumns = {2};
        detail.hiddenColumns = {1};
        detail.growColumns = {2};
        detail.shrinks = false;

        setupTables(master, detail, QStringLiteral("Были внесены изменения.\nСохранить их?"), masterView, detailView,
                    close, brv::ReferenceTableDialog::createDeleteAction(this),
                    brv::ReferenceTableDialog::createDeleteAction(this));
    }

    // Making a row current switches the detail view to its items; it is also the moment when
    // pending items of a stored preset are written.
    void selectMaster(int row) { masterView->setCurrentIndex(masterView->model()->index(row, 1)); }
    QString detailText(int row) const
    {
        return detailView->model()->data(detailView->model()->index(row, 2), Qt::EditRole).toString();
    }

    QTableView *masterView;
    QTableView *detailView;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test and each data row, so no case sees
// rows left by another. A slot ending in _data only supplies the rows for the slot it is named
// after.
class TestMasterDetail : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyUntilMasterRowIsCurrent();
    void storedMasterDetailsWrittenAtRowChange();
    void newMasterDetailsFollowTheMaster_data();
    void newMasterDetailsFollowTheMaster();
    void newMasterDetailsShownAgain();
    void masterDeletionTakesDetailsOnlyWhenSaved_data();
    void masterDeletionTakesDetailsOnlyWhenSaved();
    void emptiedNewMasterDropsItsDetails();
    void failedDetailWriteKeepsEdits();

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_db;
    // The whole table as one string, columns parted by '|' and rows by ';', such as 1|A|0;2|B|1. A
    // flag that was never set leaves its place empty, as in 3|C|. The ORDER BY makes the string
    // independent of the order of storage.
    QString masters() const { return SqliteFixture::rowTexts(m_db, QStringLiteral("SELECT * FROM Presets ORDER BY PresetID")).join(QLatin1Char(';')); }
    QString details() const { return SqliteFixture::rowTexts(m_db, QStringLiteral("SELECT * FROM Items ORDER BY ItemID")).join(QLatin1Char(';')); }
};

void TestMasterDetail::init()
{
    m_env.reset(new brvtest::TestEnv);
    m_db = m_env->path(QStringLiteral("guide.db"));
    // Only preset 1 has an item, so B starts with an empty detail table. The trigger refuses an
    // UPDATE that sets Code to 'сбой', but not an INSERT of the same text; the failure test
    // therefore edits the stored a1 instead of adding an item.
    QVERIFY(SqliteFixture::create(m_db, {
        QStringLiteral("CREATE TABLE Presets (PresetID INTEGER PRIMARY KEY, Name TEXT, Flag INTEGER)"),
        QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, PresetID INTEGER, Code TEXT)"),
        QStringLiteral("INSERT INTO Presets VALUES (1, 'A', 0)"),
        QStringLiteral("INSERT INTO Presets VALUES (2, 'B', 1)"),
        QStringLiteral("INSERT INTO Items VALUES (1, 1, 'a1')"),
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Items WHEN NEW.Code = 'сбой' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
    }));
    // The dialog is given no database as an argument, so the connection and the settings path have
    // to be in place before one is built.
    QVERIFY(brv::openDatabase(m_db));
    brv::setSettingsDbPath(m_db);
}

void TestMasterDetail::cleanup()
{
    // Connections are dropped first, while the environment that supplied the file's path still
    // exists.
    brv::removeAllConnections();
    m_env.reset();
}

void TestMasterDetail::emptyUntilMasterRowIsCurrent()
{
    PresetsDialog dialog;
    QCOMPARE(dialog.detailView->model()->rowCount(), 0);
    dialog.selectMaster(0);
    QCOMPARE(dialog.detailView->model()->rowCount(), 2); // a1 and the trailing row
    QCOMPARE(dialog.detailText(0), QStringLiteral("a1"));
    QVERIFY(dialog.detailView->isColumnHidden(0));
    QVERIFY(dialog.detailView->isColumnHidden(1));
}

void TestMasterDetail::storedMasterDetailsWrittenAtRowChange()
{
    DialogAnswerer answers;
    PresetsDialog dialog;
    dialog.show();
    dialog.selectMaster(1);
    // B has no items, so row 0 is the trailing row. The new item gets ItemID 2, the next after the
    // stored 1.
    brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("b1"));
    dialog.selectMaster(0);
    // Written at once, with the key of the master row that was current while typing.
    QCOMPARE(details(), QStringLiteral("1|1|a1;2|2|b1"));
    dialog.close();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(details(), QStringLiteral("1|1|a1;2|2|b1"));
}

void TestMasterDetail::newMasterDetailsFollowTheMaster_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("expectedMasters");
    QTest::addColumn<QString>("expectedDetails");
    QTest::newRow("discard drops master and details") << false << "1|A|0;2|B|1" << "1|1|a1";
    // The new preset gets key 3 and its items the keys 2 and 3, since item 1 is already stored.
    QTest::newRow("save writes master and details") << true << "1|A|0;2|B|1;3|C|" << "1|1|a1;2|3|c1;3|3|c2";
}

void TestMasterDetail::newMasterDetailsFollowTheMaster()
{
    QFETCH(bool, save);
    QFETCH(QString, expectedMasters);
    QFETCH(QString, expectedDetails);

    DialogAnswerer answers;
    // One answer for one question: master and details are saved or dropped together, not asked
    // about separately.
    answers.button(save ? QMessageBox::Save : QMessageBox::Discard);
    {
        PresetsDialog dialog;
        dialog.show();
        brvtest::typeInto(dialog.masterView, 2, 1, QStringLiteral("C"));
        dialog.selectMaster(2);
        brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("c1"));
        brvtest::typeInto(dialog.detailView, 1, 2, QStringLiteral("c2"));
        dialog.selectMaster(0);
        // The master row is not stored yet, so its details are not either: no orphans.
        QCOMPARE(details(), QStringLiteral("1|1|a1"));
        dialog.close();
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(answers.count(), 1);
    QCOMPARE(masters(), expectedMasters);
    QCOMPARE(details(), expectedDetails);
}

void TestMasterDetail::newMasterDetailsShownAgain()
{
    PresetsDialog dialog;
    dialog.show();
    brvtest::typeInto(dialog.masterView, 2, 1, QStringLiteral("C"));
    dialog.selectMaster(2);
    brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("c1"));
    dialog.selectMaster(0);
    dialog.selectMaster(2);
    // c1, held by the dialog across both row changes, and the trailing row.
    QCOMPARE(dialog.detailView->model()->rowCount(), 2);
    QCOMPARE(dialog.detailText(0), QStringLiteral("c1"));
    // A further detail row gets the next free key, not the one already handed out.
    brvtest::typeInto(dialog.detailView, 1, 2, QStringLiteral("c2"));
    // c1 holds key 2 while the table still ends at 1. Taking the next key from the stored rows
    // alone would give 2 again, so the dialog has to count the keys of its unsaved rows too.
    QCOMPARE(dialog.detailView->model()->data(dialog.detailView->model()->index(1, 0), Qt::EditRole).toString(),
             QStringLiteral("3"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QCOMPARE(details(), QStringLiteral("1|1|a1;2|3|c1;3|3|c2"));
}

void TestMasterDetail::masterDeletionTakesDetailsOnlyWhenSaved_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("expectedMasters");
    QTest::addColumn<QString>("expectedDetails");
    QTest::newRow("discard keeps master and details") << false << "1|A|0;2|B|1" << "1|1|a1";
    QTest::newRow("save deletes master and details") << true << "2|B|1" << "";
}

void TestMasterDetail::masterDeletionTakesDetailsOnlyWhenSaved()
{
    QFETCH(bool, save);
    QFETCH(QString, expectedMasters);
    QFETCH(QString, expectedDetails);

    DialogAnswerer answers;
    // Answers are used in order: the first confirms the deletion, the second meets the question at
    // closing.
    answers.button(QMessageBox::Yes).button(save ? QMessageBox::Save : QMessageBox::Discard);
    {
        PresetsDialog dialog;
        dialog.show();
        dialog.selectMaster(0);
        brvtest::selectRows(dialog.masterView, {0});
        // The delete action hangs on the row header. Once it has run, B moves up to row 0, which
        // is why row 0 is selected again below.
        dialog.masterView->verticalHeader()->actions().first()->trigger();
        // Moving between master rows writes nothing of the deletion.
        dialog.selectMaster(0);
        QCOMPARE(details(), QStringLiteral("1|1|a1"));
        QCOMPARE(dialog.detailView->model()->rowCount(), 1); // B has no items: only the trailing row
        dialog.close();
    }
    QCOMPARE(answers.count(), 2);
    QCOMPARE(masters(), expectedMasters);
    QCOMPARE(details(), expectedDetails);
}

void TestMasterDetail::emptiedNewMasterDropsItsDetails()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    {
        PresetsDialog dialog;
        dialog.show();
        brvtest::typeInto(dialog.masterView, 2, 1, QStringLiteral("C"));
        dialog.selectMaster(2);
        brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("c1"));
        brvtest::typeInto(dialog.masterView, 2, 1, QString()); // the row becomes the trailing row again
        QCOMPARE(dialog.masterView->model()->rowCount(), 3);
        dialog.selectMaster(0);
        dialog.close();
    }
    // The answer was Save, yet c1 is not written: its preset no longer exists, and storing it
    // would leave an orphan.
    QCOMPARE(masters(), QStringLiteral("1|A|0;2|B|1"));
    QCOMPARE(details(), QStringLiteral("1|1|a1"));
}

void TestMasterDetail::failedDetailWriteKeepsEdits()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    PresetsDialog dialog;
    dialog.show();
    dialog.selectMaster(0);
    // The item is already stored, so its write is an UPDATE and meets the trigger.
    brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("сбой"));
    dialog.selectMaster(1);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не смогли выполнить SQL запрос:")});
    QCOMPARE(details(), QStringLiteral("1|1|a1"));
    dialog.selectMaster(0);
    QCOMPARE(dialog.detailText(0), QStringLiteral("сбой")); // still there to be mended
    brvtest::typeInto(dialog.detailView, 0, 2, QStringLiteral("a2"));
    // a2 passes the trigger, so the same row can now be saved and the window closes.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(details(), QStringLiteral("1|1|a2"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMasterDetail)
#include "tst_masterdetail.moc"
