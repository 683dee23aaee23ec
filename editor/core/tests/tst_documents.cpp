// Documents saved as XML and binary files and reopened keep every object attribute.

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <gp_Pnt2d.hxx>

#include "layoutfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/documentcheck.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shaperecordcheck.h"
#include "editor/core/shapemotion.h"
#include "editor/core/shownmeshes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GProp_GProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools_ShapeSet.hxx>
#include <BinDrivers_DocumentStorageDriver.hxx>
#include <BinTools_ShapeWriter.hxx>
#include <Message.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Poly_Polygon3D.hxx>
#include <Precision.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_BooleanArray.hxx>
#include <TDataStd_BooleanList.hxx>
#include <TDataStd_ByteArray.hxx>
#include <TDataStd_ExtStringArray.hxx>
#include <TDataStd_ExtStringList.hxx>
#include <TDataStd_IntPackedMap.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_IntegerList.hxx>
#include <TDataStd_NamedData.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDataStd_RealList.hxx>
#include <TDataStd_ReferenceArray.hxx>
#include <TDataStd_ReferenceList.hxx>
#include <TDataXtd_Triangulation.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_Iterator.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>

#include "editor/core/kernelfailure.h"

#include <TDataStd_AsciiString.hxx>
#include <TDataStd_Real.hxx>
#include <TDataXtd_Presentation.hxx>

#include <QtEndian>

#include <TDocStd_FormatVersion.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <sstream>

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedAttributeKindIsDescribed();
    void roundTrip_data();
    void roundTrip();
    void xmlFileNamesItsFormat();
    void newDocumentSavedAsBinaryReadsBack();
    void suffixRule_data();
    void suffixRule();
    void unreadableFileIsAFailure_data();
    void unreadableFileIsAFailure();
    void truncatedFileIsAFailure_data();
    void truncatedFileIsAFailure();
    void failedWriteKeepsOldFile();
    void negativeLabelStaysInXml();
    void sameFileOpensTwice();
    void tagsAreNotReusedAfterReopen();
    void reopenedDocumentUndoes();
    void shapeTablesOfEveryKindAreRead_data();
    void shapeTablesOfEveryKindAreRead();
    void sizedAttributesOfEveryKindAreRead_data();
    void sizedAttributesOfEveryKindAreRead();
    void textsReadBackOrAreRefused_data();
    void textsReadBackOrAreRefused();
    void textXmlCannotReadIsNotSavedAsXml();
    void realsReadBack_data();
    void realsReadBack();
    void textsOfEarlierXmlFilesReadAsWritten();
    void locationPowersAreBounded_data();
    void locationPowersAreBounded();
    void binaryLocationPowersAreBounded_data();
    void binaryLocationPowersAreBounded();
    void shapeRecordsOfEveryKindAreFollowed();
    void currentFormGeometryNestingIsBounded_data();
    void currentFormGeometryNestingIsBounded();
    void currentFormLocationsAreBounded_data();
    void currentFormLocationsAreBounded();
    void malformedShapeRecordsAreRefused_data();
    void malformedShapeRecordsAreRefused();
    void earlierFormSpoilsNoLaterSave();
    void earlierChainsAreComposed_data();
    void earlierChainsAreComposed();
    void shownBodiesAreMeshedAsTheViewerMeshesThem();
    void nonFiniteRealsAreRefused_data();
    void nonFiniteRealsAreRefused();
    void namedShapesReadBackAsWritten_data();
    void namedShapesReadBackAsWritten();
    void deeplyNestedShapesAreRefused_data();
    void deeplyNestedShapesAreRefused();
    void shapeRangesAndTolerancesAreChecked_data();
    void shapeRangesAndTolerancesAreChecked();
    void shapeNumbersAreCheckedInBothForms_data();
    void shapeNumbersAreCheckedInBothForms();
    void binaryAttributeNumbersAreChecked_data();
    void binaryAttributeNumbersAreChecked();
    void binaryHeaderCountsAreChecked_data();
    void binaryHeaderCountsAreChecked();
};

namespace {

// A compound holding every kind of curve, surface, polygon, triangulation and location the
// kernel writes into a shape table.
TopoDS_Shape shapesOfEveryKind()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const auto add = [&](const TopoDS_Shape &shape) { builder.Add(compound, shape); };
    gp_Trsf move;
    move.SetTranslation(gp_Vec(5, 5, 5));
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    add(box.Moved(TopLoc_Location(move)));
    add(box.Moved(TopLoc_Location(move).Powered(-2)));
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(2, 5).Shape();
    BRepLib::EncodeRegularity(cylinder);
    add(cylinder);
    add(BRepPrimAPI_MakeCone(5, 2, 10).Shape());
    add(BRepPrimAPI_MakeSphere(4).Shape());
    add(BRepPrimAPI_MakeTorus(10, 2).Shape());

    TColgp_Array1OfPnt points(1, 5);
    TColStd_Array1OfReal weights(1, 5);
    for (int i = 1; i <= 5; ++i) {
        points(i) = gp_Pnt(i, i * i % 3, i % 2);
        weights(i) = 1 + i * 0.1;
    }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities(1) = multiplicities(2) = 5;
    const Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(), 3);
    const Handle(Geom_Curve) curves[] = {
        new Geom_BezierCurve(points), new Geom_BezierCurve(points, weights),
        new Geom_BSplineCurve(points, knots, multiplicities, 4),
        new Geom_BSplineCurve(points, weights, knots, multiplicities, 4),
        new Geom_OffsetCurve(new Geom_TrimmedCurve(circle, 0, 1), 1, gp_Dir(0, 0, 1)),
        new Geom_TrimmedCurve(new Geom_Ellipse(gp_Ax2(), 5, 3), 0, 2),
        new Geom_TrimmedCurve(new Geom_Parabola(gp_Ax2(), 2), -1, 1),
        new Geom_TrimmedCurve(new Geom_Hyperbola(gp_Ax2(), 5, 3), -1, 1)};
    for (const Handle(Geom_Curve) &curve : curves)
        add(BRepBuilderAPI_MakeEdge(curve).Shape());

    TColgp_Array2OfPnt net(1, 3, 1, 4);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            net(i, j) = gp_Pnt(i, j, (i * j) % 2);
    TColStd_Array1OfReal vKnots(1, 2);
    vKnots(1) = 0;
    vKnots(2) = 1;
    TColStd_Array1OfInteger uMultiplicities(1, 2), vMultiplicities(1, 2);
    uMultiplicities(1) = uMultiplicities(2) = 3;
    vMultiplicities(1) = vMultiplicities(2) = 4;
    const Handle(Geom_Surface) bezier = new Geom_BezierSurface(net);
    const Handle(Geom_Curve) profile = new Geom_BezierCurve(points);
    const Handle(Geom_Surface) surfaces[] = {
        bezier, new Geom_OffsetSurface(bezier, 0.5),
        new Geom_BSplineSurface(net, knots, vKnots, uMultiplicities, vMultiplicities, 2, 3),
        new Geom_SurfaceOfLinearExtrusion(profile, gp_Dir(0, 0, 1)),
        new Geom_SurfaceOfRevolution(profile, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))),
        new Geom_RectangularTrimmedSurface(new Geom_Plane(gp_Pln()), 0.0, 1.0, 0.0, 2.0)};
    for (const Handle(Geom_Surface) &surface : surfaces) {
        Standard_Real u1, u2, v1, v2;
        surface->Bounds(u1, u2, v1, v2);
        add(BRepBuilderAPI_MakeFace(surface, u1, u2, v1, v2, 1e-6).Shape());
    }

    // Plane curves of the kinds the curves above do not give, on a face of their own.
    TColgp_Array1OfPnt2d flat(1, 4);
    for (int i = 1; i <= 4; ++i)
        flat(i) = gp_Pnt2d(i, i % 2);
    TColStd_Array1OfInteger flatMultiplicities(1, 2);
    flatMultiplicities(1) = flatMultiplicities(2) = 4;
    const Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln());
    const Handle(Geom2d_Curve) planeCurves[] = {
        new Geom2d_BezierCurve(flat), new Geom2d_BSplineCurve(flat, knots, flatMultiplicities, 3),
        new Geom2d_OffsetCurve(new Geom2d_TrimmedCurve(new Geom2d_BezierCurve(flat), 0, 0.5), 0.1)};
    for (const Handle(Geom2d_Curve) &curve : planeCurves) {
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, plane).Edge();
        BRepLib::BuildCurves3d(edge);
        add(edge);
    }

    // A face meshed by hand: its triangulation, a polygon of its edge on it, a polygon of
    // an edge in space.
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    TColgp_Array1OfPnt nodes(1, 4);
    nodes(1) = gp_Pnt(0, 0, 0);
    nodes(2) = gp_Pnt(1, 0, 0);
    nodes(3) = gp_Pnt(1, 1, 0);
    nodes(4) = gp_Pnt(0, 1, 0);
    TColgp_Array1OfPnt2d uv(1, 4);
    for (int i = 1; i <= 4; ++i)
        uv(i) = gp_Pnt2d(nodes(i).X(), nodes(i).Y());
    Poly_Array1OfTriangle triangles(1, 2);
    triangles(1) = Poly_Triangle(1, 2, 3);
    triangles(2) = Poly_Triangle(1, 3, 4);
    const Handle(Poly_Triangulation) mesh = new Poly_Triangulation(nodes, uv, triangles);
    builder.UpdateFace(square, mesh);
    TopExp_Explorer edges(square, TopAbs_EDGE);
    TColStd_Array1OfInteger onMesh(1, 2);
    onMesh(1) = 1;
    onMesh(2) = 2;
    builder.UpdateEdge(TopoDS::Edge(edges.Current()), new Poly_PolygonOnTriangulation(onMesh), mesh, TopLoc_Location());
    add(square);
    TopoDS_Edge ring = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), 3)).Edge();
    TColgp_Array1OfPnt polygon(1, 3);
    polygon(1) = gp_Pnt(0, 0, 0);
    polygon(2) = gp_Pnt(1, 0, 0);
    polygon(3) = gp_Pnt(1, 1, 0);
    TColStd_Array1OfReal parameters(1, 3);
    parameters(1) = 0;
    parameters(2) = 1;
    parameters(3) = 2;
    builder.UpdateEdge(ring, new Poly_Polygon3D(polygon, parameters));
    add(ring);
    return compound;
}

// The meshes of the faces: their deflection and numbers of nodes and triangles, and the
// nodes of the edges on them.
QString meshText(const TopoDS_Shape &shape)
{
    QStringList faces;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face &face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        if (mesh.IsNull()) {
            faces << QStringLiteral("none");
            continue;
        }
        QString text = QStringLiteral("%1 %2 %3").arg(mesh->Deflection()).arg(mesh->NbNodes()).arg(mesh->NbTriangles());
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const Handle(Poly_PolygonOnTriangulation) polygon =
                BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(edges.Current()), mesh, location);
            text += polygon.IsNull() ? QStringLiteral(" -") : QStringLiteral(" %1").arg(polygon->NbNodes());
        }
        faces << text;
    }
    return faces.join(QLatin1Char(';'));
}

} // namespace

