#pragma once
// What the builders of the modelling commands share: number printing of log lines, name
// lists, the object index, the common object-creation sequence and the presentation of
// new objects.
//
// Builders never open or commit undo transactions, never show message boxes and never
// write to the command history: they return one Russian log line.

#include "editor/core/builderregistry.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace modeling {

// Tolerance of the vertices and edges the builders make themselves.
constexpr double EdgeTolerance = 1e-7;

// A number of a log line: general format, six significant digits.
QString num(double value);

// " X<n> x Y<n> y Z<n> z" of a parameter text (n may be empty).
QString pointText(const QString &n, double x, double y, double z);
// " Цвет: red green blue".
QString colourText(int red, int green, int blue);

// A name list of a command: every comma becomes a blank (in the caller's text), the
// text is split at blanks and empty parts are dropped.
QStringList splitNames(QString &text);

// An edge on the curve from parameter first to parameter last that keeps its defining
// points as vertices (tolerance EdgeTolerance): points[0] at params[0] is the first
// vertex (forward), the inner points are internal vertices in order, the last point the
// last vertex (reversed). When the last point is the first one again (a closed curve)
// the edge's first vertex closes it.
TopoDS_Edge makeCurveEdge(const Handle(Geom_Curve) &curve, double first, double last,
                          const QVector<gp_Pnt> &points, const QVector<double> &params);

// ---- object index (parallel lists of names and tags) ---------------------------------

void removeFirstTag(QVector<int> &tags, int tag);
void removeFirstName(QStringList &names, const QString &name);
void removeLastName(QStringList &names, const QString &name);
// Uses an object up: its entries leave the index (the first entry with its tag, the
// last entry with its name) and its label forgets every attribute with its children.
void consumeObject(QStringList &names, QVector<int> &tags, const TDF_Label &object,
                   const QString &name);

// The points the names select, in the order of the names; each name selects the newest
// object of that name in the index, a name no object has is passed over. A named object
// that is no point adds notPoint to problems, a point without a vertex noShape (%1: the
// name of the object in either).
struct NamedPoints
{
    QVector<gp_Pnt> points;
    QVector<TDF_Label> objects; // the objects of points, in the same order
    QString problems;
};
NamedPoints namedPoints(const TDF_Label &root, const QVector<int> &tags, const QStringList &names,
                        const QString &notPoint, const QString &noShape);

// ---- presentation -------------------------------------------------------------------

// Colour of a presentation from bytes 0..255.
void setPresentationColour(const Handle(TPrsStd_AISPresentation) &presentation, int red,
                           int green, int blue);
// Shows the presentation in the document's viewer; nothing happens for a document that
// has no viewer (batch runs and tests).
void displayPresentation(const Handle(TPrsStd_AISPresentation) &presentation);
// A presentation bound to the shape attribute of the label.
Handle(TPrsStd_AISPresentation) setShapePresentation(const TDF_Label &object);
// Shows the label's changed shape: updates the presentation when there is one.
void updatePresentation(const TDF_Label &object);

// ---- the common object-creation sequence ---------------------------------------------

// How a curve-like object is coloured and presented.
enum class CurveLook {
    Point,   // no colour, category or selection mode
    Curve,   // colour 0/1, category 0/20, selection mode 0/21 (when not 0)
    Contour  // colour 0/1 only; the presentation keeps its default selection mode
};

// New object under root: driver, name, appearance by look, shape, presentation,
// display. Returns the new label.
TDF_Label createCurveObject(const TDF_Label &root, const QString &driver, const QString &name,
                            const TopoDS_Shape &shape, CurveLook look, int red = 0,
                            int green = 0, int blue = 0, int selectionMode = 0,
                            int category = 0);

// The presentation half of the appearance step: edge colour, material through the
// material table, display mode, the default transparency when the material brings none,
// display.
void presentSolid(const TDF_Label &object, const Appearance &appearance);
// New solid or surface object: driver, name, appearance attributes, shape, presentation.
TDF_Label createSolidObject(const TDF_Label &root, const QString &driver, const QString &name,
                            const TopoDS_Shape &shape, const Appearance &appearance);

} // namespace modeling

