#pragma once

class QWidget;

namespace brv {

// Places a large window a little above and left of the centre of the available desktop.
void placeInScreenCentre(QWidget *window);

} // namespace brv
