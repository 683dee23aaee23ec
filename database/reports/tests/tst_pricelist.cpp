/*
 * Checks the materials price list at two levels: the text rows RPriceList holds, and the pages
 * that preview() paints into a PDF. All tests but missingTables() first fill the guide tables
 * through openWith() and then construct the report, whose rows can be read before any preview.
 * Lists from bigList() have predictable names and prices, so rowNumbers() can recover the running
 * numbers from a page and show that page breaks, ranges and odd paper lose or repeat no row. The
 * last test opens the real preview window instead of writing a PDF.
 */
#include "reportsupport.h"

#include "database/data/globals.h"
#include "database/reports/pricelist.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QtTest>

using namespace reporttest;

class TestPriceList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    void init();
    void cleanup();

    void pricesInRoubles_data();
    void pricesInRoubles();
    void namesWithSizes();
    void firstPage();
    void emptyList();
    void missingTables();
    void longListContinuesWithHeader();
    void printRange_data();
    void printRange();
    void landscapeRepaginates();
    void paperTooSmallLosesNoRow();
    void previewWindow();

private:
    void openWith(const QStringList &guide);
    QStringList bigList(int count) const;

    brvtest::TestEnv *m_env = nullptr;
};

void TestPriceList::init()
{
    m_env = new brvtest::TestEnv;
    // Puts the rate back to a known value before each test: pricesInRoubles() ends with rate 2,
    // while the other tests expect prices at rate 1.
    brv::setCurrencyRate(1.0);
}

void TestPriceList::cleanup()
{
    // Also reached after missingTables(), which opens no database, so this call has to cope with
    // nothing being open.
    closeProgramDatabases();
    delete m_env;
    m_env = nullptr;
}

// The tests open the databases themselves because each needs other rows. The units go in ahead of
// `guide`, whose prices refer to them by UnitsID: 1 is the piece, 2 the square metre.
void TestPriceList::openWith(const QStringList &guide)
{
    const QString main = openProgramDatabases(
        m_env->tempDir(),
        {},
        QStringList{QStringLiteral("INSERT INTO Units VALUES (1,'шт',1,''),(2,'м2',0.01,'')")} + guide, {});
    // A failed QVERIFY leaves only this helper: the failure is recorded and the calling test
    // carries on.
    QVERIFY(!main.isEmpty());
}

// One number serves as key, article and price: for 7 the row is "Материал 0007", "A7", 7. Padding
// to four digits makes the order by name equal to the order by number; without it 10 would sort
// before 2.
QStringList TestPriceList::bigList(int count) const
{
    QStringList statements;
    for (int i = 1; i <= count; ++i)
        statements << QStringLiteral("INSERT INTO Price (PriceID,ConstrID,MName,Articul,UnitsID,Price) "
                                     "VALUES (%1,1,'Материал %2','A%1',1,%1)")
                          .arg(i)
                          .arg(i, 4, 10, QLatin1Char('0'));
    return statements;
}

// Four materials that print as five rows: the ДСП has two sizes and takes two rows, the other
// three take one each. The keys are out of order on purpose of the sorting checks: the hinge has
// the lowest PriceID but ConstrID 2, so it must come last.
static QStringList sampleGuide()
{
    return {
        QStringLiteral("INSERT INTO Price (PriceID,ConstrID,MName,Articul,UnitsID,Price) VALUES "
                       "(1,2,'Петля','П-1',1,1234.5),(2,1,'ДСП','Д-16',2,10),(3,1,'Кромка','К',1,3),(4,1,'Щит','Щ',1,5)"),
        QStringLiteral("INSERT INTO PriceTr (PriceTrID,PriceID,TpX,TpY,TpZ,Price) VALUES "
                       "(1,2,2750,1830,NULL,12.25),(2,2,2800,2070,16,13),(3,3,100.5,NULL,NULL,3.5),(4,4,NULL,500,NULL,7)"),
    };
}

void TestPriceList::pricesInRoubles_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("hinge");
    QTest::addColumn<QString>("board");
    QTest::newRow("rate 1") << 1.0 << "1234.50" << "12.25";
    // Both kinds of price follow the rate: the hinge's own 1234.5 × 2 = 2469.00, and the board's
    // size price 12.25 × 2 = 24.50.
    QTest::newRow("rate 2") << 2.0 << "2469.00" << "24.50";
}

void TestPriceList::pricesInRoubles()
{
    QFETCH(double, rate);
    QFETCH(QString, hinge);
    QFETCH(QString, board);
    // Set before the report is constructed, because its rows already hold the converted prices as
    // text.
    brv::setCurrencyRate(rate);
    openWith(sampleGuide());
    brv::RPriceList report;
    QCOMPARE(report.rows().size(), 5);
    // A row holds name, article, unit and price. The running number is not part of it and appears
    // only on paper, where this same row starts with 5.
    QCOMPARE(report.rows().last(), (QStringList{"Петля", "П-1", "шт", hinge}));
    QCOMPARE(report.rows().first().at(3), board);

    PdfOutput out(m_env->tempDir());
    report.preview();
    const QString text = squeezed(out.lastText());
    QVERIFY2(text.contains(QStringLiteral("5 Петля П-1 шт ") + hinge), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" м2 ") + board), qPrintable(text));
}

