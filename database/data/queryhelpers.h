#pragma once
#include "common/idname.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace brv {
namespace detail {

// Runs a statement on the named connection (not opened here), binding the values to its
// "?" placeholders in order. Failures are silent: the lookups give their empty results.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
QSqlQuery query(const QString &connection);

// The first column of the first row; found tells whether there was one.
QVariant firstValue(const QString &connection, const QString &sql, const QVariantList &values = {}, bool *found = nullptr);
// Id from the first column, name from the second, one entry per row.
QList<IdName> idNames(const QString &connection, const QString &sql, const QVariantList &values = {});
// The first column of every row as text.
QStringList texts(const QString &connection, const QString &sql, const QVariantList &values = {});

// The connection each family of lookups reads, set once at start by its set…Connection.
enum class LookupFamily { Settings, Guides, Orders };
QString &lookupConnection(LookupFamily family);

} // namespace detail
} // namespace brv
