/*
 * Makes graphic drivers through a replaceable maker and keeps one shared driver. The maker has to
 * be set before the first graphicDriver() call: the shared driver is then kept, and a later maker
 * affects only further makeGraphicDriver() calls.
 */
#include "editor/core/graphicdriver.h"

#include <OpenGl_GraphicDriver.hxx>

Handle(Graphic3d_GraphicDriver) &graphicDriver(Handle(Graphic3d_GraphicDriver) &out)
{
    static Handle(Graphic3d_GraphicDriver) driver;
    if (driver.IsNull())
        driver = makeGraphicDriver(Handle(Aspect_DisplayConnection)());
    out = driver;
    return out;
}

namespace {
GraphicDriverMaker &driverMaker()
{
    static GraphicDriverMaker maker = nullptr;
    return maker;
}
} // namespace

void setGraphicDriverMaker(GraphicDriverMaker maker)
{
    driverMaker() = maker;
}

Handle(Graphic3d_GraphicDriver) makeGraphicDriver(const Handle(Aspect_DisplayConnection) &display)
{
    if (GraphicDriverMaker maker = driverMaker())
        return maker(display);
    return new OpenGl_GraphicDriver(display);
}
