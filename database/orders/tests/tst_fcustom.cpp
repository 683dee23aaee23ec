// The order form: a new order's defaults, saving the header, closing and discarding, and
// the database program's "-n" start opening the form.
#include "database/app/formregistry.h"
#include "tests/support/patience.h"
#include "database/app/mainwindow.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/orders/fcustom.h"
#include "database/orders/orderforms.h"
#include "tablekit/smallwidgets.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"

#include "../../app/tests/startupfixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using brvtest::DialogAnswerer;

// Qt Test runs the private slots one by one, and init and cleanup surround each of them and each
// data row, so no test sees rows or files left by another. Most tests share a pattern: prepare
// rows, set the dialog answers, drive a real FCustom in an inner block, then read the database
// after the form is destroyed.
class TestFCustom : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void prepaymentShowsWhole();
    void cleanup();
    void newOrderDefaults_data();
    void newOrderDefaults();
    void storedHeaderShownAndWrittenBack();
    void saveStoresAllColumnsBound();
    void discardRemovesNewOrder();
    void saveAnswerKeepsNewOrder();
    void appliedNewOrderSurvivesDiscard();
    void existingOrderSavedWithoutQuestion();
    void escapeLeavesLikeExit();
    void brvBaseNewOrderOpensForm();
    void maximisedStateKept();
    void unreadableOrderOpensEmpty();
    void captionsAndDatesShownWhole();
    void untouchedNewOrderLeavesNoRow();
    void changedNewOrderIsAsked_data();
    void changedNewOrderIsAsked();

private:
    // Not a test despite its place in the class: it takes an argument and stands outside the
    // private slots, so Qt Test doesn't run it.
    void fillAllOrderTables(const QString &id);
    // Owns the databases and the project folder of the running test. Forms are created after it
    // and are gone before cleanup resets it.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

// The three lists filled here are what the tests index into: salon row 1 is "Юг", operator 1 is
// "Иванов", catalog row 1 is "Шкафы". Changing a name or its order changes expected values
// throughout the class. A failed check here keeps the test itself from running.
void TestFCustom::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    // CurrentStatus is emptied so that a new order starts from built-in defaults unless a test
    // stores a status. Views is emptied too, so a test that depends on view pictures has to insert
    // its own views.
    QVERIFY(m_db->exec({"DELETE FROM CurrentStatus", "DELETE FROM CurrentSaloons", "DELETE FROM CurrentFirmService",
                        "DELETE FROM Views",
                        "INSERT INTO CurrentSaloons (SaloonID, Name) VALUES (1, 'Север'), (2, 'Юг')",
                        "INSERT INTO Operators (Nmb, Operator) VALUES (1, 'Иванов'), (2, 'Петров')",
                        "INSERT INTO Catalogs (CatalogID, Sort, Name) VALUES (4, 1, 'Кухни'), (3, 2, 'Шкафы')"}));
}

// Also runs after a failed check, and is harmless when a test has already reset the pointer
// itself, as brvBaseNewOrderOpensForm does.
void TestFCustom::cleanup()
{
    m_db.reset();
}

// Without a status row the rate is 1, the operator is the first in the list and the salon is
// blank. With one, 2.5 becomes the rate, 2 selects the operator whose Nmb is 2, "Петров", and the
// salon is taken by its name. The INSERT names no columns, so it depends on their order in the
// table.
void TestFCustom::newOrderDefaults_data()
{
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<double>("curs");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("salon");
    QTest::newRow("empty status") << QStringList() << 1.0 << "Иванов" << "";
    QTest::newRow("stored status") << QStringList{"INSERT INTO CurrentStatus VALUES ('1', 2.5, 2, 'Юг')"} << 2.5
                                   << "Петров" << "Юг";
}

