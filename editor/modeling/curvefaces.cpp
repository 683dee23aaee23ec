// Faces spanned between two, three or four free curves of one kind (splines or Bezier
// curves) in one of three filling styles; the curves are used up.

#include "editor/modeling/facecommand.h"

#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgo.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <GeomFill_BezierCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <functional>

using namespace modeling;

namespace {

// The words of one curve family.
struct Family
{
    // Compared with the driver name of each named object. An object of another driver is reported
    // with notACurve and left out, while the remaining curves can still give a face.
    const char *driver;
    // Selects the curve type read from the edge, the kernel filling class, and whether inner
    // vertices are dropped first.
    bool splines;
    const char *notACurve;
    const char *badStyle;
    const char *wrongCount;
    const char *openContour; // %1: the number of curves
    // Used for both late failures: an exception from the kernel while building, and a finished
    // face that does not pass the validity check.
    const char *invalidFace;
};

const Family Splines{"Spline", true, "Объект %1 не является сплайном, по нему покрытие не строим.\n",
                     "Неизвестный тип скругления поверхности по сплайнам %1, необходимо указать значение от 1 до 3",
                     "Для построения поверхности по сплайнам необходимо указать от 2 до 4 сплайнов. Ничего не построили",
                     "Не смогли построить поверхность по %1 сплайнам, т.к. контур этих сплайнов не замкнутый",
                     "Не удалось получить корректное покрытие по заданным сплайнам."};
const Family Beziers{"Bezier", false, "Объект %1 не является кривой Безье, по нему покрытие не строим.\n",
                     "Неизвестный тип скругления поверхности по линиям Безье %1, необходимо указать значение от 1 до 3",
                     "Для построения поверхности по кривым Безье необходимо указать от 2 до 4 кривых Безье. Ничего не "
                     "построили",
                     "Не смогли построить поверхность по %1 кривым Безье, т.к. контур этих кривых не замкнутый",
                     "Не удалось получить корректное покрытие по заданным линиям Безье."};

// Every end point lies within 1e-7 of another end point of the curves.
bool closedContour(const QVector<Handle(Geom_BoundedCurve)> &curves)
{
    // Curve n puts its start at index 2n and its end at 2n + 1, so three curves give six points, 0
    // to 5. Neither the order of the curves nor their direction matters to the test, since any end
    // may meet any other.
    QVector<gp_Pnt> ends;
    for (const Handle(Geom_BoundedCurve) &curve : curves)
        ends << curve->StartPoint() << curve->EndPoint();
    QVector<bool> partnered(ends.size(), false);
    for (int i = 0; i < ends.size(); ++i) {
        if (partnered[i])
            continue;
        // The search includes ends that already have a partner, so an odd number meeting at one
        // point passes: if ends 0, 1 and 2 coincide, 0 pairs with 1 and 2 then finds 0. The two
        // ends of one closed curve also partner each other.
        for (int k = 0; k < ends.size() && !partnered[i]; ++k) {
            if (k != i && ends[i].Distance(ends[k]) <= 1e-7)
                partnered[i] = partnered[k] = true;
        }
        if (!partnered[i])
            return false;
    }
    return true;
}

// The kernel's filling of two, three or four curves of one kind, in list order.
template <typename Filling, typename Curve>
Handle(Geom_Surface) fill(const QVector<Handle(Geom_BoundedCurve)> &curves, GeomFill_FillingStyle style)
{
    // DownCast gives a null handle for a curve of another type, so the Curve argument must match
    // what filling() collected. Its family.splines test keeps the two in step.
    QVector<Handle(Curve)> c;
    for (const auto &curve : curves)
        c << Handle(Curve)::DownCast(curve);
    // The last branch reads c[3] without a test of its own and relies on curveFace having admitted
    // only two to four curves.
    Filling filling;
    if (c.size() == 2)
        filling.Init(c[0], c[1], style);
    else if (c.size() == 3)
        filling.Init(c[0], c[1], c[2], style);
    else
        filling.Init(c[0], c[1], c[2], c[3], style);
    return Handle(Geom_Surface)(filling.Surface());
}

// The filling surface of the curves; a null handle with the refusal in failure.
Handle(Geom_Surface) filling(const Family &family, const QVector<TopoDS_Shape> &shapes, GeomFill_FillingStyle style,
                             QString &failure)
{
    // The adaptor returns the curve with the location of its edge applied, so the end points
    // compared below are in document space. A shape that is not an edge, or an edge on another
    // type of curve, raises a Standard_Failure that curveFace catches.
    QVector<Handle(Geom_BoundedCurve)> curves;
    for (const TopoDS_Shape &shape : shapes) {
        const BRepAdaptor_Curve adaptor(TopoDS::Edge(shape));
        if (family.splines)
            curves << Handle(Geom_BoundedCurve)(adaptor.BSpline());
        else
            curves << Handle(Geom_BoundedCurve)(adaptor.Bezier());
    }
    // Two curves may lie apart, because the surface simply spans the gap between them. Three or
    // four must form the border of the patch, so each of their ends needs a partner.
    if (curves.size() > 2 && !closedContour(curves)) {
        failure = QString::fromUtf8(family.openContour).arg(curves.size());
        return nullptr;
    }
    return family.splines ? fill<GeomFill_BSplineCurves, Geom_BSplineCurve>(curves, style)
                          : fill<GeomFill_BezierCurves, Geom_BezierCurve>(curves, style);
}

QString curveFace(const Family &family, QStringList &names, const TDF_Label &root, QVector<int> &tags,
                  QString &curveNames, uchar style, const QString &name, const Appearance &appearance)
{
    // Works in two stages: everything up to the validity check only reads the document and may
    // refuse, and the objects are created and used up after it. A refusal therefore leaves the
    // curves and the index as they were.
    const QStringList list = splitNames(curveNames);
    QString message;
    QVector<TopoDS_Shape> shapes;
    QVector<TDF_Label> used;
    // Walking backwards collects the curves in reverse index order, not in the order the names
    // were given. With tags 4, 7, 9 all named, the filling receives 9, 7, 4. Only accepted curves
    // count towards the limit, so a rejected object does not end the search early.
    for (int i = tags.size() - 1; i >= 0 && !list.isEmpty() && used.size() < list.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString found = object.IsNull() ? QString() : objectName(object);
        if (object.IsNull() || !list.contains(found))
            continue;
        const TopoDS_Shape shape = objectShape(object);
        if (driverName(object) != QLatin1String(family.driver)) {
            message += QString::fromUtf8(family.notACurve).arg(found);
        } else if (shape.IsNull()) {
            message += QStringLiteral("Объект %1 не может быть добавлен в контур, т.к. в нем не содержится "
                                      "графической информации.\n")
                           .arg(found);
        } else {
            // The filling needs one edge per curve, so a spline shape goes through the removal of
            // inner vertices. That works on a copy, and the stored shape stays as it is if the
            // build is refused later.
            shapes << (family.splines ? removeInnerVertices(shape) : shape);
            used << object;
        }
    }
    // Lines about rejected objects take precedence, since they show that the names were found. The
    // unknown-names answer is left for when no named object was met.
    if (shapes.isEmpty())
        return message.isEmpty() ? QStringLiteral("Покрытие не построено. Объектов с такими именами не существует: ")
                + curveNames
                                 : message;
    if (style < 1 || style > 3)
        return QString::fromUtf8(family.badStyle).arg(int(style));
    // Usable curves are counted, not names. Three names with one rejected leave two curves and the
    // face is still built, while two names with one rejected leave one and are refused.
    if (shapes.size() < 2 || shapes.size() > 4)
        return QString::fromUtf8(family.wrongCount);
    const GeomFill_FillingStyle kernelStyle =
        style == 1 ? GeomFill_StretchStyle : style == 2 ? GeomFill_CoonsStyle : GeomFill_CurvedStyle;
    TopoDS_Face face;
    try {
        QString failure;
        const Handle(Geom_Surface) surface = filling(family, shapes, kernelStyle, failure);
        if (surface.IsNull())
            return failure;
        // The conversion to a face raises a Standard_Failure when the builder did not succeed, so
        // it has to stay inside the try block. The 1e-7 is the tolerance for treating a side of
        // the surface as shrunk to a point.
        face = BRepBuilderAPI_MakeFace(surface, 1e-7);
    } catch (const Standard_Failure &) {
        return QString::fromUtf8(family.invalidFace);
    }
    if (!BRepAlgo::IsValid(face))
        return QString::fromUtf8(family.invalidFace);
    // The first change to the document. The new face is in place before any curve is used up, and
    // the curve names are still read from their labels at that moment.
    const TDF_Label object = createSolidObject(root, QStringLiteral("Face"), name, face, appearance);
    for (const TDF_Label &curve : used)
        consumeObject(names, tags, curve, objectName(curve));
    names << name;
    tags << object.Tag();
    // The message still holds the lines about objects that were left out, so a successful build
    // reports them too.
    return message + QStringLiteral("Построили покрытие. Имя: ") + name;
}

} // namespace

QString FaceCommand::createFaceSplines(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                       QString &curveNames, const uchar &style, const QString &name,
                                       const Appearance &appearance)
{
    return curveFace(Splines, names, root, tags, curveNames, style, name, appearance);
}

QString FaceCommand::createFaceBeziers(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                       QString &curveNames, const uchar &style, const QString &name,
                                       const Appearance &appearance)
{
    return curveFace(Beziers, names, root, tags, curveNames, style, name, appearance);
}
