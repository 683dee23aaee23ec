#pragma once
#include "database/data/connections.h"

#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>

class MyModel;
class QSqlRecord;
class UniversalDelegate;

namespace brv {

// The eight tables of a non-standard item, described once for the two windows that show
// them: the prototype test (the test order and item "0") and the items of an order. Groups:
// 1 the order's library parameters, 2 the item's parameters, 3 parts, 4 size types,
// 5 fittings, 6 drawings, 7 specification, 8 costing.
struct ItemTable
{
    QString table;
    QString key;
    QStringList fields;     // what a row's UPDATE sets, read from the row by name
    bool trailing = false;  // an empty last row takes new rows; rows are inserted and deleted,
                            // and a stored row is made the item's (CustomID, CustomNSItemID)
    QSet<int> ignored;      // columns that do not count as a row's content
};

// The description of a group (1..8; anything else is the costing).
const ItemTable &itemTable(int group);

// Whose rows the tables show.
struct ItemTableOwner
{
    QString customId;   // the order ("0": the prototype test)
    QString itemId;     // CustomNSItemID of the item ("0": the test item)
    int protoId = 0;    // the item's prototype, whose parameters a part, size type or fitting may name
    int catalogId = 0;  // group 1 shows the parameters of this catalogue's library (0: all the order's)
};

// Reads the group's rows into the model (on the main connection) and sets its captions,
// editable columns and alignments, and the editors of its columns and cells. The trailing
// row is appended, the row sums of the item's materials list are written. Returns the columns to hide.
QSet<int> loadItemTable(int group, const ItemTableOwner &owner, MyModel *model, UniversalDelegate *delegate);

// The statements that store the group's changed rows for the owner: the INSERT and DELETE
// texts queued while editing first, then one UPDATE per changed row.
SqlBatch itemTableUpdates(int group, const ItemTableOwner &owner, const MyModel *model, const QStringList &pending);

// What a text typed into the current cell does to a group with a trailing row: typing into
// the trailing row makes it a row and adds a new trailing row (its INSERT is returned);
// emptying the last row's only content removes that row (its DELETE is returned). Empty when
// the rows stay as they are.
QString itemRowEdited(int group, MyModel *model, const QModelIndex &current, const QString &typed);

// A part, size type or fitting names its material either through a prototype parameter
// (column 5) or directly (column 6): choosing one empties the other.
void pairMaterialColumns(int group, MyModel *model, const QModelIndex &current);

// The sum of a specification row, count × price, rounded to the kopeck.
QString itemSpecSum(const QSqlRecord &record);

} // namespace brv
