/*
 * Joins curve objects, or a chain of points, into one wire and stores it as a "Path" object
 * together with a record of each piece it was made from. Curves go through joinMembers and points
 * through polygonObject; both end in writeContour, which creates the object and its records. A
 * null label from either means refusal, and the callers use up the source objects only after a
 * contour label has come back. The callers differ in bookkeeping: some keep the lists of names and
 * tags in step, others reduce the tags to the new contour or just hand back its tag.
 */
#include "editor/modeling/pathcommand.h"
#include "editor/core/inputbounds.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/circlecommand.h"
#include "editor/core/objectgeometry.h"
#include "editor/modeling/modelcommon.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <Precision.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

using namespace modeling;

namespace {

// Spelling and case must match the driver names exactly, since they are compared with qstrcmp.
// "Path" is absent, so a finished contour is not accepted as a curve where this list is consulted.
const char *const ContourKinds[] = {"Line",   "Arc",     "Arc2",    "Spline",
                                    "Bezier", "Circle2", "Circle3", "Rectangle2"};

// What the contour remembers of one member: its driver name and a flat list of coordinates or
// parameters whose layout depends on that kind.
struct Record
{
    QString kind;
    QVector<double> values;
};

// Picks triples (by zero-based vertex visit) out of the vertex coordinates.
QVector<double> visits(const QVector<double> &xyz, std::initializer_list<int> which)
{
    // Visit v occupies numbers 3v to 3v + 2, so {0, 3, 1} picks numbers 0-2, 9-11 and 3-5, in that
    // order. For a visit past the end mid gives nothing, and the result is shorter.
    QVector<double> out;
    for (int v : which)
        out << xyz.mid(3 * v, 3);
    return out;
}

// Reduces a member to the numbers its kind is defined by. It has to see the shape with its inner
// vertices still present, because for several kinds they are the defining points. Kinds without a
// branch here, such as "Line", "Arc" and "Spline", keep the coordinates of every vertex visit.
Record memberRecord(const QString &kind, const TopoDS_Shape &shape)
{
    const QVector<double> xyz = vertexCoordinates(shape);
    if (kind == QLatin1String("Arc2")) {
        const gp_Pnt c = edgeCircleCentre(TopoDS::Edge(shape));
        // The order is first end, centre, second end, nine numbers in all; the centre is no vertex
        // of the edge and is computed from its circle.
        QVector<double> values = visits(xyz, {0});
        values << c.X() << c.Y() << c.Z() << xyz.mid(3, 3);
        return {kind, values};
    }
    if (kind == QLatin1String("Circle2"))
        return {kind, edgeCircleParameters(TopoDS::Edge(shape))};
    if (kind == QLatin1String("Circle3"))
        return {kind, visits(xyz, {0, 1, 2})};
    if (kind == QLatin1String("Bezier"))
        return {kind, bezierPoles(TopoDS::Edge(shape))};
    if (kind == QLatin1String("Rectangle2"))
        return {kind, visits(xyz, {0, 3, 1})};
    return {kind, xyz};
}

TDF_Label writeContour(const TDF_Label &root, const TopoDS_Shape &wire,
                       const QVector<Record> &records, const QString &name, int red, int green,
                       int blue)
{
    const TDF_Label contour = createCurveObject(root, QStringLiteral("Path"), name, wire,
                                                CurveLook::Contour, red, green, blue);
    // Member i takes two neighbouring slots: its kind at 2i and its numbers at 2i + 1. The second
    // member is thus found at 2 and 3. A reader of the records depends on this pairing.
    for (int i = 0; i < records.size(); ++i) {
        setTextAt(contour, {ObjectPath::KindData, 2 * i}, records[i].kind);
        setRealArrayAt(contour, {ObjectPath::KindData, 2 * i + 1}, records[i].values);
    }
    return contour;
}

// Joins the members into a new contour; a null label when nothing could be built.
// used receives the members that had a shape.
TDF_Label joinMembers(const TDF_Label &root, const QVector<TDF_Label> &members,
                      const QString &name, int red, int green, int blue,
                      QVector<TDF_Label> &used)
{
    QVector<Record> records;
    TopTools_ListOfShape shapes;
    bool hasRectangle = false;
    for (const TDF_Label &member : members) {
        const TopoDS_Shape shape = objectShape(member);
        // A member without a shape is skipped rather than refused, and enters neither records,
        // shapes nor used, so these three stay parallel.
        if (shape.IsNull())
            continue;
        const QString kind = driverName(member);
        try {
            records << memberRecord(kind, shape);
            // These kinds can carry vertices between their ends, which would split the curve
            // inside the wire. They are removed only after memberRecord has read them, or the
            // defining points would be lost.
            const bool inner = kind == QLatin1String("Spline") || kind == QLatin1String("Arc") ||
                               kind == QLatin1String("Circle3");
            shapes.Append(inner ? removeInnerVertices(shape) : shape);
        } catch (const Standard_Failure &) {
            return TDF_Label();
        }
        hasRectangle = hasRectangle || kind == QLatin1String("Rectangle2");
        used << member;
    }
    if (shapes.IsEmpty())
        return TDF_Label();
    TopoDS_Shape wire;
    if (hasRectangle) {
        // A rectangle is a closed wire of its own; joined with other curves it has no
        // defined outline, so such a mix is refused.
        if (shapes.Size() != 1)
            return TDF_Label();
        wire = shapes.First();
    } else {
        try {
            BRepBuilderAPI_MakeWire make;
            // Adding the whole list at once lets the edges come in any order as long as they
            // connect; adding them one by one would need each to touch the wire so far. IsDone is
            // asked first because Wire raises when nothing was built.
            make.Add(shapes);
            if (!make.IsDone())
                return TDF_Label();
            wire = make.Wire();
        } catch (const Standard_Failure &) {
            return TDF_Label();
        }
    }
    return writeContour(root, wire, records, name, red, green, blue);
}

const QString &tooFewPoints()
{
    static const QString text =
        QStringLiteral("Контур не построен. Для построения контура нужно не менее двух разных точек.");
    return text;
}

// The refusal of a contour through more points than one is drawn through.
QString contourTooLong(qint64 points)
{
    return inputbounds::tooManyText(QStringLiteral("Контур не построен: слишком много точек"), points,
                                    inputbounds::kMostContourPoints);
}

// The polyline through the points with its "Line" records; a null label when the points
// give no polyline.
TDF_Label polygonObject(const TDF_Label &root, const QVector<gp_Pnt> &given, const QString &name,
                        int red, int green, int blue)
{
    // A point that coincides with the one before makes no side: the wire leaves it out,
    // and so do the records.
    QVector<gp_Pnt> points;
    // The comparison is with the last point kept, not the last one given. A, A, B gives A, B and
    // one side; A, B, A keeps all three, since only neighbours are compared. The isEmpty test must
    // come first, as last needs an element.
    for (const gp_Pnt &p : given)
        if (points.isEmpty() || !p.IsEqual(points.last(), Precision::Confusion()))
            points << p;
    if (points.size() < 2)
        return TDF_Label();
    TopoDS_Wire wire;
    try {
        BRepBuilderAPI_MakePolygon polygon;
        for (const gp_Pnt &p : points)
            polygon.Add(p);
        if (!polygon.IsDone())
            return TDF_Label();
        wire = polygon.Wire();
    } catch (const Standard_Failure &) {
        return TDF_Label();
    }
    QVector<Record> records;
    // One record per side, so n points give n - 1 records: four points give three lines, each
    // starting where the one before ended.
    for (int k = 0; k + 1 < points.size(); ++k) {
        const gp_Pnt &a = points[k], &b = points[k + 1];
        records << Record{QStringLiteral("Line"), {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()}};
    }
    return writeContour(root, wire, records, name, red, green, blue);
}

} // namespace

