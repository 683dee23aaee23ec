/*
 * Sweeps a contour or a surface along a vector into a prism, and sweeps an existing prism anew
 * along another vector. Both commands refuse a vector that is too short, find the profile, refuse
 * a vector lying in the plane of a flat profile, and only then call the kernel. The model and the
 * lists are changed after the kernel has succeeded, so a refusal leaves them untouched. The two
 * static shape functions give the same solid without storing anything.
 */
#include "editor/modeling/prismcommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepLib_FindSurface.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

using namespace modeling;

namespace {

// A prism made from a contour keeps its profile here, so that it can be extruded anew.
constexpr int ProfileChild = 0; // 1/0

const QString &shortVector()
{
    static const QString text = QStringLiteral("Ничего не построили, нулевой вектор построения призмы");
    return text;
}

const QString &kernelFailure()
{
    static const QString text = QStringLiteral("Не смогли построить призму. Ошибка системы построения.");
    return text;
}

QString vectorText(double dx, double dy, double dz)
{
    return QStringLiteral(";Конец вектора:") + pointText("2", dx, dy, dz);
}

const QString &flatVector()
{
    static const QString text = QStringLiteral("Ничего не построили: вектор призмы лежит в плоскости профиля");
    return text;
}

// A vector in the plane of a flat profile sweeps no volume: the prism would be flat.
bool alongFlatProfile(const TopoDS_Shape &profile, double dx, double dy, double dz)
{
    try {
        // Searches for planes only, so a curved profile finds none and may be swept in any
        // direction.
        BRepLib_FindSurface surface(profile, 1e-6, Standard_True);
        if (!surface.Found())
            return false;
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface.Surface());
        // The dot product with the unit normal is the height of the sweep above the profile's
        // plane, a length and not an angle. For a profile in the XY plane, (10, 0, 0.005) gives
        // 0.005 and counts as flat, while (10, 0, 2) gives 2 and passes.
        return !plane.IsNull() && Abs(gp_Vec(dx, dy, dz).Dot(gp_Vec(plane->Axis().Direction()))) < 0.01;
    } catch (const Standard_Failure &) {
        // When the plane search fails, the vector is not refused here and the extrusion itself
        // decides.
        return false;
    }
}

// The extrusion; a null shape when the kernel fails.
TopoDS_Shape extrude(const TopoDS_Shape &profile, double dx, double dy, double dz)
{
    try {
        // The first flag keeps the profile's geometry shared instead of copied; the second asks
        // for simple surfaces where possible, such as a plane for a swept straight edge.
        BRepPrimAPI_MakePrism prism(profile, gp_Vec(dx, dy, dz), Standard_False, Standard_True);
        if (!prism.IsDone())
            return TopoDS_Shape();
        return prism.Shape();
    } catch (const Standard_Failure &) {
        return TopoDS_Shape();
    }
}

} // namespace

const QStringList &PrismCommand::profileKinds()
{
    // A static list, so the returned reference stays valid for the whole run.
    static const QStringList kinds{QStringLiteral("Path"), QStringLiteral("Face")};
    return kinds;
}

namespace {

// What a prism is made of: a contour or a surface with a body. The refusal of the object
// otherwise, empty when it serves; its profile and whether it is a contour in the others.
QString sourceRefusal(const TDF_Label &source, const QString &objectName, TopoDS_Shape &profile, bool &contour)
{
    if (source.IsNull())
        return QStringLiteral("Объект для призмы не найден: %1. Ничего не построили").arg(objectName);
    const QString driver = driverName(source);
    // Set before the kind is checked, so contour and profile mean something only when the returned
    // text is empty.
    contour = driver == QLatin1String("Path");
    if (!PrismCommand::profileKinds().contains(driver))
        return QStringLiteral("Из объекта %1 призму не создаем, т.к. он не является контуром или покрытием.")
            .arg(objectName);
    profile = objectShape(source);
    if (profile.IsNull())
        return QStringLiteral("В объекте %1 не найдено тело для создания призмы").arg(objectName);
    return QString();
}

} // namespace

TopoDS_Shape PrismCommand::shape(const TopoDS_Shape &profile, double dx, double dy, double dz)
{
    // The null test must come first, because the plane search needs a real shape. A vector such as
    // (0.003, 0.004, 0) has length 0.005 and is refused as too short.
    if (profile.IsNull() || gp_Vec(dx, dy, dz).Magnitude() < 0.01 || alongFlatProfile(profile, dx, dy, dz))
        return TopoDS_Shape();
    return extrude(profile, dx, dy, dz);
}

