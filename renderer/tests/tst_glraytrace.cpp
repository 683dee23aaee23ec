// The ray-traced redraw with the GLSL back end on a real view. Built twice: on an OpenGL 3.3
// context (GLSL 1.40 build) and on a context forced to OpenGL 3.0 (GLSL 1.20 build); both
// compare their picture with the same stored golden image.
#include "glfixture.h"
#include "renderer/glslbackend.h"
#include "tests/support/testenv.h"

#include <Image_PixMap.hxx>
#include <OpenGl_Context.hxx>
#include <QDir>
#include <QFile>
#include <QtTest>

#ifndef BRV_GL_VERSION
#define BRV_GL_VERSION "3.3COMPAT"
#endif

using brvgl::RenderParams;
using brvtest::GlFixture;

namespace {

const int Width = 160, Height = 120;

void setRayTraced(GlFixture &f, bool fast)
{
    RenderParams &p = f.glView()->changeRenderParams();
    p.method = RenderParams::RayTraced;
    p.backEnd = RenderParams::Glsl;
    p.fast = fast;
    p.shadows = true;
    p.traceDepth = 3;
}

bool expect140()
{
    return QByteArray(BRV_GL_VERSION).startsWith("3.3");
}

} // namespace

class TestGlRaytrace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildFollowsContextVersion();
    void fastFrameDrawsTilesOnce();
    void progressiveFrameRuns32Passes();
    void fastPictureMatchesGoldenImage();
    void pictureShowsLightShadowAndBackground();
    void brokenShaderFallsBackToRasterisation();
    void emptyScene();
    void texturedSurfaceTakesRasterColour();
    void colorImageMarksCoveredPixels();
    void offscreenCaptureIsRayTraced();
    void immediateRedrawKeepsRayTracedPicture();
};

void TestGlRaytrace::initTestCase()
{
    int major = 0, minor = 0;
    GlFixture f(Width, Height);
    f.view->Redraw();
    f.driver->GlVersion(f.cview(), major, minor);
    qInfo("OpenGL %d.%d", major, minor);
}

void TestGlRaytrace::buildFollowsContextVersion()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    QVERIFY(!f.driver->isLongRender());
    f.view->Redraw();
    QVERIFY(f.driver->isLongRender());
    QVERIFY(!f.glView()->rasterDrawn());
    QCOMPARE(f.glView()->glslState(), int(brvgl::GlslBackEnd::Ready));
    QCOMPARE(f.glView()->lastBackEnd(), 0);
    QCOMPARE(f.glView()->glsl().is140(), expect140());
    int major = 0, minor = 0;
    f.driver->GlVersion(f.cview(), major, minor);
    QCOMPARE(major, 3);
    QCOMPARE(minor, expect140() ? 3 : 0);
}

void TestGlRaytrace::fastFrameDrawsTilesOnce()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    f.driver->Redraw(f.cview(), true);
    const brvgl::GlslBackEnd::Stats &s = f.glView()->glsl().stats();
    QCOMPARE(s.easyTiles, 16);
    QCOMPARE(s.easyFsaaTiles, 16);
    QCOMPARE(s.traceTiles, 0);
    QCOMPARE(s.fsaaTiles, 0);
    QCOMPARE(s.swaps, 1);
    QVERIFY(f.driver->isLongRender());
    QVERIFY(f.glView()->backBufferReady());
    QCOMPARE(f.glView()->glsl().setups(), 1);
    QVERIFY(f.glView()->redrawTimes().frameMs >= s.traceMs + s.screenMs);
    // an unchanged scene is not uploaded again and the programs are not built again: the
    // next frame draws the same way
    QVERIFY(!f.glView()->checkScene());
    f.view->Redraw();
    QCOMPARE(f.glView()->glsl().stats().easyTiles, 16);
    QCOMPARE(f.glView()->glsl().setups(), 1);
    QCOMPARE(f.glView()->glsl().stats().programsMs, 0.0);
    QCOMPARE(f.glView()->redrawTimes().setupMs, 0.0);
}

void TestGlRaytrace::progressiveFrameRuns32Passes()
{
    GlFixture f(64, 48);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, false);
    f.view->Redraw();
    const brvgl::GlslBackEnd::Stats &s = f.glView()->glsl().stats();
    QCOMPARE(s.traceTiles, 32 * 16);
    QCOMPARE(s.fsaaTiles, 31 * 16);
    QCOMPARE(s.easyTiles, 0);
    QCOMPARE(s.swaps, 32);
    QVERIFY(!f.glView()->rasterDrawn());
}

