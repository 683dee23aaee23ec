/*
 * Small input helpers for tables: an event filter that turns presses into signals, a combo box
 * that notes its entry, and a common table setup.
 */
#include "tablekit/smallwidgets.h"

#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

bool MouseKeyClicked::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Both overloads are emitted for each press, so a receiver connected to both is called
        // twice.
        emit KeyPressed();
        emit KeyPressed(watched);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CComboBox::mousePressEvent(QMouseEvent *event)
{
    // Taken before the base class can open the list and let the entry change.
    previousIndex = currentIndex();
    QComboBox::mousePressEvent(event);
}

void applyTableLook(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->setAlternatingRowColors(true);
    QPalette palette = view->palette();
    // Set in all three groups, so the grey stays when the table loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::AlternateBase, QColor(232, 232, 232));
    view->setPalette(palette);
    view->verticalHeader()->setDefaultSectionSize(20);
}