bool isContourCurveKind(const char *driver)
{
    if (!driver)
        return false;
    for (const char *kind : ContourKinds)
        if (qstrcmp(kind, driver) == 0)
            return true;
    return false;
}

static bool isContourKind(const QString &driver)
{
    // The temporary Latin-1 array lives until the whole expression ends, so the pointer stays
    // valid during the call.
    return isContourCurveKind(driver.toLatin1().constData());
}

bool buildPathObject(const TDF_Label &root, QVector<int> &memberTags, const QString &name,
                     const uchar &red, const uchar &green, const uchar &blue,
                     const bool &reverse)
{
    QVector<TDF_Label> members;
    for (int tag : memberTags)
        members << objectLabel(root, tag);
    if (reverse)
        std::reverse(members.begin(), members.end());
    QVector<TDF_Label> used;
    const TDF_Label contour = joinMembers(root, members, name, red, green, blue, used);
    if (contour.IsNull())
        return false;
    // Runs over members, not used: objects that had no shape and added nothing to the wire are
    // forgotten too. It has to wait until the contour exists, because the shapes are read from
    // these labels.
    for (const TDF_Label &member : members)
        forgetObject(member);
    memberTags = {contour.Tag()};
    return true;
}

int pathFromObject(const TDF_Label &root, const int &tag, const QString &name,
                   const uchar &red, const uchar &green, const uchar &blue)
{
    QVector<int> members = {tag};
    // On success the list holds the contour's tag instead of the member's, so first gives the new
    // object. With a single member the reversal changes nothing.
    return buildPathObject(root, members, name, red, green, blue, true) ? members.first() : 0;
}

