#include "common/typednumber.h"

#include <QLocale>
#include <QRegularExpression>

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
bool splitNumber(const QString &typed, bool *negative, QString *whole, QString *fraction)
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

bool parseTypedNumber(const QString &text, double *value, int *decimals)
{
    bool negative = false;
    QString whole, fraction;
    if (!splitNumber(text, &negative, &whole, &fraction))
        return false;
    bool ok = false;
    const QString c = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                      + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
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
        *decimals = fraction.size();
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
    if (!parseTypedNumber(text, &value, &decimals)) {
        // Digits past what a double holds are a number all the same, only far out of range.
        static const QRegularExpression digits(QStringLiteral("^\\s*[-+\\x{2212}]?[0-9]+\\s*$"));
        result.outcome = digits.match(text).hasMatch() ? TypedOutcome::OutOfRange : TypedOutcome::NotNumber;
        return result;
    }
    if (value < range.minimum || value > range.maximum)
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
    bool ok = false;
    const double least = QLocale::c().toDouble(minimum.trimmed(), &ok);
    if (ok && std::isfinite(least))
        range.minimum = least;
    const double most = QLocale::c().toDouble(maximum.trimmed(), &ok);
    if (ok && std::isfinite(most))
        range.maximum = most;
    // Limits that leave no room between them (both 0, as guides written without limits hold
    // them) limit nothing.
    if (range.maximum <= range.minimum)
        return NumberRange::real(-kMostTypedValue, kMostTypedValue, decimals);
    return range;
}

QString numberRangeText(const NumberRange &range)
{
    return QStringLiteral("%1 от %2 до %3")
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
    bool below = false;
    if (parseTypedNumber(text, &value))
        below = value < range.minimum;
    else // digits past what a double holds: the sign tells the side
        below = text.trimmed().startsWith(QLatin1Char('-')) || text.trimmed().startsWith(QChar(0x2212));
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

QString formulaWithDecimalPoints(const QString &formula)
{
    // Digits, a comma, digits: not inside a name or after a point (1.5,2), not part of a run
    // of such commas (1,2,3).
    static const QRegularExpression decimal(QStringLiteral("(?<![\\w.])(?<!\\d,)(\\d+),(\\d+)(?![\\w.]|,\\d)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    QString plain;
    QChar quote;
    const auto flush = [&]() {
        out += QString(plain).replace(decimal, QStringLiteral("\\1.\\2"));
        plain.clear();
    };
    for (int i = 0; i < formula.size(); ++i) {
        const QChar c = formula.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == QLatin1Char('\\') && i + 1 < formula.size())
                out += formula.at(++i);
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            flush();
            quote = c;
            out += c;
        } else {
            plain += c;
        }
    }
    flush();
    return out;
}

} // namespace brv
