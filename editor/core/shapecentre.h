#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

// The middle of the shape's bounding box; the origin for an empty shape.
gp_Pnt boundingBoxCentre(const TopoDS_Shape &shape);
