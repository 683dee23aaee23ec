#pragma once
// A row of an editable table as the stored row it writes back (database/data/rowsave.h): the
// cells the user changed, each with the value the table read there.
#include "database/data/rowsave.h"

#include <QHash>
#include <QString>
#include <QStringList>

class MyModel;

namespace brv {

// The key of the row shown at `row` as a save's statements name it: the key of a row the
// model added (taken when it was added, the table's largest key plus one) follows the key
// the save stores the row under, should another window have stored a row under it meanwhile
// (newKeyValue); a read row's key as it stands.
QVariant modelRowKey(const MyModel *model, int row, const QString &table, const QString &keyField);
// The statements of a row the model added and of one it drops, by that key.
SqlStatement modelRowInsert(const MyModel *model, int row, const QString &table, const QString &keyField);
SqlStatement modelRowDelete(const MyModel *model, int row, const QString &table, const QString &keyField);

// The row shown at `row` as a change of the stored row of `table` whose key is the model's
// `keyField`: the named fields whose text now differs from what the query read there (as
// stored), each written as its text; and, to make it anew when another window deleted it,
// the row's every named field. A row the model added (its INSERT queued) writes every named
// field, unguarded, under its key as modelRowKey gives it. Captions name the columns in a question (by default the headers).
RowChange modelRowChange(const MyModel *model, int row, const QString &table, const QString &keyField,
                         const QStringList &fields, const QString &rowName = QString(),
                         const QHash<QString, QString> &captions = {});

// Every changed row of the model so (the trailing row too when `includeLastRow`), in a save of
// their changed cells; a row names itself in a question by the text of `nameColumn`.
RowSave modelChanges(const MyModel *model, bool includeLastRow, const QString &table, const QString &keyField,
                     const QStringList &fields, int nameColumn = -1);

} // namespace brv
