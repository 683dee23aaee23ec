#pragma once
// Free curves: splines ("Spline", a B-spline passing close to the points, keeping every
// point as a vertex) and Bezier curves ("Bezier", the points are the poles).

#include <QString>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>

// xyz holds whole triples. failed is set when the kernel cannot build the curve (and
// left untouched otherwise; callers set it to false first). A spline refused by the bound
// of its approximation's work (editor/core/inputbounds.h) is failed too, the refusal given
// in *refusal when asked for.
TopoDS_Edge makeSplineEdge(const QVector<double> &xyz, bool &failed, QString *refusal = nullptr);
TopoDS_Edge makeBezierEdge(const QVector<double> &xyz, bool &failed);

class SplineCommand
{
public:
    QString createSplineCoordinates(int &tag, const TDF_Label &root, const QVector<double> &xyz,
                                    const QString &name, const uchar &red, const uchar &green,
                                    const uchar &blue, const uchar &selectionMode,
                                    const uchar &category);
    // The curve through the "Point" objects named in pointNames, in the order of the
    // names; the points are used up.
    QString createSplinePoints(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                               QString &pointNames, const QString &name, const uchar &red,
                               const uchar &green, const uchar &blue,
                               const uchar &selectionMode, const uchar &category);
};

class BezierCommand
{
public:
    QString createBezierCoordinates(int &tag, const TDF_Label &root, const QVector<double> &xyz,
                                    const QString &name, const uchar &red, const uchar &green,
                                    const uchar &blue, const uchar &selectionMode,
                                    const uchar &category);
    QString createBezierPoints(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                               QString &pointNames, const QString &name, const uchar &red,
                               const uchar &green, const uchar &blue,
                               const uchar &selectionMode, const uchar &category);
};
