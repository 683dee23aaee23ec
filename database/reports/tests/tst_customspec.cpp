/*
 * Tests the materials specification of an order, from the database rows to the words on the
 * printed pages. Each test fills fresh databases through open(), builds an RCustomSpec for an
 * order number and checks its rows and total, the PDF that preview() paints, or both. The reports
 * work on the program's global connections, so the tests cannot overlap, and cleanup() undoes that
 * state after each one.
 */
#include "reportsupport.h"

#include "database/reports/customspec.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QtTest>

using namespace reporttest;

class TestCustomSpec : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    // A new environment for each test, so rows that one test writes, such as a specification built
    // from items, do not reach the next.
    void init() { m_env = new brvtest::TestEnv; }
    void cleanup()
    {
        // The databases lie in the environment's folder, so they are closed before it is deleted.
        // Qt Test calls cleanup() after a failed test as well.
        closeProgramDatabases();
        delete m_env;
    }

    void linesInRoubles();
    void firstPageHeader();
    void unknownOrder();
    void laterPagesStartWithHeader();
    void specificationBuiltFromItems();
    void typedTextsPrintedWhole();

private:
    void open(const QStringList &orders)
    {
        const QString main = openProgramDatabases(
            m_env->tempDir(), {},
            {QStringLiteral("INSERT INTO Units VALUES (1,'шт',1,''),(2,'м2',0.01,'')"),
             QStringLiteral("INSERT INTO Price (PriceID,ConstrID,MName,UnitsID,Price) VALUES (7,5,'Ручка',1,5)"),
             QStringLiteral("INSERT INTO ProtoLib (ProtoLibID,ProtoLibSort,ProtoLibName,Share) VALUES (1,1,'Общая',1)"),
             QStringLiteral("INSERT INTO Proto (ProtoID,ProtoLibName,ProtoName) VALUES (10,'Общая','Тумба')")},
            orders);
        // A failure is recorded here but returns from open() alone; the calling test goes on to
        // its next statement.
        QVERIFY(!main.isEmpty());
    }
    // Order 5 has the rate 2, so printed prices are double the stored ones, and it has one
    // material and one accessory with quantity zero. Order 6 is there to show that another order's
    // lines stay out.
    static QStringList sampleOrder()
    {
        return {
            QStringLiteral("INSERT INTO Customers (CustomID,CustNum,CustDate,Customer,CustName,Adress,Telephone,Curs) VALUES (5,'12','17.12.2026','Иванов И.И.','Кухня','ул. Мира, 5','555-12-34',2),"
                           "(6,'13','18.12.2026','Петров','Шкаф','','',1)"),
            QStringLiteral("INSERT INTO CustomerSpec (CustomID,ConstrID,MName,UnitsID,Cnt,Price) VALUES (5,1,'ДСП',2,3,10.25),(5,2,'Петля',1,0,99),(6,1,'МДФ',2,1,1)"),
            QStringLiteral("INSERT INTO CustomerAccess (CustomID,MName,UnitsID,Count,Price) VALUES (5,'7',1,2,5),(5,'Крючок',1,0,3),(5,'Вешалка',1,1,1.111),"
                           "(6,'Полка',1,1,1)"),
        };
    }
    brvtest::TestEnv *m_env = nullptr;
};

void TestCustomSpec::linesInRoubles()
{
    open(sampleOrder());
    brv::RCustomSpec report(QStringLiteral("5"));
    // Zero quantities are left out; an accessory that names a price line shows its name.
    const QList<QStringList> expected{
        {"ДСП", "м2", "3", "20.50", "61.50"},
        {"Вешалка", "шт", "1", "2.22", "2.22"},
        {"Ручка", "шт", "2", "10.00", "20.00"},
    };
    QCOMPARE(report.rows(), expected);
    // The total adds the printed, rounded sums.
    QCOMPARE(report.totalText(), QStringLiteral("83.72"));

    // Must exist before preview() is called; otherwise the real print preview would open and wait
    // for a user to close it.
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Спецификация на расходные материалы"));
    QCOMPARE(out.titles, QStringList{QStringLiteral("Спецификация на расходные материалы")});
    const QString text = squeezed(out.lastText());
    QVERIFY2(text.contains(QStringLiteral("1 ДСП м2 3 20.50 61.50")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("2 Вешалка шт 1 2.22 2.22")));
    QVERIFY(text.contains(QStringLiteral("3 Ручка шт 2 10.00 20.00")));
    // The paper is checked as well as rows(): the two zero quantities and the material of order 6
    // must not be printed either.
    QVERIFY(!text.contains(QStringLiteral("Петля")));
    QVERIFY(!text.contains(QStringLiteral("Крючок")));
    QVERIFY(!text.contains(QStringLiteral("МДФ")));
}