// A refusal says what the damaged value is for, never the kernel's class: every kind of
// attribute the shipped models and examples hold has its Russian description.
void TestDocuments::everyShippedAttributeKindIsDescribed()
{
    brvtest::TestEnv env;
    QVERIFY(env.installShipped());
    QStringList files;
    for (const QString &folder : {env.rootDir() + QStringLiteral("/Модели"), env.appDir() + QStringLiteral("/Examples")}) {
        QDirIterator it(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    QVERIFY(files.size() > 5);
    QSet<QString> kinds;
    for (const QString &file : qAsConst(files)) {
        Handle(TDocStd_Document) document;
        openOcafDocument(document, file, XmlFormatType);
        QVERIFY2(!document.IsNull(), qPrintable(file));
        for (TDF_ChildIterator it(document->GetData()->Root(), Standard_True); it.More(); it.Next())
            for (TDF_AttributeIterator attributes(it.Value()); attributes.More(); attributes.Next())
                kinds << QString::fromLatin1(attributes.Value()->DynamicType()->Name());
        closeOcafDocument(document);
    }
    QVERIFY(kinds.contains(QStringLiteral("TNaming_NamedShape")));
    QStringList undescribed;
    for (const QString &kind : qAsConst(kinds)) {
        const QString text = documentcheck::attributeKindText(kind);
        if (text == QLatin1String("данные неизвестного вида") || text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            undescribed << kind;
    }
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QLatin1Char(' '))));
}

void TestDocuments::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("createdAs"); // the saved file takes the format of its suffix
    QTest::newRow("xml") << "Проект.xml" << BinaryFormatType;
    QTest::newRow("bin") << "Проект.bin" << XmlFormatType;
}

void TestDocuments::roundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(int, createdAs);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, createdAs);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    // The box carries the mesh the view made for it.
    const TopoDS_Shape meshed = objectShape(objectLabel(document->Main(), tags.box));
    BRepMesh_IncrementalMesh(meshed, 0.5, Standard_False, 0.5);
    const QString meshes = meshText(meshed);
    GProp_GProps mass;
    BRepGProp::VolumeProperties(meshed, mass);
    const double volume = mass.Mass();
    QVERIFY(volume > 0);
    const QStringList before = layoutfixture::dump(document->Main());
    QVERIFY(before.size() > 40);
    QCOMPARE(before.filter(" presentation ").size(), 1);

    const QString path = env.path(fileName);
    QString error;
    QVERIFY2(saveOcafDocument(document, path, &error), qPrintable(error));
    QCOMPARE(storageFormatType(document), formatTypeForFile(path));

    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    QCOMPARE(storageFormatType(reopened), formatTypeForFile(path));
    const QStringList after = layoutfixture::dump(reopened->Main());
    QCOMPARE(after, before);

    // The layout reads back through its accessors too.
    const TDF_Label root = reopened->Main();
    const TDF_Label box = objectLabel(root, tags.box);
    QCOMPARE(::objectName(box), QStringLiteral("Шкаф нижний"));
    BRepGProp::VolumeProperties(objectShape(box), mass);
    QCOMPARE(mass.Mass(), volume);
    // The binary file keeps the meshes, so that the view need not make them again.
    if (formatTypeForFile(path) == BinaryFormatType)
        QCOMPARE(meshText(objectShape(box)), meshes);
    QCOMPARE(driverName(box), QStringLiteral("Box"));
    int r = 0, g = 0, b = 0, material = -1;
    QVERIFY(objectColour(box, &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({190, 190, 190}));
    QVERIFY(materialNumber(box, &material));
    QCOMPARE(material, 14);
    const Appearance texture = readAppearance(box);
    QCOMPARE(texture.textureFile, QStringLiteral("текстуры/дуб.jpg"));
    QCOMPARE(texture.scaleX, 0.5);
    QCOMPARE(texture.scaleY, 1.0);
    QCOMPARE(texture.repeatY, 3.25);
    QVERIFY(texture.autoRepeat);
    QVERIFY(!texture.modulate);
    QCOMPARE(textureRotationDegrees(texture.rotation), 270);
    QCOMPARE(viewFilterCategory(box), 7);
    QCOMPARE(selectionMode(box), 2);
    QVERIFY(isPrototypeObject(box));
    QVERIFY(isHangingObject(box));
    QVERIFY(hasContactLines(box));
    const PrototypeString proto = PrototypeString::parse(prototypeString(box));
    QCOMPARE(proto.library, QStringLiteral("Кухни"));
    QCOMPARE(proto.protoId, 12);
    QCOMPARE(proto.parameters.size(), 2);
    QCOMPARE(proto.parameters[1].value, QStringLiteral("Белый"));
    const QVector<UserAttribute> attributes = userAttributes(box);
    QCOMPARE(attributes.size(), 4);
    QCOMPARE(attributes[0].name, QStringLiteral("Артикул"));
    QCOMPARE(attributes[0].value, QVariant(QStringLiteral("ШН-600")));
    QCOMPARE(attributes[1].value, QVariant(1234.5));
    QCOMPARE(attributes[2].value, QVariant(3));
    QVERIFY(!attributes[3].value.isValid());
    QCOMPARE(objectShape(box).Location().Transformation().TranslationPart().Z(), 30.0);

    const TDF_Label outer = objectLabel(root, tags.outer);
    QVERIFY(isRoomGroup(outer));
    int level = 0;
    QVERIFY(roomValue(outer, 3, &level));
    QCOMPARE(level, 2100);
    QVector<int> tree;
    collectGroupTree(objectLabel(root, tags.point), tree, true);
    QCOMPARE(tree, QVector<int>({tags.box, tags.point, tags.line, tags.outer, tags.inner}));
    QCOMPARE(::objectName(objectLabel(root, tags.inner)), QStringLiteral("Внутренняя группа"));
    closeOcafDocument(reopened);
    closeOcafDocument(document);
    QVERIFY(document.IsNull());
}

void TestDocuments::xmlFileNamesItsFormat()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path("doc.xml");
    QVERIFY(saveOcafDocument(document, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(4096);
    QVERIFY2(head.contains("format=\"XmlDoc\""), head.constData());
    closeOcafDocument(document);
}

void TestDocuments::newDocumentSavedAsBinaryReadsBack()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    QCOMPARE(storageFormatType(document), XmlFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label box = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectShape(box, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    const QString path = env.path("new.bin");
    QVERIFY(saveOcafDocument(document, path));
    QCOMPARE(storageFormatType(document), BinaryFormatType);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.read(64).contains("<?xml"));
    file.close();
    // The XML reader refuses the binary file, the binary reader takes it.
    Handle(TDocStd_Document) wrong;
    openOcafDocument(wrong, path, XmlFormatType);
    QVERIFY(wrong.IsNull());
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, BinaryFormatType);
    QVERIFY(!reopened.IsNull());
    QVERIFY(!objectShape(objectLabel(reopened->Main(), box.Tag())).IsNull());
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::suffixRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("bin") << "a.bin" << BinaryFormatType;
    QTest::newRow("xml") << "a.xml" << XmlFormatType;
    QTest::newRow("capital BIN") << "a.BIN" << BinaryFormatType;
    QTest::newRow("no suffix") << "a" << XmlFormatType;
}

void TestDocuments::suffixRule()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(formatTypeForFile(name), format);
}

void TestDocuments::unreadableFileIsAFailure_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("format");
    QTest::newRow("missing xml") << QByteArray() << XmlFormatType;
    QTest::newRow("missing bin") << QByteArray() << BinaryFormatType;
    QTest::newRow("garbage xml") << QByteArray("<?xml version=\"1.0\"?><nonsense") << XmlFormatType;
    QTest::newRow("garbage bin") << QByteArray("not a binary document at all") << BinaryFormatType;
}

void TestDocuments::unreadableFileIsAFailure()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, format);
    brvtest::TestEnv env;
    const QString path = env.path("broken.doc");
    if (!contents.isEmpty())
        QVERIFY(env.writeFile("broken.doc", contents));
    Handle(TDocStd_Document) document;
    QString error;
    openOcafDocument(document, path, format, &error);
    QVERIFY(document.IsNull());
    QVERIFY(!error.isEmpty());
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

void TestDocuments::truncatedFileIsAFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("xml") << "cut.xml";
    QTest::newRow("bin") << "cut.bin";
}

void TestDocuments::truncatedFileIsAFailure()
{
    QFETCH(QString, fileName);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path(fileName);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    QVERIFY(reopened.IsNull());
    QVERIFY(!error.isEmpty());
}

void TestDocuments::failedWriteKeepsOldFile()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    QString error;
    QVERIFY(!saveOcafDocument(document, env.path("no/such/folder/doc.xml"), &error));
    QCOMPARE(error, QStringLiteral("папка не найдена"));

    // A good file is replaced whole; no temporary file is left beside it.
    const QString path = env.path("doc.xml");
    QVERIFY(env.writeFile("doc.xml", "old"));
    QVERIFY(saveOcafDocument(document, path));
    QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.xml"});
    closeOcafDocument(document);
}

// An XML file may hold a label of negative number (written by earlier versions as a user
// attribute's position): it stays readable, and the binary format, which could not read
// it back, refuses it before anything is written.
void TestDocuments::negativeLabelStaysInXml()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label group = newObjectLabel(document->Main(), QStringLiteral("Group"));
    const int groupTag = group.Tag();
    setTextAt(group, {ObjectPath::Attributes, -3}, QStringLiteral("a"));
    const QString xml = env.path("neg.xml");
    QVERIFY(saveOcafDocument(document, xml));
    closeOcafDocument(document);
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, xml, XmlFormatType, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const QString bin = env.path("neg.bin");
    QVERIFY(env.writeFile("neg.bin", "old"));
    QVERIFY(!saveOcafDocument(reopened, bin, &error));
    QCOMPARE(error, QStringLiteral("метку 0:1:%1:4:-3 с отрицательным номером не прочесть из файла .bin, "
                                   "сохраните документ в формате XML").arg(groupTag));
    QFile old(bin);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    closeOcafDocument(reopened);
}

void TestDocuments::sameFileOpensTwice()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path("twice.xml");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) first, second;
    openOcafDocument(first, path, XmlFormatType);
    openOcafDocument(second, path, XmlFormatType);
    QVERIFY(!first.IsNull());
    QVERIFY(!second.IsNull());
    QVERIFY(first != second);
    closeOcafDocument(first);
    closeOcafDocument(second);
    closeOcafDocument(document);
}

