// The order table of the order form: the order's modifications per catalogue and its
// parameters with materials and processings, loaded, chosen in the cells and saved.
#include "database/data/globals.h"
#include "database/orders/fcustom.h"
#include "tablekit/smallwidgets.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using brvtest::cellText;
using brvtest::DialogAnswerer;
using brvtest::chooseInCell;

// Tests of the order form's table tableSf2, which shows modifications when paramMode is 1 and
// parameters when it is 2. A test seeds the database, opens FCustom on order 1, works the cells as
// a user would and then reads the rows stored. Where stored rows are compared at the end, the form
// lives in an inner block, so whatever its end writes is already there.
class TestOrderParams : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modificationDefaultsWriteNothing();
    void chosenVariantSaved();
    void unknownStoredVariantFallsBack();
    void catalogueChangeKeepsEachCataloguesRows();
    void parametersWithProcessings();
    void storedValuesAreBound_data();
    void storedValuesAreBound();

private:
    // Made anew by init() and dropped by cleanup(), so no rows pass from one test to the next.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestOrderParams::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    // The sort fields run against the keys on purpose: group 2 'Ручки' has SortMode 1 and group 1
    // 'Фасад' has 2, so 'Ручки' is row 0 and 'Фасад' row 1 throughout these tests. Catalogue 1
    // uses both groups, catalogue 2 only group 1.
    QVERIFY(m_db->exec({
        "DELETE FROM CurrentFirmService",
        "INSERT INTO ProtoLib (ProtoLibID, ProtoLibName, Share) VALUES (1, 'Кухни', 0)",
        "INSERT INTO Catalogs (CatalogID, Sort, Name, PrototypeLibraryID) VALUES (1, 1, 'Кухни', 1), (2, 2, 'Шкафы', 2)",
        "INSERT INTO CatalogItemsMode (CatalogItemsModeID, SortMode, Name) VALUES (1, 2, 'Фасад'), (2, 1, 'Ручки')",
        "INSERT INTO CatalogModifications (CatalogModificationsID, CatalogID, Sort, CatalogItemsModeID, Name) VALUES "
        "(10, 1, 1, 1, 'Дуб'), (11, 1, 2, 1, 'Ясень'), (12, 1, 1, 2, 'Хром'), (20, 2, 1, 1, 'Бук'), (21, 2, 2, 1, 'Клён')",
        "INSERT INTO Customers (CustomID, CatalogID) VALUES (1, 1)"}));
}

void TestOrderParams::cleanup()
{
    m_db.reset();
}

void TestOrderParams::modificationDefaultsWriteNothing()
{
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        QTableView *view = form.tableSf2;
        QVERIFY(view->isColumnHidden(0));
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Модификации"));
        QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Конкретно"));
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(cellText(view, 0, 1), QStringLiteral("Ручки"));
        // cellText() gives the stored key, not the name: 12 is 'Хром', the one variant of the
        // group. chooseInCell() takes the name the user sees.
        QCOMPARE(cellText(view, 0, 2), QStringLiteral("12"));
        // With nothing stored, the group shows its first variant by Sort: 10 'Дуб' before 11
        // 'Ясень'.
        QCOMPARE(cellText(view, 1, 2), QStringLiteral("10"));
        // Switching to the parameters, back again and closing are all occasions to save; none of
        // them may store defaults the user has not touched.
        QTest::mouseClick(form.Swp2, Qt::LeftButton);
        QTest::mouseClick(form.Swp1, Qt::LeftButton);
        QVERIFY(form.close());
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerModGr"), QStringLiteral("0"));
}

void TestOrderParams::chosenVariantSaved()
{
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        chooseInCell(form.tableSf2, 1, 2, QStringLiteral("Ясень"));
        form.ApplyChanges(false);
        QCOMPARE(cellText(form.tableSf2, 1, 2), QStringLiteral("11"));
    }
    // One changed group stores the whole catalogue: group 2 is written too, with its default 12.
    // Sorting by ModGrID puts 'Фасад' first here, though the form shows it second.
    QCOMPARE(m_db->rows("SELECT CustomID, CatalogID, ModGrID, ModVarID FROM CustomerModGr ORDER BY ModGrID"),
             (QStringList{"1|1|1|11", "1|1|2|12"}));
}

