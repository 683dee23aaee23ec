#pragma once
#include <QString>

class QTableView;
class QWidget;

namespace brv {

// The common look of the order windows' tables: all edit triggers, alternating rows with a
// light grey alternate colour, rows 20 pixels high.
void applyOrderTableLook(QTableView *view);

// Window icon, size and title of the order windows' dialogs.
void applyOrderDialogLook(QWidget *dialog, const QString &objectName, const QString &title, int width, int height);

} // namespace brv
