/*
 * Implements the editing shared by tables whose last row is an empty one waiting for input. Most
 * functions first turn the view's selection into row numbers, then change the MyModel, and use the
 * optional callbacks to report rows that come or go. Copied text carries the position in its first
 * field, which pasting skips, so the two formats have to change together. Removals run from the
 * highest row down so that the remaining row numbers stay valid. The trim functions read four
 * adjacent columns, pass them through MarginDialog and write them back only if it was accepted.
 */
#include "cutting/ui/rowediting.h"

#include "common/storednumber.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/margindialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/cuttingdelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTableView>

#include <limits>

namespace rowedit {

namespace {

// Position, then every column from 1 on, TAB-separated.
QString rowClipboardText(const MyModel *model, int row)
{
    // The position is computed from the row, not read from column 0, so row 0 starts with "1".
    QString line = QString::number(row + 1);
    for (int column = 1; column < model->columnCount(); ++column)
        line += QLatin1Char('\t') + model->index(row, column).data(Qt::EditRole).toString();
    return line;
}

bool askTrims(int trims[4])
{
    // The dialog writes through these four pointers on acceptance, so a cancelled one leaves the
    // array as it was. It has to come from new because it deletes itself on close.
    auto *dialog = new MarginDialog(&trims[0], &trims[1], &trims[2], &trims[3]);
    // Opens the pop-up around the cursor: with the cursor at (500, 400) its corner goes to (375,
    // 285).
    dialog->move(QCursor::pos() - QPoint(125, 115));
    return dialog->exec() == QDialog::Accepted;
}

void writeTrims(QTableView *view, MyModel *model, int row, const int trims[4], int trimColumn, int leftColumn)
{
    // The four trims sit side by side in the order left, right, top, bottom: with leftColumn 5
    // they go to columns 5 to 8.
    for (int i = 0; i < 4; ++i)
        model->setData(model->index(row, leftColumn + i), trims[i], Qt::EditRole);
    // Nothing is stored in the indicator column here, so its cell is repainted explicitly.
    view->update(model->index(row, trimColumn));
}

} // namespace

QList<int> wholeSelectedRows(const QTableView *view, int lastRow)
{
    // isRowSelected wants the whole row selected, so a single selected cell does not count. A
    // negative lastRow gives an empty list.
    QList<int> rows;
    for (int row = 0; row <= lastRow; ++row)
        if (view->selectionModel()->isRowSelected(row, QModelIndex()))
            rows << row;
    return rows;
}

void information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QStringLiteral("Информация"), text, QMessageBox::Ok);
}

bool copyRows(QWidget *parent, QTableView *view, MyModel *model, const QString &nothingSelected, QList<int> *copied)
{
    // With five rows this looks at rows 0 to 3 and leaves out the trailing row 4; with only the
    // trailing row the bound is -1 and nothing is found.
    const QList<int> rows = wholeSelectedRows(view, model->rowCount() - 2);
    if (rows.isEmpty()) {
        information(parent, nothingSelected);
        return false;
    }
    QStringList lines;
    for (int row : rows)
        lines << rowClipboardText(model, row);
    // The line feed stands only between rows. One at the end would make pasteRows see a further,
    // empty line and append a row for it.
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
    if (copied)
        *copied = rows;
    return true;
}

void cutRows(QWidget *parent, QTableView *view, MyModel *model, const QString &nothingSelected,
             const RowCallback &removing)
{
    QList<int> rows;
    if (!copyRows(parent, view, model, nothingSelected, &rows))
        return;
    // The list runs top to bottom, so it is walked backwards: for rows 1 and 3, removing 3 first
    // leaves 1 pointing at the right row.
    for (int i = rows.size() - 1; i >= 0; --i) {
        // Called before the removal, while the row can still be read under its number.
        if (removing)
            removing(rows.at(i));
        model->removeRow(rows.at(i));
    }
}

