// The material table: built-in materials, user base materials behind them, positions
// and numbers, applying a material to a presentation and the preview picture.

#include <QtTest>

#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"

#include <AIS_InteractiveObject.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TNaming_NamedShape.hxx>

using brvtest::SqliteFixture;

namespace {

// Builds the INSERT for one user material. The VALUES list names no columns, so its order has to
// match the BaseMaterials table that createEditorSettingsDatabase lays out. Only id, number, type
// and name vary. The name is put between single quotes as it is, so it must not contain one. It
// fills %4 while type fills %3, the reverse of their order in the parameter list. Type 0 gives a
// generic material, listed with a "(*)" suffix, and type 1 a physical one, listed under its plain
// name.
QString baseMaterialRow(int id, int number, const QString &name, int type)
{
    return QStringLiteral("INSERT INTO BaseMaterials VALUES (%1, %2, 100, 100, 100, 150, 150, 150, 255, 255, 255, "
                          "0, 0, 0, 0.3, 0.6, 0.9, 0.0, 0.0, 0.5, '1110', %3, 0, '%4')")
        .arg(id).arg(number).arg(type).arg(name);
}

} // namespace

class TestMaterials : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a row never sees the settings database of the
    // one before it. The application folder has to be set before a test constructs its
    // MaterialTable.
    void init();
    void cleanup();

    void builtInsOnly();
    void userMaterialsFollowInNumberOrder();
    void unknownNumbersAndPositions_data();
    void unknownNumbersAndPositions();
    void userMaterialCannotReplaceBuiltIn();
    void reloadAfterDelete();
    void applyMaterial_data();
    void applyMaterial();
    void previewIsAShadedDisc();

private:
    void createSettings(const QStringList &rows);

    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_file;
};

void TestMaterials::init()
{
    m_env.reset(new brvtest::TestEnv);
    setAppFolder(m_env->appDir());
    m_file = m_env->path("Settings.db");
}

void TestMaterials::cleanup()
{
    // The folder setting is emptied before the environment goes, so it never names the folder of
    // an environment that no longer exists.
    setAppFolder(QString());
    m_env.reset();
}

// Lays out an empty editor schema first and then runs the rows as SQL on the same file, after the
// settings connection is closed. An empty list leaves just the schema, which gives a table of
// built-ins alone. It must run before the MaterialTable is constructed. A QVERIFY that fails in
// here marks the test as failed but returns only from this helper.
void TestMaterials::createSettings(const QStringList &rows)
{
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(m_file);
    closeSettingsConnection(ConnectionKinds::Settings);
    QVERIFY(SqliteFixture::create(m_file, rows));
}

void TestMaterials::builtInsOnly()
{
    createSettings({});
    MaterialTable table;
    QCOMPARE(table.materialNames.size(), 19);
    QCOMPARE(table.materialNames.first(), QStringLiteral("Пластик обычный(*)"));
    QCOMPARE(table.materialNames[8], QStringLiteral("Алюминий"));
    QCOMPARE(table.materialNames.last(), QStringLiteral("Нефрит"));
    QCOMPARE(table.materialAspects.size(), 19);
    // filter() with a string looks for a plain substring, so the brackets and the asterisk are
    // literal characters here and not a pattern.
    QCOMPARE(table.materialNames.filter("(*)").size(), 6);
    // Numbers 0 to 5 are the generic materials, the same six that carry "(*)" in their names; 6 to
    // 18 are physical ones. For built-ins the number is also the position in the list, which is
    // why 14 serves as both below.
    for (int number = 0; number < 19; ++number) {
        const bool generic = number < 6;
        QCOMPARE(table.materialAspects.value(number).MaterialType() == Graphic3d_MATERIAL_ASPECT, generic);
    }
    QCOMPARE(table.materialEntries().size(), 19);
    QCOMPARE(table.materialEntries()[14], IdName(14, "Золото"));
}

