#pragma once
// Geometry and life of document objects: contact lines and placing one object where
// another stood, deleting, erasing and showing group trees, the cutting body of a group,
// coordinate lists of curve shapes and the point records of contours.
//
// Nothing here opens an undo transaction: callers that change the document wrap the calls
// in one. Failures of the geometry kernel are not caught here.

#include <QHash>
#include <QString>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

// Points of the edge's first and last vertex (orientation not taken into account).
void edgeEndPoints(const TopoDS_Edge &edge, gp_Pnt &first, gp_Pnt &last);

// False unless both contact edges 4/10/0 and 4/10/1 hold shapes. P1, P2: first and last
// point of edge 0; P4, P3: first and last point of edge 1.
bool contactLines(const TDF_Label &object, double &x1, double &y1, double &z1, double &x2,
                  double &y2, double &z2, double &x3, double &y3, double &z3, double &x4,
                  double &y4, double &z4);

// The contact line P1-P2 and the reference line P3-P4 of the object, taking the optional
// third contact edge 4/10/2 into account.
bool contactLineGeometry(const TDF_Label &object, gp_Pnt &p1, gp_Pnt &p2, gp_Pnt &p3, gp_Pnt &p4);

// Moves object so that its reference line lies on the reference line of place (hanging
// objects and standing places meet at the room's hanging level). False, with nothing
// moved, when either has no contact geometry.
bool alignByContactLines(const TDF_Label &place, const TDF_Label &object);

// Applies the transformation to the object in place: every leaf of its group tree (the
// object itself outside groups) with its contact edges, and the group's cutting body.
void transformObjectInPlace(const TDF_Label &object, const gp_Trsf &transformation);

// Deletes the object's whole top-level tree; when the tree carried a cutting body the wall
// openings of the document are cut again.
void deleteObject(const TDF_Label &object);

// Erases / shows the presentation of every leaf of the member tree of the object's
// top-level object.
void eraseObject(const TDF_Label &object);
void displayObject(const TDF_Label &object);

// Stores the object's shape as the group's cutting body (4/1) and deletes the object.
void setCuttingShape(const TDF_Label &group, const TDF_Label &object);

// A copy of the shape, with a topology of its own, without the vertices met between the
// first and the last one. The input (and so the stored object) is left unchanged.
TopoDS_Shape removeInnerVertices(const TopoDS_Shape &in);

// x, y, z of every vertex met by a vertex explorer, in exploration order.
QVector<double> vertexCoordinates(const TopoDS_Shape &shape);

// x, y, z of the poles of the edge's Bezier curve.
QVector<double> bezierPoles(const TopoDS_Edge &edge);

// Member records of a "Path" object: kind name to its real values, one entry per record
// (QHash::insertMulti); empty for other kinds.
QHash<QString, QVector<double>> pathPoints(const TDF_Label &object);
// pathPoints of the first direct child of root with that name.
QHash<QString, QVector<double>> dumpPath(const TDF_Label &root, const QString &name);
