#include "database/orders/orderwidgets.h"

#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QTableView>

namespace brv {

void applyOrderTableLook(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->setAlternatingRowColors(true);
    QPalette palette = view->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::AlternateBase, QColor(232, 232, 232));
    view->setPalette(palette);
    view->verticalHeader()->setDefaultSectionSize(20);
}

void applyOrderDialogLook(QWidget *dialog, const QString &objectName, const QString &title, int width, int height)
{
    dialog->setObjectName(objectName);
    dialog->resize(width, height);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/w_icons/Resurs/f_settings_head.png")));
}

} // namespace brv
