// Geometry and life of document objects (contact lines, placing, deleting, vertices and
// contour records) and the name index that follows a document through its transactions.

#include <QtTest>

#include "editor/core/builderregistry.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectnameindex.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Line.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TopExp_Explorer.hxx>

namespace {

// The order of the points matters: the contact line tests read the first and last point of each
// edge. The two points must differ, as no edge can be built from coincident ones and Edge() would
// then throw.
TopoDS_Edge edge(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return BRepBuilderAPI_MakeEdge(gp_Pnt(x1, y1, z1), gp_Pnt(x2, y2, z2)).Edge();
}

// Counts visits, not distinct vertices: the explorer reports a vertex once for each place it is
// used, so a plain box would give 48 and not 8. For the single edge used here both counts agree.
int vertexCount(const TopoDS_Shape &shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        ++count;
    return count;
}

QVector<double> coords(const gp_Pnt &p)
{
    return {p.X(), p.Y(), p.Z()};
}

// Returns xmin, ymin, zmin, xmax, ymax, zmax. The two false flags keep the triangulation and the
// shape tolerance out of the box, so it is not widened by either. Values are rounded to
// thousandths, so 99.9996 becomes 100 and extents can be compared directly after a rotation. The
// shape must have geometry, because Get() throws on a void box.
QVector<double> extent(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    double values[6];
    box.Get(values[0], values[1], values[2], values[3], values[4], values[5]);
    QVector<double> out;
    for (double v : values)
        out << qRound(v * 1000) / 1000.0;
    return out;
}

} // namespace

class TestObjectGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contactLinesOfTwoEdges();
    void thirdEdge_data();
    void thirdEdge();
    void alignPutsTheObjectOnThePlace();
    void hangingPlaceKeepsTheObjectsHeight();
    void deletingAMemberDeletesTheGroup();
    void cuttingShapeConsumesTheObject();
    void removeInnerVerticesLeavesTheStoredShape();
    void pathRecords();
    void nameIndexFollowsTransactions();
    void nameListingFollowsEveryChange();

private:
    // The shape is optional; without one the object exists but has no stored shape.
    TDF_Label make(const QString &name, const TopoDS_Shape &shape = TopoDS_Shape());
    Handle(TDocStd_Document) m_document;
    TDF_Label m_root;
};

void TestObjectGeometry::init()
{
    newOcafDocument(m_document, XmlFormatType);
    // OCAF keeps no commands to undo while the limit is 0, its default, and the deletion and name
    // index tests depend on Undo().
    m_document->SetUndoLimit(10);
    m_root = m_document->Main();
    prepareObjectRoot(m_root);
}

void TestObjectGeometry::cleanup()
{
    // Done for every test, so a dialog registered by one, such as the room level, does not answer
    // in the next.
    builders::clearRegistry();
    closeOcafDocument(m_document);
}

// Every object is created as a "Box", whatever its shape, since the tests here care about name,
// shape and edges. The name is set through the global function because QObject::setObjectName
// would otherwise hide it. No command is opened here; whether the object can be undone depends on
// the caller.
TDF_Label TestObjectGeometry::make(const QString &name, const TopoDS_Shape &shape)
{
    const TDF_Label object = newObjectLabel(m_root, QStringLiteral("Box"));
    ::setObjectName(object, name);
    if (!shape.IsNull())
        setObjectShape(object, shape);
    return object;
}

void TestObjectGeometry::contactLinesOfTwoEdges()
{
    const TDF_Label object = make(QStringLiteral("Шкаф"));
    double v[12];
    // Without contact edges the call reports false, and the array is not read, as it has not been
    // filled yet.
    QVERIFY(!contactLines(object, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]));
    setContactEdge(object, 0, edge(0, 0, 0, 100, 0, 0));
    setContactEdge(object, 1, edge(0, 10, 0, 100, 10, 0));
    QVERIFY(contactLines(object, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]));
    // P1, P2 from edge 0; P3 is the last and P4 the first point of edge 1.
    QCOMPARE(QVector<double>(v, v + 12), (QVector<double>{0, 0, 0, 100, 0, 0, 100, 10, 0, 0, 10, 0}));
}

