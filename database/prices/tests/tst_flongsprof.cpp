// The long items guide, driven as a user drives it: profiles above, the prices of the
// current profile below.
#include "database/prices/flongsprof.h"
#include "tests/support/patience.h"
#include "database/prices/guideeditors.h"
#include "pricefixture.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Profile П1 owns price row 1 and К1 owns rows 2 and 3, so tests can tell one profile's prices
// from the other's. The highest keys are 2 for kinds, 2 for profiles and 3 for prices; the tests
// count on new rows getting 3, 3 and 4, so an added row here shifts their expected values.
const QStringList kGuide = {
    QStringLiteral("INSERT INTO Units (UnitsID, UnitsName) VALUES (1, 'м')"),
    QStringLiteral("INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (1, 'Плинтус', 1)"),
    QStringLiteral("INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (2, 'Карниз', 2)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID) VALUES (10, 1, 'Алюминий', 1)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID) VALUES (11, 1, 'Пластик', 1)"),
    QStringLiteral("INSERT INTO LongsProf VALUES (1, 1, 'П1', 3000, 5, 2500, 100, 'p1.dxf', 1.5, 2, 'n1')"),
    QStringLiteral("INSERT INTO LongsProf VALUES (2, 2, 'К1', 2000, 0, 0, 0, '', 0, 0, '')"),
    QStringLiteral("INSERT INTO LongsPrice VALUES (1, 1, 10, 1, 5.5, 1)"),
    QStringLiteral("INSERT INTO LongsPrice VALUES (2, 2, 11, 1, 3, 2)"),
    QStringLiteral("INSERT INTO LongsPrice VALUES (3, 2, 10, 1, 4, 1)"),
};

// Moving the current row is what makes the lower table load another profile's prices. Column 2 is
// used because column 0, the key, is hidden in this view.
void select(QTableView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 2));
}

} // namespace

class TestLongsProf : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and skips that function if init fails, so every
    // test starts from the same freshly filled guide.
    void init() { QVERIFY(m_db.open(kGuide)); }
    void cleanup() { m_db.close(); }
    void formAtOpening();
    void newProfileWithItsPrices();
    void movingToAnotherProfileSavesThePrices();
    void deletedProfileTakesAllItsPrices();
    void usedProfileIsNeitherDeletedNorEmptied();
    void copyThenPasteDuplicatesTheProfile();
    void closingAsksForPriceChangesAlone();
    void kindsEditorAddsAKind();
    void markersTakeNoInput();

private:
    PriceFixture m_db;
    // The dump joins columns with | and rows with ;. NULL and an empty string both come out as
    // nothing between two bars, so a check that must tell them apart needs quote() in its query.
    QString profiles() const { return m_db.rows(QStringLiteral("SELECT * FROM LongsProf ORDER BY 1")); }
    QString prices() const { return m_db.rows(QStringLiteral("SELECT * FROM LongsPrice ORDER BY 1")); }
};

