// Two BrvBase on one installation: this program is the one window, and a second process of
// it (run with the argument "shared-child") is the other, each starting as BrvBase starts
// and editing through the forms the program registers. The databases are compared after
// every close: no edit is undone by a window that did not make it, what both changed is
// asked, and an order deleted in one window gets no rows from the other.

#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/app/formregistry.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include <QDateEdit>
#include "common/appfolder.h"
#include "common/typednumber.h"
#include "common/sqlitecheck.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDate>
#include <QComboBox>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <functional>
#include <memory>
#include <cstdlib>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

const char *const kChild = "shared-child";
const char *const kHotWriter = "hot-writer";

// A writer that dies in the middle of its transaction: the database's pages it changed are
// on the disk (its cache holds one page), its journal beside it is hot.
int hotWriter(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4 && a.size() != 5)
        return 3;
    // "cached": the pages changed stay in the cache, none reaches the database.
    const bool cached = a.value(4) == QLatin1String("cached");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dying"));
    db.setDatabaseName(a.at(2));
    if (!db.open())
        return 4;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !query.exec(cached ? QStringLiteral("PRAGMA cache_size = 2000") : QStringLiteral("PRAGMA cache_size = 1"))
        || !query.exec(QStringLiteral("BEGIN")))
        return 5;
    // Statements apart by ";;", all in the one transaction.
    for (const QString &statement : a.at(3).split(QStringLiteral(";;"))) {
        if (!query.exec(statement))
            return 5;
    }
    std::_Exit(0); // no commit, no rollback: as a program killed there
}

QString year()
{
    return QString::number(QDate::currentDate().year());
}

// The installation's databases as BrvBase finds them from the application folder.
QString ordersFile(const QString &appDir)
{
    return QFileInfo(appDir).absolutePath() + QStringLiteral("/Проекты%1/customers.db").arg(year());
}

QString guideFile(const QString &appDir)
{
    return QFileInfo(appDir).absolutePath() + QStringLiteral("/Прототипы/prototypes.db");
}

// A form of the program, made through its registration and shown as a window.
QDialog *openForm(const QString &id, const brv::FormArguments &arguments = {})
{
    for (const brv::FormEntry &entry : brv::registeredForms()) {
        if (entry.id == id) {
            QDialog *form = entry.factory(arguments);
            form->show();
            return form;
        }
    }
    return nullptr;
}

// The catalogue's modifications show under the catalogue that is current.
void showFirstCatalogue(QDialog *form)
{
    if (auto *catalogs = form->findChild<QTableView *>(QStringLiteral("Catalogs")))
        catalogs->setCurrentIndex(catalogs->model()->index(0, 2));
}

// The order form of order 1, as the orders list opens it.
QDialog *openOrder(const QString &id = QStringLiteral("1"))
{
    brv::FormArguments arguments;
    arguments.id = id;
    return openForm(brv::formCustom(), arguments);
}

int rowOfKey(QTableView *view, const QString &key)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->data(view->model()->index(row, 0), Qt::EditRole).toString() == key)
            return row;
    }
    return -1;
}

// One step of the other window: "order:<id>:<field>:<text>" types into the order form's
// field and closes it; "price:<id>:<column>:<text>" and "modification:<id>:<column>:<text>"
// type into the price list's or the catalogue's modifications' cell and close the form,
// saving; "add:<form>:<table>:<column>:<text>" types a new row into the form's table and
// closes it, saving; "accessory:<id>:<text>" types a new accessory into the order form and
// closes it; "accessorycount:<id>:<row>:<text>" types an accessory's count; "remove:<id>"
// deletes the order in the orders list.
bool runStep(const QString &step)
{
    const QStringList part = step.split(QLatin1Char(':'));
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Save, QMessageBox::Yes, QMessageBox::Ok});
    if (part.value(0) == QLatin1String("order") && part.size() == 4) {
        QDialog *form = openOrder(part.at(1));
        auto *field = form ? form->findChild<QLineEdit *>(part.at(2)) : nullptr;
        auto *number = form ? form->findChild<QDoubleSpinBox *>(part.at(2)) : nullptr;
        if (number)
            number->setValue(part.at(3).toDouble());
        else if (field)
            field->setText(part.at(3));
        else
            return false;
        form->close();
        delete form;
        return true;
    }
    if ((part.value(0) == QLatin1String("price") || part.value(0) == QLatin1String("modification")) && part.size() == 4) {
        const bool price = part.at(0) == QLatin1String("price");
        QDialog *form = openForm(price ? QStringLiteral("FPrice") : QStringLiteral("FCatalogsGuide"));
        if (form && !price)
            showFirstCatalogue(form);
        auto *view = form ? form->findChild<QTableView *>(price ? QStringLiteral("Price") : QStringLiteral("CatalogModVar")) : nullptr;
        const int row = view ? rowOfKey(view, part.at(1)) : -1;
        if (row < 0)
            return false;
        brvtest::typeInto(view, row, part.at(2).toInt(), part.at(3));
        form->close();
        delete form;
        return true;
    }
    if (part.value(0) == QLatin1String("add") && part.size() == 5) {
        QDialog *form = openForm(part.at(1));
        auto *view = form ? form->findChild<QTableView *>(part.at(2)) : nullptr;
        if (!view)
            return false;
        brvtest::typeInto(view, view->model()->rowCount() - 1, part.at(3).toInt(), part.at(4));
        form->close();
        delete form;
        return true;
    }
    if (part.value(0) == QLatin1String("accessory") && part.size() == 3) {
        auto *form = qobject_cast<FCustom *>(openOrder(part.at(1)));
        if (!form)
            return false;
        QTest::mouseClick(form->pageButtons.at(3), Qt::LeftButton);
        brvtest::typeInto(form->tableSf1, form->tableSf1->model()->rowCount() - 1, 2, part.at(2));
        form->close();
        delete form;
        return true;
    }
    if (part.value(0) == QLatin1String("accessorycount") && part.size() == 4) {
        auto *form = qobject_cast<FCustom *>(openOrder(part.at(1)));
        if (!form)
            return false;
        QTest::mouseClick(form->pageButtons.at(3), Qt::LeftButton);
        brvtest::typeInto(form->tableSf1, part.at(2).toInt(), 4, part.at(3));
        form->close();
        delete form;
        return true;
    }
    if (part.value(0) == QLatin1String("remove") && part.size() == 2) {
        auto *list = qobject_cast<FCustomsList *>(openForm(brv::formCustomsList()));
        if (!list)
            return false;
        const int row = rowOfKey(list->tableView, part.at(1));
        if (row < 0)
            return false;
        list->tableView->setCurrentIndex(list->model()->index(row, 2));
        answers.buttonText(QStringLiteral("Да"));
        QTest::mouseClick(list->Remove, Qt::LeftButton);
        list->close();
        delete list;
        return true;
    }
    return false;
}

