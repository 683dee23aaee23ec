#include "editor/core/shapemotion.h"

#include <BRepBuilderAPI_Transform.hxx>

namespace {

bool isMotion(const gp_Trsf &trsf)
{
    return !trsf.IsNegative() && std::abs(std::abs(trsf.ScaleFactor()) - 1.0) <= TopLoc_Location::ScalePrec();
}

} // namespace

bool isChainedLocation(const TopLoc_Location &location)
{
    return !location.IsIdentity() && (location.FirstPower() != 1 || !location.NextLocation().IsIdentity());
}

TopoDS_Shape withComposedLocation(const TopoDS_Shape &shape)
{
    if (shape.IsNull() || !isChainedLocation(shape.Location()))
        return shape;
    TopoDS_Shape composed = shape;
    composed.Location(TopLoc_Location(shape.Location().Transformation()));
    return composed;
}

TopoDS_Shape transformedShape(const TopoDS_Shape &shape, const gp_Trsf &trsf)
{
    if (shape.IsNull())
        return shape;
    if (!isMotion(trsf))
        return BRepBuilderAPI_Transform(withComposedLocation(shape), trsf, Standard_False).Shape();
    gp_Trsf placement = trsf;
    if (!shape.Location().IsIdentity())
        placement.Multiply(shape.Location().Transformation());
    TopoDS_Shape moved = shape;
    moved.Location(TopLoc_Location(placement));
    return moved;
}