void TestFCustom::newOrderDefaults()
{
    QFETCH(QStringList, status);
    QFETCH(double, curs);
    QFETCH(QString, operatorName);
    QFETCH(QString, salon);
    QVERIFY(m_db->exec(status));
    // An order numbered 7 makes the next number predictable: createOrder must return 8, one above
    // the highest.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (7)"}));
    const QString id = brv::createOrder();
    QCOMPARE(id, QStringLiteral("8"));
    FCustom form(id, true);
    QCOMPARE(form.windowTitle(), QStringLiteral("Бланк проекта"));
    QCOMPARE(form.size(), QSize(900, 600));
    QCOMPARE(form.CustDate->date(), QDate::currentDate());
    QCOMPARE(form.PredDate->date(), QDate::currentDate());
    QCOMPARE(form.floorCombo->currentText(), QStringLiteral("5"));
    QCOMPARE(form.deliveryCombo->currentIndex(), 0);
    QCOMPARE(form.assemblyCombo->currentIndex(), 0);
    QCOMPARE(form.Obl->value(), 50);
    QCOMPARE(form.Discount->value(), 0.0);
    QCOMPARE(form.Curs->value(), curs);
    QCOMPARE(form.Operator->currentText(), operatorName);
    QCOMPARE(form.SalID->currentText(), salon);
    QCOMPARE(form.CatalogID->currentText(), QStringLiteral("Кухни"));
    // The ids stand in the order of the combo rows, which follows Sort and not the id: Sort 1 is
    // catalog 4, Sort 2 is catalog 3. Row 0 therefore means id 4, and ordering by id would give 3,
    // 4 and fail.
    QCOMPARE(form.catalogIds, (QList<int>{4, 3}));
    // The floor list: "нет", 1..20, separator, settings row; delivery and assembly keep their fixed rows.
    QCOMPARE(form.floorCombo->count(), 23);
    // Rows 0 to 20 are "нет" and the floors, so a floor's row equals its number; the separator
    // takes row 21 and the settings entry row 22.
    QCOMPARE(form.floorCombo->itemText(22), QStringLiteral("Настроить стоимость..."));
    QCOMPARE(form.deliveryCombo->itemText(0), QStringLiteral("Доставка по области"));
    QCOMPARE(form.assemblyCombo->count(), 2);
}

// "Восток", "Сидоров" and floor 25 are absent from the lists, which end at two salons, two
// operators and floor 20. Falling back to a list row on load would silently replace them in the
// stored order on the next save.
void TestFCustom::storedHeaderShownAndWrittenBack()
{
    // Texts that match no row of their lists are shown as typed and written back unchanged.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Saloon, Operator, Floor, Curs, CatalogID, "
                        "Obl, PredDate) VALUES (3, 'A-1', '01.02.2024', 'Восток', 'Сидоров', '25', 3.5, 3, 120, "
                        "'05.02.2024')"}));
    DialogAnswerer answers;
    {
        FCustom form(QStringLiteral("3"), false);
        QCOMPARE(form.CustDate->date(), QDate(2024, 2, 1));
        QCOMPARE(form.SalID->currentText(), QStringLiteral("Восток"));
        QCOMPARE(form.Operator->currentText(), QStringLiteral("Сидоров"));
        QCOMPARE(form.floorCombo->currentText(), QStringLiteral("25"));
        QCOMPARE(form.CatalogID->currentText(), QStringLiteral("Шкафы"));
        QCOMPARE(form.Obl->value(), 120);
        // Called with nothing edited, so any difference in the row read below comes from loading
        // and saving alone.
        form.ApplyChanges();
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->rows("SELECT CustNum, CustDate, Saloon, Operator, Floor, Curs, CatalogID, Obl, PredDate FROM "
                        "Customers WHERE CustomID = 3"),
             QStringList{"A-1|01.02.2024|Восток|Сидоров|25|3.5|3|120|05.02.2024"});
}

