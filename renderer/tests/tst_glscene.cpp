// Gathering of the ray-tracing scene from the structures a real view displays.
#include "glfixture.h"

#include <Graphic3d_CLight.hxx>
#include <PrsMgr_PresentationManager.hxx>
#include <QtTest>

using brvtest::GlFixture;

// Apart from lights(), which fills a scene by hand, the tests share one order: build a fixture,
// call Redraw() so that the view has drawn structures, then checkScene(). A true result means that
// a change was found and the scene gathered again; the checks on scene() rely on that.
class TestGlScene : public QObject
{
    Q_OBJECT
private slots:
    void boxGivesTwelveTriangles();
    void changeCheck();
    void colourChangeKeepsTriangles();
    void packedOffsetsCoverEverySet();
    void lights();
    void movedObjectIsTracedWhereShown();
};

void TestGlScene::boxGivesTwelveTriangles()
{
    GlFixture f(64, 48);
    f.addBox(gp_Pnt(0, 0, 0), 10, 20, 30, Quantity_NOC_RED);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    brvgl::RaytraceScene &scene = f.glView()->scene();
    // Six faces of two triangles each.
    QCOMPARE(scene.triangleCount(), 12);
    // radius: twice the largest coordinate; epsilon from the box diagonal
    QCOMPARE(scene.radius, 60.f);
    // For sides 10, 20 and 30 the diagonal is sqrt(1400), about 37.42, which gives an epsilon near
    // 0.00374. The comparison has a tolerance because the value goes through float rounding.
    QVERIFY(std::abs(scene.epsilon - 1e-4f * std::sqrt(100.f + 400.f + 900.f)) < 1e-7f);
    const brvgl::PackedScene p = scene.pack();
    QCOMPARE(int(p.triangles.size()), 12);
    // Vertices and normals run in parallel, so one index serves both arrays.
    QCOMPARE(int(p.vertices.size()), int(p.normals.size()));
    // every triangle's material is a red one
    for (const BVH_Vec4i &t : p.triangles) {
        // The fourth component of a packed triangle is its index into scene.materials; at() also
        // catches an index out of range.
        const BVH_Vec4f diffuse = scene.materials.at(t.w()).diffuse;
        QVERIFY(diffuse.x() > 0.f && diffuse.y() == 0.f && diffuse.z() == 0.f);
    }
}

void TestGlScene::changeCheck()
{
    GlFixture f(64, 48);
    Handle(AIS_Shape) a = f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    Handle(AIS_Shape) b = f.addBox(gp_Pnt(20, 0, 0), 10, 10, 10, Quantity_NOC_BLUE1);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    QCOMPARE(f.glView()->scene().triangleCount(), 24);
    // nothing changed
    QVERIFY(!f.glView()->checkScene());
    QVERIFY(!f.glView()->checkScene());

    // hiding a gathered structure is a change; its triangles leave the scene
    f.context->Erase(b, false);
    // No Redraw() comes between the change and the check, so checkScene() has to notice the erased
    // structure by itself.
    QVERIFY(f.glView()->checkScene());
    QCOMPARE(f.glView()->scene().triangleCount(), 12);
    QVERIFY(!f.glView()->checkScene());

    // so is showing it again, and the invisible flag of a structure
    f.context->Display(b, AIS_Shaded, -1, false);
    QVERIFY(f.glView()->checkScene());
    QCOMPARE(f.glView()->scene().triangleCount(), 24);
    // This sets the flag on the presentation directly; the context is not asked to erase the
    // object, so the flag alone must count as a change.
    f.context->MainPrsMgr()->Presentation(a, AIS_Shaded)->SetVisible(false);
    QVERIFY(f.glView()->checkScene());
    QCOMPARE(f.glView()->scene().triangleCount(), 12);
    QVERIFY(!f.glView()->checkScene());
}

void TestGlScene::colourChangeKeepsTriangles()
{
    GlFixture f(64, 48);
    Handle(AIS_Shape) box = f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    // The address serves as the identity of the set and is only compared later, never
    // dereferenced.
    const brvgl::TriangleSet *before = f.glView()->scene().set(0);
    f.context->SetColor(box, Quantity_NOC_GREEN, false);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    brvgl::RaytraceScene &scene = f.glView()->scene();
    QCOMPARE(scene.triangleCount(), 12);
    bool kept = false;
    // Every position is searched, so the kept set may move to another index when the scene is
    // gathered again.
    for (int i = 0; i < scene.setCount(); ++i)
        kept = kept || scene.set(i) == before;
    QVERIFY(kept);
    for (const BVH_Vec4i &t : scene.pack().triangles) {
        const BVH_Vec4f diffuse = scene.materials.at(t.w()).diffuse;
        QVERIFY(diffuse.y() > 0.f && diffuse.x() == 0.f);
    }
}

