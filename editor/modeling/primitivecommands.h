#pragma once
// Primitive solids: boxes, cylinders, cones, spheres and tori. Each takes, after its
// geometry and name, the appearance of the new solid.

#include "editor/modeling/modelcommon.h"

class BoxCommand
{
public:
    QString createBox(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                      const double &z1, const double &x2, const double &y2, const double &z2,
                      const QString &name, const Appearance &appearance);
    // The box between the corners; where a coordinate is the same at both corners, the
    // first corner's lies one unit below, so a flat box is one unit thick.
    static TopoDS_Shape shape(double x1, double y1, double z1, double x2, double y2, double z2);
};

// The smallest cylinder: its height and its diameter must be at least this. The command and
// the edit dialog refuse the same.
constexpr double SmallestCylinderLength = 0.001;
bool cylinderLengthAccepted(double length);

class CylinderCommand
{
public:
    QString createCylinder(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                           const double &z1, const double &x2, const double &y2,
                           const double &z2, const double &diameter, const QString &name,
                           const Appearance &appearance);
    // The cylinder createCylinder makes; null where it refuses (see the smallest length).
    static TopoDS_Shape shape(const gp_Pnt &p1, const gp_Pnt &p2, double diameter);
};

class ConeCommand
{
public:
    QString createCone(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                       const double &z1, const double &x2, const double &y2, const double &z2,
                       const double &diameter1, const double &diameter2, const QString &name,
                       const Appearance &appearance);
    // The cone createCone makes; null where it refuses (equal or negative diameters, no height).
    static TopoDS_Shape shape(const gp_Pnt &p1, const gp_Pnt &p2, double diameter1, double diameter2);
};

class SphereCommand
{
public:
    QString createSphere(int &tag, const TDF_Label &root, const double &x, const double &y,
                         const double &z, const double &diameter, const QString &name,
                         const Appearance &appearance);
    // The sphere createSphere makes; null where it refuses (no diameter).
    static TopoDS_Shape shape(const gp_Pnt &centre, double diameter);
};

class TorusCommand
{
public:
    // Centre P1, a point P2 on the axis, directrix diameter D1, generatrix diameter D2.
    QString createTorus(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                        const double &z1, const double &x2, const double &y2, const double &z2,
                        const double &diameter1, const double &diameter2, const QString &name,
                        const Appearance &appearance);
    // The torus createTorus makes; null where it refuses (equal or missing diameters, no axis).
    static TopoDS_Shape shape(const gp_Pnt &centre, const gp_Pnt &axisPoint, double diameter1, double diameter2);
};
