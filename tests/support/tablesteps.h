#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTableView>

// Drives a table dialog the way a user does: typing into cells through their editors,
// selecting rows or cells, and the dialog's keys and buttons.
namespace brvtest {

// Opens the cell's editor, replaces its text (an empty text clears it) and commits with Enter.
void typeInto(QTableView *view, int row, int column, const QString &text);
// Selects whole rows, as a click on their row numbers does.
void selectRows(QTableView *view, const QList<int> &rows);
void selectCell(QTableView *view, int row, int column);

// Runs one step of a script on the dialog. Steps:
//   "type:<row>:<column>:<text>"  "clear:<row>:<column>"  "rows:<r>,<r>"  "cell:<row>:<column>"
//   "delete" (the view's delete action)  "button:<objectName>"  "close"  "escape"
// Returns false with a message for an unknown step.
bool runStep(QDialog *dialog, QTableView *view, const QString &step, QString *error);

} // namespace brvtest
