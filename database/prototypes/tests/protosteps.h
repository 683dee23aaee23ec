#pragma once
#include <QString>

class QTableView;

namespace protosteps {

// Picks the item of the cell's choice editor by its text and commits, as a user does.
void chooseInCombo(QTableView *view, int row, int column, const QString &itemText);
QString cell(QTableView *view, int row, int column);

} // namespace protosteps
