#include "editor/core/uprightlettering.h"

#include "editor/core/objectgeometry.h"
#include "editor/core/shapecentre.h"

#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Lin.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

void ends(const TopoDS_Shape &edge, gp_Pnt &from, gp_Pnt &to)
{
    edgeEndPoints(TopoDS::Edge(edge), from, to);
}

bool usable(const gp_Vec &v)
{
    return v.Magnitude() > 1e-9;
}

// A linear dimension: the extension lines at P2 and at P1 come first, then the dimension
// line. The value reads from P1 to P2 and stands away from the measured points, or towards
// them when it lies between them and the dimension line.
bool linearFrame(const std::vector<TopoDS_Shape> &parts, const gp_Pnt &middle, gp_Vec &reading, gp_Vec &up)
{
    if (parts.size() < 4 || parts[0].ShapeType() != TopAbs_EDGE || parts[1].ShapeType() != TopAbs_EDGE
        || parts[2].ShapeType() != TopAbs_EDGE)
        return false;
    // The measured point of an extension line is its end away from the dimension line, so
    // the order in which an edge keeps its ends does not matter.
    gp_Pnt line1, line2;
    ends(parts[2], line1, line2);
    if (!usable(gp_Vec(line1, line2)))
        return false;
    const gp_Lin line(line1, gp_Dir(gp_Vec(line1, line2)));
    const auto measured = [&line](const TopoDS_Shape &edge) {
        gp_Pnt a, b;
        ends(edge, a, b);
        return line.Distance(a) > line.Distance(b) ? a : b;
    };
    const gp_Pnt p2 = measured(parts[0]), p1 = measured(parts[1]);
    reading = gp_Vec(p1, p2);
    if (!usable(reading))
        return false;
    reading.Normalize();
    const gp_Vec toLine(p1, gp_Pnt((line1.XYZ() + line2.XYZ()) / 2));
    gp_Vec offset = toLine - reading * toLine.Dot(reading);
    if (!usable(offset))
        return false;
    const double distance = offset.Magnitude();
    offset.Normalize();
    const bool outer = gp_Vec(p1, middle).Dot(offset) > distance;
    up = outer ? offset : -offset;
    return true;
}

// A radial dimension: the radius line, a tail when it is short, the arrowhead and the value.
// The arrowhead's barbs lie across the radius on the side direction, mirrored when it is
// short; the value reads from the centre outwards on the far side of that direction, or
// turned round on its near side.
bool radialFrame(const std::vector<TopoDS_Shape> &parts, const gp_Pnt &middle, gp_Vec &reading, gp_Vec &up)
{
    if ((parts.size() != 3 && parts.size() != 4) || parts[0].ShapeType() != TopAbs_EDGE)
        return false;
    const bool shortOne = parts.size() == 4;
    const TopoDS_Shape &head = parts[parts.size() - 2];
    std::vector<TopoDS_Shape> strokes;
    for (TopoDS_Iterator it(head); it.More(); it.Next())
        strokes.push_back(it.Value());
    if (strokes.size() != 4 || strokes[0].ShapeType() != TopAbs_EDGE || strokes[1].ShapeType() != TopAbs_EDGE)
        return false;
    gp_Pnt from, to, a0, b0, a1, b1;
    ends(parts[0], from, to);
    ends(strokes[0], a0, b0);
    ends(strokes[1], a1, b1);
    // The two first strokes run from the tip to one barb each: their common end is the tip.
    const bool tipFirst = std::min(a0.Distance(a1), a0.Distance(b1)) <= std::min(b0.Distance(a1), b0.Distance(b1));
    const gp_Pnt tip = tipFirst ? a0 : b0;
    const gp_Pnt barb1 = tipFirst ? b0 : a0;
    const gp_Pnt barb2 = a1.Distance(tip) <= b1.Distance(tip) ? b1 : a1;
    // The radius line runs from the centre towards the tip.
    if (from.Distance(tip) < to.Distance(tip))
        std::swap(from, to);
    gp_Vec along(from, to);
    gp_Vec side(barb2, barb1);
    if (!usable(along) || !usable(side))
        return false;
    along.Normalize();
    side.Normalize();
    if (shortOne)
        side.Reverse();
    const bool farSide = gp_Vec(from, middle).Dot(side) < 0;
    reading = farSide ? along : -along;
    up = farSide ? -side : side;
    return true;
}

} // namespace

DimensionLettering splitDimensionLettering(const TopoDS_Shape &shape, bool radial)
{
    DimensionLettering result;
    if (shape.IsNull() || shape.ShapeType() != TopAbs_COMPOUND)
        return result;
    std::vector<TopoDS_Shape> parts;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        parts.push_back(it.Value());
    if (parts.empty() || parts.back().ShapeType() != TopAbs_COMPOUND)
        return result;
    const gp_Pnt middle = boundingBoxCentre(parts.back());
    gp_Vec reading, up;
    if (!(radial ? radialFrame(parts, middle, reading, up) : linearFrame(parts, middle, reading, up)))
        return result;
    BRep_Builder builder;
    TopoDS_Compound rest;
    builder.MakeCompound(rest);
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        builder.Add(rest, parts[i]);
    result.rest = rest;
    result.lettering = parts.back();
    result.frame = gp_Ax3(middle, gp_Dir(reading.Crossed(up)), gp_Dir(reading));
    result.found = true;
    return result;
}
