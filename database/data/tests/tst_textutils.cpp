/*
 * Checks the money, number, text and layout helpers of namespace brv with Qt Test. Most checks are
 * table-driven: a slot ending in _data declares typed columns and adds rows, and the slot of the
 * same name then runs once for each row, reading the columns with QFETCH. The expected values sit
 * in the rows, so a new case is usually one more row. The last three slots have no table, and the
 * window state check works on values that brv keeps between calls.
 */
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/textutils.h"
#include "database/data/papertext.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QtTest>

#include <limits>

// Qt Test finds the private slots by name and pairs a test with its table by the _data suffix, so
// both names of a pair must change together.
class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void amountInWords_data();
    void amountInWords();
    void money_data();
    void money();
    void kopecksBeyond64Bits_data();
    void kopecksBeyond64Bits();
    void quantityText_data();
    void quantityText();
    void storedSizes_data();
    void storedSizes();
    void pluralForm_data();
    void pluralForm();
    void roundToStep_data();
    void roundToStep();
    void fillTemplate_data();
    void fillTemplate();
    void cellLinesKeepEveryLetter_data();
    void cellLinesKeepEveryLetter();
    void cellLinesKeepLettersWhole();
    void imageFileFilter();
    void windowStates();
};

// The rows cover the grammar of Russian numerals and the edges of the range. 22013 needs the
// feminine "две" for thousands and the teen form "тринадцать рублей", while 12000021 ends in "один
// рубль" although its millions take the form for many.
void TestTextUtils::amountInWords_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << 0.0 << "Ноль рублей 0 коп.";
    QTest::newRow("0.25") << 0.25 << "Ноль рублей 25 коп.";
    QTest::newRow("0.29") << 0.29 << "Ноль рублей 29 коп.";
    // The sum is rounded to kopecks before it is split: 0.999 gives 100 kopecks, hence one rouble
    // and 0 kopecks.
    QTest::newRow("0.999") << 0.999 << "Один рубль 0 коп.";
    QTest::newRow("1") << 1.0 << "Один рубль 0 коп.";
    QTest::newRow("1000") << 1000.0 << "Одна тысяча рублей 0 коп.";
    QTest::newRow("1234.5") << 1234.5 << "Одна тысяча двести тридцать четыре рубля 50 коп.";
    QTest::newRow("1234.56") << 1234.56 << "Одна тысяча двести тридцать четыре рубля 56 коп.";
    QTest::newRow("5000") << 5000.0 << "Пять тысяч рублей 0 коп.";
    QTest::newRow("11000") << 11000.0 << "Одиннадцать тысяч рублей 0 коп.";
    QTest::newRow("22013") << 22013.0 << "Двадцать две тысячи тринадцать рублей 0 коп.";
    QTest::newRow("343111") << 343111.0 << "Триста сорок три тысячи сто одиннадцать рублей 0 коп.";
    QTest::newRow("1000000") << 1000000.0 << "Один миллион рублей 0 коп.";
    QTest::newRow("1234567.05") << 1234567.05 << "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 5 коп.";
    QTest::newRow("2000000") << 2000000.0 << "Два миллиона рублей 0 коп.";
    QTest::newRow("10000000") << 10000000.0 << "Десять миллионов рублей 0 коп.";
    QTest::newRow("12000021") << 12000021.0 << "Двенадцать миллионов двадцать один рубль 0 коп.";
    QTest::newRow("20000000") << 20000000.0 << "Двадцать миллионов рублей 0 коп.";
    // 20000000 is the largest sum written in words; one kopeck more comes back as figures.
    QTest::newRow("20000000.01") << 20000000.01 << "20000000.01";
    QTest::newRow("negative") << -1000.5 << "Минус одна тысяча рублей 50 коп.";
    QTest::newRow("half a kopeck rounds up: 26.75 less 10%") << 26.75 * 0.9 << "Двадцать четыре рубля 8 коп.";
    QTest::newRow("2.675 in words as in figures") << 2.675 << "Два рубля 68 коп.";
}

