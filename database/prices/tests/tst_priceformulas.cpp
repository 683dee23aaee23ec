/*
 * Drives the price dialogs through their own widgets, then queries the Price table to see what
 * reached the database. init() loads the same seed rows before a test function or data row runs,
 * so expected results are written against those rows. Where a step can raise a message box, a
 * DialogAnswerer is set up first; it supplies the answer and records the title and text for the
 * checks that follow.
 */
#include "database/prices/priceformulas.h"
#include "pricefixture.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// The rows are chosen to tell the two filters apart. ConstrID 1 gives rows 1 and 2 for the waste
// dialog. The weights dialog must show row 3 alone: row 4 shares its ConstrID but not unit 5, and
// row 5 has unit 5 but another ConstrID.
const QStringList kPrices = {
    QStringLiteral("INSERT INTO Units (UnitsID, UnitsName) VALUES (1, 'м2')"),
    QStringLiteral("INSERT INTO Units (UnitsID, UnitsName) VALUES (5, 'кг')"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID, Formula, ShpFlag) VALUES (1, 1, 'ДСП', 1, 'SD*1.1', NULL)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID, Formula, ShpFlag) VALUES (2, 1, 'ДСП', 1, '', 1)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID, UnitVes) VALUES (3, 2, 'Шурупы', 5, 3)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID) VALUES (4, 2, 'Ручка', 1)"),
    QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MName, UnitsID) VALUES (5, 3, 'Кромка', 5)"),
};

void clickClose(QDialog *dialog)
{
    // The button is found by object name, not by caption, so these tests depend on the name
    // "Close" staying as it is.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
}

// Reads through the model's row count, so an empty model gives an empty list, and a hidden column
// such as the key in column 0 can be read too.
QStringList column(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << brvtest::cellText(view, row, column);
    return texts;
}

} // namespace

class TestPriceFormulas : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row as well, so an edit saved by one row
    // can't change the starting values of the next.
    void init() { QVERIFY(m_db.open(kPrices)); }
    void cleanup() { m_db.close(); }
    void wasteFormulasOfPartMaterials();
    void pieceWeightsStoredAsNumbers_data();
    void pieceWeightsStoredAsNumbers();
    void closingAsks_data();
    void closingAsks();
    void emptyListClosesWithoutWriting();
    void variablesListedReadOnly();
    void failedSaveKeepsEdits();

private:
    // The dialogs take no database argument, so this must be open before one is constructed.
    PriceFixture m_db;
};

void TestPriceFormulas::wasteFormulasOfPartMaterials()
{
    DialogAnswerer answers;
    brv::FOthod dialog;
    dialog.show();
    QTableView *view = dialog.tableView();
    QCOMPARE(column(view, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")})); // purpose 1 only
    QVERIFY(view->isColumnHidden(0));
    brvtest::typeInto(view, 1, 3, QStringLiteral("SD*1.2+LK"));
    view->setCurrentIndex(view->model()->index(0, 4));
    QTest::keyClick(view, Qt::Key_Space); // an empty flag becomes 1
    QCOMPARE(brvtest::cellText(view, 0, 4), QStringLiteral("1"));
    clickClose(&dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.count(), 0);
    // The Close button saves without asking, hence the zero count above. Row 1 gains only the flag
    // and row 2 only the formula, which shows that neither edit touches the other row.
    QCOMPARE(m_db.rows(QStringLiteral("SELECT PriceID,Formula,ShpFlag FROM Price WHERE ConstrID = 1 ORDER BY 1")),
             QStringLiteral("1|SD*1.1|1;2|SD*1.2+LK|1"));
}

void TestPriceFormulas::pieceWeightsStoredAsNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("decimal comma") << "2,5" << "2.5|real";
    QTest::newRow("thousands") << "1 234,5" << "1234.5|real";
    QTest::newRow("decimal point") << "2.50" << "2.5|real";
    // Clearing the cell must store an empty text: typeof would say "null" for NULL and a numeric
    // type for 0.
    QTest::newRow("cleared") << "" << "|text";
}

void TestPriceFormulas::pieceWeightsStoredAsNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    brv::FFurnVes dialog;
    dialog.show();
    QTableView *view = dialog.tableView();
    QCOMPARE(column(view, 1), QStringList{QStringLiteral("Шурупы")}); // fittings by the kilogram only
    brvtest::typeInto(view, 0, 4, QStringLiteral("100"));
    brvtest::typeInto(view, 0, 3, typed);
    clickClose(&dialog);
    // typeof is needed because the text '2.5' and the number 2.5 read alike. For "2,5" the whole
    // row is "2.5|real|100".
    QCOMPARE(m_db.rows(QStringLiteral("SELECT UnitVes,typeof(UnitVes),CntInUnits FROM Price WHERE PriceID = 3")),
             stored + QStringLiteral("|100"));
}

