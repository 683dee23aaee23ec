#pragma once
// Measuring of named objects: lengths, areas, volumes, extents, end points, vertices,
// circle centres and the points where two objects meet. An object is the oldest one bearing
// the name (oldestObjectNamed, editor/core/objectqueries.h).

#include <QScriptValue>
#include <QString>
#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>

// centreOfMass, the centre of mass of one shape, is the modelling commands' (objecttransformer.h).

#include <TopoDS_Shape.hxx>

// The measures of one shape: the summed length of its edges, the summed area of its faces,
// and the volume of its solids (0 unless its top type is a compound, compsolid or solid).
double shapeLength(const TopoDS_Shape &shape);
double shapeArea(const TopoDS_Shape &shape);
double shapeVolume(const TopoDS_Shape &shape);

class MeasureCommand
{
public:
    // Why the named object cannot be measured (no such object, or one without a shape),
    // or an empty text. A group is measured by its members.
    QString measureProblem(const QString &name, const TDF_Label &root);
    double length(const QString &name, const TDF_Label &root);
    double area(const QString &name, const TDF_Label &root);
    double volume(const QString &name, const TDF_Label &root);
    QString boundingBox(const QString &name, const TDF_Label &root, double &xmin, double &ymin, double &zmin,
                        double &xmax, double &ymax, double &zmax, bool &failed);
    QString lineGeometry(const QString &name, const TDF_Label &root, double &x1, double &y1, double &z1, double &x2,
                         double &y2, double &z2, bool &failed);
    QString controlPoints(const QString &name, const TDF_Label &root, QScriptValue &points, bool &failed);
    QString circleCentre(const QString &name, const TDF_Label &root, QScriptValue &centre, bool &failed);
    QString intersectionPoints(const QString &name1, const QString &name2, const TDF_Label &root,
                               QScriptValue &points, bool &failed);
};

// Appends to centre the middle of the joint bounding box of the objects named in names
// (a member of a group stands for its whole top-level group); true when at least one
// object was taken, otherwise centre is left as it was.
bool centreOfNamedObjects(const QStringList &names, QVector<double> &centre, const TDF_Label &root);
