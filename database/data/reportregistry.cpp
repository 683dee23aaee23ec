/*
 * Keeps the registered reports in a map by name and brings the settings table CurrentReports up to
 * date with them. Entries are built by programReport from the fixed list of rows, stored by
 * registerReport, and then looked up singly or listed by sort. completeReportList compares that
 * list with the table and inserts what is absent, so reports have to be registered before it is
 * called.
 */
#include "database/data/reportregistry.h"

#include "common/errortext.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace brv {

namespace {

QMap<QString, ReportEntry> &reports()
{
    // Created on first use, so registration works however early it is called.
    static QMap<QString, ReportEntry> table;
    return table;
}

} // namespace

const QList<ReportRow> &programReportRows()
{
    static const QList<ReportRow> rows = {
        {QStringLiteral("reportZakazSchet"), 1, QStringLiteral("Приложение №1(Заказ-счет)")},
        {QStringLiteral("reportGraphic"), 2, QStringLiteral("Приложение №2(Графика)")},
        {QStringLiteral("reportPKO"), 3, QStringLiteral("Квитанция об оплате")},
        {QStringLiteral("reportDogovor50"), 4, QStringLiteral("Договор 50.50 (вариант 1)")},
        {QStringLiteral("reportPodryad"), 5, QStringLiteral("Договор 50.50 (вариант 2)")},
        {QStringLiteral("reportActPodryad"), 6, QStringLiteral("Договор 50.50 (вариант 3)")},
        {QStringLiteral("reportSpecDet"), 7, QStringLiteral("Договор 50.50 (вариант 4)")},
        {QStringLiteral("reportSpec"), 10, QStringLiteral("Спецификация на материалы")},
        {QStringLiteral("reportCustomWrk"), 11, QStringLiteral("Кромочные карты")},
        {QStringLiteral("reportWrk"), 12, QStringLiteral("Наряды")},
        {QStringLiteral("reportAct"), 13, QStringLiteral("Акты выполненных работ")},
    };
    return rows;
}

ReportEntry programReport(const QString &name, ReportPreparation preparation,
                          const std::function<void(OrderForm *order, const QString &title)> &print)
{
    ReportEntry entry{name, 0, QString(), preparation, print};
    // A name outside the list keeps sort 0 and an empty title, which the assertion below catches
    // in debug builds.
    for (const ReportRow &row : programReportRows()) {
        if (row.name == name) {
            entry.sort = row.sort;
            entry.title = row.title;
        }
    }
    Q_ASSERT_X(!entry.title.isEmpty(), "programReport", "a report the program does not list");
    return entry;
}

void registerReport(const ReportEntry &entry)
{
    reports().insert(entry.name, entry);
}

void unregisterReport(const QString &name)
{
    reports().remove(name);
}

// The pointer leads into the registry itself, so it must not be kept past unregisterReport for
// that name.
const ReportEntry *findReport(const QString &name)
{
    const auto it = reports().constFind(name);
    return it == reports().constEnd() ? nullptr : &it.value();
}

QList<ReportEntry> registeredReports()
{
    QList<ReportEntry> list = reports().values();
    // values() comes in name order and the sort is stable, so reports with equal sort numbers stay
    // ordered by name.
    std::stable_sort(list.begin(), list.end(), [](const ReportEntry &a, const ReportEntry &b) { return a.sort < b.sort; });
    return list;
}

bool completeReportList(const QString &connection, QStringList *unlisted, QString *problem)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT RepName FROM CurrentReports"))) {
        if (problem)
            *problem = russianErrorText(query.lastError());
        return false;
    }
    QSet<QString> listed;
    while (query.next())
        listed.insert(query.value(0).toString());
    // Ends the SELECT before the transaction starts; the same query object is then reused for the
    // inserts.
    query.finish();
    QList<ReportEntry> missing;
    for (const ReportEntry &entry : registeredReports()) {
        if (!listed.contains(entry.name))
            missing << entry;
    }
    // With nothing to add no transaction is opened, so a complete list succeeds even in a
    // read-only database.
    if (missing.isEmpty())
        return true;
    // Reports every missing title, whichever insert failed, because the rollback takes back the
    // earlier ones as well.
    const auto failed = [&](const QSqlError &error) {
        if (unlisted) {
            for (const ReportEntry &entry : qAsConst(missing))
                *unlisted << entry.title;
        }
        if (problem)
            *problem = russianErrorText(error);
        return false;
    };
    if (!db.transaction())
        return failed(db.lastError());
    for (const ReportEntry &entry : qAsConst(missing)) {
        query.prepare(QStringLiteral("INSERT INTO CurrentReports (Srt,RepText,RepName,Ch,HideRep) VALUES (?, ?, ?, 0, 0);"));
        query.addBindValue(entry.sort);
        query.addBindValue(entry.title);
        query.addBindValue(entry.name);
        if (!query.exec()) {
            const QSqlError error = query.lastError();
            db.rollback();
            return failed(error);
        }
    }
    if (!db.commit()) {
        // The error is taken before the rollback, which can replace the connection's last error
        // with its own.
        const QSqlError error = db.lastError();
        db.rollback();
        return failed(error);
    }
    return true;
}

} // namespace brv
