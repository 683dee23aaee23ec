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

void setAllTicks(QTableView *view, int column, int value)
{
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, column);
        if (model->data(cell, Qt::EditRole).toInt() != value) {
            model->setData(cell, value, Qt::EditRole);
            view->update(cell);
        }
    }
}

void applyOrderDialogLook(QWidget *dialog, const QString &objectName, const QString &title, int width, int height)
{
    dialog->setObjectName(objectName);
    dialog->resize(width, height);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/w_icons/Resurs/f_settings_head.png")));
}

} // namespace brv
