/*
 * Turns coordinates and diameters into primitive solids and stores them as objects. A create
 * method first composes the parameter text, which both the success and the refusal lines reuse,
 * then hands a lambda around its static shape function to the common build step. That step runs
 * the kernel call under a guard and creates the object only from a finished shape, so the tag is
 * written on success alone. Except for the box, the input is tested before that step, and the
 * shape functions repeat the test so that they can also be called on their own.
 */
#include "editor/modeling/primitivecommands.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Standard_Failure.hxx>

#include <functional>

using namespace modeling;

namespace {

QString twoPoints(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2);
}

// Starts with a space because it is appended straight after the geometry text.
QString nameAndColour(const QString &name, const Appearance &a)
{
    return QStringLiteral(" Имя: ") + name + colourText(a.red, a.green, a.blue);
}

// Makes the shape under a guard and creates the object; the failure line when the
// kernel refuses, so no label is ever left without its shape.
QString build(int &tag, const TDF_Label &root, const char *driver,
              const std::function<TopoDS_Shape()> &make, const QString &name,
              const Appearance &appearance, const QString &built, const QString &failed)
{
    TopoDS_Shape shape;
    // Only the making of the shape is guarded; a failure raised while the object is being stored
    // is passed on to the caller. The lambdas capture by reference, which holds because they run
    // here, before the create method returns.
    try {
        shape = make();
    } catch (const Standard_Failure &) {
        return failed;
    }
    // The shape functions answer refused input with a null shape, which counts as a failure just
    // like a raised one.
    if (shape.IsNull())
        return failed;
    tag = createSolidObject(root, QLatin1String(driver), name, shape, appearance).Tag();
    return built;
}

// The origin is P1 and the main direction points to P2, so heights grow from P1 and the first
// diameter of a cone belongs to P1. gp_Dir raises on a zero vector, which is why the callers test
// the distance first.
gp_Ax2 axisFrom(const gp_Pnt &p1, const gp_Pnt &p2)
{
    return gp_Ax2(p1, gp_Dir(gp_Vec(p1, p2)));
}

} // namespace

TopoDS_Shape BoxCommand::shape(double x1, double y1, double z1, double x2, double y2, double z2)
{
    // Equality is exact and taken per coordinate: corners (0, 0, 5) and (10, 10, 5) give a box
    // from Z 4 to Z 5, while corners at Z 5 and 5.5 keep their own thickness of 0.5. The second
    // corner is never moved.
    const gp_Pnt p1(x1 == x2 ? x1 - 1.0 : x1, y1 == y2 ? y1 - 1.0 : y1, z1 == z2 ? z1 - 1.0 : z1);
    return BRepPrimAPI_MakeBox(p1, gp_Pnt(x2, y2, z2)).Shape();
}

QString BoxCommand::createBox(int &tag, const TDF_Label &root, const double &x1,
                              const double &y1, const double &z1, const double &x2,
                              const double &y2, const double &z2, const QString &name,
                              const Appearance &appearance)
{
    const QString parameters =
        twoPoints(x1, y1, z1, x2, y2, z2) + nameAndColour(name, appearance);
    // The box has no test of its own before the build, so this text answers whatever the kernel
    // refuses.
    const QString refused = QStringLiteral("По таким координатам параллелепипед не строим:") + parameters;
    return build(tag, root, "Box", [&] { return shape(x1, y1, z1, x2, y2, z2); }, name,
                 appearance, QStringLiteral("Построили параллелепипед по координатам:") + parameters,
                 refused);
}

bool cylinderLengthAccepted(double length)
{
    // The bound itself is accepted: 0.001 passes and 0.0009 does not. A NaN fails the comparison
    // and is refused too.
    return length >= SmallestCylinderLength;
}

TopoDS_Shape CylinderCommand::shape(const gp_Pnt &p1, const gp_Pnt &p2, double diameter)
{
    // The height is the distance between the points: (0, 0, 0) and (0, 0, 10) with diameter 4 give
    // radius 2 and height 10.
    const double h = p1.Distance(p2);
    if (!cylinderLengthAccepted(h) || !cylinderLengthAccepted(diameter))
        return TopoDS_Shape();
    return BRepPrimAPI_MakeCylinder(axisFrom(p1, p2), diameter / 2, h).Shape();
}

QString CylinderCommand::createCylinder(int &tag, const TDF_Label &root, const double &x1,
                                        const double &y1, const double &z1, const double &x2,
                                        const double &y2, const double &z2,
                                        const double &diameter, const QString &name,
                                        const Appearance &appearance)
{
    const QString parameters = twoPoints(x1, y1, z1, x2, y2, z2) + QStringLiteral(" D ") +
                               num(diameter) + nameAndColour(name, appearance);
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    // Tested here although shape tests it again: without this, refused input would come back as a
    // null shape and be reported as a kernel error.
    if (!cylinderLengthAccepted(p1.Distance(p2)) || !cylinderLengthAccepted(diameter))
        return QStringLiteral("По таким координатам цилиндр не строим:") + parameters;
    return build(tag, root, "Cylinder", [&] { return shape(p1, p2, diameter); },
                 name, appearance, QStringLiteral("Построили цилиндр по координатам:") + parameters,
                 QStringLiteral("Не смогли построить цилиндр. Ошибка системы построения."));
}

