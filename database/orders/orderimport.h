#pragma once
#include "database/data/connections.h"

#include <QString>
#include <QStringList>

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

// Imports the editor's result database into the order in one transaction. Only after the
// import has succeeded are the order's old item drawings and the result file deleted; a
// failed import keeps both, so the design can be imported again.
bool importOrderResult(const QString &customId, const QString &libraryName, const QString &resultFile);

} // namespace brv