// The other window: BrvBase started on the application folder given, the steps, the end.
int childWindow(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 3;
    brv::setApplicationDir(a.at(2));
    brv::registerProgramForms();
    int failed = 0;
    {
        std::unique_ptr<DialogAnswerer> start = std::make_unique<DialogAnswerer>();
        start->alwaysFirstOf({QMessageBox::Ok});
        MainWindow window(QString(), false, false);
        if (!window.isEnabled())
            return 4;
        start.reset(); // each step answers its own questions
        for (int i = 3; i < a.size(); ++i) {
            if (!runStep(a.at(i))) {
                std::fprintf(stderr, "step failed: %s\n", qPrintable(a.at(i)));
                ++failed;
            }
        }
        window.close();
    }
    brv::removeAllConnections();
    return failed == 0 ? 0 : 1;
}

} // namespace

class TestSharedInputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openedAndClosedOrderKeepsAnothersChange();
    void changesToOtherFieldsAreMerged();
    void sameFieldIsAsked_data();
    void sameFieldIsAsked();
    void valuesAreAskedAsTheFormShowsThem_data();
    void valuesAreAskedAsTheFormShowsThem();
    void goodsAreAskedAsTheTableShowsThem();
    void orderDeletedElsewhereGetsNoRows_data();
    void orderDeletedElsewhereGetsNoRows();
    void operatorAndSalonChosenReachTheOrder();
    void ordersListWritesNoRowItReadAgain();
    void guideKeepsBothColumns_data();
    void guideKeepsBothColumns();
    void newRowsOfBothWindowsAreKept_data();
    void newRowsOfBothWindowsAreKept();
    void newAccessoriesOfTwoOrdersAreKept();
    void journalOfAnotherDatabaseIsNotRolledIn_data();
    void journalOfAnotherDatabaseIsNotRolledIn();
    void journalOfACopyIsAsked_data();
    void journalOfACopyIsAsked();
    void silentConfigurationRefusesACopysJournal();
    void orderAfterMidnightGoesToItsYear_data();
    void orderAfterMidnightGoesToItsYear();

private:
    // Runs the other window's steps to their end.
    void other(const QStringList &steps);
    QStringList orderRow() const;

    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
    QString m_orders;
};

void TestSharedInputs::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->installShipped());
    m_orders = ordersFile(m_env->appDir());
    QVERIFY(SqliteFixture::create(m_orders, {"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, Telephone, CatalogID) "
                                           "VALUES (1, '7', '01.12.2026', 'Иванов', '', 1)"}));
    brv::registerProgramForms();
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok});
    m_window = std::make_unique<MainWindow>(QString(), false, false);
    QVERIFY(m_window->isEnabled());
    QCOMPARE(answers.count(), 0);
}

void TestSharedInputs::cleanup()
{
    if (m_window)
        m_window->close();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    m_env.reset();
}

void TestSharedInputs::other(const QStringList &steps)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(kChild), m_env->appDir()} + steps);
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(QString::fromUtf8(process.readAllStandardError())));
}

QStringList TestSharedInputs::orderRow() const
{
    return SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT * FROM Customers WHERE CustomID = 1"));
}

// An order form only opened and closed writes nothing: the other window's customer stays.
void TestSharedInputs::openedAndClosedOrderKeepsAnothersChange()
{
    std::unique_ptr<QDialog> form(openOrder());
    QVERIFY(form);
    other({QStringLiteral("order:1:Customer:Петров")});
    const QStringList stored = orderRow();
    QVERIFY2(stored.value(0).contains(QStringLiteral("Петров")), qPrintable(stored.value(0)));
    const QMap<QString, QByteArray> before = corpus::folderHashes(QFileInfo(m_orders).absolutePath());
    DialogAnswerer answers;
    form->close();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(orderRow(), stored);
    QCOMPARE(corpus::folderHashes(QFileInfo(m_orders).absolutePath()), before);
}

// Two windows change different fields of one order: both changes stay, and the form shows
// the other's before its own save.
void TestSharedInputs::changesToOtherFieldsAreMerged()
{
    std::unique_ptr<QDialog> form(openOrder());
    QVERIFY(form);
    form->findChild<QLineEdit *>(QStringLiteral("Telephone"))->setText(QStringLiteral("+7 900 111"));
    other({QStringLiteral("order:1:Customer:Петров")});
    DialogAnswerer answers;
    form->close();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT Customer, Telephone FROM Customers WHERE CustomID = 1")),
             QStringList{QStringLiteral("Петров|+7 900 111")});
}

void TestSharedInputs::sameFieldIsAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("keep mine") << int(QMessageBox::Save) << "Сидоров" << false;
    QTest::newRow("take the other's") << int(QMessageBox::Discard) << "Петров" << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Петров" << true;
}