void TestDocuments::tagsAreNotReusedAfterReopen()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, BinaryFormatType);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    const QString path = env.path("tags.bin");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, BinaryFormatType);
    QVERIFY(!reopened.IsNull());
    const TDF_Label next = newObjectLabel(reopened->Main(), QStringLiteral("Point"));
    QVERIFY(next.Tag() > tags.outer + 1); // the deleted object's tag stays taken
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::reopenedDocumentUndoes()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    const QString path = env.path("undo.xml");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, XmlFormatType);
    QVERIFY(!reopened.IsNull());
    reopened->SetUndoLimit(10);
    const QStringList before = layoutfixture::dump(reopened->Main());
    reopened->NewCommand();
    forgetObject(objectLabel(reopened->Main(), tags.box));
    newObjectLabel(reopened->Main(), QStringLiteral("Point"));
    reopened->CommitCommand();
    QVERIFY(layoutfixture::dump(reopened->Main()) != before);
    QVERIFY(reopened->Undo());
    QCOMPARE(layoutfixture::dump(reopened->Main()), before);
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::shapeTablesOfEveryKindAreRead_data()
{
    QTest::addColumn<int>("version"); // 0: the table of an XML document, -1: a binary document
    QTest::newRow("first version") << 1;
    QTest::newRow("second version") << 2;
    QTest::newRow("third version") << 3;
    QTest::newRow("xml document") << 0;
    QTest::newRow("binary document") << -1;
}

// Every table the kernel writes passes the look-through of a document file, and a document
// holding one reopens whole from either format.
void TestDocuments::shapeTablesOfEveryKindAreRead()
{
    QFETCH(int, version);
    const TopoDS_Shape shape = shapesOfEveryKind();
    if (version > 0) {
        BRepTools_ShapeSet table;
        table.SetFormatNb(version);
        table.Add(shape);
        std::ostringstream stream;
        table.Write(stream);
        qint64 shapes = 0;
        const QByteArray text = QByteArray::fromStdString(stream.str());
        for (const char *section : {"\nPolygon3D 1\n", "\nPolygonOnTriangulations 1\n", "\nTriangulations 1\n"})
            QVERIFY2(text.contains(section), section);
        QCOMPARE(documentcheck::checkShapeText(text, &shapes), QString());
        QCOMPARE(shapes, qint64(table.NbShapes()));
        return;
    }
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    const TDocStd_FormatTypes format = version < 0 ? BinaryFormatType : XmlFormatType;
    newOcafDocument(document, format);
    prepareObjectRoot(document->Main());
    const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Compound"));
    const int tag = object.Tag();
    // Moved as a whole, so that the object's shape names a location of the table.
    gp_Trsf move;
    move.SetTranslation(gp_Vec(1, 2, 3));
    setObjectShape(object, shape.Moved(TopLoc_Location(move)));
    const QString path = env.path(version < 0 ? "shapes.bin" : "shapes.xml");
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, format, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const TopoDS_Shape read = objectShape(objectLabel(reopened->Main(), tag));
    QVERIFY(!read.IsNull());
    QCOMPARE(read.NbChildren(), shape.NbChildren());
    QVERIFY(read.Location().Transformation().TranslationPart().IsEqual(gp_XYZ(1, 2, 3), 1e-9));
    closeOcafDocument(reopened);
}

void TestDocuments::sizedAttributesOfEveryKindAreRead_data()
{
    QTest::addColumn<TDocStd_FormatTypes>("format");
    QTest::newRow("bin") << BinaryFormatType;
    QTest::newRow("xml") << XmlFormatType;
}

// Attributes whose sizes the readers check against the file, each at its smallest per
// element (empty strings, short references, truth values packed in bits), reopen whole.
void TestDocuments::sizedAttributesOfEveryKindAreRead()
{
    QFETCH(TDocStd_FormatTypes, format);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, format);
    const TDF_Label root = document->Main();
    const int n = 1000;
    int tag = 0;
    TDataStd_IntegerArray::Set(root.FindChild(++tag), 1, n);
    TDataStd_RealArray::Set(root.FindChild(++tag), -n + 1, 0);
    TDataStd_ByteArray::Set(root.FindChild(++tag), 1, n);
    TDataStd_BooleanArray::Set(root.FindChild(++tag), 1, n);
    TDataStd_ExtStringArray::Set(root.FindChild(++tag), 1, n);
    const Handle(TDataStd_ReferenceArray) references = TDataStd_ReferenceArray::Set(root.FindChild(++tag), 1, n);
    const Handle(TDataStd_IntegerList) integers = TDataStd_IntegerList::Set(root.FindChild(++tag));
    const Handle(TDataStd_RealList) reals = TDataStd_RealList::Set(root.FindChild(++tag));
    const Handle(TDataStd_BooleanList) truths = TDataStd_BooleanList::Set(root.FindChild(++tag));
    const Handle(TDataStd_ExtStringList) strings = TDataStd_ExtStringList::Set(root.FindChild(++tag));
    const Handle(TDataStd_ReferenceList) referenceList = TDataStd_ReferenceList::Set(root.FindChild(++tag));
    for (int i = 1; i <= n; ++i) {
        integers->Append(i);
        reals->Append(i);
        truths->Append(i % 2);
        strings->Append(TCollection_ExtendedString());
        referenceList->Append(root.FindChild(1));
        references->SetValue(i, root.FindChild(2));
    }
    const Handle(TColStd_HArray1OfInteger) named = new TColStd_HArray1OfInteger(1, n, 0);
    const Handle(TDataStd_NamedData) namedData = TDataStd_NamedData::Set(root.FindChild(++tag));
    namedData->SetArrayOfIntegers(TCollection_ExtendedString("целые 1000"), named);
    namedData->SetArrayOfReals(TCollection_ExtendedString("числа"), new TColStd_HArray1OfReal(1, n, 0.0));
    namedData->SetString(TCollection_ExtendedString("строка 1000"), TCollection_ExtendedString("x"));
    const Handle(TDataStd_IntPackedMap) numbers = TDataStd_IntPackedMap::Set(root.FindChild(++tag));
    for (int i = 1; i <= n; ++i)
        numbers->Add(i * 7);
    for (const bool surfaceCoordinates : {false, true}) {
        const Handle(Poly_Triangulation) mesh = new Poly_Triangulation(n, n - 2, surfaceCoordinates);
        for (int i = 1; i <= n; ++i) {
            mesh->SetNode(i, gp_Pnt(i, i % 7, 0));
            // Surface coordinates are left unset by the mesh, whatever memory held.
            if (surfaceCoordinates)
                mesh->SetUVNode(i, gp_Pnt2d(i, i % 7));
        }
        for (int i = 1; i <= n - 2; ++i)
            mesh->SetTriangle(i, Poly_Triangle(i, i + 1, i + 2));
        TDataXtd_Triangulation::Set(root.FindChild(++tag), mesh);
    }
    const QString path = env.path(format == BinaryFormatType ? "sized.bin" : "sized.xml");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, format, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    QCOMPARE(layoutfixture::dump(reopened->Main()), layoutfixture::dump(document->Main()));
    const auto kinds = [](const TDF_Label &label) {
        QStringList names;
        for (TDF_ChildIterator child(label); child.More(); child.Next())
            for (TDF_AttributeIterator it(child.Value()); it.More(); it.Next())
                names << QStringLiteral("%1 %2").arg(child.Value().Tag()).arg(it.Value()->DynamicType()->Name());
        return names;
    };
    QCOMPARE(kinds(reopened->Main()), kinds(document->Main()));
    QCOMPARE(kinds(reopened->Main()).size(), tag);
    Handle(TDataXtd_Triangulation) mesh;
    QVERIFY(reopened->Main().FindChild(tag).FindAttribute(TDataXtd_Triangulation::GetID(), mesh));
    QCOMPARE(mesh->NbTriangles(), n - 2);
    Handle(TDataStd_ExtStringList) stringsRead;
    QVERIFY(reopened->Main().FindChild(10).FindAttribute(TDataStd_ExtStringList::GetID(), stringsRead));
    QCOMPARE(stringsRead->Extent(), n);
    closeOcafDocument(reopened);
    closeOcafDocument(document);
    if (format != BinaryFormatType)
        return;
    // A mesh declaring more nodes than the file holds is refused before it is allocated.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int counts = bytes.indexOf(QByteArray::fromHex("e8030000e6030000"));
    QVERIFY(counts > 0);
    qToLittleEndian<qint32>(200000000, bytes.data() + counts);
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    openOcafDocument(reopened, path, format, &error);
    QVERIFY(reopened.IsNull());
    QCOMPARE(error, QStringLiteral("объявлено 200000998 элементов, больше, чем вмещает файл; данные: сетка треугольников (поверхность модели)"));
}

namespace {

// A document of one named object, saved to a file of the format; the object's label.
TDF_Label oneObject(Handle(TDocStd_Document) &document, const TDocStd_FormatTypes &format)
{
    newOcafDocument(document, format);
    prepareObjectRoot(document->Main());
    const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectShape(object, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    return object;
}

// The document saved to the file (named for its format) and read back; a null handle with
// the reason when it was not.
Handle(TDocStd_Document) savedAndReopened(Handle(TDocStd_Document) &document, const QString &path, QString *error)
{
    const bool saved = saveOcafDocument(document, path, error);
    closeOcafDocument(document);
    Handle(TDocStd_Document) reopened;
    if (saved)
        openOcafDocument(reopened, path, formatTypeForFile(path), error);
    return reopened;
}

QString reopenError(const QString &path)
{
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    if (!reopened.IsNull()) {
        closeOcafDocument(reopened);
        return QString();
    }
    return error.isEmpty() ? QStringLiteral("?") : error;
}

TopLoc_Location shifted(double x, double y)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(x, y, 0));
    return TopLoc_Location(shift);
}

// Saves a binary document of the current form whose one object is a compound of a box under
// each of the locations.
bool saveLocatedBoxes(const QString &path, std::initializer_list<TopLoc_Location> locations)
{
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, BinaryFormatType);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    for (const TopLoc_Location &location : locations)
        builder.Add(compound, box.Located(location));
    setObjectShape(object, compound);
    const bool saved = saveOcafDocument(document, path);
    closeOcafDocument(document);
    return saved;
}

} // namespace

void TestDocuments::textsReadBackOrAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // empty: kept and read back from both formats
    QTest::newRow("tab, line feed, carriage return") << QStringLiteral("a\tb\nc\rd") << QString();
    QTest::newRow("Cyrillic and a pair of surrogates") << QStringLiteral("Шкаф 😀 ©") << QString();
    QTest::newRow("delete and next line") << QString::fromUtf16(u"a\x7f\x85\x2028z") << QString();
    // What the kernel's XML reader took otherwise: the blanks a text begins with, and digits
    // it cut to 32 bits.
    QTest::newRow("leading blank") << QStringLiteral(" Кухня") << QString();
    QTest::newRow("leading tab, line feed, carriage return") << QStringLiteral("\t\n\r\nШкаф") << QString();
    QTest::newRow("blanks alone") << QStringLiteral("   ") << QString();
    QTest::newRow("ten digits past 32 bits") << QStringLiteral("8912345678") << QString();
    QTest::newRow("2 to the 32") << QStringLiteral("4294967296") << QString();
    QTest::newRow("blank and digits past 32 bits") << QStringLiteral(" 4294967296") << QString();
    QTest::newRow("digits within 32 bits") << QStringLiteral("-2147483648") << QString();
    QTest::newRow("digits past 32 bits and a line end") << QStringLiteral("8912345678\r\n") << QString();
    QTest::newRow("U+0001") << QStringLiteral("a\x01") << QStringLiteral("управляющий символ U+0001 (знак 2)");
    QTest::newRow("U+000B") << QStringLiteral("\x0b") << QStringLiteral("управляющий символ U+000B (знак 1)");
    QTest::newRow("U+001F") << QStringLiteral("ab\x1f") << QStringLiteral("управляющий символ U+001F (знак 3)");
    QTest::newRow("U+0000") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("управляющий символ U+0000 (знак 2)");
    QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD800") << QStringLiteral("половина суррогатной пары U+D800");
    QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDC00z") << QStringLiteral("половина суррогатной пары U+DC00");
    QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << QStringLiteral("U+FFFE (знак 1) не символ текста");
    QTest::newRow("U+FFFF") << QString::fromUtf16(u"x\xFFFF") << QStringLiteral("U+FFFF (знак 2) не символ текста");
}

