// Numbers typed the way a workshop writes them, through every kind of number field of
// BrvBase's real windows on a fresh installation: each typed text is read back from the
// database as the program stored it, or its refusal is the message the user saw, naming the
// field (typedcases.h). Then an order written with decimal commas (a price, a prepayment, the
// firm's service formulas) is summed and printed, and its papers are read back to the kopeck.
#include "database/app/ffirms.h"
#include "tests/support/patience.h"
#include "database/app/firmpages.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/app/referencetable.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/program.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomrep.h"
#include "database/prices/fprice.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/ftestproto.h"
#include "database/reports/tests/reportsupport.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"
#include "typedcases.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace typedcases;

namespace {

// A stored value as the test compares it: a real column's number written shortest, any
// other value as its text.
QString storedText(const QVariant &value)
{
    if (value.userType() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString storedValue(const QString &sql, const QVariantList &bound = {})
{
    QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath(), false));
    query.prepare(sql);
    for (const QVariant &value : bound)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QStringLiteral("(no row)");
    return storedText(query.value(0));
}

// A field of the order form's header: typed over its whole text, left with Tab.
void typeIntoHeader(QWidget *field, const QString &text)
{
    // The form is the active window again (a message or a print may have been).
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), brvtest::kPatienceMs);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    // What the form does once the edit has ended (a question about the amount) comes now.
    QCoreApplication::processEvents();
}

// A cell's editor given the text and closed with Enter, as a user types over a cell.
void typeIntoCell(QTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    QLineEdit *editor = brvtest::cellEditor<QLineEdit>(view, row, column);
    QVERIFY2(editor, "no editor");
    editor->selectAll();
    // The keys go where the keyboard sends them: to a spin box, not to its text inside.
    QWidget *keys = qobject_cast<QAbstractSpinBox *>(editor->parentWidget()) ? editor->parentWidget() : editor;
    if (text.isEmpty())
        QTest::keyClick(keys, Qt::Key_Delete);
    typeText(keys, text);
    QTest::keyClick(keys, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!brvtest::openEditor<QLineEdit>(view), brvtest::kPatienceMs);
}

void showPage(FCustom &form, int page)
{
    QTest::mouseClick(form.pageButtons.at(page - 1), Qt::LeftButton);
}

} // namespace

class TestNumberInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void orderHeader_data();
    void orderHeader();
    void currentRate();
    void orderTables_data();
    void orderTables();
    void priceList();
    void prototypeParameter();
    void prototypeParameterLimits();
    void regionalDeliveryRate();
    void orderSumsAndPapersToTheKopeck();
    void serviceFormulasAsTyped_data();
    void serviceFormulasAsTyped();

private:
    void parameterCases(int row, int parId, const QString &field, const QVector<typedcases::Case> &cases);
    brvtest::TestEnv m_env;
    QScopedPointer<MainWindow> m_window;
    QString m_order;
};

void TestNumberInputs::initTestCase()
{
    qInfo("locale: %s", qPrintable(systemLocale()));
    QVERIFY(m_env.installShipped());
    reporttest::pinFonts();
    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    m_window.reset(new MainWindow(QString(), false, false));
    QVERIFY(m_window->isEnabled());
    m_order = brv::createOrder();
    QVERIFY(!m_order.isEmpty());
}

void TestNumberInputs::cleanupTestCase()
{
    m_window.reset();
}

