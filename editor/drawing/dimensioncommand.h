#pragma once
// Linear and radial dimensions: extension and dimension lines with dart arrowheads and the
// value in the stroke font, kept as "Dimension" and "RDimension" objects (view-filter
// category 20). Arrowheads, gaps and tails are proportional to the text height h. All
// geometry is built before the object label is written, so a refusal or a failure of the
// kernel leaves the document unchanged and the tag unwritten.

#include <QString>

#include <TDF_Label.hxx>

class DimensionCommand
{
public:
    DimensionCommand() {}
    ~DimensionCommand() {}

    // The distance from P1 to P2, the dimension line through P3. Text side 1 puts the value
    // between the dimension line and the measured points, any other value outside.
    QString createLinear(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                         const double &z1, const double &x2, const double &y2, const double &z2,
                         const double &x3, const double &y3, const double &z3, const double &h,
                         const uchar &textSide, const QString &name, const uchar &red,
                         const uchar &green, const uchar &blue);
    // The same for the command line, which has no use for the tag.
    QString createLinearFromCommand(const TDF_Label &root, const double &x1, const double &y1,
                                    const double &z1, const double &x2, const double &y2,
                                    const double &z2, const double &x3, const double &y3,
                                    const double &z3, const double &h, const uchar &textSide,
                                    const QString &name, const uchar &red, const uchar &green,
                                    const uchar &blue);
    // The radius from the centre C to the point P on the circle, turned by angle (degrees)
    // about the radius line; text side 1 turns the value to the other side of the line.
    QString createRadial(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                         const double &z1, const double &x2, const double &y2, const double &z2,
                         const double &h, const QString &name, const double &angle,
                         const uchar &textSide, const uchar &red, const uchar &green,
                         const uchar &blue);
};