// The texts hold apostrophes, double quotes and a semicolon, which would break or alter a
// statement built by joining strings. They have to come back character for character.
void TestFCustom::saveStoresAllColumnsBound()
{
    const QString id = brv::createOrder();
    FCustom form(id, true);
    form.CustNum->setText(QStringLiteral("12'3"));
    form.CustDate->setDate(QDate(2025, 3, 4));
    form.Customer->setText(QStringLiteral("О'Нил"));
    form.CustName->setText(QStringLiteral("Шкаф \"Купе\"; DROP TABLE Customers;--"));
    form.Discount->setValue(12.5);
    form.PredDate->setDate(QDate(2025, 3, 5));
    form.PredSum->setValue(1500.25);
    form.SalID->setCurrentIndex(1);
    form.Operator->setEditText(QStringLiteral("д'Артаньян"));
    form.Adress->setText(QStringLiteral("ул. Д'Арк, 1"));
    form.Telephone->setText(QStringLiteral("+7 (900) 000"));
    form.FinalDate->setText(QStringLiteral("30"));
    // Row 3 is floor "3", as row 0 is "нет".
    form.floorCombo->setCurrentIndex(3);
    form.Curs->setValue(91.25);
    form.Kod->setText(QStringLiteral("K'1"));
    form.Obl->setValue(75);
    // Row 1 stands for catalog id 3, so the id is stored and not the row number.
    form.CatalogID->setCurrentIndex(1);
    form.ApplyChanges();
    // SELECT * compares by position, so adding or moving a column of Customers means changing the
    // expected string as well. Dates are stored as dd.MM.yyyy text, and columns the form was not
    // given here read 0.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT * FROM Customers WHERE CustomID = %1").arg(id)),
             QStringList{id + "|12'3|04.03.2025|О'Нил|Шкаф \"Купе\"; DROP TABLE Customers;--|0|12.5|05.03.2025|1500.25|Юг|"
                              "д'Артаньян|3|ул. Д'Арк, 1|+7 (900) 000|30|3|91.25|0|0|0|0|0|K'1|0|75"});
}

// Gives one order a row in each of the 17 tables besides Customers, plus its project files. The
// checks inside return only from this helper: after a failure the calling test goes on, though it
// is already marked as failed.
void TestFCustom::fillAllOrderTables(const QString &id)
{
    const QStringList tables = {"CustomerAccess", "CustomerSpec", "CustomerItems", "CustomerLongs", "CustomerModGr",
                                "CustomerNsPars", "CustomerTexnics", "CustomerNSItemCalc", "CustomerNSItemDet",
                                "CustomerNSItemDrw", "CustomerNSItemFurn", "CustomerNSItemPars", "CustomerNSItems",
                                "CustomerNSItemSpec", "CustomerNSItemTDet", "CustomerNSItemUserAttrib", "CustomerNSItemImport"};
    QStringList statements;
    for (const QString &table : tables)
        statements << QStringLiteral("INSERT INTO %1 (CustomID) VALUES (%2)").arg(table, id);
    // The drawing row is keyed by item 5 and number 1, which is what ties it to the picture
    // P5_1.svg written below; that name doesn't carry the order id.
    statements << QStringLiteral("UPDATE CustomerNSItemDrw SET CustomNSItemID = 5, DrwNum = 1 WHERE CustomID = %1").arg(id);
    QVERIFY(m_db->exec(statements));
    // View 1 gets both a .jpg and a .png, view 2 only an .svg, so that the choice among suffixes
    // can be observed.
    for (const QString &file : QStringList{id + ".xml", "1_" + id + ".jpg", "1_" + id + ".png", "2_" + id + ".svg", "P5_1.svg"})
        QVERIFY(m_db->env().writeFile("Проекты/" + file, "x"));
}

