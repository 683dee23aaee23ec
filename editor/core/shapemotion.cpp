/*
 * Keeps the own location of a shape to one elementary factor, when it is transformed and when
 * stored labels are walked. A motion is folded into the location, while a mirror or scale goes to
 * the kernel's transformation. The walk rebuilds a named shape when some old or new shape in it
 * has a chained location, and leaves the rest as they are.
 */
#include "editor/core/shapemotion.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <NCollection_DataMap.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_Iterator.hxx>
#include <TNaming_NamedShape.hxx>

#include <utility>
#include <vector>

namespace {

// The bound is the kernel's own precision for the scale of a location, so a factor off by rounding
// alone still counts as a motion.
bool isMotion(const gp_Trsf &trsf)
{
    return !trsf.IsNegative() && std::abs(std::abs(trsf.ScaleFactor()) - 1.0) <= TopLoc_Location::ScalePrec();
}

} // namespace

bool isChainedLocation(const TopLoc_Location &location)
{
    // The identity has no first factor to ask about, so it is ruled out first.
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
    // The location applies first, then trsf: a shape at x = 10 turned 90 degrees about Z lands at
    // y = 10; multiplied the other way round it would turn in place.
    if (!shape.Location().IsIdentity())
        placement.Multiply(shape.Location().Transformation());
    TopoDS_Shape moved = shape;
    moved.Location(TopLoc_Location(placement));
    return moved;
}

int composeStoredLocations(const TDF_Label &root)
{
    // One composed location for each chain, so that shapes placed alike stay alike.
    NCollection_DataMap<TopLoc_Location, TopLoc_Location> composed;
    const auto compose = [&composed](const TopoDS_Shape &shape) {
        if (shape.IsNull() || !isChainedLocation(shape.Location()))
            return shape;
        // Locations compare by their shared datums, not by their numbers, so composing one chain
        // twice would give two unequal locations.
        const TopLoc_Location *known = composed.Seek(shape.Location());
        const TopLoc_Location location = known ? *known : TopLoc_Location(shape.Location().Transformation());
        if (!known)
            composed.Bind(shape.Location(), location);
        // As the file placed it: a location the kernel's reader took is composed, not judged.
        return shape.Located(location, Standard_False);
    };
    int count = 0;
    for (TDF_ChildIterator it(root, Standard_True); it.More(); it.Next()) {
        Handle(TNaming_NamedShape) named;
        if (!it.Value().FindAttribute(TNaming_NamedShape::GetID(), named) || named->IsEmpty())
            continue;
        bool chained = false;
        for (TNaming_Iterator shapes(named); shapes.More() && !chained; shapes.Next())
            chained = (!shapes.OldShape().IsNull() && isChainedLocation(shapes.OldShape().Location()))
                      || (!shapes.NewShape().IsNull() && isChainedLocation(shapes.NewShape().Location()));
        if (!chained)
            continue;
        // Pairs, evolution and version are taken before the builder exists, because it empties the
        // named shape already on the label.
        std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> pairs;
        for (TNaming_Iterator shapes(named); shapes.More(); shapes.Next())
            pairs.emplace_back(compose(shapes.OldShape()), compose(shapes.NewShape()));
        const TNaming_Evolution evolution = named->Evolution();
        const Standard_Integer version = named->Version();
        TNaming_Builder builder(it.Value());
        for (const auto &pair : pairs) {
            switch (evolution) {
            case TNaming_PRIMITIVE:
                builder.Generated(pair.second);
                break;
            case TNaming_GENERATED:
                builder.Generated(pair.first, pair.second);
                break;
            case TNaming_DELETE:
                builder.Delete(pair.first);
                break;
            case TNaming_SELECTED:
                // Select takes the new shape first and its context, kept as the old shape, second.
                builder.Select(pair.second, pair.first);
                break;
            default: // TNaming_MODIFY and the old TNaming_REPLACE
                builder.Modify(pair.first, pair.second);
                break;
            }
            ++count;
        }
        // Composing alone must not show as a new version.
        builder.NamedShape()->SetVersion(version);
    }
    return count;
}
