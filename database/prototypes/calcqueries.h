#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

namespace brv {

// Every row of a query on the main connection with its values bound in order; a failing
// query reads as no rows (the item calculation treats missing rows as missing data).
QVector<QSqlRecord> mainConnectionRows(const QString &sql, const QVariantList &values);

// A named column of a row, as QSqlRecord::value gives it. The position found for a name is
// remembered and taken again while the field there has that name (the rows of one table
// share their layout), so the fields are not searched for every value.
QVariant columnValue(const QSqlRecord &row, const char *column);

// The processing columns CB1 .. CB10.
extern const char *const kProcessingColumns[10];

} // namespace brv