// Order 1 is filled in the same way as the new one and acts as the control: a delete lacking its
// CustomID condition would empty its tables too and fail the second count in the loop.
void TestFCustom::discardRemovesNewOrder()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (1)", "INSERT INTO Views (ViewID, Srt) VALUES (1, 1), (2, 2)"}));
    fillAllOrderTables("1");
    const QString id = brv::createOrder();
    fillAllOrderTables(id);
    DialogAnswerer answers;
    // Set before the click, because the question opens while the click is still being handled.
    answers.button(QMessageBox::Discard);
    {
        FCustom form(id, true);
        form.show();
        QTest::mouseClick(form.exitButton, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }
    QCOMPARE(answers.titles(), QStringList{"Сохранить?"});
    QCOMPARE(answers.texts(), QStringList{"Сохранить проект?"});
    // Reads the table list from the orders database itself, so a table added to the schema is
    // noticed. Operators is left out because it holds names and not rows of an order.
    const QStringList tables = m_db->rows("SELECT name FROM customers.sqlite_master WHERE type = 'table' AND name <> 'Operators'");
    // The 17 tables of fillAllOrderTables and Customers. A new order table changes this number and
    // also needs a row from that helper, or the count for order 1 finds 0.
    QCOMPARE(tables.size(), 18);
    for (const QString &table : tables) {
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomID = %2").arg(table, id)), "0");
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomID = 1").arg(table)), "1");
    }
    // One picture per view: the first existing suffix of .jpg, .svg, .png.
    QVERIFY(!QFile::exists(m_db->projectsFolder() + id + ".xml"));
    QVERIFY(!QFile::exists(m_db->projectsFolder() + "1_" + id + ".jpg"));
    // For view 1 the .jpg is found first and removed, so the .png stays. View 2 has no .jpg, so
    // its .svg goes.
    QVERIFY(QFile::exists(m_db->projectsFolder() + "1_" + id + ".png"));
    QVERIFY(!QFile::exists(m_db->projectsFolder() + "2_" + id + ".svg"));
    QVERIFY(!QFile::exists(m_db->projectsFolder() + "P5_1.svg"));
}

void TestFCustom::saveAnswerKeepsNewOrder()
{
    const QString id = brv::createOrder();
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    {
        FCustom form(id, true);
        form.show();
        form.Customer->setText(QStringLiteral("Смирнов"));
        // close() returns true only if the form accepted the close event, so Save must let the
        // form go as well as store the edit.
        QVERIFY(form.close());
    }
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Customer FROM Customers WHERE CustomID = %1").arg(id)),
             QStringLiteral("Смирнов"));
}

// Once applied, a new order counts as kept, and closing must no longer delete it. The Discard
// answer is there for any question that appears; the test doesn't require one, and only the
// surviving row matters.
void TestFCustom::appliedNewOrderSurvivesDiscard()
{
    const QString id = brv::createOrder();
    DialogAnswerer answers;
    answers.always(QMessageBox::Discard);
    {
        FCustom form(id, true);
        form.show();
        form.Customer->setText(QStringLiteral("Смирнов"));
        form.ApplyChanges(false);
        QVERIFY(form.close());
    }
    QCOMPARE(m_db->value(QStringLiteral("SELECT Customer FROM Customers WHERE CustomID = %1").arg(id)),
             QStringLiteral("Смирнов"));
}

// With false as the second argument the form treats the order as already existing: leaving it
// stores the edits without asking, where a changed new order would raise the question.
void TestFCustom::existingOrderSavedWithoutQuestion()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, Customer) VALUES (2, 'Старый')"}));
    DialogAnswerer answers;
    {
        FCustom form(QStringLiteral("2"), false);
        form.show();
        form.Customer->setText(QStringLiteral("Новый"));
        QTest::mouseClick(form.exitButton, Qt::LeftButton);
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->value("SELECT Customer FROM Customers WHERE CustomID = 2"), QStringLiteral("Новый"));
}

