// Group membership kept on both sides (member list and owner tag), member trees and the
// object queries.

#include <QtTest>

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

// Builds small object trees under the root label of a fresh document and checks that both sides of
// a membership agree after each change. make() creates an object, group() creates a group and
// fills it through addGroupMembers, and members() reads the stored list back. Group changes are
// tested for their side effects too: an object leaves its old group, and a group that loses its
// last member is deleted. The remaining tests read object properties, mostly to pin down what a
// missing value means.
class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeOfTopLevelObject();
    void nestedTree_data();
    void nestedTree();
    void memberNamesAndDriver();
    void listEndsAtFirstGap();
    void addAppendsAndSetsOwner();
    void addSkipsMembersOfTheSameTree_data();
    void addSkipsMembersOfTheSameTree();
    void addMovesObjectOutOfItsOldGroup();
    void groupNeverBecomesItsOwnMember();
    void removingLastMemberDeletesGroup();
    void removeKeepsOwnerOfForeignObject();
    void removeFromNestedGroup();
    void findObjectInTagsTakesNewest();
    void compounds();
    void queriesSkipDeletedLabels();
    void nameReadCreatesNoLabel();
    void textureRotation_data();
    void textureRotation();
    void absentValuesReadAsDefaults();
    void floorAndHangingObjects();
    void prototypeString_data();
    void prototypeString();
    void userAttributePositionsSkipReservedOnes();

private:
    TDF_Label make(const QString &driver, const QString &name);
    // Goes through addGroupMembers, so the members get their owner tag as well. A list written
    // directly with setIntegerAt has no such counterpart.
    TDF_Label group(const QString &name, const QVector<int> &members);
    QVector<int> members(const TDF_Label &group);

    Handle(TDocStd_Document) m_document;
    TDF_Label m_root;
};

void TestGroups::init()
{
    newOcafDocument(m_document, XmlFormatType);
    m_root = m_document->Main();
    prepareObjectRoot(m_root);
}

void TestGroups::cleanup()
{
    closeOcafDocument(m_document);
}

TDF_Label TestGroups::make(const QString &driver, const QString &name)
{
    const TDF_Label object = newObjectLabel(m_root, driver);
    ::setObjectName(object, name);
    return object;
}

TDF_Label TestGroups::group(const QString &name, const QVector<int> &tags)
{
    const TDF_Label g = make(QStringLiteral("Group"), name);
    addGroupMembers(g, tags);
    return g;
}

QVector<int> TestGroups::members(const TDF_Label &g)
{
    QVector<int> tags;
    groupMemberTags(g, tags);
    return tags;
}

void TestGroups::treeOfTopLevelObject()
{
    const TDF_Label box = make("Box", "Бокс");
    QVector<int> tree;
    collectGroupTree(box, tree, false);
    // Without the flag an object outside any group gives an empty tree; with it the object itself
    // is returned. Callers that need at least the object have to pass true.
    QVERIFY(tree.isEmpty());
    collectGroupTree(box, tree, true);
    QCOMPARE(tree, QVector<int>{box.Tag()});
}

void TestGroups::nestedTree_data()
{
    QTest::addColumn<int>("start"); // 0 object 5, 1 object 7, 2 group A, 3 group B
    QTest::newRow("from 5") << 0;
    QTest::newRow("from 7") << 1;
    QTest::newRow("from A") << 2;
    QTest::newRow("from B") << 3;
}

void TestGroups::nestedTree()
{
    QFETCH(int, start);
    // In a fresh document these objects get the tags 1 to 8, which is why the groups and the
    // expected lists can use plain numbers.
    for (int i = 1; i <= 8; ++i)
        make("Box", QStringLiteral("O%1").arg(i));
    const TDF_Label b = group("B", {7, 8});
    const TDF_Label a = group("A", {5, b.Tag()});
    const TDF_Label starts[] = {objectLabel(m_root, 5), objectLabel(m_root, 7), a, b};
    QVector<int> leaves, all;
    collectGroupTree(starts[start], leaves, false);
    collectGroupTree(starts[start], all, true);
    // The walk first climbs to the outermost group, so starting at object 7 inside B still finds
    // 5, which belongs to A.
    QCOMPARE(leaves, QVector<int>({5, 7, 8}));
    // The flag adds the groups after all the leaves, the outer group before the nested one.
    QCOMPARE(all, QVector<int>({5, 7, 8, a.Tag(), b.Tag()}));
    QCOMPARE(topLevelObjectLabel(objectLabel(m_root, 8)), a);
    QVERIFY(!isTopLevelObject(b));
    QCOMPARE(ownerGroupLabel(b), a);
}