void TestCustomSpec::firstPageHeader()
{
    open(sampleOrder());
    brv::RCustomSpec report(QStringLiteral("5"));
    PdfOutput out(m_env->tempDir());
    // The title given here is shorter than the heading expected on the paper below, so the heading
    // cannot come from the title.
    report.preview(QStringLiteral("Спецификация"));
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    const QString text = squeezed(pages.first());
    QVERIFY2(text.contains(QStringLiteral("Спецификация на расходные материалы")), qPrintable(text));
    // Label and value stand in separate cells of one line; squeezed() reduces the gaps between
    // them to single blanks, so a whole line can be compared as one string.
    QVERIFY2(text.contains(QStringLiteral("Заказ № 12 Кухня Дата 17.12.2026")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Заказчик Иванов И.И. Сумма 83.72")));
    QVERIFY(text.contains(QStringLiteral("Адрес ул. Мира, 5 Телефон 555-12-34")));
    QVERIFY(text.contains(QStringLiteral("№ Материал Ед.изм. Колич. Цена ед. Сумма")));
    QVERIFY(text.contains(QStringLiteral("Стр. 1 из 1")));
}

void TestCustomSpec::unknownOrder()
{
    open(sampleOrder());
    // No customer has the number 99: the report must still print one page, with an empty customer
    // and a total of 0.00.
    brv::RCustomSpec report(QStringLiteral("99"));
    QVERIFY(report.rows().isEmpty());
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Спецификация"));
    const QString text = squeezed(out.lastText());
    QVERIFY(text.contains(QStringLiteral("Заказчик Сумма 0.00")));
    QVERIFY(text.contains(QStringLiteral("Стр. 1 из 1")));
}

void TestCustomSpec::laterPagesStartWithHeader()
{
    QStringList orders{QStringLiteral("INSERT INTO Customers (CustomID,CustNum,CustDate,Customer,CustName,Adress,Telephone,Curs) VALUES (5,'12','17.12.2026','Иванов','Кухня','','',1)")};
    // Ninety lines are enough to need a second page. The names run from Материал 001 to Материал
    // 090, and each price equals its line's number.
    for (int i = 1; i <= 90; ++i)
        orders << QStringLiteral("INSERT INTO CustomerSpec (CustomID,ConstrID,MName,UnitsID,Cnt,Price) VALUES (5,1,'Материал %1',1,1,%2)")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i);
    open(orders);
    brv::RCustomSpec report(QStringLiteral("5"));
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Спецификация"));
    const QStringList pages = out.lastPages();
    QVERIFY(pages.size() >= 2);
    // The number of the row expected next, carried across the pages. It moves on only when that
    // row is found, so a row lost or out of order at a page break stops it, and 91 at the end
    // means all ninety were met in order.
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        // Empty lines are dropped so that the first line is the column header and the last one the
        // footer.
        const QStringList lines = squeezed(pages.at(p)).split('\n', Qt::SkipEmptyParts);
        if (p > 0) {
            QCOMPARE(lines.first(), QStringLiteral("№ Материал Ед.изм. Колич. Цена ед. Сумма"));
            // The box with the customer belongs to the first page alone; later pages repeat just
            // the column header.
            QVERIFY(!pages.at(p).contains(QStringLiteral("Заказчик")));
        }
        QCOMPARE(lines.last(), QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(pages.size()));
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("%1 Материал ").arg(next)))
                ++next;
        }
    }
    QCOMPARE(next, 91);
}