void TestLongsProf::formAtOpening()
{
    // The dialog is shown rather than executed, so control returns at once and the test can work
    // its widgets directly.
    brv::FLongsProf dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Длинномеры"));
    QVERIFY(dialog.windowFlags() & Qt::Window);
    // The empty third text belongs to the trailing row, which is where a new profile is typed and
    // has no record in the database yet.
    QCOMPARE(brvtest::columnTexts(dialog.LongsProf, 2), (QStringList{"П1", "К1", ""}));
    QVERIFY(dialog.LongsProf->isColumnHidden(0));
    // The table stores 11 fields; the model adds marker columns 8 and 12. Fields after the first
    // marker therefore sit one column further right: the stored 1.5 is the ninth field, index 8,
    // but model column 9.
    QCOMPARE(dialog.LongsProf->model()->columnCount(), 13);
    QCOMPARE(dialog.LongsProf->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Макс.дл."));
    QCOMPARE(dialog.LongsProf->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Угловое покрытие"));
    QVERIFY(dialog.LongsProf->horizontalHeader()->stretchLastSection());
    QCOMPARE(dialog.LongsProf->verticalHeader()->actions().size(), 3);
    QCOMPARE(dialog.LongsPrice->model()->rowCount(), 0); // until a profile is current

    select(dialog.LongsProf, 1);
    // The trailing row already shows the key it would get: the highest stored LPriceID is 3, so it
    // shows 4.
    QCOMPARE(brvtest::columnTexts(dialog.LongsPrice, 0), (QStringList{"2", "3", "4"}));
    QCOMPARE(brvtest::columnTexts(dialog.LongsPrice, 2), (QStringList{"11", "10", ""}));
    QVERIFY(dialog.LongsPrice->isColumnHidden(1));
    QVERIFY(!dialog.LongsPrice->isColumnHidden(0));
    QCOMPARE(dialog.LongsPrice->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Перевод из п.м."));
    auto *delegate = qobject_cast<UniversalDelegate *>(dialog.LongsPrice->itemDelegate());
    // The cell holds a PriceID while the user picks a name; these pairs translate between the two,
    // which is why choosing Пластик stores 11.
    QCOMPARE(delegate->columnItems.value(2), (QList<IdName>{{10, "Алюминий"}, {11, "Пластик"}}));
}

void TestLongsProf::newProfileWithItsPrices()
{
    // Nothing is queued here because the Close button is expected to save without a question. The
    // refusals below get their own answerers in inner scopes, so this one still counts 0 at the
    // end.
    DialogAnswerer answers;
    {
        brv::FLongsProf dialog;
        dialog.show();
        brvtest::chooseInCell(dialog.LongsProf, 2, 1, QStringLiteral("Карниз"));
        brvtest::typeInto(dialog.LongsProf, 2, 2, QStringLiteral("К2"));
        {
            // No whole number: refused with a word, never stored as 0.
            DialogAnswerer refusal;
            refusal.button(QMessageBox::Ok);
            brvtest::typeInto(dialog.LongsProf, 2, 3, QStringLiteral("abc"));
            // The message may arrive only once the event loop runs, so the check keeps retrying
            // until the count is 1 or the patience runs out.
            QTRY_COMPARE_WITH_TIMEOUT(refusal.count(), 1, brvtest::kPatienceMs);
        }
        // A space between digit groups is accepted: 2 700 is stored as 2700.
        brvtest::typeInto(dialog.LongsProf, 2, 3, QStringLiteral("2 700"));
        brvtest::typeInto(dialog.LongsProf, 2, 9, QStringLiteral("12.5"));
        // The current row must still be the new profile, since the prices typed next are filed
        // under whichever profile is current.
        QCOMPARE(dialog.LongsProf->currentIndex().row(), 2);
        // The new profile has no prices, so row 0 is the trailing row. Filling it turns it into a
        // real row and adds another below, hence the row count of 2 further down.
        brvtest::chooseInCell(dialog.LongsPrice, 0, 2, QStringLiteral("Пластик"));
        pricesteps::typeNumber(dialog.LongsPrice, 0, 4, QStringLiteral("7.25"));
        {
            // A conversion of 0 would make every length 0: refused, naming the column.
            DialogAnswerer refusal;
            refusal.button(QMessageBox::Ok);
            brvtest::typeInto(dialog.LongsPrice, 0, 5, QStringLiteral("0"));
            QTRY_COMPARE_WITH_TIMEOUT(refusal.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(refusal.texts().first().startsWith(QStringLiteral("«Перевод из п.м.»: «0» вне допустимых пределов. "
                                                                       "Допустимо число больше 0")),
                     qPrintable(refusal.texts().first()));
        }
        brvtest::typeInto(dialog.LongsPrice, 0, 5, QStringLiteral("1.5"));
        QCOMPARE(dialog.LongsPrice->model()->rowCount(), 2);
        QTest::mouseClick(dialog.Close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(answers.count(), 0);
    // Fields that were not filled stay empty, and the refused text left no trace. The 12.5 typed
    // into model column 9 lands in the ninth stored field because the marker before it is not
    // stored.
    QCOMPARE(m_db.rows(QStringLiteral("SELECT * FROM LongsProf WHERE LongsProfID = 3")),
             QStringLiteral("3|2|К2|2700|||||12.5||"));
    // Stored under the new profile's key; a row added here has no unit.
    QCOMPARE(m_db.rows(QStringLiteral("SELECT LPriceID,LongsProfID,PriceID,quote(UnitsID),LPrice,PMCoeff FROM LongsPrice "
                                      "WHERE LPriceID = 4")),
             QStringLiteral("4|3|11|NULL|7.25|1.5"));
}

// The two tables are saved at different moments: prices when the current profile changes, profiles
// when the window closes. Discarding on close can therefore drop a profile edit but not prices
// already written.
void TestLongsProf::movingToAnotherProfileSavesThePrices()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Discard);
    brv::FLongsProf dialog;
    dialog.show();
    select(dialog.LongsProf, 0);
    pricesteps::typeNumber(dialog.LongsPrice, 0, 4, QStringLiteral("9"));
    brvtest::typeInto(dialog.LongsProf, 0, 2, QStringLiteral("П1 новый"));
    // This move writes the price, 5.5 becoming 9, and leaves the renamed profile pending, so the
    // database still says П1.
    select(dialog.LongsProf, 1);
    QCOMPARE(m_db.value(QStringLiteral("SELECT LPrice FROM LongsPrice WHERE LPriceID = 1")), QStringLiteral("9"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT ProfName FROM LongsProf WHERE LongsProfID = 1")), QStringLiteral("П1"));
    select(dialog.LongsProf, 0);
    QCOMPARE(brvtest::cellText(dialog.LongsPrice, 0, 4), QStringLiteral("9"));
    dialog.close();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Были внесены изменения в Справочник длинномеров.\nСохранить их?")});
    // The answer was Discard, yet the 9 stays, because it was stored before the question came up.
    QCOMPARE(m_db.value(QStringLiteral("SELECT LPrice FROM LongsPrice WHERE LPriceID = 1")), QStringLiteral("9"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT ProfName FROM LongsProf WHERE LongsProfID = 1")), QStringLiteral("П1"));
}

void TestLongsProf::deletedProfileTakesAllItsPrices()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes);
    brv::FLongsProf dialog;
    dialog.show();
    brvtest::selectRows(dialog.LongsProf, {1});
    dialog.deleteProfAction->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Подтверждение")});
    QCOMPARE(brvtest::columnTexts(dialog.LongsProf, 2), (QStringList{"П1", ""}));
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM LongsPrice")), QStringLiteral("3")); // not before the save
    // Close performs the save, and only then do profile 2 and both of its price rows, 2 and 3,
    // leave the database.
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.value(QStringLiteral("SELECT group_concat(LongsProfID) FROM LongsProf")), QStringLiteral("1"));
    QCOMPARE(prices(), QStringLiteral("1|1|10|1|5.5|1"));
}

void TestLongsProf::usedProfileIsNeitherDeletedNorEmptied()
{
    // The kinds list names a price row of the profile.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO LongsProf (LongsProfID, ProfName) VALUES (3, 'Пустой')")));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO LongsPrice VALUES (4, 3, 10, 1, 1, 1)")));
    // This closes the chain that makes profile 3 count as used: kind 2 points to price row 4, and
    // that row belongs to profile 3.
    QVERIFY(m_db.exec(QStringLiteral("UPDATE Longs SET LPriceID = 4 WHERE LongID = 2")));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    brv::FLongsProf dialog;
    dialog.show();
    // Rows 1 and 2 are profiles 2 and 3. Only the second is in use, but the whole deletion is
    // refused: three profiles and the trailing row make the 4 checked below.
    brvtest::selectRows(dialog.LongsProf, {1, 2});
    dialog.deleteProfAction->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Удаление невозможно")});
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Эти записи используются и не могут быть удалены:\n"
                                                         "«Пустой» (перечень длинномеров)")});
    QCOMPARE(dialog.LongsProf->model()->rowCount(), 4);
    // The name is the one value this profile has. Clearing it would normally leave an empty row
    // that is dropped, but a used profile has to keep its row.
    brvtest::typeInto(dialog.LongsProf, 2, 2, QString());
    QCOMPARE(dialog.LongsProf->model()->rowCount(), 4);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM LongsProf")), QStringLiteral("3"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM LongsPrice")), QStringLiteral("4"));
}

