// Capture and presentation operations of the graphic driver on a real view under X.
#include "glfixture.h"

#include <OpenGl_Context.hxx>
#include <QtTest>

using brvgl::GraphicDriver;
using brvtest::GlFixture;

// Qt Test runs the private slots one after another, and maxFrameExtent_data feeds its rows to
// maxFrameExtent. Slots that call GL directly activate the window first, because those calls act
// on the current context.
class TestGlCapture : public QObject
{
    Q_OBJECT
private slots:
    void maxFrameExtent_data();
    void maxFrameExtent();
    void maxFrameSizeOfContext();
    void pixMapOfRedBoxIsBottomUpRgba();
    void bufferDumpRestoresReadBuffer();
    void versionAndBounds();
    void viewWithoutWindow();
    void swapAfterRayTracedFrame();
    void captureLeavesTrihedronOut();
};

// The expected values are the largest power of two within the viewport, capped by the texture
// limit and never below 1.
void TestGlCapture::maxFrameExtent_data()
{
    QTest::addColumn<int>("texture");
    QTest::addColumn<int>("viewportW");
    QTest::addColumn<int>("viewportH");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("viewport allows texture") << 8192 << 4096 << 4096 << 4096 << 4096;
    // 3000 lies between 2048 and 4096 and gives 2048; 5000 lies between 4096 and 8192 and gives
    // 4096.
    QTest::newRow("power of two below viewport") << 8192 << 3000 << 5000 << 2048 << 4096;
    QTest::newRow("texture limit wins") << 2048 << 16384 << 16384 << 2048 << 2048;
    QTest::newRow("no viewport") << 2048 << 0 << -5 << 1 << 1;
}

void TestGlCapture::maxFrameExtent()
{
    QFETCH(int, texture);
    QFETCH(int, viewportW);
    QFETCH(int, viewportH);
    QFETCH(int, width);
    QFETCH(int, height);
    // One function serves both axes, so a row checks two viewport values against the same texture
    // limit.
    QCOMPARE(GraphicDriver::maxFrameExtent(texture, viewportW), width);
    QCOMPARE(GraphicDriver::maxFrameExtent(texture, viewportH), height);
}

void TestGlCapture::maxFrameSizeOfContext()
{
    GlFixture f(96, 64);
    f.view->Redraw();
    QVERIFY(f.driver->ActivateWindow(f.cview()));
    // Starting at -1 makes outputs that were never written fail the checks below.
    int w = -1, h = -1;
    f.driver->getMaxFrameSize(f.cview(), w, h);
    GLint texture = 0, viewport[2] = {0, 0};
    ::glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    ::glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    QCOMPARE(w, GraphicDriver::maxFrameExtent(texture, viewport[0]));
    QCOMPARE(h, GraphicDriver::maxFrameExtent(texture, viewport[1]));
    QVERIFY(w > 0 && h > 0);
}

