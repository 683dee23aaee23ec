#include "editor/modeling/pipecommand.h"

#include "editor/core/kernelstop.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Ax2d.hxx>

#include <cmath>

using namespace modeling;

QString PipeCommand::createPipe(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                const QString &pathName, const QString &profileName, const QString &name,
                                const Appearance &appearance)
{
    const QString pathMissing = QStringLiteral("Трубу не построили. Контура с таким именем не существует: %1").arg(pathName);
    if (tags.isEmpty())
        return pathMissing;
    const TDF_Label path = findObjectInTags(root, tags, pathName);
    if (!path.IsNull()) {
        if (driverName(path) != QLatin1String("Path"))
            return QStringLiteral("По объекту %1 не можем построить трубу, т.к. он не является контуром.").arg(pathName);
        if (objectShape(path).IsNull())
            return QStringLiteral("По объекту %1 не можем построить трубу, т.к. в нем не содержится графической информации.")
                .arg(pathName);
    }
    const TDF_Label profile = findObjectInTags(root, tags, profileName);
    if (profile.IsNull())
        return path.IsNull() ? pathMissing
                             : QStringLiteral("Трубу не построили. Объекта с таким именем не существует: %1").arg(profileName);
    if (objectShape(profile).IsNull())
        return QStringLiteral("Объект %1 не может быть телом образующей, т.к. в нем не содержится графической информации.")
            .arg(profileName);
    if (path.IsNull())
        return pathMissing;
    TopoDS_Shape shape;
    QString stopped;
    try {
        // On the kernel's worker thread, on copies: Escape stops the call (the sweep looks at
        // no indicator and is left to end on its own).
        const TopoDS_Shape spine = kernelstop::copyForWork(objectShape(path));
        const TopoDS_Shape section = kernelstop::copyForWork(objectShape(profile));
        shape = kernelstop::run(
            [spine, section](const Message_ProgressRange &) {
                BRepOffsetAPI_MakePipe pipe(TopoDS::Wire(spine), section);
                return pipe.Shape();
            },
            &stopped);
        if (stopped.isEmpty()) {
            // A face swept against its normal makes the solid inside out: it is turned the right
            // way round; a pipe that is still no valid solid with a volume is refused.
            if (shape.ShapeType() == TopAbs_SOLID) {
                if (!BRepCheck_Analyzer(shape).IsValid())
                    return QStringLiteral("Трубу не построили: тело получилось неправильным (не прошло проверку).");
                GProp_GProps properties;
                BRepGProp::VolumeProperties(shape, properties);
                if (properties.Mass() < 0)
                    shape.Reverse();
                else if (!(properties.Mass() > 0))
                    return QStringLiteral("Трубу не построили: тело получилось с объёмом %1.")
                        .arg(QString::number(properties.Mass(), 'g', 6));
            }
        }
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не смогли построить трубу. Ошибка системы построения.");
    }
    if (!stopped.isEmpty())
        return QStringLiteral("Построение трубы остановлено: %1").arg(stopped);
    const TDF_Label object = createSolidObject(root, QStringLiteral("Pipe"), name, shape, appearance);
    removeFirstTag(tags, path.Tag());
    removeFirstTag(tags, profile.Tag());
    removeLastName(names, pathName);
    removeLastName(names, profileName);
    forgetObject(profile);
    forgetObject(path);
    names << name;
    tags << object.Tag();
    return QStringLiteral("Построили трубу по направляющей %1. Имя: %2.").arg(pathName, name);
}