void TestLongsProf::copyThenPasteDuplicatesTheProfile()
{
    brv::FLongsProf dialog;
    dialog.show();
    brvtest::selectRows(dialog.LongsProf, {0});
    dialog.copyProfAction->trigger();
    // Copying takes the raw cell values, ids included, for all 13 model columns. The two markers
    // come out as empty fields, after p1.dxf and at the very end.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t1\tП1\t3000\t5\t2500\t100\tp1.dxf\t\t1.5\t2\tn1\t"));
    dialog.pasteProfAction->trigger();
    // The key 1 in the copied text is not reused: the pasted row gets 3 and the trailing row moves
    // on to 4.
    QCOMPARE(brvtest::columnTexts(dialog.LongsProf, 0), (QStringList{"1", "2", "3", "4"}));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT * FROM LongsProf WHERE LongsProfID = 3")),
             QStringLiteral("3|1|П1|3000|5|2500|100|p1.dxf|1.5|2|n1"));
    // The copy starts without prices; the count is still the three rows of the guide.
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM LongsPrice")), QStringLiteral("3"));
}

void TestLongsProf::closingAsksForPriceChangesAlone()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    brv::FLongsProf dialog;
    dialog.show();
    // No profile is edited in this test, so the question on closing can come from the price table
    // alone. Row 1 of this profile's prices is LPriceID 3.
    select(dialog.LongsProf, 1);
    // The text still being typed is saved too.
    pricesteps::typeWithoutCommit(dialog.LongsPrice, 1, 5, QStringLiteral("2.5"));
    dialog.close();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(m_db.value(QStringLiteral("SELECT PMCoeff FROM LongsPrice WHERE LPriceID = 3")), QStringLiteral("2.5"));
}