void TestNumberInputs::orderHeader_data()
{
    QTest::addColumn<QString>("object");  // the field's object name in the order form
    QTest::addColumn<QString>("field");   // its name in a refusal
    QTest::addColumn<QString>("column");  // where the order row keeps it
    QTest::addColumn<QVector<Case>>("cases");
    const QString R = notNumber(), O = outside(), W = notWhole(), N = nothing();
    QTest::newRow("prepayment") << "PredSum" << "Сумма предоплаты" << "PredSum"
                                << fieldCases("1000000000000000", "-5",
                                              {"=1234.5", "=1234.5", "=1234.5", "=12", "=0", R, R, N, R, O, O},
                                              {{"money with kopecks", "5 000,50", "=5000.5"},
                                               {"three decimals", "1,234", "!больше 2 знаков после запятой"}});
    QTest::newRow("discount") << "Discount" << "Скидка, %" << "Discount"
                              << fieldCases("150", "-5", {O, O, O, "=12", "=0", R, R, N, R, O, O},
                                            {{"a half", "12,5", "=12.5"}, {"whole", "100", "=100"}});
    QTest::newRow("distance") << "Obl" << "Расстояние по области, км" << "Obl"
                              << fieldCases("10000", "-5", {W, W, W, O, O, R, R, N, R, O, O},
                                            {{"thousands", "1 234", "=1234"}, {"trailing comma", "120,", "=120"}});
    QTest::newRow("floor") << "floorCombo" << "Этаж" << "Floor"
                           << fieldCases("1000", "-5", {O, O, O, "=12", "=0", R, R, "=", R, O, O},
                                         {{"a fraction", "12,5", W}, {"whole", "9", "=9"}});
    // A rate of 0 would make every sum of the papers 0: refused as a negative one is.
    QTest::newRow("rate") << "Curs" << "Курс" << "Curs"
                          << fieldCases("10000000000", "-5", {"=1234.5", "=1234.5", "=1234.5", "=12", O, R, R, N, R, O, O},
                                        {{"zero", "0", "!Допустимо число больше 0 и не больше 1"},
                                         {"zero with kopecks", "0,00", O},
                                         {"a rate", "92,5", "=92.5"}});
    QTest::newRow("term") << "FinalDate" << "Срок (рабочих дней)" << "FinalDate"
                          << fieldCases("10000", "-5", {W, W, W, "=12", "=0", R, R, "=", R, O, O},
                                        {{"thousands", "1 000", "=1000"}});
}

// The header of an order: each case typed into its field of a form opened on the order,
// the form closed (which saves it), the order row read back.
void TestNumberInputs::orderHeader()
{
    QFETCH(QString, object);
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QVector<Case>, cases);
    const auto stored = [&]() {
        return storedValue(QStringLiteral("SELECT %1 FROM Customers WHERE CustomID = ?").arg(column), {m_order});
    };
    for (const Case &c : cases) {
        check(field, c,
              [&](const QString &text) {
                  FCustom form(m_order, false);
                  form.show();
                  QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
                  QWidget *widget = form.findChild<QWidget *>(object);
                  QVERIFY(widget);
                  if (auto *combo = qobject_cast<QComboBox *>(widget))
                      widget = combo->lineEdit();
                  typeIntoHeader(widget, text);
                  // The refusal is said before the form goes.
                  QCoreApplication::processEvents();
                  QTest::mouseClick(form.exitButton, Qt::LeftButton);
              },
              stored);
        if (QTest::currentTestFailed())
            return;
    }
}

// The main window's rate, which a new order takes: 0 is refused, typed or stepped down to.
void TestNumberInputs::currentRate()
{
    auto *box = m_window->findChild<QDoubleSpinBox *>(QStringLiteral("Curs"));
    QVERIFY(box);
    m_window->show();
    const auto shown = [box]() { return QString::number(box->value(), 'g', 15); };
    const QString O = outside();
    for (const Case &c : QVector<Case>{{"a rate", "92,5", "=92.5"},
                                       {"zero", "0", "!Допустимо число больше 0 и не больше 1"},
                                       {"zero with kopecks", "0,00", O},
                                       {"negative", "-1", O},
                                       {"a kopeck", "0,01", "=0.01"}}) {
        check(QStringLiteral("Текущий курс"), c, [&](const QString &text) { typeIntoHeader(box, text); }, shown);
        if (QTest::currentTestFailed())
            return;
    }
    box->stepDown();
    QCOMPARE(box->value(), 0.01);
    box->stepUp();
    QCOMPARE(box->value(), 0.02);
}

