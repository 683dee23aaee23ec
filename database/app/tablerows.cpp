/*
 * Moves whole rows between a table view and the clipboard as text, and refills a table from
 * another SELECT. Pasting writes into the trailing row and then calls ReferenceTable::edited(), so
 * a pasted row gets its key and INSERT the same way as a typed one. Nothing is written to the
 * database here.
 */
#include "database/app/tablerows.h"
#include "tablekit/windowfit.h"

#include "database/app/referencetable.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QTableView>

namespace brv {

QList<int> wholeSelectedRows(const QTableView *view)
{
    QList<int> rows;
    const QItemSelectionModel *selection = view->selectionModel();
    for (int row = 0; selection && row < view->model()->rowCount(); ++row) {
        if (selection->isRowSelected(row, QModelIndex()))
            rows << row;
    }
    return rows;
}

void copySelectedRows(const QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    QStringList lines;
    for (int row : wholeSelectedRows(view)) {
        QStringList fields;
        // Hidden columns are copied too, so a field's position equals its column number, which
        // pasteRows() relies on.
        for (int column = 0; column < model->columnCount(); ++column)
            fields << model->data(model->index(row, column), Qt::EditRole).toString();
        lines << fields.join(QLatin1Char('\t'));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void pasteRows(ReferenceTable *table, QTableView *view)
{
    // Text still in an open editor reaches the model before the trailing row is looked up and
    // filled.
    commitOpenEditor(view);
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    MyModel *model = table->model();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line with nothing for the editable columns (as after a final line break) adds no row.
        int firstFilled = -1;
        for (int k = 1; k < fields.size() && k < model->columnCount() && firstFilled < 0; ++k) {
            if (model->editableColumns.contains(k) && !fields.at(k).isEmpty())
                firstFilled = k;
        }
        if (firstFilled < 0)
            continue;
        // Read again for each line, since edited() appends a new trailing row after the one just
        // filled.
        const int row = model->rowCount() - 1;
        // Stops at 1, so for the line "7, Oak, 120" (tabs between) the 7 is dropped, and Oak and
        // 120 go to columns 1 and 2.
        for (int k = fields.size() - 1; k >= 1; --k) {
            if (k < model->columnCount())
                model->setData(model->index(row, k), fields.at(k), Qt::EditRole);
        }
        // The filled trailing row becomes a new row with its own key.
        table->edited(model->index(row, firstFilled), QStringLiteral("+"));
    }
}

void listRows(ReferenceTable *table, QTableView *view, const QString &select)
{
    MyModel *model = table->model();
    model->clear();
    model->setQuery(select, QSqlDatabase::database(settingsDbPath(), false));
    for (auto it = table->spec().headers.constBegin(); it != table->spec().headers.constEnd(); ++it)
        model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    // As in load(), the next key is set before the trailing row is appended. The table's queue is
    // not touched, so waiting statements stay for the save.
    table->loadNextKey();
    model->appendRow();
    brv::fitColumnsToContents(view);
}

} // namespace brv