// What a document may hold it writes so that both formats read it back; what it cannot
// write is refused when it is given, before anything is written.
void TestDocuments::textsReadBackOrAreRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    brvtest::TestEnv env;
    for (const char *suffix : {"xml", "bin"}) {
        const QString path = env.path(QStringLiteral("names.") + QLatin1String(suffix));
        Handle(TDocStd_Document) document;
        const TDF_Label object = oneObject(document, formatTypeForFile(path));
        const int tag = object.Tag();
        QString refusal;
        try {
            ::setObjectName(object, text);
        } catch (const RefusedCall &refused) {
            refusal = refused.text();
        }
        if (!reason.isEmpty()) {
            QVERIFY2(refusal.startsWith(QStringLiteral("Текст «")) && refusal.contains(reason), qPrintable(refusal));
            const TDF_Label name = objectChild(object, {ObjectPath::Properties, ObjectPath::Name}, false);
            QVERIFY(name.IsNull() || !name.IsAttribute(TDataStd_AsciiString::GetID()));
            closeOcafDocument(document);
            continue;
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QString error;
        Handle(TDocStd_Document) reopened = savedAndReopened(document, path, &error);
        QVERIFY2(!reopened.IsNull(), qPrintable(error));
        QCOMPARE(::objectName(objectLabel(reopened->Main(), tag)), text);
        closeOcafDocument(reopened);
    }
}

void TestDocuments::realsReadBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("read"); // what both forms read back
    QTest::newRow("2 to the 31") << 2147483648.0 << 2147483648.0;
    QTest::newRow("ten thousand millions") << 1e10 << 1e10;
    QTest::newRow("negative past 32 bits") << -98765432109.0 << -98765432109.0;
    QTest::newRow("2 to the 53") << 9007199254740992.0 << 9007199254740992.0;
    QTest::newRow("1e17, written with an exponent") << 1e17 << 1e17;
    QTest::newRow("a tenth") << 0.1 << 0.1;
    QTest::newRow("largest") << std::numeric_limits<double>::max() << std::numeric_limits<double>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << std::numeric_limits<double>::min();
    // The XML reader refuses a number closer to 0, and the whole document with it.
    QTest::newRow("below the smallest normal") << 1e-310 << 0.0;
}

// Reals of the layout, alone and in arrays of one and of several, read back from both forms.
void TestDocuments::realsReadBack()
{
    QFETCH(double, value);
    QFETCH(double, read);
    brvtest::TestEnv env;
    for (const char *suffix : {"xml", "bin"}) {
        const QString path = env.path(QStringLiteral("reals.") + QLatin1String(suffix));
        Handle(TDocStd_Document) document;
        const TDF_Label object = oneObject(document, formatTypeForFile(path));
        setRealAt(object, {4, 3, 0}, value);
        setRealArrayAt(object, {4, 4}, {value});
        setRealArrayAt(object, {4, 5}, {value, value});
        const int tag = object.Tag();
        QString error;
        Handle(TDocStd_Document) reopened = savedAndReopened(document, path, &error);
        QVERIFY2(!reopened.IsNull(), qPrintable(error));
        const TDF_Label again = objectLabel(reopened->Main(), tag);
        double single = -1;
        QVector<double> one, two;
        QVERIFY(realAt(again, {4, 3, 0}, &single) && realArrayAt(again, {4, 4}, &one) && realArrayAt(again, {4, 5}, &two));
        QCOMPARE(single, read);
        QCOMPARE(one, QVector<double>{read});
        QCOMPARE(two, (QVector<double>{read, read}));
        closeOcafDocument(reopened);
    }
}

// Files written before the blanks a text begins with were written as references (as they
// stand) read as they were written: the check reads them as the file holds them.
void TestDocuments::textsOfEarlierXmlFilesReadAsWritten()
{
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("earlier.xml"));
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, XmlFormatType);
    const QStringList texts = {QStringLiteral(" Кухня"), QStringLiteral("\tШкаф\r\nкупе"), QStringLiteral("  "),
                               QStringLiteral("8912345678"), QStringLiteral("Полка ")};
    for (int i = 0; i < texts.size(); ++i)
        setTextAt(object, {4, 3 + i, 0}, texts.at(i));
    setRealAt(object, {4, 9, 0}, 1e10);
    QVERIFY(saveOcafDocument(document, path));
    const int tag = object.Tag();
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.contains("&#x20;&#xd0;") && bytes.contains("&#x9;"));
    bytes.replace("&#x20;", " ").replace("&#x9;", "\t");
    QVERIFY(env.writeFile(QStringLiteral("earlier.xml"), bytes));
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, XmlFormatType, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const TDF_Label again = objectLabel(reopened->Main(), tag);
    for (int i = 0; i < texts.size(); ++i) {
        QString text;
        QVERIFY(textAt(again, {4, 3 + i, 0}, &text));
        QCOMPARE(text, texts.at(i));
    }
    double real = 0;
    QVERIFY(realAt(again, {4, 9, 0}, &real));
    QCOMPARE(real, 1e10);
    closeOcafDocument(reopened);
}

// A binary file may hold a text the XML format cannot write so that it reads back (written
// by another program): it opens, saves as binary, and a save as XML is refused, the old
// file kept.
void TestDocuments::textXmlCannotReadIsNotSavedAsXml()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, BinaryFormatType);
    const int tag = object.Tag();
    TDataStd_AsciiString::Set(objectChild(object, {ObjectPath::Properties, ObjectPath::Name}, true),
                              TCollection_AsciiString("a\x01z"));
    const QString bin = env.path("control.bin");
    QVERIFY(saveOcafDocument(document, bin));
    closeOcafDocument(document);
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, bin, BinaryFormatType, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    QCOMPARE(::objectName(objectLabel(reopened->Main(), tag)), QStringLiteral("a\x01z"));
    QVERIFY(env.writeFile("control.xml", "old"));
    QVERIFY(!saveOcafDocument(reopened, env.path("control.xml"), &error));
    QCOMPARE(error, QStringLiteral("текст метки 0:1:%1:0:0: управляющий символ U+0001 (знак 2) в документе не хранится; "
                                   "такой текст не прочесть из файла XML, сохраните документ в формате .bin или исправьте текст")
                        .arg(tag));
    QFile old(env.path("control.xml"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QVERIFY(saveOcafDocument(reopened, bin));
    closeOcafDocument(reopened);
}

void TestDocuments::locationPowersAreBounded_data()
{
    QTest::addColumn<QByteArray>("locations"); // after two elementary ones and their product (3)
    QTest::addColumn<QString>("reason");
    QTest::newRow("powers of one and two") << QByteArray("2  1 2 2 -1 0\n2  3 1 4 2 0\n") << QString();
    QTest::newRow("a product to the 500th") << QByteArray("2  3 500 0\n") << QString();
    QTest::newRow("one factor to the 1000th") << QByteArray("2  1 -1000 0\n") << QString();
    QTest::newRow("a product to the 501st") << QByteArray("2  3 501 0\n") << QString();
    QTest::newRow("power 30000") << QByteArray("2  3 30000 0\n")
                                 << QStringLiteral("положение 3 возведено в степень 30000, допустимо не больше 1000 по модулю");
    QTest::newRow("power -5000") << QByteArray("2  3 -5000 0\n")
                                 << QStringLiteral("положение 3 возведено в степень -5000, допустимо не больше 1000 по модулю");
    QTest::newRow("smallest 32-bit power") << QByteArray("2  1 -2147483648 0\n")
                                           << QStringLiteral("положение 1 возведено в степень -2147483648");
    QTest::newRow("products of products")
        << QByteArray("2  3 1 3 1 0\n2  4 1 4 1 0\n2  5 1 5 1 0\n2  6 1 6 1 0\n2  7 1 7 1 0\n"
                      "2  8 1 8 1 0\n2  9 1 9 1 0\n2  10 1 10 1 0\n2  11 1 11 1 0\n2  12 1 12 1 0\n2  13 1 13 1 0\n")
        << QString();
    QTest::newRow("products of products past 5000 factors")
        << QByteArray("2  3 1 3 1 0\n2  4 1 4 1 0\n2  5 1 5 1 0\n2  6 1 6 1 0\n2  7 1 7 1 0\n"
                      "2  8 1 8 1 0\n2  9 1 9 1 0\n2  10 1 10 1 0\n2  11 1 11 1 0\n2  12 1 12 1 0\n2  13 1 13 1 0\n"
                      "2  14 1 14 1 0\n")
        << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "2  3 450 0\n";
    QTest::newRow("many powers of a product")
        << many << QStringLiteral("положения таблицы составлены из слишком многих степеней произведений");
    // Earlier builds wrote a chain of elementary factors, one for every move.
    const auto chain = [](int factors) {
        QByteArray line = "2 ";
        for (int i = 0; i < factors; ++i)
            line += i % 2 ? " 2 1" : " 1 1";
        return line + " 0\n";
    };
    QTest::newRow("a chain of 1001 factors") << chain(1001) << QString();
    QTest::newRow("a chain of 5001 factors") << chain(5001) << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    QTest::newRow("many long chains") << chain(4500) + chain(4500) + chain(4500)
                                      << QStringLiteral("положения объектов составлены из слишком длинных цепочек множителей");
    // A chain nested as each location the product of the one before and one more factor,
    // the two factors taking turns (so that no powers merge): each keeps a copy of the one
    // before, the table's factors together bound it.
    const auto nested = [](int factors) {
        QByteArray lines;
        for (int i = 3; i < factors; ++i)
            lines += "2  " + QByteArray::number(i) + " 1 " + QByteArray::number(i % 2 + 1) + " 1 0\n";
        return lines;
    };
    QTest::newRow("a nested chain of 1000 factors") << nested(1001) << QString();
    QTest::newRow("a nested chain of 2500 factors")
        << nested(2501) << QStringLiteral("положения объектов составлены из слишком длинных цепочек: вместе больше 1000000 множителей");
}

// The kernel raises a product of locations to a power by recursion, at a cost of the
// power's square: powers, factors and the work of a table are bounded before it reads one.
void TestDocuments::locationPowersAreBounded()
{
    QFETCH(QByteArray, locations);
    QFETCH(QString, reason);
    const int count = 3 + locations.count('\n');
    const QByteArray table = "CASCADE Topology V1, (c) Matra-Datavision\nLocations " + QByteArray::number(count)
                             + "\n1\n 1 0 0 0\n 0 1 0 1\n 0 0 1 0\n1\n 1 0 0 1\n 0 1 0 0\n 0 0 1 0\n2  1 1 2 1 0\n" + locations
                             + "Curve2ds 0\nCurves 0\nPolygon3D 0\nPolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n"
                               "TShapes 0\n";
    const QString error = documentcheck::checkShapeText(table);
    if (!reason.isEmpty()) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // What passes, the kernel reads: the locations the table declares and no shape.
    std::istringstream stream(table.toStdString());
    BRepTools_ShapeSet set;
    set.Read(stream);
    QCOMPARE(set.NbShapes(), 0);
}

void TestDocuments::binaryLocationPowersAreBounded_data()
{
    QTest::addColumn<qint32>("power");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a product squared") << qint32(2) << QString();
    QTest::newRow("a product to the 30000th")
        << qint32(30000) << QStringLiteral("положение 3 возведено в степень 30000, допустимо не больше 1000 по модулю");
    QTest::newRow("a product to the -5000th")
        << qint32(-5000) << QStringLiteral("положение 3 возведено в степень -5000, допустимо не больше 1000 по модулю");
    QTest::newRow("a product to the 600th") << qint32(600) << QString();
}

// A binary file of the form that keeps its shapes in a section of their own (files written
// before the shapes were kept with their attributes) has its location table counted as the
// text format's is, before the kernel reads it.
void TestDocuments::binaryLocationPowersAreBounded()
{
    QFETCH(qint32, power);
    QFETCH(QString, reason);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) current;
    oneObject(current, BinaryFormatType);
    QVERIFY(saveOcafDocument(current, env.path("current.bin")));
    closeOcafDocument(current);
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, BinaryFormatType);
    document->ChangeStorageFormatVersion(TDocStd_FormatVersion_VERSION_11);
    gp_Trsf along, across;
    along.SetTranslation(gp_Vec(1, 0, 0));
    across.SetTranslation(gp_Vec(0, 1, 0));
    const TopLoc_Location first(along), second(across);
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    builder.Add(both, box.Located(first * second));
    builder.Add(both, box.Located(first.Powered(5)));
    setObjectShape(object, both);
    const QString path = env.path("locations.bin");
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    // The table: two elementary locations, their product (3), the first to the fifth (4),
    // which becomes the product to the power given.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int table = bytes.indexOf("Locations 4\n");
    QVERIFY(table > 0);
    const int third = table + 12 + 2 * 97, fourth = third + 21;
    QCOMPARE(bytes.at(third), char(2));
    QCOMPARE(bytes.at(fourth), char(2));
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + fourth + 5), 5);
    qToLittleEndian<qint32>(3, bytes.data() + fourth + 1);
    qToLittleEndian<qint32>(power, bytes.data() + fourth + 5);
    file.seek(0);
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    const QString error = reopenError(path);
    if (reason.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QCOMPARE(error, QStringLiteral("геометрия объектов повреждена: ") + reason);
    // A file of the current form reads after it.
    const QString later = reopenError(env.path("current.bin"));
    QVERIFY2(later.isEmpty(), qPrintable(later));
}