namespace {

// Half of the ellipse on the axis with the radius along the axis' direction and the
// radius across it, from parameter 0 to pi. The kernel wants the first radius to be the
// larger one: otherwise the same half is taken from the ellipse turned by a quarter.
Handle(Geom2d_TrimmedCurve) halfEllipse(const gp_Ax2d &axis, double along, double across)
{
    if (along >= across)
        return new Geom2d_TrimmedCurve(new Geom2d_Ellipse(axis, along, across), 0, M_PI);
    // Turned by a quarter: the first direction across the axis, the second along it.
    const gp_Ax22d frame(axis.Location(), gp_Dir2d(axis.Direction().Y(), -axis.Direction().X()), axis.Direction());
    return new Geom2d_TrimmedCurve(new Geom2d_Ellipse(frame, across, along), M_PI / 2, 3 * M_PI / 2);
}

// The ridge of a thread of length length on the cylinders of radii r1 and r2 about axis.
TopoDS_Shape threadBody(const gp_Ax2 &axis, double length, double r1, double r2, const Message_ProgressRange &range)
{
    const Handle(Geom_CylindricalSurface) first = new Geom_CylindricalSurface(gp_Ax3(axis), r1);
    const Handle(Geom_CylindricalSurface) second = new Geom_CylindricalSurface(gp_Ax3(axis), r2);
    const gp_Pnt2d centre(2 * M_PI, length / 2);
    const gp_Ax2d axis2d(centre, gp_Dir2d(2 * M_PI, length / 4));
    const Handle(Geom2d_TrimmedCurve) wideArc = halfEllipse(axis2d, 2 * M_PI, length / 10);
    const Handle(Geom2d_TrimmedCurve) narrowArc = halfEllipse(axis2d, 2 * M_PI, length / 10 * 0.25);
    // From the wide ellipse's point at parameter 0 to its point at pi.
    const gp_Vec2d half(gp_Vec2d(axis2d.Direction()) * (2 * M_PI));
    const Handle(Geom2d_TrimmedCurve) segment =
        GCE2d_MakeSegment(centre.Translated(half), centre.Translated(-half)).Value();
    const TopoDS_Edge edge1 = BRepBuilderAPI_MakeEdge(wideArc, first);
    const TopoDS_Edge edge2 = BRepBuilderAPI_MakeEdge(segment, first);
    const TopoDS_Edge edge3 = BRepBuilderAPI_MakeEdge(narrowArc, second);
    const TopoDS_Edge edge4 = BRepBuilderAPI_MakeEdge(segment, second);
    const TopoDS_Wire wire1 = BRepBuilderAPI_MakeWire(edge1, edge2);
    const TopoDS_Wire wire2 = BRepBuilderAPI_MakeWire(edge3, edge4);
    BRepLib::BuildCurves3d(wire1);
    BRepLib::BuildCurves3d(wire2);
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-6);
    loft.AddWire(wire1);
    loft.AddWire(wire2);
    loft.CheckCompatibility(Standard_False);
    loft.Build(range);
    return loft.Shape();
}

// The thread's ridge is the loft between two half ellipses on the cylinders, with a long
// radius of 2 pi along the axis (2 pi, L / 4) and a short one of L / 10 across it: the wider
// the short radius, the farther the profile winds about the cylinder. Once the chord of the
// wide profile along the angle is a whole turn (2 pi), the profile lies over itself and the
// ridge cuts through its own turns, whatever the radii: past this length no thread is a solid.
double longestUnwoundThread()
{
    // The chord 2ab / sqrt(a^2 dy^2 + b^2 dx^2) of the axis' direction (dx, dy) equal to a.
    const double a2 = 4 * M_PI * M_PI;
    return std::sqrt(16 * a2 * ((1.0 / 16 + 1.0 / 100) / 0.04 - 1));
}

QString windingRefusal(double length)
{
    return QStringLiteral("Резьбу не построили: при длине %1 её витки накладываются друг на друга, и тело "
                          "пересекает само себя.")
        .arg(QString::number(length, 'g', 6));
}

} // namespace

QString CarvingCommand::createCarving(int &tag, const TDF_Label &root, double x1, double y1, double z1, double x2,
                                      double y2, double z2, double r1, double r2, const QString &name,
                                      const Appearance &appearance)
{
    const QString parameters = QStringLiteral(" X1 %1 Y1 %2 Z1 %3; X2 %4 Y2 %5 Z2 %6")
                                   .arg(num(x1), num(y1), num(z1), num(x2), num(y2), num(z2));
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    const double length = p1.Distance(p2);
    if (length == 0.0)
        return QStringLiteral("По таким координатам резьбу не строим:") + parameters;
    if (length > longestUnwoundThread())
        return windingRefusal(length);
    // What is built is a solid: valid, its faces not crossing each other (the loft's turns
    // cross already within that length, for some lengths and radii), with a volume.
    TopoDS_Shape shape;
    QString stopped;
    try {
        const gp_Ax2 axis(p1, gp_Dir(gp_Vec(p1, p2)));
        shape = kernelstop::run([axis, length, r1, r2](const Message_ProgressRange &range) {
            return threadBody(axis, length, r1, r2, range);
        }, &stopped);
        if (stopped.isEmpty()) {
            if (!BRepCheck_Analyzer(shape).IsValid())
                return QStringLiteral("Резьбу не построили: тело получилось неправильным (не прошло проверку).");
            BOPAlgo_ArgumentAnalyzer crossing;
            crossing.SetShape1(shape);
            crossing.SelfInterMode() = Standard_True;
            crossing.Perform();
            if (crossing.HasFaulty())
                return windingRefusal(length);
            GProp_GProps properties;
            BRepGProp::VolumeProperties(shape, properties);
            if (!(properties.Mass() > 0))
                return QStringLiteral("Резьбу не построили: тело получилось с объёмом %1.")
                    .arg(QString::number(properties.Mass(), 'g', 6));
        }
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не смогли построить резьбу. Ошибка системы построения.");
    }
    if (!stopped.isEmpty())
        return QStringLiteral("Построение резьбы остановлено: %1").arg(stopped);
    tag = createSolidObject(root, QStringLiteral("Carving"), name, shape, appearance).Tag();
    return QStringLiteral("Построили резьбу по координатам:") + parameters;
}
