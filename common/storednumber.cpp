/*
 * Turns a QVariant taken from a table into a number within the caller's bounds, or into an outcome
 * that tells why it was not. storedWhole() and storedReal() sort the value by its type; text goes
 * through textNumber() first, and fractions meet the rounding rule and the bounds in
 * wholeFromDouble(). The plain helpers ending in Or drop the outcome and hand back a fallback,
 * while StoredRow fetches the cell itself, falls back too and keeps the text of the first refusal.
 * StoredRow holds the query or record by pointer, so that object must outlive it.
 */
#include "common/storednumber.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace brv {

namespace {

// A double already known finite, within the bounds once rounded.
StoredNumber wholeFromDouble(double d, qint64 minimum, qint64 maximum, qint64 *number, Fractions fractions)
{
    // A Double cell comes here straight from storedWhole(), so NaN and infinity are stopped at
    // this point; text was tested in textNumber().
    if (!std::isfinite(d))
        return StoredNumber::NotNumber;
    const double rounded = fractions == Fractions::Truncated ? std::trunc(d) : std::round(d); // half away from zero
    // With Refused, 1.5 rounds to 2, which differs from it, so it is NotNumber; 2.0 stays 2 and
    // passes.
    if (fractions == Fractions::Refused && rounded != d)
        return StoredNumber::NotNumber;
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return StoredNumber::OutOfRange;
    // Converting a double that qint64 cannot hold is undefined, so this cast must stay below the
    // test of the 64-bit range.
    const qint64 n = qint64(rounded);
    // The bounds apply to the rounded number: with a maximum of 10000, 10000.4 is read as 10000,
    // but 10000.5 becomes 10001 and is out of range.
    if (n < minimum || n > maximum)
        return StoredNumber::OutOfRange;
    *number = n;
    return StoredNumber::Read;
}

// Stored text as a number, blanks around it aside: an integer exactly, else a decimal
// number with a point (C locale, as files hold them). Blank text is Empty; "inf", "nan" and
// words are no numbers; digits past what 64 bits hold are a number all the same, only far
// out of range.
StoredNumber textNumber(const QString &stored, bool *integer, qint64 *whole, double *real)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return StoredNumber::Empty;
    bool ok = false;
    // Integers are tried first because a double holds them exactly only up to 2^53:
    // "9007199254740993" would come back as 9007199254740992.
    const qlonglong n = text.toLongLong(&ok);
    if (ok) {
        *integer = true;
        *whole = n;
        return StoredNumber::Read;
    }
    // Fractions, exponents and digits too long for 64 bits get here: "1e3" gives 1000.0, and
    // "9223372036854775808" gives 2^63, which wholeFromDouble() then finds out of range.
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(d)) {
        // A row of digits may be too long even for a double, such as 1 followed by 400 zeros. The
        // pattern tells it from words; "1e999" does not match and is NotNumber.
        static const QRegularExpression digits(QStringLiteral("^[-+]?[0-9]+$"));
        return digits.match(text).hasMatch() ? StoredNumber::OutOfRange : StoredNumber::NotNumber;
    }
    *integer = false;
    *real = d;
    return StoredNumber::Read;
}

} // namespace

StoredNumber storedWhole(const QVariant &value, qint64 minimum, qint64 maximum, qint64 *number, Fractions fractions)
{
    if (value.isNull())
        return StoredNumber::Empty;
    // The switch is on int because Float is a QMetaType value with no counterpart in
    // QVariant::Type.
    switch (int(value.type())) {
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::Bool: {
        const qint64 n = value.toLongLong();
        if (n < minimum || n > maximum)
            return StoredNumber::OutOfRange;
        *number = n;
        return StoredNumber::Read;
    }
    case QVariant::UInt:
    case QVariant::ULongLong: {
        const quint64 n = value.toULongLong();
        // The comparison with the largest qint64 comes first, so that the casts after it cannot
        // wrap: 18446744073709551615 would otherwise turn into -1 and could pass a negative
        // minimum.
        if (n > quint64(std::numeric_limits<qint64>::max()) || qint64(n) < minimum || qint64(n) > maximum)
            return StoredNumber::OutOfRange;
        *number = qint64(n);
        return StoredNumber::Read;
    }
    case QVariant::Double:
    case QMetaType::Float:
        return wholeFromDouble(value.toDouble(), minimum, maximum, number, fractions);
    case QVariant::String: {
        bool integer = false;
        qint64 whole = 0;
        double real = 0;
        const StoredNumber read = textNumber(value.toString(), &integer, &whole, &real);
        if (read != StoredNumber::Read)
            return read;
        // Text such as "2.5" follows the same fraction rule as a stored double; whole text skips
        // the double and keeps all its digits.
        if (!integer)
            return wholeFromDouble(real, minimum, maximum, number, fractions);
        if (whole < minimum || whole > maximum)
            return StoredNumber::OutOfRange;
        *number = whole;
        return StoredNumber::Read;
    }
    default:
        return StoredNumber::NotNumber; // a blob, a date: nothing a number column should hold
    }
}

