/*
 * Checks the sheet on which RWrk prints two work orders, one for manufacturing and one for
 * installation. The local paint() previews a form into a PDF, insists on the right title and a
 * single portrait page, and hands back the text lines, which the tests compare with amounts
 * derived from the costs in sampleForm(). The costs are asked for once, when the report is
 * constructed, while the form's texts are read at painting; one test pins that difference.
 */
#include "reportsupport.h"

#include "database/reports/workorders.h"
#include "tests/support/testenv.h"

#include <QtTest>

using namespace reporttest;

namespace {

OrderFormDouble sampleForm()
{
    OrderFormDouble form;
    brv::OrderFormData &d = form.data;
    d.custNum = "12";
    d.customer = "Иванов И.И.";
    d.adress = "ул. Мира, 5";
    d.telephone = "555-12-34";
    d.kod = "K7";
    d.floor = "3";
    d.custName = "Кухня угловая";
    // The three costs lead to the printed amounts: 1000 splits into 800 and a bonus of 200, 500
    // includes a bonus of 100, and 150 is added on top of the 500.
    form.manufacturing = 1000;
    form.assembly = 500;
    form.lifting = 150;
    return form;
}

// Stands for the blanks left for handwriting. Their printed lengths are fixed: 14 for the order
// number, 28 for customer, address and telephone, 10 for code and floor.
QString underscores(int n)
{
    return QString(n, QLatin1Char('_'));
}

} // namespace

class TestWorkOrders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    void init() { m_env = new brvtest::TestEnv; }
    void cleanup() { delete m_env; }

    void manufacturingOrder();
    void installationOrder();
    void oneSheetWhateverTheRange();
    void costsOnceFormEveryPaint();
    void emptyTexts();
    void typedTextsPrintedWhole_data();
    void typedTextsPrintedWhole();
    void zeroCosts();

private:
    QStringList paint(OrderFormDouble &form, int fromPage = 0);
    brvtest::TestEnv *m_env = nullptr;
};

// An empty list means that the title, the orientation or the page count was wrong. QCOMPARE cannot
// be used here, since its bare return does not compile in a function with a return value; the
// callers fail instead when the line they look for is absent.
QStringList TestWorkOrders::paint(OrderFormDouble &form, int fromPage)
{
    brv::RWrk report(&form);
    PdfOutput out(m_env->tempDir());
    // 0, the default, leaves the range unset, as in QPrinter; any other value asks for that single
    // page.
    out.fromPage = out.toPage = fromPage;
    report.preview(QStringLiteral("Наряды"));
    if (out.titles != QStringList{QStringLiteral("Наряды")} || out.orientations.first() != QPrinter::Portrait)
        return {};
    const QStringList pages = out.lastPages();
    if (pages.size() != 1)
        return {};
    // Empty lines are dropped, so title + 1 in the tests is the next printed line.
    return squeezed(pages.first()).split('\n', Qt::SkipEmptyParts);
}

void TestWorkOrders::manufacturingOrder()
{
    OrderFormDouble form = sampleForm();
    const QStringList lines = paint(form);
    const int title = lines.indexOf("Наряд на изготовление изделий № 12 бригадир");
    // Must hold before the lines after the title are addressed by index.
    QVERIFY2(title >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(title + 1), QStringLiteral("Покупатель: Иванов И.И. выдан срок"));
    QCOMPARE(lines.at(title + 2), QStringLiteral("№ Наименование ед кол цена стоимость премия %* стоимость"));
    // The form's cost of 1000 is the total including the bonus. The bonus is 20 percent of that
    // total, 1000 × 0.2 = 200, which leaves 800 as the price without it.
    QCOMPARE(lines.at(title + 3), QStringLiteral("1 Кухня угловая шт 1 800.00 800.00 20 200.00 1000.00"));
    QCOMPARE(lines.at(title + 4), QStringLiteral("800.00 200.00 1000.00"));
    QVERIFY(lines.contains("наряд выдал__________________________ наряд, спецификации, чертежи и накладные"));
    QVERIFY(lines.contains("на отпуск материалов в производство получил"));
    QVERIFY(lines.contains("\"Утверждаю\""));
    QVERIFY(lines.contains("бригадир_____________/__________________/"));
    QVERIFY(lines.contains("ф.и.о."));
    // The note about the bonus stands under both orders, and these lines cover the whole sheet.
    QCOMPARE(lines.count("*премия выплачивается, если изделия сданы в срок и нет замечаний по качеству"), 2);
}

void TestWorkOrders::installationOrder()
{
    OrderFormDouble form = sampleForm();
    const QStringList lines = paint(form);
    const int title = lines.indexOf("Наряд на установку изделий № 12 бригадир");
    // Checks the order on the sheet as well as the presence of the title. If neither title is
    // found, both indexes are -1 and the comparison is false.
    QVERIFY2(title > lines.indexOf("Наряд на изготовление изделий № 12 бригадир"), qPrintable(lines.join('\n')));
    // The bonus of 100 is 20 percent of the assembly cost 500 and already contained in it. Only
    // the lifting is added: 500 + 150 = 650.
    const QStringList expected{
        "Наряд на установку изделий № 12 бригадир",
        "Покупатель: Иванов И.И. выдан",
        "адрес: ул. Мира, 5 код: K7 этаж: 3",
        "тел.: 555-12-34",
        "№ Наименование кол цена стоимость",
        "1 Кухня угловая 1 500.00 500.00",
        "Итого 500.00",
        "в том числе премия* 100.00",
        "Подъем на этаж 150.00",
        "Всего с премией 650.00",
        "наряд выдал_____________________ наряд получил_____________________",
        "\"Утверждаю\"",
        "_____________/__________________/",
        "*премия выплачивается, если изделия сданы в срок и нет замечаний по качеству",
    };
    // mid() takes everything from the title to the end of the page, so the comparison also shows
    // that nothing is printed after the second order.
    QCOMPARE(lines.mid(title), expected);
}

