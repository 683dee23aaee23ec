#pragma once
// Numbers a person types: into a spin box or a line edit of a form or a dialog, a table
// cell, the editor's command line, a prototype parameter, a service formula. A workshop
// writes them the Russian way, "1 234,50": a decimal comma (a point is taken as well) and
// blanks between thousands (a space, the no-break space U+00A0 or the narrow one U+202F,
// which Qt's Russian locale writes itself). Every program reads such a text here and
// nowhere else, whatever locale it runs under, so that a text is either the number written
// or refused with a word naming the field and what it takes, never read as another number
// (the comma taken for a thousands separator, "1,5" read as 0, a key dropped at a bound).
//
// What is a number: an optional sign ("-", "+", or the minus sign U+2212), digits, and
// after a comma or a point the digits of the fraction. Thousands may be separated by single
// blanks in groups of three ("12 500", not "12 50"). "12." is 12 and ",5" is 0.5; "-0" is 0.
// Not numbers: exponents ("1e3"), hexadecimal ("0x10"), "inf", "nan", words, a text with
// both a comma and a point ("1,234.50"), two separators, blanks inside the fraction. Where a
// field has always taken the C library's form (a coordinate of the property dialogs, the
// console's answers, a macro's GetPar), an exponent is read after a number without group
// blanks: "1e3", "2,5E-2", "-1.5e+3".

#include <QString>
#include <QtGlobal>

namespace brv {

// What a field takes: a number from minimum to maximum with at most `decimals` digits after
// the comma (0: whole numbers only). A table cell may be cleared (emptyAllowed); a spin box
// always holds a value.
struct NumberRange
{
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    bool emptyAllowed = false;
    bool exponent = false;     // "1e3" is read as 1000
    bool lowerCapped = false;  // the minimum is no limit of the field's own, only the cap of a
    bool upperCapped = false;  // typed number (-kMostTypedValue, kMostTypedValue)
    // The minimum itself is refused: a rate or a sheet side of 0 would make every result
    // empty or zero, as a negative one would.
    bool aboveMinimum = false;

