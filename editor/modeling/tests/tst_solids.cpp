// Solids, prisms, groups, transforms, Booleans, erasing, faces and document appending on
// a real framework document without a view.

#include <QtTest>

#include "modelingfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shapemotion.h"
#include "editor/modeling/booleancommand.h"
#include "editor/modeling/documentappender.h"
#include "editor/modeling/erasecommand.h"
#include "editor/modeling/facecommand.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/modeling/pathcommand.h"
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/primitivecommands.h"
#include "editor/modeling/prismcommand.h"
#include "editor/modeling/rectanglecommand.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TNaming_NamedShape.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

using namespace modelingtest;

namespace {

// Returns the smallest x, y, z and then the largest, so index 0 is the left end, 2 the bottom and
// 5 the top. The box comes from the geometry without tolerances, close enough to compare with
// exact numbers.
QVector<double> bounds(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return {x0, y0, z0, x1, y1, z1};
}

// Signed: a body whose faces point inwards gives a negative value.
double volume(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Counts faces as the explorer meets them, so a face used by two shells would count twice; for the
// single bodies tested here it is the plain number.
int faceCount(const TopoDS_Shape &shape)
{
    int n = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        ++n;
    return n;
}

} // namespace

// The environment, globals and material table are made once, while init() and cleanup() give every
// test and every data row a fresh document. m_root is that document's root; m_names and m_tags are
// the index of its objects, which many builders search and update.
class TestSolids : public QObject, protected BuilderTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void flatBox();
    void primitives_data();
    void primitives();
    void appearanceAndTransparency();
    void prisms();
    void changePrism();
    void groups();
    void copyNames_data();
    void copyNames();
    void transforms();
    void groupTrees();
    void rotateObjectsReportsEveryObject();
    void repeatedTransformsCompose_data();
    void repeatedTransformsCompose();
    void walls();
    void booleans();
    void sections();
    void erasing();
    void faces();
    void holes();
    void extractFaces();
    void appending();
    void appendingErrors();
    void undoRemovesEachObject_data();
    void undoRemovesEachObject();
    void savedAndReopened_data();
    void savedAndReopened();

private:
    // Builds a box with the default appearance and enters it in the index. Tests that need an
    // object outside the index call the builder directly.
    int box(const QString &name, double x1, double y1, double z1, double x2, double y2, double z2);
    // Builds a contour from a flat list of x, y, z triples. It is closed only if the last triple
    // repeats the first.
    int contour(const QString &name, const QVector<double> &xyz);
    TDF_Label label(int tag) const { return objectLabel(m_root, tag); }

    brvtest::TestEnv *m_env = nullptr;
};

void TestSolids::initTestCase()
{
    m_env = new brvtest::TestEnv;
    // The application folder is set before the globals are made and the material table is asked
    // for.
    setAppFolder(m_env->appDir());
    createApplicationGlobals();
    // Checked here because appearanceAndTransparency uses the table through its pointer without
    // testing it.
    QVERIFY(materialTable());
    // Counted in tenths: an object whose material has no transparency of its own is shown at 0.3.
    setDefaultTransparency(3);
}

void TestSolids::cleanupTestCase()
{
    setAppFolder(QString());
    delete m_env;
}

void TestSolids::init()
{
    openDocument();
}

void TestSolids::cleanup()
{
    closeDocument();
}

int TestSolids::box(const QString &name, double x1, double y1, double z1, double x2, double y2,
                    double z2)
{
    // Zero stands for no object; the builders leave it as it is when they refuse.
    int tag = 0;
    BoxCommand().createBox(tag, m_root, x1, y1, z1, x2, y2, z2, name, Appearance());
    return record(name, tag);
}

int TestSolids::contour(const QString &name, const QVector<double> &xyz)
{
    int tag = 0;
    PathCommand().createPolygonCoordinates(tag, m_root, xyz, name, 0, 0, 0);
    return record(name, tag);
}

void TestSolids::flatBox()
{
    int tag = 0;
    QCOMPARE(BoxCommand().createBox(tag, m_root, 0, 0, 0, 100, 50, 0, "B", Appearance()),
             QStringLiteral("Построили параллелепипед по координатам: X1 0 Y1 0 Z1 0; X2 100 Y2 50 Z2 0 Имя: B Цвет: 190 190 190"));
    // A height of zero is built as a box one unit thick below the given plane, from -1 to 0, while
    // the reply still shows the Z2 that was asked for.
    QVERIFY(near(bounds(objectShape(label(tag))), {0, 0, -1, 100, 50, 0}));
    QCOMPARE(driverName(label(tag)), QStringLiteral("Box"));

    int thin = 0;
    // The extra thickness is for the height only: a box with almost no extent along X is refused.
    QCOMPARE(BoxCommand().createBox(thin, m_root, 0, 0, 0, 1e-9, 50, 30, "T", Appearance()),
             QStringLiteral("По таким координатам параллелепипед не строим: X1 0 Y1 0 Z1 0; X2 1e-09 Y2 50 Z2 30 Имя: T Цвет: 190 190 190"));
    QCOMPARE(thin, 0);
    // The refusal leaves no half-made object behind: only the first box is in the document.
    QCOMPARE(objectTags(m_root).size(), 1);
}

void TestSolids::primitives_data()
{
    // The number picks the builder in primitives(): 0 cylinder, 1 cone, 2 sphere, 3 torus. They
    // take 7, 8, 4 and 8 arguments, read there by index, so a row must supply enough.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("args");
    QTest::addColumn<QString>("expected"); // the start of the log line
    const QString cylinder = "По таким координатам цилиндр не строим:";
    const QString cone = "По таким координатам конус не строим:";
    // The smallest length and diameter that can be built is 0.001, the limit included: 0.0009 is
    // refused for either one, while 0.001 for both is built.
    QTest::newRow("cylinder short") << 0 << QVector<double>{0, 0, 0, 0, 0, 0.0009, 10} << cylinder;
    QTest::newRow("cylinder thin") << 0 << QVector<double>{0, 0, 0, 0, 0, 10, 0.0009} << cylinder;
    QTest::newRow("cylinder smallest")
        << 0 << QVector<double>{0, 0, 0, 0, 0, 0.001, 0.001}
        << "Построили цилиндр по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 0 Z2 0.001 D 0.001 Имя: S Цвет: 190 190 190";
    // Equal diameters would make a cylinder, so the cone refuses them, as it does a negative
    // diameter and a zero height. A diameter of 0 at one end is allowed and gives a point.
    QTest::newRow("cone equal") << 1 << QVector<double>{0, 0, 0, 0, 0, 10, 5, 5} << cone;
    QTest::newRow("cone negative") << 1 << QVector<double>{0, 0, 0, 0, 0, 10, -5, 5} << cone;
    QTest::newRow("cone flat") << 1 << QVector<double>{0, 0, 0, 0, 0, 0, 5, 2} << cone;
    QTest::newRow("cone pointed")
        << 1 << QVector<double>{0, 0, 0, 0, 0, 10, 20, 0}
        << "Построили конус по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 0 Z2 10; D1 20 D2 0 Имя: S Цвет: 190 190 190";
    QTest::newRow("sphere zero") << 2 << QVector<double>{1, 2, 3, 0} << "По таким координатам сферу не строим: Центр: X 1 Y 2 Z 3 Диаметр: 0";
    QTest::newRow("sphere")
        << 2 << QVector<double>{1, 2, 3, 20}
        << "Построили сферу по координатам: Центр: X 1 Y 2 Z 3 Диаметр: 20 Имя: S Цвет: 190 190 190";
    // The two diameters must differ, and the second point must differ from the centre, for
    // otherwise the axis has no direction.
    QTest::newRow("torus equal") << 3 << QVector<double>{0, 0, 0, 0, 0, 1, 10, 10} << "По таким координатам тор не строим:";
    QTest::newRow("torus no axis") << 3 << QVector<double>{0, 0, 0, 0, 0, 0, 100, 10} << "По таким координатам тор не строим:";
    QTest::newRow("torus")
        << 3 << QVector<double>{0, 0, 0, 0, 0, 1, 100, 10}
        << "Построили тор по координатам: Центр: X1 0 Y1 0 Z1 0;Точка на оси: X2 0 Y2 0 Z2 1; D1 100 D2 10 Имя: S Цвет: 190 190 190";
}

