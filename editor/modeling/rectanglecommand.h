#pragma once
// Rectangles ("Rectangle2"): closed wires of four straight sides, from two opposite
// corners in a coordinate plane or from three corners in any plane.

#include <QString>
#include <TDF_Label.hxx>
#include <TopoDS_Wire.hxx>

// status: 0 built; 1 a side cannot be made or the sides form no wire; 2 the corners lie
// in no coordinate plane. Callers set it to 0 first.
TopoDS_Wire makeRectangleWire(const double &x1, const double &y1, const double &z1,
                              const double &x2, const double &y2, const double &z2,
                              char &status);
// Opposite corners P1, P2 and the third corner P3; the fourth is P3 mirrored through the
// middle of P1 P2.
TopoDS_Wire makeRectangleWireThreePoints(const double &x1, const double &y1, const double &z1,
                                         const double &x2, const double &y2, const double &z2,
                                         const double &x3, const double &y3, const double &z3,
                                         char &status);

class RectangleCommand
{
public:
    QString createRectangle(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                            const double &z1, const double &x2, const double &y2,
                            const double &z2, const QString &name, const uchar &red,
                            const uchar &green, const uchar &blue, const uchar &selectionMode,
                            const uchar &category);
    QString createRectangleThreePoints(int &tag, const TDF_Label &root, const double &x1,
                                       const double &y1, const double &z1, const double &x2,
                                       const double &y2, const double &z2, const double &x3,
                                       const double &y3, const double &z3, const QString &name,
                                       const int &red, const int &green, const int &blue,
                                       const int &selectionMode, const int &category);
};