void TestGlScene::packedOffsetsCoverEverySet()
{
    GlFixture f(64, 48);
    // Box i starts at x = 15 * i and is 10 wide, which leaves gaps of 5; the heights run from 10
    // to 14.
    for (int i = 0; i < 5; ++i)
        f.addBox(gp_Pnt(15 * i, 0, 0), 10, 10, 10 + i, Quantity_NOC_GRAY);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    brvgl::RaytraceScene &scene = f.glView()->scene();
    const brvgl::PackedScene p = scene.pack();
    int leaves = 0, vertices = 0, triangles = 0;
    for (const BVH_Vec4i &info : p.sceneNodeInfo) {
        // Zero in x marks an inner node. A leaf stores its set index plus one, so x = 3 stands for
        // set(2).
        if (info.x() == 0)
            continue;
        ++leaves;
        const brvgl::TriangleSet *set = scene.set(info.x() - 1);
        QVERIFY(set != nullptr);
        // the set's triangles sit at the leaf's triangle offset
        QCOMPARE(p.triangles.at(info.w()), set->Elements.front());
        // The z component is the leaf's vertex offset. As the packed triangle equals the set's
        // own, its vertex indices stay relative to the set and need this offset added.
        QCOMPARE(p.vertices.at(info.z()), set->Vertices.front());
        vertices += int(set->Vertices.size());
        triangles += int(set->Elements.size());
    }
    // One leaf per set, and the set sizes must add up to the lengths of the packed arrays.
    QCOMPARE(leaves, scene.setCount());
    QCOMPARE(triangles, int(p.triangles.size()));
    QCOMPARE(vertices, int(p.vertices.size()));
    // Each material takes six entries in the packed array.
    QCOMPARE(p.materials.size() % 6, std::size_t(0));
}

void TestGlScene::lights()
{
    Handle(Graphic3d_LightSet) set = new Graphic3d_LightSet();
    Handle(Graphic3d_CLight) ambient = new Graphic3d_CLight(Graphic3d_TypeOfLightSource_Ambient);
    ambient->SetColor(Quantity_Color(0.2, 0.3, 0.4, Quantity_TOC_RGB));
    Handle(Graphic3d_CLight) sun = new Graphic3d_CLight(Graphic3d_TypeOfLightSource_Directional);
    sun->SetDirection(gp_Dir(0, 0, -1));
    Handle(Graphic3d_CLight) head = new Graphic3d_CLight(Graphic3d_TypeOfLightSource_Directional);
    head->SetDirection(gp_Dir(1, 0, 0));
    head->SetHeadlight(true);
    set->Add(ambient);
    set->Add(sun);
    set->Add(head);

    // the inverse orientation turns x into y for headlights
    Graphic3d_Mat4 inverse;
    inverse.SetColumn(0, Graphic3d_Vec3(0.f, 1.f, 0.f));
    inverse.SetColumn(1, Graphic3d_Vec3(-1.f, 0.f, 0.f));
    brvgl::RaytraceScene scene;
    scene.gatherLights(set, inverse);
    // The ambient light adds to scene.ambient and gets no entry here; the two directional ones
    // keep the order in which they were added.
    QCOMPARE(int(scene.lights.size()), 2);
    QVERIFY(std::abs(scene.ambient.x() - 0.2f) < 1e-6f && std::abs(scene.ambient.z() - 0.4f) < 1e-6f);
    QCOMPARE(scene.ambient.w(), 0.f);
    QCOMPARE(scene.lights[0].power.w(), 0.f);
    // The stored vector points towards the light, against its direction: (0, 0, -1) becomes (0, 0,
    // 1). The zero in w goes with a directional light.
    QCOMPARE(scene.lights[0].position, BVH_Vec4f(0.f, 0.f, 1.f, 0.f));
    // The headlight is turned first and then reversed: (1, 0, 0) becomes (0, 1, 0), then (0, -1,
    // 0).
    QCOMPARE(scene.lights[1].position, BVH_Vec4f(0.f, -1.f, 0.f, 0.f));
}

void TestGlScene::movedObjectIsTracedWhereShown()
{
    GlFixture f(64, 48);
    Handle(AIS_Shape) box = f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    f.view->Redraw();
    QVERIFY(f.glView()->checkScene());
    // Packs the scene anew on each call, so it reads the current positions; an empty scene would
    // give 1e9.
    auto minX = [&]() {
        float m = 1e9f;
        for (const BVH_Vec4f &v : f.glView()->scene().pack().vertices)
            m = std::min(m, v.x());
        return m;
    };
    QCOMPARE(minX(), 0.f);
    // The second location replaces the first: the box must end at 250, not at 350.
    for (double shift : {100.0, 250.0}) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(shift, 0, 0));
        f.context->SetLocation(box, move);
        f.view->Redraw();
        QVERIFY(f.glView()->checkScene());
        QCOMPARE(minX(), float(shift));
        QCOMPARE(f.glView()->scene().triangleCount(), 12);
    }
}

QTEST_MAIN(TestGlScene)
#include "tst_glscene.moc"
