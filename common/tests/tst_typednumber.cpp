// The one reader of typed numbers: what a text is read as, against which range, what a
// refusal says, how a number is shown and stored, and the decimal commas of formulas.
#include "common/typednumber.h"

#include <QtTest>

#include <cmath>

using brv::NumberRange;
using brv::TypedOutcome;

// Follows a typed number through its whole life. A text is read against a NumberRange into an
// outcome and a value; a refused outcome goes with the same text and range into a message; a
// number that was read is turned back into text for the screen and for storage. Formulas are
// checked apart: formulaScript either gives the script with decimal points or a problem naming the
// comma it could not decide on. The last tests cover ranges made from stored limits. Outcome and
// range are metatypes because the data tables carry them in columns.
Q_DECLARE_METATYPE(TypedOutcome)
Q_DECLARE_METATYPE(NumberRange)

class TestTypedNumber : public QObject
{
    Q_OBJECT
private slots:
    void readsAsWritten_data();
    void readsAsWritten();
    void refusalsNameFieldAndRange();
    void refusalsInTheFieldsOwnWords_data();
    void refusalsInTheFieldsOwnWords();
    void shownAndStored_data();
    void shownAndStored();
    void formulas_data();
    void formulas();
    void formulaRefusalNamesThePlace();
    void storedBounds();
    void capIsSaid();
};

