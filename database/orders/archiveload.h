#pragma once
#include "database/orders/ordercopy.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace brv {

class ImportFolder;

// What loading an orders archive came to.
struct ArchiveLoad
{
    bool batchRan = false; // the rows were offered to the orders database (the list changes)
    bool loaded = false;   // ... and are in
    QString refusal;       // why nothing was loaded (the message to show), when refused
    int orders = 0;        // orders loaded
    QString numbers;       // the sentences on the numbers the loaded orders got
};

// Loads every order of the archive at path into the orders database of the main connection
// and places its files in the orders folder, all or nothing. The archive is checked first and
// nothing is written unless all of it can be used: entry names, the archive's database as
// every outside database and as plain tables of the orders schema, then the entries the
// orders use (only those are unpacked, each within a bound, into an ImportFolder). The rows
// go in one transaction, begun with the write lock before the new keys are read; the files
// are put in place before it commits and taken away again when it does not. A failure
// refuses the whole archive with the reason.
ArchiveLoad loadOrdersArchive(const QString &path);

// Makes the plan of new orders (their statements, and their files: the name at the source and
// the new name, with the new order's key in `placing`), given the largest order and item
// keys in use; an empty string, or why nothing may be written.
using OrderCopyPlanner = std::function<QString(OrderCopyPlan &plan, QList<QPair<qint64, QString>> &placing,
                                               qint64 orderKey, qint64 itemKey)>;

// Writes new orders whole, into the orders database of the main connection and the orders
// folder. Under the write lock (BEGIN IMMEDIATE: the keys the planner is given are read
// under it, so that another program writing orders at the same time waits or is refused,
// and never takes the same keys) the plan is made and its statements run; its files are
// recorded in `folder` and put in place (moved from source(name) when `move`, else copied);
// then the rows are committed. On any failure the rows are rolled back and the files placed
// are taken away. An empty string, or why nothing was written ("т.к. ..."); `done` and
// `work` word it ("загружен", "загрузка архива").
QString writeOrderCopies(ImportFolder &folder, const OrderCopyPlanner &planner,
                         const std::function<QString(const QString &)> &source, bool move, const QString &done,
                         const QString &work);

} // namespace brv
