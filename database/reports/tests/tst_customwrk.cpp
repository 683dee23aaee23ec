/*
 * Prints the cards of one sample order through brv::RCustomWrk and reads the resulting PDF back as
 * words, page texts and page images. Before a test, init builds the databases, the projects folder
 * and the item drawings anew, so a test may change rows freely as long as it does so before
 * creating its report. The report's constructor already writes to the order's tables; preview then
 * prints. The PdfOutput has to exist before preview runs, and its files and page texts are read
 * afterwards. Ids, names and counts in the sample rows are tied to the literals the tests expect.
 */
#include "reportsupport.h"

#include "database/data/globals.h"
#include "database/reports/customwrk.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace reporttest;

namespace {

// Order 8 as INSERT statements. Items 81 and 82 get drawings in init and are expected in print.
// Item 83 has a part but no drawing, item 84 has a count of 0 and no parts, and neither name may
// appear. Tests refer to these ids directly, so renumbering a row means changing expectations too.
// Item 85 and detail id 50 are left free for the rows sizesAndCountsAsWritten adds.
QStringList sampleOrder()
{
    // Part 4 is held back by DCh 0 and part 5 by its count of 0; the fitting with a count of 9 is
    // held back by FCh 0. Part 3 has the edge code 8, the case printed with strokes for all four
    // sides. Part 1 starts with an outdated CoverText and the other parts with NULL, so both
    // replacing and filling in can be seen.
    return {
        QStringLiteral("INSERT INTO Customers (CustomID,CustNum,CustDate,Customer,CustName,Adress,Telephone) VALUES "
                       "(8,'15','10.12.2026','Иванов И.И.','Кухня','ул. Мира, 5','555-12-34')"),
        QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID,CustomID,ItemSort,ItemName,Cnt) VALUES "
                       "(81,8,1,'Тумба',1),(82,8,2,'Шкаф',2),(83,8,3,'Полка',1),(84,8,4,'Стол',0)"),
        // Material A (price 1) in both items, B (price 2) in the second, a part whose price row is gone,
        // and parts not to be printed.
        QStringLiteral("INSERT INTO CustomerNSItemDet (CustomNSItemDetID,CustomID,CustomNSItemID,SortD,DCh,PriceID,"
                       "DetName,XD,YD,KrCode,DCnt,CoverText,ShpFlag) VALUES "
                       "(1,8,81,1,1,1,'Бок',600.0,400.0,0,2,'старое',NULL),(2,8,81,2,1,1,'Дно',564.0,400.0,0,1,NULL,NULL),"
                       "(3,8,81,3,1,1,'Крыша',564.0,380.0,8,1,NULL,NULL),(4,8,81,4,0,1,'Скрытая',100.0,100.0,0,1,NULL,NULL),"
                       "(5,8,81,5,1,1,'Пустая',100.0,100.0,0,0,NULL,NULL),"
                       "(6,8,82,1,1,1,'Стойка',1800.0,500.0,0,2,NULL,NULL),(7,8,82,2,1,2,'Фасад',716.0,396.0,0,2,NULL,NULL),"
                       "(8,8,82,3,1,1,'Полик',764.0,480.0,0,1,NULL,NULL),(9,8,82,4,1,1,'Цоколь',764.0,100.0,0,1,NULL,NULL),"
                       "(10,8,82,5,1,99,'Вставка',300.0,200.0,0,1,NULL,NULL),(11,8,83,1,1,1,'Лишняя',1.0,1.0,0,1,NULL,NULL)"),
        QStringLiteral("INSERT INTO CustomerNSItemFurn (CustomNSItemFurnID,CustomID,CustomNSItemID,SortD,FCh,PriceID,FCount) "
                       "VALUES (1,8,81,6,1,3,4),(2,8,81,7,0,3,9)"),
        QStringLiteral("INSERT INTO CustomerNSItemTDet (CustomNSItemTDetID,CustomID,CustomNSItemID,SortD,DCh,PriceID,XD,DCnt) "
                       "VALUES (1,8,81,8,1,4,2400,1)"),
    };
}

