// Smooth surfaces through points: a thin-plate deformation of the XY plane, a height field
// on which every given point lies.

#include "editor/modeling/facecommand.h"
#include "editor/core/inputbounds.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <QSet>

#include <BRepAlgo.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <GeomPlate_MakeApprox.hxx>
#include <GeomPlate_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Plate_PinpointConstraint.hxx>
#include <Plate_Plate.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace modeling;

namespace {

// The plate face through the points; a null face with failure set when it cannot be made.
TopoDS_Face plateFace(const QVector<gp_Pnt> &points, QString &failure)
{
    // The limit is tested here as well as in createFacePoints, because createFaceCoordinates
    // reaches the solver with no check of its own.
    if (points.size() > inputbounds::kMostSurfacePoints) {
        failure = inputbounds::tooManyText(QStringLiteral("Покрытие не построено: слишком много точек"), points.size(),
                                           inputbounds::kMostSurfacePoints);
        return TopoDS_Face();
    }
    try {
        Plate_Plate plate;
        // Each point pins the displacement at its own X and Y: (2, 3, 5) loads the shift (0, 0, 5)
        // at parameters (2, 3), so the plane's point (2, 3, 0) is lifted to height 5. A height
        // field has one Z for each X and Y, so two points one above the other cannot both lie on
        // it.
        for (const gp_Pnt &p : points)
            plate.Load(Plate_PinpointConstraint(gp_XY(p.X(), p.Y()), gp_XYZ(0, 0, p.Z()), 0, 0));
        plate.SolveTI(2, 1.0);
        if (!plate.IsDone()) {
            failure = QStringLiteral("Не удалось рассчитать покрытие из точек.");
            return TopoDS_Face();
        }
        // This must stay the plane Z = 0: the loaded shifts are full Z values, measured from zero,
        // and its parameters are read as X and Y.
        const Handle(Geom_Plane) plane = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        const Handle(GeomPlate_Surface) surface = new GeomPlate_Surface(plane, plate);
        // The plate is a computed surface, so it is approximated by a C1 B-spline of degree 7 at
        // most, and the face is built on that.
        GeomPlate_MakeApprox approx(surface, 1e-6, 4, 7, 0.001, 0, GeomAbs_C1, 1.1);
        // The conversion to a face raises when the builder is not done; the handler below turns
        // that into the failure text.
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(approx.Surface(), 1e-7);
        if (!BRepAlgo::IsValid(face)) {
            failure = QStringLiteral("Не удалось получить корректное покрытие из точек.");
            return TopoDS_Face();
        }
        return face;
    } catch (const Standard_Failure &) {
        // A failure the kernel raises is told as one it reports.
        failure = QStringLiteral("Не удалось рассчитать покрытие из точек.");
        return TopoDS_Face();
    }
}

} // namespace

QString FaceCommand::createFacePoints(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                           QString &pointNames, const QString &name, const Appearance &appearance)
{
    // Tells a name that matches nothing from objects that match but cannot serve, then builds the
    // face, and only after that uses up the points. A failed build therefore leaves the lists and
    // the points as they were.
    const QStringList list = splitNames(pointNames);
    // Refuses a long list before any object is looked up.
    if (list.size() > inputbounds::kMostSurfacePoints)
        return inputbounds::tooManyText(QStringLiteral("Покрытие не построено: слишком много точек"), list.size(),
                                        inputbounds::kMostSurfacePoints);
    QString message;
    QVector<gp_Pnt> points;
    QVector<TDF_Label> used;
    const QSet<QString> wanted(list.cbegin(), list.cend());
    // Goes from the last tag to the first and stops once as many points are found as names were
    // given. Only accepted points count: if the last object named A is not a point, it adds a
    // message and the search goes on, so an earlier point named A can still be taken.
    for (int i = tags.size() - 1; i >= 0 && !list.isEmpty() && used.size() < list.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString objectName_ = object.IsNull() ? QString() : objectName(object);
        if (object.IsNull() || !wanted.contains(objectName_))
            continue;
        const TopoDS_Shape shape = objectShape(object);
        if (driverName(object) != QLatin1String("Point")) {
            message += QStringLiteral("Объект %1 не является точкой, по нему покрытие не строим.\n").arg(objectName_);
        } else if (shape.IsNull()) {
            message += QStringLiteral("Объект %1 не может быть добавлен в контур, т.к. в нем не содержится графической "
                                      "информации.\n")
                           .arg(objectName_);
        } else {
            TopExp_Explorer vertex(shape, TopAbs_VERTEX);
            // The vertex is read from the stored shape, so a point that was moved contributes the
            // position its shape has now.
            points << (vertex.More() ? BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())) : gp_Pnt());
            used << object;
        }
    }
    // No message here means that no object bore any of the names; otherwise the collected messages
    // explain why the matches were turned down.
    if (points.isEmpty())
        return message.isEmpty()
            ? QStringLiteral("Покрытие не построено. Объектов с такими именами не существует: ") + pointNames
            : message;
    QString failure;
    const TopoDS_Face face = plateFace(points, failure);
    if (face.IsNull())
        return failure;
    const TDF_Label object = createSolidObject(root, QStringLiteral("Face"), name, face, appearance);
    // The labels collected in the search are used up, not the names typed, so objects that were
    // rejected above stay in the model.
    for (const TDF_Label &point : used)
        consumeObject(names, tags, point, objectName(point));
    // The face is appended after the points are taken out, so it ends up last in both lists.
    names << name;
    tags << object.Tag();
    return message + QStringLiteral("Построили покрытие. Имя: ") + name;
}

QString FaceCommand::createFaceCoordinates(int &tag, const TDF_Label &root, const QVector<double> &xyz,
                                                const QString &name, const Appearance &appearance)
{
    QVector<gp_Pnt> points;
    // Numbers are read in threes and an incomplete last group is dropped: seven numbers give two
    // points, since at i = 6 the test 8 < 7 fails.
    for (int i = 0; i + 2 < xyz.size(); i += 3)
        points << gp_Pnt(xyz[i], xyz[i + 1], xyz[i + 2]);
    QString failure;
    const TopoDS_Face face = plateFace(points, failure);
    // On failure tag keeps its value and no object is created.
    if (face.IsNull())
        return failure;
    tag = createSolidObject(root, QStringLiteral("Face"), name, face, appearance).Tag();
    return QStringLiteral("Построили покрытие. Имя: %1").arg(name);
}
