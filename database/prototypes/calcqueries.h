#pragma once
#include "common/storednumber.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace brv {

// The column names of one query, shared by all its rows, with the positions of the names
// already asked for.
struct CalcRowLayout
{
    QStringList names;
    int position(const char *column) const;

private:
    struct Known
    {
        const char *column;
        QByteArray name; // the pointer alone could be a freed text's address taken again
        int position;
    };
    mutable QVector<Known> m_known;
};

// One row of a query of the item calculation: every value exactly as QSqlQuery::value gave
// it. A column is found by its name as QSqlRecord finds it (case aside), but the search is
// made once per query and name, not once per value.
class CalcRow
{
public:
    CalcRow() = default;
    CalcRow(QSharedPointer<const CalcRowLayout> layout, QVector<QVariant> values)
        : m_layout(std::move(layout)), m_values(std::move(values))
    {
    }
    bool isEmpty() const { return m_values.isEmpty(); }
    // The named column's value; an invalid value when the row has no such column.
    QVariant value(const char *column) const { return m_layout ? m_values.value(m_layout->position(column)) : QVariant(); }
    QVariant value(int position) const { return m_values.value(position); }

private:
    QSharedPointer<const CalcRowLayout> m_layout;
    QVector<QVariant> m_values;
};

// A named column of a row (kept for the steps that read rows by name).
inline QVariant columnValue(const CalcRow &row, const char *column) { return row.value(column); }
// A number of a named column, through the stored-number gate: an empty cell, or a value that
// is no number of its kind, counts as 0, as the calculation has always taken it.
inline int wholeValue(const CalcRow &row, const char *column)
{
    return storedIntOr(row.value(column), kLeastInt, kMostInt, 0);
}
inline double realValue(const CalcRow &row, const char *column)
{
    return storedRealOr(row.value(column), -kMostReal, kMostReal, 0);
}

// The processing columns CB1 .. CB10.
extern const char *const kProcessingColumns[10];

} // namespace brv
