/*
 * Finds out whether rows of a guide are still named by other tables, and stops a deletion that
 * would leave such names behind. Both guards, one for deleting selected rows and one for emptying
 * a cell, take the row's key from the reference table and pass it to referencingTables, which runs
 * one small query per reference through holdsKey. Rows not stored yet are let through without a
 * query.
 */
#include "database/prices/guidereferences.h"

#include "database/app/referencetable.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

namespace brv {

namespace {

// Gives two answers: the result says whether the key was found, and *answered whether the query
// ran at all. A missing connection or a failed query returns false and leaves *answered alone, so
// the caller can tell "not there" from "could not ask".
bool holdsKey(const QString &connection, const KeyReference &ref, const QString &key, bool *answered)
{
    if (connection.isEmpty() || !QSqlDatabase::contains(connection))
        return false;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Table and column names are the program's own; only the key is a value.
    if (!query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1;").arg(ref.table, ref.column)))
        return false;
    query.addBindValue(key);
    if (!query.exec())
        return false;
    *answered = true;
    return query.next();
}

} // namespace

QStringList referencingTables(const QList<KeyReference> &refs, const QString &key)
{
    QStringList tables;
    for (const KeyReference &ref : refs) {
        bool answered = false;
        bool found = holdsKey(settingsDbPath(), ref, key, &answered);
        // The second database is asked only when the first could not answer, for instance because
        // it lacks the table. A query that ran and found nothing is final.
        if (!answered && ordersDbPath() != settingsDbPath())
            found = holdsKey(ordersDbPath(), ref, key, &answered);
        // Two references may name different columns of one table; the table is listed once.
        if (found && !tables.contains(ref.table))
            tables << ref.table;
    }
    return tables;
}

bool refuseReferencedRows(QWidget *parent, QTableView *view, const ReferenceTable *table,
                          const QList<KeyReference> &refs, int nameColumn)
{
    if (refs.isEmpty() || !view->selectionModel())
        return false;
    const MyModel *model = table->model();
    QStringList used;
    // The last row is the trailing empty one and has nothing to delete: with 4 rows in the model,
    // rows 0 to 2 are looked at.
    for (int row = 0; row < model->rowCount() - 1; ++row) {
        if (!view->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        const QString key = table->keyOfRow(row);
        if (table->isUnsaved(key))
            continue;
        const QStringList tables = referencingTables(refs, key);
        if (!tables.isEmpty()) {
            used << QStringLiteral("«%1» (%2)")
                        .arg(model->data(model->index(row, nameColumn), Qt::DisplayRole).toString(),
                             tables.join(QStringLiteral(", ")));
        }
    }
    if (used.isEmpty())
        return false;
    QMessageBox::warning(parent, QStringLiteral("Удаление невозможно"),
                         QStringLiteral("Эти записи используются в других таблицах и не могут быть удалены:\n%1")
                             .arg(used.join(QLatin1Char('\n'))),
                         QMessageBox::Ok);
    return true;
}

bool keepsReferencedRow(const ReferenceTable *table, const QModelIndex &current, const QString &text,
                        const QList<KeyReference> &refs)
{
    // Only the last row before the trailing one can turn back into it: with 4 rows that is row 2.
    // These cheap tests come first, so typing ordinary text runs no query.
    if (refs.isEmpty() || !text.isEmpty() || !current.isValid()
        || current.row() != table->model()->rowCount() - 2)
        return false;
    const QString key = table->keyOfRow(current.row());
    return !table->isUnsaved(key) && !referencingTables(refs, key).isEmpty();
}

} // namespace brv