void TestSolids::primitives()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, args);
    QFETCH(QString, expected);
    const auto &a = args;
    int tag = 0;
    QString line;
    switch (kind) {
    case 0: line = CylinderCommand().createCylinder(tag, m_root, a[0], a[1], a[2], a[3], a[4], a[5], a[6], "S", Appearance()); break;
    case 1: line = ConeCommand().createCone(tag, m_root, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], "S", Appearance()); break;
    case 2: line = SphereCommand().createSphere(tag, m_root, a[0], a[1], a[2], a[3], "S", Appearance()); break;
    case 3: line = TorusCommand().createTorus(tag, m_root, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], "S", Appearance()); break;
    }
    // Only the start is compared, because the rows for refusals leave out the coordinates that
    // follow.
    QVERIFY2(line.startsWith(expected), qPrintable(line));
    // Whether an object should exist follows from the expected text, so the rows need no column
    // for it.
    const bool built = expected.startsWith(QStringLiteral("Построили"));
    QCOMPARE(tag != 0, built);
    // A refused primitive must not leave an empty label in the document either.
    QCOMPARE(objectTags(m_root).size(), built ? 1 : 0);
    if (built) {
        // The order follows the kind numbers of the data table.
        const char *drivers[] = {"Cylinder", "Cone", "Sphere", "Torus"};
        QCOMPARE(driverName(label(tag)), QString(drivers[kind]));
        QVERIFY(volume(objectShape(label(tag))) > 0);
    }
}