void TestOrderParams::unknownStoredVariantFallsBack()
{
    // Variant 20 belongs to catalogue 2, so it does not fit group 1 of catalogue 1 and the cell
    // falls back to 10. The valid 12 beside it must survive.
    QVERIFY(m_db->exec({"INSERT INTO CustomerModGr (CustomID, CatalogID, ModGrID, ModVarID) VALUES (1, 1, 1, 20), (1, 1, 2, 12)"}));
    FCustom form(QStringLiteral("1"), false);
    QCOMPARE(cellText(form.tableSf2, 0, 2), QStringLiteral("12"));
    QCOMPARE(cellText(form.tableSf2, 1, 2), QStringLiteral("10"));
}

void TestOrderParams::catalogueChangeKeepsEachCataloguesRows()
{
    // Two rows that the first save must leave alone: order 1 under the other catalogue, and
    // another order under the same catalogue.
    QVERIFY(m_db->exec({"INSERT INTO CustomerModGr (CustomID, CatalogID, ModGrID, ModVarID) VALUES (1, 2, 1, 20)",
                        "INSERT INTO CustomerModGr (CustomID, CatalogID, ModGrID, ModVarID) VALUES (2, 1, 1, 10)"}));
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        chooseInCell(form.tableSf2, 1, 2, QStringLiteral("Ясень"));
        form.CatalogID->setCurrentIndex(1);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so
        // the test emits it itself.
        emit form.CatalogID->activated(1);
        // Catalogue 2 has variants of group 1 only, hence one row, and it shows the stored 20
        // rather than a default.
        QCOMPARE(form.tableSf2->model()->rowCount(), 1);
        QCOMPARE(cellText(form.tableSf2, 0, 2), QStringLiteral("20"));
        // The first catalogue's choices are stored under that catalogue, nothing else is touched.
        QCOMPARE(m_db->rows("SELECT CustomID, CatalogID, ModGrID, ModVarID FROM CustomerModGr ORDER BY CustomID, CatalogID, ModGrID"),
                 (QStringList{"1|1|1|11", "1|1|2|12", "1|2|1|20", "2|1|1|10"}));
        chooseInCell(form.tableSf2, 0, 2, QStringLiteral("Клён"));
        form.ApplyChanges(false);
    }
    // Only the row of catalogue 2 has moved, from 20 to 21; the choices made under catalogue 1
    // stay for a later return to it.
    QCOMPARE(m_db->rows("SELECT CustomID, CatalogID, ModGrID, ModVarID FROM CustomerModGr ORDER BY CustomID, CatalogID, ModGrID"),
             (QStringList{"1|1|1|11", "1|1|2|12", "1|2|1|21", "2|1|1|10"}));
    QCOMPARE(m_db->value("SELECT CatalogID FROM Customers WHERE CustomID = 1"), QStringLiteral("2"));
}

void TestOrderParams::parametersWithProcessings()
{
    // Parameter 7 belongs to library 2 and must not appear for catalogue 1, whose library is 1.
    // Only parameter 6 has a stored row, so one test covers both a default and a loaded value. The
    // doubled quote puts an apostrophe into a material name.
    QVERIFY(m_db->exec({
        "INSERT INTO ProtoLibParam (ProtoLibParamID, ProtoLibID, Sort, Name) VALUES (5, 1, 1, 'Корпус'), (6, 1, 2, 'Фасад'), "
        "(7, 2, 1, 'Чужой')",
        "INSERT INTO ProtoLibParamMatConnect (ProtoLibParamID, MaterialID) VALUES (5, 1), (6, 1)",
        "INSERT INTO Price (PriceID, MatID, MName) VALUES (30, 1, 'ЛДСП О''Нил'), (31, 1, 'МДФ')",
        "INSERT INTO ProcessingTypes (ProcessingTypeID, Name, Sort) VALUES (1, 'Кромка', 1), (2, 'Паз', 2)",
        "INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name) VALUES (40, 1, 'ПВХ 2'), (41, 1, 'ПВХ 0.4'), "
        "(50, 2, 'Паз 4')",
        "INSERT INTO CustomerNsPars (CustomID, PLParID, PriceID, CB1, CB2) VALUES (1, 6, 31, 41, NULL)"}));
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        QTest::mouseClick(form.Swp2, Qt::LeftButton);
        QCOMPARE(form.paramMode, 2);
        QVERIFY(!form.Swp1->isChecked());
        QTableView *view = form.tableSf2;
        // Key, name and value, then one column for each processing type in Sort order.
        QCOMPARE(view->model()->columnCount(), 5);
        QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Значение"));
        QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Кромка"));
        QCOMPARE(view->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Паз"));
        QCOMPARE(cellText(view, 0, 1), QStringLiteral("Корпус"));
        QCOMPARE(cellText(view, 0, 2), QStringLiteral("30")); // the first material by name
        // The stored material 31 wins over the first by name, which row 0 shows.
        QCOMPARE(cellText(view, 1, 2), QStringLiteral("31"));
        QCOMPARE(cellText(view, 1, 3), QStringLiteral("41"));
        chooseInCell(view, 0, 2, QStringLiteral("МДФ"));
        // Column 4 is the second processing type, so 'Паз 4' (key 50) has to land in CB2, not in
        // CB1.
        chooseInCell(view, 0, 4, QStringLiteral("Паз 4"));
        // ApplyChanges() is not called here: the choices have to reach the table through the
        // switch back or the end of the form.
        QTest::mouseClick(form.Swp1, Qt::LeftButton);
        QCOMPARE(form.paramMode, 1);
    }
    // Parameter 5 gets a new row with an empty CB1, as no 'Кромка' was chosen; parameter 6 keeps
    // what it had.
    QCOMPARE(m_db->rows("SELECT CustomID, PLParID, PriceID, CB1, CB2, CB3 FROM CustomerNsPars ORDER BY PLParID"),
             (QStringList{"1|5|31||50|", "1|6|31|41||"}));
}

