/*
 * Checks the picture sheets that brv::RCustomGraphic prints for an order: which views get a sheet,
 * in what order, and what text and picture land where. init() builds a fresh environment with the
 * Views rows and a projects folder, and the tests that need pictures save them there under names
 * made of view number and order number. The test then builds a form, hands its address to the
 * report, creates a PdfOutput and calls preview(). The checks read the resulting PDF back as text
 * lines, word boxes or rendered pixels. Output settings such as the page range have to be set
 * before preview().
 */
#include "reportsupport.h"

#include "database/data/globals.h"
#include "database/reports/graphic.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace reporttest;

namespace {

// Srt deliberately disagrees with ViewID: view 1 has Srt 5 and comes last, view 2 has Srt 1 and
// comes first. A report sorted by ViewID would therefore fail the order checks below.
const QString kViews = QStringLiteral("INSERT INTO Views (ViewID,Srt,Name) VALUES (1,5,'Вид сверху'),(2,1,'Общий вид'),"
                                      "(3,2,'Вид спереди'),(4,3,'Вид слева'),(5,4,'Вид справа')");

// Empty lines are dropped, so index 0 is the first line with text and last() is the signature
// line, whatever blank space lies between them.
QStringList pageLines(const QString &page)
{
    return squeezed(page).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// QtTest runs init() and cleanup() around each test and each data row, so pictures and database
// changes made by one row do not reach the next.
class TestGraphic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    void init();
    void cleanup()
    {
        // The databases were opened in the temporary folder of m_env, so they are closed before
        // the environment is deleted.
        closeProgramDatabases();
        delete m_env;
    }

    void sheetPerPicturedView();
    void pageRange_data();
    void pageRange();
    void withoutPictures();
    void captionsOfTheCatalogue_data();
    void captionsOfTheCatalogue();
    void typedTextsPrintedWhole_data();
    void typedTextsPrintedWhole();

private:
    void savePicture(const QString &name, const QColor &colour);
    void saveDrawing(const QString &name);
    OrderFormDouble sampleForm() const;
    // Owned by the fixture: created in init() and deleted in cleanup().
    brvtest::TestEnv *m_env = nullptr;
    // File names are appended to this directly, so it has to end with a separator.
    QString m_projects;
};

void TestGraphic::init()
{
    m_env = new brvtest::TestEnv;
    // If the databases do not open, this check ends init() and QtTest does not run the test
    // itself.
    QVERIFY(!openProgramDatabases(m_env->tempDir(), {}, {kViews}, {}).isEmpty());
    m_projects = useProjectsFolder(m_env->appDir());
}

// QImage::save() takes the format from the suffix, so the name must carry one. The single flat
// colour lets a test recognise the picture by one pixel of the page.
void TestGraphic::savePicture(const QString &name, const QColor &colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(m_projects + name));
}

// Writes a green drawing of the same 400 by 300 shape as the photographs. Green is not used for
// the photographs, so the colour on a page tells which kind of file was printed. The file is
// flushed and closed when QFile goes out of scope.
void TestGraphic::saveDrawing(const QString &name)
{
    QFile file(m_projects + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 300\" width=\"400\" height=\"300\">"
               "<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"#00ff00\"/></svg>");
}

// The customId "8" is the second half of the picture names, as in 2_8.jpg, so changing it detaches
// the form from the saved pictures. The report receives a pointer to the form, which is why the
// tests keep the returned copy in a local declared before the report.
OrderFormDouble TestGraphic::sampleForm() const
{
    OrderFormDouble form;
    form.data.customId = "8";
    form.data.custNum = "15";
    form.data.custDate = "10.12.2026";
    form.data.customer = "Иванов И.И.";
    form.data.custName = "Кухня угловая";
    form.data.operatorName = "Смирнова";
    form.data.catalogId = 1;
    return form;
}

void TestGraphic::sheetPerPicturedView()
{
    // Pictures of 3 of the 5 views; the front view has a photograph and a drawing.
    savePicture("2_8.jpg", Qt::red);
    savePicture("3_8.jpg", Qt::blue);
    // Same view and order as the photograph above. The view must still give one sheet, and the
    // photograph must win.
    saveDrawing("3_8.svg");
    saveDrawing("1_8.svg");
    savePicture("4_9.jpg", Qt::red); // another order's
    OrderFormDouble form = sampleForm();
    brv::RCustomGraphic report(&form);
    QCOMPARE(report.sheetCount(), 3);
    // The order follows Srt: view 2 (1), view 3 (2), view 1 (5). Views 4 and 5 have no picture for
    // order 8 and are skipped.
    QCOMPARE(report.viewNames(), (QStringList{"Общий вид", "Вид спереди", "Вид сверху"}));
    QCOMPARE(report.pictureFiles(), (QStringList{m_projects + "2_8.jpg", m_projects + "3_8.jpg", m_projects + "1_8.svg"}));

    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Приложение №2(Графика)"));
    QCOMPARE(out.orientations, QList<QPrinter::Orientation>{QPrinter::Landscape});
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 3);
    const QStringList views{"Общий вид", "Вид спереди", "Вид сверху"};
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = pageLines(pages.at(p));
        QVERIFY2(lines.value(0) == QStringLiteral("Кухня угловая Приложение №2 (Лист %1 из 3)").arg(p + 1),
                 qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(1), QStringLiteral("к договору № 15 от 10.12.2026"));
        QCOMPARE(lines.value(2), views.at(p));
        QCOMPARE(lines.last(), QStringLiteral("Продавец ______________________ Смирнова Покупатель "
                                              "______________________ Иванов И.И."));
        // The block of material captions belongs to the first sheet; later sheets must be without
        // it.
        QCOMPARE(pages.at(p).contains(QStringLiteral("Дополнительно:")), p == 0);
    }
    // The picture fills its frame's middle: red, the blue photograph (not the drawing), green.
    const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    for (int p = 0; p < 3; ++p) {
        // renderPdfPage() is given page numbers from 1, while p counts from 0.
        const QImage page = renderPdfPage(out.files.last(), p + 1);
        QVERIFY(!page.isNull());
        // The captions stand in a column to the right of the frame, so the middle of the frame
        // lies left of the page's middle, at about two fifths of the width.
        const QRgb centre = page.pixel(page.width() * 2 / 5, page.height() / 2);
        // Each channel may be off by less than 40, because JPEG storage and scaling can shift a
        // flat colour slightly. The three expected colours differ by 255 in two channels, so they
        // cannot be confused.
        QVERIFY2(qAbs(qRed(centre) - qRed(colours.at(p))) < 40 && qAbs(qGreen(centre) - qGreen(colours.at(p))) < 40
                     && qAbs(qBlue(centre) - qBlue(colours.at(p))) < 40,
                 qPrintable(QStringLiteral("sheet %1: %2").arg(p + 1).arg(centre, 0, 16)));
    }
}