// For the parallel rows, withEdge1 also picks the direction of edge 2, so the first two rows cover
// both senses.
void TestObjectGeometry::thirdEdge_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<bool>("withEdge1");
    QTest::addColumn<bool>("result");
    QTest::newRow("parallel") << true << true << true;
    QTest::newRow("parallel, opposite sense") << true << false << true;
    QTest::newRow("square") << false << true << true;
    // Edge 2 is at right angles to edge 0 here and would become the contact line, but then edge 1
    // has to supply the reference line. Without it there is no result.
    QTest::newRow("square without edge 1") << false << false << false;
}

void TestObjectGeometry::thirdEdge()
{
    QFETCH(bool, parallel);
    QFETCH(bool, withEdge1);
    QFETCH(bool, result);
    const TDF_Label object = make(QStringLiteral("Угловой"));
    setContactEdge(object, 0, edge(0, 0, 0, 100, 0, 0));
    if (withEdge1)
        setContactEdge(object, 1, edge(0, 0, 0, 0, 50, 0));
    // Edge 0 runs along X from 0 to 100. The parallel edge 2 lies at y = 20, forwards or
    // backwards; the square one runs along Y for 80, beside edge 1, which is 50 long.
    const TopoDS_Edge third = parallel ? (withEdge1 ? edge(0, 20, 0, 100, 20, 0) : edge(100, 20, 0, 0, 20, 0))
                                       : edge(0, 0, 0, 0, 80, 0);
    setContactEdge(object, 2, third);
    gp_Pnt p1, p2, p3, p4;
    QCOMPARE(contactLineGeometry(object, p1, p2, p3, p4), result);
    if (!result)
        return;
    if (parallel) {
        // The contact line is edge 0, the reference line edge 2 read backwards.
        QCOMPARE(coords(p1), (QVector<double>{0, 0, 0}));
        // P4 is the first point of edge 2, so it follows that edge's direction: x is 0 when it
        // runs forwards and 100 when it runs backwards.
        QCOMPARE(coords(p4), withEdge1 ? (QVector<double>{0, 20, 0}) : (QVector<double>{100, 20, 0}));
    } else {
        // The contact line becomes edge 2, the reference line edge 1.
        QCOMPARE(coords(p2), (QVector<double>{0, 80, 0}));
        // Edge 1 runs from the origin to y = 50 and is read backwards, which makes its end P3 and
        // its start P4.
        QCOMPARE(coords(p3), (QVector<double>{0, 50, 0}));
        QCOMPARE(coords(p4), (QVector<double>{0, 0, 0}));
    }
}

void TestObjectGeometry::alignPutsTheObjectOnThePlace()
{
    const TopoDS_Shape body = BRepPrimAPI_MakeBox(100, 50, 70).Shape();
    const TDF_Label place = make(QStringLiteral("Место"), body);
    setContactEdge(place, 0, edge(0, 0, 0, 100, 0, 0));
    setContactEdge(place, 1, edge(100, 0, 0, 0, 0, 0));
    // The same furniture turned a quarter about Z and moved away.
    gp_Trsf turn;
    turn.SetRotation(gp::OZ(), M_PI / 2);
    gp_Trsf away;
    away.SetTranslation(gp_Vec(500, 300, 0));
    // The right-hand factor acts first, so the body is turned about the origin and then shifted.
    // The point (100, 0, 0) goes to (0, 100, 0) and on to (500, 400, 0). The other order would
    // turn the shift as well and put the body elsewhere.
    const TopLoc_Location moved(away * turn);
    const TDF_Label object = make(QStringLiteral("Новый"), body.Moved(moved));
    // The edges get the same location as the body. Aligning matches the edges, so the body lands
    // properly only if both start out in the same relation as at the place.
    setContactEdge(object, 0, edge(0, 0, 0, 100, 0, 0).Moved(moved));
    setContactEdge(object, 1, edge(100, 0, 0, 0, 0, 0).Moved(moved));
    // Makes sure the object really starts somewhere else; otherwise the comparison after aligning
    // would prove nothing.
    QVERIFY(extent(objectShape(object)) != extent(body));
    m_document->NewCommand();
    QVERIFY(alignByContactLines(place, object));
    m_document->CommitCommand();
    QCOMPARE(extent(objectShape(object)), extent(body));
    // The contact edges must travel with the shape, or a second alignment would start from
    // outdated lines.
    QCOMPARE(extent(contactEdge(object, 0)), extent(contactEdge(place, 0)));
    // Without contact geometry nothing moves.
    const TDF_Label bare = make(QStringLiteral("Голый"), body.Moved(moved));
    QVERIFY(!alignByContactLines(place, bare));
    QCOMPARE(extent(objectShape(bare)), extent(body.Moved(moved)));
}

