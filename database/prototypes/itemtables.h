#pragma once
#include "database/data/rowsave.h"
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
// 5 fittings, 6 drawings, 7 specification, 8 costing. The windows differ where the author of
// a prototype and the workshop use a table differently: the test centres its short columns,
// reads a part count as a real number (a formula may give 2.5), keeps an empty costing row
// that is never stored and offers a choice list for every parameter type it does not know;
// the order's window counts a fitting's count and a specification row's names as no content,
// so that a row cleared of what was typed into it goes.
enum class ItemWindow { OrderItems, PrototypeTest };

struct ItemTable
{
    QString table;
    QString key;
    QStringList fields;     // what a row's UPDATE sets, read from the row by name
    bool trailing = false;  // an empty last row is shown and never stored; a stored row is
                            // made the item's (CustomID, CustomNSItemID)
    bool growing = false;   // typing into the empty last row inserts a row, clearing the last
                            // row deletes it
    QSet<int> ignored;      // columns that do not count as a row's content
};

// The description of a group (1..8; anything else is the costing) in one window.
const ItemTable &itemTable(ItemWindow window, int group);

// Whose rows the tables show, and in which window.
struct ItemTableOwner
{
    QString customId;   // the order ("0": the prototype test)
    QString itemId;     // CustomNSItemID of the item ("0": the test item)
    int protoId = 0;    // the item's prototype, whose parameters a part, size type or fitting may name
    int catalogId = 0;  // group 1 shows the parameters of this catalogue's library (0: all the order's)
    ItemWindow window = ItemWindow::OrderItems;
};

// Reads the group's rows into the model (on the main connection) and sets its captions,
// editable columns and alignments, and the editors of its columns and cells. The trailing
// row is appended, the row sums of the item's materials list are written. Returns the columns to hide.
QSet<int> loadItemTable(int group, const ItemTableOwner &owner, MyModel *model, UniversalDelegate *delegate);

// The save of the group's changed rows for the owner: the INSERT and DELETE statements queued
// while editing first, then each changed row's changed cells, guarded by what was read.
RowSave itemTableUpdates(int group, const ItemTableOwner &owner, const MyModel *model, const SqlBatch &pending);

// What a text typed into the current cell does to a group with a trailing row: typing into
// the trailing row makes it a row and adds a new trailing row (its INSERT is returned);
// emptying the last row's only content removes that row (its DELETE is returned), each by
// the row's key as the save names it (modelRowKey). Empty when the rows stay as they are.
SqlBatch itemRowEdited(ItemWindow window, int group, MyModel *model, const QModelIndex &current, const QString &typed);

// A part, size type or fitting names its material either through a prototype parameter
// (column 5) or directly (column 6): choosing one empties the other.
void pairMaterialColumns(int group, MyModel *model, const QModelIndex &current);

// The sum of a specification row, count × price, rounded to the kopeck.
QString itemSpecSum(const QSqlRecord &record);

} // namespace brv