// Units and price rows the order points to through PriceID. Number 99, used by part 10, must stay
// without a row here, as it is the case of a vanished material. The differing ShpFlag of rows 1
// and 2 lets coverTextsRefreshed see that the flag is taken from the matching price row.
const QStringList kGuide{
    QStringLiteral("INSERT INTO Units VALUES (1,'шт',1,''),(2,'м2',0.01,''),(3,'м',0.01,'')"),
    QStringLiteral("INSERT INTO Price (PriceID,ConstrID,MName,UnitsID,ShpFlag) VALUES (1,1,'ДСП белый',2,1),"
                   "(2,1,'МДФ',2,0),(3,2,'Петля',1,0),(4,4,'Плинтус',3,0)"),
};

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so a change to the databases
// or drawings does not outlive the row that made it. initTestCase runs once, before the first of
// them.
class TestCustomWrk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    void init();
    void cleanup()
    {
        // The databases lie in the environment's temporary folder, so they are closed before the
        // environment is deleted.
        closeProgramDatabases();
        delete m_env;
    }

    void coverTextsRefreshed();
    void partsListedPerMaterial();
    void drawingsNeverCrossThePageBottom();
    void printRange();
    void sizesAndCountsAsWritten_data();
    void sizesAndCountsAsWritten();
    void typedTextsPrintedWhole();

private:
    void saveDrawing(const QString &item, int n);
    QStringList wordsOf(const QString &file) const { return pdfWords(file); }
    // Owned by the class: created in init, deleted in cleanup.
    brvtest::TestEnv *m_env = nullptr;
    // Must end with a separator, because saveDrawing appends the file name directly.
    QString m_projects;
};

// Saves one drawing for item 81 and three for item 82. The total of four is what
// drawingsNeverCrossThePageBottom counts.
void TestCustomWrk::init()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(!openProgramDatabases(m_env->tempDir(), {}, kGuide, sampleOrder()).isEmpty());
    m_projects = useProjectsFolder(m_env->appDir());
    saveDrawing("81", 1);
    for (int n = 1; n <= 3; ++n)
        saveDrawing("82", n);
}

// Writes a plain grey SVG under the name P<item>_<n>.svg, such as P82_3.svg. The fill #c0c0c0 has
// the grey level 192 that the page scan looks for, so the two must be changed together.
void TestCustomWrk::saveDrawing(const QString &item, int n)
{
    QFile file(m_projects + QStringLiteral("P%1_%2.svg").arg(item).arg(n));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 400\" width=\"300\" height=\"400\">"
               "<rect x=\"0\" y=\"0\" width=\"300\" height=\"400\" fill=\"#c0c0c0\"/></svg>");
}