void TestTypedNumber::readsAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<NumberRange>("range");
    QTest::addColumn<TypedOutcome>("outcome");
    QTest::addColumn<double>("value");

    // Ranges shared by the rows. The last argument of real() is the number of decimals allowed, so
    // the same text can be read for one range and refused for another.
    const NumberRange money = NumberRange::real(0, brv::kMostTypedValue, 2);
    const NumberRange percent = NumberRange::whole(0, 100);
    const NumberRange signedReal = NumberRange::real(-1000, 1000, 6);
    // The text that is NotNumber for money is Empty under this range: orEmpty() makes leaving the
    // field blank an answer of its own.
    const NumberRange cell = NumberRange::real(0, 1000, 6).orEmpty();
    const QString nbsp(QChar(0xA0)), narrow(QChar(0x202F));

    QTest::newRow("space and comma") << "1 234,50" << money << TypedOutcome::Read << 1234.5;
    QTest::newRow("no-break space") << QString("1" + nbsp + "234,50") << money << TypedOutcome::Read << 1234.5;
    QTest::newRow("narrow no-break space") << QString("5" + narrow + "000,50") << money << TypedOutcome::Read << 5000.5;
    QTest::newRow("millions") << "12 345 678,9" << money << TypedOutcome::Read << 12345678.9;
    QTest::newRow("comma") << "1234,5" << money << TypedOutcome::Read << 1234.5;
    QTest::newRow("point") << "1234.5" << money << TypedOutcome::Read << 1234.5;
    QTest::newRow("blanks around") << "  4 500,00 " << money << TypedOutcome::Read << 4500.0;
    QTest::newRow("trailing separator") << "12." << money << TypedOutcome::Read << 12.0;
    QTest::newRow("trailing comma") << "12," << percent << TypedOutcome::Read << 12.0;
    QTest::newRow("leading separator") << ",5" << money << TypedOutcome::Read << 0.5;
    QTest::newRow("minus zero") << "-0" << percent << TypedOutcome::Read << 0.0;
    QTest::newRow("minus") << "-12,5" << signedReal << TypedOutcome::Read << -12.5;
    QTest::newRow("minus sign") << QString(QChar(0x2212)) + "3" << signedReal << TypedOutcome::Read << -3.0;
    QTest::newRow("plus") << "+7" << percent << TypedOutcome::Read << 7.0;
    // The zero past the second decimal changes nothing, so it does not count against the two
    // decimals allowed. Nor is the comma taken for a separator of thousands, which would give
    // 2500.
    QTest::newRow("trailing zeros past the decimals") << "2,500" << money << TypedOutcome::Read << 2.5;
    QTest::newRow("whole with zero fraction") << "100,0" << percent << TypedOutcome::Read << 100.0;

    // An exponent is refused unless the range asks for it with withExponent(), as the coordinate
    // range below does.
    QTest::newRow("exponent") << "1e3" << money << TypedOutcome::NotNumber << 0.0;
    // Where a field takes an exponent: after a number without group blanks.
    const NumberRange coordinate = NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals).withExponent();
    QTest::newRow("exponent taken") << "1e3" << coordinate << TypedOutcome::Read << 1000.0;
    QTest::newRow("exponent after a comma") << "2,5E-2" << coordinate << TypedOutcome::Read << 0.025;
    QTest::newRow("exponent with signs") << "-1.5e+3" << coordinate << TypedOutcome::Read << -1500.0;
    QTest::newRow("exponent with a minus sign") << QString("1e" + QString(QChar(0x2212)) + "3") << coordinate
                                                << TypedOutcome::Read << 0.001;
    QTest::newRow("exponent of a whole") << "1,5e3" << NumberRange::whole(0, 10000).withExponent() << TypedOutcome::Read
                                         << 1500.0;
    // Decimals are counted in the resulting number, not in the digits typed: 1,25e1 is 12.5 with
    // one decimal and fits, while 1e-3 in the next row is 0.001 with three and does not fit two.
    QTest::newRow("exponent moves the decimals") << "1,25e1" << NumberRange::real(0, 100, 1).withExponent()
                                                 << TypedOutcome::Read << 12.5;
    QTest::newRow("exponent makes decimals") << "1e-3" << NumberRange::real(0, 100, 2).withExponent()
                                             << TypedOutcome::TooManyDecimals << 0.001;
    // The same digits are read without the blank: grouping and an exponent exclude each other.
    QTest::newRow("exponent after groups") << "1 000e3" << coordinate << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("exponent without digits") << "1e" << coordinate << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("exponent alone") << "e3" << coordinate << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("two exponents") << "1e3e3" << coordinate << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("exponent inf") << "inf" << coordinate << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("exponent past the bound") << "1e12" << coordinate << TypedOutcome::OutOfRange << 1e12;
    // The number is too large for a double, but it is written correctly, so it is refused for its
    // size and not as something that is no number.
    QTest::newRow("exponent past a double") << "1e400" << coordinate << TypedOutcome::OutOfRange << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("empty") << "" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("blank") << "  " << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("empty cell") << "" << cell << TypedOutcome::Empty << 0.0;
    QTest::newRow("word") << "abc" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("inf") << "inf" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("nan") << "nan" << money << TypedOutcome::NotNumber << 0.0;
    // With both separators in one text it is not guessed which of them marks the decimals.
    QTest::newRow("both separators") << "1,234.50" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("two commas") << "1,2,3" << money << TypedOutcome::NotNumber << 0.0;
    // A blank separates thousands only where exactly three digits follow it; before the first
    // blank there may be one to three, which the next row passes with four.
    QTest::newRow("group of two") << "12 34" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("first group of four") << "1234 567" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("two blanks") << "1  234" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("blank in the fraction") << "1,2 3" << money << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("sign alone") << "-" << signedReal << TypedOutcome::NotNumber << 0.0;
    QTest::newRow("separator alone") << "," << money << TypedOutcome::NotNumber << 0.0;

    QTest::newRow("past the bound") << "1000000000000000" << money << TypedOutcome::OutOfRange << 1e15;
    QTest::newRow("percent past 100") << "150" << percent << TypedOutcome::OutOfRange << 150.0;
    QTest::newRow("negative price") << "-3" << money << TypedOutcome::OutOfRange << -3.0;
    QTest::newRow("digits past a double") << QString(400, QLatin1Char('9')) << money << TypedOutcome::OutOfRange << 0.0;
    // A whole range gives NotWhole for a fraction, not TooManyDecimals, so that the person is told
    // what kind of number is wanted.
    QTest::newRow("fraction of a whole") << "3500,5" << NumberRange::whole(0, 100000) << TypedOutcome::NotWhole << 3500.5;
    // Read as 1.234 and refused for its three decimals. A person who meant one thousand gets a
    // message instead of a wrong price.
    QTest::newRow("three decimals of money") << "1,234" << money << TypedOutcome::TooManyDecimals << 1.234;
}