// Both windows change the customer: the second save says so, with both values, and does
// what the user chooses.
void TestSharedInputs::sameFieldIsAsked()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(bool, stillOpen);
    std::unique_ptr<QDialog> form(openOrder());
    QVERIFY(form);
    form->findChild<QLineEdit *>(QStringLiteral("Customer"))->setText(QStringLiteral("Сидоров"));
    other({QStringLiteral("order:1:Customer:Петров")});
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    if (stillOpen)
        answers.button(QMessageBox::No); // "Проект сохранен не полностью. Закрыть без сохранения?"
    form->close();
    QCOMPARE(answers.titles().value(0), QStringLiteral("Данные изменены в другом окне"));
    const QString text = answers.texts().value(0);
    QVERIFY2(text.contains(QStringLiteral("«Покупатель»: было «Иванов», в другом окне сохранили «Петров», у вас «Сидоров»")),
             qPrintable(text));
    QCOMPARE(form->isVisible(), stillOpen);
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT Customer FROM Customers WHERE CustomID = 1")).toString(),
             stored);
    if (!stillOpen)
        return;
    // The edit is still in the form for another try.
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("Customer"))->text(), QStringLiteral("Сидоров"));
    answers.button(QMessageBox::Discard);
    form->close();
    QVERIFY(!form->isVisible());
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT Customer FROM Customers WHERE CustomID = 1")).toString(),
             QStringLiteral("Петров"));
}

void TestSharedInputs::valuesAreAskedAsTheFormShowsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::newRow("term") << "FinalDate" << "10" << "900"
                          << "проект №7, «Срок(рабочих дней)»: было «пусто», в другом окне сохранили «10», у вас «900»";
    QTest::newRow("rate") << "Curs" << "1.5" << "900"
                          << QStringLiteral("проект №7, «Курс»: было «пусто», в другом окне сохранили «%1», у вас «%2»")
                                 .arg(brv::typedNumberText(1.5, 2), brv::typedNumberText(900, 2));
    QTest::newRow("discount") << "Discount" << "5" << "7,5"
                              << QStringLiteral("проект №7, «Скидка, %»: было «пусто», в другом окне сохранили «%1», у вас «%2»")
                                     .arg(brv::typedNumberText(5, 1), brv::typedNumberText(7.5, 1));
}

// Both windows change one field: the question names it as the form does and shows each value
// as the form's field shows it.
void TestSharedInputs::valuesAreAskedAsTheFormShowsThem()
{
    QFETCH(QString, field);
    QFETCH(QString, theirs);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    std::unique_ptr<QDialog> form(openOrder());
    QVERIFY(form);
    QLineEdit *edit = form->findChild<QLineEdit *>(field);
    if (auto *box = form->findChild<QDoubleSpinBox *>(field))
        edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    other({QStringLiteral("order:1:%1:%2").arg(field, theirs)});
    DialogAnswerer answers;
    answers.button(QMessageBox::Save).alwaysFirstOf({QMessageBox::Ok});
    form->close();
    QCOMPARE(answers.titles().value(0), QStringLiteral("Данные изменены в другом окне"));
    QVERIFY2(answers.texts().value(0).contains(line), qPrintable(answers.texts().value(0)));
}

// Both windows change an accessory's count: the question names the row and the column as
// the table does, and its values as the table shows them.
void TestSharedInputs::goodsAreAskedAsTheTableShowsThem()
{
    QVERIFY(SqliteFixture::create(m_orders, {"INSERT INTO CustomerAccess (CustomAccessID, CustomID, MName, UnitsID, Count, Price) "
                                             "VALUES (1, 1, 'Ручка-скоба 128 мм', 4, 1, 150)"}));
    std::unique_ptr<FCustom> form(static_cast<FCustom *>(openOrder()));
    QVERIFY(form);
    QTest::mouseClick(form->pageButtons.at(3), Qt::LeftButton);
    brvtest::typeInto(form->tableSf1, 0, 4, QStringLiteral("2"));
    other({QStringLiteral("accessorycount:1:0:3")});
    DialogAnswerer answers;
    answers.button(QMessageBox::Save).alwaysFirstOf({QMessageBox::Ok});
    const QString header = form->itemModel->headerData(4, Qt::Horizontal).toString();
    form->close();
    QCOMPARE(answers.titles().value(0), QStringLiteral("Данные изменены в другом окне"));
    QVERIFY2(answers.texts().value(0).contains(
                 QStringLiteral("«Ручка-скоба 128 мм», «%1»: было «1», в другом окне сохранили «3», у вас «2»").arg(header)),
             qPrintable(answers.texts().value(0)));
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT Count FROM CustomerAccess WHERE CustomAccessID = 1")).toDouble(),
             2.0);
}

void TestSharedInputs::orderDeletedElsewhereGetsNoRows_data()
{
    QTest::addColumn<bool>("accessory");
    QTest::addColumn<bool>("backToEditing");
    QTest::newRow("customer, let it go") << false << false;
    QTest::newRow("customer, back to editing") << false << true;
    QTest::newRow("customer and accessory, let it go") << true << false;
    QTest::newRow("customer and accessory, back to editing") << true << true;
}

// The other window deletes the order, with its goods and files, while this one changes the
// customer and types an accessory: the save says so and offers no keeping of this window's
// own, which would make a part of the order anew. Let go, nothing of the order is written
// (and the next new order shows no accessory of it); back to editing, the form keeps its
// edits and nothing is written.
void TestSharedInputs::orderDeletedElsewhereGetsNoRows()
{
    QFETCH(bool, accessory);
    QFETCH(bool, backToEditing);
    std::unique_ptr<FCustom> form(static_cast<FCustom *>(openOrder()));
    QVERIFY(form);
    form->findChild<QLineEdit *>(QStringLiteral("Customer"))->setText(QStringLiteral("Сидоров"));
    if (accessory) {
        QTest::mouseClick(form->pageButtons.at(3), Qt::LeftButton); // the accessories
        QCOMPARE(form->itemPage, 4);
        brvtest::typeInto(form->tableSf1, 0, 2, QStringLiteral("Ручка-скоба"));
    }
    other({QStringLiteral("remove:1")});
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt(), 0);
    DialogAnswerer answers;
    if (backToEditing) // asked once, whatever parts the save has; then "Закрыть без сохранения?"
        answers.button(QMessageBox::Cancel).button(QMessageBox::No);
    answers.button(QMessageBox::Discard).alwaysFirstOf({QMessageBox::Ok});
    form->close();
    QCOMPARE(answers.titles().value(0), QStringLiteral("Данные изменены в другом окне"));
    const QString text = answers.texts().value(0);
    QVERIFY2(text.contains(QStringLiteral("проект №7: удалили в другом окне, ваши изменения не сохранить")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("проект №7")), 1);
    QCOMPARE(answers.seen().value(0).buttons.contains(QStringLiteral("Сохранить мои")), false);
    QVERIFY(!answers.seen().value(0).informative.contains(QStringLiteral("Сохранить мои")));
    QCOMPARE(answers.titles().count(QStringLiteral("Данные изменены в другом окне")), 1);
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt(), 0);
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM CustomerAccess")).toInt(), 0);
    if (backToEditing) {
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("Customer"))->text(), QStringLiteral("Сидоров"));
        form->close(); // let go now
    }
    QVERIFY(!form->isVisible());
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt(), 0);
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM CustomerAccess")).toInt(), 0);
    const QString next = brv::createOrder();
    QVERIFY(!next.isEmpty());
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("SELECT COUNT(*) FROM CustomerAccess WHERE CustomID = %1").arg(next)).toInt(),
             0);
}

