#pragma once
// Circular arcs: through three points ("Arc") and about a centre ("Arc2").

#include <QString>
#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>

// status: 0 built; 1 two of the three points coincide; 2 the kernel failed (for example
// three points on one line). The edge stays null unless the status is 0.
void makeArcEdgeThreePoints(TopoDS_Edge &edge, const double &x1, const double &y1,
                            const double &z1, const double &x2, const double &y2,
                            const double &z2, const double &x3, const double &y3,
                            const double &z3, char &status);
// Centre (c), start (1), end (2).
void makeArcEdgeCentre(TopoDS_Edge &edge, const double &cx, const double &cy, const double &cz,
                       const double &x1, const double &y1, const double &z1, const double &x2,
                       const double &y2, const double &z2, char &status);

class ArcCommand
{
public:
    // Start (1), end (2), point on the arc (3).
    QString createArcThreePoints(int &tag, const TDF_Label &root, const double &x1,
                                 const double &y1, const double &z1, const double &x2,
                                 const double &y2, const double &z2, const double &x3,
                                 const double &y3, const double &z3, const QString &name,
                                 const uchar &red, const uchar &green, const uchar &blue,
                                 const uchar &selectionMode, const uchar &category);
    // Centre (1), start (2), end (3).
    QString createArcCentre(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                            const double &z1, const double &x2, const double &y2,
                            const double &z2, const double &x3, const double &y3,
                            const double &z3, const QString &name, const uchar &red,
                            const uchar &green, const uchar &blue, const uchar &selectionMode,
                            const uchar &category);
};