void TestTextUtils::amountInWords()
{
    QFETCH(double, amount);
    QFETCH(QString, words);
    // The brv:: prefix is required: inside the class the bare name means this slot.
    QCOMPARE(brv::amountInWords(amount), words);
}

void TestTextUtils::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // Row values must have exactly the column's type, so the rows wrap their integers in qint64().
    QTest::addColumn<qint64>("kopecks");
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30" << qint64(30);
    // 2.675 has no exact double and the nearest one lies slightly below it, so rounding the binary
    // value as it stands would give 2.67. The expected result is that of decimal rounding.
    QTest::newRow("half a kopeck below binary: 2.675") << 2.675 << "2.68" << qint64(268);
    QTest::newRow("26.75 less 10%") << 26.75 * 0.9 << "24.08" << qint64(2408);
    QTest::newRow("discount of 10% on 26.75") << 26.75 * 10 / 100 << "2.68" << qint64(268);
    QTest::newRow("1.005") << 1.005 << "1.01" << qint64(101);
    QTest::newRow("below half") << 1.00499 << "1.00" << qint64(100);
    QTest::newRow("half away from zero below 0") << -2.675 << "-2.68" << qint64(-268);
    QTest::newRow("a tenth of 150000.51") << 150000.51 * 0.1 << "15000.05" << qint64(1500005);
    QTest::newRow("150000.51") << 150000.51 << "150000.51" << qint64(15000051);
    QTest::newRow("1234567.89") << 1234567.89 << "1234567.89" << qint64(123456789);
    QTest::newRow("99 999 999.99") << 99999999.99 << "99999999.99" << qint64(9999999999);
    QTest::newRow("sum of kopecks") << 0.01 * 3 << "0.03" << qint64(3);
    QTest::newRow("half a kopeck") << 0.005 << "0.01" << qint64(1);
    QTest::newRow("less than half a kopeck") << 0.0049 << "0.00" << qint64(0);
    // Once the amount has rounded to zero kopecks, the text must carry no minus sign.
    QTest::newRow("minus nothing") << -0.001 << "0.00" << qint64(0);
    QTest::newRow("large") << 123456789012.345 << "123456789012.35" << qint64(12345678901235);
}

void TestTextUtils::kopecksBeyond64Bits_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("kopecks");
    const qint64 most = std::numeric_limits<qint64>::max();
    // In kopecks this is 9e18, just under the qint64 maximum of about 9.22e18; the next row gives
    // 9.3e18 and is over it.
    QTest::newRow("9e16, still held") << 9e16 << qint64(9000000000000000000);
    QTest::newRow("9.3e16") << 9.3e16 << most;
    // The lower bound is -most, one above the smallest qint64, so such a result can be negated
    // without overflow.
    QTest::newRow("-9.3e16") << -9.3e16 << -most;
    QTest::newRow("1e20") << 1e20 << most;
    // 1e308 times 100 exceeds even the range of double, so the limit must hold where such a
    // product is infinite.
    QTest::newRow("1e308") << 1e308 << most;
    QTest::newRow("-1e308") << -1e308 << -most;
}

// Sums too large for 64 bits of kopecks stay the largest of their sign, never wrap to the other.
void TestTextUtils::kopecksBeyond64Bits()
{
    QFETCH(double, amount);
    QFETCH(qint64, kopecks);
    QCOMPARE(brv::kopecks(amount), kopecks);
}

// Holds three functions to one rounding: the kopeck count, the printed text and the rounded double
// must agree for the same amount.
void TestTextUtils::money()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QFETCH(qint64, kopecks);
    QCOMPARE(brv::kopecks(amount), kopecks);
    QCOMPARE(brv::moneyText(amount), text);
    // The expected double is derived from the kopeck column, 268 giving 2.68. QCOMPARE compares
    // doubles approximately, so the last bits do not matter.
    QCOMPARE(brv::roundToKopecks(amount), double(kopecks) / 100.0);
    // Rounding is done once: a rounded value stays as it is.
    QCOMPARE(brv::roundToKopecks(brv::roundToKopecks(amount)), brv::roundToKopecks(amount));
}