void TestCustomSpec::specificationBuiltFromItems()
{
    // Order 8 has items but no specification yet; order 5 has both and keeps its own.
    QStringList orders = sampleOrder();
    // Order 8 has two pieces of an item that takes 1.5 of ЛДСП at 4, so its line must read 2 * 1.5
    // = 3 and 3 * 4.00 = 12.00. Order 5 gets an item too, whose ЛДСП must not show up in its
    // report.
    orders << QStringLiteral("INSERT INTO Customers (CustomID,CustNum,CustDate,Customer,CustName,Curs) "
                             "VALUES (8,'14','19.12.2026','Сидоров','Тумба',1)")
           << QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) "
                             "VALUES (100,8,1,10,'Тумба',2),(101,5,1,10,'Тумба',1)")
           << QStringLiteral("INSERT INTO CustomerNSItemSpec (CustomID,CustomNSItemID,ConstrID,PriceID,UnitsID,MatName,Cnt,Price) "
                             "VALUES (8,100,1,3,2,'ЛДСП',1.5,4),(5,101,1,3,2,'ЛДСП',1,4)");
    open(orders);
    // The file name has to match the one openProgramDatabases() gives the orders database.
    const QString ordersFile = m_env->tempDir() + QStringLiteral("/customers.db");

    brv::RCustomSpec built(QStringLiteral("8"));
    QCOMPARE(built.rows(), (QList<QStringList>{{"ЛДСП", "м2", "3", "4.00", "12.00"}}));
    // The line built from the items has also been stored, as one row of the order's specification.
    QCOMPARE(brvtest::SqliteFixture::value(ordersFile, "SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 8").toInt(), 1);

    brv::RCustomSpec kept(QStringLiteral("5"));
    // Three printed lines are one material and two accessories, while the table still holds two
    // rows, as the material with quantity zero is stored but not printed.
    QCOMPARE(kept.rows().size(), 3);
    QCOMPARE(brvtest::SqliteFixture::value(ordersFile, "SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 5").toInt(), 2);
}

// Every text a user types is printed whole within its cell: the rows grow, a text taller than
// a page goes on over the next ones, and nothing is printed over another cell or off the page.
void TestCustomSpec::typedTextsPrintedWhole()
{
    const QString customer = manyWords(300, QStringLiteral("Иванов")), name = realItemName();
    const QString telephone = QStringLiteral("8-800-555-35-35,").repeated(8);
    const QString material = manyWords(10000), word = oneLongWord(400);
    // The four-text arg() fills its places in one pass, so a percent sign inside a text is not
    // taken for another place. The texts go between single quotes in the SQL and so must not
    // contain one. The last line's sum is 2 * 99999999.99 = 199999999.98, which tries the money
    // column with a twelve-character figure.
    open({QStringLiteral("INSERT INTO Customers (CustomID,CustNum,CustDate,Customer,CustName,Adress,Telephone,Curs) "
                         "VALUES (5,'2026-12-17/1','17.12.2026','%1','%2','%3','%4',1)")
              .arg(customer, name, realAddress(), telephone),
          QStringLiteral("INSERT INTO CustomerSpec (CustomID,ConstrID,MName,UnitsID,Cnt,Price) VALUES (5,1,'%1',2,3,10.25),"
                         "(5,1,'%2',1,1,1),(5,1,'%3',1,2,99999999.99)")
              .arg(material, word, realItemName())});
    brv::RCustomSpec report(QStringLiteral("5"));
    PdfOutput out(m_env->tempDir());
    // Declared before preview(), because the cells compared afterwards are those of that printing.
    PrintedCells printed;
    report.preview(QStringLiteral("Спецификация"));
    const QStringList problems = misplacedCells(out, printed.cells);
    // Shows at most ten misplaced cells, as a text of this length could fill the log.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    // misplacedCells() judges the cells that were printed; this loop checks that each long text is
    // among them in full. The order's number and name are looked for as one text.
    for (const QString &text : {customer, QStringLiteral("№ 2026-12-17/1 ") + name, realAddress(), telephone, material, word})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // Confirms that the long material really ran over several pages, without which the case of a
    // cell taller than a page would go untested.
    QVERIFY(out.lastPages().size() > 2);
}

// Supplies the main function with the QApplication that fonts and dialogs need. The moc file is
// included below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestCustomSpec)
#include "tst_customspec.moc"
