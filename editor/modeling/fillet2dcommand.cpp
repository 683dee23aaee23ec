/*
 * Rounds the corner between two line objects with an arc. The lines are looked up by name, their
 * common corner is found from their end points, and the tangent points and the arc's middle point
 * follow from the angle there. The arc is built as a new object before the two lines are shortened
 * in place, so a refusal at any step leaves both as they were.
 */
#include "editor/modeling/fillet2dcommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/modelcommon.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace modeling;

namespace {

void endPoints(const TopoDS_Shape &shape, gp_Pnt &first, gp_Pnt &last)
{
    // For an edge with two vertices these are its ends in exploration order. A single vertex sets
    // both points, and a shape without vertices leaves both as passed in.
    bool any = false;
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        if (!any)
            first = p;
        last = p;
        any = true;
    }
}

void replaceLine(const TDF_Label &line, const gp_Pnt &from, const gp_Pnt &to)
{
    TopoDS_Edge edge;
    makeSegmentEdge(edge, from, to);
    setObjectShape(line, edge);
    displayPresentation(setShapePresentation(line));
}

} // namespace

QString Fillet2dCommand::createFillet2d(int &tag, const QVector<int> &tags, const TDF_Label &root,
                                        const QString &line1, const QString &line2,
                                        const double &radius, const QString &name,
                                        const uchar &red, const uchar &green, const uchar &blue)
{
    if (radius <= 0)
        return QStringLiteral("Ничего не построили. Радиус должен быть положительным числом.");
    const QString notLine = QStringLiteral("Ничего не построили. Объект %1 не является линией.");
    TDF_Label first, second;
    // The same name given twice fills only first, because the second test is never reached for it,
    // and the command ends with the not-found answer.
    for (int t : tags) {
        if (!first.IsNull() && !second.IsNull())
            break;
        const TDF_Label object = objectLabel(root, t);
        const QString objectName = ::objectName(object);
        if (objectName == line1) {
            if (driverName(object) != QLatin1String("Line"))
                return notLine.arg(line1);
            first = object;
        } else if (objectName == line2) {
            if (driverName(object) != QLatin1String("Line"))
                return notLine.arg(line2);
            second = object;
        }
    }
    if (first.IsNull() || second.IsNull())
        return QStringLiteral("Ничего не построили. По заданным именам объектов не найдено.");
    const QString noLine = QStringLiteral("Ничего не построили. В объекте %1 не найдена линия.");
    if (objectShape(first).IsNull())
        return noLine.arg(line1);
    if (objectShape(second).IsNull())
        return noLine.arg(line2);

    gp_Pnt a1, a2, b1, b2;
    endPoints(objectShape(first), a1, a2);
    endPoints(objectShape(second), b1, b2);
    // Ends closer than 1.0 count as joined, and the corner is then taken from the end of the first
    // line.
    auto meets = [](const gp_Pnt &p, const gp_Pnt &q) { return p.Distance(q) < 1.0; };
    gp_Pnt corner, far1, far2;
    char joint;
    if (meets(a2, b1)) {
        joint = 'a', corner = a2, far1 = a1, far2 = b2;
    } else if (meets(a2, b2)) {
        joint = 'b', corner = a2, far1 = a1, far2 = b1;
    } else if (meets(a1, b1)) {
        joint = 'c', corner = a1, far1 = a2, far2 = b2;
    } else if (meets(a1, b2)) {
        joint = 'd', corner = a1, far1 = a2, far2 = b1;
    } else {
        return QStringLiteral("Ничего не построили. Отрезки %1 и %2 не состыковываются друг с другом.")
            .arg(line1, line2);
    }
    // Both unit vectors point away from the corner, so k is the cosine of the angle between the
    // lines.
    const double length1 = corner.Distance(far1), length2 = corner.Distance(far2);
    const gp_XYZ u1 = (far1.XYZ() - corner.XYZ()) / length1;
    const gp_XYZ u2 = (far2.XYZ() - corner.XYZ()) / length2;
    const double k = u1.Dot(u2);
    // True for k = -1, where the lines continue each other straight on and there is no corner to
    // round.
    if (std::fabs(k - 1) == 2)
        return QStringLiteral("Ничего не построили. Отрезки %1 и %2 параллельны.").arg(line1, line2);
    const double theta = std::acos(k);
    // For radius 10 and a right angle, k = 0 and half the angle is 45 degrees, so each line loses
    // t = 10. The arc centre is h = 14.14 from the corner, and the arc's middle point 4.14 from it
    // along the bisector.
    const double t = radius / std::tan(theta / 2);
    const QString tooShort = QStringLiteral("Ничего не построили. Длина отрезка %1 меньше радиуса скругления.");
    // Written as a negation so that NaN is refused too, as from a line of zero length. Lines
    // folded onto each other give an infinite t and also end here.
    if (!(t < length1))
        return tooShort.arg(line1);
    if (!(t < length2))
        return tooShort.arg(line2);

    const double h = radius / std::sin(theta / 2);
    const gp_XYZ w = (u1 + u2) / (u1 + u2).Modulus();
    const gp_Pnt t1(corner.XYZ() + t * u1), t2(corner.XYZ() + t * u2);
    const gp_Pnt middle(corner.XYZ() + (h - radius) * w);

    // The arc first: the lines are shortened only when the fillet exists.
    const QString arcLine = ArcCommand().createArcThreePoints(
        tag, root, t1.X(), t1.Y(), t1.Z(), t2.X(), t2.Y(), t2.Z(), middle.X(), middle.Y(),
        middle.Z(), name, red, green, blue, 0, 0);
    if (tag == 0)
        return arcLine;
    // Joints a and b have the corner at a2, so a1 stays; c and d have it at a1. Each line keeps
    // its direction.
    if (joint == 'a' || joint == 'b')
        replaceLine(first, a1, t1);
    else
        replaceLine(first, t1, a2);
    // For the second line, a and c have the corner at b1, so b2 stays; b and d are the reverse.
    if (joint == 'a' || joint == 'c')
        replaceLine(second, t2, b2);
    else
        replaceLine(second, b1, t2);
    return QStringLiteral("Скруглили отрезки %1 и %2 радиусом %3.").arg(line1, line2, num(radius));
}
