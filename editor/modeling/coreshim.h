#pragma once
// Small object-model and geometry helpers that the builders need and that belong with
// the editor core (geometry reading of objects), the measuring code (centre of mass)
// and the interior code (cutting wall openings). They live here, in their own namespace,
// until those places provide them; the builders reach them only through this header.

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace coreshim {

// x, y, z of every vertex met by a TopExp_Explorer over vertices, in exploration order
// (a vertex shared by two edges is met once per edge).
QVector<double> vertexCoordinates(const TopoDS_Shape &shape);

// x, y, z of the poles of the Bezier curve that carries the edge.
QVector<double> bezierPoles(const TopoDS_Edge &edge);

// A copy of the shape with its own topology, without the vertices met between the first
// and the last one; the input is not changed.
TopoDS_Shape removeInnerVertices(const TopoDS_Shape &in);

// The points of the edge's first and last vertex.
void edgeEndPoints(const TopoDS_Edge &edge, gp_Pnt &first, gp_Pnt &last);

// The member records of a "Path" object (kind to numbers, one entry per record);
// empty for other objects.
QMultiHash<QString, QVector<double>> pathPoints(const TDF_Label &object);

// Deletes the whole outermost group tree of the object (every label of it forgets its
// attributes); when the tree had a cutting body the wall openings are cut again.
void deleteObject(const TDF_Label &object);

// Cuts the openings of every wall under parent again: the wall body without openings
// (4/0) minus the cutting body (4/1) of every group under parent.
void cutWallOpenings(const TDF_Label &parent);

// Centre of mass: a vertex's point; linear properties of edges and wires, surface
// properties of faces and shells, volume properties otherwise.
void centreOfMass(const TopoDS_Shape &shape, double &x, double &y, double &z);

} // namespace coreshim
