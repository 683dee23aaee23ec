/*
 * Checks the printed output of a cutting run: the summary report and the sheet diagrams, both as
 * figures held by the report objects and as text read back from real PDF files. A typical test
 * opens the main window on rows given as SQL, clicks the start button, builds a report from the
 * window's views, models and run keys, then prints it through pdfText. That helper also stores the
 * file and page geometry of the last printing, which misplaced needs, so a cell check has to
 * follow the printing it judges. Reading a PDF back relies on the external programs pdftotext,
 * pdfinfo and pdftoppm.
 */
#include "tests/support/patience.h"
#include "cuttingtesthelpers.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingreport.h"
#include "cutting/ui/diagramviews.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/printedcells.h"

#include <QFile>
#include <QRegularExpression>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QAction>

using namespace cuttingtest;
using brvtest::DialogAnswerer;

// Qt Test runs init before and cleanup after each test function and each data row, so the tests
// share no window or database state. The slot order carries no dependency.
class TestCuttingReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void figuresAndPdf();
    void headerWordsAreWhole();
    void tablesStayWithinThePage_data();
    void tablesStayWithinThePage();
    void countsStayWithTheirRows();
    void longTablesRunOverPages();
    void refusals();
    void diagramsTwoPerPage();
    void diagramsOnePerPageListParts();
    void shippedNamesAndFiguresArePrintedWhole();
    void typedTextsPrintedWholeInTheirCells();

private:
    // A template because RReport and ReportCutOne are both printed here, and paintCuttingReport
    // taking a printer is the one thing it needs from them. Leaving pages null skips the pdfinfo
    // run, and QPageSize::Custom stands for "keep the printer's own paper".
    template<class Report>
    QString pdfText(Report &report, const QString &name, int *pages = nullptr, bool landscape = false,
                    QPageSize::PageSizeId paper = QPageSize::Custom);

    // The cells of the last printing that are not whole in their place.
    QStringList misplaced(const brvtest::PrintedCells &printed) const
    {
        // Combines the cells collected during a printing with the file and geometry that the last
        // pdfText call stored. Printing something else in between would compare the cells with the
        // wrong PDF.
        return brvtest::misplacedCells(m_pdf, m_origin, m_pageSize, m_pointsPerUnit, printed.cells);
    }

    // Declared before the window, so that even without cleanup the window would be destroyed
    // first.
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
    // Path of the PDF written last. It and the three geometry fields below are overwritten
    // together by each pdfText call.
    QString m_pdf;
    // Top left corner of the printable area in points, whereas the page size below is in the
    // printer's own units. The two can't be mixed without m_pointsPerUnit.
    QPointF m_origin;
    QSizeF m_pageSize;
    // Points in one printer unit, 72 divided by the resolution: at 96 dots per inch a unit is 0.75
    // point.
    double m_pointsPerUnit = 1.0;
};

void TestCuttingReport::init()
{
    // A failed QVERIFY in init makes Qt Test skip the test function, so the tests use m_env
    // without checking it again.
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
}

void TestCuttingReport::cleanup()
{
    // The order matters. The window goes first because Qt wants no model or query left on a
    // connection when it is removed, and the environment goes last because the window was opened
    // on it. This runs after a failed test too, when the test function has returned early.
    m_window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    m_env.reset();
}

