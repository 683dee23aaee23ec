/*
 * Runs lookups on named connections and turns the rows into simple values and lists. The readers
 * go through query() and run(), and a failed statement gives them the same empty result as no
 * rows.
 */
#include "database/data/queryhelpers.h"
#include "common/storednumber.h"

#include <QSqlDatabase>

namespace brv {
namespace detail {

QSqlQuery query(const QString &connection)
{
    return QSqlQuery(QSqlDatabase::database(connection, false));
}

bool run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    // Without values the text is executed directly, so it must not contain placeholders.
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

QVariant firstValue(const QString &connection, const QString &sql, const QVariantList &values, bool *found)
{
    QSqlQuery q = query(connection);
    const bool ok = run(q, sql, values) && q.next();
    // A first column holding NULL still counts as found; the flag tells it apart from no row.
    if (found)
        *found = ok;
    return ok ? q.value(0) : QVariant();
}

QList<IdName> idNames(const QString &connection, const QString &sql, const QVariantList &values)
{
    QList<IdName> list;
    QSqlQuery q = query(connection);
    if (!run(q, sql, values))
        return list;
    while (q.next())
        list.append(IdName(brv::StoredRow(q, "IdName").whole(0, brv::kLeastInt, brv::kMostInt), q.value(1).toString()));
    return list;
}

QStringList texts(const QString &connection, const QString &sql, const QVariantList &values)
{
    QStringList list;
    QSqlQuery q = query(connection);
    if (!run(q, sql, values))
        return list;
    while (q.next())
        list.append(q.value(0).toString());
    return list;
}

QString &lookupConnection(LookupFamily family)
{
    // One name per LookupFamily value, empty until assigned through the returned reference;
    // another family needs a larger array.
    static QString names[3];
    return names[static_cast<int>(family)];
}

} // namespace detail
} // namespace brv