void TestPriceFormulas::closingAsks_data()
{
    QTest::addColumn<bool>("weights");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // Four rows stand for the eight combinations: every pairing of dialog, way of closing and
    // answer occurs once.
    QTest::newRow("waste, close, save") << false << "close" << int(QMessageBox::Save);
    QTest::newRow("waste, escape, discard") << false << "escape" << int(QMessageBox::Discard);
    QTest::newRow("weights, close, discard") << true << "close" << int(QMessageBox::Discard);
    QTest::newRow("weights, escape, save") << true << "escape" << int(QMessageBox::Save);
}

void TestPriceFormulas::closingAsks()
{
    QFETCH(bool, weights);
    QFETCH(QString, how);
    QFETCH(int, answer);
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    // Declared after the answerer, so the dialog is destroyed first.
    QScopedPointer<brv::PriceColumnsDialog> dialog;
    if (weights)
        dialog.reset(new brv::FFurnVes);
    else
        dialog.reset(new brv::FOthod);
    dialog->show();
    // The value is still being typed when the window closes: it counts and is saved.
    pricesteps::typeWithoutCommit(dialog->tableView(), 0, 3, QStringLiteral("7"));
    QString error;
    QVERIFY2(brvtest::runStep(dialog.data(), dialog->tableView(), how, &error), qPrintable(error));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(answers.texts().value(0), weights ? QStringLiteral("Были внесены изменения в Штуко-килограммы.\nСохранить их?")
                                               : QStringLiteral("Были внесены изменения в расчет отходов.\nСохранить их?"));
    const QString stored = m_db.value(weights ? QStringLiteral("SELECT UnitVes FROM Price WHERE PriceID = 3")
                                              : QStringLiteral("SELECT Formula FROM Price WHERE PriceID = 1"));
    const QString before = weights ? QStringLiteral("3") : QStringLiteral("SD*1.1");
    // Both dialogs are edited in row 0, which is PriceID 3 for weights and 1 for waste. Saving
    // gives "7" in either; discarding leaves the seed value, "3" or "SD*1.1".
    QCOMPARE(stored, answer == QMessageBox::Save ? QStringLiteral("7") : before);
}

void TestPriceFormulas::emptyListClosesWithoutWriting()
{
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM Price")));
    DialogAnswerer answers;
    brv::FOthod dialog;
    dialog.show();
    QCOMPARE(dialog.tableView()->model()->rowCount(), 0);
    clickClose(&dialog);
    // The same dialog is shown again so that closing the window is tried as well as the button;
    // neither may ask anything when there are no rows.
    dialog.show();
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.count(), 0);
}

void TestPriceFormulas::variablesListedReadOnly()
{
    DialogAnswerer answers;
    // Set before the click, because the list opened by the button has to be accepted for the test
    // to go on.
    answers.accept();
    brv::FOthod othod;
    othod.show();
    QTest::mouseClick(othod.findChild<QPushButton *>(QStringLiteral("Variable")), Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Список переменных, допустимых в формулах обработок")});

    // A separate instance is built to inspect the table directly; the first and last of its ten
    // rows are checked.
    brv::FVariables variables;
    QTableView *view = variables.tableView();
    QCOMPARE(view->model()->rowCount(), 10);
    QCOMPARE(brvtest::cellText(view, 0, 0), QStringLiteral("SD"));
    QCOMPARE(brvtest::cellText(view, 9, 1), QStringLiteral("Длина заготовки(п/м)"));
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Смысл"));
    QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
}

void TestPriceFormulas::failedSaveKeepsEdits()
{
    // The trigger refuses one particular formula, so the save fails on row 0 while the edit in row
    // 1 is valid.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER prototypes.refuse BEFORE UPDATE ON Price WHEN NEW.Formula = 'сбой' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    brv::FOthod dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("сбой"));
    brvtest::typeInto(dialog.tableView(), 1, 3, QStringLiteral("SD"));
    clickClose(&dialog);
    // The error was shown, nothing was written, and the dialog still holds both edits.
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(brvtest::cellText(dialog.tableView(), 1, 3), QStringLiteral("SD"));
    // PriceID 2 still has its empty seed formula: the valid edit must not be stored when another
    // row is refused.
    QCOMPARE(m_db.value(QStringLiteral("SELECT Formula FROM Price WHERE PriceID = 2")), QString());
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("SZ"));
    clickClose(&dialog);
    QVERIFY(!dialog.isVisible());
    // "SD" was not typed again, so finding it here proves that the second save still included the
    // edit kept from the failed one.
    QCOMPARE(m_db.rows(QStringLiteral("SELECT Formula FROM Price WHERE ConstrID = 1 ORDER BY PriceID")),
             QStringLiteral("SZ;SD"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestPriceFormulas)
#include "tst_priceformulas.moc"