// The report printed to a PDF file and read back as text.
template<class Report>
QString TestCuttingReport::pdfText(Report &report, const QString &name, int *pages, bool landscape,
                                   QPageSize::PageSizeId paper)
{
    const QString pdf = m_env->path(name);
    // Screen resolution keeps the printer units coarse; the conversion to points below follows
    // whatever resolution the printer reports.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (paper != QPageSize::Custom)
        printer.setPageSize(QPageSize(paper));
    if (landscape)
        printer.setOrientation(QPrinter::Landscape);
    // The geometry is read after paper and orientation are set, since both change the page
    // rectangle, and before painting, so that it describes the page the report is given.
    m_origin = printer.pageRect(QPrinter::Point).topLeft();
    m_pageSize = printer.pageRect().size();
    m_pointsPerUnit = 72.0 / printer.resolution();
    m_pdf = pdf;
    report.paintCuttingReport(&printer);
    QProcess text;
    // With "-layout" the columns keep their places on the line, and "-" sends the text to standard
    // output. If the program doesn't finish in time the result is an empty string and *pages stays
    // as it was, so callers start it from 0.
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (!text.waitForFinished(brvtest::kPatienceMs))
        return QString();
    if (pages) {
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(brvtest::kPatienceMs);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // Takes the rest of the line after the six characters of "Pages:", so "Pages:   3" gives
        // 3. A missing line gives 0, which no caller expects as a page count.
        const int at = out.indexOf("Pages:");
        *pages = at < 0 ? 0 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

void TestCuttingReport::figuresAndPdf()
{
    // Lists and Parts refer to a material counting from 0 while the Materials rows are numbered
    // from 1, so Material 0 here is row 1, "ЛДСП Бук".
    m_window = openWindow(*m_env, {"INSERT INTO Materials VALUES(1,'ЛДСП Бук',4,'#c08040','',NULL);",
                                   "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(0,2800,2070,3,5,6,7,8,'склад');",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,600,400,2,1,'Дверь');",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,1000,500,1,0,'Полка');"});
    MainWindow &w = *m_window;
    w.startCut->click();
    QCOMPARE(w.sheetsView->sheetsScene()->sheets.size(), 1);
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    // The remaining figures follow from the same areas: waste is 5.796 - 0.98 = 4.816 m², which is
    // 83.09% of the used sheet and 491.43% of the parts, and the parts take 16.91% of the sheet.
    // The last figure is the perimeter in metres: 2 x 2 x (0.6 + 0.4) + 2 x (1 + 0.5) = 7.
    QCOMPARE(report.summaryRows.size(), 1);
    // 0.98 m² of parts on 5.796 m² of one used sheet out of 17.388 m².
    QCOMPARE(report.summaryRows.first(),
             QStringList({"ЛДСП Бук", "17.39", "5.8 (33.33%)", "0.98", "0.98 (100%)", "4.82 (83.09%)", "491.43%",
                          "16.91%", "7"}));
    // The four edge values differ so that a swap shows: the row prints left, top, right, bottom
    // (5, 7, 6, 8), while the insert gives left, right, top, bottom. After them come the 3 sheets
    // in stock and the 1 used.
    QCOMPARE(report.sheetRows.first(),
             QStringList({"1", "ЛДСП Бук", "2800 x 2070", "5", "7", "6", "8", "3", "1", "4", "склад"}));
    // The two numbers after the size are the parts asked for and the parts placed, and the
    // rotation flag is printed as "да" or "нет".
    QCOMPARE(report.partRows, QList<QStringList>({{"1", "ЛДСП Бук", "600 x 400", "2", "2", "да", "Дверь"},
                                                  {"2", "ЛДСП Бук", "1000 x 500", "1", "1", "нет", "Полка"}}));

    int pages = 0;
    const QString text = pdfText(report, "report.pdf", &pages);
    QCOMPARE(pages, 1);
    // The time of creation is taken from the report itself, as the test can't know it beforehand.
    QVERIFY2(text.contains("Отчет по раскрою. Проект Ворпель версия 3.6. Составлен: " + report.createdText), qPrintable(text));
    QVERIFY(text.contains("Стр. 1 из 1"));
    QVERIFY(text.contains("17.39"));
    QVERIFY(text.contains("5.8 (33.33%)"));
    QVERIFY(text.contains("Листы") && text.contains("Детали"));
    QVERIFY(text.contains("2800 x 2070"));

    // One page rendered: there is ink on it.
    QProcess render;
    // Only page 1 is rendered, at 50 dots per inch. The program adds "-1" to the given prefix; a
    // document of ten or more pages would get a padded number, but the count was checked to be 1
    // above.
    render.start("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", m_env->path("report.pdf"), m_env->path("page")});
    QVERIFY(render.waitForFinished(brvtest::kPatienceMs));
    QImage page(m_env->path("page-1.png"));
    QVERIFY(!page.isNull());
    // Counts pixels darker than mid grey. An A4 page at this resolution has about 413 x 585
    // pixels, so 500 is a low bar that a blank page still fails.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY(dark > 500);
}

