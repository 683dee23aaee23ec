/*
 * Averages opposite corners of the axis-aligned box; the gap the box adds on every side leaves the
 * middle unmoved.
 */
#include "editor/core/shapecentre.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gp.hxx>

gp_Pnt boundingBoxCentre(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_True);
    if (box.IsVoid())
        return gp::Origin();
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}