void TestTypedNumber::readsAsWritten()
{
    QFETCH(QString, text);
    QFETCH(NumberRange, range);
    QFETCH(TypedOutcome, outcome);
    QFETCH(double, value);
    const brv::TypedNumber read = brv::readTypedNumber(text, range);
    QCOMPARE(read.outcome, outcome);
    // The value is compared only when the text was read; the numbers in the refused rows are never
    // checked.
    if (outcome == TypedOutcome::Read) {
        QCOMPARE(read.value, value);
        // QCOMPARE takes -0 and 0 as equal, so the sign needs a check of its own. A lost sign
        // matters for the text shown later, which would otherwise carry a minus.
        QVERIFY(!(read.value == 0 && std::signbit(read.value))); // -0 is read as 0
    }
}

void TestTypedNumber::refusalsNameFieldAndRange()
{
    const NumberRange percent = NumberRange::real(0, 100, 1);
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Скидка, %"), QStringLiteral("150"), percent, TypedOutcome::OutOfRange),
             QStringLiteral("«Скидка, %»: «150» вне допустимых пределов. Допустимо число от 0 до 100."));
    // The previous value is passed by pointer: given, it adds a second line to the message; left
    // out, as in the call above, the message ends with the range.
    const QString kept = QStringLiteral("15,0");
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Скидка, %"), QStringLiteral("abc"), percent, TypedOutcome::NotNumber, &kept),
             QStringLiteral("«Скидка, %»: «abc» не число (пишите цифры, дробную часть через запятую, тысячи можно "
                            "отделять пробелом: 1 234,5). Допустимо число от 0 до 100.\nОставлено прежнее значение: 15,0."));
    const QString nbsp(QChar(0xA0));
    // The bounds in a message are grouped by no-break spaces, so a number is not split at a line's
    // end; the typed text is repeated as it was typed.
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Ширина, мм"), QStringLiteral("3500,5"), NumberRange::whole(0, 100000),
                                     TypedOutcome::NotWhole),
             QString("«Ширина, мм»: «3500,5» не целое число. Допустимо целое число от 0 до 100" + nbsp + "000."));
    // The upper bound shown here, 999 999 999,99, is kMostTypedValue written with the range's two
    // decimals.
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Цена (у.е.)"), QStringLiteral("1,234"),
                                     NumberRange::real(0, brv::kMostTypedValue, 2), TypedOutcome::TooManyDecimals),
             QString("«Цена (у.е.)»: в «1,234» больше 2 знаков после запятой. Допустимо число от 0 до 999" + nbsp + "999"
                     + nbsp + "999,99."));
    const QString empty = QStringLiteral("");
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Колич."), QString(), NumberRange::real(-5, 5, 6), TypedOutcome::NotNumber,
                                     &empty),
             QStringLiteral("«Колич.»: значение не введено. Допустимо число от -5 до 5.\nОставлено прежнее значение: пусто."));
    // An outcome of Read gives no message, so the function may be called without asking for the
    // outcome first.
    QVERIFY(brv::typedNumberRefusal(QStringLiteral("x"), QStringLiteral("1"), percent, TypedOutcome::Read).isEmpty());
}

void TestTypedNumber::refusalsInTheFieldsOwnWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("said"); // "own:<which>" for the field's words, else the gate's start
    QTest::newRow("word") << "abc" << false << "own:not a number";
    QTest::newRow("nothing") << "" << false << "own:not a number";
    QTest::newRow("under the least") << "-5" << false << "own:below";
    QTest::newRow("over the largest") << "1 500,5" << false << "own:above";
    // The sign decides which of the two texts is used, also for a number of 29 digits: below for
    // the negative one, above for the other.
    QTest::newRow("digits past a double, negative") << "-99999999999999999999999999999" << false << "own:below";
    QTest::newRow("digits past a double") << "99999999999999999999999999999" << false << "own:above";
    // The field has no words for a fraction, so the gate's own sentence is expected, and only its
    // start is compared.
    QTest::newRow("a fraction where a whole number goes") << "1,5" << true << "«Размер»: «1,5» не целое число";
}