void TestWorkOrders::oneSheetWhateverTheRange()
{
    OrderFormDouble form = sampleForm();
    // Asks for page 2 of a sheet that has only one page; the sheet must be printed all the same.
    QVERIFY(paint(form, 2).contains("1 Кухня угловая 1 500.00 500.00"));
}

void TestWorkOrders::costsOnceFormEveryPaint()
{
    OrderFormDouble form = sampleForm();
    brv::RWrk report(&form);
    // The one request is made by the constructor, before any preview.
    QCOMPARE(form.costCalls, 1);
    QCOMPARE(report.manufacturingCost(), 1000.0);
    // Changed after construction, the cost must not reach the paper, which still shows 800.00 and
    // 1000.00; the number 77 set next to it must. Two previews later the form has still been asked
    // only once.
    form.manufacturing = 2000;
    form.data.custNum = "77";
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Наряды"));
    report.preview(QStringLiteral("Наряды"));
    QCOMPARE(form.costCalls, 1);
    const QString text = squeezed(out.lastText());
    QVERIFY(text.contains("Наряд на изготовление изделий № 77"));
    QVERIFY(text.contains("800.00 800.00 20 200.00 1000.00"));
}

void TestWorkOrders::emptyTexts()
{
    OrderFormDouble form = sampleForm();
    brv::OrderFormData &d = form.data;
    // The product name is kept; the fields cleared here are those that have a blank to fill in by
    // hand.
    d.custNum.clear();
    d.customer.clear();
    d.adress.clear();
    d.telephone.clear();
    d.kod.clear();
    d.floor.clear();
    const QStringList lines = paint(form);
    QVERIFY2(lines.contains("Наряд на изготовление изделий № " + underscores(14) + " бригадир"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("Наряд на установку изделий № " + underscores(14) + " бригадир"));
    // Only the installation order's line ends with "выдан"; in the manufacturing order "срок"
    // follows, and whole lines are compared. Hence 1 and not 2.
    QCOMPARE(lines.count("Покупатель: " + underscores(28) + " выдан"), 1);
    // The code and the floor stand close together on a narrow page: compared without blanks.
    QVERIFY(lines.contains("адрес: " + underscores(28) + " код: " + underscores(10) + " этаж: " + underscores(10))
            || lines.contains("адрес: " + underscores(28) + " код: " + underscores(10) + "этаж: " + underscores(10)));
    QVERIFY(lines.contains("тел.: " + underscores(28)));
}

// Every text of the order is printed whole in its cell: a long product name on further lines
// of its column (the row grows), the address, code and floor each in their part of the line.
void TestWorkOrders::typedTextsPrintedWhole_data()
{
    QTest::addColumn<int>("length"); // of the texts that are not real ones
    QTest::newRow("real texts") << 0;
    QTest::newRow("long texts") << 500;
}

void TestWorkOrders::typedTextsPrintedWhole()
{
    QFETCH(int, length);
    // Length 0 picks the real text; otherwise manyWords() builds one from a stem that differs for
    // each field, so that one long text cannot pass for another.
    auto typed = [length](const QString &real, const QString &stem) { return length == 0 ? real : manyWords(length, stem); };
    OrderFormDouble form = sampleForm();
    brv::OrderFormData &d = form.data;
    d.custName = typed(QStringLiteral("Шкаф-купе трёхстворчатый с зеркалами, подсветкой, антресолью и выдвижными ящиками"),
                       QStringLiteral("Изделие"));
    d.custNum = typed(QStringLiteral("2026-12-19/145-К"), QStringLiteral("номер"));
    d.customer = typed(QStringLiteral("Константинопольский-Задунайский Вольдемар Аполлинариевич"), QStringLiteral("Покупатель"));
    // The address is the same real one in both data rows, and the floor keeps its value from
    // sampleForm().
    d.adress = realAddress();
    d.kod = typed(QStringLiteral("145К#2580"), QStringLiteral("код"));
    d.telephone = typed(QStringLiteral("+7 (495) 123-45-67, +7 (916) 765-43-21 (жена)"), QStringLiteral("тел"));
    brv::RWrk report(&form);
    PdfOutput out(m_env->tempDir());
    // Created before the preview, so that the painted cells are there to compare with the PDF
    // afterwards.
    PrintedCells printed;
    report.preview(QStringLiteral("Наряды"));
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &text : {d.custName, d.custNum, d.customer, d.adress, d.kod, d.telephone})
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // Long texts make the rows grow and may take further pages; only the real ones must keep to
    // one sheet.
    if (length == 0)
        QCOMPARE(out.lastPages().size(), 1);
}

// A cost of zero is a value and not a missing text: it prints as 0.00 where an empty text would
// leave underscores. The bonus percentage still reads 20.
void TestWorkOrders::zeroCosts()
{
    OrderFormDouble form = sampleForm();
    form.manufacturing = form.assembly = form.lifting = 0;
    const QStringList lines = paint(form);
    QVERIFY(lines.contains("1 Кухня угловая шт 1 0.00 0.00 20 0.00 0.00"));
    QVERIFY(lines.contains("0.00 0.00 0.00"));
    QVERIFY(lines.contains("Всего с премией 0.00"));
}

QTEST_MAIN(TestWorkOrders)
#include "tst_workorders.moc"