// The frame is 14 wide and, at 80 by 60 pixels, 10.5 high, so it spans z 4.75 to 15.25 around the
// point looked at. The box ends at z 10, exactly the middle. Unlit shading keeps its red at a
// plain 255, 0, 0, which allows exact comparisons.
void TestGlCapture::pixMapOfRedBoxIsBottomUpRgba()
{
    GlFixture f(80, 60);
    f.view->SetShadingModel(Graphic3d_TypeOfShadingModel_Unlit);
    f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    // the box fills the lower half of the frame
    f.lookAlongY(gp_Pnt(5, 5, 10), 14);
    f.view->Redraw();

    QVERIFY(f.driver->ActivateWindow(f.cview()));
    const Handle(OpenGl_Context) &ctx = f.glView()->glContext();
    // The capture has to hand back the read buffer and pack alignment it found. An alignment of 8
    // differs from GL's default of 4, so a mere reset to the default would be noticed.
    ctx->SetReadBuffer(GL_BACK);
    ::glPixelStorei(GL_PACK_ALIGNMENT, 8);

    const int w = 80, h = 60;
    // The filler 0x7f is neither 0 nor 255, so bytes the capture leaves untouched fail both colour
    // checks.
    QByteArray bytes(w * h * 4, char(0x7f));
    const int rect[4] = {0, 0, w, h};
    f.driver->ToPixMap1X(f.cview(), reinterpret_cast<unsigned char *>(bytes.data()), rect);

    // Four bytes per pixel without row padding: pixel (40, 2) starts at (2 * 80 + 40) * 4 = 800.
    auto pixel = [&](int x, int row) { return reinterpret_cast<const uchar *>(bytes.constData()) + (row * w + x) * 4; };
    const uchar *bottom = pixel(w / 2, 2); // rows run from the bottom upwards
    QCOMPARE(int(bottom[0]), 255);
    QCOMPARE(int(bottom[1]), 0);
    QCOMPARE(int(bottom[2]), 0);
    const uchar *top = pixel(w / 2, h - 3);
    QCOMPARE(int(top[0]), 0);
    QCOMPARE(int(top[1]), 0);
    QCOMPARE(int(top[2]), 0);

    // Asks GL itself rather than the OCCT context, so the check covers the real state.
    GLint readBuffer = 0, alignment = 0;
    ::glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    ::glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    QCOMPARE(readBuffer, GLint(GL_BACK));
    QCOMPARE(alignment, 8);
    ::glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void TestGlCapture::bufferDumpRestoresReadBuffer()
{
    GlFixture f(64, 48);
    f.view->Redraw();
    QVERIFY(f.driver->ActivateWindow(f.cview()));
    f.glView()->glContext()->SetReadBuffer(GL_BACK);
    // The false argument takes the BufferDump path without a redraw. The image is dropped, as only
    // the state left behind matters here.
    f.capture(false);
    GLint readBuffer = 0;
    ::glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    QCOMPARE(readBuffer, GLint(GL_BACK));
}

void TestGlCapture::versionAndBounds()
{
    GlFixture f(64, 48);
    f.view->Redraw();
    int major = 0, minor = -1;
    f.driver->GlVersion(f.cview(), major, minor);
    QCOMPARE(major, f.glView()->glContext()->VersionMajor());
    QCOMPARE(minor, f.glView()->glContext()->VersionMinor());
    QVERIFY(major >= 2);
    // the editor reaches both through its OCCT view
    QCOMPARE(GraphicDriver::of(f.view), f.driver.get());
    QCOMPARE(brvgl::GlView::of(f.view), f.glView());
    // The rectangle is larger than the 64 by 48 window on purpose: its size must come back
    // unchanged, not cut to the window.
    int rect[4] = {0, 0, 800, 600};
    QVERIFY(f.driver->DisplayedBound(f.cview(), rect));
    QCOMPARE(rect[2], 800);
    QCOMPARE(rect[3], 600);
}

// Built by hand because GlFixture always attaches a window. The driver's calls must then report
// false or leave their outputs alone.
void TestGlCapture::viewWithoutWindow()
{
    Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
    Handle(GraphicDriver) driver = new GraphicDriver(display);
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    Handle(V3d_View) view = viewer->CreateView();
    const Graphic3d_CView &cview = *view->View();
    QVERIFY(brvgl::GlView::fromCView(cview) != nullptr);

    int rect[4] = {0, 0, 10, 10};
    QVERIFY(!driver->ActivateWindow(cview));
    QVERIFY(!driver->DisplayedBound(cview, rect));
    QVERIFY(!driver->ToSwapBufferImmediatly(cview));
    // Arbitrary start values that have to survive the two queries.
    int major = 7, minor = 7, w = 5, h = 5;
    driver->GlVersion(cview, major, minor);
    driver->getMaxFrameSize(cview, w, h);
    QCOMPARE(major, 7);
    QCOMPARE(w, 5);
    // Holds the 10 by 10 rectangle at four bytes per pixel. Only the first byte is 9, and it is
    // the one checked afterwards.
    unsigned char buffer[4 * 100] = {9};
    driver->ToPixMap1X(cview, buffer, rect);
    QCOMPARE(int(buffer[0]), 9);

    QVERIFY(!driver->isLongRender());
    // Choosing the ray-traced method is enough for the redraw to raise the long-render flag, even
    // with no window to draw in.
    brvgl::GlView::fromCView(cview)->changeRenderParams().method = brvgl::RenderParams::RayTraced;
    driver->Redraw(cview, true);
    QVERIFY(driver->isLongRender());
    // No fixture destructor does this here.
    view->Remove();
}

void TestGlCapture::swapAfterRayTracedFrame()
{
    GlFixture f(64, 48);
    f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    f.view->FitAll();
    f.glView()->changeRenderParams().method = brvgl::RenderParams::RayTraced;
    f.driver->Redraw(f.cview(), false);
    QVERIFY(f.driver->isLongRender());
    // Rules out the rasterised fallback, so the waiting back buffer holds a ray-traced frame.
    QVERIFY(!f.glView()->rasterDrawn());
    QVERIFY(f.glView()->backBufferReady());
    // the first swap presents the frame, the second has nothing left to present
    QVERIFY(!f.driver->ToSwapBufferImmediatly(f.cview()));
    // Both swap calls return false, so the return value cannot tell them apart. The cleared flags
    // show that the first call used up the frame.
    QVERIFY(!f.driver->isLongRender());
    QVERIFY(!f.glView()->backBufferReady());
    QVERIFY(!f.driver->ToSwapBufferImmediatly(f.cview()));
}

void TestGlCapture::captureLeavesTrihedronOut()
{
    GlFixture f(120, 90);
    f.view->SetShadingModel(Graphic3d_TypeOfShadingModel_Unlit);
    f.addBox(gp_Pnt(0, 0, 0), 10, 10, 10, Quantity_NOC_RED);
    // Fitted before the marker exists, so the framing depends on the red box alone.
    f.view->FitAll();
    // a small white marker kept in the lower-left corner the way the axis trihedron is
    Handle(AIS_Shape) marker = f.addBox(gp_Pnt(-5, -5, -5), 10, 10, 10, Quantity_NOC_WHITE);
    marker->SetTransformPersistence(new Graphic3d_TransformPers(Graphic3d_TMF_TriedronPers, Aspect_TOTP_LEFT_LOWER,
                                                                Graphic3d_Vec2i(15, 15)));
    f.context->Redisplay(marker, false);
    f.view->Redraw();
    QVERIFY(f.driver->ActivateWindow(f.cview()));
    // the stock redraw keeps the white trihedron: some pixel of the lower-left corner is white
    auto cornerLit = [](const unsigned char *rgba, int w) {
        // Scans the 30 by 30 pixels around the marker's offset of 15, 15. Red and green must both
        // exceed 100, which white satisfies but the red box and the black background do not.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (rgba[(y * w + x) * 4] > 100 && rgba[(y * w + x) * 4 + 1] > 100)
                    return true;
        return false;
    };
    QByteArray shown(120 * 90 * 4, '\0');
    // Reads the back buffer directly as the reference. Without this proof that the marker was
    // drawn, its absence from the capture would mean nothing.
    f.glView()->glContext()->SetReadBuffer(GL_BACK);
    ::glReadPixels(0, 0, 120, 90, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    QVERIFY(cornerLit(reinterpret_cast<const unsigned char *>(shown.constData()), 120));

    QByteArray captured(120 * 90 * 4, '\0');
    const int rect[4] = {0, 0, 120, 90};
    f.driver->ToPixMap1X(f.cview(), reinterpret_cast<unsigned char *>(captured.data()), rect);
    // A zero-filled buffer would pass this check too; the red pixel required at the centre shows
    // that the capture did write a picture.
    QVERIFY(!cornerLit(reinterpret_cast<const unsigned char *>(captured.constData()), 120));
    // the box is captured all the same
    QCOMPARE(int(captured.at((45 * 120 + 60) * 4)) & 0xff, 255);
}

QTEST_MAIN(TestGlCapture)
#include "tst_glcapture.moc"