namespace {

// Runs `act` on the modal window of the class once it opens (the code under test runs it
// with exec).
void onModal(const char *className, const std::function<void(QWidget *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(className))
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(20);
}

QLabel *windowLink(MainWindow &window, int number)
{
    return window.findChild<QLabel *>(QStringLiteral("label_act%1").arg(number));
}

} // namespace

// The operator chosen in the main window after the operators' list was saved (the new one
// put first, the status's place moving with its row) is the new order's «Приемщик» and the
// choice at the next start; the salon chosen stays chosen after «Информация о фирме».
void TestSharedInputs::operatorAndSalonChosenReachTheOrder()
{
    const QString settings = QFileInfo(m_env->appDir()).absolutePath() + QStringLiteral("/База%1.db").arg(year());
    auto *operators = m_window->findChild<CComboBox *>(QStringLiteral("operatorCombo"));
    auto *salons = m_window->findChild<CComboBox *>(QStringLiteral("saloonCombo"));
    QVERIFY(operators && salons);
    m_window->show();
    QCOMPARE(operators->currentText(), QStringLiteral("Администратор"));
    const QString salon = salons->currentText();
    QVERIFY(!salon.isEmpty());
    {
        DialogAnswerer answers;
        answers.onlyMessageBoxes().alwaysFirstOf({QMessageBox::Yes, QMessageBox::Save, QMessageBox::Ok});
        onModal("FOperators", [](QWidget *dialog) {
            auto *view = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
            QString error;
            for (const QString &step : {QStringLiteral("type:1:2:Иванов"), QStringLiteral("type:1:1:0"),
                                        QStringLiteral("button:Close")}) {
                if (!brvtest::runStep(static_cast<QDialog *>(dialog), view, step, &error))
                    qWarning("%s", qPrintable(error));
            }
        });
        operators->previousIndex = operators->currentIndex();
        operators->setCurrentIndex(operators->count() - 1);
        emit operators->activated(operators->count() - 1);
    }
    QCOMPARE(operators->itemText(0), QStringLiteral("Иванов"));
    QCOMPARE(operators->currentText(), QStringLiteral("Администратор")); // the choice stays with its operator
    QCOMPARE(SqliteFixture::value(settings, QStringLiteral("SELECT Operator FROM CurrentStatus")).toString(), QStringLiteral("1"));
    operators->setCurrentIndex(0);
    emit operators->activated(0);

    // «Информация о фирме» closed leaves the salon chosen.
    {
        DialogAnswerer answers;
        answers.reject().alwaysFirstOf({QMessageBox::Discard, QMessageBox::No, QMessageBox::Ok});
        if (!windowLink(*m_window, 10)->isVisible())
            QTest::mouseClick(windowLink(*m_window, 4), Qt::LeftButton);
        QTest::mouseClick(windowLink(*m_window, 10), Qt::LeftButton);
        QCOMPARE(answers.seen().value(0).title, QStringLiteral("Информация о фирме"));
    }
    QCOMPARE(salons->currentText(), salon);

    // «Новый проект»: the order is taken by the operator shown, in the salon shown.
    QString receiver, orderSalon;
    onModal("FCustom", [&](QWidget *form) {
        receiver = form->findChild<QComboBox *>(QStringLiteral("Operator"))->currentText();
        orderSalon = form->findChild<QComboBox *>(QStringLiteral("SalID"))->currentText();
        form->close();
    });
    {
        DialogAnswerer answers;
        answers.onlyMessageBoxes().alwaysFirstOf({QMessageBox::Discard, QMessageBox::Ok});
        QTest::mouseClick(windowLink(*m_window, 1), Qt::LeftButton);
    }
    QCOMPARE(receiver, QStringLiteral("Иванов"));
    QCOMPARE(orderSalon, salon);
    QCOMPARE(SqliteFixture::value(settings, QStringLiteral("SELECT Operator FROM CurrentStatus")).toString(), QStringLiteral("0"));

    // The next start shows the same choice.
    m_window->close();
    m_window.reset();
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok});
    m_window = std::make_unique<MainWindow>(QString(), false, false);
    QCOMPARE(m_window->findChild<CComboBox *>(QStringLiteral("operatorCombo"))->currentText(), QStringLiteral("Иванов"));
    QCOMPARE(m_window->findChild<CComboBox *>(QStringLiteral("saloonCombo"))->currentText(), salon);
    QCOMPARE(SqliteFixture::value(settings, QStringLiteral("SELECT Saloon FROM CurrentStatus")).toString(), salon);
}

// The orders list reads the order again after its form closes; a change the other window
// saves afterwards is not undone when the list closes.
void TestSharedInputs::ordersListWritesNoRowItReadAgain()
{
    std::unique_ptr<FCustomsList> list(static_cast<FCustomsList *>(openForm(brv::formCustomsList())));
    QVERIFY(list);
    const int row = rowOfKey(list->tableView, QStringLiteral("1"));
    QVERIFY(row >= 0);
    list->tableView->setCurrentIndex(list->model()->index(row, 2));
    bool seen = false;
    QTimer timer;
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto *form = qobject_cast<FCustom *>(QApplication::activeModalWidget());
        if (!form || seen)
            return;
        seen = true;
        timer.stop();
        form->findChild<QLineEdit *>(QStringLiteral("Telephone"))->setText(QStringLiteral("+7 900 222"));
        form->close();
    });
    timer.start();
    QTest::mouseClick(list->Open, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(list->model()->data(list->model()->index(row, 4), Qt::EditRole).toString(), QStringLiteral("Иванов"));
    other({QStringLiteral("order:1:Customer:Петров")});
    const QStringList stored = orderRow();
    DialogAnswerer answers;
    list->close();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(orderRow(), stored);
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT Customer, Telephone FROM Customers WHERE CustomID = 1")),
             QStringList{QStringLiteral("Петров|+7 900 222")});
}

