#pragma once
// Numbers read back from a database or a file. SQLite keeps 64-bit integers and doubles in
// any column whatever its declared type, and Qt's conversions to int wrap what does not fit
// (4294967301 becomes 5) and round any double, NaN included, without a word. Every number a
// program takes from a stored table is read here instead, against the bounds of what it
// means, so that a value out of them is named, never wrapped or dropped.

#include <QString>
#include <QVariant>

class QSqlQuery;
class QSqlRecord;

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
// buttons or a kerf refuses 1.5 as no number of its kind, a whole prototype parameter's
// default drops its fraction (2.7 is 2, -2.7 is -2), as the editor has always read it.
enum class Fractions { Rounded, Refused, Truncated };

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
qint64 storedLongOr(const QVariant &value, qint64 minimum, qint64 maximum, qint64 fallback);
double storedRealOr(const QVariant &value, double minimum, double maximum, double fallback);

// The numbers of one row of a stored table, as a query or a record holds it: the way every
// reader of a table takes its numbers. A value within the bounds is read; an empty cell
// gives the fallback, as does a value refused, which refused() then tells and problem()
// names by table and column ("таблица «Room», столбец «Par»: значение «abc» не число"), so
// that a reader may say it, leave the row out or refuse the file, as what it reads needs.
class StoredRow
{
public:
    StoredRow(const QSqlQuery &query, const char *table) : m_query(&query), m_table(table) {}
    StoredRow(const QSqlRecord &record, const char *table) : m_record(&record), m_table(table) {}
    StoredRow(const QSqlQuery &query, const QString &table) : m_query(&query), m_tableName(table) {}

    int whole(int column, int minimum, int maximum, int fallback = 0, Fractions fractions = Fractions::Rounded);
    int whole(const QString &column, int minimum, int maximum, int fallback = 0,
              Fractions fractions = Fractions::Rounded);
    qint64 wholeLong(int column, qint64 minimum, qint64 maximum, qint64 fallback = 0,
                     Fractions fractions = Fractions::Rounded);
    qint64 wholeLong(const QString &column, qint64 minimum, qint64 maximum, qint64 fallback = 0,
                     Fractions fractions = Fractions::Rounded);
    double real(int column, double minimum, double maximum, double fallback = 0);
    double real(const QString &column, double minimum, double maximum, double fallback = 0);

    bool refused() const { return !m_problem.isEmpty(); }
    // The first value refused, named by table and column; empty while none was.
    QString problem() const { return m_problem; }

private:
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    QString columnName(int column) const;
    void note(int index, const QString &column, const QString &problem);
    qint64 takeWhole(const QVariant &value, int index, const QString &column, qint64 minimum, qint64 maximum,
                     qint64 fallback, Fractions fractions);
    double takeReal(const QVariant &value, int index, const QString &column, double minimum, double maximum, double fallback);

    const QSqlQuery *m_query = nullptr;
    const QSqlRecord *m_record = nullptr;
    const char *m_table = nullptr;
    QString m_tableName; // when the table is named at run time
    QString m_problem;
};

// Bounds for numbers that mean no more than what the program keeps them in.
constexpr int kLeastInt = -2147483647 - 1;
constexpr int kMostInt = 2147483647;
constexpr qint64 kLeastLong = -9223372036854775807LL - 1;
constexpr qint64 kMostLong = 9223372036854775807LL;
constexpr double kMostReal = 1.7976931348623157e308;

} // namespace brv
