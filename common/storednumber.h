#pragma once
// Numbers read back from a database or a file. SQLite keeps 64-bit integers and doubles in
// any column whatever its declared type, and Qt's conversions to int wrap what does not fit
// (4294967301 becomes 5) and round any double, NaN included, without a word. Every number a
// program takes from a stored table is read here instead, against the bounds of what it
// means, so that a value out of them is named, never wrapped or dropped.

#include <QString>
#include <QVariant>

namespace brv {

// The outcome of reading one stored value.
enum class StoredNumber {
    Read,       // a number within the bounds
    Empty,      // NULL, or text of nothing but blanks: what an empty cell holds
    NotNumber,  // text that is no number, a blob, a value that is not finite
    OutOfRange, // a number beyond the bounds
};

// What a whole number does with a fraction: a size handed over in tenths of a millimetre is
// rounded to the nearest whole (half away from zero: 596.5 mm is 597), a choice among
// buttons or a kerf refuses 1.5 as no number of its kind.
enum class Fractions { Rounded, Refused };

// A stored value as a whole number from minimum to maximum: integers as they are, numeric
// text read as a number. The value is written to *number only when the result is Read.
StoredNumber storedWhole(const QVariant &value, qint64 minimum, qint64 maximum, qint64 *number,
                         Fractions fractions = Fractions::Rounded);
// The same as a real number (integers and text converted, never rounded).
StoredNumber storedReal(const QVariant &value, double minimum, double maximum, double *number);

// Why a value was not read, in Russian, for a message that names where it stood:
// "значение «4294967301» вне допустимых пределов (от 0 до 10000)", "значение «abc» не число".
// Long values are cut to 40 characters.
QString storedNumberProblem(const QVariant &value, StoredNumber outcome, const QString &minimum,
                            const QString &maximum);
QString storedNumberProblem(const QVariant &value, StoredNumber outcome, qint64 minimum, qint64 maximum);

// A whole number for code that needs an int and has no one to tell: the value when it is
// Read within minimum..maximum (which must lie within int), `fallback` otherwise.
int storedIntOr(const QVariant &value, int minimum, int maximum, int fallback);

} // namespace brv
