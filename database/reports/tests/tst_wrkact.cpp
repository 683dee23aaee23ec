/*
 * Checks the acceptance act that RWrkAct prints as two copies on one sheet, with a dashed cut line
 * between them. Each test fills an OrderFormDouble, creates a PdfOutput and then previews the
 * report, reading the PDF back as text, as word boxes or as a page image. Many checks expect a
 * count of two, since a text missing from one copy would show as one. The remaining tests cover
 * blanks for absent data, very short paper and texts long enough to make a copy grow.
 */
#include "reportsupport.h"

#include "database/reports/wrkact.h"
#include "tests/support/testenv.h"

#include <QtTest>

using namespace reporttest;

namespace {

OrderFormDouble sampleForm()
{
    OrderFormDouble form;
    form.data.custNum = "15";
    form.data.custDate = "10.12.2026";
    form.data.customer = "Иванов И.И.";
    form.data.custName = "Кухня угловая";
    return form;
}

// How many times the text stands in the squeezed text.
int occurrences(const QString &text, const QString &what)
{
    return text.count(what);
}

// True when the pixel row holds a dashed rule between x0 and x1: dark runs broken by light gaps.
bool dashedRow(const QImage &image, int y, int x0, int x1)
{
    // A run starts only where a dark pixel follows a light one, so a blank row gives 0 and a solid
    // rule 1. Only a row broken into many pieces passes the limit of 20.
    int runs = 0;
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (d && !dark)
            ++runs;
        dark = d;
    }
    return runs > 20;
}

} // namespace

class TestWrkAct : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    // No program databases are opened for these tests; the texts they look for come from the form.
    void init() { m_env = new brvtest::TestEnv; }
    void cleanup() { delete m_env; }

    void twoCopiesOnOneSheet();
    void blanks_data();
    void blanks();
    void shortPaperKeepsTheActOnThePage();
    void typedTextsPrintedWhole_data();
    void typedTextsPrintedWhole();

private:
    brvtest::TestEnv *m_env = nullptr;
};

void TestWrkAct::twoCopiesOnOneSheet()
{
    OrderFormDouble form = sampleForm();
    brv::RWrkAct report(&form);
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Акты выполненных работ"));
    QCOMPARE(out.titles, QStringList{QStringLiteral("Акты выполненных работ")});
    QCOMPARE(out.orientations, QList<QPrinter::Orientation>{QPrinter::Portrait});
    QCOMPARE(out.lastPages().size(), 1);
    const QString text = squeezed(out.lastText());
    QCOMPARE(occurrences(text, QStringLiteral("Акт приемки-сдачи № 15")), 2);
    // The contract sentence is wider than a line and may break anywhere, so it is matched as a
    // sequence of words and not within the line text.
    const QStringList words = pdfWords(out.files.last());
    QVERIFY2(containsWords(words, QString("в соответствии с договором № 15 от 10.12.2026 г. Продавец").split(' ')),
             qPrintable(text));
    // Looks through both copies for a misspelling of "договором"; the check above is already
    // satisfied by one correct sentence.
    QVERIFY(!text.contains(QStringLiteral("довором")));
    QCOMPARE(occurrences(text, QStringLiteral("1 Кухня угловая шт. 1")), 2);
    // The buyer's name from the form is printed between the slashes, while the seller's place
    // there stays a blank to be filled in by hand.
    QCOMPARE(occurrences(text, QStringLiteral("Покупатель __________________ /Иванов И.И./")), 2);
    QCOMPARE(occurrences(text, QStringLiteral("Продавец __________________ /__________________/")), 2);
    QVERIFY(containsWords(words, QString("Гарантийный срок эксплуатации изделий - 12 месяцев").split(' ')));

    // The second copy's title stands half a page below the first; the cut line is at half.
    QList<double> titles;
    for (const PdfWord &w : pdfWordBoxes(out.files.last())) {
        if (w.text == QStringLiteral("Акт"))
            titles << w.box.top();
    }
    // One title for each copy; this must hold before the two tops are used.
    QCOMPARE(titles.size(), 2);
    const QImage page = renderPdfPage(out.files.last(), 1);
    QVERIFY(!page.isNull());
    // The distance between equal places in the two copies is the height one copy takes. It is
    // compared directly with the image height, one pixel being one point: on a page 842 high the
    // half is 421, and anything between 406 and 436 passes.
    const double half = (titles.at(1) - titles.at(0));
    QVERIFY2(qAbs(half - page.height() / 2.0) < 15, qPrintable(QString::number(half)));
    // The first title's top plus `half` is the second title's top, and the cut line is expected 10
    // units above it. pointsPerUnit() turns the form's units into points.
    const int cut = int(titles.at(0) + half - 10 * pointsPerUnit());
    bool found = false;
    // Thirteen rows around the expected place are tried, since rounding may shift the line, and
    // the search stops at the first dashed one.
    for (int y = cut - 6; y <= cut + 6 && !found; ++y)
        found = dashedRow(page, y, 0, page.width());
    QVERIFY2(found, "no dashed cut line between the copies");
}

