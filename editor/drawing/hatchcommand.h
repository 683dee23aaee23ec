#pragma once
// Hatches: a rectangle parallel to a coordinate plane filled with a motif of short strokes,
// kept as a "Hatch" object (a compound of edges; no material, texture or view-filter
// category).

#include <QString>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

class HatchCommand
{
public:
    HatchCommand() {}
    ~HatchCommand() {}

    // The rectangle with the opposite corners 1 and 2, which must lie in a plane parallel to a
    // coordinate plane; the motif turned by angle (degrees), repeated every spacing, sized
    // by scale. Only kind 1 has a motif.
    QString createHatch(const TDF_Label &root, int &tag, const double &x1, const double &y1, const double &z1,
                        const double &x2, const double &y2, const double &z2, const QString &name,
                        const double &angle, const double &spacing, const double &scale, const int &kind,
                        const uchar &red, const uchar &green, const uchar &blue);
};

// The pattern over a rectangle of width x height in the plane X = 0 (width along +Y,
// height along +Z, one corner at the origin), clipped to the rectangle. For kind 1 out
// becomes the strokes; it is left as it was for other kinds, when the spacing asks for more
// than inputbounds::kMostHatchMotifs motifs, and when no stroke falls inside. A motif with a
// stroke of no length (scale 0) raises Standard_ConstructionError. Returns 1.
// How many motifs the pattern over such a rectangle repeats.
double hatchMotifCount(const double &width, const double &height, const double &spacing, const double &scale);
int buildHatchPattern(const double &angle, const double &spacing, const double &scale, const int &kind,
                      const double &width, const double &height, TopoDS_Shape &out);