namespace {

bool coneAccepted(const gp_Pnt &p1, const gp_Pnt &p2, double diameter1, double diameter2)
{
    // One diameter may be zero, which makes a pointed cone: 0 and 6 pass. Two zeros are stopped by
    // the inequality, as is any other equal pair, since that would be a cylinder and not a cone.
    return diameter1 != diameter2 && diameter1 >= 0 && diameter2 >= 0 && p1.Distance(p2) > 0;
}

bool torusAccepted(const gp_Pnt &p1, const gp_Pnt &p2, double diameter1, double diameter2)
{
    // Stricter than the cone, as neither circle may shrink to a point. Equal diameters are refused
    // because the tube would then just touch itself at the axis and leave no hole.
    return diameter1 != diameter2 && diameter1 > 0 && diameter2 > 0 && p1.Distance(p2) > 0;
}

} // namespace

TopoDS_Shape ConeCommand::shape(const gp_Pnt &p1, const gp_Pnt &p2, double diameter1, double diameter2)
{
    if (!coneAccepted(p1, p2, diameter1, diameter2))
        return TopoDS_Shape();
    // With P1 (0, 0, 0), P2 (0, 0, 8) and diameters 6 and 0, the base of radius 3 lies at P1 and
    // the tip at P2.
    return BRepPrimAPI_MakeCone(axisFrom(p1, p2), diameter1 / 2, diameter2 / 2, p1.Distance(p2)).Shape();
}

TopoDS_Shape SphereCommand::shape(const gp_Pnt &centre, double diameter)
{
    // Written as a negation so that a NaN diameter is refused along with zero and negative ones.
    if (!(diameter > 0))
        return TopoDS_Shape();
    return BRepPrimAPI_MakeSphere(centre, diameter / 2).Shape();
}

TopoDS_Shape TorusCommand::shape(const gp_Pnt &centre, const gp_Pnt &axisPoint, double diameter1, double diameter2)
{
    if (!torusAccepted(centre, axisPoint, diameter1, diameter2))
        return TopoDS_Shape();
    // Only the direction to the axis point matters, not how far away it is. Diameters 20 and 4
    // give radii 10 and 2, so the ring reaches from 8 to 12 around the axis.
    return BRepPrimAPI_MakeTorus(axisFrom(centre, axisPoint), diameter1 / 2, diameter2 / 2).Shape();
}

QString ConeCommand::createCone(int &tag, const TDF_Label &root, const double &x1,
                                const double &y1, const double &z1, const double &x2,
                                const double &y2, const double &z2, const double &diameter1,
                                const double &diameter2, const QString &name,
                                const Appearance &appearance)
{
    const QString parameters = twoPoints(x1, y1, z1, x2, y2, z2) + QStringLiteral("; D1 ") +
                               num(diameter1) + QStringLiteral(" D2 ") + num(diameter2) +
                               nameAndColour(name, appearance);
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    // The same predicate guards shape, so a cone that passes here can fail below only in the
    // kernel, and the second text is then the right one.
    if (!coneAccepted(p1, p2, diameter1, diameter2))
        return QStringLiteral("По таким координатам конус не строим:") + parameters;
    return build(tag, root, "Cone", [&] { return shape(p1, p2, diameter1, diameter2); },
                 name, appearance, QStringLiteral("Построили конус по координатам:") + parameters,
                 QStringLiteral("Не смогли построить конус. Ошибка системы построения."));
}

QString SphereCommand::createSphere(int &tag, const TDF_Label &root, const double &x,
                                    const double &y, const double &z, const double &diameter,
                                    const QString &name, const Appearance &appearance)
{
    const QString parameters = QStringLiteral(" Центр: X ") + num(x) + QStringLiteral(" Y ") +
                               num(y) + QStringLiteral(" Z ") + num(z) +
                               QStringLiteral(" Диаметр: ") + num(diameter) +
                               nameAndColour(name, appearance);
    // Must stay the same test as in SphereCommand::shape, or refused input would be reported as a
    // kernel error.
    if (!(diameter > 0))
        return QStringLiteral("По таким координатам сферу не строим:") + parameters;
    return build(tag, root, "Sphere", [&] { return shape(gp_Pnt(x, y, z), diameter); },
                 name, appearance, QStringLiteral("Построили сферу по координатам:") + parameters,
                 QStringLiteral("Не смогли построить сферу. Ошибка системы построения."));
}

QString TorusCommand::createTorus(int &tag, const TDF_Label &root, const double &x1,
                                  const double &y1, const double &z1, const double &x2,
                                  const double &y2, const double &z2, const double &diameter1,
                                  const double &diameter2, const QString &name,
                                  const Appearance &appearance)
{
    // Composed by hand, since the first point is the centre and the second merely lies on the
    // axis, unlike the two end points of the cylinder and the cone.
    const QString parameters = QStringLiteral(" Центр: X1 ") + num(x1) + QStringLiteral(" Y1 ") +
                               num(y1) + QStringLiteral(" Z1 ") + num(z1) +
                               QStringLiteral(";Точка на оси:") + pointText("2", x2, y2, z2) +
                               QStringLiteral("; D1 ") + num(diameter1) + QStringLiteral(" D2 ") +
                               num(diameter2) + nameAndColour(name, appearance);
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    if (!torusAccepted(p1, p2, diameter1, diameter2))
        return QStringLiteral("По таким координатам тор не строим:") + parameters;
    return build(tag, root, "Torus", [&] { return shape(p1, p2, diameter1, diameter2); },
                 name, appearance, QStringLiteral("Построили тор по координатам:") + parameters,
                 QStringLiteral("Не смогли построить тор. Ошибка системы построения."));
}