// The records of every kind of shape, curve, surface, polygon, mesh and location the
// kernel's writer of the current form writes are followed to their end, the second time as
// references to the first.
void TestDocuments::shapeRecordsOfEveryKindAreFollowed()
{
    // With a vertex on a curve, on a curve of a surface and on a surface.
    BRep_Builder builder;
    TopoDS_Compound shapes;
    builder.MakeCompound(shapes);
    builder.Add(shapes, shapesOfEveryKind());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current());
    TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(0.5, 0, 0)).Vertex();
    builder.UpdateVertex(vertex, 0.5, edge, 1e-7);
    builder.UpdateVertex(vertex, 0.5, edge, face, 1e-7);
    builder.UpdateVertex(vertex, 0.5, 0.0, face, 1e-7);
    builder.Add(shapes, face);
    builder.Add(shapes, vertex);
    for (const bool meshes : {false, true}) {
        std::ostringstream out;
        BinTools_ShapeWriter writer;
        writer.SetWithTriangles(meshes);
        writer.SetWithNormals(meshes);
        writer.Write(shapes, out);
        const std::streamoff first = out.tellp();
        writer.Write(shapes.Moved(TopLoc_Location(gp_Trsf())), out);
        const std::string bytes = out.str();
        std::istringstream in(bytes);
        documentcheck::ShapeRecords records;
        QCOMPARE(records.checkShape(in), QString());
        QVERIFY(records.followed());
        QCOMPARE(std::streamoff(in.tellg()), first);
        QCOMPARE(records.checkShape(in), QString());
        QVERIFY(records.followed());
        QCOMPARE(std::size_t(in.tellg()), bytes.size());
    }
}

void TestDocuments::currentFormGeometryNestingIsBounded_data()
{
    QTest::addColumn<bool>("surface");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("reason");
    QTest::newRow("curves 32 deep") << false << 32 << QString();
    QTest::newRow("curves 33 deep") << false << 33 << QStringLiteral("кривые вложены слишком глубоко");
    QTest::newRow("curves 100000 deep") << false << 100000 << QStringLiteral("кривые вложены слишком глубоко");
    QTest::newRow("surfaces 32 deep") << true << 32 << QString();
    QTest::newRow("surfaces 33 deep") << true << 33 << QStringLiteral("поверхности вложены слишком глубоко");
    QTest::newRow("surfaces 100000 deep") << true << 100000 << QStringLiteral("поверхности вложены слишком глубоко");
}

