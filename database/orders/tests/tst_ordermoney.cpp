// Money from the order form to the printed documents: the sums page, the stored order row,
// the formulas of the services, Appendix no. 1, the contract, the consumables and the work
// orders show the same amounts, to the kopeck, and every money figure fits its column.
#include "database/orders/fcustom.h"
#include "database/orders/fcustomrep.h"
#include "database/reports/orderreports.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include "../../reports/tests/reportsupport.h"

#include <QFontMetrics>

#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using brvtest::DialogAnswerer;

class TestOrderMoney : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        reporttest::pinFonts();
        brv::registerOrderReports();
    }
    void init();
    void cleanup();
    void sameAmountsEverywhere_data();
    void sameAmountsEverywhere();

private:
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestOrderMoney::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->env().copyFromSource(QStringLiteral("resources/app/Reports/contract1.html"),
                                       QStringLiteral("Reports/contract1.html")));
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "DELETE FROM CurrentStatus",
                        "INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom, CalcNM, CalcNI) VALUES "
                        "(2, '', '0', '0', ''), (3, 'Стандарт', 'E*0.1', 'E*0.05', 'E*0.02'), "
                        "(3, 'Без сборки', '0', '0', '0')",
                        "UPDATE CurrentReports SET Ch = CASE WHEN RepName IN ('reportZakazSchet', 'reportDogovor50', "
                        "'reportSpec', 'reportWrk') THEN 1 ELSE 0 END"}));
}

void TestOrderMoney::cleanup()
{
    m_db.reset();
}

void TestOrderMoney::sameAmountsEverywhere_data()
{
    QTest::addColumn<QStringList>("rows");      // the order's goods
    QTest::addColumn<double>("discount");
    QTest::addColumn<int>("assembly");          // 0 "Стандарт" (E*0.1), 1 "Без сборки"
    QTest::addColumn<QStringList>("sums");      // A, D, E, F, J of the sums page
    QTest::addColumn<QString>("storedAccess");  // PAccess of the order row
    QTest::addColumn<QString>("words");         // the amount payable in words
    QTest::addColumn<QStringList>("appendix");  // lines of Appendix no. 1
    QTest::addColumn<QStringList>("consumables"); // lines of the consumables report

    QTest::newRow("0.1 + 0.2")
        << QStringList{"INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 1, 0.1), (1, 1, 0.2)",
                       "INSERT INTO CustomerSpec (CustomID, MName, Cnt, Price) VALUES (1, 'Кромка', 0.1 + 0.2, 10)"}
        << 0.0 << 1 << QStringList{"0.30", "0.00", "0.30", "0.00", "0.30"} << "0.3" << "Ноль рублей 30 коп."
        << QStringList{"Итого по мебели 0.30", "Сумма к оплате 0.30"}
        << QStringList{"1 Кромка 0.3 10.00 3.00"};
    QTest::newRow("26.75 at 10%")
        << QStringList{"INSERT INTO CustomerAccess (CustomID, MName, Count, Price) VALUES (1, 'Ручка', 1, 26.75)"} << 10.0
        << 1 << QStringList{"26.75", "0.00", "26.75", "2.68", "24.07"} << "26.75" << "Двадцать четыре рубля 7 коп."
        << QStringList{"Итого 26.75", "Скидка, % 10 % 2.68", "Сумма к оплате 24.07"}
        << QStringList{"1 Ручка 1 26.75 26.75"};
    QTest::newRow("150000.51 with assembly of a tenth")
        << QStringList{"INSERT INTO CustomerAccess (CustomID, MName, Count, Price) VALUES (1, 'Гарнитур', 1, 150000.51)"}
        << 0.0 << 0 << QStringList{"150000.51", "15000.05", "165000.56", "0.00", "165000.56"} << "150000.51"
        << "Сто шестьдесят пять тысяч рублей 56 коп."
        << QStringList{"1 Кухня шт 1 150000.51 150000.51", "Сборка и установка: Стандарт 15000.05", "Итого 165000.56",
                       "Сумма к оплате 165000.56"}
        << QStringList{"1 Гарнитур 1 150000.51 150000.51"};
    QTest::newRow("1234567.89 with assembly of a tenth")
        << QStringList{"INSERT INTO CustomerAccess (CustomID, MName, Count, Price) VALUES (1, 'Гарнитур', 1, 1234567.89)"}
        << 0.0 << 0 << QStringList{"1234567.89", "123456.79", "1358024.68", "0.00", "1358024.68"} << "1234567.89"
        << "Один миллион триста пятьдесят восемь тысяч двадцать четыре рубля 68 коп."
        << QStringList{"1 Кухня шт 1 1234567.89 1234567.89", "Сборка и установка: Стандарт 123456.79",
                       "Итого 1358024.68", "Сумма к оплате 1358024.68"}
        << QStringList{"1 Гарнитур 1 1234567.89 1234567.89"};
    QTest::newRow("99 999 999.99")
        << QStringList{"INSERT INTO CustomerAccess (CustomID, MName, Count, Price) VALUES (1, 'Гарнитур', 1, 99999999.99)"}
        << 0.0 << 1 << QStringList{"99999999.99", "0.00", "99999999.99", "0.00", "99999999.99"} << "99999999.99"
        << "99999999.99"
        << QStringList{"1 Кухня шт 1 99999999.99 99999999.99", "Итого 99999999.99", "Сумма к оплате 99999999.99"}
        << QStringList{"1 Гарнитур 1 99999999.99 99999999.99"};
}