void TestGroups::memberNamesAndDriver()
{
    const TDF_Label box = make("Box", "Бокс");
    const TDF_Label line = make("Line", "Отрезок");
    group("Группа", {box.Tag(), line.Tag()});
    QStringList names;
    groupMemberNames(names, m_root, "Группа", true);
    // With the last argument true, the group's own name follows those of its members.
    QCOMPARE(names, QStringList({"Бокс", "Отрезок", "Группа"}));
    QStringList none;
    groupMemberNames(none, m_root, "Нет такой", true);
    QVERIFY(none.isEmpty());
    QCOMPARE(driverOfObject(m_root, "Отрезок"), QStringLiteral("Line"));
    QVERIFY(driverOfObject(m_root, "Нет такой").isEmpty());
    // The box, the line and the group were made one after the other, so the group's tag is two
    // above the box's.
    QVERIFY(isGroupObject(objectLabel(m_root, box.Tag() + 2)));
    QVERIFY(!isGroupObject(box));
}

void TestGroups::listEndsAtFirstGap()
{
    const TDF_Label g = make("Group", "G");
    setIntegerAt(g, {ObjectPath::Members, 0}, 11);
    setIntegerAt(g, {ObjectPath::Members, 1}, 12);
    // Position 2 is left out on purpose. Reading stops there, so 14 at position 3 is not returned;
    // code that removes a member has to close the gap or the rest of the list is lost. The numbers
    // come back as stored, although no objects with these tags exist here.
    setIntegerAt(g, {ObjectPath::Members, 3}, 14);
    QCOMPARE(members(g), QVector<int>({11, 12}));
}

void TestGroups::addAppendsAndSetsOwner()
{
    const TDF_Label a = make("Box", "a"), b = make("Box", "b"), c = make("Box", "c");
    const TDF_Label g = group("G", {a.Tag(), b.Tag()});
    addGroupMembers(g, {c.Tag()});
    QCOMPARE(members(g), QVector<int>({a.Tag(), b.Tag(), c.Tag()}));
    int owner = 0;
    // The new member's owner tag is read from its label directly, so the test sees the stored
    // value and not the answer of a query.
    QVERIFY(integerAt(c, {ObjectPath::Owner, 0}, &owner));
    QCOMPARE(owner, g.Tag());
}

void TestGroups::addSkipsMembersOfTheSameTree_data()
{
    QTest::addColumn<int>("which"); // 0 a member of the inner group, 1 the outer group
    QTest::newRow("member of nested group") << 0;
    QTest::newRow("owner of the group") << 1;
}

void TestGroups::addSkipsMembersOfTheSameTree()
{
    QFETCH(int, which);
    const TDF_Label a = make("Box", "a"), b = make("Box", "b");
    const TDF_Label inner = group("inner", {a.Tag()});
    const TDF_Label outer = group("outer", {inner.Tag(), b.Tag()});
    const int tag = which == 0 ? a.Tag() : outer.Tag();
    // With the first row a is already in inner and would be listed twice. With the second, outer
    // would become a member of the group it contains, and a walk up the owners would never end.
    // Both requests leave the two lists as they were.
    addGroupMembers(inner, {tag});
    QCOMPARE(members(inner), QVector<int>{a.Tag()});
    QCOMPARE(members(outer), QVector<int>({inner.Tag(), b.Tag()}));
    QVERIFY(isTopLevelObject(outer));
}

void TestGroups::addMovesObjectOutOfItsOldGroup()
{
    const TDF_Label a = make("Box", "a"), b = make("Box", "b"), c = make("Box", "c");
    const TDF_Label first = group("first", {a.Tag(), b.Tag()});
    const TDF_Label second = group("second", {c.Tag()});
    addGroupMembers(second, {a.Tag()});
    // Adding to the second group also takes the object off the first group's list, since an object
    // has one owner tag and can be listed by one group only.
    QCOMPARE(members(first), QVector<int>{b.Tag()});
    QCOMPARE(members(second), QVector<int>({c.Tag(), a.Tag()}));
    QCOMPARE(ownerGroupTag(a), second.Tag());

    // The old group loses its last member and is deleted with it.
    addGroupMembers(second, {b.Tag()});
    QVERIFY(!isObjectLabel(first));
    QCOMPARE(ownerGroupTag(b), second.Tag());
}