void TestMaterials::userMaterialsFollowInNumberOrder()
{
    // The row with the lower id has the higher number, so the expected order 50, 100 can come only
    // from sorting by number, not from id or insertion order.
    createSettings({baseMaterialRow(1, 100, "Сотый", 1), baseMaterialRow(2, 50, "Пятидесятый", 0)});
    MaterialTable table;
    QCOMPARE(table.materialNames.size(), 21);
    QCOMPARE(table.materialNames[19], QStringLiteral("Пятидесятый(*)"));
    QCOMPARE(table.materialNames[20], QStringLiteral("Сотый"));
    // Positions and numbers part ways after the built-ins: these fill positions 0 to 18, so number
    // 50 sits at position 19 and number 100 at position 20. materialIndex goes from number to
    // position and materialNumber goes back.
    QCOMPARE(table.materialIndex(50), 19);
    QCOMPARE(table.materialIndex(100), 20);
    QCOMPARE(table.materialNumber(19), 50);
    QCOMPARE(table.materialNumber(20), 100);
    const QList<IdName> entries = table.materialEntries();
    QCOMPARE(entries[19], IdName(50, "Пятидесятый(*)"));
    QCOMPARE(entries[20], IdName(100, "Сотый"));
    // Aspects are keyed by material number, not by position, hence 100 and not 20.
    QCOMPARE(table.materialAspects.value(100).MaterialType(), Graphic3d_MATERIAL_PHYSIC);
}

void TestMaterials::unknownNumbersAndPositions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");  // materialIndex(value)
    QTest::addColumn<int>("number"); // materialNumber(value)
    // -1 passes through both ways, so an empty selection is not turned into a material.
    QTest::newRow("empty selection") << -1 << -1 << -1;
    QTest::newRow("built-in") << 14 << 14 << 14;
    // With built-ins alone the last position is 18, so 19 is out of range as a position and
    // unknown as a number. Both lookups then fall back to 8, the aluminium entry.
    QTest::newRow("first user position without user materials") << 19 << 8 << 8;
    QTest::newRow("unknown number") << 77 << 8 << 8;
}

void TestMaterials::unknownNumbersAndPositions()
{
    QFETCH(int, value);
    QFETCH(int, index);
    QFETCH(int, number);
    createSettings({});
    MaterialTable table;
    QCOMPARE(table.materialIndex(value), index);
    QCOMPARE(table.materialNumber(value), number);
}

void TestMaterials::userMaterialCannotReplaceBuiltIn()
{
    // Numbers 14 and 0 belong to built-ins, so those two rows have to be ignored and only number
    // 60 is added: 19 + 1 = 20 names, with the new one at position 19.
    createSettings({baseMaterialRow(1, 14, "Поддельное золото", 0), baseMaterialRow(2, 0, "Другой пластик", 1),
                    baseMaterialRow(3, 60, "Свой", 1)});
    MaterialTable table;
    QCOMPARE(table.materialNames.size(), 20);
    QCOMPARE(table.materialNames[19], QStringLiteral("Свой"));
    QCOMPARE(table.materialNames[14], QStringLiteral("Золото"));
    const Graphic3d_MaterialAspect gold(Graphic3d_NOM_GOLD);
    QVERIFY(table.materialAspects.value(14).DiffuseColor().IsEqual(gold.DiffuseColor()));
    // The row for number 0 has type 1, so had it replaced the built-in, the type here would be
    // physical.
    QCOMPARE(table.materialAspects.value(0).MaterialType(), Graphic3d_MATERIAL_ASPECT);
    QCOMPARE(table.materialIndex(14), 14);
    openSettingsConnection(ConnectionKinds::Settings);
    // A reload is a second way for rows to get into the table, so it has to keep the built-ins as
    // well. Here the caller opens and closes the settings connection around it.
    table.reloadBaseMaterials();
    closeSettingsConnection(ConnectionKinds::Settings);
    QVERIFY(table.materialAspects.value(14).DiffuseColor().IsEqual(gold.DiffuseColor()));
}

void TestMaterials::reloadAfterDelete()
{
    createSettings({baseMaterialRow(1, 50, "A", 1), baseMaterialRow(2, 60, "B", 1), baseMaterialRow(3, 70, "C", 1)});
    MaterialTable table;
    // 50, 60 and 70 take positions 19, 20 and 21. Once 60 is deleted, 70 moves up to 20, so a
    // position kept from before a reload can point at another material; the number stays valid.
    QCOMPARE(table.materialIndex(70), 21);
    QVERIFY(SqliteFixture::create(m_file, {"DELETE FROM BaseMaterials WHERE number = 60"}));
    openSettingsConnection(ConnectionKinds::Settings); // held by the base materials editor
    table.reloadBaseMaterials();
    closeSettingsConnection(ConnectionKinds::Settings);
    QCOMPARE(table.materialNames.size(), 21);
    QVERIFY(!table.materialNames.contains("B"));
    QVERIFY(!table.materialAspects.contains(60));
    QCOMPARE(table.materialIndex(70), 20);
    QCOMPARE(table.materialNumber(20), 70);
    // The deleted number is now treated like any unknown one and gives position 8.
    QCOMPARE(table.materialIndex(60), 8);
}

