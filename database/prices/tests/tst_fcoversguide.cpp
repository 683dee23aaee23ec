/*
 * Tests the processing guide, where an upper table of processings governs a lower table of their
 * materials. Each test starts from the same small set of rows, works the dialog through its cells
 * and buttons, and compares the stored rows as text. The questions the dialog asks are answered by
 * a DialogAnswerer, which has to be set up before they appear. The cases differ mainly in when
 * material rows reach the database: at a change of row, at the save, or not at all.
 */
#include "database/prices/fcoversguide.h"
#include "database/prices/guideeditors.h"
#include "pricefixture.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Processing 1 has one material row and processing 2 has none. Of the three prices, two have
// ConstrID 3 and one has 1; the last is there to prove that the material list leaves it out.
const QStringList kGuide = {
    QStringLiteral("INSERT INTO ProcessingTypes VALUES (1, 'Кромка', 1, 0)"),
    QStringLiteral("INSERT INTO ProcessingTypes VALUES (2, 'Паз', 2, 0)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName) VALUES (10, 3, 'Клей')"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName) VALUES (11, 3, 'Лента')"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName) VALUES (12, 1, 'ДСП')"),
    QStringLiteral("INSERT INTO ProcessingBase VALUES (1, 1, 'К1', '', 'Кромка 1')"),
    QStringLiteral("INSERT INTO ProcessingBase VALUES (2, 2, 'П1', '', 'Паз 1')"),
    QStringLiteral("INSERT INTO ProcessingCalc VALUES (1, 1, 10, 'A', 'LK')"),
};

void select(QTableView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 2));
}

} // namespace

class TestCoversGuide : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so the "discarded" case does not see what
    // "saved" wrote.
    void init() { QVERIFY(m_db.open(kGuide)); }
    void cleanup() { m_db.close(); }
    void materialsFollowTheCurrentProcessing();
    void newProcessingKeepsItsMaterials_data();
    void newProcessingKeepsItsMaterials();
    void deletedProcessingTakesItsMaterials();
    void typeNamesReloadedAfterTheirEditor();

private:
    PriceFixture m_db;
    QString calcRows() const
    {
        // Sorted by the first column, so that the compared text does not depend on the storage
        // order.
        return m_db.rows(QStringLiteral("SELECT * FROM ProcessingCalc ORDER BY 1"));
    }
};

void TestCoversGuide::materialsFollowTheCurrentProcessing()
{
    DialogAnswerer answers;
    // Set before the dialog exists; the answer is used when close() asks about the edit left in
    // the upper table.
    answers.button(QMessageBox::Discard);
    {
        brv::FCoversGuide dialog;
        dialog.show();
        QCOMPARE(dialog.CoverAdd->model()->rowCount(), 0); // empty until a processing is current
        select(dialog.CoverBase, 0);
        // One stored material and the trailing empty row.
        QCOMPARE(dialog.CoverAdd->model()->rowCount(), 2);
        QCOMPARE(brvtest::cellText(dialog.CoverAdd, 0, 2), QStringLiteral("A"));
        QVERIFY(dialog.CoverAdd->isColumnHidden(1));
        QCOMPARE(dialog.CoverAdd->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Формула"));

        // Row 1 is the trailing row, so typing here begins a new material of processing 1.
        brvtest::typeInto(dialog.CoverAdd, 1, 2, QStringLiteral("B"));
        dialog.CoverAdd->setCurrentIndex(dialog.CoverAdd->model()->index(1, 3));
        auto *combo = dialog.CoverAdd->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2); // processing materials only, by name
        QCOMPARE(combo->itemText(0), QStringLiteral("Клей"));
        brvtest::chooseInCell(dialog.CoverAdd, 1, 3, QStringLiteral("Лента"));
        brvtest::typeInto(dialog.CoverAdd, 1, 4, QStringLiteral("LK*2"));
        // Leaving processing 1 triggers the write. The new row gets key 2, one more than the
        // largest key, and belongs to processing 1 with price 11.
        select(dialog.CoverBase, 1);
        // Written at once when another processing becomes current.
        QCOMPARE(calcRows(), QStringLiteral("1|1|10|A|LK;2|1|11|B|LK*2"));
        // An edit in the upper table is not written on its own, so it is still pending when the
        // dialog closes and causes the one expected question.
        brvtest::typeInto(dialog.CoverBase, 1, 3, QStringLiteral("изменено"));
        dialog.close();
    }
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Были внесены изменения в информации об обработке деталей.\nСохранить их?")});
    // Discarding drops only the pending edit: the material stored at the change of row remains,
    // while ReportName keeps its old text.
    QCOMPARE(calcRows(), QStringLiteral("1|1|10|A|LK;2|1|11|B|LK*2"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT ReportName FROM ProcessingBase WHERE ProcessingBaseID = 2")),
             QStringLiteral("Паз 1"));
}

void TestCoversGuide::newProcessingKeepsItsMaterials_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QString>("calcs");
    // Saving stores processing 3 of type 2 and its material as row 2, pointing to processing 3 and
    // price 10. Discarding must leave neither, or a material would remain without its processing.
    QTest::newRow("saved") << true << "1|1|К1;2|2|П1;3|2|П2" << "1|1|10|A|LK;2|3|10|C|SD";
    QTest::newRow("discarded") << false << "1|1|К1;2|2|П1" << "1|1|10|A|LK";
}