void TestGroups::groupNeverBecomesItsOwnMember()
{
    const TDF_Label a = make("Box", "a");
    const TDF_Label g = group("G", {a.Tag()});
    addGroupMembers(g, {g.Tag()});
    QCOMPARE(members(g), QVector<int>{a.Tag()});
    QVERIFY(isTopLevelObject(g));
    const TDF_Label empty = make("Group", "E");
    // The same request on a group without members, where there is no existing member list to find
    // the group in.
    addGroupMembers(empty, {empty.Tag()});
    QVERIFY(members(empty).isEmpty());
    QVERIFY(isTopLevelObject(empty));
}

void TestGroups::removingLastMemberDeletesGroup()
{
    const TDF_Label a = make("Box", "a"), b = make("Box", "b");
    const TDF_Label inner = group("inner", {a.Tag()});
    const TDF_Label outer = group("outer", {inner.Tag(), b.Tag()});
    // Removing a empties inner, which is then deleted and taken off outer's list. Outer still has
    // b and stays.
    removeGroupMembers(inner, {a.Tag()});
    QVERIFY(isTopLevelObject(a));
    QVERIFY(!isObjectLabel(inner));
    // The deleted group is no longer listed by the group that held it.
    QCOMPARE(members(outer), QVector<int>{b.Tag()});

    // b is now outer's only member, so removing it deletes outer too, while b itself remains an
    // object.
    removeFromGroup(b);
    QVERIFY(isTopLevelObject(b));
    QVERIFY(!isObjectLabel(outer));
    QVERIFY(isObjectLabel(b));
}

void TestGroups::removeKeepsOwnerOfForeignObject()
{
    const TDF_Label a = make("Box", "a"), b = make("Box", "b"), c = make("Box", "c");
    const TDF_Label first = group("first", {a.Tag(), b.Tag()});
    const TDF_Label second = group("second", {c.Tag()});
    // c belongs to the second group. Its owner tag must not be cleared by a request to the first
    // one, and its presence in the list does not keep a from being removed.
    removeGroupMembers(first, {c.Tag(), a.Tag()});
    QCOMPARE(ownerGroupTag(c), second.Tag());
    QCOMPARE(members(first), QVector<int>{b.Tag()});
    QVERIFY(isTopLevelObject(a));
}

void TestGroups::removeFromNestedGroup()
{
    const TDF_Label a = make("Box", "a"), b = make("Box", "b"), c = make("Box", "c");
    const TDF_Label inner = group("inner", {a.Tag(), b.Tag()});
    const TDF_Label outer = group("outer", {inner.Tag(), c.Tag()});
    removeFromGroup(a);
    // The object leaves the whole tree: it becomes a top-level object and does not move up into
    // outer.
    QVERIFY(isTopLevelObject(a));
    QCOMPARE(members(inner), QVector<int>{b.Tag()});
    QCOMPARE(members(outer), QVector<int>({inner.Tag(), c.Tag()}));
    QVector<int> tree;
    collectGroupTree(c, tree, false);
    // outer lists inner before c, yet c comes first: a group's own leaves precede those of its
    // nested groups. The order of this result is therefore not the order of the member lists.
    QCOMPARE(tree, QVector<int>({c.Tag(), b.Tag()}));
}

void TestGroups::findObjectInTagsTakesNewest()
{
    const TDF_Label first = make("Box", "Бокс");
    const TDF_Label other = make("Box", "Другой");
    const TDF_Label second = make("Box", "Бокс");
    // The last match in the given list wins, whatever the tag values. With the list reversed in
    // the next check, the object with the lower tag is found.
    QCOMPARE(findObjectInTags(m_root, {first.Tag(), second.Tag(), other.Tag()}, "Бокс"), second);
    QCOMPARE(findObjectInTags(m_root, {second.Tag(), first.Tag()}, "Бокс"), first);
    QVERIFY(findObjectInTags(m_root, {other.Tag()}, "Бокс").IsNull());
}