void TestMaterials::applyMaterial_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("objectColour"); // painted in the object colour
    QTest::addColumn<bool>("glows");        // emits the object colour
    QTest::newRow("gold keeps its colours") << 14 << false << false;
    QTest::newRow("plastic takes the object colour") << 0 << true << false;
    QTest::newRow("glowing material glows in the object colour") << 5 << true << true;
    // Unlike materialIndex, which answers 8 for an unknown number, applyMaterial does not fall
    // back to aluminium: 999 is painted like plain plastic.
    QTest::newRow("unknown number takes the object colour") << 999 << true << false;
}

void TestMaterials::applyMaterial()
{
    QFETCH(int, number);
    QFETCH(bool, objectColour);
    QFETCH(bool, glows);
    createSettings({});
    MaterialTable table;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label box = newObjectLabel(document->Main(), "Box");
    setObjectShape(box, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    Handle(TPrsStd_AISPresentation) presentation = TPrsStd_AISPresentation::Set(box, TNaming_NamedShape::GetID());

    table.applyMaterial(number, 200, 100, 50, presentation);
    const Handle(AIS_InteractiveObject) shown = presentation->GetAIS();
    QVERIFY(!shown.IsNull());
    const Graphic3d_MaterialAspect aspect = shown->Attributes()->ShadingAspect()->Material(Aspect_TOFM_FRONT_SIDE);
    // The applied aspect is physical in every row, even for 0 and 5, whose table entries are
    // generic.
    QCOMPARE(aspect.MaterialType(), Graphic3d_MATERIAL_PHYSIC);
    // Quantity_Color takes components from 0 to 1, so 200, 100, 50 become about 0.784, 0.392,
    // 0.196. The quarter expected for ambient red is then about 0.196.
    const Quantity_Color colour(200 / 255.0, 100 / 255.0, 50 / 255.0, Quantity_TOC_RGB);
    if (objectColour) {
        // Diffuse in the object colour, ambient the same hue at a quarter of it (a full
        // ambient share washes the lit faces out), white highlights at the material's own
        // strength, a glow only where the material glows by itself.
        QVERIFY(aspect.DiffuseColor().IsEqual(colour));
        const Quantity_Color ambient = aspect.AmbientColor();
        QVERIFY(qAbs(ambient.Red() - 0.25 * colour.Red()) < 1e-4);
        QVERIFY(qAbs(ambient.Green() - 0.25 * colour.Green()) < 1e-4);
        QVERIFY(qAbs(ambient.Blue() - 0.25 * colour.Blue()) < 1e-4);
        const Quantity_Color specular = aspect.SpecularColor();
        // Equal channels mean a colourless highlight; its strength is left open here.
        QVERIFY(specular.Red() == specular.Green() && specular.Green() == specular.Blue());
        QVERIFY(aspect.EmissiveColor().IsEqual(glows ? colour : Quantity_Color(Quantity_NOC_BLACK)));
    } else {
        QVERIFY(aspect.DiffuseColor().IsEqual(Graphic3d_MaterialAspect(Graphic3d_NOM_GOLD).DiffuseColor()));
    }
    closeOcafDocument(document);
}

void TestMaterials::previewIsAShadedDisc()
{
    createSettings({});
    MaterialTable table;
    const QImage image = table.paintPreview(QColor(200, 30, 30), 64).toImage();
    QCOMPARE(image.size(), QSize(64, 64));
    // Pixels run from 0 to 63, and a disc inside the square does not reach its corners, so these
    // stay fully transparent.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    const QColor centre = image.pixelColor(32, 32);
    QCOMPARE(centre.alpha(), 255);
    // The limits are loose because shading shifts the requested 200, 30, 30; they only require a
    // clearly red centre.
    QVERIFY(centre.red() > 150 && centre.green() < 60);
    // The rim is darker than the centre.
    QVERIFY(image.pixelColor(32, 2).red() < centre.red());
}

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