// Trimmed and offset curves and surfaces hold their basis within them, and the kernel reads
// them recursively: in the records of an edge on a curve or a face on a surface (the kernel
// makes no such nesting itself, it takes the basis of a basis) they nest as deep as the text
// form allows.
void TestDocuments::currentFormGeometryNestingIsBounded()
{
    QFETCH(bool, surface);
    QFETCH(int, depth);
    QFETCH(QString, reason);
    const auto real = [](double value) {
        QByteArray bytes(8, 0);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray placement = real(0) + real(0) + real(0) + real(0) + real(0) + real(1); // a point and a direction
    QByteArray record;
    if (surface) {
        // A face: no natural restriction, its tolerance, the surface, no location, no mesh.
        record = QByteArray::fromHex("d80700") + real(1e-7) + QByteArray::fromHex("0d");
        for (int level = 0; level < depth; ++level)
            record += level % 2 ? QByteArray::fromHex("0b") + real(0.1) // offset
                                : QByteArray::fromHex("0a") + real(0) + real(1) + real(0) + real(1); // trimmed
        record += QByteArray::fromHex("01") + placement + real(1) + real(0) + real(0) + real(0) + real(1) + real(0); // plane
        record += QByteArray::fromHex("0700");
    } else {
        // An edge: its tolerance, flags, a curve of its own, no location, its range.
        record = QByteArray::fromHex("e007") + real(1e-7) + QByteArray::fromHex("030109");
        for (int level = 0; level < depth; ++level)
            record += level % 2 ? QByteArray::fromHex("09") + real(0.1) + real(0) + real(0) + real(1) // offset
                                : QByteArray::fromHex("08") + real(0) + real(1); // trimmed
        record += QByteArray::fromHex("01") + placement + QByteArray::fromHex("07") + real(0) + real(1) + QByteArray::fromHex("00");
    }
    record += QByteArray::fromHex("0ac7"); // the flags, no sub-shapes
    std::istringstream in(record.toStdString());
    documentcheck::ShapeRecords records;
    const QString error = records.checkShape(in);
    if (reason.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(records.followed());
        QCOMPARE(qint64(in.tellg()), qint64(record.size()));
    } else {
        QCOMPARE(error, QStringLiteral("геометрия объектов повреждена: ") + reason);
    }
}

void TestDocuments::currentFormLocationsAreBounded_data()
{
    QTest::addColumn<int>("chain");    // factors of the second location written, 0: a power of one
    QTest::addColumn<qint32>("power"); // written in place of that power of five
    QTest::addColumn<bool>("product"); // its factor made to name the product of the first
    QTest::addColumn<QString>("reason");
    const auto power = [](qint64 power) {
        return QStringLiteral("положение %1 возведено в степень ") + QString::number(power)
               + QStringLiteral(", допустимо не больше 1000 по модулю");
    };
    QTest::newRow("the power written") << 0 << qint32(5) << false << QString();
    QTest::newRow("one factor to the 1000th") << 0 << qint32(-1000) << false << QString();
    QTest::newRow("power 30000") << 0 << qint32(30000) << false << power(30000);
    QTest::newRow("power -30000") << 0 << qint32(-30000) << false << power(-30000);
    QTest::newRow("largest 32-bit power") << 0 << qint32(2147483647) << false << power(2147483647);
    QTest::newRow("smallest 32-bit power") << 0 << qint32(-2147483647 - 1) << false << power(-2147483648LL);
    QTest::newRow("a product to the 30000th") << 0 << qint32(30000) << true << power(30000);
    QTest::newRow("a product squared") << 0 << qint32(2) << true
                                       << QStringLiteral("множитель положения 3 не элементарное положение");
    // Earlier builds wrote a factor for every move: a chain opens up to where the kernel's
    // reading of it (the square of its length) takes seconds.
    QTest::newRow("a chain of 1000 factors") << 1000 << qint32(0) << false << QString();
    QTest::newRow("a chain of 1001 factors") << 1001 << qint32(0) << false << QString();
    QTest::newRow("a chain of 5001 factors") << 5001 << qint32(0) << false << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    QTest::newRow("a chain of 100000 factors") << 100000 << qint32(0) << false << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
}

// A binary file of the current form keeps its shapes with their attributes, each location
// among the records of its shape: they are followed and bounded as the other forms' tables
// are, before the kernel computes a power of one.
void TestDocuments::currentFormLocationsAreBounded()
{
    QFETCH(int, chain);
    QFETCH(qint32, power);
    QFETCH(bool, product);
    QFETCH(QString, reason);
    brvtest::TestEnv env;
    const TopLoc_Location first = shifted(1, 0), second = shifted(0, 1);
    TopLoc_Location written = first.Powered(5);
    if (chain > 0) {
        written = TopLoc_Location();
        for (int i = 0; i < chain; ++i)
            written = written * (i % 2 ? second : first);
    }
    const QString path = env.path("locations.bin");
    QVERIFY(saveLocatedBoxes(path, {first * second, written}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The compound, the box under the product (3) of two elementary locations written in
    // it (1, 2), and the box named again under the second location: the first to the fifth,
    // a factor named by a reference of two bytes.
    const int compound = bytes.indexOf(QByteArray::fromHex("c80703d00506"));
    QVERIFY(compound > 0);
    const int productAt = compound + 4;
    if (chain == 0) {
        const int fifth = bytes.indexOf(QByteArray::fromHex("050000000800c7"), productAt);
        QVERIFY(fifth > 0);
        QCOMPARE(bytes.mid(fifth - 4, 2), QByteArray::fromHex("0502"));
        const int referenceAt = fifth - 3;
        const int named = referenceAt - qFromLittleEndian<quint16>(bytes.constData() + referenceAt + 1);
        QVERIFY(named == productAt + 1 || named == productAt + 1 + 1 + 96 + 4);
        if (product)
            qToLittleEndian<quint16>(quint16(referenceAt - productAt), bytes.data() + referenceAt + 1);
        qToLittleEndian<qint32>(power, bytes.data() + fifth);
        if (reason.contains(QLatin1String("%1")))
            reason = reason.arg(product ? 3 : named == productAt + 1 ? 1 : 2);
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    }
    file.close();
    const QString error = reopenError(path);
    if (reason.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else if (reason == documentcheck::chainTooLongText()) // a chain too long is no damage
        QCOMPARE(error, reason);
    else
        QCOMPARE(error, QStringLiteral("геометрия объектов повреждена: ") + reason);
}

void TestDocuments::malformedShapeRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("records"); // written over the compound's first records
    QTest::addColumn<QString>("error");
    const QString malformed = QStringLiteral("файл поврежден или записан не до конца");
    // The compound, a location of a kind none is of (the kernel's reader takes it for none
    // and reads on), its flags, then a sub-shape named by a reference back to the compound
    // itself, which the kernel's reader follows into the compound again, without end.
    QTest::newRow("a location of no kind, then the compound within itself") << QByteArray::fromHex("c8c70a01030700c7") << malformed;
    QTest::newRow("the compound within itself") << QByteArray::fromHex("c8070a01030700c7")
                                                << QStringLiteral("геометрия объектов повреждена: ссылка на фигуру указывает не на записанную раньше запись");
    QTest::newRow("a sub-shape of no kind") << QByteArray::fromHex("c8070a150700c7") << malformed;
    QTest::newRow("a reference to its own place") << QByteArray::fromHex("c8070a01000700c7") << malformed;
    QTest::newRow("a reference before the file") << QByteArray::fromHex("c8070a04ffffffffffffff7f0700c7") << malformed;
    QTest::newRow("a mesh of no kind on a face") << QByteArray::fromHex("c8070ad8070000000000000000000e0705") << malformed;
}

// Shape records of a binary file of the current form that the kernel's writer never writes
// are refused before the kernel's reader reads on through them.
void TestDocuments::malformedShapeRecordsAreRefused()
{
    QFETCH(QByteArray, records);
    QFETCH(QString, error);
    brvtest::TestEnv env;
    const QString path = env.path("records.bin");
    QVERIFY(saveLocatedBoxes(path, {shifted(1, 0) * shifted(0, 1)}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const int at = file.readAll().indexOf(QByteArray::fromHex("c80703d00506"));
    QVERIFY(at > 0);
    QVERIFY(file.seek(at) && file.write(records) == records.size());
    file.close();
    QCOMPARE(reopenError(path), error);
}

// A document of the earlier binary form (one read from an old file keeps its form) is saved
// in that form, and the documents saved after it still read back.
void TestDocuments::earlierFormSpoilsNoLaterSave()
{
    brvtest::TestEnv env;
    for (const TDocStd_FormatVersion form : {TDocStd_FormatVersion_VERSION_11, TDocStd_FormatVersion_CURRENT,
                                             TDocStd_FormatVersion_VERSION_11, TDocStd_FormatVersion_VERSION_10}) {
        Handle(TDocStd_Document) document;
        oneObject(document, BinaryFormatType);
        document->ChangeStorageFormatVersion(form);
        const QString path = env.path(QStringLiteral("form%1.bin").arg(int(form)));
        QVERIFY(saveOcafDocument(document, path));
        closeOcafDocument(document);
    }
    Handle(TDocStd_Document) later;
    oneObject(later, BinaryFormatType);
    QVERIFY(saveOcafDocument(later, env.path("later.bin")));
    closeOcafDocument(later);
    for (const QString &name : {QStringLiteral("form11.bin"), QStringLiteral("form12.bin"), QStringLiteral("form10.bin"),
                                QStringLiteral("later.bin")}) {
        const QString error = reopenError(env.path(name));
        QVERIFY2(error.isEmpty(), qPrintable(name + ": " + error));
    }
}

void TestDocuments::earlierChainsAreComposed_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xml") << "xml";
    QTest::newRow("bin") << "bin";
}

// A document of an earlier build keeps a factor for every move of an object. It opens with
// every shape it keeps placed by one composed location, as it was placed: objects that shared
// a placement still share it, named shapes keep their evolution, and its next save writes
// the document as small as one moved once.
void TestDocuments::earlierChainsAreComposed()
{
    QFETCH(QString, suffix);
    brvtest::TestEnv env;
    const int moves = 1500;
    TopLoc_Location chain;
    for (int i = 0; i < moves; ++i) {
        gp_Trsf step;
        if (i % 3 == 2)
            step.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()), M_PI / 2);
        else
            step.SetTranslation(gp_Vec(1, 0, 0));
        chain = TopLoc_Location(step) * chain; // as the kernel's move put it
    }
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 10, 5, 3).Shape();
    const TopoDS_Shape moved = box.Located(chain);
    const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge().Located(chain);
    Handle(TDocStd_Document) document;
    const TDF_Label first = oneObject(document, formatTypeForFile("a." + suffix));
    setObjectShape(first, moved);
    setContactEdge(first, 0, edge);
    const TDF_Label copy = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectShape(copy, moved); // a copy shares the placement of what it was copied from
    const TDF_Label modified = objectChild(first, {ObjectPath::KindData, 7}, true);
    TNaming_Builder(modified).Modify(box, moved);
    const int firstTag = first.Tag(), copyTag = copy.Tag();
    const QString path = env.path("earlier." + suffix);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    const qint64 earlierSize = QFileInfo(path).size();

    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const TDF_Label root = reopened->Main();
    const TopoDS_Shape a = objectShape(objectLabel(root, firstTag)), b = objectShape(objectLabel(root, copyTag));
    QVERIFY(!isChainedLocation(a.Location()) && a.Location().NextLocation().IsIdentity());
    QVERIFY(a.IsSame(b));
    QVERIFY(!isChainedLocation(contactEdge(objectLabel(root, firstTag), 0).Location()));
    QVERIFY(a.Location().Transformation().TranslationPart().IsEqual(chain.Transformation().TranslationPart(), 1e-9));
    Handle(TNaming_NamedShape) evolved;
    QVERIFY(objectChild(objectLabel(root, firstTag), {ObjectPath::KindData, 7}, false)
                .FindAttribute(TNaming_NamedShape::GetID(), evolved));
    QCOMPARE(evolved->Evolution(), TNaming_MODIFY);
    TNaming_Iterator pair(evolved);
    QVERIFY(pair.More() && pair.OldShape().Location().IsIdentity() && pair.OldShape().TShape() == a.TShape()
            && pair.NewShape().IsSame(a));

    // Saved again, composed: the size of a document of two boxes moved once.
    const QString again = env.path("again." + suffix);
    QVERIFY(saveOcafDocument(reopened, again));
    closeOcafDocument(reopened);
    QVERIFY2(QFileInfo(again).size() < 30000 && QFileInfo(again).size() * 10 < earlierSize,
             qPrintable(QStringLiteral("%1 -> %2").arg(earlierSize).arg(QFileInfo(again).size())));
    openOcafDocument(reopened, again, formatTypeForFile(again), &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const TopoDS_Shape read = objectShape(objectLabel(reopened->Main(), firstTag));
    QVERIFY(read.Location().Transformation().TranslationPart().IsEqual(chain.Transformation().TranslationPart(), 1e-9));
    closeOcafDocument(reopened);
}

// The bodies of an opened document are meshed together before the viewer shows them, each
// as the viewer would mesh it for picking (its deflection from its size), copies that share
// their faces too; a body read with a mesh as fine as that keeps it.
void TestDocuments::shownBodiesAreMeshedAsTheViewerMeshesThem()
{
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < 40; ++i) {
        gp_Trsf placement;
        placement.SetTranslation(gp_Vec(i * 30, 0, 0));
        const TopoDS_Shape body = i % 2 ? BRepPrimAPI_MakeCylinder(5 + i, 20).Shape() : BRepPrimAPI_MakeSphere(3 + i).Shape();
        shapes.push_back(transformedShape(body, placement));
        placement.SetTranslation(gp_Vec(i * 30, 100, 0));
        shapes.push_back(transformedShape(shapes.back(), placement)); // a copy: the same faces
    }
    const Handle(Prs3d_Drawer) drawer = new Prs3d_Drawer();
    // Bodies read with meshes: coarser than the viewer's (made again), or as fine (kept).
    std::vector<Handle(Poly_Triangulation)> kept;
    for (size_t i = 0; i < shapes.size(); i += 8) {
        Handle(Prs3d_Drawer) own = new Prs3d_Drawer();
        own->Link(drawer);
        const double deflection = StdPrs_ToolTriangulatedShape::GetDeflection(shapes[i], own);
        BRepMesh_IncrementalMesh(shapes[i], deflection * 20, Standard_False, 1.5);
        BRepMesh_IncrementalMesh(shapes[i + 2], deflection / 2, Standard_False, own->DeviationAngle());
        TopLoc_Location location;
        kept.push_back(BRep_Tool::Triangulation(TopoDS::Face(TopExp_Explorer(shapes[i + 2], TopAbs_FACE).Current()), location));
    }
    meshForPicking(shapes, drawer);
    for (size_t i = 0; i < shapes.size(); i += 8) {
        TopLoc_Location location;
        QCOMPARE(BRep_Tool::Triangulation(TopoDS::Face(TopExp_Explorer(shapes[i + 2], TopAbs_FACE).Current()), location),
                 kept[i / 8]);
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const TopoDS_Shape &shape = shapes[i];
        QVERIFY(BRepTools::Triangulation(shape, Precision::Infinite(), Standard_True));
        if (i % 8 == 2 || i % 8 == 3)
            continue; // finer than the viewer's
        // The same body meshed alone, as the viewer meshes it.
        const TopoDS_Shape alone = BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
        Handle(Prs3d_Drawer) own = new Prs3d_Drawer();
        own->Link(drawer);
        BRepMesh_IncrementalMesh(alone, StdPrs_ToolTriangulatedShape::GetDeflection(alone, own), Standard_False,
                                 own->DeviationAngle());
        int triangles = 0, expected = 0;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            triangles += BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location)->NbTriangles();
        }
        for (TopExp_Explorer it(alone, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            expected += BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location)->NbTriangles();
        }
        QCOMPARE(triangles, expected);
        // Face by face the same meshes, the edges' nodes on them too (the deflection a mesh
        // records differs in its last digits between a body and its copy).
        static const QRegularExpression deflection(QStringLiteral("(^|;)[^ ;]+ "));
        QCOMPARE(meshText(shape).replace(deflection, QStringLiteral("\\1")),
                 meshText(alone).replace(deflection, QStringLiteral("\\1")));
    }
}

