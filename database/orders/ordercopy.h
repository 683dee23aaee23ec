#pragma once
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

// Copying an order under new keys, from this orders database (a copy in the list) or from an
// attached archive database (an import). Every key is an integer the caller has read as one,
// so the statements carry no outside text.
struct OrderCopyPlan
{
    QStringList statements;
    // Files to place once the rows are in: (source name, name in the orders folder).
    QList<QPair<QString, QString>> files;
};

// Queues the rows of order `old` read from the tables of `source` ("" for this database,
// "ExpImp." for an archive) as order `order`; its items take the keys after `itemKey`, which
// is advanced. The source's files are those that `available` knows by name: the project
// file, the first picture of each view (.jpg, .svg, .png) and the drawings of the items.
void planOrderCopy(OrderCopyPlan &plan, const QString &source, qint64 old, qint64 order, qint64 &itemKey,
                   const std::function<bool(const QString &)> &available);

// The largest order and item keys of this orders database, 0 when there is none.
qint64 largestOrderKey();
qint64 largestItemKey();