void TestSolids::appearanceAndTransparency()
{
    int tag = 0;
    // The values are, in order: face colour, material, texture file, two scales, two repeats,
    // automatic repeat, modulate, rotation and edge colour. The checks below read each of them
    // back.
    BoxCommand().createBox(tag, m_root, 0, 0, 0, 10, 10, 10, "B",
                           Appearance{10, 20, 30, 14, "дуб.jpg", 0.5, 2, 3, 4, true, true, 2, 40, 50, 60});
    const TDF_Label object = label(tag);
    int r, g, b;
    QVERIFY(objectColour(object, &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({10, 20, 30}));
    QVERIFY(edgeColour(object, &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({40, 50, 60}));
    int material = 0;
    QVERIFY(materialNumber(object, &material));
    QCOMPARE(material, 14);
    const Appearance texture = readAppearance(object);
    QCOMPARE(texture.textureFile, QStringLiteral("дуб.jpg"));
    QCOMPARE(QVector<double>({texture.scaleX, texture.scaleY, texture.repeatX, texture.repeatY}),
             QVector<double>({0.5, 2, 3, 4}));
    QVERIFY(texture.autoRepeat && texture.modulate);
    QCOMPARE(texture.rotation, 2);
    int category = 0;
    // No integer is stored at this path for a plain box; the call reports that by returning false.
    QVERIFY(!integerAt(object, {0, 20}, &category));

    // A material without transparency of its own gives the default 3 / 10.
    for (int number = 0; number < MaterialTable::BuiltInCount; ++number) {
        int solid = 0;
        // Only the colour and material are given here, and the remaining fields keep their
        // defaults.
        SphereCommand().createSphere(solid, m_root, 0, 0, 0, 10, "S",
                                     Appearance{190, 190, 190, number});
        Handle(TPrsStd_AISPresentation) presentation;
        // The presentation attribute is there although this document has no viewer, so
        // transparency and mode can be checked without a window.
        QVERIFY(label(solid).FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
        // A transparency of 0 counts as having none. Such a material shows 0.3; another keeps its
        // own value.
        const double own = materialTable()->objectAspect(number, 190, 190, 190).Transparency();
        QCOMPARE(presentation->Transparency(), own != 0 ? own : 0.3);
        QCOMPARE(presentation->Mode(), int(displayMode()));
    }
}

void TestSolids::prisms()
{
    const int k1 = contour("K1", {0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 0, 0});
    const int l = line("L", 0, 0, 0, 5, 5, 5);
    PrismCommand prisms;
    // The shortest vector accepted is 0.01: 0.009 is refused here and 0.01 is built further down.
    QCOMPARE(prisms.createPrism(m_names, m_root, m_tags, "K1", 0, 0, 0.009, "P1", Appearance()),
             QStringLiteral("Ничего не построили, нулевой вектор построения призмы"));
    QCOMPARE(prisms.createPrism(m_names, m_root, m_tags, "L", 0, 0, 10, "P1", Appearance()),
             QStringLiteral("Из объекта L призму не создаем, т.к. он не является контуром или покрытием."));
    QCOMPARE(prisms.createPrism(m_names, m_root, m_tags, "Q", 0, 0, 10, "P1", Appearance()),
             QStringLiteral("Объект для призмы не найден: Q. Ничего не построили"));
    // A vector in the profile's plane would sweep a flat prism.
    QCOMPARE(prisms.createPrism(m_names, m_root, m_tags, "K1", 50, 20, 0.005, "P1", Appearance()),
             QStringLiteral("Ничего не построили: вектор призмы лежит в плоскости профиля"));
    // None of the refusals changed the document: the contour and the line are still its only
    // objects.
    QCOMPARE(objectTags(m_root).size(), 2);

    m_names.removeAll("K1"); // the text commands pass no names
    // The profile is found through the tags although its name is no longer in m_names, and a
    // length of exactly 0.01 is enough.
    QCOMPARE(prisms.createPrism(m_names, m_root, m_tags, "K1", 0, 0, 0.01, "P1", Appearance()),
             QStringLiteral("Построили призму: Объект: K1;Конец вектора: X2 0 Y2 0 Z2 0.01 Имя призмы: P1"));
    // The prism is appended to the index, and its tag is also the newest in the document.
    QCOMPARE(m_tags.last(), objectTags(m_root).last());
    QVERIFY(!m_tags.contains(k1));
    QCOMPARE(m_names, (QStringList{"L", "P1"}));
    // The prism takes the contour's place: the old label is no longer an object and has no name
    // text left, so a search by name cannot find it.
    QVERIFY(!isObjectLabel(label(k1)));
    QVERIFY(objectChild(label(k1), {0}, false).IsNull() ||
            !objectChild(label(k1), {0, 0}, false).IsAttribute(TDataStd_AsciiString::GetID()));
    const TDF_Label prism = label(m_tags.last());
    QCOMPARE(driverName(prism), QStringLiteral("Prism"));
    QVERIFY(near(bounds(objectShape(prism)), {0, 0, 0, 100, 50, 0.01}));
    Q_UNUSED(l);
}

void TestSolids::changePrism()
{
    // From a face: the base face is extruded anew.
    contour("K", {0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 50, 0, 0, 0, 0});
    // The contour is closed, so it becomes a face, and the face in turn becomes the base of the
    // prism.
    FaceCommand().createFace(m_names, m_root, m_tags, "K", "F", Appearance());
    PrismCommand().createPrism(m_names, m_root, m_tags, "F", 0, 0, 10, "P",
                               Appearance{10, 20, 30, 3});
    // changePrism rebuilds the prism under the same label, so this tag stays good for all the
    // checks that follow.
    const int fromFace = m_tags.last();
    bool changed = false;
    QCOMPARE(PrismCommand().changePrism(m_tags, m_root, "P", 0, 0, 0.005, changed),
             QStringLiteral("Ничего не построили, нулевой вектор построения призмы"));
    QVERIFY(!changed);
    // The profile lies in the plane Z 0. The vector 30, -20, 0 is long enough but lies in that
    // plane too and would sweep no body.
    QCOMPARE(PrismCommand().changePrism(m_tags, m_root, "P", 30, -20, 0, changed),
             QStringLiteral("Ничего не построили: вектор призмы лежит в плоскости профиля"));
    QVERIFY(!changed);
    QCOMPARE(PrismCommand().changePrism(m_tags, m_root, "P", 0, 0, 40, changed),
             QStringLiteral("Построили призму: Объект: P;Конец вектора: X2 0 Y2 0 Z2 40"));
    QVERIFY(changed);
    QVERIFY(near(bounds(objectShape(label(fromFace))), {0, 0, 0, 100, 50, 40}));
    // 100 · 50 · 40. Building on the old prism and not on its base face would give another volume.
    QCOMPARE(volume(objectShape(label(fromFace))), 200000.0);
    int r, g, b;
    // The colour given when the prism was first made survives the change.
    QVERIFY(objectColour(label(fromFace), &r, &g, &b));
    QCOMPARE(r, 10);

    // From a contour: the contour's profile is extruded anew, also for one segment.
    for (const QVector<double> &profile :
         {QVector<double>{0, 0, 0, 100, 0, 0, 100, 50, 0}, QVector<double>{0, 0, 0, 100, 0, 0}}) {
        contour("C", profile);
        PrismCommand().createPrism(m_names, m_root, m_tags, "C", 0, 0, 10, "Q", Appearance());
        const int tag = m_tags.last();
        // An open profile gives one side per segment. The count must be the same after the change,
        // which shows that the same profile was swept.
        const int faces = faceCount(objectShape(label(tag)));
        changed = false;
        QCOMPARE(PrismCommand().changePrism(m_tags, m_root, "Q", 0, 0, 25, changed),
                 QStringLiteral("Построили призму: Объект: Q;Конец вектора: X2 0 Y2 0 Z2 25"));
        QVERIFY(changed);
        QCOMPARE(faceCount(objectShape(label(tag))), faces);
        const QVector<double> box = bounds(objectShape(label(tag)));
        // Compares the lowest z, the largest x and the largest z. Y is left out because it differs
        // between the two profiles, 50 for one and 0 for the other.
        QVERIFY(near({box[2], box[3], box[5]}, {0, 100, 25}));
        // Both passes name their prism Q, so the first one leaves the index and the name finds the
        // second one in the next pass.
        m_tags.removeAll(tag);
    }
}

void TestSolids::groups()
{
    const int a = box("A", 0, 0, 0, 1, 1, 1);
    const int b = box("B", 2, 2, 2, 3, 3, 3);
    int tag = 0;
    QString names = "A,,B";
    QCOMPARE(GroupCommand().createGroup(tag, m_root, m_tags, names, "G"),
             QStringLiteral("Построили группу. Имя: G. Всего включили объектов 2."));
    // The builder rewrites the caller's string: each comma becomes a blank. The empty piece
    // between the two commas is not counted as an object.
    QCOMPARE(names, QStringLiteral("A  B"));
    QVector<int> members;
    groupMemberTags(label(tag), members);
    // Members are listed newest first, so B comes before A although A was named first.
    QCOMPARE(members, (QVector<int>{b, a}));
    QCOMPARE(ownerGroupTag(label(a)), tag);
    // A group has no shape of its own; it only refers to its members.
    QVERIFY(!label(tag).IsAttribute(TNaming_NamedShape::GetID()));

    int again = 0;
    QString same = "B A";
    // An object can belong to one group only. When no member remains, the reply is the refusals
    // joined without a separator, and the tag stays 0.
    QCOMPARE(GroupCommand().createGroup(again, m_root, m_tags, same, "H"),
             QStringLiteral("Объект B не может быть включен в группу, т.к. уже состоит в другой группе."
                            "Объект A не может быть включен в группу, т.к. уже состоит в другой группе."));
    QCOMPARE(again, 0);
    QString commas = ",,";
    QCOMPARE(GroupCommand().createGroup(again, m_root, m_tags, commas, "H"),
             QStringLiteral("Группу не построили. Нет подходящих объектов для включения в группу среди:   "));

    // A group may join another group.
    m_tags << tag;
    QString inner = "G";
    QVERIFY(GroupCommand().createGroup(again, m_root, m_tags, inner, "Outer").endsWith("объектов 1."));
    // The inner group is a member like any other and now has an owner of its own.
    QCOMPARE(ownerGroupTag(label(tag)), again);
}

void TestSolids::copyNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // A name without digits at its end gets the lowest free number: Шкаф gives Шкаф1, or Шкаф2
    // when Шкаф1 is taken.
    QTest::newRow("Шкаф") << QStringList{"Шкаф"} << "Шкаф" << "Шкаф1";
    QTest::newRow("Шкаф1 taken") << QStringList{"Шкаф", "Шкаф1"} << "Шкаф" << "Шкаф2";
    // Digits at the end are cut off first, and Box is free, so no number is added.
    QTest::newRow("Box12") << QStringList{"Box12"} << "Box12" << "Box";
    // Nothing is left once the digits are cut off, so the copy gets a fixed name.
    QTest::newRow("digits") << QStringList{"12"} << "12" << "undefined";
    // Blanks around the name go as well as the digits.
    QTest::newRow("blanks") << QStringList{" Полка7 "} << " Полка7 " << "Полка";
}

void TestSolids::copyNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    int last = 0;
    for (const QString &name : existing)
        last = box(name, 0, 0, 0, 1, 1, 1);
    ObjectTransformer transformer;
    // A list of names is split at blanks, so a name that contains them would be taken apart.
    if (source.contains(' ')) {
        // Names with blanks cannot be named in a list; copy the object directly.
        transformer.transformObject(m_root, label(last), gp_Trsf(), true);
    } else {
        QCOMPARE(transformer.moveVector(m_names, m_root, m_tags, source, 10, 0, 0, true),
                 QStringLiteral("Сдвиг по вектору для 1 объекта(ов)."));
        // Only a copy made through the index is checked here; the direct call above is given no
        // index to update.
        QCOMPARE(m_names.last(), expected);
    }
    QCOMPARE(transformer.createdNames, QStringList{expected});
    QCOMPARE(::objectName(label(transformer.createdTags.last())), expected);
}

void TestSolids::transforms()
{
    const int p = box("P", 3, 0, 0, 4, 1, 1);
    ObjectTransformer t;
    // Commas and blanks alone contain no name, which gets another reply than a name that matches
    // nothing.
    QCOMPARE(t.moveVector(m_names, m_root, m_tags, ", ,", 1, 0, 0, false),
             QStringLiteral("Нет имен объектов для сдвига."));
    QCOMPARE(t.rotateAxis(m_names, m_root, m_tags, "", 0, 0, 0, 0, 0, 1, 90, false),
             QStringLiteral("Нет имен объектов для поворота."));
    QCOMPARE(t.mirrorPoint(m_names, m_root, m_tags, "", 0, 0, 0, false),
             QStringLiteral("Нет имен объектов для симметрии."));
    QCOMPARE(t.scaleObjects(m_names, m_root, m_tags, "", 0, 0, 0, 2, false),
             QStringLiteral("Нет имен объектов для масштабирования."));
    // Names that match nothing are a failure said as one, not a move of nought objects.
    QCOMPARE(t.moveVector(m_names, m_root, m_tags, "Nobody", 1, 0, 0, false),
             QStringLiteral("Ничего не сделали. Не найдено ни одного объекта с именами: Nobody."));
    // found holds the number of objects the last call matched.
    QCOMPARE(t.found, 0);

    QCOMPARE(t.mirrorPoint(m_names, m_root, m_tags, "P", 1, 0, 0, false),
             QStringLiteral("Симметрия для 1 объекта(ов)."));
    // Mirroring in the point (1, 0, 0) turns x into 2 - x, so 3..4 becomes -2..-1; y and z change
    // sign.
    QVERIFY(near(bounds(objectShape(label(p))), {-2, -1, -1, -1, 0, 0}));
    QCOMPARE(t.mirrorPlane(m_names, m_root, m_tags, "P", 0, 0, 0, 0, 0, 5, false),
             QStringLiteral("Симметрия для 1 объекта(ов)."));
    // The second point gives the plane's normal, here along Z, so only z changes sign: -1..0
    // becomes 0..1.
    QVERIFY(near(bounds(objectShape(label(p))), {-2, -1, 0, -1, 0, 1}));
    QCOMPARE(t.rotateAxis(m_names, m_root, m_tags, "P", 0, 0, 0, 0, 0, 1, 90, false),
             QStringLiteral("Повернули 1 объекта(ов)."));
    // A quarter turn about Z takes (x, y) to (-y, x): y -1..0 gives x 0..1, and x -2..-1 becomes
    // the new y.
    QVERIFY(near(bounds(objectShape(label(p))), {0, -2, 0, 1, -1, 1}));
    QCOMPARE(t.scaleObjects(m_names, m_root, m_tags, "P", 0, 0, 0, 2, true),
             QStringLiteral("Произвели масштабирование для 1 объекта(ов)."));
    QCOMPARE(m_names.last(), QStringLiteral("P1"));
    // The copy has every bound doubled about the origin, and the next check shows that the
    // original stayed where it was.
    QVERIFY(near(bounds(objectShape(label(m_tags.last()))), {0, -4, 0, 2, -2, 2}));
    QVERIFY(near(bounds(objectShape(label(p))), {0, -2, 0, 1, -1, 1}));

    // The document-wide scaling enters its copies into no index.
    const int tagsBefore = m_tags.size();
    QCOMPARE(ObjectTransformer().scaleDocumentObjects(m_root, "P", 0, 0, 0, 3, true),
             QStringLiteral("Произвели масштабирование для 1 объекта(ов)."));
    QCOMPARE(m_tags.size(), tagsBefore);
    // The original, the indexed copy and the new copy: the last one is in the document although no
    // index lists it.
    QCOMPARE(objectTags(m_root).size(), 3);
}

void TestSolids::groupTrees()
{
    const int a = box("A", 0, 0, 0, 1, 1, 1);
    const int b = box("B", 2, 0, 0, 3, 1, 1);
    const int c = box("C", 4, 0, 0, 5, 1, 1);
    int inner = 0, outer = 0;
    // Outer holds A and the group Inner, and Inner holds B and C: a tree of five objects on two
    // levels.
    createGroupObject(inner, m_root, {b, c}, "Inner");
    createGroupObject(outer, m_root, {a, inner}, "Outer");
    // createGroupObject knows nothing of the index, so the groups are entered by hand.
    m_tags << inner << outer;
    m_names << "Inner" << "Outer";

    // Two members of one tree named: the tree moves once.
    ObjectTransformer t;
    QCOMPARE(t.moveVector(m_names, m_root, m_tags, "A C", 0, 0, 10, false),
             QStringLiteral("Сдвиг по вектору для 2 объекта(ов)."));
    // Each body is at 10 and not at 20, although both A and C were named and each of them leads to
    // the whole tree. The reply counts the names, not the trees.
    for (int tag : {a, b, c})
        QCOMPARE(bounds(objectShape(label(tag)))[2], 10.0);

    // A copy of the tree refers only to copies.
    const QVector<int> before = objectTags(m_root);
    ObjectTransformer copier;
    QCOMPARE(copier.moveVector(m_names, m_root, m_tags, "B", 100, 0, 0, true),
             QStringLiteral("Сдвиг по вектору для 1 объекта(ов)."));
    // Naming B alone copies its whole tree: three boxes and two groups.
    QCOMPARE(copier.createdTags.size(), 5);
    QCOMPARE(m_tags.mid(m_tags.size() - 5), copier.createdTags);
    const QVector<int> copies = copier.createdTags;
    for (int i = 0; i < 3; ++i) { // members first, then the groups
        QVERIFY(!isGroupObject(label(copies[i])));
        QVERIFY(copies.contains(ownerGroupTag(label(copies[i]))));
        // The boxes were built before the groups, so the first three old tags match the first
        // three copies one to one.
        QCOMPARE(bounds(objectShape(label(copies[i])))[0], bounds(objectShape(label(before[i])))[0] + 100);
    }
    // The fourth copy is the outer group; the inner one follows it.
    const TDF_Label outerCopy = label(copies[3]);
    QVERIFY(isGroupObject(outerCopy) && isTopLevelObject(outerCopy));
    QCOMPARE(::objectName(outerCopy), QStringLiteral("Outer1"));
    QVector<int> members;
    groupMemberTags(outerCopy, members);
    // The members are a copy of A and the copy of the inner group, and neither may refer back to
    // an original.
    QCOMPARE(members.size(), 2);
    for (int m : members)
        QVERIFY(copies.contains(m));
    QVector<int> tree;
    // The walk starts at a copied box and still yields all five, so it climbs to the top of the
    // tree first.
    collectGroupTree(label(copies[0]), tree, true);
    QCOMPARE(tree.size(), 5);
    for (int tag : tree)
        QVERIFY(copies.contains(tag));
}

void TestSolids::rotateObjectsReportsEveryObject()
{
    const int a = box("A", 0, 0, 0, 2, 1, 1);
    // A label with a driver and a name but no shape: it can be found by name, yet it cannot be
    // turned.
    const TDF_Label empty = newObjectLabel(m_root, "Box");
    ::setObjectName(empty, "E");
    m_tags.prepend(empty.Tag()); // the oldest entry, handled last
    ObjectTransformer t;
    // One object that fails does not stop the others. The count includes it, so the reply says 2
    // although only one copy was made.
    QCOMPARE(t.rotateObjects(m_names, m_root, m_tags, "A E", 0, 0, 1, 90, true),
             QStringLiteral("Не удалось повернуть объект E. Ошибка системы построения.\nПовернули 2 объекта(ов)."));
    QCOMPARE(m_names.last(), QStringLiteral("A1"));
    // Each object turns about its own centre. For A that is (1, 0.5), so the 2 by 1 footprint
    // becomes 1 by 2 around that point.
    QVERIFY(near(bounds(objectShape(label(m_tags.last()))), {0.5, -0.5, 0, 1.5, 1.5, 1}));
    QVERIFY(near(bounds(objectShape(label(a))), {0, 0, 0, 2, 1, 1}));
}

void TestSolids::repeatedTransformsCompose_data()
{
    QTest::addColumn<QString>("kind");
    // The row names are also the kinds the test compares with. One it does not recognise would be
    // run as the scaling, its last branch.
    for (const char *kind : {"move", "move by two points", "turn about an axis", "turn about the centre",
                             "mirror in a point", "mirror in a plane", "scale", "copy", "group"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// An object moved, turned, mirrored, scaled or copied many times is placed by one elementary
// location, as one transformed once: the same geometry as the transformation composed, the
// same names and group, a file of the same size, and one undo takes all of it back.
void TestSolids::repeatedTransformsCompose()
{
    QFETCH(QString, kind);
    const int steps = 300;
    // The centre of P is (15, 2.5, 1.5); the turn about the centre below uses these numbers
    // directly.
    const int a = box("P", 10, 0, 0, 20, 5, 3);
    const int b = box("Q", 30, 0, 0, 35, 5, 3);
    int group = 0;
    if (kind == QLatin1String("group")) {
        createGroupObject(group, m_root, {a, b}, "G");
        m_tags << group;
        m_names << "G";
        // The group gets a shape and a contact edge of its own, so that the test covers these
        // stored shapes as well as the members.
        setAttributeShape(label(group), ObjectPath::TopFlag, objectShape(label(a)));
        setContactEdge(label(group), 0, BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(20, 0, 0)).Edge());
    }
    const TopoDS_Shape original = objectShape(label(a));
    // One step of the kind, and the transformation it makes.
    gp_Trsf step;
    std::function<void()> once;
    ObjectTransformer t;
    QString last = QStringLiteral("P");
    if (kind == QLatin1String("move") || kind == QLatin1String("copy") || kind == QLatin1String("group")) {
        step.SetTranslation(gp_Vec(1, 0.5, 0));
        const bool copy = kind == QLatin1String("copy");
        // copy is a local of this block and is gone when the step runs later, so the lambda takes
        // it by value; what it takes by reference lives until the test ends.
        once = [&, copy] {
            t.moveVector(m_names, m_root, m_tags, kind == QLatin1String("group") ? QStringLiteral("G") : last, 1, 0.5, 0, copy);
            if (copy)
                last = m_names.last();
        };
    } else if (kind == QLatin1String("move by two points")) {
        // The two points (1, 1, 1) and (1, 1, 3) give the same shift of 2 along Z.
        step.SetTranslation(gp_Vec(0, 0, 2));
        once = [&] { t.moveTwoPoints(m_names, m_root, m_tags, "P", 1, 1, 1, 1, 1, 3, false); };
    } else if (kind == QLatin1String("turn about an axis")) {
        // The second point minus the first, (1, 3, 1) - (1, 2, 0), is the direction (0, 1, 1); the
        // builder takes degrees and the kernel radians.
        step.SetRotation(gp_Ax1(gp_Pnt(1, 2, 0), gp_Dir(0, 1, 1)), 7 * M_PI / 180);
        once = [&] { t.rotateAxis(m_names, m_root, m_tags, "P", 1, 2, 0, 1, 3, 1, 7, false); };
    } else if (kind == QLatin1String("turn about the centre")) {
        // The vertical axis runs through the centre of P. A turn about it leaves the centre in
        // place, so one fixed axis describes all the steps.
        step.SetRotation(gp_Ax1(gp_Pnt(15, 2.5, 1.5), gp::DZ()), 3 * M_PI / 180);
        once = [&] { t.rotateObjects(m_names, m_root, m_tags, "P", 0, 0, 1, 3, false); };
    } else if (kind == QLatin1String("mirror in a point")) {
        step.SetMirror(gp_Pnt(-1, 2, 3));
        once = [&] { t.mirrorPoint(m_names, m_root, m_tags, "P", -1, 2, 3, false); };
    } else if (kind == QLatin1String("mirror in a plane")) {
        // The main direction of the gp_Ax2 is the plane's normal, (3, 1, 0) - (2, 0, 0) = (1, 1,
        // 0), the same two points the builder gets.
        step.SetMirror(gp_Ax2(gp_Pnt(2, 0, 0), gp_Dir(1, 1, 0)));
        once = [&] { t.mirrorPlane(m_names, m_root, m_tags, "P", 2, 0, 0, 3, 1, 0, false); };
    } else {
        step.SetScale(gp_Pnt(1, 1, 1), 1.001);
        once = [&] { t.scaleObjects(m_names, m_root, m_tags, "P", 1, 1, 1, 1.001, false); };
    }
    // The boxes and the group are committed on their own. The undo at the end then takes back the
    // steps and not the objects themselves.
    m_document->CommitCommand();
    m_document->NewCommand();
    // Saved after a few steps first, where the numbers written have taken their digits.
    const int few = 10;
    for (int i = 0; i < few; ++i)
        once();
    const QString firstSave = m_env->path("few.xml");
    QVERIFY(saveOcafDocument(m_document, firstSave));
    for (int i = few; i < steps; ++i)
        once();
    m_document->CommitCommand();

    // The expected placement is worked out separately: the same step multiplied 300 times in plain
    // kernel arithmetic.
    gp_Trsf all;
    for (int i = 0; i < steps; ++i)
        all.PreMultiply(step);
    const TDF_Label moved = kind == QLatin1String("copy") ? label(m_tags.last()) : label(a);
    // Each copy is made from the one before. P1 loses its digit and P is taken, so the next is P2,
    // and after 300 steps the last one is P300.
    QCOMPARE(::objectName(moved), kind == QLatin1String("copy") ? QStringLiteral("P%1").arg(steps) : QStringLiteral("P"));
    // The location must be a single elementary one, not a chain with a link for each step.
    QVERIFY(!isChainedLocation(objectShape(moved).Location()));
    QVERIFY2(near(bounds(objectShape(moved)), bounds(BRepBuilderAPI_Transform(original, all, Standard_True).Shape())),
             qPrintable(kind));
    // A volume changes with the cube of the scale factor. Scaling by 1.001 for 300 steps makes it
    // about 2.46 times as large; the other kinds leave it as it was, since an even number of
    // mirrorings cancels out.
    QVERIFY(std::abs(volume(objectShape(moved)) - volume(original) * std::pow(all.ScaleFactor(), 3)) < 1e-6 * volume(original) * 3);
    if (group) {
        QCOMPARE(ownerGroupTag(label(a)), group);
        QCOMPARE(ownerGroupTag(label(b)), group);
        for (const TopoDS_Shape &shape : {objectShape(label(b)), attributeShape(label(group), ObjectPath::TopFlag),
                                          contactEdge(label(group), 0)})
            QVERIFY(!shape.IsNull() && !isChainedLocation(shape.Location()));
        // 300 steps of (1, 0.5, 0) add 300 to x and 150 to y, so the edge runs from (310, 150, 0)
        // to (320, 150, 0).
        QVERIFY(near(vertices(contactEdge(label(group), 0)), {10 + steps, 0.5 * steps, 0, 20 + steps, 0.5 * steps, 0}));
    }
    // Copying adds an object at each step, so there the file has to grow and the comparison is
    // left out.
    if (kind != QLatin1String("copy")) {
        // The file does not grow with the count.
        const QString saved = m_env->path("many.xml");
        QVERIFY(saveOcafDocument(m_document, saved));
        // The two files differ by 290 steps. Even one extra byte per step would exceed the 200
        // bytes allowed.
        QVERIFY2(std::abs(QFileInfo(saved).size() - QFileInfo(firstSave).size()) < 200,
                 qPrintable(QStringLiteral("%1 %2").arg(QFileInfo(firstSave).size()).arg(QFileInfo(saved).size())));
        for (const QString suffix : {"xml", "bin"}) {
            Handle(TDocStd_Document) reopened = saveAndReopen(m_document, m_env->path("reopened." + suffix));
            QVERIFY(!reopened.IsNull());
            // Tags survive saving, so the object is found in the reopened document by the tag it
            // had here.
            QVERIFY(near(bounds(objectShape(objectLabel(reopened->Main(), a))), bounds(objectShape(moved))));
            closeOcafDocument(reopened);
        }
    }
    // One undo takes every step back.
    QVERIFY(m_document->Undo());
    QVERIFY(near(bounds(objectShape(label(a))), bounds(original)));
    m_document->NewCommand();
}

void TestSolids::walls()
{
    // The interior code cuts the wall openings; here its entry only records the calls.
    QVector<int> cutUnder;
    builders::registerBuilder("WallCommand::cutWallOpenings", [&cutUnder](BuilderCall &call) {
        cutUnder << call.root.Tag();
        return QString();
    });
    const int wall = box("W", 0, 0, 0, 100, 10, 100);
    // The driver name is what makes this plain box count as a wall; the shape stored next is its
    // body without openings.
    setDriverName(label(wall), "Wall");
    setAttributeShape(label(wall), ObjectPath::PrototypeMarker, objectShape(label(wall)));
    const int cabinet = box("K", 10, -5, 10, 20, 15, 20);
    int group = 0, plain = 0;
    createGroupObject(group, m_root, {cabinet}, "Шкаф");
    // The cabinet's body, stored on the group itself, is the cutting body. A group that has one
    // causes the walls to be cut again when it moves.
    setAttributeShape(label(group), ObjectPath::TopFlag, objectShape(label(cabinet)));
    setContactEdge(label(group), 0, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    const int shelf = box("П", 0, 0, 0, 1, 1, 1);
    createGroupObject(plain, m_root, {shelf}, "Полка");
    m_tags << group << plain;
    ObjectTransformer t;
    // Moving a group with a cutting body moves the body and its contact lines and has the
    // walls cut again; a group without one does not.
    t.moveVector(m_names, m_root, m_tags, "Шкаф", 50, 0, 0, false);
    // The walls are cut once for the whole move, and the call is given the root of the document.
    QCOMPARE(cutUnder, QVector<int>{m_root.Tag()});
    // The cutting body started at x 10 and moves by 50, together with the member it was taken
    // from.
    QCOMPARE(bounds(attributeShape(label(group), ObjectPath::TopFlag))[0], 60.0);
    QVERIFY(near(vertices(contactEdge(label(group), 0)), {50, 0, 0, 51, 0, 0}));
    QCOMPARE(bounds(objectShape(label(cabinet)))[0], 60.0);
    ObjectTransformer().moveVector(m_names, m_root, m_tags, "Полка", 5, 0, 0, false);
    // Still one call: the shelf's group has no cutting body.
    QCOMPARE(cutUnder.size(), 1);
    // Moving the wall moves its body without openings along with its shape.
    setObjectShape(label(wall), BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    ObjectTransformer().moveVector(m_names, m_root, m_tags, "W", 0, 0, 5, false);
    // The unit cube put in as the wall's shape has vanished: the result has the size of the body
    // without openings, raised by 5. That body moves along and stays the source for later cuts.
    QVERIFY(near(bounds(objectShape(label(wall))), {0, 0, 5, 100, 10, 105}));
    QVERIFY(near(bounds(attributeShape(label(wall), ObjectPath::PrototypeMarker)), {0, 0, 5, 100, 10, 105}));
    // Clears the registered entry, which refers to the local cutUnder, before that variable goes.
    builders::clearRegistry();
}

void TestSolids::booleans()
{
    const int first = box("A", 0, 0, 0, 100, 100, 100);
    box("B", 50, 50, 50, 150, 150, 150);
    int outside = 0;
    // X is built but not entered in the index, so the Boolean cannot find it as either operand.
    BoxCommand().createBox(outside, m_root, 0, 0, 0, 1, 1, 1, "X", Appearance());
    bool done = false;
    BooleanCommand booleans;
    QCOMPARE(booleans.apply(m_tags, 4, m_root, "A", "B", done),
             QStringLiteral("Неизвестная булева операция с номером 4."));
    QCOMPARE(booleans.apply(m_tags, 2, m_root, "A", "X", done),
             QStringLiteral("Ничего не построили. По заданным именам объектов не найдено."));
    QCOMPARE(booleans.apply(m_tags, 2, m_root, "X", "B", done),
             QStringLiteral("Ничего не построили. По заданным именам объектов не найдено."));
    QVERIFY(!done);
    // None of the refused calls touched the first body.
    QCOMPARE(volume(objectShape(label(first))), 1e6);

    QCOMPARE(booleans.apply(m_tags, 2, m_root, "A", "B", done),
             QStringLiteral("Вычли из первого тела второе: A, B"));
    QVERIFY(done);
    // The result replaces the shape of the first body under its old label, which also keeps its
    // driver.
    QCOMPARE(m_tags.first(), first);
    QCOMPARE(driverName(label(first)), QStringLiteral("Box"));
    // The two cubes share a corner of 50 · 50 · 50 = 125000, which leaves 875000.
    QVERIFY(qAbs(volume(objectShape(label(first))) - 875000) < 1e-3);

    // A cut keeps the faces it left as the body had them, turned and moved bodies too, and
    // gives a sound body: a run of cuts keeps what each cut changed, not a body for each.
    const int plate = box("P", 0, 0, 0, 400, 200, 20);
    box("H", 50, 50, -1, 90, 90, 21);
    // Turned and moved together, the plate and the tool keep their relative position, while both
    // now have a location that the cut has to respect.
    ObjectTransformer().rotateAxis(m_names, m_root, m_tags, "P,H", 0, 0, 0, 0, 0, 1, 30, false);
    ObjectTransformer().moveVector(m_names, m_root, m_tags, "P,H", 10, 20, 30, false);
    const TopoDS_Shape before = objectShape(label(plate));
    QCOMPARE(booleans.apply(m_tags, 2, m_root, "P", "H", done), QStringLiteral("Вычли из первого тела второе: P, H"));
    const TopoDS_Shape after = objectShape(label(plate));
    QVERIFY(BRepCheck_Analyzer(after).IsValid());
    // The plate of 1600000 loses a square hole of 40 · 40 · 20 = 32000. The tool sticks out by 1
    // on both sides, so it passes right through.
    QVERIFY(qAbs(volume(after) - (400.0 * 200 * 20 - 40 * 40 * 20)) < 1e-3);
    TopTools_IndexedMapOfShape kept;
    // The map finds a face only if it is the same underlying shape at the same location, whatever
    // its orientation. A rebuilt face of equal geometry does not count as kept.
    TopExp::MapShapes(before, TopAbs_FACE, kept);
    int sameFaces = 0;
    for (TopExp_Explorer face(after, TopAbs_FACE); face.More(); face.Next())
        sameFaces += kept.Contains(face.Current()) ? 1 : 0;
    QCOMPARE(sameFaces, 4); // the plate's sides; its top and bottom have the hole

    // A second hole: the top and bottom the kernel made anew keep the first hole's wires as
    // the body had them.
    box("H2", 200, 50, -1, 240, 90, 21);
    // The second tool is made in the original axes, so it goes through the same turn and shift as
    // the plate to land at its place in it.
    ObjectTransformer().rotateAxis(m_names, m_root, m_tags, "H2", 0, 0, 0, 0, 0, 1, 30, false);
    ObjectTransformer().moveVector(m_names, m_root, m_tags, "H2", 10, 20, 30, false);
    QCOMPARE(booleans.apply(m_tags, 2, m_root, "P", "H2", done), QStringLiteral("Вычли из первого тела второе: P, H2"));
    const TopoDS_Shape twice = objectShape(label(plate));
    QVERIFY(BRepCheck_Analyzer(twice).IsValid());
    // Two holes now: 1600000 - 64000 = 1536000.
    QVERIFY(qAbs(volume(twice) - (400.0 * 200 * 20 - 2 * 40 * 40 * 20)) < 1e-3);
    TopTools_IndexedMapOfShape keptFaces, keptWires;
    TopExp::MapShapes(after, TopAbs_FACE, keptFaces);
    TopExp::MapShapes(after, TopAbs_WIRE, keptWires);
    int newFaces = 0, sameWires = 0;
    for (TopExp_Explorer face(twice, TopAbs_FACE); face.More(); face.Next()) {
        // Faces the second cut did not touch are skipped; wires are compared only on the new ones.
        if (keptFaces.Contains(face.Current()))
            continue;
        ++newFaces;
        for (TopExp_Explorer wire(face.Current(), TopAbs_WIRE); wire.More(); wire.Next())
            sameWires += keptWires.Contains(wire.Current()) ? 1 : 0;
    }
    QCOMPARE(newFaces, 6); // the top, the bottom and the new hole's sides
    QCOMPARE(sameWires, 2); // the first hole's, on the top and on the bottom

    int cylinder = 0;
    CylinderCommand().createCylinder(cylinder, m_root, 50, 50, 0, 50, 50, 300, 20, "C", Appearance());
    m_tags << cylinder;
    done = false;
    QCOMPARE(booleans.apply(m_tags, 1, m_root, "B", "C", done),
             QStringLiteral("Объединили два тела: B, C"));
    QVERIFY(done);
    // The second body stays an object of its own after the union; only the first one's shape
    // changes.
    QVERIFY(isObjectLabel(label(cylinder)));
    const TDF_Label empty = newObjectLabel(m_root, "Box");
    ::setObjectName(empty, "E");
    m_tags << empty.Tag();
    // E can be found by name but has no shape. The reply differs from the one for a name that is
    // not found.
    QCOMPARE(booleans.apply(m_tags, 3, m_root, "E", "C", done),
             QStringLiteral("Ничего не построили. В объекте E не найдено тело для булевых операций."));
}

void TestSolids::sections()
{
    box("A", 0, 0, 0, 100, 100, 100);
    box("B", 50, 50, 50, 150, 150, 150);
    QCOMPARE(BooleanCommand().createSection(m_names, m_tags, m_root, "A", "B", "S", 255, 0, 0),
             QStringLiteral("Получили контур из пересечения объектов: A, B"));
    // Unlike apply(), createSection adds a new object and enters it at the end of the index.
    QCOMPARE(m_names.last(), QStringLiteral("S"));
    const TDF_Label section = label(m_tags.last());
    QCOMPARE(driverName(section), QStringLiteral("Bool"));
    QVERIFY(!objectShape(section).IsNull());
    int r, g, b, material;
    QVERIFY(objectColour(section, &r, &g, &b));
    QCOMPARE(r, 255);
    // The section gets the colour it was given but no material number.
    QVERIFY(!materialNumber(section, &material));
}

void TestSolids::erasing()
{
    const int a = box("A", 0, 0, 0, 1, 1, 1);
    const int b = box("B", 0, 0, 0, 1, 1, 1);
    const int c = box("C", 0, 0, 0, 1, 1, 1);
    const int d = box("D", 0, 0, 0, 1, 1, 1);
    int group = 0;
    createGroupObject(group, m_root, {b, c}, "G");
    m_tags << group;
    m_names << "G";
    EraseCommand erase;
    // The two ways of erasing answer differently when no name is given. A name that matches
    // nothing is no error and is counted as 0.
    QCOMPARE(erase.eraseIndexed(m_names, m_tags, m_root, ""), QStringLiteral("Нет имен объектов для удаления."));
    QCOMPARE(erase.eraseObjects(m_root, ","), QStringLiteral("Нет имен для удаления. Ничего не удалили."));
    QCOMPARE(erase.eraseObjects(m_root, "Q"), QStringLiteral("Удалили 0 объекта(ов)."));

    // Naming one member erases its whole group. The reply counts the name given, so it says 1
    // although B, C and G all go.
    QCOMPARE(erase.eraseIndexed(m_names, m_tags, m_root, "C"), QStringLiteral("Удалили 1 объекта(ов)."));
    for (int tag : {b, c, group})
        QVERIFY(!isObjectLabel(label(tag)));
    // Both lists of the index lose the erased objects and keep the order of the rest.
    QCOMPARE(m_tags, (QVector<int>{a, d}));
    QCOMPARE(m_names, (QStringList{"A", "D"}));

    // D keeps its name in the index but loses its tag, so the indexed erase cannot reach it and
    // leaves it alone.
    m_tags.removeAll(d);
    QCOMPARE(erase.eraseIndexed(m_names, m_tags, m_root, "D"), QStringLiteral("Удалили 0 объекта(ов)."));
    QVERIFY(isObjectLabel(label(d)));
    // This one searches the document itself, so it finds D without the index and accepts a comma
    // between names.
    QCOMPARE(erase.eraseObjects(m_root, "A,D"), QStringLiteral("Удалили 2 объекта(ов)."));
    QVERIFY(objectTags(m_root).isEmpty());
}

void TestSolids::faces()
{
    // The last point is 100 away from the first, which is too far to be closed.
    contour("Open", {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0});
    FaceCommand f;
    QCOMPARE(f.createFace(m_names, m_root, m_tags, "Open", "F", Appearance()),
             QStringLiteral("Не смогли построить покрытие. Указанный контур не замкнутый."));
    // A contour that was refused stays in the index and can be used again.
    QVERIFY(m_names.contains("Open"));
    QCOMPARE(f.createFace(m_names, m_root, m_tags, "Q", "F", Appearance()),
             QStringLiteral("Покрытие не построено. Объекта с таким именем не существует: Q"));
    line("L", 0, 0, 0, 1, 1, 1);
    QCOMPARE(f.createFace(m_names, m_root, m_tags, "L", "F", Appearance()),
             QStringLiteral("На объект L не может быть нанесено покрытие, т.к. он не является контуром."));

    // A gap of a few units is closed by the rebuild.
    const int nearly = contour("K", {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0, 0, 3, 0});
    QCOMPARE(f.createFace(m_names, m_root, m_tags, "K", "F", Appearance()),
             QStringLiteral("На объект K нанесено покрытие. Создана структура покрытия: F."));
    // A contour that became a face is used up: its label, tag and name are all gone.
    QVERIFY(!isObjectLabel(label(nearly)));
    QVERIFY(!m_tags.contains(nearly) && !m_names.contains("K"));
    QCOMPARE(m_names.last(), QStringLiteral("F"));
    const TDF_Label face = label(m_tags.last());
    QCOMPARE(driverName(face), QStringLiteral("Face"));
    // The shape is one bare face, not a shell or a compound around it.
    QCOMPARE(objectShape(face).ShapeType(), TopAbs_FACE);
}

void TestSolids::holes()
{
    contour("K", {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0, 0, 0, 0});
    FaceCommand f;
    f.createFace(m_names, m_root, m_tags, "K", "F", Appearance());
    const int face = m_tags.last();
    // This contour lies wholly inside the face, while the next one reaches from x 90 to 110 across
    // its border at 100.
    const int hole = contour("H", {10, 10, 0, 20, 10, 0, 20, 20, 0, 10, 20, 0, 10, 10, 0});
    const int crossing = contour("X", {90, 50, 0, 110, 50, 0, 110, 60, 0, 90, 60, 0, 90, 50, 0});
    int point = 0;
    PointCommand().createPoint(point, m_root, 1, 1, 0, "P");
    m_tags << point;

    QString commas = ",,";
    QCOMPARE(f.makeHoles(m_names, m_root, m_tags, "F", commas),
             QStringLiteral("Поверхность с отверстиями не построена. Некорректные имена контуров   "));
    // With a name that matches nothing, the reply is only the closing line, without an explanation
    // for the name.
    QString nobody = "Q";
    QCOMPARE(f.makeHoles(m_names, m_root, m_tags, "F", nobody),
             QStringLiteral("Отверстия на поверхности F не сделаны."));
    QString names = "P X H";
    // Each unsuitable contour gets a line of its own, and the suitable one is still cut. The last
    // line tells whether any hole was made.
    QCOMPARE(f.makeHoles(m_names, m_root, m_tags, "F", names),
             QStringLiteral("Объект P не является контуром, его нельзя использовать для построения отверстия в поверхности.\n"
                            "Контур X не замкнут или не лежит внутри поверхности F, отверстие по нему не сделано.\n"
                            "На поверхности F сделаны отверстия."));
    // Only the contour that was cut is used up; the refused contour and the point stay.
    QVERIFY(!isObjectLabel(label(hole)));
    QVERIFY(isObjectLabel(label(crossing)) && m_tags.contains(crossing));
    QVERIFY(isObjectLabel(label(point)));
    GProp_GProps props;
    BRepGProp::SurfaceProperties(objectShape(label(face)), props);
    // The area shows that exactly one hole of 10 by 10 was taken out: 10000 - 100 = 9900.
    QVERIFY(qAbs(props.Mass() - (10000 - 100)) < 1e-6);

    QString onlyCrossing = "X";
    // When no contour is suitable, the explanation is followed by the line saying that no holes
    // were made.
    QCOMPARE(f.makeHoles(m_names, m_root, m_tags, "F", onlyCrossing),
             QStringLiteral("Контур X не замкнут или не лежит внутри поверхности F, отверстие по нему не сделано.\n"
                            "Отверстия на поверхности F не сделаны."));
    QVERIFY(isObjectLabel(label(crossing)));
}

void TestSolids::extractFaces()
{
    int owner = 0;
    const int other = box("O", 0, 0, 0, 1, 1, 1);
    const int solid = box("Шкаф", 0, 0, 0, 10, 10, 10);
    createGroupObject(owner, m_root, {other, solid}, "Комната");
    // A value other than 1 on the body: the faces below must all have 1 here, so it may not simply
    // be carried over.
    setIntegerAt(label(solid), {0, 16}, 5);
    // With these attributes gone from the body, its faces are expected to have the edge colour 50
    // 150 200.
    label(solid).FindChild(0).FindChild(3).ForgetAllAttributes();

    FaceCommand f;
    QString history = "untouched";
    const int single = contour("K", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0});
    f.createFace(m_names, m_root, m_tags, "K", "F", Appearance());
    // An object that is already a single face is not taken apart: the call returns false and
    // leaves the history text alone.
    QVERIFY(!f.extractFaces(label(m_tags.last()), history));
    QCOMPARE(history, QStringLiteral("untouched"));
    Q_UNUSED(single);

    QVERIFY(f.extractFaces(label(solid), history));
    QCOMPARE(history, QStringLiteral("Команда: извлповерхн\nРезультат: Извлекли 6 поверхностей и создали из них группу с заменой существующего тела Шкаф."));
    // The body is replaced by a group of the same name, which takes its place among the members of
    // the owner.
    QVERIFY(!isObjectLabel(label(solid)));
    QVector<int> members;
    groupMemberTags(label(owner), members);
    QCOMPARE(members.size(), 2);
    // The first member is the untouched box O; the second is the new group.
    const TDF_Label group = label(members[1]);
    QCOMPARE(::objectName(group), QStringLiteral("Шкаф"));
    QCOMPARE(ownerGroupTag(group), owner);
    QVector<int> faces;
    groupMemberTags(group, faces);
    QCOMPARE(faces.size(), 6);
    for (int k = 0; k < 6; ++k) {
        const TDF_Label face = label(faces[k]);
        // The faces are numbered from 1 in the order the group lists them.
        QCOMPARE(::objectName(face), QStringLiteral("Поверхность%1").arg(k + 1));
        QCOMPARE(driverName(face), QStringLiteral("Face"));
        QCOMPARE(ownerGroupTag(face), group.Tag());
        int r, g, b;
        QVERIFY(edgeColour(face, &r, &g, &b));
        QCOMPARE(QVector<int>({r, g, b}), QVector<int>({50, 150, 200}));
        QVERIFY(readAppearance(face).modulate);
        int modulate = 0;
        QVERIFY(integerAt(face, {0, 16}, &modulate));
        QCOMPARE(modulate, 1);
    }
}

void TestSolids::appending()
{
    // The source: a group of three boxes and the base point at (100, 0, 0).
    const QString path = m_env->path("f.xml");
    {
        Handle(TDocStd_Document) source = newDocument();
        const TDF_Label root = source->Main();
        QVector<int> members;
        for (int i = 0; i < 3; ++i) {
            int tag = 0;
            // The boxes stand at x 100, 110 and 120 and all have the same name, so each copy needs
            // a new one.
            BoxCommand().createBox(tag, root, 100 + 10 * i, 0, 0, 105 + 10 * i, 5, 5, "Шкаф", Appearance());
            members << tag;
        }
        int group = 0;
        createGroupObject(group, root, members, "Шкаф");
        int base = 0;
        // The name AppendPoint marks the source's base point. It sets the shift and is not itself
        // appended.
        PointCommand().createPoint(base, root, 100, 0, 0, "AppendPoint");
        source->CommitCommand();
        QString error;
        QVERIFY2(saveOcafDocument(source, path, &error), qPrintable(error));
        closeOcafDocument(source);
    }
    // An object in the target already has the name, so the numbering of the copies starts at 1.
    box("Шкаф", 0, 0, 0, 1, 1, 1);
    const int before = objectTags(m_root).size();
    DocumentAppender appender;
    QCOMPARE(appender.append(m_names, m_tags, m_document, 0, 0, 50, path),
             QStringLiteral("Добавили 4 объекта(ов) из файла %1").arg(path));
    QCOMPARE(objectTags(m_root).size(), before + 4);
    QCOMPARE(m_names.mid(1), (QStringList{"Шкаф1", "Шкаф2", "Шкаф3", "Шкаф4"}));
    // The base point (100, 0, 0) goes to (0, 0, 50), a shift of (-100, 0, 50), so the box at x
    // 100..105 lands at 0..5 and its z becomes 50..55.
    QVERIFY(near(bounds(objectShape(label(m_tags[1]))), {0, 0, 50, 5, 5, 55}));
    const TDF_Label groupCopy = label(m_tags.last());
    QVERIFY(isGroupObject(groupCopy));
    QVector<int> members;
    groupMemberTags(groupCopy, members);
    // The copied group refers to the tags of the copies and not to those its members had in the
    // source.
    QCOMPARE(members, m_tags.mid(1, 3));

    // Without suffix the name is read as XML with ".xml" appended; twice gives two sets.
    DocumentAppender second;
    const QString bare = m_env->path("f");
    QFile::copy(path, bare);
    QCOMPARE(second.append(m_names, m_tags, m_document, 0, 0, 0, bare),
             QStringLiteral("Добавили 4 объекта(ов) из файла %1").arg(bare));
    // The target now has Шкаф and four copies, so four more run from Шкаф5 to Шкаф8.
    QCOMPARE(m_names.last(), QStringLiteral("Шкаф8"));
}

void TestSolids::appendingErrors()
{
    const QString missing = m_env->path("нет.xml");
    QCOMPARE(DocumentAppender().append(m_names, m_tags, m_document, 0, 0, 0, missing),
             QStringLiteral("Не добавили ни одного объекта. Файл %1 не найден.").arg(missing));

    // A source with only its base point; a source of prototypes.
    const QString empty = m_env->path("empty.xml"), protos = m_env->path("protos.bin");
    {
        Handle(TDocStd_Document) source = newDocument();
        int base = 0;
        PointCommand().createPoint(base, source->Main(), 0, 0, 0, "AppendPoint");
        source->CommitCommand();
        QVERIFY(saveOcafDocument(source, empty));
        closeOcafDocument(source);
        source = newDocument(1);
        int first = 0, second = 0;
        BoxCommand().createBox(first, source->Main(), 0, 0, 0, 1, 1, 1, "A", Appearance());
        BoxCommand().createBox(second, source->Main(), 0, 0, 0, 1, 1, 1, "B", Appearance());
        setPrototypeMarker(objectLabel(source->Main(), first), "Высота", 5);
        source->CommitCommand();
        // Saved with one marked object; the second is marked only afterwards, so the two files
        // differ in their number of prototypes.
        QVERIFY(saveOcafDocument(source, protos));
        setPrototypeMarker(objectLabel(source->Main(), second), "Высота", 0);
        source->NewCommand();
        QVERIFY(saveOcafDocument(source, m_env->path("two.bin")));
        closeOcafDocument(source);
    }
    // The base point alone does not count as an object to append.
    QCOMPARE(DocumentAppender().append(m_names, m_tags, m_document, 0, 0, 0, empty),
             QStringLiteral("Не добавили ни одного объекта из файла %1").arg(empty));

    DocumentAppender one;
    QVERIFY(one.openSource(protos).isEmpty());
    // One marked object gives mode 2, two give mode 3; in both cases label is the first marked
    // object.
    QCOMPARE(one.mode, 2);
    QCOMPARE(::objectName(one.label), QStringLiteral("A"));
    one.closeSource();
    DocumentAppender two;
    QVERIFY(two.openSource(m_env->path("two.bin")).isEmpty());
    QCOMPARE(two.mode, 3);
    QCOMPARE(::objectName(two.label), QStringLiteral("A"));
    two.closeSource();
    // Opening a source only reads it: the target document is still empty.
    QVERIFY(objectTags(m_root).isEmpty());
}

void TestSolids::undoRemovesEachObject_data()
{
    QTest::addColumn<int>("kind");
    // A row passes its position in this list, and the switch in the test uses the same numbers, so
    // the two orders have to match.
    const char *kinds[] = {"box", "cylinder", "cone", "sphere", "torus", "prism", "group",
                           "face", "section", "copy", "boolean", "erase", "extract"};
    for (int i = 0; i < int(sizeof kinds / sizeof *kinds); ++i)
        QTest::newRow(kinds[i]) << i;
}

void TestSolids::undoRemovesEachObject()
{
    QFETCH(int, kind);
    const int a = box("A", 0, 0, 0, 100, 100, 100);
    box("B", 50, 50, 50, 150, 150, 150);
    contour("K", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0});
    // The starting objects get a command of their own, so that one undo takes back only the
    // operation under test.
    m_document->CommitCommand();
    const QVector<int> before = objectTags(m_root);
    // The volume is noted besides the tags because a Boolean changes the first body in place and
    // adds or removes no tag.
    const double volumeBefore = volume(objectShape(label(a)));

    m_document->NewCommand();
    int tag = 0;
    bool done = false;
    QString names = "A B";
    QString history;
    switch (kind) {
    case 0: BoxCommand().createBox(tag, m_root, 0, 0, 0, 1, 2, 3, "X", Appearance()); break;
    case 1: CylinderCommand().createCylinder(tag, m_root, 0, 0, 0, 0, 0, 1, 1, "X", Appearance()); break;
    case 2: ConeCommand().createCone(tag, m_root, 0, 0, 0, 0, 0, 1, 1, 0, "X", Appearance()); break;
    case 3: SphereCommand().createSphere(tag, m_root, 0, 0, 0, 1, "X", Appearance()); break;
    case 4: TorusCommand().createTorus(tag, m_root, 0, 0, 0, 0, 0, 1, 10, 1, "X", Appearance()); break;
    case 5: PrismCommand().createPrism(m_names, m_root, m_tags, "K", 0, 0, 5, "X", Appearance()); break;
    case 6: GroupCommand().createGroup(tag, m_root, m_tags, names, "X"); break;
    case 7: FaceCommand().createFace(m_names, m_root, m_tags, "K", "X", Appearance()); break;
    case 8: BooleanCommand().createSection(m_names, m_tags, m_root, "A", "B", "X", 0, 0, 0); break;
    case 9: ObjectTransformer().moveVector(m_names, m_root, m_tags, "A", 1, 0, 0, true); break;
    case 10: BooleanCommand().apply(m_tags, 2, m_root, "A", "B", done); break;
    case 11: EraseCommand().eraseObjects(m_root, "A B K"); break;
    case 12: FaceCommand().extractFaces(label(a), history); break;
    }
    m_document->CommitCommand();
    // Makes sure the operation did something; otherwise the comparison after the undo would pass
    // for nothing.
    QVERIFY(objectTags(m_root) != before || volume(objectShape(label(a))) != volumeBefore);
    QVERIFY(m_document->Undo());
    QCOMPARE(objectTags(m_root), before);
    QCOMPARE(volume(objectShape(label(a))), volumeBefore);
    // The group and extract rows change what A belongs to or replace it, so A must also be free of
    // any group again.
    QVERIFY(isTopLevelObject(label(a)));
    m_document->NewCommand();
}

void TestSolids::savedAndReopened_data()
{
    QTest::addColumn<QString>("file");
    // The Cyrillic names also test paths outside ASCII, and the suffix selects the file format.
    QTest::newRow("xml") << "модель.xml";
    QTest::newRow("bin") << "модель.bin";
}

void TestSolids::savedAndReopened()
{
    QFETCH(QString, file);
    int solid = 0;
    BoxCommand().createBox(solid, m_root, 0, 0, 0, 10, 20, 30, "Шкаф",
                           Appearance{10, 20, 30, 5, "дуб.jpg", 0.5, 1, 2, 1, true, false, 2, 1, 2, 3});
    m_tags << solid;
    contour("K", {0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 0, 0});
    PrismCommand().createPrism(m_names, m_root, m_tags, "K", 0, 0, 10, "Призма", Appearance());
    const int prism = m_tags.last();
    int group = 0;
    QString members = "Шкаф Призма";
    GroupCommand().createGroup(group, m_root, m_tags, members, "Группа");
    m_document->CommitCommand();

    Handle(TDocStd_Document) reopened = saveAndReopen(m_document, m_env->path(file));
    QVERIFY(!reopened.IsNull());
    const TDF_Label root = reopened->Main();
    QCOMPARE(::objectName(objectLabel(root, solid)), QStringLiteral("Шкаф"));
    int r, g, b;
    QVERIFY(edgeColour(objectLabel(root, solid), &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({1, 2, 3}));
    QCOMPARE(readAppearance(objectLabel(root, solid)).textureFile, QStringLiteral("дуб.jpg"));
    QVector<int> tree;
    collectGroupTree(objectLabel(root, group), tree, true);
    // The tree lists members newest first and then the group. The tags are the same as before
    // saving.
    QCOMPARE(tree, (QVector<int>{prism, solid, group}));

    // The prism made from a contour is extruded anew from its kept profile.
    bool changed = false;
    // The index of this class belongs to the other document, so the tags are collected from the
    // reopened one.
    PrismCommand().changePrism(objectTags(root), root, "Призма", 0, 0, 20, changed);
    QVERIFY(changed);
    // The height goes from 10 to 20 over the same 100 by 50 outline, which is possible only if the
    // profile was saved with the prism.
    QVERIFY(near(bounds(objectShape(objectLabel(root, prism))), {0, 0, 0, 100, 50, 20}));
    closeOcafDocument(reopened);
}

QTEST_MAIN(TestSolids)
#include "tst_solids.moc"
