#pragma once
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

class HLRAlgo_Projector;

// Hidden-line removal for objects bounded by plane faces with straight edges (panels,
// boxes, walls), worked out on their exact geometry without the general algorithm's cost.
// It draws what the general algorithm draws for such objects: every edge and the two middle
// lines of every face, the edges cut where those middle lines end on them.

// Whether every face of the shape is plane and every edge a bounded straight line.
bool isPlanarShape(const TopoDS_Shape &shape);

// A visible piece, in the projector's plane (y upwards), of the shape with the given index.
struct PlanarSegment
{
    double x1, y1, x2, y2;
    int shape;
};

// Appends the visible pieces of the shapes (all planar), shape by shape, each shape's edges
// before its middle lines. The faces of the meshed shapes hide them too, as their triangles
// (those shapes are not drawn). With hideHidden clear nothing hides anything. Returns false and
// appends nothing when a point of a shape lies at or behind the eye of a perspective projector.
bool planarHiddenLines(const HLRAlgo_Projector &projector, const std::vector<TopoDS_Shape> &shapes,
                       const std::vector<TopoDS_Shape> &meshed, bool hideHidden, std::vector<PlanarSegment> &out);

// The faces of the planar shapes whose drawing may overlap that of one of the other shapes,
// not wholly behind it: all that can hide those others, for the general algorithm to hide
// them with.
TopoDS_Compound facesAround(const HLRAlgo_Projector &projector, const std::vector<TopoDS_Shape> &planar,
                            const std::vector<TopoDS_Shape> &others);