StoredNumber storedReal(const QVariant &value, double minimum, double maximum, double *number)
{
    if (value.isNull())
        return StoredNumber::Empty;
    double d = 0;
    switch (int(value.type())) {
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::Bool:
    case QVariant::UInt:
    case QVariant::ULongLong:
    case QVariant::Double:
    case QMetaType::Float:
        d = value.toDouble();
        break;
    case QVariant::String: {
        bool integer = false;
        qint64 whole = 0;
        // textNumber() writes d only for text that is not a whole number; for "12" it fills whole
        // and leaves d at 0, so the conversion below is needed.
        const StoredNumber read = textNumber(value.toString(), &integer, &whole, &d);
        if (read != StoredNumber::Read)
            return read;
        if (integer)
            d = double(whole);
        break;
    }
    default:
        return StoredNumber::NotNumber;
    }
    // NaN compares false with both bounds and would pass the range test as a good number, so this
    // test has to come first.
    if (!std::isfinite(d))
        return StoredNumber::NotNumber;
    if (d < minimum || d > maximum)
        return StoredNumber::OutOfRange;
    *number = d;
    return StoredNumber::Read;
}

// Expects the outcome that reading this same value gave; for Read the text is empty.
QString storedNumberProblem(const QVariant &value, StoredNumber outcome, const QString &minimum,
                            const QString &maximum)
{
    QString shown = value.type() == QVariant::ByteArray ? QStringLiteral("(двоичные данные)") : value.toString();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    switch (outcome) {
    case StoredNumber::OutOfRange:
        return QStringLiteral("значение «%1» вне допустимых пределов (от %2 до %3)").arg(shown, minimum, maximum);
    case StoredNumber::NotNumber: {
        // NotNumber covers both a refused fraction and a word. Reading the value again as a real
        // within the widest bounds parts them: "1.5" succeeds and is called not whole, "abc" fails
        // and is called no number.
        double real = 0; // a fraction where a whole number belongs
        if (storedReal(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), &real)
            == StoredNumber::Read)
            return QStringLiteral("значение «%1» не целое число").arg(shown);
        return QStringLiteral("значение «%1» не число").arg(shown);
    }
    case StoredNumber::Empty:
        return QStringLiteral("значение не указано");
    case StoredNumber::Read:
        break;
    }
    return QString();
}

QString storedNumberProblem(const QVariant &value, StoredNumber outcome, qint64 minimum, qint64 maximum)
{
    return storedNumberProblem(value, outcome, QString::number(minimum), QString::number(maximum));
}

int storedIntOr(const QVariant &value, int minimum, int maximum, int fallback)
{
    qint64 n = 0;
    // The narrowing loses nothing, since a value that was Read lies between two int bounds.
    // Fractions are rounded here: 2.5 gives 3.
    return storedWhole(value, minimum, maximum, &n) == StoredNumber::Read ? int(n) : fallback;
}

qint64 storedLongOr(const QVariant &value, qint64 minimum, qint64 maximum, qint64 fallback)
{
    qint64 n = 0;
    return storedWhole(value, minimum, maximum, &n) == StoredNumber::Read ? n : fallback;
}

