#include "common/typednumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>

namespace brv {

namespace {

bool isGroupBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x20 || u == 0xA0 || u == 0x202F || u == 0x2009;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text split into sign, whole digits and fraction digits; false when it is no number.
bool splitNumber(const QString &typed, bool *negative, QString *whole, QString *fraction, QString *exponent = nullptr)
{
    const QString text = typed.trimmed();
    int i = 0;
    const int n = text.size();
    *negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QChar(0x2212))) {
        *negative = true;
        ++i;
    } else if (i < n && text.at(i) == QLatin1Char('+')) {
        ++i;
    }
    // Whole part: digit groups, blanks only between groups of three after the first.
    int group = 0;
    bool grouped = false;
    while (i < n) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            whole->append(c);
            ++group;
            ++i;
        } else if (isGroupBlank(c)) {
            // A blank stands between two digits and ends a group of one to three digits
            // (three after the first).
            if (group == 0 || group > 3 || (grouped && group != 3) || i + 1 >= n || !isDigit(text.at(i + 1)))
                return false;
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return false;
    if (i < n && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.'))) {
        ++i;
        while (i < n && isDigit(text.at(i)))
            fraction->append(text.at(i++));
    }
    // An exponent only after a number without group blanks: "1 000e3" is no number.
    if (exponent && !grouped && i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))
        && (!whole->isEmpty() || !fraction->isEmpty())) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+') || text.at(i) == QChar(0x2212))) {
            exponent->append(text.at(i) == QLatin1Char('+') ? QLatin1Char('+') : QLatin1Char('-'));
            ++i;
        }
        const int digits = i;
        while (i < n && isDigit(text.at(i)))
            exponent->append(text.at(i++));
        if (i == digits)
            return false;
    }
    return i == n && (!whole->isEmpty() || !fraction->isEmpty());
}

