#pragma once
// Straight segments: "Line" objects and the contact segments of furniture objects. The
// edge functions are the one way the editor makes straight edges.

#include <QString>
#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

// The straight edge from p1 towards p2 over the given length, with the two points as
// vertices. Coincident points raise the kernel's construction error.
void makeLineEdge(TopoDS_Edge &edge, const gp_Pnt &p1, const gp_Pnt &p2, const double &length);
// makeLineEdge over the distance p1-p2.
void makeSegmentEdge(TopoDS_Edge &edge, const gp_Pnt &p1, const gp_Pnt &p2);
// The segment edge; a null shape and failed = true when the points coincide (callers set
// failed to false first).
TopoDS_Shape makeLineShape(const double &x1, const double &y1, const double &z1,
                           const double &x2, const double &y2, const double &z2, bool &failed);

class LineCommand
{
public:
    QString createLine(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                       const double &z1, const double &x2, const double &y2, const double &z2,
                       const QString &name, const uchar &red, const uchar &green,
                       const uchar &blue, const uchar &selectionMode, const uchar &category);
    // Stores a contact segment at 4/10/index of an existing object.
    QString createContact(const TDF_Label &object, const double &x1, const double &y1,
                          const double &z1, const double &x2, const double &y2,
                          const double &z2, const int &index);
};
