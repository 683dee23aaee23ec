#pragma once
#include "database/data/connections.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brv {

// The statements that remove one non-standard item with everything calculated for it (the
// item's key as the save names it: see newKeyValue).
SqlBatch orderItemDeleteSql(const QVariant &customNSItemId);

// The update of an item's row (update) with what keeps its parameters those of its prototype
// (protoId): when the update gives it another prototype the old parameters go, and each
// parameter of the prototype that the item lacks is added with its default value. An item
// typed into the order by hand gets its parameters to fill this way.
SqlBatch itemUpdateSql(const SqlStatement &update, const QString &customId, const QString &customNSItemId,
                       const QString &protoId);
// The same in its two halves: what runs before the item's row is written, and after.
SqlStatement itemParametersLeaving(const QVariant &customNSItemId, const QString &protoId);
SqlStatement itemParametersArriving(const QString &customId, const QVariant &customNSItemId, const QString &protoId);

// The statements that replace the order's non-standard items by the prototype objects of
// the result database attached to the main connection: objects of the catalogue's library
// (libraryName) and of shared libraries become items, with their parameters (defaults where
// the design has none) and user attributes.
SqlBatch orderImportBatch(const QString &customId, const QString &libraryName);

// An item of the order whose values the order changed since the last import and the
// design gives otherwise: its name and label, and each such value as "what: в проекте a, в
// заказе b" (or what becomes of the item).
struct OrderEditLost
{
    QString item;
    QStringList values;
};

// The items an import of the attached result database would replace although the order
// changed them since the last import (each import keeps a digest of what it wrote of every
// item): items whose values differ from what that import wrote, items typed into the order,
// items deleted in the order that the design still has; only where the design gives the
// item otherwise. An order with no import recorded (made by an earlier build, or its items
// typed by hand) counts every item that does not hold what the design gives it.
QList<OrderEditLost> orderEditsTheDesignReplaces(const QString &customId, const QString &libraryName);
// True when an item of the order has a price or a calculation.
bool orderHasPricedItems(const QString &customId);

enum class OrderImport { Failed, Kept, Replaced, ReplacedPriced };

// Imports the editor's result database into the order in one transaction. Where the order
// changed items since the last import, replaceEdits is asked first with what would be lost;
// when it says no (or there is none), the order stays as it is and the result file is
// removed (Kept). Only after the import has succeeded are the order's old item drawings and
// the result file deleted; a failed import keeps both, so the design can be imported again.
// ReplacedPriced: the items replaced had prices or calculations, which are gone.
OrderImport importOrderResult(const QString &customId, const QString &libraryName, const QString &resultFile,
                              const std::function<bool(const QList<OrderEditLost> &)> &replaceEdits);

} // namespace brv