void TestLongsProf::kindsEditorAddsAKind()
{
    brv::FLongsProf dialog;
    dialog.show();
    // The click further down opens a modal editor and does not return until that closes. The steps
    // inside it are queued beforehand and run from the editor's own event loop.
    QTimer::singleShot(0, this, [] {
        auto *kinds = qobject_cast<brv::FLongs *>(QApplication::activeModalWidget());
        QVERIFY(kinds);
        // Row 2 is the trailing row after the two existing kinds, so Молдинг receives LongID 3,
        // the value checked at the end.
        brvtest::typeInto(kinds->tableView(), 2, 2, QStringLiteral("Молдинг"));
        QTest::mouseClick(kinds->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.LongsType, Qt::LeftButton);
    // The open profile table must offer the new kind straight away, without the window being
    // opened again.
    brvtest::chooseInCell(dialog.LongsProf, 0, 1, QStringLiteral("Молдинг"));
    QCOMPARE(dialog.LongsProf->model()->rowCount(), 3); // not reloaded
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.value(QStringLiteral("SELECT LongID FROM LongsProf WHERE LongsProfID = 1")), QStringLiteral("3"));
}

void TestLongsProf::markersTakeNoInput()
{
    DialogAnswerer answers;
    brv::FLongsProf dialog;
    dialog.show();
    // These are the two columns the model adds to the stored ones. They show dots and refuse an
    // editor even on a double click.
    for (int markerColumn : {8, 12}) {
        const QModelIndex marker = dialog.LongsProf->model()->index(0, markerColumn);
        QVERIFY(!(marker.flags() & Qt::ItemIsEditable));
        auto *delegate = qobject_cast<UniversalDelegate *>(dialog.LongsProf->itemDelegate());
        QCOMPARE(delegate->columnTexts.value(markerColumn), QStringLiteral("..."));
        const QRect cell = dialog.LongsProf->visualRect(marker);
        QTest::mouseDClick(dialog.LongsProf->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!brvtest::openEditor<QLineEdit>(dialog.LongsProf));
    }
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    // The dump has the 11 stored fields of both profiles exactly as inserted, so the markers wrote
    // nothing into their neighbours.
    QCOMPARE(profiles(), QStringLiteral("1|1|П1|3000|5|2500|100|p1.dxf|1.5|2|n1;2|2|К1|2000|0|0|0||0|0|"));
}

// The class is declared in this source file, so its generated meta-object code has to be included
// at the end; without it the Q_OBJECT class would not link.
QTEST_MAIN(TestLongsProf)
#include "tst_flongsprof.moc"
