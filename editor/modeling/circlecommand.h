#pragma once
// Full circles: through three points ("Circle3"), about an axis ("Circle2") and in a
// coordinate plane ("Circle2"); reading a circle back from an edge.

#include <QString>
#include <QVector>
#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

// status: 0 built; 1 no circle through the points (coincident or collinear).
void makeCircleEdgeThreePoints(TopoDS_Edge &edge, const double &x1, const double &y1,
                               const double &z1, const double &x2, const double &y2,
                               const double &z2, const double &x3, const double &y3,
                               const double &z3, char &status);
// The centre of the circle that carries the edge (placement applied).
gp_Pnt edgeCircleCentre(const TopoDS_Edge &edge);
// Centre x, y, z, axis point x, y, z (centre moved by the unit axis), diameter.
QVector<double> edgeCircleParameters(const TopoDS_Edge &edge);

// The smallest circle about an axis: its diameter and the distance from its centre to the
// axis point must be larger than this. The command and the edit dialog refuse the same.
constexpr double SmallestCircleLength = 0.001;
bool circleDiameterAccepted(double diameter);
bool circleAxisAccepted(const gp_Pnt &centre, const gp_Pnt &axisPoint);

class CircleCommand
{
public:
    QString createCircleThreePoints(int &tag, const TDF_Label &root, const double &x1,
                                    const double &y1, const double &z1, const double &x2,
                                    const double &y2, const double &z2, const double &x3,
                                    const double &y3, const double &z3, const QString &name,
                                    const uchar &red, const uchar &green, const uchar &blue,
                                    const uchar &selectionMode, const uchar &category);
    QString createCircleAxis(int &tag, const TDF_Label &root, const double &cx, const double &cy,
                             const double &cz, const double &ax, const double &ay,
                             const double &az, const double &diameter, const QString &name,
                             const uchar &red, const uchar &green, const uchar &blue,
                             const uchar &selectionMode, const uchar &category);
    // plane "xy" (normal Z), "xz" (normal Y), anything else normal X; case-sensitive.
    QString createCirclePlane(int &tag, const TDF_Label &root, const QString &plane,
                              const double &cx, const double &cy, const double &cz,
                              const double &diameter, const QString &name, const uchar &red,
                              const uchar &green, const uchar &blue,
                              const uchar &selectionMode, const uchar &category);
};