// A number with blanks between thousands and a decimal comma, for messages.
QString groupedText(double value)
{
    QString text = typedNumberText(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    int end = text.indexOf(QLatin1Char(','));
    if (end < 0)
        end = text.size();
    for (int at = end - 3; at > 0; at -= 3)
        text.insert(at, QChar(0xA0));
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

bool parseTypedNumber(const QString &text, double *value, int *decimals, bool exponent)
{
    bool negative = false;
    QString whole, fraction, power;
    if (!splitNumber(text, &negative, &whole, &fraction, exponent ? &power : nullptr))
        return false;
    bool ok = false;
    QString c = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    int shift = 0; // the exponent, as far as it moves the digits after the comma
    if (!power.isEmpty()) {
        c += QLatin1Char('e') + power;
        shift = qBound(-400, power.toInt(), 400);
    }
    double parsed = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if (negative)
        parsed = -parsed;
    if (value)
        *value = parsed + 0.0; // -0 is 0
    if (decimals) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        *decimals = qMax(0, int(fraction.size()) - shift);
    }
    return true;
}

TypedNumber readTypedNumber(const QString &text, const NumberRange &range)
{
    TypedNumber result;
    if (text.trimmed().isEmpty()) {
        result.outcome = range.emptyAllowed ? TypedOutcome::Empty : TypedOutcome::NotNumber;
        return result;
    }
    double value = 0;
    int decimals = 0;
    if (!parseTypedNumber(text, &value, &decimals, range.exponent)) {
        // Digits past what a double holds are a number all the same, only far out of range; so
        // is an exponent past it ("1e400").
        static const QRegularExpression digits(QStringLiteral("^\\s*[-+\\x{2212}]?[0-9]+\\s*$"));
        bool negative = false;
        QString whole, fraction, power;
        const bool beyond = digits.match(text).hasMatch()
                            || (range.exponent && splitNumber(text, &negative, &whole, &fraction, &power));
        result.outcome = beyond ? TypedOutcome::OutOfRange : TypedOutcome::NotNumber;
        return result;
    }
    if (!range.holds(value))
        result.outcome = TypedOutcome::OutOfRange;
    else if (decimals > range.decimals)
        result.outcome = range.decimals == 0 ? TypedOutcome::NotWhole : TypedOutcome::TooManyDecimals;
    else
        result.outcome = TypedOutcome::Read;
    result.value = value;
    return result;
}

NumberRange storedBoundsRange(const QString &minimum, const QString &maximum, int decimals)
{
    NumberRange range = NumberRange::real(-kMostTypedValue, kMostTypedValue, decimals);
    range.lowerCapped = range.upperCapped = true;
    bool leastRead = false, mostRead = false;
    const double least = QLocale::c().toDouble(minimum.trimmed(), &leastRead);
    const double most = QLocale::c().toDouble(maximum.trimmed(), &mostRead);
    leastRead = leastRead && std::isfinite(least);
    mostRead = mostRead && std::isfinite(most);
    // Both limits 0, as guides written without limits hold them, limit nothing.
    if (leastRead && mostRead && least == 0 && most == 0)
        return range;
    if (leastRead) {
        range.minimum = least;
        range.lowerCapped = false;
    }
    if (mostRead) {
        range.maximum = most;
        range.upperCapped = false;
    }
    return range;
}

namespace {

// The value a text refused as out of range stands for, read as its field reads it (an
// exponent where the field takes one); digits past what a double holds are infinitely far on
// the side of their sign. Nothing (false) for a text of no digits.
bool outOfRangeValue(const QString &text, const NumberRange &range, double *value)
{
    if (parseTypedNumber(text, value, nullptr, range.exponent))
        return true;
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    const bool negative = digits.at(0) == QLatin1Char('-') || digits.at(0) == QChar(0x2212);
    *value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
}

} // namespace

QString typedNumberCapNote(const QString &text, const NumberRange &range)
{
    if (!range.lowerCapped && !range.upperCapped)
        return QString();
    double value = 0;
    if (!outOfRangeValue(text, range, &value))
        return QString();
    if (value > range.maximum && range.upperCapped)
        return QStringLiteral("Верхний предел не задан, и число ограничено наибольшим вводимым: %1.")
            .arg(groupedText(kMostTypedValue));
    if (value < range.minimum && range.lowerCapped)
        return QStringLiteral("Нижний предел не задан, и число ограничено наименьшим вводимым: %1.")
            .arg(groupedText(-kMostTypedValue));
    return QString();
}

QString numberRangeText(const NumberRange &range)
{
    return (range.aboveMinimum ? QStringLiteral("%1 больше %2 и не больше %3") : QStringLiteral("%1 от %2 до %3"))
        .arg(range.decimals == 0 ? QStringLiteral("целое число") : QStringLiteral("число"), groupedText(range.minimum),
             groupedText(range.maximum));
}

QString typedNumberRefusalTitle()
{
    return QStringLiteral("Неверное число");
}

QString typedNumberRefusal(const QString &field, const QString &text, const NumberRange &range, TypedOutcome outcome,
                           const QString *kept)
{
    QString shown = text.trimmed();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    QString why;
    switch (outcome) {
    case TypedOutcome::Read:
        return QString();
    case TypedOutcome::Empty:
    case TypedOutcome::NotNumber:
        why = shown.isEmpty() ? QStringLiteral("значение не введено")
                              : QStringLiteral("«%1» не число (пишите цифры, дробную часть через запятую, "
                                               "тысячи можно отделять пробелом: 1 234,5)")
                                    .arg(shown);
        break;
    case TypedOutcome::NotWhole:
        why = QStringLiteral("«%1» не целое число").arg(shown);
        break;
    case TypedOutcome::TooManyDecimals:
        why = QStringLiteral("в «%1» больше %2 после запятой")
                  .arg(shown, range.decimals == 1 ? QStringLiteral("одного знака")
                                                  : QStringLiteral("%1 знаков").arg(range.decimals));
        break;
    case TypedOutcome::OutOfRange:
        why = QStringLiteral("«%1» вне допустимых пределов").arg(shown);
        break;
    }
    QString message = QStringLiteral("«%1»: %2. Допустимо %3.").arg(field, why, numberRangeText(range));
    if (outcome == TypedOutcome::OutOfRange) {
        const QString cap = typedNumberCapNote(text, range);
        if (!cap.isEmpty())
            message += QLatin1Char(' ') + cap;
    }
    if (kept)
        message += QStringLiteral("\nОставлено прежнее значение: %1.").arg(kept->isEmpty() ? QStringLiteral("пусто") : *kept);
    return message;
}

QString ownRefusalWords(const QString &text, const NumberRange &range, TypedOutcome outcome, const RefusalWords &words)
{
    switch (outcome) {
    case TypedOutcome::Read:
    case TypedOutcome::NotWhole:
    case TypedOutcome::TooManyDecimals:
        return QString();
    case TypedOutcome::Empty:
    case TypedOutcome::NotNumber:
        return words.notNumber;
    case TypedOutcome::OutOfRange:
        break;
    }
    double value = 0;
    const bool below = outOfRangeValue(text, range, &value) && value < range.minimum;
    return below ? words.belowMinimum : words.aboveMaximum;
}

QString typedNumberRefusal(const QString &field, const QString &text, const NumberRange &range, TypedOutcome outcome,
                           const QString *kept, const RefusalWords &words)
{
    const QString own = ownRefusalWords(text, range, outcome, words);
    return own.isEmpty() ? typedNumberRefusal(field, text, range, outcome, kept) : own;
}

QString typedNumberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    value += 0.0;
    QString text;
    if (decimals >= 0) {
        text = QString::number(value, 'f', decimals);
        static const QRegularExpression negativeZero(QStringLiteral("^-[0.]+$"));
        if (negativeZero.match(text).hasMatch())
            text.remove(0, 1); // -0,00 is 0,00
    } else {
        text = storedNumberText(value);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString storedNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    value += 0.0;
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 15);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    return text;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// What an opening bracket of a formula holds: commas that separate (a call's arguments, an
// array's elements) or commas of an expression (grouping parentheses).
struct FormulaBracket
{
    bool separates = false;
    int arity = -1;      // the arguments a Math function takes; -1 when it is no such call
    int nameStart = 0;   // the function's name, for the refusal
    int nameLength = 0;
    int commas = 0;      // the commas directly inside
    int digitComma = -1; // the first comma between digits directly inside
    int questions = 0;   // conditions ("a ? b : c") directly inside still waiting for their ':'
};

int mathArity(const QStringRef &name)
{
    static const struct
    {
        const char *name;
        int arity;
    } functions[] = {{"abs", 1},  {"acos", 1}, {"asin", 1}, {"atan", 1},  {"ceil", 1}, {"cos", 1},
                     {"exp", 1},  {"floor", 1}, {"log", 1}, {"round", 1}, {"sin", 1},  {"sqrt", 1},
                     {"tan", 1},  {"atan2", 2}, {"pow", 2}};
    for (const auto &f : functions)
        if (name == QLatin1String(f.name))
            return f.arity;
    return -1;
}

FormulaBracket openingParenthesis(const QString &formula, int at)
{
    FormulaBracket bracket;
    int end = at;
    while (end > 0 && formula.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return bracket;
    const QChar before = formula.at(end - 1);
    if (before == QLatin1Char(')') || before == QLatin1Char(']')) {
        bracket.separates = true; // f(a)(b), list[i](b)
        return bracket;
    }
    if (!isNameChar(before))
        return bracket;
    int start = end;
    while (start > 0 && isNameChar(formula.at(start - 1)))
        --start;
    if (formula.at(start).isDigit())
        return bracket;
    const QStringRef word = formula.midRef(start, end - start);
    static const char *const keywords[] = {"if",   "while", "switch", "return", "typeof", "void", "case",
                                           "in",   "instanceof", "delete", "do", "else", "throw"};
    for (const char *keyword : keywords)
        if (word == QLatin1String(keyword))
            return bracket;
    bracket.separates = true;
    // "Math.round", also written with blanks around its point ("Math . round").
    int dot = start;
    while (dot > 0 && formula.at(dot - 1).isSpace())
        --dot;
    if (dot == 0 || formula.at(dot - 1) != QLatin1Char('.'))
        return bracket;
    int object = dot - 1;
    while (object > 0 && formula.at(object - 1).isSpace())
        --object;
    if (object >= 4 && formula.midRef(object - 4, 4) == QLatin1String("Math")
        && (object == 4 || !isNameChar(formula.at(object - 5)))) {
        bracket.arity = mathArity(word);
        bracket.nameStart = object - 4;
        bracket.nameLength = end - bracket.nameStart;
    }
    return bracket;
}

// "на 12-м знаке («…A*0,1,500)»)": where a comma of a formula stands.
QString formulaPlace(const QString &formula, int at)
{
    const int from = qMax(0, at - 12);
    const int to = qMin(formula.size(), at + 13);
    QString around = formula.mid(from, to - from);
    if (from > 0)
        around.prepend(QChar(0x2026));
    if (to < formula.size())
        around.append(QChar(0x2026));
    return QStringLiteral("на %1-м знаке («%2»)").arg(at + 1).arg(around);
}

// The refusal of a comma between digits that reads either way, with the two ways of writing
// what it may mean, in the formula's own digits.
QString twofoldComma(const QString &formula, int at, const QString &why)
{
    int from = at;
    while (from > 0 && isDigit(formula.at(from - 1)))
        --from;
    int to = at + 1;
    while (to < formula.size() && isDigit(formula.at(to)))
        ++to;
    const QString whole = formula.mid(from, at - from), fraction = formula.mid(at + 1, to - at - 1);
    return QStringLiteral("Запятая %1 читается двояко: %2. Дробную часть пишите через точку (%3.%4), а аргументы "
                          "разделяйте запятой с пробелом (%3, %4)")
        .arg(formulaPlace(formula, at), why, whole, fraction);
}

} // namespace

FormulaScript formulaScript(const QString &formula)
{
    FormulaScript result;
    result.script = formula;
    // Most formulas hold no comma at all: they are read as they stand, without a scan.
    if (!formula.contains(QLatin1Char(',')))
        return result;
    QVarLengthArray<FormulaBracket, 8> open;
    const int n = formula.size();
    const QChar *s = formula.constData();
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '/':
            // A comment is no program text: its commas, quotes and brackets are left as typed
            // and change nothing of what follows ("// ширина 5'" opens no quote).
            if (i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                while (i + 1 < n && s[i + 1] != QLatin1Char('\n') && s[i + 1] != QLatin1Char('\r'))
                    ++i;
            } else if (i + 1 < n && s[i + 1] == QLatin1Char('*')) {
                const int end = formula.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? n : end + 1;
            }
            break;
        case '(':
            open.append(openingParenthesis(formula, i));
            break;
        case '?':
            if (!open.isEmpty())
                ++open.last().questions;
            break;
        case ':':
            if (!open.isEmpty() && open.last().questions > 0)
                --open.last().questions;
            break;
        case '[':
        case '{': {
            FormulaBracket bracket;
            bracket.separates = true;
            open.append(bracket);
            break;
        }
        case ')':
        case ']':
        case '}':
            if (!open.isEmpty()) {
                const FormulaBracket bracket = open.last();
                open.removeLast();
                if (bracket.arity >= 0 && bracket.digitComma >= 0 && bracket.commas >= bracket.arity) {
                    const QString name = formula.mid(bracket.nameStart, bracket.nameLength);
                    result.problem = twofoldComma(
                        formula, bracket.digitComma,
                        QStringLiteral("«%1» берет %2, а с этой запятой их больше")
                            .arg(name, bracket.arity == 1 ? QStringLiteral("один аргумент") : QStringLiteral("два аргумента")));
                    return result;
                }
            }
            break;
        case ',': {
            if (!open.isEmpty())
                ++open.last().commas;
            if (i == 0 || i + 1 >= n || !isDigit(s[i - 1]) || !isDigit(s[i + 1]))
                break;
            int b = i - 1; // the digits before: s[b] .. s[i - 1]
            while (b > 0 && isDigit(s[b - 1]))
                --b;
            int e = i + 1; // the digits after: s[i + 1] .. s[e - 1]
            while (e < n && isDigit(s[e]))
                ++e;
            const QChar before = b > 0 ? s[b - 1] : QChar();
            const QChar after = e < n ? s[e] : QChar();
            // Digits of a name (A1,2), a number with a point (1.5,2), digits running on into a
            // name or a point: no number of digits and a comma, left as the script reads them.
            if (isNameChar(before) || before == QLatin1Char('.') || isNameChar(after) || after == QLatin1Char('.'))
                break;
            // Between a condition's '?' and its ':' no comma separates ("Math.max(A > 1 ? 2,5 : 3, 4)").
            if (open.isEmpty() || !open.last().separates || open.last().questions > 0) {
                const bool run = (before == QLatin1Char(',') && b >= 2 && isDigit(s[b - 2]))
                                 || (after == QLatin1Char(',') && e + 1 < n && isDigit(s[e + 1]));
                if (run) {
                    result.problem = twofoldComma(
                        formula, i, QStringLiteral("в числах через запятую подряд не видно, какая запятая десятичная"));
                    return result;
                }
                result.script[i] = QLatin1Char('.');
            } else if (i - b == 1 && s[b] == QLatin1Char('0')) {
                result.problem = twofoldComma(formula, i,
                                              QStringLiteral("«0,%1» может быть и дробью, и двумя аргументами")
                                                  .arg(formula.mid(i + 1, e - i - 1)));
                return result;
            } else if (open.last().digitComma < 0) {
                open.last().digitComma = i;
            }
            break;
        }
        default:
            break;
        }
    }
    return result;
}

} // namespace brv
