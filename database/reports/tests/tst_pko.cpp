/*
 * Prints the prepayment cash order through RCustomPKO into a PDF and checks what stands on the
 * sheet: amounts in figures and words, names, positions and cut lines. Before each test init()
 * opens fresh databases holding one CurrentFirm row; the test then fills an OrderFormDouble from
 * sampleForm(), creates a PdfOutput and calls paint(). The PdfOutput has to exist before the
 * paint, because paint() reads the newest file from its list. Depending on the question, a test
 * looks at the joined words, at word boxes, at the rendered page image or at the recorded cells.
 */
#include "reportsupport.h"

#include "database/data/globals.h"
#include "database/reports/pko.h"
#include "tests/support/testenv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace reporttest;

class TestPko : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any report is painted: the tests compare word positions and page counts,
    // and both shift with the font in use.
    void initTestCase() { pinFonts(); }
    // Qt Test calls init() and cleanup() around each test function and each of its data rows, so a
    // changed CurrentFirm row never reaches the next one.
    void init()
    {
        m_env = new brvtest::TestEnv;
        // The single CurrentFirm row matters: later tests change it with an UPDATE that has no
        // WHERE clause. An empty result counts as a failure to open and keeps the test itself from
        // running.
        QVERIFY(!openProgramDatabases(m_env->tempDir(),
                                      {QStringLiteral("INSERT INTO CurrentFirm (FirmID,FName,Director) VALUES "
                                                      "(1,'ООО Мебельная фабрика','Сидоров С.С.')")},
                                      {}, {})
                     .isEmpty());
    }
    void cleanup()
    {
        // The databases were opened from the environment's temporary directory, so they are closed
        // before the environment is deleted.
        closeProgramDatabases();
        delete m_env;
    }

    void prepayment_data();
    void prepayment();
    void bothPartsAndTheCutLines();
    void millimetresOnAnyPaper();
    void longDirectorNameLeavesTheLineFree();
    void typedTextsPrintedWhole_data();
    void typedTextsPrintedWhole();

private:
    // The contract date 10.12.2026 and the prepayment date 17.12.2026 differ, so a mix-up of the
    // two shows in the printed text.
    static OrderFormDouble sampleForm(double predSum)
    {
        OrderFormDouble form;
        form.data.custNum = "15";
        form.data.custDate = "10.12.2026";
        form.data.customer = "Иванов И.И.";
        form.data.predDate = "17.12.2026";
        form.data.predSum = predSum;
        return form;
    }
    // Returns the words of the newest PDF joined by single blanks, so a phrase can be found even
    // where the form breaks it over lines. The preview must have added a file to `out`, since
    // last() needs a non-empty list.
    QString paint(OrderFormDouble &form, PdfOutput &out)
    {
        brv::RCustomPKO report(&form);
        report.preview(QStringLiteral("Квитанция об оплате"));
        return pdfWords(out.files.last()).join(' ');
    }
    brvtest::TestEnv *m_env = nullptr;
};

void TestPko::prepayment_data()
{
    QTest::addColumn<double>("sum");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("15000") << 15000.0 << "15000.00" << "Пятнадцать тысяч рублей 0 коп.";
    QTest::newRow("zero") << 0.0 << "0.00" << "Ноль рублей 0 коп.";
    // The third decimal has to be rounded the same way in both texts: 12345.675 becomes 12345.68,
    // and the words must end in 68 too. Words made by cutting the fraction off would say 67.
    QTest::newRow("kopecks of the exact sum") << 12345.675 << "12345.68"
                                              << "Двенадцать тысяч триста сорок пять рублей 68 коп.";
    // For this amount no spelled-out sum is expected; the digits stand in its place, so both
    // columns hold the same string.
    QTest::newRow("above 20 million: figures") << 25000000.0 << "25000000.00" << "25000000.00";
}

void TestPko::prepayment()
{
    QFETCH(double, sum);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    OrderFormDouble form = sampleForm(sum);
    PdfOutput out(m_env->tempDir());
    const QString text = paint(form, out);
    // The table and the receipt give the figures, both parts the words.
    QVERIFY2(text.contains(QStringLiteral("руб.коп. ")), qPrintable(text));
    // The receipt's sum has two decimals and no thousands separator: 15000 must read "Сумма:
    // 15000.00 руб.".
    QVERIFY2(text.contains(QStringLiteral("Сумма: %1 руб.").arg(figures)), qPrintable(text));
    // At least two, not exactly two: in the last data row the words are the figures themselves,
    // which also stand in the receipt's sum line.
    QVERIFY2(text.count(words) >= 2, qPrintable(text));
}