void TestTextUtils::quantityText_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("text");
    // As a double this sum is 0.30000000000000004; the text must show neither that binary noise
    // nor trailing zeros.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("fraction") << 2.5 << "2.5";
    QTest::newRow("1.1 * 3") << 1.1 * 3 << "3.3";
    QTest::newRow("large") << 1234567.125 << "1234567.125";
}

void TestTextUtils::quantityText()
{
    QFETCH(double, quantity);
    QFETCH(QString, text);
    QCOMPARE(brv::quantityText(quantity), text);
}

// Sizes as SQLite hands them over from real, integer and text columns, and the piece sizes
// the papers print from three of them.
void TestTextUtils::storedSizes_data()
{
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<QVariant>("y");
    QTest::addColumn<QVariant>("z");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("size");
    // An invalid QVariant stands for a missing size.
    const QVariant none;
    QTest::newRow("real whole") << QVariant(800.0) << QVariant(2000.0) << QVariant(40.0) << "800" << "800x2000x40";
    QTest::newRow("real fraction") << QVariant(600.5) << QVariant(0.1 + 0.2) << none << "600.5" << "600.5x0.3";
    // 4294967301 is 2^32 + 5, so a detour through a 32-bit integer would leave only 5.
    QTest::newRow("integer") << QVariant(qlonglong(4294967301LL)) << none << none << "4294967301" << "L = 4294967301";
    // Zero is a size and is printed, unlike a missing value, which drops out.
    QTest::newRow("thickness 0") << QVariant(800.0) << QVariant(2000.0) << QVariant(0.0) << "800" << "800x2000x0";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("100.50")) << none << none << "100.5" << "L = 100.5";
    QTest::newRow("word") << QVariant(QStringLiteral("по месту")) << none << none << "по месту" << "L = по месту";
    QTest::newRow("empty text is no size") << QVariant(700.0) << QVariant(QString()) << none << "700" << "L = 700";
    QTest::newRow("no width") << none << QVariant(500.0) << none << "" << "";
    // A gap in the middle gives no piece size at all, though x alone still has its text.
    QTest::newRow("height missing") << QVariant(1.0) << none << QVariant(2.0) << "1" << "";
    QTest::newRow("not finite text") << QVariant(QStringLiteral("inf")) << none << none << "inf" << "L = inf";
}

void TestTextUtils::storedSizes()
{
    QFETCH(QVariant, x);
    QFETCH(QVariant, y);
    QFETCH(QVariant, z);
    QFETCH(QString, xText);
    QFETCH(QString, size);
    QCOMPARE(brv::storedQuantityText(x), xText);
    QCOMPARE(brv::pieceSizeText(x, y, z), size);
}

void TestTextUtils::pluralForm_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("form");
    for (int n : {1, 21, 101, 1001})
        QTest::addRow("%d", n) << n << 0;
    for (int n : {2, 3, 4, 22, 104})
        QTest::addRow("%d", n) << n << 1;
    // 111, 112 and 114 are decided by their last two digits, not by the last one. Negative numbers
    // land here because % keeps the sign: -21 % 10 is -1, which is neither 1 nor 2 to 4.
    for (int n : {0, 5, 11, 12, 13, 14, 20, 25, 111, 112, 114, -1, -2, -21})
        QTest::addRow("%d", n) << n << 2;
}

void TestTextUtils::pluralForm()
{
    QFETCH(int, n);
    QFETCH(int, form);
    const QStringList forms{QStringLiteral("проект"), QStringLiteral("проекта"), QStringLiteral("проектов")};
    QCOMPARE(brv::pluralForm(n, forms), forms.at(form));
}