void TestPriceList::namesWithSizes()
{
    openWith(sampleGuide());
    brv::RPriceList report;
    // Given dimensions are joined with x, two as 2750x1830 and three as 2800x2070x16. A length
    // alone becomes "L = 100.5". The Щит has only the middle dimension set, and its name stays
    // bare.
    QStringList names;
    for (const QStringList &row : report.rows())
        names << row.at(0);
    // Grouped by purpose, then by name; a size row's own price stands. Sizes are written as a
    // user writes them: no ".0" of the real columns, a fraction kept.
    QCOMPARE(names, (QStringList{"ДСП 2750x1830", "ДСП 2800x2070x16", "Кромка L = 100.5", "Щит", "Петля"}));
    QCOMPARE(report.rows().at(1).at(3), QStringLiteral("13.00"));
    QCOMPARE(report.rows().at(2).at(3), QStringLiteral("3.50"));
    // The Щит shows no size, yet its size row's price 7 is used and not the material's own 5.
    QCOMPARE(report.rows().at(3).at(3), QStringLiteral("7.00"));
}

void TestPriceList::firstPage()
{
    openWith(sampleGuide());
    brv::RPriceList report;
    PdfOutput out(m_env->tempDir());
    report.preview();
    // The preview's title and the heading on paper are two different texts; the heading, checked
    // below, also has the word "расходные".
    QCOMPARE(out.titles, QStringList{QStringLiteral("Прайс-лист на материалы")});
    QCOMPARE(out.orientations.first(), QPrinter::Portrait);
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    const QString text = squeezed(pages.first());
    QVERIFY(text.contains(QStringLiteral("Прайс-лист на расходные материалы")));
    QVERIFY(text.contains(QStringLiteral("Дата составления: ") + QDate::currentDate().toString("dd.MM.yyyy")));
    QVERIFY(text.contains(QStringLiteral("№ Наименование Артикул Ед.изм. Цена")));
    QVERIFY(text.contains(QStringLiteral("1 ДСП 2750x1830 Д-16 м2 12.25")));
    QVERIFY(text.contains(QStringLiteral("Стр. 1 из 1")));
}

void TestPriceList::emptyList()
{
    // The tables exist and the units are filled, but there is no material: the heading, the column
    // header and the page count must still be printed.
    openWith({});
    brv::RPriceList report;
    QVERIFY(report.rows().isEmpty());
    PdfOutput out(m_env->tempDir());
    report.preview();
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    const QString text = squeezed(pages.first());
    QVERIFY(text.contains(QStringLiteral("Прайс-лист на расходные материалы")));
    QVERIFY(text.contains(QStringLiteral("№ Наименование Артикул Ед.изм. Цена")));
    QVERIFY(text.contains(QStringLiteral("Стр. 1 из 1")));
}

void TestPriceList::missingTables()
{
    // No database at all: the page furniture alone, and no message.
    brvtest::DialogAnswerer answerer;
    // The answerer already exists here, so a dialog raised while the rows are read counts as well
    // as one raised by the preview.
    brv::RPriceList report;
    QVERIFY(report.rows().isEmpty());
    PdfOutput out(m_env->tempDir());
    report.preview();
    QVERIFY(squeezed(out.lastText()).contains(QStringLiteral("Стр. 1 из 1")));
    QCOMPARE(answerer.count(), 0);
}

// Every page's body rows as their running numbers.
static QList<int> rowNumbers(const QString &page)
{
    // Takes only lines that are a complete bigList() row, so the heading, the column header and
    // the footer drop out. "12 Материал 0012 A12 шт 12.00" gives 12.
    QList<int> numbers;
    static const QRegularExpression row(QStringLiteral("^(\\d+) Материал \\d{4} A\\d+ шт \\d+\\.00$"));
    for (const QString &line : squeezed(page).split('\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            numbers << m.captured(1).toInt();
    }
    return numbers;
}

// Blank lines at the top are skipped; a page without text gives an empty string, which then fails
// the comparison with the column header.
static QString firstLine(const QString &page)
{
    for (const QString &line : squeezed(page).split('\n'))
        if (!line.isEmpty())
            return line;
    return QString();
}

void TestPriceList::longListContinuesWithHeader()
{
    openWith(bigList(130));
    brv::RPriceList report;
    PdfOutput out(m_env->tempDir());
    report.preview();
    const QStringList pages = out.lastPages();
    QVERIFY(pages.size() >= 3);
    // Runs on across the pages: each printed number must be one higher than the last, so a row
    // lost or repeated at a page break fails there. After 130 rows it stands at 131.
    int expected = 1;
    for (int p = 0; p < pages.size(); ++p) {
        // The list's heading belongs to the first page only; later pages open with the column
        // header.
        if (p > 0) {
            QCOMPARE(firstLine(pages.at(p)), QStringLiteral("№ Наименование Артикул Ед.изм. Цена"));
            QVERIFY(!pages.at(p).contains(QStringLiteral("Прайс-лист")));
        }
        QVERIFY(squeezed(pages.at(p)).contains(QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(pages.size())));
        const QList<int> numbers = rowNumbers(pages.at(p));
        QVERIFY(!numbers.isEmpty());
        for (int n : numbers)
            QCOMPARE(n, expected++);
    }
    QCOMPARE(expected, 131);
}

void TestPriceList::printRange_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("printed"); // 0: the last page
    QTest::newRow("second page") << 2 << 2;
    // A range past the last page ends at the last page.
    QTest::newRow("beyond the last page") << 9 << 0;
}

