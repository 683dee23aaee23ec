#include "database/app/formplacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace brv {

void placeInScreenCentre(QWidget *window)
{
    QScreen *screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    window->move((area.width() - window->width()) / 2 - 5, (area.height() - window->height()) / 2 - 20);
}

} // namespace brv