// Every word of the tables' captions is printed whole: a column is never narrower than the
// longest word of its caption ("Суммарная", "распределенных", "Наименование", "Периметр").
void TestCuttingReport::headerWordsAreWhole()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(0,2800,2070,3,5,6,7,8,'склад');",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,600,400,2,1,'Дверь');"});
    MainWindow &w = *m_window;
    w.startCut->click();
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    // Has to exist before the printing: it is handed to no call, yet holds the printed cells
    // afterwards.
    brvtest::PrintedCells cells;
    const QString text = pdfText(report, "words.pdf");
    // Each caption's words inside its own cell, in order: a word found elsewhere in the PDF
    // does not make a clipped cell whole.
    const QStringList problems = misplaced(cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &caption : RReport::captions())
        QVERIFY2(brvtest::printsWhole(cells.cells, caption), qPrintable(caption));
    // A second check, independent of the cells, on the text of the PDF. One-character words are
    // left out, and the comparison is with whole words, so a caption broken as "распределен" and
    // "ных" fails.
    QStringList words;
    for (const QString &caption : RReport::captions())
        for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (word.size() > 1 && word != QLatin1String("/"))
                words << word;
    // Guards against an empty or changed caption list, with which the loop below would prove
    // nothing.
    QVERIFY(words.contains(QStringLiteral("распределенных")));
    QStringList printed = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &word : qAsConst(words))
        QVERIFY2(printed.contains(word), qPrintable(word + QStringLiteral(" is not printed whole:\n") + text));
}

void TestCuttingReport::tablesStayWithinThePage_data()
{
    // The paper travels as a plain int and is cast back to the page size id where it is printed.
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("A4") << int(QPageSize::A4) << false;
    // The narrowest case, 148 mm wide against 210 mm for A4. A5 in landscape is as wide as A4 but
    // only 148 mm high.
    QTest::newRow("A5") << int(QPageSize::A5) << false;
    QTest::newRow("A5 landscape") << int(QPageSize::A5) << true;
}

// On any page the report's tables lie within it, their last columns whole inside: where the
// longest words of the captions pass the page together, they go on between their letters.
void TestCuttingReport::tablesStayWithinThePage()
{
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    m_window = openWindow(*m_env, {"INSERT INTO Materials VALUES(1,'ЛДСП Бук светлый',4,'#c08040','',NULL);",
                                   "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(0,2800,2070,3,5,6,7,8,'склад');",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,600,400,2,1,'Дверь');",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,1000,500,1,0,'Полка');"});
    MainWindow &w = *m_window;
    w.startCut->click();
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    brvtest::PrintedCells cells;
    pdfText(report, "page.pdf", nullptr, landscape, QPageSize::PageSizeId(paper));
    // Without a single collected cell the check for misplaced ones would pass on nothing.
    QVERIFY(!cells.cells.isEmpty());
    const QStringList problems = misplaced(cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
}