void TestOrderMoney::sameAmountsEverywhere()
{
    QFETCH(QStringList, rows);
    QFETCH(double, discount);
    QFETCH(int, assembly);
    QFETCH(QStringList, sums);
    QFETCH(QString, storedAccess);
    QFETCH(QString, words);
    QFETCH(QStringList, appendix);
    QFETCH(QStringList, consumables);
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustName, Curs, Discount, Floor, "
                                       "Sborka) VALUES (1, '12', 'Кухня', 1, %1, 'нет', %2)")
                            .arg(discount)
                            .arg(assembly)}));
    QVERIFY(m_db->exec(rows));

    FCustom form(QStringLiteral("1"), false);
    form.show();
    QTest::mouseClick(form.pageButtons.at(5), Qt::LeftButton);
    QStringList shown;
    for (const char *name : {"A", "D", "E", "F", "J"}) {
        QLineEdit *edit = form.findChild<QLineEdit *>(QLatin1String(name));
        shown << edit->text();
        // The figure fits its box whole.
        QVERIFY(QFontMetrics(edit->font()).horizontalAdvance(edit->text()) < edit->contentsRect().width() - 4);
    }
    QCOMPARE(shown, sums);

    reporttest::PdfOutput pdf(m_db->env().tempDir());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomRep choice(&form);
    choice.show();
    QTest::mouseClick(choice.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(pdf.titles, (QStringList{"Приложение №1(Заказ-счет)", "Договор 50.50 (вариант 1)",
                                      "Спецификация на материалы", "Наряды"}));

    // Stored as the number itself.
    QCOMPARE(m_db->value("SELECT PAccess FROM Customers WHERE CustomID = 1"), storedAccess);

    // The appendix: its lines and the amount in words of the amount payable, compared without
    // blanks (the layout mode may swallow the narrow one before "%").
    auto withoutBlanks = [](QString line) { return line.remove(' '); };
    QStringList appendixLines = reporttest::squeezed(reporttest::pdfText(pdf.files.at(0))).split('\n');
    std::transform(appendixLines.begin(), appendixLines.end(), appendixLines.begin(), withoutBlanks);
    for (const QString &line : appendix + QStringList{words})
        QVERIFY2(appendixLines.contains(withoutBlanks(line)), qPrintable(line));

    // The contract: the same amount in figures and in words.
    const QString contract = reporttest::pdfText(pdf.files.at(1)).simplified();
    const QString payable = sums.last();
    QVERIFY2(contract.contains(QStringLiteral("составляет %1 руб. (%2)").arg(payable, words)), qPrintable(contract));

    // The consumables: quantities as written, the sums and the total.
    const QStringList specLines = reporttest::squeezed(reporttest::pdfText(pdf.files.at(2))).split('\n');
    for (const QString &line : qAsConst(consumables))
        QVERIFY2(specLines.contains(line), qPrintable(specLines.join('\n')));

    // Every money figure printed in a table lies whole within its column.
    for (const QString &file : qAsConst(pdf.files)) {
        int counted = 0;
        QCOMPARE(reporttest::moneyOutsideColumns(file, &counted), QStringList());
        if (file != pdf.files.at(1)) // the contract is running text
            QVERIFY2(counted > 0, qPrintable(file));
    }
}

QTEST_MAIN(TestOrderMoney)
#include "tst_ordermoney.moc"
