#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QModelIndex;
class QTableView;
class QWidget;

namespace brv {

class ReferenceTable;

// A column of another table that holds keys of a guide's rows.
struct KeyReference
{
    QString table;
    QString column;
};

// The guides hand out the largest key plus one, so a row deleted while other rows still name
// its key would pass those rows on to the next new row. Such rows are therefore not deleted.

// The tables among refs that hold the key (looked up in the guide database, then in the
// orders database when that one is open).
QStringList referencingTables(const QList<KeyReference> &refs, const QString &key);

// Before deleting the rows selected in the view: when a stored one is referenced, says so
// and returns true (nothing may be deleted then).
bool refuseReferencedRows(QWidget *parent, QTableView *view, const ReferenceTable *table,
                          const QList<KeyReference> &refs, int nameColumn);

// While typing: true when emptying the cell would turn a referenced stored row back into the
// trailing row; the row then stays, with the cell emptied.
bool keepsReferencedRow(const ReferenceTable *table, const QModelIndex &current, const QString &text,
                        const QList<KeyReference> &refs);

} // namespace brv