void TestCuttingReport::countsStayWithTheirRows()
{
    // The first sheet is too small for the 2000 x 1500 part and the first part has a count of 0,
    // so both first rows get nothing from the run. Two such parts don't fit on one 2800 x 2070
    // sheet, as 4000 > 2800 and 3000 > 2070, so both sheets of the second row are used.
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(1,0,500,500,1,0,0,0,0);",
                                   "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(2,0,2800,2070,2,0,0,0,0);",
                                   "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(1,0,10,10,0,0);",
                                   "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(2,0,2000,1500,2,0);"});
    MainWindow &w = *m_window;
    w.startCut->click();
    // The first rows leave the tables after the run: the counts stay with the rows that got them.
    selectRows(w.listsView, {0});
    selectRows(w.partsView, {0});
    {
        // Confirms the deletions with Yes; the scope ends the automatic answers once both rows are
        // gone.
        DialogAnswerer answers;
        answers.always(QMessageBox::Yes);
        w.findChild<QAction *>("actionDeleteLists")->trigger();
        selectRows(w.partsView, {0});
        w.findChild<QAction *>("actionDeleteParts")->trigger();
    }
    // The model counts one row more than the single sheet row that the report prints.
    QCOMPARE(w.listsModel->rowCount(), 2);
    // The run keys given here are those of the run before the deletion. Matching by position would
    // give the surviving rows the counts of the deleted ones, 0 instead of 2, while the printed
    // row number does start at 1 again.
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    QCOMPARE(report.sheetRows.size(), 1);
    QCOMPARE(report.sheetRows.first().value(0), QStringLiteral("1"));
    QCOMPARE(report.sheetRows.first().value(8), QStringLiteral("2"));
    QCOMPARE(report.partRows.first().value(4), QStringLiteral("2"));
}

void TestCuttingReport::longTablesRunOverPages()
{
    // The widths run from 100 to 219, so the 120 parts are distinct rows of the parts table.
    QStringList rows{"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,5,0,0,0,0);"};
    for (int i = 0; i < 120; ++i)
        rows << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,%1,100,1,0,'деталь %2');")
                    .arg(100 + i)
                    .arg(i + 1);
    m_window = openWindow(*m_env, rows);
    MainWindow &w = *m_window;
    w.startCut->click();
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    int pages = 0;
    const QString text = pdfText(report, "long.pdf", &pages);
    QVERIFY(pages >= 3);
    // The report's own count has to agree with the file, since the "Стр. N из N" line is printed
    // from it. Both places of %1 are filled by the one argument, which gives the line of the last
    // page.
    QCOMPARE(report.pageCount, pages);
    QVERIFY(text.contains(QStringLiteral("Стр. %1 из %1").arg(pages)));
    QVERIFY(text.contains("деталь 120"));
    // The blank or end after the 1 keeps "деталь 10" or "деталь 120" from passing for the first
    // row.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("деталь 1(\\s|$)"))));
}

void TestCuttingReport::refusals()
{
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    w.reportButton->click();
    QCOMPARE(answers.count(), 1);
    const QString title = answers.titles().first();
    // Asks for a valid printer to choose the expected message, so the test holds on machines with
    // and without one.
    if (QPrinter(QPrinter::ScreenResolution).isValid()) {
        QCOMPARE(title, QStringLiteral("Нет данных для распечатки"));
        // This text has a comma before the line break where the refusal of the diagrams has a full
        // stop.
        QVERIFY(answers.texts().first().startsWith("В сцене раскроя нет ни одного листа материала,\n"));
    } else {
        QCOMPARE(title, QStringLiteral("Не найден принтер"));
        QVERIFY(answers.texts().first().startsWith("В Вашей системе нет ни одного установленного принтера."));
    }
}

namespace {

// Four rows give 1 + 1 + 1 + 2 = 5 sheets. A 1000 x 1000 sheet holds one 900 x 900 part, as two
// would need 1800, so the five parts use up all five sheets. No Materials row is inserted, and
// Material 0 then prints as "По-умолчанию".
const QStringList fiveSheets{
    "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(0,1000,1000,1,0,0,0,0,'первый');",
    "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,1000,1000,1,0,0,0,0);",
    "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,1000,1000,1,0,0,0,0);",
    "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(0,1000,1000,2,0,0,0,0,'четвертый');",
    "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,900,900,5,0,'Фасад');"};

} // namespace