void deleteRows(QWidget *parent, QTableView *view, MyModel *model, const QString &question,
                const QString &nothingSelected, const RowCallback &removing)
{
    QList<int> rows;
    // Walking upwards collects the rows in descending order, which the removal loop below depends
    // on.
    for (int row = model->rowCount() - 2; row >= 0; --row) {
        if (!view->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        // The question is asked once, at the first selected row found. With nothing selected it
        // never appears, and a refusal returns before anything is removed.
        if (rows.isEmpty()
            && QMessageBox::question(parent, QStringLiteral("Подтверждение"), question,
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        rows << row;
    }
    if (rows.isEmpty()) {
        information(parent, nothingSelected);
        return;
    }
    for (int row : qAsConst(rows)) {
        if (removing)
            removing(row);
        model->removeRow(row);
    }
}

// Pasted numbers go through the check of the cell editors: a value the column does not take
// (above its bound, negative, no whole number) is not stored, and the user is told which.
void pasteRows(QWidget *parent, MyModel *model, const CuttingDelegate *delegate,
               const std::function<void()> &append, const RowCallback &added)
{
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;
    QStringList refused;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Read again for each line, since append() has moved the trailing row on: after row 3 is
        // filled, the next line goes into row 4.
        const int trailing = model->rowCount() - 1;
        // Field 0 is the position and is not stored; fields beyond the last column are dropped.
        for (int i = fields.size() - 1; i >= 1; --i) {
            if (i >= model->columnCount())
                continue;
            QString value = fields.at(i);
            QString problem;
            // Columns that are not numeric skip the check and store the text unchanged. A refused
            // number skips only its own cell, and the rest of the line is still stored.
            if (delegate->isNumberColumn(i)
                && !delegate->cuttingNumberText(model->index(trailing, i), fields.at(i), &value, &problem)) {
                refused << QStringLiteral("строка %1: %2").arg(trailing + 1).arg(problem);
                continue;
            }
            model->setData(model->index(trailing, i), value, Qt::EditRole);
        }
        append();
        if (added)
            added(trailing);
    }
    // Refusals are gathered over all lines and shown in one message, after the rows are in place.
    if (!refused.isEmpty())
        information(parent, QStringLiteral("Значения, которых столбцы не принимают, не вставлены:\n")
                                + refused.join(QLatin1Char('\n')));
}

void setColumnOfSelected(QWidget *parent, QTableView *view, MyModel *model, int column, const QVariant &value,
                         const QString &nothingSelected)
{
    if (!view->selectionModel()->hasSelection()) {
        information(parent, nothingSelected);
        return;
    }
    for (int row : wholeSelectedRows(view, model->rowCount() - 1)) {
        const QModelIndex index = model->index(row, column);
        model->setData(index, value, Qt::EditRole);
        view->update(index);
    }
}

void trailingRowEdit(QTableView *view, MyModel *model, const QString &text, const QSet<int> &dataColumns,
                     const std::function<void()> &append, const RowCallback &grown, const RowCallback &shrunk)
{
    const QModelIndex current = view->currentIndex();
    const int column = current.column();
    if (!dataColumns.contains(column))
        return;
    const int row = current.row();
    const int n = model->rowCount();
    // Typing into the trailing row turns it into data, so a new empty row must follow it; an empty
    // text there changes nothing.
    if (row + 1 == n) {
        if (!text.isEmpty()) {
            append();
            if (grown)
                grown(row);
        }
        return;
    }
    // Only the row directly above the trailing one can shrink the table: with five rows that is
    // row 3.
    if (row + 2 != n || !text.isEmpty())
        return;
    // Columns outside dataColumns, such as a material filled in beforehand, must not make a row
    // count as filled.
    QSet<int> skip;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!dataColumns.contains(c))
            skip.insert(c);
    if (model->rowHasData(n - 1, skip))
        return;
    // The edited cell is judged by `text`, because the model may still hold its old value while
    // the editor is open.
    skip.insert(column);
    if (model->rowHasData(row, skip))
        return;
    if (shrunk)
        shrunk(row);
    // The emptied row stays and takes over as trailing row; the row removed is the old empty one
    // below it.
    model->removeLastRow();
}

void fitMaterialChoice(QComboBox *choice)
{
    // AdjustToContents makes the size hint follow the entries and the Fixed policy holds the box
    // to that hint, while the minimum keeps short names from narrowing it.
    choice->setMinimumWidth(150);
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void appendTrailingRow(MyModel *model, const QComboBox *material, int materialColumn)
{
    model->appendRow();
    // Counted after the append, so n - 1 is the new row and n - 2 the one above it.
    const int n = model->rowCount();
    const int value = n == 1 ? material->currentIndex()
                             : cutting::CuttingEngine::cellNumber(model->index(n - 2, materialColumn).data(Qt::DisplayRole));
    model->setData(model->index(n - 1, materialColumn), value, Qt::EditRole);
}

void remapMaterials(MyModel *model, int column, int removed)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        // A cell holding no material position (empty, or past what an int holds) is left as it is.
        qint64 material = 0;
        if (brv::storedWhole(index.data(Qt::EditRole), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &material) != brv::StoredNumber::Read)
            continue;
        const int moved = cutting::WorkDatabase::materialAfterRemoval(int(material), removed);
        // Cells whose position does not move are not written, which spares needless model changes.
        if (moved != material)
            model->setData(index, moved, Qt::EditRole);
    }
}

// The trim a row holds, as the trims dialog starts from it: one beyond the trims a cell can
// hold starts it at 0 rather than at a wrapped value.
static int trimOf(const MyModel *model, int row, int column)
{
    return brv::storedIntOr(model->index(row, column).data(Qt::DisplayRole), 0, cutting::kMaxCellSize, 0);
}

void changeTrimsOfSelected(QWidget *parent, QTableView *view, MyModel *model, int trimColumn, int leftColumn)
{
    if (!view->selectionModel()->hasSelection()) {
        information(parent, QStringLiteral("Нет выделенных листов для изменения подрезки."));
        return;
    }
    const QList<int> rows = wholeSelectedRows(view, model->rowCount() - 1);
    int trims[4] = {0, 0, 0, 0};
    // The first selected row supplies the starting values; on acceptance all the selected rows
    // receive the same four trims.
    if (!rows.isEmpty())
        for (int i = 0; i < 4; ++i)
            trims[i] = trimOf(model, rows.first(), leftColumn + i);
    if (!askTrims(trims))
        return;
    for (int row : rows)
        writeTrims(view, model, row, trims, trimColumn, leftColumn);
}

void changeTrimsOfRow(QTableView *view, MyModel *model, int row, int trimColumn, int leftColumn)
{
    int trims[4];
    for (int i = 0; i < 4; ++i)
        trims[i] = trimOf(model, row, leftColumn + i);
    if (askTrims(trims))
        writeTrims(view, model, row, trims, trimColumn, leftColumn);
}

} // namespace rowedit