double storedRealOr(const QVariant &value, double minimum, double maximum, double fallback)
{
    double d = 0;
    // An empty cell and a refused value look the same to the caller, as both give the fallback.
    return storedReal(value, minimum, maximum, &d) == StoredNumber::Read ? d : fallback;
}

QVariant StoredRow::value(int column) const
{
    // Each constructor sets just one of the two pointers, so a null m_query means the row is a
    // record. A query is read at its current row.
    return m_query ? m_query->value(column) : m_record->value(column);
}

QVariant StoredRow::value(const QString &column) const
{
    // A name the row does not have gives an invalid QVariant, which counts as Empty: the caller
    // gets the fallback and no problem is noted.
    return m_query ? m_query->value(column) : m_record->value(column);
}

QString StoredRow::columnName(int column) const
{
    const QString name = m_query ? m_query->record().fieldName(column) : m_record->fieldName(column);
    // A nameless column is shown by its position counted from one, so index 0 appears as "1".
    return name.isEmpty() ? QString::number(column + 1) : name;
}

void StoredRow::note(int index, const QString &column, const QString &problem)
{
    // Later refusals in the row are not recorded, so problem() keeps naming the first. An index
    // below 0 means that the caller gave the column by name.
    if (m_problem.isEmpty())
        m_problem = QStringLiteral("таблица «%1», столбец «%2»: %3")
                        .arg(m_table ? QString::fromUtf8(m_table) : m_tableName, index < 0 ? column : columnName(index), problem);
}

qint64 StoredRow::takeWhole(const QVariant &value, int index, const QString &column, qint64 minimum, qint64 maximum,
                            qint64 fallback, Fractions fractions)
{
    qint64 number = fallback;
    const StoredNumber outcome = storedWhole(value, minimum, maximum, &number, fractions);
    if (outcome == StoredNumber::Read)
        return number;
    // An empty cell is no refusal: it gives the fallback and leaves refused() as it was. The
    // fallback itself is not held to the bounds, so it may be a mark outside them.
    if (outcome != StoredNumber::Empty)
        note(index, column, storedNumberProblem(value, outcome, minimum, maximum));
    return fallback;
}

double StoredRow::takeReal(const QVariant &value, int index, const QString &column, double minimum, double maximum,
                           double fallback)
{
    double number = fallback;
    const StoredNumber outcome = storedReal(value, minimum, maximum, &number);
    if (outcome == StoredNumber::Read)
        return number;
    // Seventeen significant digits tell any two doubles apart, so the message shows the bound
    // really compared: 0.1 appears as 0.10000000000000001.
    if (outcome != StoredNumber::Empty)
        note(index, column, storedNumberProblem(value, outcome, QLocale::c().toString(minimum, 'g', 17),
                                                QLocale::c().toString(maximum, 'g', 17)));
    return fallback;
}

int StoredRow::whole(int column, int minimum, int maximum, int fallback, Fractions fractions)
{
    // The result fits an int, because the bounds and the fallback are ints themselves. The empty
    // name goes unused, as note() looks the column up by its index.
    return int(takeWhole(value(column), column, QString(), minimum, maximum, fallback, fractions));
}

int StoredRow::whole(const QString &column, int minimum, int maximum, int fallback, Fractions fractions)
{
    // The index -1 tells note() to use the name as given.
    return int(takeWhole(value(column), -1, column, minimum, maximum, fallback, fractions));
}

qint64 StoredRow::wholeLong(int column, qint64 minimum, qint64 maximum, qint64 fallback, Fractions fractions)
{
    return takeWhole(value(column), column, QString(), minimum, maximum, fallback, fractions);
}

qint64 StoredRow::wholeLong(const QString &column, qint64 minimum, qint64 maximum, qint64 fallback,
                            Fractions fractions)
{
    return takeWhole(value(column), -1, column, minimum, maximum, fallback, fractions);
}

double StoredRow::real(int column, double minimum, double maximum, double fallback)
{
    return takeReal(value(column), column, QString(), minimum, maximum, fallback);
}

double StoredRow::real(const QString &column, double minimum, double maximum, double fallback)
{
    return takeReal(value(column), -1, column, minimum, maximum, fallback);
}

} // namespace brv
