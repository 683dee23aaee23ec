#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTableView>

// Drives a table dialog the way a user does: typing into cells through their editors,
// selecting rows or cells, and the dialog's keys and buttons.
namespace brvtest {

// The visible editor of the given kind in the view, or nullptr.
template<class Editor>
Editor *openEditor(QTableView *view)
{
    const auto editors = view->viewport()->findChildren<Editor *>();
    for (Editor *editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// The editor of a cell: making the cell current opens it (every trigger edits), otherwise
// it is opened explicitly; nullptr when the cell has no editor of that kind.
template<class Editor>
Editor *cellEditor(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    if (Editor *editor = openEditor<Editor>(view))
        return editor;
    view->edit(index);
    return openEditor<Editor>(view);
}

// The cell's value as its editor gets it.
QString cellText(QTableView *view, int row, int column);
// The values of one column, from the top, the trailing row included.
QStringList columnTexts(QTableView *view, int column);

// Opens the cell's editor, replaces its text (an empty text clears it) and commits with Enter.
void typeInto(QTableView *view, int row, int column, const QString &text);
// Picks the item of the cell's choice editor by its text and commits, as a user does.
void chooseInCell(QTableView *view, int row, int column, const QString &itemText);
// Selects whole rows, as a click on their row numbers does.
void selectRows(QTableView *view, const QList<int> &rows);
void selectCell(QTableView *view, int row, int column);
// A double click at a point of the view as the window system delivers it: the first click
// goes to the view (and may open an editor there), the second to whatever lies under the
// pointer then. Returns the widget that has the focus afterwards.
QWidget *doubleClickAt(QTableView *view, const QPoint &at);

// Runs one step of a script on the dialog. Steps:
//   "type:<row>:<column>:<text>"  "clear:<row>:<column>"  "rows:<r>,<r>"  "cell:<row>:<column>"
//   "delete" (the view's delete action)  "button:<objectName>"  "close"  "escape"
// Returns false with a message for an unknown step.
bool runStep(QDialog *dialog, QTableView *view, const QString &step, QString *error);

} // namespace brvtest
