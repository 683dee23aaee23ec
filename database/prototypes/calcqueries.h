#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

namespace brv {

// Every row of a query on the main connection with its values bound in order; a failing
// query reads as no rows (the item calculation treats missing rows as missing data).
QVector<QSqlRecord> mainConnectionRows(const QString &sql, const QVariantList &values);

} // namespace brv