void TestGroups::compounds()
{
    const TDF_Label box = make("Box", "box");
    gp_Trsf move;
    move.SetTranslation(gp_Vec(5, 0, 0));
    setObjectShape(box, BRepPrimAPI_MakeBox(1, 1, 1).Shape().Moved(TopLoc_Location(move)));
    const TDF_Label dimension = make("Dimension", "dim");
    setObjectShape(dimension, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    setViewFilterCategory(dimension, ViewFilterCategory::Dimensions);
    const TDF_Label g = group("G", {box.Tag(), dimension.Tag()});

    auto count = [](const TopoDS_Shape &shape, TopAbs_ShapeEnum kind) {
        // An edge shared by two faces is met twice in a walk over the shape. The map keeps it
        // once, so a box counts 12 edges and not 24.
        TopTools_IndexedMapOfShape distinct;
        TopExp::MapShapes(shape, kind, distinct);
        return distinct.Extent();
    };
    const TopoDS_Shape all = groupCompound(g);
    QCOMPARE(count(all, TopAbs_SOLID), 1);
    // The 12 edges of the box and the single edge of the dimension.
    QCOMPARE(count(all, TopAbs_EDGE), 13);
    TopoDS_Shape solidsOnly;
    groupCompoundWithoutDimensions(solidsOnly, g);
    QCOMPARE(count(solidsOnly, TopAbs_EDGE), 12);
    // The shift comes from the location of the box, the first member. A group without members
    // gives the identity, so X is 0.
    QCOMPARE(groupTransformation(g).TranslationPart().X(), 5.0);
    QCOMPARE(groupTransformation(make("Group", "empty")).TranslationPart().X(), 0.0);
}

void TestGroups::queriesSkipDeletedLabels()
{
    const TDF_Label gone = make("Box", "Бокс");
    // The local label still refers to the same place in the document afterwards, so the queries
    // below can be asked about an object that is gone.
    forgetObject(gone);
    QVERIFY(!isObjectLabel(gone));
    QVERIFY(driverOfObject(m_root, "Бокс").isEmpty());
    QVERIFY(findObjectInTags(m_root, {gone.Tag()}, "Бокс").IsNull());
    QVERIFY(::objectName(gone).isEmpty());
}

void TestGroups::nameReadCreatesNoLabel()
{
    const TDF_Label bare = newObjectLabel(m_root, "Point");
    QVERIFY(::objectName(bare).isEmpty());
    // FindChild creates a missing label by default. A query that left this default in place would
    // add an empty child on a mere read, which the two counts of 0 would reveal.
    QCOMPARE(bare.NbChildren(), 0);
    QVERIFY(isTopLevelObject(bare));
    QVERIFY(!isPrototypeObject(bare));
    QVERIFY(!hasContactLines(bare));
    QCOMPARE(bare.NbChildren(), 0);
}

void TestGroups::textureRotation_data()
{
    QTest::addColumn<int>("code"); // -1: no 0/17
    QTest::addColumn<int>("degrees");
    // A missing value reads like code 0 and gives 90 degrees; no rotation at all needs the code 1.
    QTest::newRow("absent") << -1 << 90;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("0") << 0 << 90;
    QTest::newRow("2") << 2 << 270;
    // 7 stands for a code without a row of its own and falls to 180.
    QTest::newRow("7") << 7 << 180;
}

void TestGroups::textureRotation()
{
    QFETCH(int, code);
    QFETCH(int, degrees);
    const TDF_Label box = make("Box", "b");
    if (code >= 0)
        setIntegerAt(box, {ObjectPath::Properties, ObjectPath::TextureRotation}, code);
    QCOMPARE(textureRotationDegrees(readAppearance(box).rotation), degrees);
}

void TestGroups::absentValuesReadAsDefaults()
{
    const TDF_Label box = make("Box", "b");
    setTextAt(box, {ObjectPath::Properties, ObjectPath::TextureFile}, "oak.jpg");
    setIntegerAt(box, {ObjectPath::Properties, ObjectPath::TextureModulate}, 2); // only 1 is on
    const Appearance texture = readAppearance(box);
    QCOMPARE(texture.textureFile, QStringLiteral("oak.jpg"));
    // A missing scale or repeat reads as 1, so a texture with only a file name keeps its size.
    QCOMPARE(QVector<double>({texture.scaleX, texture.scaleY, texture.repeatX, texture.repeatY}),
             QVector<double>({1, 1, 1, 1}));
    QVERIFY(!texture.autoRepeat);
    QVERIFY(!texture.modulate);
    int r = -1, g = -1, b = -1, material = -1;
    QVERIFY(!objectColour(box, &r, &g, &b));
    QVERIFY(!edgeColour(box, &r, &g, &b));
    QVERIFY(!materialNumber(box, &material));
    // Four outputs still at -1 add up to -4: a failed read leaves the caller's variables alone.
    QCOMPARE(r + g + b + material, -4);
    QCOMPARE(viewFilterCategory(box), 0);
    QCOMPARE(selectionMode(box), 0);
    setSelectionMode(box, 0); // 0 is never written
    QVERIFY(objectChild(box, {ObjectPath::Properties, ObjectPath::SelectionMode}, false).IsNull());
    QVERIFY(objectShape(box).IsNull());
    QCOMPARE(ownerGroupTag(box), 0);
    QVERIFY(::prototypeString(box).isEmpty());
    QVERIFY(userAttributes(box).isEmpty());
}

void TestGroups::floorAndHangingObjects()
{
    const TDF_Label plain = make("Box", "plain");
    const TDF_Label floor = make("Box", "floor");
    const TDF_Label hanging = make("Box", "hanging");
    setHangingFlag(floor, "Верх", false);
    setHangingFlag(hanging, "Верх", true);
    // An object that never had the flag counts as a floor object, the same as one with the flag
    // set to false.
    QVERIFY(isFloorObject(plain));
    QVERIFY(isFloorObject(floor));
    QVERIFY(isHangingObject(hanging));
    QVERIFY(!isFloorObject(hanging));
}

void TestGroups::prototypeString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("protoId");
    QTest::addColumn<QStringList>("pairs"); // parId, value, parId, value ...
    QTest::newRow("no parameters") << "Кухни 12" << "Кухни" << 12 << QStringList();
    QTest::newRow("two parameters") << "Кухни 12 1 600 2 Белый" << "Кухни" << 12 << QStringList({"1", "600", "2", "Белый"});
    // The double blank splits into an empty element, which is kept as the value of parameter 5.
    // Dropping it would make 6 the value and shift the pairs after it.
    QTest::newRow("empty value kept") << "Lib 3 5  6 7" << "Lib" << 3 << QStringList({"5", "", "6", "7"});
    // The elements after the number are 5, 1 and 9. 5 and 1 form a pair, and 9 has no partner.
    QTest::newRow("odd element left out") << "Lib 3 5 1 9" << "Lib" << 3 << QStringList({"5", "1"});
}