void TestDocuments::nonFiniteRealsAreRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("value");
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const char *suffix : {"xml", "bin"}) {
        QTest::addRow("%s texture scale nan", suffix) << suffix << "TDataStd_Real" << nan;
        QTest::addRow("%s texture scale infinity", suffix) << suffix << "TDataStd_Real" << -inf;
        QTest::addRow("%s array nan", suffix) << suffix << "TDataStd_RealArray" << nan;
        QTest::addRow("%s transparency nan", suffix) << suffix << "TDataXtd_Presentation" << nan;
    }
}

// A real of a document that is not finite is refused as a number a macro gives would be,
// whether the kernel's reader would read it (nan) or not.
void TestDocuments::nonFiniteRealsAreRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QString, attribute);
    QFETCH(double, value);
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("reals.") + suffix);
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, formatTypeForFile(path));
    Appearance texture;
    texture.textureFile = QStringLiteral("wood.jpg");
    setMaterialAppearance(object, texture);
    if (attribute == QLatin1String("TDataStd_Real")) {
        TDataStd_Real::Set(objectChild(object, {ObjectPath::Properties, ObjectPath::TextureScaleX}, true), value);
    } else if (attribute == QLatin1String("TDataStd_RealArray")) {
        setRealArrayAt(object, {ObjectPath::KindData, 7}, {1, 2, 3});
        Handle(TDataStd_RealArray) array;
        QVERIFY(objectChild(object, {ObjectPath::KindData, 7}, false).FindAttribute(TDataStd_RealArray::GetID(), array));
        array->SetValue(2, value);
    } else {
        TDataXtd_Presentation::Set(object, TDataXtd_Presentation::GetID())->SetTransparency(value);
    }
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    const QString error = reopenError(path);
    QVERIFY2(error.startsWith(QStringLiteral("нечисловое значение «"))
                 && error.endsWith(QStringLiteral("»") + documentcheck::attributeNote(attribute))
                 && !error.contains(attribute),
             qPrintable(error));
}

namespace {

// The shape whole as the kernel's text form writes it: its topology, geometry, locations
// and, when asked, meshes (the XML form keeps none).
QString shapeText(const TopoDS_Shape &shape, bool meshes)
{
    std::ostringstream stream;
    BRepTools::Write(shape, stream, meshes, Standard_False, TopTools_FormatVersion_CURRENT);
    return QString::fromStdString(stream.str());
}

// Each named shape under root: its evolution, version and the text of its shapes.
QStringList namedShapesText(const TDF_Label &root, bool meshes)
{
    QStringList lines;
    for (TDF_ChildIterator it(root, Standard_True); it.More(); it.Next()) {
        Handle(TNaming_NamedShape) named;
        if (!it.Value().FindAttribute(TNaming_NamedShape::GetID(), named))
            continue;
        // The kernel's reader numbers the version of a modification anew.
        QString line = QStringLiteral("%1: evolution %2, version %3")
                           .arg(it.Value().Tag())
                           .arg(int(named->Evolution()))
                           .arg(named->Evolution() == TNaming_PRIMITIVE ? named->Version() : -1);
        for (TNaming_Iterator shapes(named); shapes.More(); shapes.Next())
            line += QStringLiteral("\nold ") + shapeText(shapes.OldShape(), meshes) + QStringLiteral("\nnew ")
                    + shapeText(shapes.NewShape(), meshes);
        lines << line;
    }
    return lines;
}

TopoDS_Shape nestedCompound(const TopoDS_Shape &inner, int depth)
{
    BRep_Builder builder;
    TopoDS_Shape shape = inner;
    for (int i = 0; i < depth; ++i) {
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        builder.Add(compound, shape);
        shape = compound;
    }
    return shape;
}

} // namespace

void TestDocuments::namedShapesReadBackAsWritten_data()
{
    QTest::addColumn<TDocStd_FormatTypes>("format");
    QTest::newRow("xml") << TDocStd_FormatTypes(XmlFormatType);
    QTest::newRow("bin") << TDocStd_FormatTypes(BinaryFormatType);
}

// Bodies of their own, bodies sharing parts with earlier ones (a copy, a shape within a
// deeply nested compound), several shapes in one attribute, a modification and a version of
// their own read back as they were written, the shared parts shared again.
void TestDocuments::namedShapesReadBackAsWritten()
{
    QFETCH(TDocStd_FormatTypes, format);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, format);
    const TDF_Label root = document->Main();
    const auto body = [](int i) {
        gp_Trsf place;
        place.SetTranslation(gp_Vec(i * 100, i % 7, 0));
        const TopoDS_Shape shape = i % 3 == 0   ? BRepPrimAPI_MakeBox(5 + i, 6, 7).Shape()
                                   : i % 3 == 1 ? BRepPrimAPI_MakeCylinder(2 + i * 0.5, 9).Shape()
                                                : BRepPrimAPI_MakeSphere(1 + i).Shape();
        BRepMesh_IncrementalMesh(shape, 0.5, Standard_False, 0.5);
        return shape.Moved(TopLoc_Location(place));
    };
    const auto add = [&](const TopoDS_Shape &shape) {
        const TDF_Label label = TDF_TagSource::NewChild(root);
        TNaming_Builder(label).Generated(shape);
        return label;
    };
    int made = 0;
    for (; made < 40; ++made)
        add(body(made));
    const TopoDS_Shape deep = nestedCompound(body(made++), 80);
    const int deepTag = add(deep).Tag();
    for (; made < 80; ++made)
        add(body(made));
    {
        const TDF_Label two = TDF_TagSource::NewChild(root);
        TNaming_Builder builder(two);
        builder.Generated(body(made++));
        builder.Generated(body(made++));
        const TDF_Label modified = TDF_TagSource::NewChild(root);
        TNaming_Builder(modified).Modify(body(made++), body(made++));
        const TDF_Label versioned = add(body(made++));
        Handle(TNaming_NamedShape) named;
        versioned.FindAttribute(TNaming_NamedShape::GetID(), named);
        named->SetVersion(7);
    }
    const TopoDS_Shape original = body(made++);
    const int originalTag = add(original).Tag();
    for (; made < 130; ++made)
        add(body(made));
    gp_Trsf aside;
    aside.SetTranslation(gp_Vec(0, 0, 500));
    // One location, as opening composes them.
    const int copyTag = add(original.Located(TopLoc_Location(aside * original.Location().Transformation()))).Tag();
    TopoDS_Iterator inside(deep);
    for (int i = 0; i < 79; ++i)
        inside.Initialize(inside.Value());
    const int innerTag = add(inside.Value()).Tag();
    for (; made < 170; ++made)
        add(body(made));
    const bool meshes = format == BinaryFormatType;
    const QStringList written = namedShapesText(root, meshes);
    QVERIFY(written.size() > 150);

    const QString path = env.path(format == BinaryFormatType ? "named.bin" : "named.xml");
    QString error;
    QVERIFY2(saveOcafDocument(document, path, &error), qPrintable(error));
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, format, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const QStringList read = namedShapesText(reopened->Main(), meshes);
    QCOMPARE(read.size(), written.size());
    for (int i = 0; i < read.size(); ++i)
        QVERIFY2(read[i] == written[i], qPrintable(written[i].left(200)));
    const auto shapeAt = [&](int tag) { return objectShape(reopened->Main().FindChild(tag, Standard_False)); };
    QVERIFY(shapeAt(copyTag).TShape() == shapeAt(originalTag).TShape());
    TopoDS_Shape readDeep = shapeAt(deepTag);
    for (int i = 0; i < 80; ++i)
        readDeep = TopoDS_Iterator(readDeep).Value();
    QVERIFY(readDeep.TShape() == shapeAt(innerTag).TShape());
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::deeplyNestedShapesAreRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("refused");
    for (const char *suffix : {"xml", "bin"}) {
        QTest::addRow("%s 990 compounds", suffix) << suffix << 990 << false;
        QTest::addRow("%s 1200 compounds", suffix) << suffix << 1200 << true;
    }
}

// Shapes within shapes are walked and freed recursively by the kernel: a document nests
// them at most a thousand levels.
void TestDocuments::deeplyNestedShapesAreRefused()
{
    QFETCH(QString, suffix);
    QFETCH(int, depth);
    QFETCH(bool, refused);
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("nested.") + suffix);
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, formatTypeForFile(path));
    BRep_Builder builder;
    TopoDS_Shape inner = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    for (int level = 0; level < depth; ++level) {
        TopoDS_Compound outer;
        builder.MakeCompound(outer);
        builder.Add(outer, inner);
        inner = outer;
    }
    setObjectShape(object, inner);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    const QString error = reopenError(path);
    if (refused)
        QCOMPARE(error, QStringLiteral("геометрия объектов повреждена: фигуры вложены глубже 1000 уровней"));
    else
        QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestDocuments::shapeRangesAndTolerancesAreChecked_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    for (const char *suffix : {"xml", "bin"}) {
        QTest::addRow("%s as saved", suffix) << suffix << QString() << QString();
        // The last of a closed edge's range, 2π, with four bytes of its double set to 0xff
        // reads 131072: twenty thousand turns, which meshing walked.
        QTest::addRow("%s range of twenty thousand turns", suffix)
            << suffix << "range" << QStringLiteral("диапазон ребра на окружности 0 .. 131072 длиннее одного оборота");
        QTest::addRow("%s negative tolerance", suffix) << suffix << "tolerance" << QStringLiteral("отрицательный допуск -1e-07");
    }
    // The same on the edge's curve on a face (a line there), as the damaged file had it.
    QTest::newRow("xml range of twenty thousand turns on a face")
        << "xml" << "pcurve" << QStringLiteral("ребро одного диапазона на всех кривых имеет диапазоны 0 .. 6.28319 и 0 .. 131072");
}