void TestPriceList::printRange()
{
    QFETCH(int, page);
    QFETCH(int, printed);
    openWith(bigList(130));
    brv::RPriceList report;
    PdfOutput all(m_env->tempDir());
    report.preview();
    // The full list is painted first to learn the page count and the contents of each page. They
    // are taken out here, before a second output receives the next preview.
    const QStringList allPages = all.lastPages();
    const int count = allPages.size();

    PdfOutput out(m_env->tempDir() + "/");
    out.fromPage = page;
    out.toPage = page;
    report.preview();
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    // The last page's number is known only now. Asking for page 9 of a shorter list must print
    // page `count`.
    if (printed == 0)
        printed = count;
    // A single printed page keeps its place in the whole list: page 2 says "Стр. 2 из" and the
    // full count, not 1 of 1.
    QVERIFY(squeezed(pages.first()).contains(QStringLiteral("Стр. %1 из %2").arg(printed).arg(count)));
    QCOMPARE(firstLine(pages.first()), QStringLiteral("№ Наименование Артикул Ед.изм. Цена"));
    const QList<int> numbers = rowNumbers(pages.first());
    QVERIFY(!numbers.isEmpty());
    // Pages are numbered from 1 on paper and from 0 in the list, hence the minus one.
    QCOMPARE(numbers, rowNumbers(allPages.at(printed - 1)));
}

void TestPriceList::landscapeRepaginates()
{
    openWith(bigList(130));
    brv::RPriceList report;
    PdfOutput portrait(m_env->tempDir());
    report.preview();
    // The same report object is previewed again below on other paper, so its page breaks must be
    // worked out for each paint and not kept from this one.
    const int portraitPages = portrait.lastPages().size();

    PdfOutput landscape(m_env->tempDir() + "/");
    landscape.forceLandscape = true;
    report.preview();
    const QStringList pages = landscape.lastPages();
    // A landscape sheet is lower and holds fewer rows, so the 130 rows need more pages.
    QVERIFY(pages.size() > portraitPages);
    QVERIFY(squeezed(pages.last()).contains(QStringLiteral("Стр. %1 из %1").arg(pages.size())));
}

void TestPriceList::paperTooSmallLosesNoRow()
{
    openWith(bigList(3));
    brv::RPriceList report;
    PdfOutput out(m_env->tempDir());
    // A sheet 25 mm high leaves hardly any room for rows beside the header and footer. However
    // many pages result, each of the three rows must appear once and in order.
    out.paperMillimetres = QSizeF(150, 25);
    report.preview();
    const QStringList pages = out.lastPages();
    QList<int> numbers;
    for (const QString &page : pages)
        numbers += rowNumbers(page);
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
}

void TestPriceList::previewWindow()
{
    openWith(sampleGuide());
    brv::RPriceList report;
    QString title;
    bool maximised = false;
    int paints = 0;
    // The real preview, looked at while it is open, then closed.
    brvtest::DialogAnswerer answerer;
    // Arranged before preview(), because that call returns only after the window has been closed.
    answerer.reject();
    QTimer probe;
    // The timer fires inside the event loop of the open preview, the only time its window can be
    // examined. The dialog is found as a child of the report.
    QObject::connect(&probe, &QTimer::timeout, &report, [&]() {
        if (auto *dialog = report.findChild<QPrintPreviewDialog *>()) {
            title = dialog->windowTitle();
            maximised = dialog->windowState() & Qt::WindowMaximized;
            // Serves as a flag, not a count: it is 1 once the probe has found the dialog, however
            // often the timer fires.
            paints = 1;
        }
    });
    probe.start(5);
    report.preview();
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Прайс-лист на материалы")});
    QCOMPARE(paints, 1);
    QCOMPARE(title, QStringLiteral("Прайс-лист на материалы"));
    QVERIFY(maximised);
    // No dialog may stay behind as a child, or repeated previews from one report would pile up
    // windows.
    QVERIFY(!report.findChild<QPrintPreviewDialog *>());
}

QTEST_MAIN(TestPriceList)
#include "tst_pricelist.moc"
