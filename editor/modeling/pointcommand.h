#pragma once
// Points: "Point" objects holding one vertex.

#include <QString>
#include <TDF_Label.hxx>

class PointCommand
{
public:
    // Builds a "Point" object at (x, y, z); a point is always built.
    QString createPoint(int &tag, const TDF_Label &root, const double &x, const double &y,
                        const double &z, const QString &name);
};
