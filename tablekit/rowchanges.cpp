/*
 * Turns the edited rows of a MyModel into the change records and statements of a save, without
 * running them or altering the model. modelChanges takes the changed rows and modelRowChange
 * compares each as shown with the same row as read, while modelRowKey names the stored row for
 * changes, inserts and deletes alike. The INSERT of an added row stores its key alone and its
 * fields come from its change record, so the INSERT has to run first.
 */
#include "tablekit/rowchanges.h"

#include "tablekit/mymodel.h"

#include <QSqlRecord>

namespace brv {

QVariant modelRowKey(const MyModel *model, int row, const QString &table, const QString &keyField)
{
    // The key column by its name, else the first (the model's own keys are there).
    const QSqlRecord now = model->record(row);
    // indexOf gives -1 when the select has no such field, and column 0 then serves as the key.
    const QString key = now.indexOf(keyField) >= 0 ? now.value(keyField).toString()
                                                   : model->data(model->index(row, 0), Qt::EditRole).toString();
    if (model->isReadRow(row))
        return key;
    NewKey taken;
    taken.table = table;
    taken.keyField = keyField;
    // Read as 64 bits, the width of the model's nextId.
    taken.key = key.toLongLong();
    return newKeyValue(taken);
}

SqlStatement modelRowInsert(const MyModel *model, int row, const QString &table, const QString &keyField)
{
    // A placeholder can bind a value but not a name, so table and field go into the text and must
    // be valid SQL names; the key is bound.
    return SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (?);").arg(table, keyField),
                        {modelRowKey(model, row, table, keyField)});
}

SqlStatement modelRowDelete(const MyModel *model, int row, const QString &table, const QString &keyField)
{
    return SqlStatement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(table, keyField),
                        {modelRowKey(model, row, table, keyField)});
}

RowChange modelRowChange(const MyModel *model, int row, const QString &table, const QString &keyField,
                         const QStringList &fields, const QString &rowName, const QHash<QString, QString> &captions)
{
    RowChange change;
    change.kind = RowChange::Update;
    change.table = table;
    change.keyFields = QStringList{keyField};
    const QSqlRecord now = model->record(row);
    const QSqlRecord read = model->readRecord(row);
    change.keyValues = QVariantList{modelRowKey(model, row, table, keyField)};
    change.rowName = rowName;
    const bool added = !model->isReadRow(row);
    for (const QString &field : fields) {
        // Matched by name, so the order of the select's columns does not matter.
        const int column = now.indexOf(field);
        const QString caption = captions.contains(field)
                                    ? captions.value(field)
                                    : model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        ChangedCell cell;
        cell.field = field;
        cell.caption = caption;
        cell.read = read.value(field);
        cell.written = now.value(field).toString();
        cell.guarded = !added;
        // wholeRow takes every named field, cells only those to write. If one of three fields of a
        // read row was edited, wholeRow has three entries and cells one.
        change.wholeRow << cell;
        // An added row has no read values to compare with, so all its fields are written, even the
        // empty ones.
        if (added || !sameStoredValue(cell.read, cell.written))
            change.cells << cell;
    }
    if (added)
        change.wholeRow.clear(); // its INSERT is the window's own: nothing to make anew
    return change;
}

RowSave modelChanges(const MyModel *model, bool includeLastRow, const QString &table, const QString &keyField,
                     const QStringList &fields, int nameColumn)
{
    RowSave save;
    for (int row : model->changedRows(includeLastRow)) {
        const QString name =
            nameColumn < 0 ? QString() : model->data(model->index(row, nameColumn), Qt::DisplayRole).toString();
        // An empty name stays empty instead of becoming a bare pair of quotes.
        const RowChange change = modelRowChange(model, row, table, keyField, fields,
                                                name.isEmpty() ? QString() : QStringLiteral("«%1»").arg(name));
        // A row can hold edits and still match what was read, as when 5 was changed to 7 and back
        // to 5; it then has no cells and is left out.
        if (!change.cells.isEmpty())
            save.rows << change;
    }
    return save;
}

} // namespace brv