// A field with words of its own says them where it has them, as they stand, and the gate's
// words where it has none.
void TestTypedNumber::refusalsInTheFieldsOwnWords()
{
    QFETCH(QString, typed);
    QFETCH(bool, whole);
    QFETCH(QString, said);
    const NumberRange range = whole ? NumberRange::whole(0, 1000) : NumberRange::real(0, 1000, 2);
    brv::RefusalWords words;
    words.title = QStringLiteral("Ошибка");
    words.notNumber = QStringLiteral("own:not a number");
    words.belowMinimum = QStringLiteral("own:below");
    words.aboveMaximum = QStringLiteral("own:above");
    const brv::TypedNumber read = brv::readTypedNumber(typed, range);
    QVERIFY(!read.read());
    // The null pointer stands for no previous value; the field's own words are the last argument.
    const QString message = brv::typedNumberRefusal(QStringLiteral("Размер"), typed, range, read.outcome, nullptr, words);
    if (said.startsWith(QLatin1String("own:")))
        QCOMPARE(message, said);
    else
        QVERIFY2(message.startsWith(said), qPrintable(message));
    // Without words of its own for a side, the gate says it.
    words.belowMinimum.clear();
    // An empty text in RefusalWords means that the field has nothing to say for that side. The
    // rows out of range are asked again and must now get a sentence that starts with the field's
    // name.
    words.aboveMaximum.clear();
    if (read.outcome == TypedOutcome::OutOfRange)
        QVERIFY2(brv::typedNumberRefusal(QStringLiteral("Размер"), typed, range, read.outcome, nullptr, words)
                     .startsWith(QStringLiteral("«Размер»: ")),
                 qPrintable(message));
}

void TestTypedNumber::shownAndStored_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("money") << 1234.5 << 2 << "1234,50" << "1234.5";
    // With -1 decimals the number gets as many as it needs; with 2, as in the row above, zeros
    // fill the places.
    QTest::newRow("whole") << 5000.0 << -1 << "5000" << "5000";
    // Qt's default format keeps six significant digits and would turn this number into an
    // exponent, which a field would then refuse to read back.
    QTest::newRow("seven digits, not 1.23457e+06") << 1234567.0 << -1 << "1234567" << "1234567";
    QTest::newRow("fraction") << 0.1 << -1 << "0,1" << "0.1";
    QTest::newRow("small") << 0.00001 << -1 << "0,00001" << "0.00001";
    QTest::newRow("minus zero") << -0.0 << 2 << "0,00" << "0";
    // The two texts differ on purpose of use: on the screen the number rounds to zero and loses
    // its minus, while the stored text keeps -0.001 in full.
    QTest::newRow("tiny negative rounded to zero") << -0.001 << 2 << "0,00" << "-0.001";
    QTest::newRow("negative") << -12.5 << 1 << "-12,5" << "-12.5";
}

void TestTypedNumber::shownAndStored()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QCOMPARE(brv::typedNumberText(value, decimals), shown);
    QCOMPARE(brv::storedNumberText(value), stored);
    // What is shown is read back as the number (to its decimals).
    double back = 0;
    QVERIFY(brv::parseTypedNumber(shown, &back));
    // The number read back is compared through its text, not with the original: -0.001 is shown as
    // 0,00 and comes back as 0, which is right to its two decimals.
    QCOMPARE(brv::typedNumberText(back, decimals), shown);
}