TopoDS_Shape PrismCommand::shape(const TDF_Label &source, double dx, double dy, double dz)
{
    TopoDS_Shape profile;
    bool contour = false;
    // Only whether there is a refusal matters here; its text is dropped, so no object name is
    // passed.
    if (!sourceRefusal(source, QString(), profile, contour).isEmpty())
        return TopoDS_Shape();
    return shape(profile, dx, dy, dz);
}

QString PrismCommand::createPrism(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                  const QString &objectName, double dx, double dy, double dz,
                                  const QString &name, const Appearance &appearance)
{
    // The checks of shape are made one by one here, so that each refusal gets its own text.
    if (gp_Vec(dx, dy, dz).Magnitude() < 0.01)
        return shortVector();
    const TDF_Label source = findObjectInTags(root, tags, objectName);
    TopoDS_Shape profile;
    bool contour = false;
    const QString refusal = sourceRefusal(source, objectName, profile, contour);
    if (!refusal.isEmpty())
        return refusal;
    if (alongFlatProfile(profile, dx, dy, dz))
        return flatVector();
    const TopoDS_Shape shape = extrude(profile, dx, dy, dz);
    if (shape.IsNull())
        return kernelFailure();
    const TDF_Label prism =
        createSolidObject(root, QStringLiteral("Prism"), name, shape, appearance);
    // The source is forgotten below, so this copy is what later changes start from. A prism made
    // from a surface gets none, and changePrism recognises it by that.
    if (contour)
        setShapeAt(prism, {ObjectPath::KindData, ProfileChild}, profile);
    // The source leaves both lists before the prism enters them. Since names are removed by value,
    // a prism given its source's name could lose its own entry if it were appended first.
    removeFirstTag(tags, source.Tag());
    removeLastName(names, objectName);
    forgetObject(source);
    names << name;
    tags << prism.Tag();
    return QStringLiteral("Построили призму: Объект: ") + objectName + vectorText(dx, dy, dz) +
           QStringLiteral(" Имя призмы: ") + name;
}

QString PrismCommand::changePrism(const QVector<int> &tags, const TDF_Label &root,
                                  const QString &prismName, double dx, double dy, double dz,
                                  bool &changed)
{
    // The new vector replaces the old one and is not added to it: a prism made with (0, 0, 10) and
    // changed with (0, 0, 4) ends up 4 high, because the sweep starts again from the profile.
    if (gp_Vec(dx, dy, dz).Magnitude() < 0.01)
        return shortVector();
    const TDF_Label prism = findObjectInTags(root, tags, prismName);
    if (prism.IsNull())
        return QStringLiteral("Объект для призмы не найден: %1. Ничего не построили").arg(prismName);
    const TopoDS_Shape shape = objectShape(prism);
    if (shape.IsNull())
        return QStringLiteral("В объекте %1 не найдено тело для создания призмы").arg(prismName);
    // A prism from a contour is extruded from its kept profile; one from a surface from
    // its base face, the next-to-last face of the solid.
    TopoDS_Shape profile = shapeAt(prism, {ObjectPath::KindData, ProfileChild});
    if (profile.IsNull()) {
        QVector<TopoDS_Shape> faces;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
            faces << it.Current();
        // The index below needs at least two faces. A prism over a four-sided surface has six, so
        // the base is taken from index 4.
        if (faces.size() < 2)
            return QStringLiteral("Не смогли построить призму. Недостаточно поверхностей для построения.");
        profile = faces[faces.size() - 2];
    }
    if (alongFlatProfile(profile, dx, dy, dz))
        return flatVector();
    const TopoDS_Shape rebuilt = extrude(profile, dx, dy, dz);
    if (rebuilt.IsNull())
        return kernelFailure();
    // The shape is replaced on the same label, so the tag and the name stay valid and the lists
    // need no update. The kept profile is left as it is, ready for the next change. The
    // presentation is refreshed after the shape is set, so that it shows the new one.
    setObjectShape(prism, rebuilt);
    updatePresentation(prism);
    // Written only on this path; the caller must set it to false before the call.
    changed = true;
    return QStringLiteral("Построили призму: Объект: ") + prismName + vectorText(dx, dy, dz);
}
