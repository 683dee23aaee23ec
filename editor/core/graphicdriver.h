#pragma once
// The program-wide graphic driver on which every viewer is built, and the maker of the
// drivers of the views on a display.

#include <Graphic3d_GraphicDriver.hxx>

// The program-wide graphic driver on which every viewer is built (made on first use with
// no display connection of its own).
Handle(Graphic3d_GraphicDriver) &graphicDriver(Handle(Graphic3d_GraphicDriver) &out);

// Makes the graphic drivers above and of the views on a display. The program sets the
// editor's own driver class before the first viewer is made; without it the stock
// OpenGL driver is made.
class Aspect_DisplayConnection;
using GraphicDriverMaker = Handle(Graphic3d_GraphicDriver) (*)(const Handle(Aspect_DisplayConnection) &display);
void setGraphicDriverMaker(GraphicDriverMaker maker);
Handle(Graphic3d_GraphicDriver) makeGraphicDriver(const Handle(Aspect_DisplayConnection) &display);