void TestTypedNumber::formulas_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("script");  // what the engine reads; empty when refused
    QTest::addColumn<QString>("refusal"); // the start of the refusal
    const QString twofold = QStringLiteral("Запятая на ");
    // A decimal comma where no comma separates.
    QTest::newRow("decimal comma") << "A*0,1" << "A*0.1" << "";
    QTest::newRow("a number alone") << "262,5" << "262.5" << "";
    QTest::newRow("points stay") << "E*0.25/100" << "E*0.25/100" << "";
    QTest::newRow("several numbers") << "(A+B)*1,5 + 2,25" << "(A+B)*1.5 + 2.25" << "";
    QTest::newRow("grouping parentheses") << "(A*1,5+2)/2" << "(A*1.5+2)/2" << "";
    // The inner parentheses only group, so their comma is decimal although a call stands around
    // them. The comma followed by a blank belongs to the call and stays.
    QTest::newRow("grouping inside a call") << "Math.max((A*0,1), 500)" << "Math.max((A*0.1), 500)" << "";
    QTest::newRow("a condition") << "W > 600 ? W/2-1,5 : W-4" << "W > 600 ? W/2-1.5 : W-4" << "";
    // A name before a parenthesis usually makes a call, but after if it is a condition, where no
    // comma separates.
    QTest::newRow("a condition's parentheses") << "if (W > 1,5) 2" << "if (W > 1.5) 2" << "";
    // A comma that separates: a call's arguments, an array's elements.
    QTest::newRow("arguments") << "Math.max(1000,2000)" << "Math.max(1000,2000)" << "";
    QTest::newRow("arguments with a blank") << "Math.max(A, 2)" << "Math.max(A, 2)" << "";
    QTest::newRow("arguments next to a name") << "Math.max(A,2)" << "Math.max(A,2)" << "";
    QTest::newRow("a quotient and a bound") << "Math.min(S/2,600)" << "Math.min(S/2,600)" << "";
    QTest::newRow("a clamp") << "Math.max(S-32,0)" << "Math.max(S-32,0)" << "";
    QTest::newRow("a power") << "Math.pow(S/1000,2)" << "Math.pow(S/1000,2)" << "";
    // The first two commas lie inside calls; the last comes after the outer call has closed, so it
    // is decimal again. The walk has to keep track of what each parenthesis opened.
    QTest::newRow("nested calls") << "Math.max(Math.min(S,600),100)*1,5" << "Math.max(Math.min(S,600),100)*1.5" << "";
    QTest::newRow("an array") << "[600,800]" << "[600,800]" << "";
    QTest::newRow("an array's element") << "[600,800][1]*0,5" << "[600,800][1]*0.5" << "";
    QTest::newRow("a run in an array") << "[1,2,3]" << "[1,2,3]" << "";
    // A parenthesis right after a closing one is a call as well, so the second comma separates.
    QTest::newRow("a call of a call") << "f(1)(2,5)" << "f(1)(2,5)" << "";
    // Left to the script.
    QTest::newRow("digits of a name") << "Math.min(A1,2)" << "Math.min(A1,2)" << "";
    QTest::newRow("after a point") << "f(1.5,2)" << "f(1.5,2)" << "";
    QTest::newRow("a Cyrillic name") << "Ширина1,5" << "Ширина1,5" << "";
    QTest::newRow("a blank after the comma") << "A*0, 1" << "A*0, 1" << "";
    QTest::newRow("quoted texts") << "'1,5' + \"2,5\" + 1,5" << "'1,5' + \"2,5\" + 1.5" << "";
    // The escaped quote does not end the text. Were it taken as the end, the first 1,5 would be
    // changed and the second left alone.
    QTest::newRow("an escaped quote") << "'a\\'1,5' + 1,5" << "'a\\'1,5' + 1.5" << "";
    QTest::newRow("a comma in a quoted call") << "'Math.max(0,1)' + 0,5" << "'Math.max(0,1)' + 0.5" << "";
    // Comments are left as typed and change nothing of what follows.
    QTest::newRow("a quote in a line comment") << "// ширина 5'\nA*0,5" << "// ширина 5'\nA*0.5" << "";
    QTest::newRow("a call opened in a comment") << "/* f( */ A*0,5" << "/* f( */ A*0.5" << "";
    QTest::newRow("a comma in a comment") << "A*2 // 1,5" << "A*2 // 1,5" << "";
    QTest::newRow("a comment in a call") << "Math.max(A, /* 0,5 */ 2)" << "Math.max(A, /* 0,5 */ 2)" << "";
    // A line comment ends at the line break, so the comma after it is converted again.
    QTest::newRow("a comment at the line's end") << "Math.max(A,2) // 'x\n+ 1,5" << "Math.max(A,2) // 'x\n+ 1.5" << "";
    QTest::newRow("a division is no comment") << "A/2,5" << "A/2.5" << "";
    // Between a condition's '?' and its ':' no comma separates.
    QTest::newRow("a condition in a call") << "Math.max(A > 1 ? 2,5 : 3, 4)" << "Math.max(A > 1 ? 2.5 : 3, 4)" << "";
    QTest::newRow("a lone 0 in a condition") << "Math.max(A>1?0,5:1,2)" << "Math.max(A>1?0.5:1,2)" << "";
    QTest::newRow("after the condition's ':'") << "Math.max(A>1?2:3,4)" << "Math.max(A>1?2:3,4)" << "";
    // Both conditions are open at 1,5, which makes it a fraction. Two colons close them one after
    // the other, so 3,4 are arguments of f: conditions have to be counted, not just flagged.
    QTest::newRow("nested conditions") << "f(A?B?1,5:2:3,4)" << "f(A?B?1.5:2:3,4)" << "";
    QTest::newRow("a quoted colon") << "f(A?':':1,5)" << "f(A?':':1,5)" << "";
    QTest::newRow("an object's fields") << "({a:1,b:2}).b" << "({a:1,b:2}).b" << "";
    // Read either way: refused.
    QTest::newRow("a Math call with blanks at its point") << "Math . round(A*1,5)" << "" << twofold;
    // The name only ends in Math, so nothing is known about how many arguments it takes, and the
    // comma is left as a separator.
    QTest::newRow("a name ending in Math") << "MyMath.round(A*1,5)" << "MyMath.round(A*1,5)" << "";
    // 0,1 looks like a fraction, yet max could take it as two arguments. Other numbers before a
    // comma pass as arguments, but a lone 0 is refused, since either reading is likely and a wrong
    // one would change the size silently.
    QTest::newRow("a lone 0 before a separating comma") << "Math.max(A*0,1,500)" << "" << twofold;
    QTest::newRow("a lone 0 with blanks around") << "Math.max( A*0,1 , 500 )" << "" << twofold;
    QTest::newRow("a lone 0 in an array") << "[0,5]" << "" << twofold;
    // Outside a call or an array a comma would be decimal, but a number cannot have two, so the
    // run is refused.
    QTest::newRow("a run of commas") << "1,2,3" << "" << twofold;
    QTest::newRow("a run in parentheses") << "A*(1,2,3)" << "" << twofold;
    QTest::newRow("one argument taken, two given") << "Math.round(A*1,5)" << "" << twofold;
    // Math.pow takes two arguments and the comma in 2,5 makes a third, which is a sign that a
    // fraction may have been meant.
    QTest::newRow("two arguments taken, three given") << "Math.pow(S,2,5)" << "" << twofold;
}