// Escape in the form leaves it as "Выход" does: the edits of an existing order are stored,
// a changed new one is asked about.
void TestFCustom::escapeLeavesLikeExit()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, Customer) VALUES (2, 'Старый')"}));
    DialogAnswerer answers;
    // Meant for the second half. The count of 0 after the first form shows that the existing order
    // did not use it up.
    answers.button(QMessageBox::Save);
    {
        FCustom form(QStringLiteral("2"), false);
        form.show();
        form.Customer->setText(QStringLiteral("Новый"));
        // The key goes to the line edit that has the text, so it must pass from the field up to
        // the form to close it.
        QTest::keyClick(form.Customer, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->value("SELECT Customer FROM Customers WHERE CustomID = 2"), QStringLiteral("Новый"));
    const QString id = brv::createOrder();
    {
        FCustom form(id, true);
        form.show();
        form.Customer->setText(QStringLiteral("Смирнов"));
        QTest::keyClick(form.Customer, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
    // The answerer gathers texts over both halves, so a single entry proves that only the new
    // order was asked about.
    QCOMPARE(answers.texts(), QStringList{"Сохранить проект?"});
    QCOMPARE(m_db->value(QStringLiteral("SELECT Customer FROM Customers WHERE CustomID = %1").arg(id)), QStringLiteral("Смирнов"));
}

void TestFCustom::brvBaseNewOrderOpensForm()
{
    // The shared fixture is released before another test environment is set up, so the two never
    // exist together.
    m_db.reset();
    brvtest::TestEnv env;
    StartupFixture db;
    QVERIFY(db.write(env, true, true));
    // The program's full guide and orders schemas, as the order form reads them.
    QVERIFY(brv::createGuideDatabase(db.guide, true));
    QVERIFY(brv::createOrdersDatabase(db.orders, true));
    QVERIFY(brvtest::SqliteFixture::create(db.orders, {"INSERT INTO Customers (CustomID) VALUES (7)"}));
    // Has to come before MainWindow is constructed, since the window opens the order form through
    // this registration during its constructor.
    brv::registerOrderForms();
    DialogAnswerer answers;
    // The dialog being rejected is the order form itself, as the title checked below shows; no
    // save question follows it.
    answers.reject();
    {
        MainWindow window(db.settings, true, false);
        QVERIFY(!window.isEnabled());
    }
    QCOMPARE(answers.titles(), QStringList{"Бланк проекта"});
    QCOMPARE(brvtest::SqliteFixture::rows(db.orders, "SELECT CustomID FROM Customers ORDER BY CustomID").size(), 2);
    // Order 7 was there before, so the start must have created 8, giving two rows in all.
    QCOMPARE(brvtest::SqliteFixture::value(db.orders, "SELECT MAX(CustomID) FROM Customers").toInt(), 8);
}

void TestFCustom::maximisedStateKept()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (2)"}));
    // Stored before the form is constructed, because the constructor is where the state is read
    // back.
    brv::setWindowState(brv::WindowCustom, Qt::WindowMaximized);
    {
        FCustom form(QStringLiteral("2"), false);
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        form.show();
        // The window is restored before closing, so the stored value has to change from maximised
        // to 0, the value of Qt::WindowNoState. Keeping the old state would fail.
        form.setWindowState(Qt::WindowNoState);
        QVERIFY(form.close());
    }
    QCOMPARE(brv::windowState(brv::WindowCustom), 0);
}

void TestFCustom::unreadableOrderOpensEmpty()
{
    // With the orders database detached, the form can't read any order. It must still open,
    // without a table model, and close again.
    brv::detachDatabase(m_db->settings(), brv::ordersDbPath());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        FCustom form(QStringLiteral("1"), true);
        form.show();
        QVERIFY(!form.tableSf1->model());
        QVERIFY(form.close());
    }
    // One title only: although the form is opened as a new order, closing it after the failed read
    // must not ask about saving.
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QCOMPARE(answers.texts(), QStringList{"Ошибка чтения информации о проекте."});
}

// Compares real sizes with the sizes the widgets ask for, so the form has to be on screen and laid
// out before the loop.
void TestFCustom::captionsAndDatesShownWhole()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (1)"}));
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        auto *label = qobject_cast<QLabel *>(widget);
        // Widgets that are not visible are skipped, since their geometry need not have been laid
        // out.
        if (!widget->isVisible() || !(label || qobject_cast<QDateEdit *>(widget)))
            continue;
        // Object name and actual size, shown when a check fails, to tell which of the many widgets
        // is cut off.
        const QString what = widget->objectName() + QStringLiteral(" %1x%2").arg(widget->width()).arg(widget->height());
        // A wrapping label may be narrower than its text, so its height at the current width
        // decides. Labels on one line and date fields are judged by width, with 2 pixels of
        // tolerance: a hint of 80 passes at 78 and fails at 77.
        if (label && label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(what));
        else
            QVERIFY2(widget->width() >= widget->sizeHint().width() - 2, qPrintable(what));
    }
    DialogAnswerer answers;
    answers.always(QMessageBox::Save);
    form.close();
}