void TestCuttingReport::diagramsTwoPerPage()
{
    m_window = openWindow(*m_env, fiveSheets);
    MainWindow &w = *m_window;
    w.startCut->click();
    QCOMPARE(w.sheetsView->sheetsScene()->sheets.size(), 5);
    ReportCutOne report(w.sheetsView, w.listsModel, w.partsModel, 2, w.runSheetKeys, w.runPartKeys);
    // Five sheets at two a page make three pages, the last half filled. The count is known before
    // painting.
    QCOMPARE(report.pageCount, 3);
    int pages = 0;
    const QString text = pdfText(report, "two.pdf", &pages, true);
    QCOMPARE(pages, 3);
    QVERIFY2(text.contains("Результаты раскроя. Проект Ворпель версия 3.6. Составлен: " + report.dateText), qPrintable(text));
    for (int p = 1; p <= 3; ++p)
        QVERIFY(text.contains(QStringLiteral("Стр. %1 из 3").arg(p)));
    // The row of two sheets is number 4, with its copies numbered in brackets. For each of them
    // the part covers 0.81 of 1 m², leaving 0.19 or 19%, and its perimeter is 4 x 0.9 = 3.6 m.
    QVERIFY(report.captions.contains("Лист №: 4 (1) Размер: 1000x1000 мм Площадь: 1 кв.м."));
    QVERIFY(report.captions.contains("Лист №: 4 (2) Размер: 1000x1000 мм Площадь: 1 кв.м."));
    QVERIFY(report.captions.contains("Материал: По-умолчанию Описание: четвертый"));
    QVERIFY(report.captions.contains("Кол-во деталей: 1 шт Отходы: 0.19 кв.м. (19%) Пер-тр деталей: 3.6 п.м."));
    QVERIFY(text.contains("Лист №: 4 (2)"));

    // Painting again (a new preview rendering) counts the copies from 1 again.
    pdfText(report, "again.pdf", nullptr, true);
    // One match shows two things: captions hold the last painting only, or there would be two, and
    // the copy counter restarted, or there would be none.
    QCOMPARE(report.captions.filter("Лист №: 4 (1)").size(), 1);

    // The print button keeps the last choice of sheets per page.
    QVERIFY(w.onePagePerSheetAction->isChecked());
    DialogAnswerer answers;
    // The dialog is turned down, yet the choice of two sheets per page stays checked.
    answers.reject();
    w.twoPagesPerSheetAction->trigger();
    QVERIFY(w.twoPagesPerSheetAction->isChecked() && !w.onePagePerSheetAction->isChecked());
    QCOMPARE(answers.titles(), QStringList({"Результаты раскроя"}));
}

void TestCuttingReport::diagramsOnePerPageListParts()
{
    m_window = openWindow(*m_env, fiveSheets);
    MainWindow &w = *m_window;
    w.startCut->click();
    ReportCutOne report(w.sheetsView, w.listsModel, w.partsModel, 1, w.runSheetKeys, w.runPartKeys);
    QCOMPARE(report.pageCount, 5);
    int pages = 0;
    const QString text = pdfText(report, "one.pdf", &pages, true);
    QCOMPARE(pages, 5);
    QVERIFY(text.contains("Детали"));
    // One line on each of the five pages: the list counts the parts on its own sheet, 1, not the 5
    // ordered.
    QCOMPARE(report.captions.filter("№ 1 900x900 - 1 шт Фасад").size(), 5);
    QVERIFY(text.contains("№ 1 900x900 - 1 шт Фасад"));
    // Portrait: the drawing above, the parts below.
    pages = 0;
    // The count was set back to 0 because a failed pdftotext leaves it untouched, and the 5 of the
    // landscape run would then pass.
    pdfText(report, "portrait.pdf", &pages, false);
    QCOMPARE(pages, 5);

    // Nothing to print after a new, empty job.
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        w.findChild<QAction *>("m_newSpec")->trigger();
    }
    w.sheetsView->clear();
    // A new answerer, so that its titles hold the refusal alone and not a question put by the new
    // job.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    w.printButton->click();
    QCOMPARE(answers.titles(), QStringList({"Нет данных для распечатки"}));
    QVERIFY(answers.texts().first().startsWith("В сцене раскроя нет ни одного листа материала.\n"));
}

