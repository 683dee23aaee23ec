#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class MyModel;
class QComboBox;
class QTableView;
class QWidget;
class CuttingDelegate;

// The editing every table of the cutting program shares: the last row is an empty row
// (the trailing row) that becomes data when typed into, rows go to and come from the
// clipboard as text (position, then every column from 1, TAB-separated, LF between rows),
// and the messages say when nothing is selected. The tables that write their rows one by
// one (stock, materials) hear of every row that becomes data or leaves.
namespace rowedit {

using RowCallback = std::function<void(int row)>;

// Rows 0..lastRow that are selected whole, top to bottom.
QList<int> wholeSelectedRows(const QTableView *view, int lastRow);
void information(QWidget *parent, const QString &text);

// The whole-selected rows (the trailing row never) to the clipboard; false, after the
// message, when there are none.
bool copyRows(QWidget *parent, QTableView *view, MyModel *model, const QString &nothingSelected,
              QList<int> *copied = nullptr);
// Copy, then removal from the bottom up; `removing` hears each row just before it goes.
void cutRows(QWidget *parent, QTableView *view, MyModel *model, const QString &nothingSelected,
             const RowCallback &removing = RowCallback());
// After one confirmation, the whole-selected rows from the bottom up.
void deleteRows(QWidget *parent, QTableView *view, MyModel *model, const QString &question,
                const QString &nothingSelected, const RowCallback &removing = RowCallback());
// Each clipboard line fills the trailing row, then `append` adds a new one; `added` hears
// the filled row. Numbers above their column's bound are not stored, and the user is told.
void pasteRows(QWidget *parent, MyModel *model, const CuttingDelegate *delegate,
               const std::function<void()> &append, const RowCallback &added = RowCallback());
// One value into a column of every whole-selected row (the trailing row included).
void setColumnOfSelected(QWidget *parent, QTableView *view, MyModel *model, int column,
                         const QVariant &value, const QString &nothingSelected);

// A text change in an open editor of one of `dataColumns`: typing into the trailing row
// appends a new one (`grown` hears the row typed into); emptying the last data row while
// the trailing row is empty makes it the trailing row (`shrunk` hears it first).
void trailingRowEdit(QTableView *view, MyModel *model, const QString &text, const QSet<int> &dataColumns,
                     const std::function<void()> &append, const RowCallback &grown = RowCallback(),
                     const RowCallback &shrunk = RowCallback());
// A new trailing row whose material is the one of the row above it, or the combo's when
// the table has no other row.
void appendTrailingRow(MyModel *model, const QComboBox *material, int materialColumn);
// A material choice above a table: never narrower than its designed 150 points, and as wide
// as the longest name of the library beside its swatch (names grow with the library).
void fitMaterialChoice(QComboBox *choice);

// Material positions held in a column after the material at `removed` left the library:
// later positions move down by one, rows of the removed material take the default.
void remapMaterials(MyModel *model, int column, int removed);

// Sheet trims (columns left, right, top, bottom from `leftColumn`; the indicator in
// `trimColumn`): the trim dialog for the whole-selected rows, or for a clicked trim cell.
void changeTrimsOfSelected(QWidget *parent, QTableView *view, MyModel *model, int trimColumn, int leftColumn);
void changeTrimsOfRow(QTableView *view, MyModel *model, int row, int trimColumn, int leftColumn);

} // namespace rowedit