QString PathCommand::createPath(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                QString &objectNames, const QString &name, const uchar &red,
                                const uchar &green, const uchar &blue)
{
    const QStringList wanted = splitNames(objectNames);
    QString message;
    QVector<TDF_Label> members;
    // Scans from the newest tag and stops once as many curves are collected as names were given.
    // An object of an unsuitable kind adds a line to the message but does not count, so the scan
    // goes on past it.
    for (int i = tags.size() - 1; i >= 0 && members.size() < wanted.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString objectName = ::objectName(object);
        if (!wanted.contains(objectName))
            continue;
        if (isContourKind(driverName(object)))
            members << object;
        else
            message += QStringLiteral("Объект %1 не может быть добавлен в контур, т.к. по нему контур не строим.\n")
                           .arg(objectName);
    }
    if (!members.isEmpty()) {
        QVector<TDF_Label> used;
        const TDF_Label contour = joinMembers(root, members, name, red, green, blue, used);
        if (contour.IsNull())
            return QStringLiteral("Не удалось построить контур. Ошибка системы построения.");
        // Only members that gave a shape are consumed; the others keep their names and tags. The
        // new tag and name are appended afterwards, at the newest end of both lists.
        for (const TDF_Label &member : used)
            consumeObject(names, tags, member, ::objectName(member));
        tags << contour.Tag();
        names << name;
        message += QStringLiteral("Построили контур. Имя: ") + name;
    }
    if (message.isEmpty())
        return QStringLiteral("Контур не построен. Объектов с такими именами не существует: ") +
               objectNames;
    return message;
}

QString PathCommand::createPathFromLast(const TDF_Label &root, QVector<int> &tags,
                                        const QString &name, const uchar &red,
                                        const uchar &green, const uchar &blue)
{
    int stop = -1;
    for (int i = tags.size() - 1; i >= 0; --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        if (!isTopLevelObject(object)) {
            stop = i;
            break;
        }
        const QString driver = driverName(object);
        // Applies to the newest object only: tags shrinks to that contour and nothing is built. A
        // "Path" further back is simply not a curve kind and ends the run below.
        if (i == tags.size() - 1 && driver == QLatin1String("Path")) {
            tags = {tags[i]};
            return QStringLiteral("Последний созданный объект в сцене уже является контуром.");
        }
        if (!isContourKind(driver)) {
            stop = i;
            break;
        }
    }
    // Drops everything up to and including the object that ended the run. With five tags and a
    // stop at index 1, two go and the last three remain; with stop still -1 nothing is removed. If
    // the newest object ended the run, tags becomes empty.
    tags.remove(0, stop + 1);
    const QString none = QStringLiteral("Контур не построен. Не найдены линии для построения.");
    // Taken before the build, which replaces tags with the single tag of the contour.
    const int count = tags.size();
    if (count == 0 || !buildPathObject(root, tags, name, red, green, blue, true))
        return none;
    return QStringLiteral("Построили контур по последним %1 линиям.").arg(count);
}

QString PathCommand::createPolygon(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                   QString &pointNames, const QString &name, const uchar &red,
                                   const uchar &green, const uchar &blue)
{
    QStringList wanted = splitNames(pointNames);
    // A repeated name counts once, at its first place, so the line cannot be led back to its start
    // by naming a point twice. The limit below applies to the names left after this.
    wanted.removeDuplicates();
    if (wanted.size() > inputbounds::kMostContourPoints)
        return contourTooLong(wanted.size());
    // The polyline follows the order of the names.
    const NamedPoints found = namedPoints(
        root, tags, wanted, QStringLiteral("Объект %1 не является точкой, по нему контур не строим.\n"),
        QStringLiteral("Объект %1 не может быть добавлен в контур, т.к. в нем не содержится графической информации.\n"));
    QString message = found.problems;
    const QVector<gp_Pnt> &points = found.points;
    const QVector<TDF_Label> &used = found.objects;
    if (!used.isEmpty()) {
        const TDF_Label contour = polygonObject(root, points, name, red, green, blue);
        if (contour.IsNull())
            return message + tooFewPoints();
        // Every point object found is consumed, also one that gave no side because it coincided
        // with its neighbour.
        for (const TDF_Label &point : used)
            consumeObject(names, tags, point, ::objectName(point));
        tags << contour.Tag();
        names << name;
        message += QStringLiteral("Построили контур. Имя: ") + name;
    }
    if (message.isEmpty())
        return QStringLiteral("Контур не построен. Объектов с такими именами не существует: ") +
               pointNames;
    return message;
}

QString PathCommand::createPolygonCoordinates(int &tag, const TDF_Label &root,
                                              const QVector<double> &xyz, const QString &name,
                                              const uchar &red, const uchar &green,
                                              const uchar &blue)
{
    if (xyz.size() / 3 > inputbounds::kMostContourPoints)
        return contourTooLong(xyz.size() / 3);
    QVector<gp_Pnt> points;
    // Only whole triples are read: seven numbers give two points and the last number is ignored.
    for (int i = 0; i + 2 < xyz.size(); i += 3)
        points << gp_Pnt(xyz[i], xyz[i + 1], xyz[i + 2]);
    const TDF_Label contour = polygonObject(root, points, name, red, green, blue);
    if (contour.IsNull())
        return tooFewPoints();
    // Set only on success; after a refusal the caller's tag keeps its former value.
    tag = contour.Tag();
    return QStringLiteral("Построили контур по точкам. Имя: ") + name;
}