void TestNumberInputs::orderTables_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("textColumn");   // typed first, so that the row exists (its scheme, its name)
    QTest::addColumn<int>("numberColumn");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVector<Case>>("cases");
    const QString R = notNumber(), O = outside(), W = notWhole(), N = nothing();
    QTest::newRow("count of an item") << 1 << 6 << 7 << "Кол."
                                      << "SELECT Cnt FROM CustomerItems WHERE CustomID = ?"
                                      << fieldCases("1000000000", "-5", {W, W, W, "=12", "=0", R, R, "=", R, O, O},
                                                    {{"thousands", "1 234", "=1234"}});
    QTest::newRow("price of an item") << 1 << 6 << 8 << "Цена (у.е.)"
                                      << "SELECT Price FROM CustomerItems WHERE CustomID = ?"
                                      << fieldCases("1000000000000000", "-5",
                                                    {"=1234.5", "=1234.5", "=1234.5", "=12", "=0", R, R, N, R, O, O},
                                                    {{"roubles and kopecks", "4 500,00", "=4500"}});
    QTest::newRow("count of an accessory") << 4 << 2 << 4 << "Колич."
                                           << "SELECT Count FROM CustomerAccess WHERE CustomID = ?"
                                           << fieldCases("1000000000000000", "-3",
                                                         {"=1234.5", "=1234.5", "=1234.5", "=12", "=0", "=1000", R, "=", R, O, O},
                                                         {{"a half", "2,5", "=2.5"}, {"exponent after group blanks", "1 000e3", R}});
}