void TestPko::bothPartsAndTheCutLines()
{
    OrderFormDouble form = sampleForm(15000);
    PdfOutput out(m_env->tempDir());
    const QString text = paint(form, out);
    // The whole list is compared, so a second recorded orientation fails just as a wrong one does.
    QCOMPARE(out.orientations, QList<QPrinter::Orientation>{QPrinter::Portrait});
    QCOMPARE(out.lastPages().size(), 1);
    // Two of the fragments are put together from form fields: the basis line joins custNum 15 with
    // custDate, and predDate 17.12.2026 must also appear written out as "17 декабря 2026 г.".
    for (const QString &expected :
         {QStringLiteral("Унифицированная форма №КО-1"), QStringLiteral("Форма по ОКУД 0310001"),
          QStringLiteral("составления"), QStringLiteral("Принято от Иванов И.И."),
          QStringLiteral("Основание: договор купли-продажи мебели №15 от 10.12.2026"),
          QStringLiteral("Квитанция к приходному кассовому ордеру"), QStringLiteral("17 декабря 2026 г."),
          QStringLiteral("НДС не облагается")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    // The prepayment date as typed in the document box, the firm and director on both parts.
    QVERIFY(text.contains(QStringLiteral("17.12.2026")));
    // Two signature rows on each of the two parts make four directors; the firm stands once on
    // each part.
    QCOMPARE(text.count(QStringLiteral("Сидоров С.С.")), 4);
    QCOMPARE(text.count(QStringLiteral("Мебельная")), 2);

    // The cut lines: a dashed vertical at 118 mm and a dashed horizontal at 122 mm.
    const QImage page = renderPdfPage(out.files.last(), 1);
    QVERIFY(!page.isNull());
    // Points per millimetre. The results are used directly as pixel coordinates, which relies on
    // the page image having one pixel per point.
    const double mm = 72.0 / 25.4;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPaperSize(QPrinter::A4);
    // The printable area measured from the paper's corner, so left() and top() are the margin
    // widths. They are asked from a printer set to A4 PDF instead of being written here as
    // numbers.
    const QRectF margins = printer.pageRect(QPrinter::Point);
    auto darkRuns = [&](bool vertical, int at, int from, int to) {
        int runs = 0;
        bool dark = false;
        for (int i = from; i < to; ++i) {
            const QRgb p = vertical ? page.pixel(at, i) : page.pixel(i, at);
            const bool d = qGray(p) < 128;
            runs += d && !dark;
            dark = d;
        }
        return runs;
    };
    // The painter's origin is the printable area's corner, and the form's positions count from
    // the page rectangle's corner on top of that.
    const int x = int(2 * margins.left() + 118 * mm), y = int(2 * margins.top() + 122 * mm);
    // The computed position is cut to whole pixels and the drawn line may fall beside it, so seven
    // neighbouring columns are tried and the highest count is kept.
    int best = 0;
    for (int dx = -3; dx <= 3; ++dx)
        best = qMax(best, darkRuns(true, x + dx, int(2 * margins.top() + 10 * mm), int(2 * margins.top() + 110 * mm)));
    QVERIFY2(best > 10, qPrintable(QString::number(best)));
    // Reset before the horizontal line is measured; otherwise the dashes of the vertical one would
    // already satisfy the second check.
    best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        best = qMax(best, darkRuns(false, y + dy, int(2 * margins.left() + 5 * mm), int(2 * margins.left() + 185 * mm)));
    QVERIFY2(best > 10, qPrintable(QString::number(best)));
    // Nothing below the form.
    QCOMPARE(darkRuns(false, y + 20, 0, page.width()), 0);
}

// Paints the same form on portrait and on landscape paper and compares where the receipt's heading
// starts. Positions fixed in millimetres must not stretch with the sheet, so the two corners may
// differ by less than 3 points, about 1 mm, with the horizontal and vertical shifts added
// together.
void TestPko::millimetresOnAnyPaper()
{
    OrderFormDouble form = sampleForm(100);
    QList<QPointF> places;
    for (bool landscape : {false, true}) {
        PdfOutput out(m_env->tempDir());
        out.forceLandscape = landscape;
        paint(form, out);
        for (const PdfWord &w : pdfWordBoxes(out.files.last())) {
            if (w.text == QStringLiteral("Квитанция"))
                places << w.box.topLeft();
        }
    }
    // One hit for each paint is required before the two places are compared; with more hits, both
    // could come from the same sheet.
    QCOMPARE(places.size(), 2);
    QVERIFY2((places.at(0) - places.at(1)).manhattanLength() < 3,
             qPrintable(QStringLiteral("%1,%2 / %3,%4").arg(places.at(0).x()).arg(places.at(0).y())
                            .arg(places.at(1).x()).arg(places.at(1).y())));
}

// A director's name too long for the signature row goes under the line instead of over it;
// a short one stays on the row, at the end of the line.
void TestPko::longDirectorNameLeavesTheLineFree()
{
    for (const QString &director : {QStringLiteral("Сидоров С.С."),
                                    QStringLiteral("Константинопольский-Преображенский Александр Вениаминович")}) {
        // Works on the settings connection that init() opened; `false` tells database() not to
        // open it by itself.
        QSqlQuery update(QSqlDatabase::database(brv::settingsDbPath(), false));
        QVERIFY(update.prepare(QStringLiteral("UPDATE CurrentFirm SET Director = ?")));
        update.addBindValue(director);
        QVERIFY(update.exec());
        OrderFormDouble form = sampleForm(100);
        PdfOutput out(m_env->tempDir());
        const QString text = paint(form, out);
        QCOMPARE(text.count(director), 4); // whole, on both signature rows of both parts
        // The limit of 20 belongs to this test alone. It separates the two samples: the short one
        // has 12 characters, the other well over 20.
        const bool isLong = director.size() > 20;
        // Boxes are found by single words, so the first word stands for the whole name. The long
        // surname has a hyphen but no blank and stays one word.
        const QString firstWord = director.section(QLatin1Char(' '), 0, 0);
        QList<QRectF> roles, names;
        for (const PdfWord &w : pdfWordBoxes(out.files.last())) {
            // The role is printed in both spellings; together they must give the two boxes
            // expected below.
            if (w.text == QStringLiteral("кассир") || w.text == QStringLiteral("Кассир"))
                roles << w.box;
            if (w.text == firstWord)
                names << w.box;
        }
        QCOMPARE(roles.size(), 2);
        QCOMPARE(names.size(), 4);
        for (const QRectF &role : qAsConst(roles)) {
            // The name of the same signature row: the nearest one below or level with the role.
            QRectF name;
            // With the role's top at 300 and names at 280, 301 and 340, the first is dropped as
            // lying above, and 301 wins over 340. The test on right() leaves out names that end
            // left of the role.
            for (const QRectF &n : qAsConst(names))
                if (n.top() > role.top() - 2 && n.right() > role.right() && (name.isNull() || n.top() < name.top()))
                    name = n;
            QVERIFY(!name.isNull());
            // Coordinates grow downwards. A long name must start where the role's box ends, with 1
            // point of tolerance; a short one must be level with the role within 2 points.
            if (isLong)
                QVERIFY2(name.top() >= role.bottom() - 1, qPrintable(QStringLiteral("%1 < %2").arg(name.top()).arg(role.bottom())));
            else
                QVERIFY2(qAbs(name.top() - role.top()) < 2, qPrintable(QStringLiteral("%1 / %2").arg(name.top()).arg(role.top())));
        }
    }
}

// The order's and the firm's texts are printed whole on both parts, the contract's date
// with them ("… от 19.12.2026", never "… от 19.12.20"), each within its cell; a part that
// grows pushes the cut line down.
void TestPko::typedTextsPrintedWhole_data()
{
    QTest::addColumn<int>("length"); // of the texts that are not real ones
    QTest::newRow("real texts") << 0;
    QTest::newRow("long texts") << 400;
}

void TestPko::typedTextsPrintedWhole()
{
    QFETCH(int, length);
    // Length 0 picks the real text, any other value a text made by manyWords(). A separate stem
    // for each field keeps the long texts from being mistaken for one another.
    auto typed = [length](const QString &real, const QString &stem) { return length == 0 ? real : manyWords(length, stem); };
    const QString firm = typed(QStringLiteral("Общество с ограниченной ответственностью «Мебельная мастерская Ёлка»"),
                               QStringLiteral("Фирма"));
    const QString director = typed(QStringLiteral("Константинопольский-Преображенский А. В."), QStringLiteral("Директор"));
    {
        // The braces end the query's life before the report is painted.
        QSqlQuery update(QSqlDatabase::database(brv::settingsDbPath(), false));
        QVERIFY(update.prepare(QStringLiteral("UPDATE CurrentFirm SET FName = ?, Director = ?")));
        update.addBindValue(firm);
        update.addBindValue(director);
        QVERIFY(update.exec());
    }
    OrderFormDouble form = sampleForm(15000);
    form.data.custNum = typed(QStringLiteral("2026-12-19/145-К"), QStringLiteral("номер"));
    // The date stays real in both data rows. It follows the number in the basis line, so a long
    // number that pushed it out of its cell would be noticed.
    form.data.custDate = QStringLiteral("19.12.2026");
    form.data.customer = typed(QStringLiteral("Константинопольский-Задунайский Вольдемар Аполлинариевич"),
                               QStringLiteral("Покупатель"));
    PdfOutput out(m_env->tempDir());
    // Must exist before paint(): its cells are compared with the PDF and searched for whole texts
    // afterwards.
    PrintedCells printed;
    const QString words = paint(form, out);
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &text : {firm, director, form.data.customer,
                                QStringLiteral("Основание: договор купли-продажи мебели №%1 от 19.12.2026").arg(form.data.custNum)})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // Read back with poppler: the date whole on both parts.
    QCOMPARE(words.count(QStringLiteral(" 19.12.2026")), 2);
    // Only the real texts have to fit on one sheet; the long ones may run on to further pages.
    if (length == 0)
        QCOMPARE(out.lastPages().size(), 1);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output is included here, after the
// declaration.
QTEST_MAIN(TestPko)
#include "tst_pko.moc"