void TestSharedInputs::guideKeepsBothColumns_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("otherStep");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a price's article here, its name elsewhere")
        << "FPrice" << "Price" << "2" << 5 << "L16-OAK" << "price:2:3:ЛДСП 16 мм Дуб сонома"
        << "SELECT MName, Articul FROM Price WHERE PriceID = 2" << "ЛДСП 16 мм Дуб сонома|L16-OAK";
    QTest::newRow("a modification's name here, its price elsewhere")
        << "FCatalogsGuide" << "CatalogModVar" << "1" << 4 << "ЛДСП премиум" << "modification:1:5:10"
        << "SELECT Name, Coeff FROM CatalogModifications WHERE CatalogModificationsID = 1" << "ЛДСП премиум|10";
}

// Two users change different columns of one row of a guide: both changes stay.
void TestSharedInputs::guideKeepsBothColumns()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, otherStep);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    std::unique_ptr<QDialog> dialog(openForm(form));
    QVERIFY(dialog);
    showFirstCatalogue(dialog.get());
    auto *view = dialog->findChild<QTableView *>(table);
    const int row = rowOfKey(view, key);
    QVERIFY(row >= 0);
    brvtest::typeInto(view, row, column, typed);
    other({otherStep});
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Save, QMessageBox::Ok});
    dialog->close();
    QCOMPARE(answers.count(), 1); // the question whether to save
    QCOMPARE(SqliteFixture::rowTexts(guideFile(m_env->appDir()), stored), QStringList{expected});
}

void TestSharedInputs::newRowsOfBothWindowsAreKept_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("detailColumn");
    QTest::addColumn<QString>("answer"); // to the question about numbers the user sees; empty: none asked
    QTest::addColumn<QString>("rows");   // the master rows of both windows, by name
    QTest::addColumn<QString>("details"); // this window's detail rows, with their master's name
    const QString prices = "SELECT MName FROM Price WHERE MName IN ('Моя', 'Их') ORDER BY MName";
    const QString sizes = "SELECT Price.MName, TpX FROM PriceTr JOIN Price ON Price.PriceID = PriceTr.PriceID WHERE "
                          "Price.MName IN ('Моя', 'Их')";
    const QString catalogs = "SELECT Name FROM Catalogs WHERE Name IN ('Моя', 'Их') ORDER BY Name";
    const QString variants = "SELECT Catalogs.Name, CatalogModifications.Name FROM CatalogModifications JOIN Catalogs ON "
                             "Catalogs.CatalogID = CatalogModifications.CatalogID WHERE Catalogs.Name IN ('Моя', 'Их')";
    QTest::newRow("a price each") << "FPrice" << "Price" << 3 << "" << 0 << "" << prices << "";
    QTest::newRow("a price with its sizes each") << "FPrice" << "Price" << 3 << "PriceTr" << 2 << "" << prices << sizes;
    QTest::newRow("a catalogue with its variants, numbers shown: other numbers")
        << "FCatalogsGuide" << "Catalogs" << 2 << "CatalogModVar" << 4 << "Сохранить под другими номерами" << catalogs
        << variants;
    QTest::newRow("a catalogue, numbers shown: cancelled")
        << "FCatalogsGuide" << "Catalogs" << 2 << "" << 0 << "Отмена" << catalogs << "";
}

// Both windows add a row to one guide table, each under the key it took when the row was
// added (the same one): the second save stores its row under the next free key, and the
// detail rows it adds under it follow. Where the user sees the keys, the save asks first.
void TestSharedInputs::newRowsOfBothWindowsAreKept()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, detail);
    QFETCH(int, detailColumn);
    QFETCH(QString, answer);
    QFETCH(QString, rows);
    QFETCH(QString, details);
    const QString guide = guideFile(m_env->appDir());
    std::unique_ptr<QDialog> dialog(openForm(form));
    QVERIFY(dialog);
    auto *view = dialog->findChild<QTableView *>(table);
    QVERIFY(view);
    const int row = view->model()->rowCount() - 1;
    brvtest::typeInto(view, row, column, QStringLiteral("Моя"));
    const QString taken = view->model()->data(view->model()->index(row, 0), Qt::EditRole).toString();
    if (!detail.isEmpty()) {
        view->setCurrentIndex(view->model()->index(row, column));
        auto *details = dialog->findChild<QTableView *>(detail);
        QVERIFY(details);
        brvtest::typeInto(details, details->model()->rowCount() - 1, detailColumn, QStringLiteral("1200"));
    }
    other({QStringLiteral("add:%1:%2:%3:Их").arg(form, table).arg(column)});
    // The other window took the same key for its row.
    QCOMPARE(SqliteFixture::value(guide, QStringLiteral("SELECT Key FROM (SELECT PriceID AS Key, MName AS Name FROM Price "
                                                        "UNION ALL SELECT CatalogID, Name FROM Catalogs) WHERE Name = 'Их'"))
                 .toString(),
             taken);
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    if (!answer.isEmpty())
        answers.buttonText(answer);
    answers.alwaysFirstOf({QMessageBox::Ok}); // a box nobody expects is answered, and seen below
    dialog->close();
    QStringList titles{QStringLiteral("Сохранить изменения?")};
    if (!answer.isEmpty())
        titles << QStringLiteral("Номера новых строк заняты");
    QCOMPARE(answers.titles(), titles);
    if (!answer.isEmpty())
        QVERIFY2(answers.texts().value(1).contains(taken), qPrintable(answers.texts().value(1)));
    const bool kept = answer != QStringLiteral("Отмена");
    QCOMPARE(dialog->isVisible(), !kept);
    QCOMPARE(SqliteFixture::rowTexts(guide, rows),
             kept ? QStringList({QStringLiteral("Их"), QStringLiteral("Моя")}) : QStringList{QStringLiteral("Их")});
    if (!details.isEmpty())
        QCOMPARE(SqliteFixture::rowTexts(guide, details), QStringList{QStringLiteral("Моя|1200")});
    if (!kept) {
        DialogAnswerer leave;
        leave.button(QMessageBox::Discard);
        dialog->close();
        QVERIFY(!dialog->isVisible());
    }
}

