#include "editor/core/viewframe.h"

#include "editor/core/shapemotion.h"
#include "editor/core/texturedshape.h"
#include "editor/core/uprightlettering.h"

#include <AIS_ListOfInteractive.hxx>
#include <BRepBndLib.hxx>
#include <Graphic3d_Camera.hxx>
#include <Precision.hxx>

namespace {

void addShape(Bnd_Box &box, const TopoDS_Shape &shape)
{
    if (!shape.IsNull())
        BRepBndLib::Add(shape, box, Standard_False);
}

} // namespace

Bnd_Box shownExtent(const Handle(V3d_View) &view, const Handle(AIS_InteractiveContext) &context)
{
    Bnd_Box box;
    if (view.IsNull())
        return box;
    box = view->View()->MinMaxValues();
    if (context.IsNull())
        return box;
    // The screen's frame: x to the right, y up, z towards the eye.
    const Handle(Graphic3d_Camera) &camera = view->Camera();
    const gp_Dir towardsEye = camera->Direction().Reversed();
    const gp_Dir right = camera->Up().Crossed(towardsEye);
    AIS_ListOfInteractive shown;
    context->DisplayedObjects(shown);
    for (const Handle(AIS_InteractiveObject) &object : shown) {
        const Handle(TexturedShape) shape = Handle(TexturedShape)::DownCast(object);
        if (shape.IsNull() || !shape->isAnnotation() || shape->Shape().IsNull() || shape->Shape().Infinite())
            continue;
        if (shape->lettering() == TexturedShape::Lettering::Fixed) {
            addShape(box, shape->Shape());
            continue;
        }
        const DimensionLettering split =
            splitDimensionLettering(shape->Shape(), shape->lettering() == TexturedShape::Lettering::Radial);
        if (!split.found) {
            addShape(box, shape->Shape());
            continue;
        }
        addShape(box, split.rest);
        // The value as the view keeps it: in its own frame, whose axes lie along the
        // screen's at the value's middle.
        gp_Trsf toOwnFrame;
        toOwnFrame.SetTransformation(split.frame);
        gp_Trsf facing;
        facing.SetDisplacement(gp_Ax3(), gp_Ax3(split.frame.Location(), towardsEye, right));
        addShape(box, transformedShape(split.lettering, facing * toOwnFrame));
    }
    return box;
}

bool fitViewFrame(const Handle(V3d_View) &view, const Handle(AIS_InteractiveContext) &context, double margin)
{
    if (view.IsNull())
        return false;
    const Bnd_Box box = shownExtent(view, context);
    if (box.IsVoid())
        return false;
    // The window's proportions as they are now: the camera takes them only when the view is
    // next drawn, and a frame worked out with those of a window since resized cut its sides.
    Standard_Integer width = 0, height = 0;
    if (!view->Window().IsNull())
        view->Window()->Size(width, height);
    if (width > 0 && height > 0)
        view->Camera()->SetAspect(double(width) / height);
    view->FitAll(box, margin, Standard_False);
    view->ZFitAll();
    return true;
}
