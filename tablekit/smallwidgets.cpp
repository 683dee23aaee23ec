#include "tablekit/smallwidgets.h"

#include <QEvent>

bool MouseKeyClicked::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        emit KeyPressed();
        emit KeyPressed(watched);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CComboBox::mousePressEvent(QMouseEvent *event)
{
    previousIndex = currentIndex();
    QComboBox::mousePressEvent(event);
}