void TestObjectGeometry::hangingPlaceKeepsTheObjectsHeight()
{
    // Answers the request for the room level with 2130, the height at which the place's contact
    // line lies.
    builders::registerDialog(QStringLiteral("RoomCommand::roomLevel"), [](DialogCall &call) {
        call.values = {2130};
        return 1;
    });
    const TDF_Label place = make(QStringLiteral("Навесной"), BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 2130), 100, 30, 70).Shape());
    // The flag marks the place as hanging. Its line is at z = 2130 and the object's at z = 0, so a
    // plain alignment would lift the object by 2130. Here only the shift from x = 400 to x = 0 may
    // be applied.
    setHangingFlag(place, QStringLiteral("Top"), true);
    setContactEdge(place, 0, edge(0, 0, 2130, 100, 0, 2130));
    setContactEdge(place, 1, edge(100, 0, 2130, 0, 0, 2130));
    const TDF_Label object = make(QStringLiteral("Напольный"), BRepPrimAPI_MakeBox(gp_Pnt(400, 0, 0), 100, 50, 80).Shape());
    setContactEdge(object, 0, edge(400, 0, 0, 500, 0, 0));
    setContactEdge(object, 1, edge(500, 0, 0, 400, 0, 0));
    QVERIFY(alignByContactLines(place, object));
    // Moved in x onto the place's line, still standing on the floor.
    QCOMPARE(extent(objectShape(object)), (QVector<double>{0, 0, 0, 100, 50, 80}));
}

