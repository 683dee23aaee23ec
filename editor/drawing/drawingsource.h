#pragma once
#include <QColor>
#include <QVector>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

// What a drawing export needs to know of the view it copies: where the camera looks from,
// which way is up and which part of the projection plane the window shows.
struct DrawingCamera
{
    gp_Vec projection { 0.0, 0.0, 1.0 }; // from the target towards the eye
    gp_Pnt target;                       // the point the camera looks at
    gp_Vec up { 0.0, 1.0, 0.0 };
    bool perspective = false;
    double focal = 0.0;
    gp_Pnt bottomLeft;                   // model point under the window's pixel (0, height)
    gp_Pnt topRight;                     // model point under the window's pixel (width, 0)

    // A parallel camera whose window is width x height model units around the target.
    static DrawingCamera parallel(const gp_Pnt &target, const gp_Vec &projection,
                                  const gp_Vec &up, double width, double height);
};

// What a displayed object is to the drawing. The lines of the model are what the hidden-line
// removal leaves of them. Annotations (texts, hatches, dimensions) are drawn whole over the
// model, as the view shows them over it; a dimension's value faces the reader, upright and
// reading from left to right, as the view turns it.
enum class DrawingLayer { Model, Annotation, LinearDimension, RadialDimension };

// One displayed object as the export sees it.
struct DrawingShape
{
    TopoDS_Shape shape;
    QColor lineColour = QColor(0, 0, 0);
    double transparency = 0.0; // 0.0 opaque
    bool passOver = false;     // picking and the hidden-line export ignore the object
    DrawingLayer layer = DrawingLayer::Model;
};

// Line colour components 0..1 as the drawing stores them: each times 255, truncated.
QColor drawingColour(double red, double green, double blue);