// The order's tables: the row is begun once, each case is typed into its number cell, the
// page left (which stores it) and the row read back.
void TestNumberInputs::orderTables()
{
    QFETCH(int, page);
    QFETCH(int, textColumn);
    QFETCH(int, numberColumn);
    QFETCH(QString, field);
    QFETCH(QString, sql);
    QFETCH(QVector<Case>, cases);
    const QString order = brv::createOrder();
    FCustom form(order, false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
    showPage(form, page);
    brvtest::typeInto(form.tableSf1, 0, textColumn, QStringLiteral("Шкаф"));
    showPage(form, 6);
    const auto stored = [&]() { return storedValue(sql, {order}); };
    for (const Case &c : cases) {
        check(field, c,
              [&](const QString &text) {
                  showPage(form, page);
                  typeIntoCell(form.tableSf1, 0, numberColumn, text);
                  showPage(form, 6);
              },
              stored);
        if (QTest::currentTestFailed())
            break;
    }
    QTest::mouseClick(form.exitButton, Qt::LeftButton);
}

// "Цена (у.е.)" of the price list: the first row's price, the dialog closed after each case.
void TestNumberInputs::priceList()
{
    const QString R = notNumber(), O = outside(), N = nothing();
    const QVector<Case> cases = fieldCases("1000000000000000", "-5",
                                           {"=1234.5", "=1234.5", "=1234.5", "=12", "=0", R, R, N, R, O, O},
                                           {{"four decimals", "0,1234", "=0.1234"}});
    QString key;
    {
        brv::FPrice dialog;
        key = dialog.Price->model()->index(0, 0).data().toString();
    }
    QVERIFY(!key.isEmpty());
    const auto stored = [&]() { return storedValue(QStringLiteral("SELECT Price FROM Price WHERE PriceID = ?"), {key}); };
    for (const Case &c : cases) {
        check(QStringLiteral("Цена (у.е.)"), c,
              [&](const QString &text) {
                  brv::FPrice dialog;
                  dialog.show();
                  QCOMPARE(dialog.Price->model()->index(0, 0).data().toString(), key);
                  typeIntoCell(dialog.Price, 0, 6, text);
                  QCoreApplication::processEvents();
                  QTest::mouseClick(dialog.Close, Qt::LeftButton);
              },
              stored);
        if (QTest::currentTestFailed())
            return;
    }
}

// "Ширина, мм" of the floor cabinet in its test window: between its least and largest value
// (300 and 1200); the parameters are stored when the window moves to another page.
void TestNumberInputs::prototypeParameter()
{
    const QString R = notNumber(), O = outside();
    const QVector<Case> cases = fieldCases("1300", "-5", {O, O, O, O, O, "=1000", R, "=", R, O, O},
                                           {{"a half", "650,5", "=650.5"}, {"thousands", "1 000", "=1000"},
                                            {"the least", "300", "=300"}, {"exponent with a comma", "6,5E2", "=650"},
                                            {"exponent past the largest", "1,3e3", O}});
    parameterCases(0, 101, QStringLiteral("Ширина, мм"), cases);
}

// Limits of a parameter's own: equal ones take that one value; without any, a value goes up
// to the cap of a typed number, and a refusal by the cap says so.
void TestNumberInputs::prototypeParameterLimits()
{
    const auto limits = [](int parId, const char *least, const char *most) {
        return brv::execSqlBatch({brv::SqlStatement(QStringLiteral("UPDATE ProtoPar SET MinValue = %1, MaxValue = %2 WHERE ParID = ?")
                                                        .arg(QLatin1String(least), QLatin1String(most)),
                                                    {parId})},
                                 brv::settingsDbPath());
    };
    QVERIFY(limits(102, "600", "600"));
    QVERIFY(limits(103, "NULL", "NULL"));
    parameterCases(1, 102, QStringLiteral("Высота, мм"),
                   {{"the one value", "600", "=600"},
                    {"above it", "601", outside()},
                    {"below it", "599,5", outside()}});
    parameterCases(2, 103, QStringLiteral("Глубина, мм"),
                   {{"below the cap", "999 999 999", "=999999999"},
                    {"past the cap", "1 000 000 000", "!Верхний предел не задан, и число ограничено наибольшим вводимым: 999"},
                    {"past the cap below", "-1 000 000 000", "!Нижний предел не задан, и число ограничено наименьшим вводимым: -999"}});
    QVERIFY(limits(102, "600", "900"));
    QVERIFY(limits(103, "300", "600"));
}

// The cases typed into a parameter of the shipped "Шкаф напольный" in its prototype test
// window, row `row` of its parameters, and read back as the window stored them.
void TestNumberInputs::parameterCases(int row, int parId, const QString &field, const QVector<Case> &cases)
{
    FProtoGuide guide(QStringLiteral("share"));
    guide.show();
    QAbstractItemModel *list = guide.Proto->model();
    int found = -1;
    for (int r = 0; r < list->rowCount() && found < 0; ++r)
        for (int c = 0; c < list->columnCount() && found < 0; ++c)
            if (list->index(r, c).data().toString() == QStringLiteral("Шкаф напольный"))
                found = r;
    QVERIFY(found >= 0);
    guide.Proto->setCurrentIndex(list->index(found, 3));
    QTest::mouseClick(guide.FSw2, Qt::LeftButton);
    bool ran = false;
    // The test window is modal: the cases run from its own event loop once it shows.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *test = qobject_cast<FTestProto *>(QApplication::activeModalWidget());
        if (!test || !test->isVisible())
            return;
        poll.stop();
        QTest::mouseClick(test->Sw2, Qt::LeftButton);
        QCOMPARE(brvtest::cellText(test->SomeTable, row, 3), field);
        const auto stored = [parId] {
            return storedValue(QStringLiteral("SELECT Value FROM CustomerNSItemPars WHERE CustomID = 0 AND CustomNSItemID = 0 "
                                              "AND ParID = ?"),
                               {parId});
        };
        for (const Case &c : cases) {
            check(field, c,
                  [&](const QString &text) {
                      QTest::mouseClick(test->Sw2, Qt::LeftButton);
                      typeIntoCell(test->SomeTable, row, 4, text);
                      QTest::mouseClick(test->Sw3, Qt::LeftButton);
                  },
                  stored);
            if (QTest::currentTestFailed())
                break;
        }
        ran = true;
        test->close();
    });
    poll.start();
    QTest::mouseClick(guide.BTest, Qt::LeftButton);
    QVERIFY(ran);
    guide.close();
}