void TestGlRaytrace::fastPictureMatchesGoldenImage()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    const QImage picture = f.capture().convertToFormat(QImage::Format_RGB32);
    const QString golden = brvtest::TestEnv::sourceDir() + QStringLiteral("/renderer/tests/data/raytrace_fast.png");
    if (qEnvironmentVariableIsSet("BRV_UPDATE_GOLDEN")) {
        QVERIFY(picture.save(golden));
        QSKIP("golden image written");
    }
    const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), picture.size());
    const brvtest::PictureDifference diff(picture, expected);
    qInfo("mean difference %.3f, %d pixels off", diff.mean, diff.off);
    if (diff.mean >= 2.0 || diff.off > Width * Height / 100)
        picture.save(QDir::tempPath() + QStringLiteral("/raytrace_fast_actual.png"));
    QVERIFY(diff.mean < 2.0);
    QVERIFY(diff.off <= Width * Height / 100);
    // not a blank picture: the boxes are there
    QVERIFY(qRed(picture.pixel(Width / 2, Height / 2)) != qBlue(picture.pixel(Width / 2, Height / 2))
            || qRed(picture.pixel(Width / 3, Height / 2)) != 255);
}

void TestGlRaytrace::pictureShowsLightShadowAndBackground()
{
    // Checks that need no stored picture: a grey box on a grey floor under one light that
    // shines down along +X +Y, seen from +X -Y above.
    GlFixture f(Width, Height);
    f.lightBySunAndAmbient();
    const Quantity_Color background(0.2, 0.3, 0.6, Quantity_TOC_RGB);
    f.view->SetBackgroundColor(background);
    f.addBox(gp_Pnt(-60, -60, -2), 120, 120, 2, Quantity_NOC_GRAY70);
    f.addBox(gp_Pnt(-20, -20, 0), 20, 20, 40, Quantity_NOC_GRAY70);
    f.view->SetProj(V3d_XposYnegZpos);
    f.view->FitAll(0.05, false);
    setRayTraced(f, true);
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    const QImage picture = f.capture().convertToFormat(QImage::Format_RGB32);
    const auto at = [&](double x, double y, double z) {
        Standard_Integer px = 0, py = 0;
        f.view->Convert(x, y, z, px, py);
        return QPoint(px, py);
    };
    const auto brightness = [&](const QPoint &p) { return qGray(picture.pixel(p)); };
    const auto where = [](const QPoint &p) { return qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())); };

    // The face towards the light (-Y) is brighter than the face turned away from it (+X).
    const QPoint lit = at(-10, -20, 20), away = at(0, -10, 20);
    QVERIFY2(brightness(lit) > brightness(away) + 40, where(lit));
    // On the floor, the point whose way to the light the box blocks lies in shadow; a point
    // beside it with a free way is lit.
    const QPoint shadow = at(10, 0, 0), sunny = at(10, -40, 0);
    QVERIFY2(brightness(sunny) > brightness(shadow) + 40, where(shadow));
    // Outside the model a primary ray meets nothing: without the environment picture the
    // ray tracer's background is white, whatever the view's own colour.
    QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(Width - 2, Height - 2), QColor(Qt::white));
}

void TestGlRaytrace::brokenShaderFallsBackToRasterisation()
{
    brvtest::TestEnv env;
    const QString root = env.path(QStringLiteral("Shaders/"));
    const QString source = brvtest::TestEnv::sourceDir() + QStringLiteral("/renderer/Shaders/");
    for (const QString &rel : {QStringLiteral("RaytraceCore.glsl"), QStringLiteral("Fxaa.glsl"), QStringLiteral("envmap.png")})
        QVERIFY(env.copyFromSource(QStringLiteral("renderer/Shaders/") + rel, QStringLiteral("Shaders/") + rel));
    for (const QString &dir : {QStringLiteral("120/"), QStringLiteral("140/")})
        for (const QString &name : QDir(source + dir).entryList(QDir::Files))
            QVERIFY(env.copyFromSource(QStringLiteral("renderer/Shaders/") + dir + name, QStringLiteral("Shaders/") + dir + name));
    const QString broken = expect140() ? QStringLiteral("Shaders/140/RaytraceRenderEasy.fs") : QStringLiteral("Shaders/120/RaytraceRenderEasy.fs");
    QVERIFY(env.writeFile(broken, "void main() { this is not GLSL }\n"));

    GlFixture f(64, 48);
    f.addFloorAndTwoBoxes();
    f.glView()->setShaderRoot(root);
    setRayTraced(f, true);
    f.view->Redraw();
    QCOMPARE(f.glView()->glslState(), int(brvgl::GlslBackEnd::Failed));
    f.view->Redraw();
    QVERIFY(f.glView()->rasterDrawn());
    QCOMPARE(f.glView()->glslState(), int(brvgl::GlslBackEnd::Failed));
    // the rasterised picture shows the scene
    f.glView()->changeRenderParams().method = RenderParams::Rasterized;
    const QImage picture = f.capture();
    QVERIFY(picture.pixelColor(32, 24) != QColor(0, 0, 0));
}