void TestTextUtils::roundToStep_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("expected");
    // 7.5 lies exactly between 5 and 10 and stays at the lower multiple, unlike kopecks, where
    // half goes away from zero.
    QTest::newRow("7.5 half rounds down") << 7.5 << 5.0 << 5.0;
    QTest::newRow("7.6 up") << 7.6 << 5.0 << 10.0;
    QTest::newRow("-7 toward zero") << -7.0 << 5.0 << -5.0;
    QTest::newRow("step 0 unchanged") << 7.3 << 0.0 << 7.3;
    QTest::newRow("2.6 step 1") << 2.6 << 1.0 << 3.0;
    QTest::newRow("12.345 step 0.01") << 12.347 << 0.01 << 12.35;
}

void TestTextUtils::roundToStep()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(double, expected);
    double v = value;
    double &r = brv::roundToStep(v, step);
    // The double form changes its argument in place and returns a reference to that same variable,
    // hence the comparison of addresses. The fetched value stays untouched for the float check
    // below.
    QCOMPARE(&r, &v);
    // Multiples of a step such as 0.01 are not exact in binary, so the result is compared with a
    // tolerance.
    QVERIFY(qAbs(v - expected) < 1e-9);
    // The single-precision form gives the same.
    QVERIFY(qAbs(brv::roundToStep(float(value), float(step)) - float(expected)) < 1e-4f);
}

void TestTextUtils::fillTemplate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("result");
    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    // The values are 11, 22 and so on to 99, so a number cut after its first digit would show: %10
    // read as %1 and a 0 would give [110] instead of [].
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QString::number(i * 11);
    QStringList twelve = nine;
    twelve << "x" << "y" << "L";
    QTest::newRow("swapped") << "%2%1" << ab << "ba";
    QTest::newRow("beyond") << "%3" << ab << "";
    QTest::newRow("percent sign") << "100%" << ab << "100%";
    QTest::newRow("percent then blank") << "5 % b %1" << ab << "5 % b a";
    QTest::newRow("two digits, nine values") << "[%10]" << nine << "[]";
    QTest::newRow("two digits") << "%12-%1" << twelve << "L-11";
    // A value that looks like a placeholder stays plain text; chained QString::arg calls would
    // give "z z" here.
    QTest::newRow("value not rescanned") << "%1 %2" << QStringList{"%2", "z"} << "%2 z";
    // A number that names no value vanishes together with its digits, and the text after it is
    // kept.
    QTest::newRow("zero") << "a%0b" << ab << "ab";
    QTest::newRow("overlong number") << "a%99999999999999999999b" << ab << "ab";
    QTest::newRow("sql") << "UPDATE T SET A = '%1' WHERE ID = %2;" << QStringList{"5", "7"}
                         << "UPDATE T SET A = '5' WHERE ID = 7;";
}

void TestTextUtils::fillTemplate()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QFETCH(QString, result);
    QCOMPARE(brv::fillTemplate(text, values), result);
}

// The papers' one layout of a text in a cell: lines within the width, every letter kept.
void TestTextUtils::cellLinesKeepEveryLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the cell is as wide as this text
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << "два слова" << "два слова" << QStringList{"два слова"};
    QTest::newRow("at the blanks") << "aaaa bbbb cccc" << "aaaa bbbb" << QStringList{"aaaa bbbb", "cccc"};
    QTest::newRow("runs of blanks are one") << "aaaa   bbbb" << "aaaa bbbb" << QStringList{"aaaa bbbb"};
    QTest::newRow("a word wider than the cell, between its letters")
        << "Длинноеслово" << "Длинн" << QStringList(); // where it breaks is the font's
    QTest::newRow("its own line breaks") << "первая\nвторая" << "первая вторая" << QStringList{"первая", "вторая"};
    // Empty text still makes one line, so its cell is one line high.
    QTest::newRow("empty") << "" << "x" << QStringList{""};
}