void TestWrkAct::blanks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("expected");
    // The form still holds the date 10.12.2026 from sampleForm(), so the blank date here results
    // from the empty number, not from an absent date.
    QTest::newRow("no number: no date either")
        << QString() << QStringLiteral("Петров")
        << QStringList{"Акт приемки-сдачи № _________", "договором № _________ от _______________ г.",
                       "Покупатель __________________ /Петров/"};
    // With a number present the date is printed; only the buyer's name gives way to underscores,
    // which makes that line look like the seller's.
    QTest::newRow("no buyer") << QStringLiteral("7") << QString()
                              << QStringList{"Акт приемки-сдачи № 7", "договором № 7 от 10.12.2026 г.",
                                             "Покупатель __________________ /__________________/"};
}

void TestWrkAct::blanks()
{
    QFETCH(QString, number);
    QFETCH(QString, customer);
    QFETCH(QStringList, expected);
    OrderFormDouble form = sampleForm();
    form.data.custNum = number;
    form.data.customer = customer;
    brv::RWrkAct report(&form);
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Акт"));
    // Joined with single blanks, so an expected phrase is found even where the act breaks it over
    // two lines.
    const QString words = pdfWords(out.files.last()).join(' ');
    for (const QString &e : expected)
        QVERIFY2(words.contains(e), qPrintable(e + "\n" + words));
}

void TestWrkAct::shortPaperKeepsTheActOnThePage()
{
    // Half a page shorter than the act's 200 units: no gaps, but both copies whole on the page.
    OrderFormDouble form = sampleForm();
    brv::RWrkAct report(&form);
    PdfOutput out(m_env->tempDir());
    // A height of 100 mm leaves 50 mm for each copy. The size must be set before the preview.
    out.paperMillimetres = QSizeF(297, 100);
    report.preview(QStringLiteral("Акт"));
    const QImage page = renderPdfPage(out.files.last(), 1);
    QVERIFY(!page.isNull());
    int signatures = 0;
    for (const PdfWord &w : pdfWordBoxes(out.files.last())) {
        // Word boxes in points are compared with the image height in pixels, which works because
        // both have the same scale. A word above or below the sheet fails by name.
        QVERIFY2(w.box.top() >= 0 && w.box.bottom() <= page.height(), qPrintable(w.text));
        // Only the seller's signature has a blank between the slashes, the buyer's name being
        // filled in, so each copy gives one hit.
        if (w.text == QStringLiteral("/__________________/"))
            ++signatures;
    }
    QCOMPARE(signatures, 2);
}

// The order's texts are printed whole in both copies, each in its cell; a copy that grows
// pushes the second one and the cut line down.
void TestWrkAct::typedTextsPrintedWhole_data()
{
    QTest::addColumn<int>("length"); // of the texts that are not real ones
    QTest::newRow("real texts") << 0;
    QTest::newRow("long texts") << 800;
}

void TestWrkAct::typedTextsPrintedWhole()
{
    QFETCH(int, length);
    // Length 0 picks the real text; any other value goes to manyWords() with a stem of the field's
    // own.
    auto typed = [length](const QString &real, const QString &stem) { return length == 0 ? real : manyWords(length, stem); };
    OrderFormDouble form = sampleForm();
    // A reference into the form, so the texts assigned below are the ones the report receives
    // through &form.
    brv::OrderFormData &d = form.data;
    d.custName = typed(realItemName() + QStringLiteral(", антресоль с тремя дверцами"), QStringLiteral("Изделие"));
    d.custNum = typed(QStringLiteral("2026-12-19/145-К"), QStringLiteral("номер"));
    d.customer = typed(QStringLiteral("Константинопольский-Задунайский Вольдемар Аполлинариевич"), QStringLiteral("Покупатель"));
    brv::RWrkAct report(&form);
    PdfOutput out(m_env->tempDir());
    PrintedCells printed;
    report.preview(QStringLiteral("Акты выполненных работ"));
    // Position and content are checked separately: first that the cells stand properly in the PDF,
    // then that each text is found whole among them. The message lists at most ten problems.
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &text : {d.custName, d.custNum, d.customer})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // With real texts both copies must share one sheet; the long ones may push the second copy on
    // to another page.
    if (length == 0)
        QCOMPARE(out.lastPages().size(), 1);
}

QTEST_MAIN(TestWrkAct)
#include "tst_wrkact.moc"
