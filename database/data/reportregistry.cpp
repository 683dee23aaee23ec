#include "database/data/reportregistry.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace brv {

namespace {

QMap<QString, ReportEntry> &reports()
{
    static QMap<QString, ReportEntry> table;
    return table;
}

} // namespace

void registerReport(const ReportEntry &entry)
{
    reports().insert(entry.name, entry);
}

void unregisterReport(const QString &name)
{
    reports().remove(name);
}

const ReportEntry *findReport(const QString &name)
{
    const auto it = reports().constFind(name);
    return it == reports().constEnd() ? nullptr : &it.value();
}

QList<ReportEntry> registeredReports()
{
    QList<ReportEntry> list = reports().values();
    std::stable_sort(list.begin(), list.end(), [](const ReportEntry &a, const ReportEntry &b) { return a.sort < b.sort; });
    return list;
}

bool completeReportList(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT RepName FROM CurrentReports")))
        return false;
    QSet<QString> listed;
    while (query.next())
        listed.insert(query.value(0).toString());
    query.finish();
    QList<ReportEntry> missing;
    for (const ReportEntry &entry : registeredReports()) {
        if (!listed.contains(entry.name))
            missing << entry;
    }
    if (missing.isEmpty())
        return true;
    if (!db.transaction())
        return false;
    for (const ReportEntry &entry : qAsConst(missing)) {
        query.prepare(QStringLiteral("INSERT INTO CurrentReports (Srt,RepText,RepName,Ch,HideRep) VALUES (?, ?, ?, 0, 0);"));
        query.addBindValue(entry.sort);
        query.addBindValue(entry.title);
        query.addBindValue(entry.name);
        if (!query.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace brv
