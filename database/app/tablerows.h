#pragma once
#include <QList>
#include <QString>

class QTableView;

namespace brv {

class ReferenceTable;

// What the editable lists share: whole rows copied to and pasted from the clipboard as
// tab-separated text, and the table listed again by another SELECT.

// The rows selected whole in the view (as a click on their row numbers selects them), from the top.
QList<int> wholeSelectedRows(const QTableView *view);
// Every wholly selected row becomes one line of its cells' texts, tab-separated (keys as
// stored); the clipboard keeps its text when no row is selected.
void copySelectedRows(const QTableView *view);
// Each clipboard line fills the trailing row from its second field on (the copied key is
// dropped, and so are fields for columns that cannot be edited) and becomes a new row under
// a new key. Lines with nothing for the editable columns add no row.
void pasteRows(ReferenceTable *table, QTableView *view);
// Lists the rows of the SELECT in place of those shown, with a new trailing row.
void listRows(ReferenceTable *table, QTableView *view, const QString &select);

} // namespace brv