void TestGroups::prototypeString()
{
    QFETCH(QString, text);
    QFETCH(QString, library);
    QFETCH(int, protoId);
    QFETCH(QStringList, pairs);
    const PrototypeString parsed = PrototypeString::parse(text);
    QCOMPARE(parsed.library, library);
    QCOMPARE(parsed.protoId, protoId);
    QStringList read;
    for (const PrototypeString::Parameter &parameter : parsed.parameters)
        read << QString::number(parameter.parId) << parameter.value;
    QCOMPARE(read, pairs);
    // The text is compared only if no element was left out. For "Lib 3 5 1 9" the split gives 5
    // elements, and 5 - 2 = 3 differs from the 2 read, so the check is skipped.
    if (pairs.size() == text.split(' ').size() - 2)
        QCOMPARE(parsed.toString(), text);
}

void TestGroups::userAttributePositionsSkipReservedOnes()
{
    const TDF_Label box = make("Box", "b");
    QCOMPARE(nextUserAttributePosition(box), 3);
    for (int position = 3; position < 10; ++position)
        setUserAttribute(box, position, QStringLiteral("a%1").arg(position), position);
    // Positions 3 to 9 are filled. 10 is reserved, so the next free one is 11; in the same way 20
    // is passed over below and 21 follows 19.
    QCOMPARE(nextUserAttributePosition(box), 11);
    setContactEdge(box, 0, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    setRoomMarker(box);
    for (int position = 11; position < 20; ++position)
        setUserAttribute(box, position, QStringLiteral("a%1").arg(position), QStringLiteral("текст"));
    QCOMPARE(nextUserAttributePosition(box), 21);
    const QVector<UserAttribute> attributes = userAttributes(box);
    // 7 attributes at 3 to 9 and 9 at 11 to 19. The contact edge and the room marker are not
    // listed as user attributes.
    QCOMPARE(attributes.size(), 16);
    QCOMPARE(attributes.first().value, QVariant(3));
    QCOMPARE(attributes.last().position, 19);
    QVERIFY(!hasContactLines(box));
    // Rewriting an attribute replaces its value and its type.
    setUserAttribute(box, 3, "a3", 2.5);
    // The value was the integer 3 before. Had the old type been left beside the new one, the
    // reader could still return it.
    QCOMPARE(userAttributes(box).first().value, QVariant(2.5));
}

// Runs without a GUI application object, so the tests here must not create widgets or message
// boxes.
QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