void TestTextUtils::cellLinesKeepEveryLetter()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, lines);
    const QFont font;
    const QFontMetrics fm(font);
    // The width is measured in the font in use, so the rows do not rely on the pixel sizes of one
    // machine.
    const int width = fm.horizontalAdvance(widthOf);
    const brv::CellLines laid = brv::cellLines(fm, text, width);
    // An empty list means that the breaks are not compared; such a row is still held to the
    // height, width and letter checks below.
    if (!lines.isEmpty())
        QCOMPARE(laid.lines, lines);
    QCOMPARE(laid.lineHeight, fm.lineSpacing());
    QCOMPARE(laid.height(), int(laid.lines.size()) * fm.lineSpacing());
    QString joined;
    for (const QString &line : laid.lines) {
        // A line may be wider than the cell only when it is a single character, which cannot be
        // broken further.
        QVERIFY2(fm.horizontalAdvance(line) <= width || line.size() == 1, qPrintable(line));
        joined += line;
    }
    // Wrapping may use up blanks and line breaks, so both sides drop them; everything else must
    // come back in the same order.
    QCOMPARE(joined.remove(' '), QString(text).remove(' ').remove('\n'));
}

// A letter with its combining mark, or a character outside the BMP, stays whole on its line.
void TestTextUtils::cellLinesKeepLettersWhole()
{
    const QFont font;
    const QFontMetrics fm(font);
    // Each marked letter and each emoji takes two UTF-16 units, so a break at an odd position
    // would split one of them.
    const QString marked = QString::fromUtf8("е\u0301").repeated(20) + QString::fromUtf8("\U0001F600").repeated(10);
    const brv::CellLines laid = brv::cellLines(fm, marked, fm.horizontalAdvance(QStringLiteral("ее")));
    // Without real breaks the checks in the loop would prove nothing.
    QVERIFY(laid.lines.size() > 2);
    for (const QString &line : laid.lines) {
        QVERIFY(!line.isEmpty());
        // A mark at the start has lost its letter; a low surrogate at the start or a high one at
        // the end is half a character.
        QVERIFY(!line.at(0).isMark());
        QVERIFY(!line.at(0).isLowSurrogate());
        QVERIFY(!line.at(line.size() - 1).isHighSurrogate());
    }
    QCOMPARE(laid.lines.join(QString()), marked);
}

void TestTextUtils::imageFileFilter()
{
    const QString filter = brv::imageFileFilter();
    const QStringList lines = filter.split('\n');
    // One line for all formats and 17 fixed entries. The formats in the first line come from what
    // Qt can read on the machine, so only its frame and png are checked.
    QCOMPARE(lines.size(), 18);
    QVERIFY(lines.first().startsWith(QStringLiteral("Все форматы (*.")));
    QVERIFY(lines.first().endsWith(')'));
    // png may come first in the list, right after the bracket, or later, after a blank.
    QVERIFY(lines.first().contains(QStringLiteral(" *.png")) || lines.first().contains(QStringLiteral("(*.png")));
    QCOMPARE(lines.at(1), QStringLiteral("Joint Photographic Experts Group (*.jpg)"));
    QCOMPARE(lines.last(), QStringLiteral("X11 Pixmap (*.xpm)"));
    QCOMPARE(brv::imageFileFilter(), filter);
}

void TestTextUtils::windowStates()
{
    QCOMPARE(brv::windowState(brv::WindowTestProto), 0);
    brv::setWindowState(brv::WindowProtoGuide, Qt::WindowMaximized);
    QCOMPARE(brv::windowState(brv::WindowProtoGuide), 2);
    // Maximized combined with another flag must read back as 0, not as the 2 that
    // Qt::WindowMaximized alone gives.
    brv::setWindowState(brv::WindowCustom, Qt::WindowMaximized | Qt::WindowActive);
    QCOMPARE(brv::windowState(brv::WindowCustom), 0);
    // Reading WindowTestProto must not have stored an entry, so only the two states set here
    // count. A slot that set another window earlier would change this number.
    QCOMPARE(brv::windowStates().size(), 2);
    brv::setFindHistory({QStringLiteral("b"), QStringLiteral("a")});
    // "b" before "a" shows that the order is kept, not sorted. The extra parentheses stop the
    // macro from splitting its arguments at the comma.
    QCOMPARE(brv::findHistory(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

QTEST_MAIN(TestTextUtils)
#include "tst_textutils.moc"
