#pragma once
#include <QString>

class QWidget;

namespace brv {

// Window icon, size and title of the order windows' dialogs.
void applyOrderDialogLook(QWidget *dialog, const QString &objectName, const QString &title, int width, int height);

} // namespace brv
