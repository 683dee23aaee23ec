/*
 * Takes from a 3D view and its context what the picture and drawing exports need, along two
 * separate paths. For a picture, captureView gets the render size, draws off screen through
 * renderViewBuffer and passes the raw pixels on to be finished. For a drawing, drawingCameraOfView
 * describes the viewpoint, while displayedDrawingShapes lists the shown shapes with their colours
 * and layers. No state is kept here between calls.
 */
#include "editor/drawing/viewertoolkit.h"
#include "editor/drawing/rastercapture.h"

#include "editor/core/texturedshape.h"

#include <AIS_ListOfInteractive.hxx>
#include <AIS_Shape.hxx>
#include <Image_PixMap.hxx>
#include <Prs3d_LineAspect.hxx>
#include <V3d_ImageDumpOptions.hxx>

QImage renderViewBuffer(const Handle(V3d_View) &view, int width, int height, bool alpha)
{
    if (view.IsNull() || view->Window().IsNull() || width <= 0 || height <= 0)
        return QImage();
    Image_PixMap pixmap;
    if (!pixmap.InitZero(Image_Format_RGBA, Standard_Size(width), Standard_Size(height)))
        return QImage();
    V3d_ImageDumpOptions options;
    options.BufferType = alpha ? Graphic3d_BT_RGBA : Graphic3d_BT_RGB;
    if (!view->ToPixMap(pixmap, options))
        return QImage();

    // Both formats take 4 bytes a pixel, so a row is exactly the rowBytes copied below. The format
    // does not reorder anything: the bytes stay red, green, blue, alpha until the image is
    // converted.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The driver's layout: the bottom row of the picture first, no padding.
    uchar *bytes = image.bits();
    const size_t rowBytes = size_t(width) * 4;
    // Row() counts from the top of the picture, so the order is turned round here: with height 3,
    // image row 0 takes Row(2) and row 2 takes Row(0). Copying row by row also leaves out any
    // padding in the pixmap.
    for (int row = 0; row < height; ++row)
        memcpy(bytes + size_t(row) * rowBytes, pixmap.Row(size_t(height - 1 - row)), rowBytes);
    return image;
}

QImage captureView(const Handle(V3d_View) &view, int windowWidth, int windowHeight, int width, int height,
                   bool alpha, bool crop)
{
    const CaptureSize size = captureSize(width, height, windowWidth, windowHeight);
    QImage image = renderViewBuffer(view, size.width, size.height, alpha);
    if (!image.isNull())
        finishCapture(image, alpha, crop, size, width, height);
    return image;
}

DrawingCamera drawingCameraOfView(const Handle(V3d_View) &view, int width, int height)
{
    DrawingCamera camera;
    double x, y, z;
    view->Proj(x, y, z);
    camera.projection = gp_Vec(x, y, z);
    view->At(x, y, z);
    camera.target = gp_Pnt(x, y, z);
    view->Up(x, y, z);
    camera.up = gp_Vec(x, y, z);
    camera.perspective = view->Type() == V3d_PERSPECTIVE;
    // The eye's distance from the target (Focale() is the height of the view plane's window).
    camera.focal = camera.perspective ? view->Camera()->Distance() : 0.0;

    // The point under a pixel where its line of sight meets the plane through the target.
    const gp_Vec normal = camera.projection;
    // Slides p along its line of sight onto the plane. With p 5 units in front of the plane and
    // sight running straight against a unit normal, the quotient is -5 / -1 = 5, so p moves 5
    // along sight. Reversing sight changes both signs and gives the same point.
    auto underPixel = [&](int px, int py) {
        double dx, dy, dz;
        view->ConvertWithProj(px, py, x, y, z, dx, dy, dz);
        const gp_Pnt p(x, y, z);
        const gp_Vec sight(dx, dy, dz);
        const double along = sight.Dot(normal);
        // A line of sight parallel to the plane never meets it, and the division would overflow;
        // the point is then left unmoved.
        if (std::abs(along) < 1e-12)
            return p;
        return p.Translated(sight * (gp_Vec(p, camera.target).Dot(normal) / along));
    };
    // Pixel rows count downwards, so the bottom edge is at height and the top at 0.
    camera.bottomLeft = underPixel(0, height);
    camera.topRight = underPixel(width, 0);
    return camera;
}

QColor shapeLineColour(const Handle(AIS_InteractiveObject) &object)
{
    const Quantity_Color colour = object->Attributes()->FaceBoundaryAspect()->Aspect()->Color();
    return drawingColour(colour.Red(), colour.Green(), colour.Blue());
}

DrawingLayer drawingLayerOf(const Handle(AIS_Shape) &presentation)
{
    const Handle(TexturedShape) shown = Handle(TexturedShape)::DownCast(presentation);
    if (shown.IsNull() || !shown->isAnnotation())
        return DrawingLayer::Model;
    switch (shown->lettering()) {
    case TexturedShape::Lettering::Linear:
        return DrawingLayer::LinearDimension;
    case TexturedShape::Lettering::Radial:
        return DrawingLayer::RadialDimension;
    case TexturedShape::Lettering::Fixed:
        break;
    }
    return DrawingLayer::Annotation;
}

QVector<DrawingShape> displayedDrawingShapes(const Handle(AIS_InteractiveContext) &context,
                                             const std::function<bool(const Handle(AIS_InteractiveObject) &)> &passOver)
{
    QVector<DrawingShape> shapes;
    AIS_ListOfInteractive shown;
    context->DisplayedObjects(shown);
    for (const Handle(AIS_InteractiveObject) &object : shown) {
        const Handle(AIS_Shape) presentation = Handle(AIS_Shape)::DownCast(object);
        if (presentation.IsNull())
            continue;
        DrawingShape shape;
        shape.shape = presentation->Shape();
        shape.lineColour = shapeLineColour(object);
        shape.transparency = object->Transparency();
        // Calling an empty std::function throws, hence the test before the call.
        shape.passOver = passOver && passOver(object);
        shape.layer = drawingLayerOf(presentation);
        shapes.append(shape);
    }
    return shapes;
}