// The words of each text that the printed text lacks as whole words (a cut word prints
// as another word or not at all).
static QStringList missingWords(const QStringList &texts, const QString &printed)
{
    // Words are compared exactly, with their punctuation, and a missing one is listed once. A
    // match anywhere in the document counts, so this proves that a word is whole but not that it
    // stands in its own cell. An empty printed text makes all words missing, so a failed reading
    // doesn't pass.
    const QStringList words = printed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList missing;
    for (const QString &text : texts)
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!words.contains(word) && !missing.contains(word))
                missing << word;
    return missing;
}

// The shipped library's names and the figures of several materials, printed on portrait
// A4 (the summary report) and in both layouts of the diagrams: every word of every cell
// and caption line is printed whole, a name or a figure too wide for its column going on
// at its blank on a further line.
void TestCuttingReport::shippedNamesAndFiguresArePrintedWhole()
{
    // Materials 0, 1 and 2 of the sheets and parts are rows 1, 2 and 3 here, which gives one
    // summary row per material.
    m_window = openWindow(*m_env, {
        "INSERT INTO Materials VALUES(1,'ЛДСП 16 мм Белый',4,'#e8e4dc','',NULL),(2,'ДВП 3,2 мм Белый',3,'#c9a77c','',NULL),"
        "(3,'МДФ 16 мм крашеный Белый',4,'#f2efe8','',NULL);",
        "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES"
        "(0,2800,2070,12,10,10,10,10,'Лист ЛДСП 2800x2070'),(1,2745,1700,7,10,10,10,10,'Лист ДВП 2745x1700'),"
        "(2,2800,2070,9,5,10,10,10,'Лист МДФ крашеный 2800x2070');",
        "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,2650,1990,3,1,'Боковина шкафа-купе'),"
        "(0,716,596,11,1,'Полка'),(1,2690,1650,2,1,'Задняя стенка'),(2,2700,1990,2,0,'Фасад крашеный'),"
        "(2,716,396,7,0,'Фасад')"});
    MainWindow &w = *m_window;
    w.startCut->click();
    RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
    QCOMPARE(report.summaryRows.size(), 3);
    QStringList cells;
    for (const QList<QStringList> *rows : {&report.summaryRows, &report.sheetRows, &report.partRows})
        for (const QStringList &row : *rows)
            cells += row;
    // Makes sure the long name is among the cells under test.
    QVERIFY(cells.contains(QStringLiteral("МДФ 16 мм крашеный Белый")));
    const QString summary = pdfText(report, "summary.pdf");
    const QString missing = missingWords(cells, summary).join(QLatin1Char(' '));
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" not printed whole:\n") + summary));

    for (int perPage : {1, 2}) {
        for (bool landscape : {true, false}) {
            // The cast passes the number 1 or 2 itself, not the digit character.
            ReportCutOne diagrams(w.sheetsView, w.listsModel, w.partsModel, char(perPage), w.runSheetKeys, w.runPartKeys);
            // The flag prints as 1 or 0, so the four layouts go to separate files, such as
            // diagrams10.pdf for one sheet a page in portrait.
            const QString text = pdfText(diagrams, QStringLiteral("diagrams%1%2.pdf").arg(perPage).arg(landscape), nullptr,
                                         landscape);
            // Keeps the caption lines of the sheets and leaves the parts list out. The next check
            // also ensures that the filter found something.
            const QStringList lines = diagrams.captions.filter(QRegularExpression(QStringLiteral("^(Лист|Материал|Кол-во)")));
            QVERIFY(lines.filter(QStringLiteral("Материал: МДФ 16 мм крашеный Белый Описание: Лист МДФ крашеный 2800x2070")).size() > 0);
            const QString cut = missingWords(lines, text).join(QLatin1Char(' '));
            QVERIFY2(cut.isEmpty(), qPrintable(cut + QStringLiteral(" not printed whole:\n") + text));
        }
    }
}