void TestOrderParams::storedValuesAreBound_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("quote") << "x'y";
    // Pasted between quotes into a VALUES list, this text would close the list and run the DELETE.
    QTest::newRow("statement") << "1','2','3','4','5','6','7','8','9','10','11','12'); DELETE FROM Customers; --";
}

void TestOrderParams::storedValuesAreBound()
{
    // What an imported archive stored for a parameter goes back as it was, never as SQL.
    QFETCH(QString, stored);
    QVERIFY(m_db->exec({
        "INSERT INTO ProtoLibParam (ProtoLibParamID, ProtoLibID, Sort, Name) VALUES (5, 1, 1, 'Корпус'), (6, 1, 2, 'Фасад')",
        "INSERT INTO ProtoLibParamMatConnect (ProtoLibParamID, MaterialID) VALUES (5, 1), (6, 1)",
        "INSERT INTO Price (PriceID, MatID, MName) VALUES (30, 1, 'ЛДСП'), (31, 1, 'МДФ')",
        "INSERT INTO ProcessingTypes (ProcessingTypeID, Name, Sort) VALUES (1, 'Кромка', 1)",
        "INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name) VALUES (40, 1, 'ПВХ 2')"}));
    {
        // The value is bound here as well, since its quotes would break a literal statement. CB2
        // is not named and so stays NULL, which the last check relies on.
        QSqlQuery insert(QSqlDatabase::database(brv::settingsDbPath()));
        QVERIFY(insert.prepare("INSERT INTO CustomerNsPars (CustomID, PLParID, PriceID, CB1) VALUES (1, 6, ?, ?)"));
        insert.addBindValue(stored);
        insert.addBindValue(stored);
        QVERIFY(insert.exec());
    }
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        FCustom form(QStringLiteral("1"), false);
        form.show();
        QTest::mouseClick(form.Swp2, Qt::LeftButton);
        // A material key the price list does not know is shown as stored; unlike an unknown
        // modification it does not fall back to the first choice.
        QCOMPARE(cellText(form.tableSf2, 1, 2), stored);
        // Changing the other row makes the form save while row 1 still carries the odd value.
        chooseInCell(form.tableSf2, 0, 2, QStringLiteral("МДФ"));
        QTest::mouseClick(form.Swp1, Qt::LeftButton);
        // An SQL error shown to the user would have been answered with Ok and left its title here.
        QCOMPARE(answers.titles(), QStringList());
    }
    QCOMPARE(m_db->rows("SELECT PLParID, PriceID, CB1, CB2 FROM CustomerNsPars ORDER BY PLParID"),
             (QStringList{"5|31||", QStringLiteral("6|%1|%1|").arg(stored)}));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("1"));
    // The row the user did not change is not written again: its empty cell stays as stored.
    QCOMPARE(m_db->value("SELECT PLParID FROM CustomerNsPars WHERE CB2 IS NULL"), QStringLiteral("6"));
}

QTEST_MAIN(TestOrderParams)
#include "tst_orderparams.moc"