// Two windows add an accessory each, to two orders: both took the same key for it; the second
// save stores its accessory under the next free one, in its own order.
void TestSharedInputs::newAccessoriesOfTwoOrdersAreKept()
{
    QVERIFY(SqliteFixture::create(m_orders, {"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, Telephone, "
                                             "CatalogID) VALUES (2, '8', '01.12.2026', 'Петров', '', 1)"}));
    std::unique_ptr<FCustom> form(static_cast<FCustom *>(openOrder()));
    QVERIFY(form);
    QTest::mouseClick(form->pageButtons.at(3), Qt::LeftButton);
    QCOMPARE(form->itemPage, 4);
    brvtest::typeInto(form->tableSf1, 0, 2, QStringLiteral("Ручка-скоба"));
    const QString taken = form->tableSf1->model()->data(form->tableSf1->model()->index(0, 0), Qt::EditRole).toString();
    other({QStringLiteral("accessory:2:Крючок")});
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT CustomAccessID, CustomID, MName FROM CustomerAccess")),
             QStringList{QStringLiteral("%1|2|Крючок").arg(taken)});
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok});
    form->close();
    QCOMPARE(answers.texts(), QStringList());
    QVERIFY(!form->isVisible());
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT CustomID, MName FROM CustomerAccess ORDER BY CustomID")),
             (QStringList{QStringLiteral("1|Ручка-скоба"), QStringLiteral("2|Крючок")}));
}

void TestSharedInputs::journalOfAnotherDatabaseIsNotRolledIn_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("its own journal: rolled back unasked") << true << 0 << true;
    QTest::newRow("another's, not opened") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("another's, put aside") << false << int(QMessageBox::Discard) << true;
}