// Creating the report is enough to refresh the parts; preview is not called. Part 1 loses its old
// text for the name in price row 1, part 7 gets the name and flag of row 2, and part 10, whose
// price row does not exist, gets an empty text and 0. No NULL may remain in either column, even in
// parts that are not printed.
void TestCustomWrk::coverTextsRefreshed()
{
    brv::RCustomWrk report(QStringLiteral("8"));
    QSqlQuery q(QSqlDatabase::database(brv::settingsDbPath()));
    QVERIFY(q.exec("SELECT CustomNSItemDetID, CoverText, ShpFlag FROM CustomerNSItemDet WHERE CustomNSItemDetID IN "
                   "(1,7,10) ORDER BY 1"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    QCOMPARE(rows, (QStringList{"1|ДСП белый|1", "7|МДФ|0", "10||0"}));
    QVERIFY(q.exec("SELECT COUNT(*) FROM CustomerNSItemDet WHERE CoverText IS NULL OR ShpFlag IS NULL") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

// Numbering runs per material and goes on from item to item: material A takes 1 to 3 in item 81
// and 4 to 6 in item 82, while the other two materials of item 82 start again at 1.
void TestCustomWrk::partsListedPerMaterial()
{
    brv::RCustomWrk report(QStringLiteral("8"));
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Кромочные карты"));
    QCOMPARE(out.orientations, QList<QPrinter::Orientation>{QPrinter::Portrait});
    const QString text = squeezed(out.lastText());
    // The same page is read in two ways, as single words joined by spaces and as squeezed page
    // text. An expected string may be found in either, since the two can order neighbouring cells
    // differently.
    const QString words = wordsOf(out.files.last()).join(' ');
    for (const QString &expected :
         {QStringLiteral("Заказ № 15 Кухня Дата 10.12.2026"), QStringLiteral("Заказчик Иванов И.И."),
          QStringLiteral("Адрес ул. Мира, 5 Телефон 555-12-34"), QStringLiteral("Тумба - 1 шт"),
          QStringLiteral("Шкаф - 2 шт"), QStringLiteral("1 Бок 600 x 400 2"), QStringLiteral("2 Дно 564 x 400 1"),
QStringLiteral("4 Стойка 1800 x 500 2"),
          QStringLiteral("5 Полик 764 x 480 1"), QStringLiteral("6 Цоколь 764 x 100 1"),
          QStringLiteral("1 Фасад 716 x 396 2"), QStringLiteral("1 Вставка 300 x 200 1"), QStringLiteral("Петля 4 шт"),
          QStringLiteral("Плинтус L = 2400 1"), QStringLiteral("Стр 1")})
        QVERIFY2(words.contains(expected) || text.contains(expected), qPrintable(expected + "\n" + text));
    for (const QString &absent : {QStringLiteral("Скрытая"), QStringLiteral("Пустая"), QStringLiteral("Полка"),
                                  QStringLiteral("Лишняя"), QStringLiteral("Стол"), QStringLiteral("Петля 9")})
        QVERIFY2(!words.contains(absent), qPrintable(absent));
    // Two strokes over each number of the part banded on all four sides.
    QCOMPARE(wordsOf(out.files.last()).count(QStringLiteral("''")), 2);
    // Looked for without its size, because the strokes counted above come among the words of its
    // numbers.
    QVERIFY(words.contains(QStringLiteral("3 Крыша")));
    // Group titles: material A in both items, B once.
    QCOMPARE(words.count(QStringLiteral("ДСП белый")), 2);
    QCOMPARE(words.count(QStringLiteral("МДФ")), 1);
}

// Renders the printed pages and scans one column of pixels on each. A drawing cut by a page end
// would show as a further grey run on the next page, so the total would exceed four as well.
void TestCustomWrk::drawingsNeverCrossThePageBottom()
{
    brv::RCustomWrk report(QStringLiteral("8"));
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Кромочные карты"));
    const int pageCount = out.lastPages().size();
    QVERIFY2(pageCount >= 2, qPrintable(QString::number(pageCount)));
    // The drawings are grey: down a line through the left half, each is one grey run that
    // ends above the page's printable bottom.
    QPrinter printer(QPrinter::ScreenResolution);
    // PDF output on A4 gives the page rectangle without asking an installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPaperSize(QPrinter::A4);
    const QRectF area = printer.pageRect(QPrinter::Point);
    int drawings = 0;
    for (int p = 1; p <= pageCount; ++p) {
        const QImage page = renderPdfPage(out.files.last(), p);
        QVERIFY(!page.isNull());
        // Point coordinates are used as pixel coordinates here, so renderPdfPage has to give one
        // pixel per point. An eighth of the width lies inside the left half, away from its edges.
        const int x = int(area.left() + area.width() / 8);
        bool grey = false;
        for (int y = 0; y < page.height(); ++y) {
            // The tolerance of 8 levels allows for slight changes of colour in rendering, yet
            // keeps white paper (255) and black text (0) out.
            const bool g = qAbs(qGray(page.pixel(x, y)) - 192) < 8;
            if (g && !grey)
                ++drawings;
            if (g)
                QVERIFY2(y < int(area.bottom()) - 2, qPrintable(QStringLiteral("page %1, y %2").arg(p).arg(y)));
            grey = g;
        }
    }
    // One drawing of item 81 and three of item 82. The count of 2 on item 82 does not print its
    // drawings twice.
    QCOMPARE(drawings, 4);
    QVERIFY(squeezed(out.lastText()).contains(QStringLiteral("Стр %1").arg(pageCount)));
}

// Asks for page 2 alone. The page keeps its number from the whole document, and the customer's
// heading, which belongs to the first page, must not be repeated on it.
void TestCustomWrk::printRange()
{
    brv::RCustomWrk report(QStringLiteral("8"));
    PdfOutput out(m_env->tempDir());
    out.fromPage = out.toPage = 2;
    report.preview(QStringLiteral("Кромочные карты"));
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    const QString text = squeezed(pages.first());
    QVERIFY2(text.contains(QStringLiteral("Стр 2")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Заказчик")));
    QVERIFY(!text.contains(QStringLiteral("Стр 1")));
}

// Each row adds one line to an item of its own and looks for it in the printed card, as
// pdftotext reads it back. The size and count columns are real numbers (a whole size comes
// back as 800.0, a sum as 0.30000000000000004), and are printed as a user writes them.
void TestCustomWrk::sizesAndCountsAsWritten_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    // The values go into the SQL unquoted, so SQLite evaluates an expression such as 0.1+0.2
    // itself and stores the inexact sum that the report then has to print as 0.3.
    const QString part = QStringLiteral("INSERT INTO CustomerNSItemDet (CustomNSItemDetID,CustomID,CustomNSItemID,SortD,DCh,"
                                        "PriceID,DetName,XD,YD,KrCode,DCnt) VALUES (50,8,85,1,1,1,'Деталь',%1,%2,0,%3)");
    const QString piece = QStringLiteral("INSERT INTO CustomerNSItemTDet (CustomNSItemTDetID,CustomID,CustomNSItemID,SortD,DCh,"
                                         "PriceID,XD,YD,ZD,DCnt) VALUES (50,8,85,1,1,4,%1,%2,%3,%4)");
    const QString fitting = QStringLiteral("INSERT INTO CustomerNSItemFurn (CustomNSItemFurnID,CustomID,CustomNSItemID,SortD,"
                                           "FCh,PriceID,FCount) VALUES (50,8,85,1,1,3,%1)");
    QTest::newRow("whole part size") << part.arg("800.0", "2000.0", "1") << "Деталь 800 x 2000 1" << ".0";
    QTest::newRow("fractional part size") << part.arg("600.5", "0.1+0.2", "2") << "Деталь 600.5 x 0.3 2"
                                          << "0.30000";
    QTest::newRow("piece of three sizes") << piece.arg("800.0", "2000.0", "40.0", "1") << "Плинтус 800x2000x40 1"
                                          << ".0";
    // A NULL third size is left out, whereas the 0 in the next row is printed as x0. The absent
    // text "x0" catches a NULL that is read as zero.
    QTest::newRow("piece of width and height") << piece.arg("700", "2000", "NULL", "1") << "Плинтус 700x2000 1"
                                               << "x0";
    QTest::newRow("piece with a thickness of 0") << piece.arg("800", "2000", "0", "1") << "Плинтус 800x2000x0 1"
                                                 << ".0";
    // With a length alone the card uses the form "L = 1200.25" instead of sizes joined by x.
    QTest::newRow("piece of a fractional length") << piece.arg("1200.25", "NULL", "NULL", "2") << "Плинтус L = 1200.25 2"
                                                  << "1200.2500";
    QTest::newRow("whole fittings count") << fitting.arg("4.0") << "Петля 4 шт" << "4.0";
    QTest::newRow("fractional fittings count") << fitting.arg("0.1*3") << "Петля 0.3 шт" << "0.30000";
}

// The new row, its item and its drawing are all in place before the report is created.
void TestCustomWrk::sizesAndCountsAsWritten()
{
    QFETCH(QString, insert);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    QSqlQuery q(QSqlDatabase::database(brv::settingsDbPath()));
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID,CustomID,ItemSort,ItemName,Cnt) VALUES "
                                   "(85,8,5,'Фасад',1)")),
             qPrintable(q.lastError().text()));
    QVERIFY2(q.exec(insert), qPrintable(q.lastError().text()));
    saveDrawing("85", 1);
    brv::RCustomWrk report(QStringLiteral("8"));
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Кромочные карты"));
    const QString text = squeezed(out.lastText());
    // Item 85 sorts last, so the text from its heading on holds no other item's numbers. The dash
    // is part of the search because item 82 has a part of the same name.
    const int at = text.indexOf(QStringLiteral("Фасад - "));
    QVERIFY2(at >= 0, qPrintable(text));
    const QString item = text.mid(at);
    QVERIFY2(item.contains(expected), qPrintable(expected + "\n" + item));
    QVERIFY2(!item.contains(absent), qPrintable(absent + "\n" + item));
}

// The order's, the items', the parts' and the materials' names are printed whole in their
// cells ("Полка съёмная с подсветкой и вырезом под розетку (левая)" with its last words), the
// rows growing, a table going on over the next page.
void TestCustomWrk::typedTextsPrintedWhole()
{
    const QString part = QStringLiteral("Полка съёмная с подсветкой и вырезом под розетку (левая)");
    const QString material = QStringLiteral("ЛДСП Egger H1145 ST10 Дуб Бардолино натуральный 16 мм, двусторонний");
    const QString item = manyWords(300, QStringLiteral("Изделие")), customer = manyWords(200, QStringLiteral("Покупатель"));
    // The order's tables and the price list are both reached through this one connection. The
    // updates come before the report is created, since its constructor copies the material names
    // into the parts.
    QSqlQuery q(QSqlDatabase::database(brv::settingsDbPath(), false));
    QVERIFY(q.prepare(QStringLiteral("UPDATE Customers SET Customer = ?, Adress = ? WHERE CustomID = 8")));
    q.addBindValue(customer);
    q.addBindValue(realAddress());
    QVERIFY(q.exec());
    QVERIFY(q.prepare(QStringLiteral("UPDATE CustomerNSItems SET ItemName = ? WHERE CustomNSItemID = 82")));
    q.addBindValue(item);
    QVERIFY(q.exec());
    QVERIFY(q.prepare(QStringLiteral("UPDATE CustomerNSItemDet SET DetName = ? WHERE CustomNSItemDetID = 8")));
    q.addBindValue(part);
    QVERIFY(q.exec());
    QVERIFY(q.prepare(QStringLiteral("UPDATE Price SET MName = ? WHERE PriceID = 2")));
    q.addBindValue(material);
    QVERIFY(q.exec());
    QVERIFY(q.prepare(QStringLiteral("UPDATE CustomerNSItemDet SET DetName = ? WHERE CustomNSItemDetID = 7")));
    const QString many = manyWords(3000, QStringLiteral("Деталь"));
    q.addBindValue(many);
    QVERIFY(q.exec());
    brv::RCustomWrk report(QStringLiteral("8"));
    PdfOutput out(m_env->tempDir());
    // Created ahead of preview, so that the cells are there to be compared with the PDF
    // afterwards.
    PrintedCells printed;
    report.preview(QStringLiteral("Кромочные карты"));
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    // Item 82 has a count of 2, so its title ends with " - 2 шт" and the long name must be
    // followed by it.
    for (const QString &text : {part, material, item + QStringLiteral(" - 2 шт"), customer, realAddress(), many})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
}

QTEST_MAIN(TestCustomWrk)
#include "tst_customwrk.moc"