void TestGraphic::pageRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("sheet 2 alone") << 2 << 2 << QStringList{"2"};
    // With three sheets, a request for 2 to 6 prints sheets 2 and 3.
    QTest::newRow("a range past the last sheet ends there") << 2 << 6 << QStringList{"2", "3"};
}

void TestGraphic::pageRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, sheets);
    // One picture for each of three views gives three sheets, the total that the titles must show
    // even when fewer are printed.
    for (const char *name : {"1_8.jpg", "2_8.jpg", "3_8.jpg"})
        savePicture(name, Qt::red);
    OrderFormDouble form = sampleForm();
    brv::RCustomGraphic report(&form);
    PdfOutput out(m_env->tempDir());
    out.fromPage = from;
    out.toPage = to;
    report.preview(QStringLiteral("Графика"));
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), sheets.size());
    for (int i = 0; i < pages.size(); ++i) {
        // The title keeps the sheet's number within the whole report, not its place in the output:
        // for the range 2 to 2 the first printed page says sheet 2 of 3.
        QVERIFY(pages.at(i).contains(QStringLiteral("(Лист %1 из 3)").arg(sheets.at(i))));
        // A later sheet printed first carries no captions.
        QVERIFY(!pages.at(i).contains(QStringLiteral("Материал корпуса:")));
    }
}