// createOrder inserts the row before the form opens, so closing an untouched form has to remove it
// again. The second half repeats the steps with one edit, which shows that the edit alone brings
// up the question and keeps the row.
void TestFCustom::untouchedNewOrderLeavesNoRow()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Save);
    {
        const QString id = brv::createOrder();
        FCustom form(id, true);
        form.show();
        form.close(); // nothing typed: no question, no order
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("0"));
    {
        const QString id = brv::createOrder();
        FCustom form(id, true);
        form.show();
        form.Customer->setText(QStringLiteral("Иванов"));
        form.close();
    }
    QCOMPARE(answers.titles(), QStringList{"Сохранить?"});
    QCOMPARE(m_db->rows("SELECT Customer FROM Customers"), QStringList{"Иванов"});
}

// The part before "=" is both the object name of the box and the column in the query. Columns must
// be selected in the order of the fields, because the values are compared by position.
void TestFCustom::changedNewOrderIsAsked_data()
{
    QTest::addColumn<QStringList>("fields"); // object name of a spin box, "=", what is typed
    QTest::addColumn<QString>("stored");
    QTest::newRow("prepayment and discount") << QStringList{"PredSum=5000", "Discount=10"}
                                             << "SELECT PredSum, Discount FROM Customers";
    QTest::newRow("exchange rate") << QStringList{"Curs=2.5"} << "SELECT Curs FROM Customers";
    QTest::newRow("distance") << QStringList{"Obl=120"} << "SELECT Obl FROM Customers";
}

// The values are typed as a user would, not set by setValue, so the test covers the path from key
// presses to the form noticing a change.
void TestFCustom::changedNewOrderIsAsked()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, stored);
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    QStringList expected;
    {
        const QString id = brv::createOrder();
        FCustom form(id, true);
        form.show();
        // Key presses and focus need a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
        for (const QString &field : fields) {
            auto *box = form.findChild<QAbstractSpinBox *>(field.section(QLatin1Char('='), 0, 0));
            QVERIFY(box);
            box->setFocus();
            // Selects the default value, so that typing replaces it: without this, 120 would be
            // added to the 50 already in the distance field.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, field.section(QLatin1Char('='), 1));
            // Leaving the box makes it finish editing and take over the typed text before the next
            // field or the exit button.
            QTest::keyClick(box, Qt::Key_Tab);
            // Both sides pass through a number and back, so "5000" typed and 5000.0 stored both
            // become "5000" and only the value counts.
            expected << QString::number(field.section(QLatin1Char('='), 1).toDouble());
        }
        QTest::mouseClick(form.exitButton, Qt::LeftButton);
    }
    // Nothing but these fields was changed: closing asks, and Save keeps the order.
    QCOMPARE(answers.titles(), QStringList{"Сохранить?"});
    const QStringList row = m_db->rows(stored);
    // The query has no WHERE, so it relies on the new order being the only one in the table.
    QCOMPARE(row.size(), 1);
    QStringList values;
    for (const QString &value : row.first().split(QLatin1Char('|')))
        values << QString::number(value.toDouble());
    QCOMPARE(values, expected);
}

// A prepayment of a whole order shows whole in its field, not as "20000,0(".
void TestFCustom::prepaymentShowsWhole()
{
    FCustom form(brv::createOrder(), true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
    form.PredSum->setValue(20000);
    // Two decimals, a decimal comma and no thousands separator.
    QCOMPARE(form.PredSum->text(), QStringLiteral("20000,00"));
    // The inner line edit is measured and not the spin box, whose width also includes the arrows
    // and the frame.
    auto *edit = form.PredSum->findChild<QLineEdit *>();
    QVERIFY(edit);
    // The room asked for is nine characters, more than the eight of "20000,00", so prepayments up
    // to six digits before the decimals fit too.
    const int needed = edit->fontMetrics().horizontalAdvance(QStringLiteral("999999.99"));
    QVERIFY2(edit->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(edit->width()).arg(needed)));
}

// Creates the QApplication that the widgets need. The moc file is included after it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFCustom)
#include "tst_fcustom.moc"
