#pragma once
#include <QList>
#include <QString>

#include <functional>

namespace brv {

class OrderForm;

// The printed documents of an order. The reports library registers each of them here, as the
// forms libraries register their forms (main() calls registerOrderReports() before start-up);
// the settings table CurrentReports keeps only what the user chose for them (order, titles,
// ticks, hidden rows). A name that is not registered is not printed.

// What a report needs of the order form before it prints.
enum class ReportPreparation {
    None,         // the form as it stands, unsaved edits included
    Recalculated, // the sums recalculated first
    Saved,        // recalculated and saved first: the report reads the stored order
};

struct ReportEntry
{
    QString name;  // RepName, the key CurrentReports stores
    int sort = 0;  // Srt of the row a settings database gets for it
    QString title; // RepText of that row
    ReportPreparation preparation = ReportPreparation::None;
    // Shows the report's preview with the title of its row.
    std::function<void(OrderForm *order, const QString &title)> print;
};

// The program's printed documents, by sort: RepName, Srt and RepText of the row a new
// settings database gets for each in CurrentReports (not ticked, not hidden). The reports
// library registers each through programReport, so the list and the printers name the same.
struct ReportRow
{
    QString name;
    int sort;
    QString title;
};
const QList<ReportRow> &programReportRows();
// The entry of one of programReportRows(): its row's sort and title with how it prints.
ReportEntry programReport(const QString &name, ReportPreparation preparation,
                          const std::function<void(OrderForm *order, const QString &title)> &print);

// Registers the report, replacing an entry of the same name.
void registerReport(const ReportEntry &entry);
void unregisterReport(const QString &name);
// The registered report of that name, or nullptr.
const ReportEntry *findReport(const QString &name);
// Every registered report, by sort.
QList<ReportEntry> registeredReports();

// Gives CurrentReports of the settings database on connection a row for every registered
// report it does not list yet (by RepName): its sort and title, not ticked and not hidden.
// A report added to the program thus reaches settings databases made before it. False when
// the rows could not be written (read-only, another program writing): `unlisted` then gets the
// titles of the reports still missing and `problem` the reason, in Russian.
bool completeReportList(const QString &connection, QStringList *unlisted = nullptr, QString *problem = nullptr);

} // namespace brv