// What a user types (material names, sheet and part descriptions) is printed whole within
// its cell on the summary report and in both layouts of the diagrams: the parts list keeps
// "вырезом под розетку (левая)" with its shelf, a list longer than its box goes on over a
// page of its own, a description longer than a page goes on over the next pages.
void TestCuttingReport::typedTextsPrintedWholeInTheirCells()
{
    const QString shelf = QStringLiteral("Полка съёмная с подсветкой и вырезом под розетку (левая)");
    const QString material = QStringLiteral("ЛДСП Egger H1145 ST10 Дуб Бардолино натуральный 16 мм двусторонний");
    const QString sheet = brvtest::manyWords(400, QStringLiteral("Лист"));
    const QString huge = brvtest::manyWords(10000, QStringLiteral("Деталь"));
    const QString word = brvtest::oneLongWord(300);
    // The three texts go in with one arg call, so a percent sign with a digit inside one of them
    // wouldn't be taken for a place to fill. They stand between SQL quotes unescaped and so must
    // not contain an apostrophe.
    QStringList statements{QStringLiteral("INSERT INTO Materials VALUES(1,'%1',4,'#e8e4dc','',NULL);").arg(material),
                           QStringLiteral("INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES"
                                          "(0,2800,2070,2,10,10,10,10,'%1');")
                               .arg(sheet),
                           QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,716,296,2,1,'%1'),"
                                          "(0,500,300,1,1,'%2'),(0,400,300,1,1,'%3');")
                               .arg(shelf, huge, word)};
    // Parts enough that the list of a sheet fills its box.
    for (int i = 0; i < 60; ++i)
        statements << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,%1,100,1,1,'%2');")
                          .arg(150 + i)
                          .arg(shelf + QStringLiteral(" %1").arg(i + 1));
    m_window = openWindow(*m_env, statements);
    MainWindow &w = *m_window;
    w.startCut->click();
    {
        // The block ends the report and its collector before the diagrams are printed, so cells of
        // the two don't mix.
        RReport report(w.sheetsView, w.piecesView, w.listsModel, w.partsModel, w.runSheetKeys, w.runPartKeys);
        brvtest::PrintedCells printed;
        int pages = 0;
        pdfText(report, "summary.pdf", &pages);
        const QStringList problems = misplaced(printed);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
        for (const QString &text : {shelf, material, sheet, huge, word})
            QVERIFY2(brvtest::printsWhole(printed.cells, text), qPrintable(text.left(80)));
        QVERIFY(pages > 2);
    }
    for (int perPage : {1, 2}) {
        for (bool landscape : {true, false}) {
            ReportCutOne diagrams(w.sheetsView, w.listsModel, w.partsModel, char(perPage), w.runSheetKeys, w.runPartKeys);
            brvtest::PrintedCells printed;
            int pages = 0;
            pdfText(diagrams, QStringLiteral("diagrams%1%2.pdf").arg(perPage).arg(landscape), &pages, landscape);
            // Put before the failure messages to tell which of the four layouts failed.
            const QString layout = QStringLiteral("%1 a page, %2: ").arg(perPage).arg(landscape ? "landscape" : "portrait");
            const QStringList problems = misplaced(printed);
            QVERIFY2(problems.isEmpty(), qPrintable(layout + problems.mid(0, 10).join(QLatin1Char('\n'))));
            QVERIFY2(brvtest::printsWhole(printed.cells, QStringLiteral("Материал: %1 Описание: %2").arg(material, sheet)),
                     qPrintable(layout));
            // Part descriptions are looked for with one sheet a page, the layout whose parts list
            // is also checked above. The text ending in 60 belongs to the last part inserted.
            if (perPage == 1) {
                for (const QString &text : {shelf + QStringLiteral(" 60"), huge, word})
                    QVERIFY2(brvtest::printsWhole(printed.cells, text), qPrintable(layout + text.left(80)));
                QCOMPARE(diagrams.pageCount, pages);
                // More pages than sheets shows that the lists and descriptions ran on over pages
                // of their own, and the report's count has to include those.
                QVERIFY2(pages > w.sheetsView->sheetsScene()->sheets.size(), qPrintable(layout));
            }
        }
    }
}

// Supplies a main function with a QApplication, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCuttingReport)
#include "tst_cuttingreport.moc"