void TestObjectGeometry::deletingAMemberDeletesTheGroup()
{
    const TDF_Label a = make(QStringLiteral("А"), BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TDF_Label b = make(QStringLiteral("Б"), BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TDF_Label other = make(QStringLiteral("В"), BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TDF_Label group = newObjectLabel(m_root, QStringLiteral("Group"));
    ::setObjectName(group, QStringLiteral("Группа"));
    // Members are recorded by label tag, not by name.
    addGroupMembers(group, {a.Tag(), b.Tag()});
    // The objects are made before the command opens, so the Undo() below takes back the deletion
    // alone. Deleting one member removes the group and its other member in that same command, and
    // a single undo has to bring all three back.
    m_document->NewCommand();
    deleteObject(a);
    m_document->CommitCommand();
    QVERIFY(!isObjectLabel(a));
    QVERIFY(!isObjectLabel(b));
    QVERIFY(!isObjectLabel(group));
    QVERIFY(isObjectLabel(other));
    m_document->Undo();
    QVERIFY(isObjectLabel(a) && isObjectLabel(b) && isObjectLabel(group));
}

void TestObjectGeometry::cuttingShapeConsumesTheObject()
{
    const TDF_Label group = newObjectLabel(m_root, QStringLiteral("Group"));
    const TDF_Label bare = make(QStringLiteral("Пусто"));
    // An object without a shape leaves the group without a cutting shape, yet the object is still
    // deleted. Callers must not use the label after this call in either case.
    setCuttingShape(group, bare);
    QVERIFY(attributeShape(group, ObjectPath::TopFlag).IsNull());
    QVERIFY(!isObjectLabel(bare));
    const TDF_Label body = make(QStringLiteral("Проём"), BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    setCuttingShape(group, body);
    QVERIFY(!attributeShape(group, ObjectPath::TopFlag).IsNull());
    QVERIFY(!isObjectLabel(body));
}

void TestObjectGeometry::removeInnerVerticesLeavesTheStoredShape()
{
    // An edge with its first vertex, an internal vertex at every inner interpolation point
    // and its last vertex, as splines have.
    BRep_Builder builder;
    TopoDS_Edge curve;
    builder.MakeEdge(curve, new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 1e-7);
    // The line starts at the origin with a unit direction along X, so x is both the coordinate and
    // the parameter on the curve. The orientation sets the role: FORWARD starts the edge, REVERSED
    // ends it and INTERNAL marks a point inside.
    const auto vertex = [&](double x, TopAbs_Orientation orientation) {
        TopoDS_Vertex v;
        builder.MakeVertex(v, gp_Pnt(x, 0, 0), 1e-7);
        builder.UpdateVertex(v, x, curve, 1e-7);
        builder.Add(curve, v.Oriented(orientation));
    };
    vertex(0, TopAbs_FORWARD);
    vertex(10, TopAbs_INTERNAL);
    vertex(20, TopAbs_INTERNAL);
    vertex(30, TopAbs_REVERSED);
    // The line itself is infinite; the range limits the edge to the stretch between its first and
    // last vertex.
    builder.Range(curve, 0, 30);
    const TDF_Label object = make(QStringLiteral("Сплайн"), curve);
    QCOMPARE(vertexCount(objectShape(object)), 4);
    const TopoDS_Shape trimmed = removeInnerVertices(objectShape(object));
    QCOMPARE(vertexCount(trimmed), 2);
    // The trimming has to work on a copy. The stored shape keeps its four vertices, which give 4 x
    // 3 = 12 coordinates, while the trimmed one has two and gives 6.
    QCOMPARE(vertexCount(objectShape(object)), 4);
    QCOMPARE(vertexCoordinates(trimmed), (QVector<double>{0, 0, 0, 30, 0, 0}));
    QCOMPARE(vertexCoordinates(objectShape(object)).size(), 12);
}

void TestObjectGeometry::pathRecords()
{
    const TDF_Label path = newObjectLabel(m_root, QStringLiteral("Path"));
    ::setObjectName(path, QStringLiteral("Контур"));
    // A path is stored as pairs of children under KindData: an even slot holds the segment kind
    // and the odd slot after it holds the coordinates, so segment n uses slots 2n and 2n + 1.
    setTextAt(path, {ObjectPath::KindData, 0}, QStringLiteral("Line"));
    setRealArrayAt(path, {ObjectPath::KindData, 1}, {0, 0, 0, 10, 0, 0});
    setTextAt(path, {ObjectPath::KindData, 2}, QStringLiteral("Line"));
    setRealArrayAt(path, {ObjectPath::KindData, 3}, {10, 0, 0, 10, 10, 0});
    const QHash<QString, QVector<double>> records = dumpPath(m_root, QStringLiteral("Контур"));
    // Both segments share the key "Line", so values() is needed to get at both of them. Their
    // order in the hash is not relied on, hence contains().
    QCOMPARE(records.values(QStringLiteral("Line")).size(), 2);
    QVERIFY(records.values(QStringLiteral("Line")).contains(QVector<double>{10, 0, 0, 10, 10, 0}));
    // An object that is not a path and a name that does not exist both give an empty result rather
    // than an error.
    QVERIFY(pathPoints(make(QStringLiteral("Бокс"))).isEmpty());
    QVERIFY(dumpPath(m_root, QStringLiteral("Нет")).isEmpty());
}

void TestObjectGeometry::nameIndexFollowsTransactions()
{
    ObjectNameIndex index;
    index.refresh(m_document);
    QCOMPARE(index.freeName(QStringLiteral("Точка")), QStringLiteral("Точка"));
    // Taken after the first refresh, so the build that starts the index does not count.
    const int rebuilds = index.rebuildCount();
    for (int i = 0; i < 50; ++i) {
        m_document->NewCommand();
        // The refresh comes before freeName() in each round, or the name made in the round before
        // could be handed out again.
        index.refresh(m_document);
        make(index.freeName(QStringLiteral("Точка")));
        m_document->CommitCommand();
    }
    index.refresh(m_document);
    // The first object gets the bare name and the next ones the suffixes 1 to 49, so after 50
    // objects the next free suffix is 50.
    QCOMPARE(index.freeName(QStringLiteral("Точка")), QStringLiteral("Точка50"));
    QCOMPARE(index.rebuildCount(), rebuilds); // ordinary work is followed incrementally

    // Inside an open transaction: new objects are seen, renamed ones are checked on the label.
    m_document->NewCommand();
    const TDF_Label renamed = objectLabel(m_root, index.newestTag(QStringLiteral("Точка7")));
    ::setObjectName(renamed, QStringLiteral("Опора"));
    make(QStringLiteral("Стол"));
    index.refresh(m_document);
    QVERIFY(!index.isTaken(QStringLiteral("Точка7")));
    QVERIFY(index.isTaken(QStringLiteral("Стол")));
    m_document->CommitCommand();
    index.refresh(m_document);
    QVERIFY(index.isTaken(QStringLiteral("Опора")));
    // The lowest free suffix is used, not the next one after the highest: renaming object 7 left a
    // gap, and it is filled before 50.
    QCOMPARE(index.freeName(QStringLiteral("Точка")), QStringLiteral("Точка7"));

    // Undo brings the old name back; an aborted transaction leaves nothing behind.
    m_document->Undo();
    index.refresh(m_document);
    QVERIFY(index.isTaken(QStringLiteral("Точка7")));
    QVERIFY(!index.isTaken(QStringLiteral("Опора")));
    QVERIFY(!index.isTaken(QStringLiteral("Стол")));
    m_document->NewCommand();
    make(QStringLiteral("Временный"));
    index.refresh(m_document);
    QVERIFY(index.isTaken(QStringLiteral("Временный")));
    m_document->AbortCommand();
    index.refresh(m_document);
    QVERIFY(!index.isTaken(QStringLiteral("Временный")));
    QCOMPARE(index.freeName(QStringLiteral("Точка")), QStringLiteral("Точка50"));
}

// The listing of named objects a macro run is handed is the document's own, whatever
// changed since the last one, and the same lists when nothing did.
void TestObjectGeometry::nameListingFollowsEveryChange()
{
    ObjectNameIndex index;
    // The reference listing, read straight from the direct children of the root without the index.
    // The tag is added to each name so that objects with equal names are still told apart.
    const auto walked = [&] {
        QStringList names;
        for (TDF_ChildIterator it(m_root, Standard_False); it.More(); it.Next())
            if (isObjectLabel(it.Value()) && !::objectName(it.Value()).isEmpty())
                names << ::objectName(it.Value()) + QLatin1Char('@') + QString::number(it.Value().Tag());
        return names;
    };
    QStringList names;
    QVector<int> tags;
    // Returns the index's listing in the same form. It also leaves names and tags filled, and the
    // steps below use those tags to choose the object to change.
    const auto listed = [&] {
        names.clear();
        tags.clear();
        index.refresh(m_document);
        index.namedObjects(names, tags);
        QStringList both;
        for (int i = 0; i < names.size(); ++i)
            both << names.at(i) + QLatin1Char('@') + QString::number(tags.at(i));
        return both;
    };
    m_document->NewCommand();
    for (int i = 0; i < 5; ++i)
        make(QStringLiteral("Бок%1").arg(i));
    m_document->CommitCommand();
    QCOMPARE(listed(), walked());
    const QStringList before = names;
    QCOMPARE(listed(), walked());
    // Shared data shows that the index returned its kept list and did not build an equal one anew.
    QVERIFY(names.isSharedWith(before)); // nothing changed: the same lists

    m_document->NewCommand();
    make(QStringLiteral("Дно"));
    QCOMPARE(listed(), walked()); // an addition at the end
    ::setObjectName(objectLabel(m_root, tags[1]), QStringLiteral("Крышка"));
    QCOMPARE(listed(), walked()); // renamed through the name setter
    Handle(TDataStd_AsciiString) text;
    // Writes the name attribute directly and so bypasses the setter. The index cannot count on
    // being told of a rename and has to find it by itself.
    objectChild(objectLabel(m_root, tags[2]), {ObjectPath::Properties, ObjectPath::Name}, false)
        .FindAttribute(TDataStd_AsciiString::GetID(), text);
    text->Set(TCollection_AsciiString("Полка"));
    QCOMPARE(listed(), walked()); // renamed on the label, nobody told
    // OCAF labels are not removed, only emptied. The child still turns up when the root is walked,
    // so isObjectLabel() has to leave it out.
    objectLabel(m_root, tags[0]).ForgetAllAttributes(Standard_True);
    QCOMPARE(listed(), walked()); // erased
    // Marks the last tag given out; takeBackObjectsAfter() removes the objects created after it.
    // One of the two has a name already in use, so the listing also has to cope with duplicates.
    const int issued = issuedObjectTag(m_root);
    make(QStringLiteral("Задняя стенка"));
    make(QStringLiteral("Дно"));
    QCOMPARE(listed(), walked());
    takeBackObjectsAfter(m_root, issued);
    QCOMPARE(listed(), walked()); // taken back
    // All edits since the first five objects belong to this one command, so the listing must
    // return to exactly those five.
    m_document->AbortCommand();
    QCOMPARE(listed(), walked()); // the aborted command restores the names
    m_document->NewCommand();
    make(QStringLiteral("Фасад"));
    m_document->CommitCommand();
    QCOMPARE(listed(), walked());
    m_document->Undo();
    QCOMPARE(listed(), walked());
    // Redo brings back an object that the index has already dropped once, so its removal from the
    // listing must not be final.
    m_document->Redo();
    QCOMPARE(listed(), walked());
}

QTEST_MAIN(TestObjectGeometry)
#include "tst_objectgeometry.moc"