void TestGlRaytrace::emptyScene()
{
    GlFixture f(64, 48);
    setRayTraced(f, true);
    f.view->Redraw();
    // the 1.40 build has nothing to trace and rasterises, the 1.20 build traces the background
    QCOMPARE(f.glView()->rasterDrawn(), expect140());
    QCOMPARE(f.glView()->scene().valid, !expect140());
}

void TestGlRaytrace::texturedSurfaceTakesRasterColour()
{
    GlFixture f(Width, Height);
    f.addGreenTexturedBox(gp_Pnt(0, 0, 0), 10);
    f.lookAlongY(gp_Pnt(5, 5, 5), 8);
    setRayTraced(f, true);
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    bool textured = false;
    for (const brvgl::RaytraceMaterial &m : f.glView()->scene().materials)
        textured = textured || m.ambient.w() == 1.f;
    QVERIFY(textured);
    const QColor centre = f.capture().pixelColor(Width / 2, Height / 2);
    QVERIFY2(centre.green() > centre.red() + 40 && centre.green() > centre.blue() + 40,
             qPrintable(centre.name()));
}

void TestGlRaytrace::colorImageMarksCoveredPixels()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    f.view->Redraw();
    const Handle(OpenGl_FrameBuffer) &image = f.glView()->colorImage();
    QVERIFY(!image.IsNull());
    QCOMPARE(image->GetVPSizeX(), Width);
    QCOMPARE(image->GetVPSizeY(), Height);
    QVERIFY(f.driver->ActivateWindow(f.cview()));
    const Handle(OpenGl_Context) &ctx = f.glView()->glContext();
    image->BindBuffer(ctx);
    unsigned char centre[4], corner[4];
    ::glReadPixels(Width / 2, Height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    ::glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    image->UnbindBuffer(ctx);
    // no background: what nothing covers stays transparent black
    QCOMPARE(int(corner[3]), 0);
    QCOMPARE(int(corner[0]), 0);
    QVERIFY(centre[3] != 0);
}

void TestGlRaytrace::offscreenCaptureIsRayTraced()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    f.view->Redraw();
    const QImage window = f.capture().convertToFormat(QImage::Format_RGB32);
    const int swaps = f.glView()->glsl().stats().swaps;
    QCOMPARE(swaps, 1);

    // the stock off-screen dump of the view redraws into its frame buffer: ray-traced, no swap
    Image_PixMap pixmap;
    QVERIFY(f.view->ToPixMap(pixmap, Width, Height, Graphic3d_BT_RGBA));
    QCOMPARE(f.glView()->glsl().stats().swaps, 0);
    QVERIFY(!f.glView()->rasterDrawn());
    QCOMPARE(f.glView()->glsl().stats().easyTiles, 16);
    QImage offscreen(pixmap.Data(), Width, Height, int(pixmap.SizeRowBytes()), QImage::Format_RGBA8888);
    if (!pixmap.IsTopDown())
        offscreen = offscreen.mirrored();
    offscreen = offscreen.convertToFormat(QImage::Format_RGB32);
    int off = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            off += offscreen.pixel(x, y) != window.pixel(x, y) ? 1 : 0;
    QVERIFY2(off <= Width * Height / 100, qPrintable(QString::number(off)));
    // another size re-initialises the buffers of the frame
    Image_PixMap small;
    QVERIFY(f.view->ToPixMap(small, 100, 80, Graphic3d_BT_RGBA));
    QCOMPARE(f.glView()->colorImage()->GetVPSizeX(), 100);
    QCOMPARE(f.glView()->colorImage()->GetVPSizeY(), 80);
    QCOMPARE(f.glView()->glsl().stats().easyFsaaTiles, 16);
    QVERIFY(!f.glView()->rasterDrawn());
    // the window's viewport is back
    QVERIFY(f.driver->ActivateWindow(f.cview()));
    GLint viewport[4] = {0, 0, 0, 0};
    ::glGetIntegerv(GL_VIEWPORT, viewport);
    QCOMPARE(viewport[2], Width);
    QCOMPARE(viewport[3], Height);
}

void TestGlRaytrace::immediateRedrawKeepsRayTracedPicture()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, true);
    f.view->Redraw();
    const QImage traced = f.capture();
    // moving the pointer over an object highlights it as an immediate structure
    f.context->MoveTo(Width / 2, Height / 2, f.view, true);
    f.view->RedrawImmediate();
    QVERIFY(!f.glView()->rasterDrawn());
    QCOMPARE(f.capture(), traced);
}

int main(int argc, char **argv)
{
    // the context version decides the GLSL build; Mesa takes it from the environment
    qputenv("MESA_GL_VERSION_OVERRIDE", BRV_GL_VERSION);
    QApplication app(argc, argv);
    TestGlRaytrace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glraytrace.moc"