// A dead writer's journal of another database placed beside the orders database: the start
// says so before anything rolls it in, and the orders are whole whatever the user chooses
// but a rollback. The orders database's own journal is rolled back as SQLite does.
void TestSharedInputs::journalOfAnotherDatabaseIsNotRolledIn()
{
    QFETCH(bool, own);
    QFETCH(int, answer);
    QFETCH(bool, opens);
    m_window.reset();
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    QVERIFY(SqliteFixture::create(m_orders, {"INSERT INTO Customers (CustomID, CustNum) VALUES (2, '8')"}));
    const QStringList orders = SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT * FROM Customers ORDER BY CustomID"));
    QString journalOf = m_orders;
    if (!own) {
        // Another database of the same page size, its writer killed in the middle.
        journalOf = QDir(m_env->tempDir()).filePath(QStringLiteral("other.db"));
        QVERIFY(SqliteFixture::create(journalOf, {"CREATE TABLE Jobs (id INTEGER PRIMARY KEY, name TEXT)",
                                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                                  "2000) INSERT INTO Jobs SELECT i, 'job ' || i FROM n"}));
    }
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {QLatin1String(kHotWriter), journalOf,
                  own ? QStringLiteral("UPDATE Customers SET Customer = 'half written'")
                      : QStringLiteral("UPDATE Jobs SET name = name || ' changed'")});
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);
    QVERIFY(QFileInfo(journalOf + QStringLiteral("-journal")).size() > 0);
    // Nothing opens the orders database from here on but the program: any connection would
    // roll the journal in at its first read.
    const QByteArray ordersBefore = corpus::fileHash(m_orders);
    if (!own)
        QVERIFY(QFile::copy(journalOf + QStringLiteral("-journal"), m_orders + QStringLiteral("-journal")));

    DialogAnswerer answers;
    if (!own)
        answers.button(QMessageBox::StandardButton(answer));
    // Not opened: the start offers other folders or the end.
    answers.buttonText(QStringLiteral("Завершить работу")).alwaysFirstOf({QMessageBox::Ok});
    {
        MainWindow window(QString(), false, false);
        QCOMPARE(window.isEnabled(), opens);
    }
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    if (own) {
        QVERIFY2(answers.titles().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(answers.titles().value(0) == QStringLiteral("Журнал прерванной записи"),
                 qPrintable(answers.texts().join(QLatin1Char('\n'))));
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("не видно, что он от этой базы")),
                 qPrintable(answers.texts().value(0)));
        QVERIFY2(corpus::speaksRussian(answers.texts().value(0), {m_orders + QStringLiteral("-journal"), m_orders}),
                 qPrintable(answers.texts().value(0)));
        if (!opens) {
            QCOMPARE(corpus::fileHash(m_orders), ordersBefore);
            QVERIFY(QFileInfo::exists(m_orders + QStringLiteral("-journal")));
        } else {
            QCOMPARE(QDir(QFileInfo(m_orders).absolutePath()).entryList({QStringLiteral("customers.db-journal.*")}).size(), 1);
        }
    }
    if (!opens)
        QFile::remove(m_orders + QStringLiteral("-journal")); // the user took it away
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT * FROM Customers ORDER BY CustomID")), orders);
    QCOMPARE(SqliteFixture::value(m_orders, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

namespace {

enum JournalKind { CopysJournal, OwnKilledWrite, NothingWrittenYet, JournalOfTheSamePages };

// A shipped database as two installations have it: both start from the same file, and each
// commits once since; "mine" is the one the test opens.
bool twoCopies(const QString &shipped, const QString &mine, const QString &theirs)
{
    QDir().mkpath(QFileInfo(mine).absolutePath());
    QDir().mkpath(QFileInfo(theirs).absolutePath());
    QFile::remove(mine);
    QFile::remove(theirs);
    if (!QFile::copy(shipped, mine) || !QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    if (!SqliteFixture::create(mine, {"CREATE TABLE Probe (id INTEGER PRIMARY KEY, v TEXT)",
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                      "INSERT INTO Probe SELECT i, printf('%.200c', 'x') FROM n"})
        || !QFile::copy(mine, theirs))
        return false;
    return SqliteFixture::create(mine, {"UPDATE Probe SET v = 'mine ' || id"})
           && SqliteFixture::create(theirs, {"UPDATE Probe SET v = 'theirs ' || id"});
}

bool killedWrite(const QString &file, bool cached)
{
    QProcess writer;
    QStringList arguments{QLatin1String(kHotWriter), file, QStringLiteral("CREATE TABLE Spilled (a);;UPDATE Probe SET v = 'half written'")};
    if (cached)
        arguments << QStringLiteral("cached");
    writer.start(QCoreApplication::applicationFilePath(), arguments);
    return writer.waitForFinished(30000) && writer.exitCode() == 0
           && QFileInfo(file + QStringLiteral("-journal")).size() > 0;
}

QString shippedFile(const QString &relative)
{
    return QFileInfo(brvtest::TestEnv::builtAppDir()).absolutePath() + QStringLiteral("/shipped/") + relative;
}

} // namespace

void TestSharedInputs::journalOfACopyIsAsked_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<int>("kind");
    const QStringList databases{QStringLiteral("База%1.db").arg(year()), QStringLiteral("Прототипы/prototypes.db"),
                                QStringLiteral("app/Cutting.db"), QStringLiteral("Проекты%1/customers.db").arg(year()),
                                QStringLiteral("app/Settings.db")};
    for (const QString &database : databases) {
        const QByteArray name = QFileInfo(database).fileName().toUtf8();
        QTest::newRow(name + ": a copy's journal") << database << int(CopysJournal);
        QTest::newRow(name + ": its own killed write") << database << int(OwnKilledWrite);
        QTest::newRow(name + ": killed before a page was written") << database << int(NothingWrittenYet);
        QTest::newRow(name + ": a journal of the pages as the file holds them") << database << int(JournalOfTheSamePages);
    }
}

// Every database of an installation, with the hot journal of a copy of it from another
// installation (both went one commit on since they parted: the change counters agree), with
// its own write killed after pages reached it, and with one killed before any did (its
// journal not yet synced, or on the disk with every page still as the file holds it). Only
// the last two are provably no loss and are rolled back unasked; the others are asked, the copy's is
// not rolled in when the user says so, and the file's own is rolled back when asked to.
void TestSharedInputs::journalOfACopyIsAsked()
{
    QFETCH(QString, database);
    QFETCH(int, kind);
    const QString shipped = shippedFile(database);
    if (!QFileInfo::exists(shipped))
        QSKIP("the shipped databases are not built");
    const QString mine = QDir(m_env->tempDir()).filePath(QStringLiteral("моя/") + database);
    const QString theirs = QDir(m_env->tempDir()).filePath(QStringLiteral("чужая/") + database);
    QVERIFY(twoCopies(shipped, mine, theirs));
    const QStringList rows = SqliteFixture::rowTexts(mine, QStringLiteral("SELECT * FROM Probe ORDER BY id"));
    if (kind == CopysJournal) {
        QVERIFY(killedWrite(theirs, false));
        QVERIFY(QFile::copy(theirs + QStringLiteral("-journal"), mine + QStringLiteral("-journal")));
    } else if (kind == JournalOfTheSamePages) {
        // Killed after its journal was on the disk, before any page of the write reached the
        // file: every page the journal holds is the file's own as it is.
        const QByteArray unwritten = corpus::readBytes(mine);
        QVERIFY(killedWrite(mine, false));
        QVERIFY(corpus::writeBytes(mine, unwritten));
    } else {
        QVERIFY(killedWrite(mine, kind == NothingWrittenYet));
    }
    const QByteArray before = corpus::readBytes(mine);

    std::unique_ptr<DialogAnswerer> answerer;
    QStringList titles, texts;
    QString enterPresses;
    QTimer enter;
    if (kind == OwnKilledWrite) {
        // The user presses Enter on the question: its default answer.
        enter.setInterval(20);
        connect(&enter, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            titles << box->windowTitle();
            texts << box->text();
            enterPresses = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        enter.start();
    } else {
        answerer = std::make_unique<DialogAnswerer>();
        answerer->buttonText(QStringLiteral("Не открывать"));
    }
    const QString problem = brv::hotJournalProblem(mine);
    enter.stop();
    if (answerer) {
        titles = answerer->titles();
        texts = answerer->texts();
    }
    if (kind == NothingWrittenYet || kind == JournalOfTheSamePages) {
        QCOMPARE(titles.size(), 0);
        QCOMPARE(problem, QString());
    } else {
        QCOMPARE(titles, QStringList{QStringLiteral("Журнал прерванной записи")});
        QVERIFY2(texts.value(0).contains(QStringLiteral("не видно, что он от этой базы")), qPrintable(texts.value(0)));
        QVERIFY2(corpus::speaksRussian(texts.value(0), {mine + QStringLiteral("-journal"), mine}), qPrintable(texts.value(0)));
    }
    if (kind == OwnKilledWrite)
        QCOMPARE(enterPresses, QStringLiteral("Откатить по журналу"));
    if (kind == CopysJournal) {
        // The copy's journal holds its header, with the change counter the file has too.
        QVERIFY2(problem.contains(QStringLiteral("файл не открыт")) && problem.contains(QStringLiteral("по счетчику изменений")),
                 qPrintable(problem));
        QCOMPARE(corpus::readBytes(mine), before);
        QVERIFY(QFile::remove(mine + QStringLiteral("-journal")));
    } else {
        QCOMPARE(problem, QString());
        // Rolled back, or (never synced) no hot journal at all, which SQLite passes over.
        QVERIFY(kind == NothingWrittenYet || !QFileInfo::exists(mine + QStringLiteral("-journal")));
    }
    QCOMPARE(SqliteFixture::rowTexts(mine, QStringLiteral("SELECT * FROM Probe ORDER BY id")), rows);
    QCOMPARE(SqliteFixture::value(mine, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// The configuration tool run silently (an installer) meets a copy's journal beside
// Settings.db: nobody can be asked, so nothing is rolled in, and the installation is moved
// not at all: no other file of it changes either.
void TestSharedInputs::silentConfigurationRefusesACopysJournal()
{
    brvtest::TestEnv env;
    QVERIFY(env.installShipped());
    const QString settings = env.path(QStringLiteral("Settings.db"));
    const QString theirs = QDir(env.tempDir()).filePath(QStringLiteral("чужая/Settings.db"));
    QVERIFY(twoCopies(shippedFile(QStringLiteral("app/Settings.db")), settings, theirs));
    QVERIFY(killedWrite(theirs, false));
    QVERIFY(QFile::copy(theirs + QStringLiteral("-journal"), settings + QStringLiteral("-journal")));
    // Moved: the installation is found under another name.
    const QString moved = env.rootDir() + QStringLiteral("-перенесена");
    QVERIFY(QDir().rename(env.rootDir(), moved));
    const QString bin = moved + QLatin1Char('/') + QFileInfo(env.appDir()).fileName();
    const QStringList files{bin + QStringLiteral("/Settings.db"), bin + QStringLiteral("/Cutting.db"),
                            bin + QStringLiteral("/Brelvik.cfg"), moved + QStringLiteral("/База%1.db").arg(year())};
    QList<QByteArray> before;
    for (const QString &file : files)
        before << corpus::readBytes(file);
    QProcess config;
    config.start(bin + QStringLiteral("/BrvConfig"), {QStringLiteral("silent")});
    QVERIFY(config.waitForFinished(30000));
    const QString said = QString::fromUtf8(config.readAllStandardError());
    QCOMPARE(config.exitCode(), 1);
    QVERIFY2(said.contains(QStringLiteral("журнал прерванной записи")) && said.contains(QStringLiteral("Установка не перенесена")),
             qPrintable(said));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(corpus::readBytes(files.at(i)) == before.at(i), qPrintable(files.at(i)));
    QVERIFY(QDir().rename(moved, env.rootDir()));
}

void TestSharedInputs::orderAfterMidnightGoesToItsYear_data()
{
    QTest::addColumn<bool>("goOver");
    QTest::newRow("over to the new year's databases") << true;
    QTest::newRow("staying: no order") << false;
}

// BrvBase started on the last day of a year makes an order after midnight: the order is of
// the new year, and goes into that year's databases, made as a first start in the year makes
// them; kept on the old year's, the program makes none.
void TestSharedInputs::orderAfterMidnightGoesToItsYear()
{
    QFETCH(bool, goOver);
    const int year = QDate::currentDate().year();
    m_window.reset();
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    QDate now(year, 12, 31);
    brv::setTodayClock([&now] { return now; });
    const QString oldOrders = SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT CustomID FROM Customers")).join(',');
    {
        DialogAnswerer start;
        start.alwaysFirstOf({QMessageBox::Ok});
        m_window = std::make_unique<MainWindow>(QString(), false, false);
        QVERIFY(m_window->isEnabled());
        QCOMPARE(start.count(), 0);
    }
    now = QDate(year + 1, 1, 1);
    const QString root = QFileInfo(m_env->appDir()).absolutePath();
    const QString newOrders = root + QStringLiteral("/Проекты%1/customers.db").arg(year + 1);
    QString made;
    QTimer timer;
    timer.setInterval(50);
    QString asked;
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && !made.isEmpty() && asked.isEmpty()) {
            asked = box->text(); // "Сохранить проект?": the new order is kept
            box->button(QMessageBox::Save)->click();
            return;
        }
        auto *form = qobject_cast<FCustom *>(modal);
        if (!form || !made.isEmpty())
            return;
        made = form->customId + QLatin1Char('|') + form->CustDate->text();
        form->findChild<QLineEdit *>(QStringLiteral("Customer"))->setText(QStringLiteral("Новогодний"));
        QTimer::singleShot(0, form, &QWidget::close);
    });
    timer.start();
    DialogAnswerer answers;
    if (goOver) {
        answers.buttonText(QStringLiteral("Перейти на базы %1 года").arg(year + 1))
            .button(QMessageBox::Yes)                     // the settings file of the year is made
            .button(QMessageBox::Ok)                      // and said to be
            .reject()                                     // its folders as they are
            .buttonText(QStringLiteral("Создать новую базу")) // the orders database of the year
            .button(QMessageBox::Ok);
    } else {
        answers.buttonText(QStringLiteral("Отмена"));
    }
    auto *link = m_window->findChild<QLabel *>(QStringLiteral("label_act1"));
    QVERIFY(link);
    QMetaObject::invokeMethod(m_window.get(), "newCustom");
    timer.stop();
    brv::setTodayClock({});
    QCOMPARE(answers.titles().value(0), QStringLiteral("Новый год"));
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Наступил %1 год").arg(year + 1)), qPrintable(answers.texts().value(0)));
    // The old year's orders are as they were.
    QCOMPARE(SqliteFixture::rowTexts(m_orders, QStringLiteral("SELECT CustomID FROM Customers")).join(','), oldOrders);
    if (!goOver) {
        QVERIFY(made.isEmpty());
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/База%1.db").arg(year + 1)));
        return;
    }
    QVERIFY2(answers.pending() == 0, qPrintable(answers.titles().join(QLatin1Char('/')) + QLatin1Char('\n') + answers.texts().join(QLatin1Char('\n'))));
    QCOMPARE(made, QStringLiteral("1|01.01.%1").arg(year + 1));
    QCOMPARE(asked, QStringLiteral("Сохранить проект?"));
    QCOMPARE(brv::ordersDbPath(), newOrders);
    QCOMPARE(SqliteFixture::rowTexts(newOrders, QStringLiteral("SELECT CustomID, CustDate, Customer FROM Customers")),
             QStringList{QStringLiteral("1|01.01.%1|Новогодний").arg(year + 1)});
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChild) == 0)
        return childWindow(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kHotWriter) == 0)
        return hotWriter(argc, argv);
    QApplication app(argc, argv);
    TestSharedInputs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedinputs.moc"