// With no pictures sheetCount() is 0, yet preview() still prints one page, numbered 1 of 1, with
// its captions and signatures.
void TestGraphic::withoutPictures()
{
    OrderFormDouble form = sampleForm();
    form.data.catalogId = 2;
    brv::RCustomGraphic report(&form);
    QCOMPARE(report.sheetCount(), 0);
    PdfOutput out(m_env->tempDir());
    // The range 3 to 3 lies past that one page, which must be printed all the same.
    out.fromPage = out.toPage = 3;
    report.preview(QStringLiteral("Графика"));
    const QStringList pages = out.lastPages();
    QCOMPARE(pages.size(), 1);
    const QString text = squeezed(pages.first());
    QVERIFY2(text.contains(QStringLiteral("Приложение №2 (Лист 1 из 1)")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Скос под плинтус:")));
    QVERIFY(text.contains(QStringLiteral("Покупатель ______________________ Иванов И.И.")));
}

void TestGraphic::captionsOfTheCatalogue_data()
{
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<QStringList>("captions");
    // Holds one entry fewer than the captions: 13 captions give 12 steps, and 5 give 4.
    QTest::addColumn<QList<int>>("steps"); // device units between consecutive captions
    QList<int> kitchen;
    for (int i = 0; i < 12; ++i)
        kitchen << 44;
    // Just the first word of each caption is listed, which is why the same word occurs three
    // times.
    QTest::newRow("kitchen") << 1
                             << QStringList{"Материал", "Фасады:", "Столешница:", "Стеновая:", "Ручки:", "Тип",
                                            "Стекло:", "Светильники:", "Лампы", "Мойка:", "Тип", "Тип",
                                            "Дополнительно:"}
                             << kitchen;
    // The last step is 400 units instead of 44, as the final caption stands well below the others.
    QTest::newRow("other furniture") << 3
                                     << QStringList{"Материал", "Комплектующие:", "Светильники:", "Скос",
                                                    "Дополнительно:"}
                                     << QList<int>{44, 44, 44, 400};
}

void TestGraphic::captionsOfTheCatalogue()
{
    QFETCH(int, catalogue);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, steps);
    OrderFormDouble form = sampleForm();
    form.data.catalogId = catalogue;
    brv::RCustomGraphic report(&form);
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Графика"));
    // The first word of each caption line in the column right of the frame.
    const QList<PdfWord> words = pdfWordBoxes(out.files.last());
    // The column's left edge is taken from the word that starts the first caption. If that word is
    // not found, the edge stays 0 and the comparison of captions fails.
    double column = 0;
    for (const PdfWord &w : words) {
        if (w.text == QStringLiteral("Материал"))
            column = w.box.left();
    }
    QStringList found;
    QList<double> tops;
    for (const PdfWord &w : words) {
        // Half a point of tolerance keeps the words that start at the column's edge and drops the
        // later words of the same captions.
        if (qAbs(w.box.left() - column) < 0.5) {
            found << w.text;
            tops << w.box.top();
        }
    }
    QCOMPARE(found, captions);
    // The comparison above has already stopped the test if the number of captions differs, so
    // tops.at(i + 1) stays in range. Steps are converted from device units to PDF points and may
    // be off by less than one point.
    for (int i = 0; i < steps.size(); ++i)
        QVERIFY2(qAbs(tops.at(i + 1) - tops.at(i) - steps.at(i) * pointsPerUnit()) < 1.0,
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(tops.at(i + 1) - tops.at(i))));
}

// The order's texts and the views' names are printed whole, each in its cell, clear of the
// sheet number, the logo and each other; the frame takes what they leave of the sheet.
void TestGraphic::typedTextsPrintedWhole_data()
{
    QTest::addColumn<int>("length"); // of the texts that are not real ones
    // Zero keeps the realistic texts; another value is the length passed to manyWords().
    QTest::newRow("real texts") << 0;
    QTest::newRow("long texts") << 600;
}

void TestGraphic::typedTextsPrintedWhole()
{
    QFETCH(int, length);
    // Each field gets its own stem, so the long texts differ and a missing one cannot be mistaken
    // for another.
    auto typed = [length](const QString &real, const QString &stem) { return length == 0 ? real : manyWords(length, stem); };
    const QString view = typed(QStringLiteral("Вид от входной двери на угол с мойкой и колонной"), QStringLiteral("Вид"));
    {
        // Fetches the connection that init() opened, and false keeps this call from opening it.
        // The inner block destroys the query and the connection handle before cleanup() closes the
        // databases.
        QSqlQuery update(QSqlDatabase::database(brv::settingsDbPath(), false));
        QVERIFY(update.prepare(QStringLiteral("UPDATE Views SET Name = ? WHERE ViewID = 2")));
        update.addBindValue(view);
        QVERIFY(update.exec());
    }
    savePicture("2_8.jpg", Qt::red);
    savePicture("3_8.jpg", Qt::blue);
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    brv::setFirmLogo(bytes);
    OrderFormDouble form = sampleForm();
    form.data.custName = typed(realItemName() + QStringLiteral(" и тумба под телевизор с нишей для колонок"),
                               QStringLiteral("Изделие"));
    form.data.custNum = typed(QStringLiteral("2026-12-19/145-К"), QStringLiteral("номер"));
    form.data.customer = typed(QStringLiteral("Константинопольский-Задунайский Вольдемар Аполлинариевич"),
                               QStringLiteral("Покупатель"));
    form.data.operatorName = typed(QStringLiteral("Сидорова-Петровская Анастасия Викторовна"), QStringLiteral("Продавец"));
    brv::RCustomGraphic report(&form);
    PdfOutput out(m_env->tempDir());
    // Has to exist before preview(), since its cells are read afterwards as the record of what was
    // printed.
    PrintedCells printed;
    report.preview(QStringLiteral("Графика"));
    // The logo is program-wide state. It is reset before the checks because a failing check
    // returns at once and would leave the logo set for later tests.
    brv::setFirmLogo(QByteArray());
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &text : {form.data.custName, form.data.custNum, form.data.customer, form.data.operatorName, view})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // Realistic texts must fit on one sheet for each of the two pictures. The page count for the
    // long texts is left open.
    if (length == 0)
        QCOMPARE(out.lastPages().size(), 2);
}

// The Q_OBJECT class is declared in this source file, so the moc output has to be included here,
// after the class.
QTEST_MAIN(TestGraphic)
#include "tst_graphic.moc"