// The firm's regional delivery rate, per kilometre: a spin box of 0 to 99,99 saved by
// "Применить".
void TestNumberInputs::regionalDeliveryRate()
{
    const QString R = notNumber(), O = outside(), N = nothing();
    const QVector<Case> cases = fieldCases("100", "-5", {O, O, O, "=12.00", "=0.00", R, R, N, R, O, O},
                                           {{"a half", "12,5", "=12.50"}, {"kopecks", "30,05", "=30.05"}});
    const auto stored = [] {
        return storedValue(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 1"));
    };
    for (const Case &c : cases) {
        check(QStringLiteral("Стоимость доставки по области"), c,
              [&](const QString &text) {
                  FFirms dialog(1);
                  dialog.show();
                  QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
                  typeIntoHeader(dialog.delivery->oblPrice, text);
                  QCoreApplication::processEvents();
                  dialog.Apply->click();
              },
              stored);
        if (QTest::currentTestFailed())
            return;
    }
}

// An order written the Russian way: the firm's lifting per floor "262,5" and installation
// "A*0,1", two cabinets at "4 500,00", a prepayment of "5 000,50". The sums page, the order
// row and the papers agree to the kopeck: goods 9000, city delivery 1500, five floors
// 1312.50, installation 900, total 12712.50, rest to pay 7712.00. A discount of 100 % with
// that prepayment is asked about, and kept, its contract is not printed.
void TestNumberInputs::orderSumsAndPapersToTheKopeck()
{
    {
        FFirms firms(2);
        firms.show();
        QVERIFY(QTest::qWaitForWindowExposed(&firms, brvtest::kPatienceMs));
        typeIntoHeader(firms.lifting->cust, QStringLiteral("262,5"));
        firms.Apply->click();
        firms.selectCategory->setCurrentRow(3); // "Сборка и установка", as a click on it
        QVERIFY(firms.rigging);
        QCOMPARE(brvtest::cellText(firms.rigging->rigingView, 0, 1), QStringLiteral("Сборка и установка"));
        brvtest::typeInto(firms.rigging->rigingView, 0, 2, QStringLiteral("A*0,1"));
        firms.Apply->click();
    }
    QCOMPARE(storedValue(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 2")),
             QStringLiteral("262,5"));
    QCOMPARE(storedValue(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 3")),
             QStringLiteral("A*0,1"));

    const QString order = brv::createOrder();
    reporttest::PdfOutput pdf(m_env.tempDir());
    {
        FCustom form(order, false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
        QCOMPARE(form.floorCombo->currentText(), QStringLiteral("5"));
        form.deliveryCombo->setCurrentIndex(0);
        emit form.deliveryCombo->activated(0);
        const int assembly = form.assemblyCombo->findText(QStringLiteral("Сборка и установка"));
        QVERIFY(assembly >= 0);
        form.assemblyCombo->setCurrentIndex(assembly);
        emit form.assemblyCombo->activated(assembly);
        showPage(form, 1);
        brvtest::typeInto(form.tableSf1, 0, 6, QStringLiteral("Шкаф"));
        typeIntoCell(form.tableSf1, 0, 7, QStringLiteral("2"));
        typeIntoCell(form.tableSf1, 0, 8, QStringLiteral("4 500,00"));
        typeIntoHeader(form.PredSum, QStringLiteral("5 000,50"));
        showPage(form, 6);
        QStringList sums;
        for (const char *name : {"A", "B", "C", "D", "E", "F", "J"}) {
            auto *sum = form.findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY(sum);
            sums << sum->text();
        }
        QCOMPARE(sums, (QStringList{"9000.00", "1500.00", "1312.50", "900.00", "12712.50", "0.00", "12712.50"}));

        brv::execSqlBatch({brv::SqlStatement(QStringLiteral("UPDATE CurrentReports SET Ch = CASE WHEN RepName IN "
                                                            "('reportZakazSchet', 'reportDogovor50') THEN 1 ELSE 0 END"))},
                          brv::settingsDbPath());
        {
            brvtest::DialogAnswerer answers;
            answers.always(QMessageBox::Ok);
            FCustomRep choice(&form);
            choice.show();
            QTest::mouseClick(choice.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
            QCOMPARE(answers.texts(), QStringList());
        }
        QCOMPARE(pdf.titles, (QStringList{"Приложение №1(Заказ-счет)", "Договор 50.50 (вариант 1)"}));
        const QString appendix = reporttest::squeezed(reporttest::pdfText(pdf.files.at(0))).remove(QLatin1Char(' '));
        for (const char *line : {"Итого12712.50", "Суммакоплате12712.50"})
            QVERIFY2(appendix.contains(QString::fromUtf8(line)), qPrintable(appendix));
        const QString contract = reporttest::pdfText(pdf.files.at(1)).simplified();
        QVERIFY2(contract.contains(QStringLiteral("12712.50 руб. (Двенадцать тысяч семьсот двенадцать рублей 50 коп.)")),
                 qPrintable(contract));
        QVERIFY2(contract.contains(QStringLiteral("5000.50 руб. (Пять тысяч рублей 50 коп.)")), qPrintable(contract));
        QVERIFY2(contract.contains(QStringLiteral("7712.00 руб. (Семь тысяч семьсот двенадцать рублей 0 коп.)")),
                 qPrintable(contract));

        // A discount of the whole order with the prepayment paid: asked, and kept when
        // answered so; its contract is then refused, never printed with a rest below zero.
        {
            brvtest::DialogAnswerer answers;
            answers.button(QMessageBox::Yes);
            typeIntoHeader(form.Discount, QStringLiteral("100"));
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QCOMPARE(answers.texts().first(),
                     QStringLiteral("Сумма предоплаты 5000,50 больше суммы к оплате по заказу 0,00: остаток к оплате был "
                                    "бы отрицательным.\nОставить скидку 100,0 %?"));
        }
        QCOMPARE(form.Discount->value(), 100.0);
        {
            brvtest::DialogAnswerer answers;
            answers.always(QMessageBox::Ok);
            FCustomRep choice(&form);
            choice.show();
            QTest::mouseClick(choice.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QCOMPARE(answers.texts().first(),
                     QStringLiteral("«Договор 50.50 (вариант 1)» не напечатан: сумма предоплаты 5000,50 руб. больше суммы "
                                    "к оплате 0,00 руб., остаток к оплате был бы отрицательным.\nИсправьте сумму "
                                    "предоплаты или скидку в бланке проекта."));
        }
        QCOMPARE(pdf.titles.size(), 3); // the appendix again, no contract
        // A prepayment above the amount answered No goes back.
        {
            brvtest::DialogAnswerer answers;
            answers.button(QMessageBox::No);
            typeIntoHeader(form.Discount, QStringLiteral("10"));
            typeIntoHeader(form.PredSum, QStringLiteral("20 000"));
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Сумма предоплаты 20000,00 больше суммы к оплате по "
                                                                       "заказу 11441,25")),
                     qPrintable(answers.texts().first()));
        }
        QCOMPARE(form.PredSum->value(), 5000.5);
        QTest::mouseClick(form.exitButton, Qt::LeftButton);
    }
    QCOMPARE(storedValue(QStringLiteral("SELECT PredSum || '|' || Discount || '|' || PDidid || '|' || PServis FROM Customers "
                                        "WHERE CustomID = ?"),
                         {order}),
             QStringLiteral("5000.5|10.0|9000.0|3712.5"));
}

void TestNumberInputs::serviceFormulasAsTyped_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("cost"); // the installation on the sums page; empty: refused
    // A, the goods of the order, is 10500.
    QTest::newRow("two arguments") << "Math.max(1000,2000)" << "2000.00";
    QTest::newRow("two arguments with blanks") << "Math.max( 1000 , 2000 )" << "2000.00";
    QTest::newRow("a quotient and a bound") << "Math.min(A/2,600)" << "600.00";
    QTest::newRow("a clamp") << "Math.max(A-32,0)" << "10468.00";
    QTest::newRow("a power") << "Math.pow(A/10500,2)*100" << "100.00";
    QTest::newRow("an array") << "[600,800][1]" << "800.00";
    QTest::newRow("an array with a blank") << "[600, 800][0]*1,5" << "900.00";
    QTest::newRow("a decimal comma") << "A*0,1" << "1050.00";
    QTest::newRow("a decimal comma with blanks") << " A * 0,1 " << "1050.00";
    QTest::newRow("a decimal comma in grouping parentheses") << "Math.max((A*0,1), 500)" << "1050.00";
    QTest::newRow("nested calls") << "Math.max(Math.min(A,600),100)*1,5" << "900.00";
    QTest::newRow("a quoted text") << "'1,5'.length*100 + 0,5" << "300.50";
    QTest::newRow("a comment with a quote") << "// 5' на доску\nA*0,1" << "1050.00";
    QTest::newRow("a call opened in a comment") << "/* f( */ A*0,1" << "1050.00";
    QTest::newRow("a condition in a call") << "Math.max(A > 1 ? 0,5 : 2, 0) * 1000" << "500.00";
    QTest::newRow("lines and a comment at the end") << "Math.max(\n  A/10,\n  500\n) // 10 %, не меньше 500" << "1050.00";
    QTest::newRow("a ternary at the top") << "A > 10000 ? A*0,1 : 500" << "1050.00";
    QTest::newRow("a lone 0 and a comma") << "Math.max(A*0,1,500)" << "";
    QTest::newRow("a Math call with blanks") << "Math . round(A*1,5)" << "";
    QTest::newRow("one argument, two given") << "Math.round(A*1,5)" << "";
    QTest::newRow("a run of commas") << "1,2,3" << "";
}

// A formula typed into the firm's installation service is stored as typed, and the order's
// installation is what the formula says, its commas read where they stand; a comma that
// reads either way is refused, the refusal naming where it stands.
void TestNumberInputs::serviceFormulasAsTyped()
{
    QFETCH(QString, formula);
    QFETCH(QString, cost);
    {
        FFirms firms(3);
        firms.show();
        QVERIFY(QTest::qWaitForWindowExposed(&firms, brvtest::kPatienceMs));
        QVERIFY(firms.rigging);
        QCOMPARE(brvtest::cellText(firms.rigging->rigingView, 0, 1), QStringLiteral("Сборка и установка"));
        brvtest::typeInto(firms.rigging->rigingView, 0, 2, formula);
        firms.Apply->click();
    }
    QCOMPARE(storedValue(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 3 AND "
                                        "ServiceName = 'Сборка и установка'")),
             formula);
    const QString order = brv::createOrder();
    QVERIFY(brv::execSqlBatch({brv::SqlStatement(QStringLiteral("INSERT INTO CustomerItems (CustomID, Cnt, Price) VALUES (?, 1, 10500)"),
                                                 {order})},
                              brv::settingsDbPath()));
    brvtest::DialogAnswerer answers;
    for (int i = 0; i < 4; ++i)
        answers.buttonText(QStringLiteral("Нет"));
    FCustom form(order, false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, brvtest::kPatienceMs));
    const int assembly = form.assemblyCombo->findText(QStringLiteral("Сборка и установка"));
    QVERIFY(assembly >= 0);
    form.assemblyCombo->setCurrentIndex(assembly);
    emit form.assemblyCombo->activated(assembly);
    showPage(form, 6);
    auto *installation = form.findChild<QLineEdit *>(QStringLiteral("D"));
    QVERIFY(installation);
    if (!cost.isEmpty()) {
        QCOMPARE(installation->text(), cost);
        QCOMPARE(answers.texts(), QStringList());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(answers.count() >= 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Ошибка при расчете стоимости сборки:\nЗапятая на ")),
                 qPrintable(answers.texts().first()));
        QVERIFY2(answers.texts().first().contains(QStringLiteral("читается двояко")), qPrintable(answers.texts().first()));
        QCOMPARE(installation->text(), QStringLiteral("0.00"));
    }
    form.close();
    QCOMPARE(storedValue(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 3 AND "
                                        "ServiceName = 'Сборка и установка'")),
             formula);
}

QTEST_MAIN(TestNumberInputs)
#include "tst_numberinputs.moc"