void TestTypedNumber::formulas()
{
    QFETCH(QString, formula);
    QFETCH(QString, script);
    QFETCH(QString, refusal);
    const brv::FormulaScript read = brv::formulaScript(formula);
    if (refusal.isEmpty()) {
        // The problem text is printed when an accepted formula is refused, so a failing row shows
        // why.
        QVERIFY2(read.read(), qPrintable(read.problem));
        QCOMPARE(read.script, script);
    } else {
        QVERIFY(!read.read());
        QVERIFY2(read.problem.startsWith(refusal), qPrintable(read.problem));
    }
}

// The refusal names the comma's place by its character and the text around it.
void TestTypedNumber::formulaRefusalNamesThePlace()
{
    // Places are counted from 1: the comma after A*0 is the 13th character. The formula is short
    // enough to be quoted whole, without an ellipsis.
    QCOMPARE(brv::formulaScript(QStringLiteral("Math.max(A*0,1,500)")).problem,
             QStringLiteral("Запятая на 13-м знаке («Math.max(A*0,1,500)») читается двояко: «0,1» может быть и дробью, и "
                            "двумя аргументами. Дробную часть пишите через точку (0.1), а аргументы разделяйте запятой с "
                            "пробелом (0, 1)"));
    const QString ellipsis(QChar(0x2026));
    // The comma is the 26th character and the quotation starts 12 characters before it, hence the
    // cut inside Math. The ellipsis stands only on the side where text was left out.
    QCOMPARE(brv::formulaScript(QStringLiteral("(W-32)/2 + Math.round(H*2,5) + 100500")).problem,
             QString("Запятая на 26-м знаке («" + ellipsis + "th.round(H*2,5) + 100500») читается двояко: «Math.round» "
                     "берет один аргумент, а с этой запятой их больше. Дробную часть пишите через точку (2.5), а "
                     "аргументы разделяйте запятой с пробелом (2, 5)"));
}