void TestCoversGuide::newProcessingKeepsItsMaterials()
{
    QFETCH(bool, save);
    QFETCH(QString, bases);
    QFETCH(QString, calcs);
    DialogAnswerer answers;
    answers.button(save ? QMessageBox::Save : QMessageBox::Discard);
    {
        brv::FCoversGuide dialog;
        dialog.show();
        brvtest::chooseInCell(dialog.CoverBase, 2, 1, QStringLiteral("Паз")); // choosing a type adds the row
        // Two stored rows, the new one and a fresh trailing row.
        QCOMPARE(dialog.CoverBase->model()->rowCount(), 4);
        brvtest::typeInto(dialog.CoverBase, 2, 2, QStringLiteral("П2"));
        select(dialog.CoverBase, 2);
        brvtest::typeInto(dialog.CoverAdd, 0, 2, QStringLiteral("C"));
        brvtest::chooseInCell(dialog.CoverAdd, 0, 3, QStringLiteral("Клей"));
        brvtest::typeInto(dialog.CoverAdd, 0, 4, QStringLiteral("SD"));
        // Moving away would write the materials of a stored processing at once; here they have to
        // wait with their new parent.
        select(dialog.CoverBase, 0);
        // No material row under a processing that is not stored yet.
        QCOMPARE(calcRows(), QStringLiteral("1|1|10|A|LK"));
        dialog.close();
    }
    QCOMPARE(m_db.rows(QStringLiteral("SELECT ProcessingBaseID,ProcessingTypeID,Name FROM ProcessingBase ORDER BY 1")), bases);
    QCOMPARE(calcRows(), calcs);
}

void TestCoversGuide::deletedProcessingTakesItsMaterials()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes);
    brv::FCoversGuide dialog;
    dialog.show();
    // Makes processing 2 current, so the row then chosen for deletion is a different one, and it
    // is that one's material that must go.
    select(dialog.CoverBase, 1);
    brvtest::selectRows(dialog.CoverBase, {0});
    dialog.deleteBaseItemAction->trigger();
    // Three rows, counting the trailing one, become two as soon as the deletion is confirmed.
    QCOMPARE(dialog.CoverBase->model()->rowCount(), 2);
    QCOMPARE(calcRows(), QStringLiteral("1|1|10|A|LK")); // nothing is written before the save
    // The close button saves: processing 1 and its material row disappear together and processing
    // 2 stays.
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT ProcessingBaseID FROM ProcessingBase")), QStringLiteral("2"));
    QCOMPARE(calcRows(), QString());
}

void TestCoversGuide::typeNamesReloadedAfterTheirEditor()
{
    brv::FCoversGuide dialog;
    dialog.show();
    bool edited = false;
    // Queued before the click, because the click does not return while the modal types editor is
    // open. The timer fires inside that editor's event loop and works it from there.
    QTimer::singleShot(0, this, [&edited] {
        auto *types = qobject_cast<brv::FCoverTypes *>(QApplication::activeModalWidget());
        QVERIFY(types);
        brvtest::typeInto(types->tableView(), 0, 2, QStringLiteral("Кромка ПВХ"));
        QTest::mouseClick(types->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
        // A failed check inside the lambda leaves only the lambda. This flag, tested after the
        // click, shows that it ran to its end.
        edited = true;
    });
    QTest::mouseClick(dialog.BCoverTypes, Qt::LeftButton);
    QVERIFY(edited);
    // Reads the choices of the type column straight from the delegate: the new name must be there
    // without reopening the guide.
    const QList<IdName> items = dialog.masterTable()->delegate()->columnItems.value(1);
    QCOMPARE(items.value(0).name, QStringLiteral("Кромка ПВХ"));
}

QTEST_MAIN(TestCoversGuide)
#include "tst_fcoversguide.moc"