// The range of an edge on a circle covers at most one turn and a tolerance is never below
// zero, in both forms: a range of thousands of turns made the mesh of the shown object take
// all the memory there was.
void TestDocuments::shapeRangesAndTolerancesAreChecked()
{
    QFETCH(QString, suffix);
    QFETCH(QString, change);
    QFETCH(QString, reason);
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("ranges.") + suffix);
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, formatTypeForFile(path));
    setObjectShape(object, BRepPrimAPI_MakeCylinder(10, 20).Shape());
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (suffix == QLatin1String("bin")) {
        const double value = change == QLatin1String("range") ? 2 * M_PI : 1e-7;
        QByteArray raw(8, 0);
        qToLittleEndian<double>(value, raw.data());
        // The first range ending at 2π (an edge on a circle), or the first tolerance.
        int at = bytes.indexOf(raw);
        QVERIFY(at > 0 || change.isEmpty());
        if (change == QLatin1String("range"))
            bytes.replace(at + 3, 4, QByteArray(4, char(0xff)));
        else if (change == QLatin1String("tolerance"))
            bytes[at + 7] = char(bytes.at(at + 7) | 0x80);
    } else if (!change.isEmpty()) {
        const int table = bytes.indexOf("TShapes");
        QVERIFY(table > 0);
        const QRegularExpression word(change == QLatin1String("range")    ? QStringLiteral("\\s(6\\.28318530717\\d*)\\s")
                                      : change == QLatin1String("pcurve") ? QStringLiteral("\n2  \\d+ \\d+ \\d+ \\S+ (6\\.28318530717\\d*)\\s")
                                                                          : QStringLiteral("\\s(1e-07)\\s"));
        const QRegularExpressionMatch match = word.match(QString::fromLatin1(bytes), table);
        QVERIFY(match.hasMatch());
        bytes.replace(match.capturedStart(1), match.capturedLength(1),
                      change != QLatin1String("tolerance") ? QByteArray("131072") : QByteArray("-1e-07"));
    }
    QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    const QString error = reopenError(path);
    if (reason.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QCOMPARE(error, QStringLiteral("геометрия объектов повреждена: ") + reason);
}

void TestDocuments::shapeNumbersAreCheckedInBothForms_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    const QString nan = QStringLiteral("нечисловое значение «nan»");
    struct Case
    {
        const char *damage;
        QString reason;
    };
    const Case cases[] = {{"spline pole", nan},
                          {"plane origin", nan},
                          {"curve on the plane", nan},
                          {"circle radius", QStringLiteral("нечисловое значение «inf»")},
                          {"location", nan},
                          {"face tolerance", QStringLiteral("отрицательный допуск -0.5")}};
    for (const char *suffix : {"xml", "bin"})
        for (const Case &c : cases)
            QTest::addRow("%s %s", suffix, c.damage) << suffix << c.damage << c.reason;
    // Meshes only the binary form can keep with the shapes (a writer told to).
    QTest::newRow("bin mesh node") << "bin" << "mesh node" << nan;
    QTest::newRow("bin mesh triangle") << "bin" << "mesh triangle"
                                       << QStringLiteral("узел треугольника 7 вне допустимых пределов");
    QTest::newRow("bin sound mesh") << "bin" << "mesh" << QString();
}

// A number of a shape that the kernel's binary writer writes as it is and its XML form cannot
// take is refused alike in both forms, wherever it stands: in a curve, a surface, a location,
// a tolerance.
void TestDocuments::shapeNumbersAreCheckedInBothForms()
{
    QFETCH(QString, suffix);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    brvtest::TestEnv env;
    const QString path = env.path("numbers." + suffix);
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, formatTypeForFile(path));
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (damage == QLatin1String("spline pole")) {
        TColgp_Array1OfPnt poles(1, 4);
        for (int i = 1; i <= 4; ++i)
            poles(i) = gp_Pnt(i, i % 2, 0);
        const Handle(Geom_BezierCurve) curve = new Geom_BezierCurve(poles);
        shape = BRepBuilderAPI_MakeEdge(curve).Edge();
        curve->SetPole(2, gp_Pnt(nan, 0, 0));
    } else if (damage == QLatin1String("plane origin")) {
        const Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
        shape = BRepBuilderAPI_MakeFace(plane, 0, 1, 0, 1, Precision::Confusion()).Face();
        plane->SetLocation(gp_Pnt(0, nan, 0));
    } else if (damage == QLatin1String("curve on the plane")) {
        shape = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face();
        const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(shape, TopAbs_EDGE).Current());
        double first = 0, last = 0;
        const Handle(Geom2d_Line) onPlane =
            Handle(Geom2d_Line)::DownCast(BRep_Tool::CurveOnSurface(edge, TopoDS::Face(shape), first, last));
        QVERIFY(!onPlane.IsNull());
        onPlane->SetLocation(gp_Pnt2d(0, nan));
    } else if (damage == QLatin1String("circle radius")) {
        const Handle(Geom_Circle) circle = new Geom_Circle(gp::XOY(), 5);
        shape = BRepBuilderAPI_MakeEdge(circle).Edge();
        circle->SetRadius(std::numeric_limits<double>::infinity());
    } else if (damage == QLatin1String("location")) {
        gp_Trsf placement;
        placement.SetTranslation(gp_Vec(nan, 2, 3));
        shape = BRepPrimAPI_MakeBox(1, 2, 3).Shape().Located(TopLoc_Location(placement));
    } else if (damage == QLatin1String("face tolerance")) {
        shape = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face();
        builder.UpdateFace(TopoDS::Face(shape), -0.5);
    } else {
        shape = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face();
        TColgp_Array1OfPnt nodes(1, 3);
        nodes(1) = gp_Pnt(0, 0, 0);
        nodes(2) = gp_Pnt(1, 0, 0);
        nodes(3) = gp_Pnt(0, damage == QLatin1String("mesh node") ? nan : 1, 0);
        Poly_Array1OfTriangle triangles(1, 1);
        triangles(1) = Poly_Triangle(1, 2, damage == QLatin1String("mesh triangle") ? 7 : 3);
        builder.UpdateFace(TopoDS::Face(shape), new Poly_Triangulation(nodes, triangles));
    }
    setObjectShape(object, shape);
    if (damage.startsWith(QLatin1String("mesh"))) {
        Handle(BinDrivers_DocumentStorageDriver) writer = new BinDrivers_DocumentStorageDriver();
        writer->SetWithTriangles(Message::DefaultMessenger(), Standard_True);
        std::ostringstream bytes(std::ios::out | std::ios::binary);
        writer->Write(document, bytes);
        QVERIFY(env.writeFile("numbers.bin", QByteArray::fromStdString(bytes.str())));
    } else {
        QVERIFY(saveOcafDocument(document, path));
    }
    closeOcafDocument(document);
    QCOMPARE(reopenError(path), reason.isEmpty() ? reason : QStringLiteral("геометрия объектов повреждена: ") + reason);
}

void TestDocuments::binaryAttributeNumbersAreChecked_data()
{
    QTest::addColumn<QString>("change"); // how the real's number is changed
    QTest::addColumn<QString>("reason"); // empty: opens
    const QString wrong = QStringLiteral("файл поврежден: неверный номер %1; данные: вещественное число (размер, параметр прототипа)");
    // The kernel takes a negative number for its size, the first record's; it stops at
    // zero and at the smallest number itself.
    QTest::newRow("minus one") << "-1" << QStringLiteral("файл поврежден: номер 1 повторяется; данные: вещественное число (размер, параметр прототипа)");
    QTest::newRow("zero") << "0" << QStringLiteral("неизвестный формат файла");
    QTest::newRow("smallest") << "min" << QStringLiteral("неизвестный формат файла");
    QTest::newRow("largest") << "max" << wrong.arg(std::numeric_limits<qint32>::max());
    QTest::newRow("beyond the file") << "beyond" << QStringLiteral("файл поврежден: неверный номер");
    QTest::newRow("the first record's") << "1" << QStringLiteral("файл поврежден: номер 1 повторяется; данные: вещественное число (размер, параметр прототипа)");
    QTest::newRow("the number before it") << "previous" << QStringLiteral("файл поврежден: номер ");
    QTest::newRow("a number no other attribute has") << "unused" << QString();
}

// The kernel's reader pastes a binary attribute record into the attribute its number names,
// and its drivers write through whatever that is: a number that is not positive, lies
// beyond what the file holds or repeats one read before is refused with the attribute named,
// and one the kernel stops at is refused too.
void TestDocuments::binaryAttributeNumbersAreChecked()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("numbers.bin"));
    Handle(TDocStd_Document) document;
    const TDF_Label object = oneObject(document, BinaryFormatType);
    const double marker = 123.25;
    TDataStd_Real::Set(objectChild(object, {ObjectPath::Properties, ObjectPath::TextureScaleX}, true), marker);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // A record: its kind's number, its own number, the size of its data, then the data.
    char raw[8];
    qToLittleEndian(marker, raw);
    const int at = bytes.indexOf(QByteArray(raw, 8));
    QVERIFY(at >= 12);
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + at - 4), 8);
    const qint32 id = qFromLittleEndian<qint32>(bytes.constData() + at - 8);
    QVERIFY(id > 1);
    qint32 patched = 0;
    if (change == QLatin1String("min"))
        patched = std::numeric_limits<qint32>::min();
    else if (change == QLatin1String("max"))
        patched = std::numeric_limits<qint32>::max();
    else if (change == QLatin1String("beyond"))
        patched = qint32(bytes.size()) + 1;
    else if (change == QLatin1String("previous"))
        patched = id - 1;
    else if (change == QLatin1String("unused"))
        patched = id + 1000;
    else
        patched = change.toInt();
    QVERIFY(patched + 0LL < bytes.size() || !reason.isEmpty());
    qToLittleEndian(patched, bytes.data() + at - 8);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    const QString error = reopenError(path);
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
        Handle(TDocStd_Document) reopened;
        openOcafDocument(reopened, path, BinaryFormatType, nullptr);
        QVERIFY(!reopened.IsNull());
        Handle(TDataStd_Real) real;
        bool found = false;
        for (TDF_ChildIterator it(reopened->Main(), Standard_True); it.More() && !found; it.Next())
            found = it.Value().FindAttribute(TDataStd_Real::GetID(), real) && real->Get() == marker;
        QVERIFY(found);
        closeOcafDocument(reopened);
    } else {
        QVERIFY2(error.startsWith(reason), qPrintable(error));
    }
}

void TestDocuments::binaryHeaderCountsAreChecked_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("opens");
    QTest::newRow("sound") << "none" << true;
    // The reader follows the comments' position: off by a byte, or where no count fits.
    QTest::newRow("comments a byte on") << "comments+1" << false;
    QTest::newRow("comments at the end") << "comments-end" << false;
}

void TestDocuments::binaryHeaderCountsAreChecked()
{
    QFETCH(QString, change);
    QFETCH(bool, opens);
    brvtest::TestEnv env;
    const QString path = env.path(QStringLiteral("header.bin"));
    Handle(TDocStd_Document) document;
    newOcafDocument(document, BinaryFormatType);
    layoutfixture::fill(document);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // After the magic number: the byte-order mark, then the sections' positions; the
    // comments begin at the fourth.
    const int comments = 7 + 3 * 4;
    const auto patch = [&](int at, qint32 value) { qToLittleEndian(value, bytes.data() + at); };
    const qint32 commentsAt = qFromLittleEndian<qint32>(bytes.constData() + comments);
    QVERIFY(commentsAt > comments);
    if (change == QLatin1String("comments+1"))
        patch(comments, commentsAt + 1);
    else if (change == QLatin1String("comments-end"))
        patch(comments, qint32(bytes.size()) - 2);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    QCOMPARE(reopenError(path), opens ? QString() : documentcheck::damagedFileText());
}

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
