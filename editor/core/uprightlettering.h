#pragma once
// The value of a dimension faces the viewer: its lettering is drawn in the plane of the
// screen, upright and reading from left to right however the view is turned, at its place
// and in its size. The stored shape keeps the lettering where the dimension put it; only
// the way it is shown changes.

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

struct DimensionLettering
{
    bool found = false;
    TopoDS_Shape rest;     // the lines and arrowheads, shown as they lie
    TopoDS_Shape lettering; // the value
    gp_Ax3 frame;          // at the value's middle: X along its reading, Y its upright
};

// Splits a dimension's shape ("Dimension" linear, "RDimension" radial) into its lines and
// its value and finds the value's own frame. found is false for any other shape.
DimensionLettering splitDimensionLettering(const TopoDS_Shape &shape, bool radial);