void TestTypedNumber::storedBounds()
{
    // Stored limits are texts with a decimal point, and blanks around them are ignored.
    const NumberRange both = brv::storedBoundsRange(QStringLiteral("300"), QStringLiteral(" 2400.5 "), 6);
    QCOMPARE(both.minimum, 300.0);
    QCOMPARE(both.maximum, 2400.5);
    // A limit that is missing or is no number leaves its side open, which means capped at
    // kMostTypedValue with the matching sign.
    const NumberRange none = brv::storedBoundsRange(QString(), QStringLiteral("abc"), 0);
    QCOMPARE(none.minimum, -brv::kMostTypedValue);
    QCOMPARE(none.maximum, brv::kMostTypedValue);
    QCOMPARE(none.decimals, 0);
    // Zero on both sides stands for no limits at all and not for a range that takes only 0. A zero
    // on one side alone, as in the next range, is a real limit.
    const NumberRange zeros = brv::storedBoundsRange(QStringLiteral("0"), QStringLiteral("0"), 6);
    QCOMPARE(zeros.minimum, -brv::kMostTypedValue);
    QCOMPARE(zeros.maximum, brv::kMostTypedValue);
    const NumberRange lower = brv::storedBoundsRange(QStringLiteral("0"), QString(), 6);
    QCOMPARE(lower.minimum, 0.0);
    // Equal limits take that one value.
    const NumberRange one = brv::storedBoundsRange(QStringLiteral("300"), QStringLiteral("300"), 6);
    QCOMPARE(brv::readTypedNumber(QStringLiteral("300"), one).outcome, TypedOutcome::Read);
    QCOMPARE(brv::readTypedNumber(QStringLiteral("301"), one).outcome, TypedOutcome::OutOfRange);
    QCOMPARE(brv::readTypedNumber(QStringLiteral("299,5"), one).outcome, TypedOutcome::OutOfRange);
}

// A side without a limit is capped at what a typed number goes to, and a refusal by the cap
// says so; a refusal by a limit of the field's own does not.
void TestTypedNumber::capIsSaid()
{
    const QString nbsp(QChar(0xA0));
    const QString most = QString("999" + nbsp + "999" + nbsp + "999,99");
    const NumberRange none = brv::storedBoundsRange(QString(), QString(), 2);
    // The typed number passes the cap of 999 999 999,99 by a fraction over nothing, and only the
    // side that it passed is explained, though both sides are open.
    QCOMPARE(brv::typedNumberRefusal(QStringLiteral("Ширина"), QStringLiteral("1 000 000 000"), none, TypedOutcome::OutOfRange),
             QString("«Ширина»: «1 000 000 000» вне допустимых пределов. Допустимо число от -" + most + " до " + most
                     + ". Верхний предел не задан, и число ограничено наибольшим вводимым: " + most + "."));
    const NumberRange fromZero = brv::storedBoundsRange(QStringLiteral("0"), QString(), 2);
    // The lower limit 0 was given, so the refusal of -5 needs no further words; the missing upper
    // one is explained in the two checks that follow.
    QVERIFY(brv::typedNumberCapNote(QStringLiteral("-5"), fromZero).isEmpty());
    QVERIFY(brv::typedNumberCapNote(QStringLiteral("1e12"), fromZero.withExponent()).startsWith(QStringLiteral("Верхний предел")));
    QVERIFY(brv::typedNumberCapNote(QString(400, QLatin1Char('9')), fromZero).startsWith(QStringLiteral("Верхний предел")));
    const NumberRange toFive = brv::storedBoundsRange(QString(), QStringLiteral("500"), 2);
    QVERIFY(brv::typedNumberCapNote(QStringLiteral("600"), toFive).isEmpty());
    QCOMPARE(brv::typedNumberCapNote(QStringLiteral("-1 000 000 000"), toFive),
             QString("Нижний предел не задан, и число ограничено наименьшим вводимым: -" + most + "."));
    // The largest value is the same as the cap, but this range was set so by its field. The note
    // must therefore depend on the limit having been left out, not on the number it equals.
    QVERIFY(brv::typedNumberCapNote(QStringLiteral("1 000 000 000"), NumberRange::real(0, brv::kMostTypedValue, 2)).isEmpty());
}

// Runs without an application object, so the functions under test must not come to need one.
QTEST_APPLESS_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
