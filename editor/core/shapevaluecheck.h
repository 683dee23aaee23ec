#pragma once
// The numbers of shapes read from a binary document, looked through as the shape table of an
// XML document is (documentcheck::checkShapeText): every real finite (points, tolerances,
// ranges, locations, the numbers of every curve, surface, polygon and mesh), tolerances at
// least zero, the ranges of an edge marked as of one range the same on all its curves and
// its range on a circle or an ellipse (or a curve offset from one) at most one turn, the
// nodes of a mesh's triangles among its nodes. The binary format keeps the machine's
// numbers as they are, a NaN too, which the kernel reads without a word and the XML format
// then refuses; the reasons are worded as for an XML table. The shapes are walked in memory,
// each part and each curve or surface once: writing them out as text to look through took
// most of the time of opening a large document.

#include "editor/core/flatset.h"

#include <QString>

#include <TopoDS_Shape.hxx>

namespace documentcheck {

class ShapeValues
{
public:
    // Looks through the shape and what it holds (each part once over all the shapes given).
    // Empty when sound, else the reason in Russian ("геометрия объектов повреждена: ...").
    QString check(const TopoDS_Shape &shape);

private:
    friend class ShapeValueWalker;
    FlatSet m_shapes;            // the parts looked through, by address
    FlatSet m_geometry;          // surfaces, polygons, meshes and locations looked through
    FlatMap<double> m_periods;   // of the curves looked through, 0 when not a turn
};

} // namespace documentcheck
