/*
 * Gives a dialog the icon shared by the order windows; resize sets a starting size, not a fixed
 * one.
 */
#include "database/orders/orderwidgets.h"

#include <QIcon>

namespace brv {

void applyOrderDialogLook(QWidget *dialog, const QString &objectName, const QString &title, int width, int height)
{
    dialog->setObjectName(objectName);
    dialog->resize(width, height);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/w_icons/Resurs/f_settings_head.png")));
}

} // namespace brv