    static NumberRange whole(double minimum, double maximum) { return {minimum, maximum, 0, false}; }
    static NumberRange real(double minimum, double maximum, int decimals) { return {minimum, maximum, decimals, false}; }
    NumberRange orEmpty() const
    {
        NumberRange range = *this;
        range.emptyAllowed = true;
        return range;
    }
    NumberRange withExponent() const
    {
        NumberRange range = *this;
        range.exponent = true;
        return range;
    }
    NumberRange butMinimum() const
    {
        NumberRange range = *this;
        range.aboveMinimum = true;
        return range;
    }
    bool holds(double value) const
    {
        return value >= minimum && value <= maximum && !(aboveMinimum && value <= minimum);
    }
};

// The bounds of what most fields mean: a count, a size in millimetres or a price is at most
// nine digits before the comma (a price list's largest field, 999 999 999,99).
constexpr double kMostTypedValue = 999999999.99;
// The digits after the comma a real number keeps where the field does not round it (a size,
// a coordinate, a coefficient): all that a double holds.
constexpr int kAnyDecimals = 15;

// A range whose bounds are stored texts, as a prototype's parameter keeps its least and
// largest value: an empty or unreadable bound leaves that side as far as a typed number goes
// (kMostTypedValue, either sign, said as the cap when it refuses); 0 and 0, as guides written
// without limits hold them, bound nothing. Equal bounds (300 and 300) take that one value.
NumberRange storedBoundsRange(const QString &minimum, const QString &maximum, int decimals);

enum class TypedOutcome {
    Read,            // a number within the range
    Empty,           // nothing but blanks, where the field may be cleared
    NotNumber,       // no number as written above
    NotWhole,        // a fraction where the field takes whole numbers
    TooManyDecimals, // more digits after the comma than the field keeps
    OutOfRange,      // a number outside the field's range
};

struct TypedNumber
{
    TypedOutcome outcome = TypedOutcome::NotNumber;
    double value = 0; // the number when Read
    bool read() const { return outcome == TypedOutcome::Read; }
};

// The number a text writes, without a range; false (value untouched) when it is none.
// `decimals`, when given, gets the count of digits after the comma, trailing zeros aside.
// `exponent`: an exponent is read as well.
bool parseTypedNumber(const QString &text, double *value, int *decimals = nullptr, bool exponent = false);

// The text judged against the field's range.
TypedNumber readTypedNumber(const QString &text, const NumberRange &range);

// Why the text was refused, in Russian, naming the field and what it takes; `kept` (when
// given) is the value the field keeps, said at the end ("пусто" for an empty one). Empty for
// Read.
QString typedNumberRefusal(const QString &field, const QString &text, const NumberRange &range,
                           TypedOutcome outcome, const QString *kept = nullptr);
// Where the number is refused only by the cap of a side without a limit of its own, the
// sentence that says so ("Верхний предел не задан, ..."); empty otherwise. typedNumberRefusal ends
// with it; a refusal in words of its own adds it.
QString typedNumberCapNote(const QString &text, const NumberRange &range);
// The title of the message that says it.
QString typedNumberRefusalTitle();

// A field's own words for a refusal, where its window has always said them (a dialog's
// "Необходимо ввести число."): the title of its message and its text for a text that is no
// number, for a number under the field's least value and for one over its largest, each said
// as it stands. A refusal without words of its own (a fraction where a whole number goes, a
// number past a bound the field does not name) is said in the gate's words, under the
// field's title.
struct RefusalWords
{
    QString title;
    QString notNumber;
    QString belowMinimum;
    QString aboveMaximum;
};

// The refusal in the field's words where it has them for the outcome, else the gate's; the
// side of a number out of range is told from the text.
QString typedNumberRefusal(const QString &field, const QString &text, const NumberRange &range,
                           TypedOutcome outcome, const QString *kept, const RefusalWords &words);
// The field's own words for the outcome of that text, or empty where it has none.
QString ownRefusalWords(const QString &text, const NumberRange &range, TypedOutcome outcome,
                        const RefusalWords &words);

// "число от 0 до 999 999 999,99", "целое число от 20 до 9 999": what the field takes.
QString numberRangeText(const NumberRange &range);

// A number as a field shows it, the way its user writes it: a decimal comma, no grouping,
// `decimals` digits after the comma (-1: as many as the value needs, up to 15 significant
// digits). -0 is shown as 0.
QString typedNumberText(double value, int decimals = -1);
// The same with a point, as files and databases have always held numbers ("2.5", "1234567",
// never "1.23457e+06"): what a typed number is stored as.
QString storedNumberText(double value);

// A formula as the script engine reads it. A formula is program text, so a comma in it is
// an argument separator wherever one can stand, and a decimal comma ("A*0,1", "262,5") only
// where none can: the script is the formula with those commas made points, the formula itself
// is never changed. A comma is read by where it stands:
// - outside any brackets, and inside parentheses that group (not a call's: "(A+B*1,5)",
//   "if (W > 1,5)"), and between a condition's '?' and its ':' anywhere ("Math.max(A > 1 ?
//   2,5 : 3, 4)"), a comma between digits with no blank on either side is decimal;
// - inside a call's parentheses ("Math.max(1000,2000)"), an array's or an index's brackets
//   ("[600,800]") and braces, a comma separates;
// - a comma between a name's digits and digits ("A1,2"), after a number with a point
//   ("1.5,2"), before digits running into a name or a point, a comma with a blank beside it,
//   anything in quotes and comments ("// 5'", "/* f( */") are left to the script.
// A comma that could be read either way refuses the formula, naming where it stands: a run of
// digits and commas where a decimal comma is read ("1,2,3": 1.2, 3 or 1, 2.3?), a comma after
// a lone 0 where a comma separates ("Math.max(A*0,1,500)": 0.1 or 0 and 1?), and a comma
// between digits in a call of a Math function given more arguments than it takes
// ("Math.round(A*1,5)").
struct FormulaScript
{
    QString script;  // what the engine evaluates
    QString problem; // why the formula is refused, in Russian, without a closing point; empty
                     // when it is read
    bool read() const { return problem.isEmpty(); }
};
FormulaScript formulaScript(const QString &formula);

} // namespace brv
