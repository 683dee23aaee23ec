// The ray-traced redraw with the OpenCL back end on a real view (pocl's processor device here):
// its picture against the GLSL 1.40 picture of the same scene, its buffers across frame
// sizes, and its failures, which leave the view rasterised.
#include "glfixture.h"
#include "renderer/glslbackend.h"
#include "renderer/openclbackend.h"
#include "tests/support/testenv.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <Image_PixMap.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <QDir>
#include <QtTest>

using brvgl::OpenClBackEnd;
using brvgl::RenderParams;
using brvtest::GlFixture;

namespace {

const int Width = 160, Height = 120;

void setRayTraced(GlFixture &f, int backEnd, bool fast)
{
    RenderParams &p = f.glView()->changeRenderParams();
    p.method = RenderParams::RayTraced;
    p.backEnd = backEnd;
    p.fast = fast;
    p.shadows = true;
    p.traceDepth = 3;
}

// Pictures that differ too much stay in the temporary folder for a look.
void keepForInspection(const QImage &glsl, const QImage &openCl)
{
    glsl.save(QDir::tempPath() + QStringLiteral("/opencl_glsl.png"));
    openCl.save(QDir::tempPath() + QStringLiteral("/opencl_actual.png"));
}

// Collects what the driver posts to the default messenger while it lives.
class PostedMessages
{
public:
    PostedMessages() : myPrinter(new Printer()) { Message::DefaultMessenger()->AddPrinter(myPrinter); }
    ~PostedMessages() { Message::DefaultMessenger()->RemovePrinter(myPrinter); }
    const QStringList &messages() const { return myPrinter->messages; }

private:
    class Printer : public Message_Printer
    {
    public:
        QStringList messages;

    protected:
        void send(const TCollection_AsciiString &text, const Message_Gravity) const override
        {
            const_cast<Printer *>(this)->messages << QString::fromUtf8(text.ToCString());
        }
    };
    Handle(Printer) myPrinter;
};

int countContaining(const QStringList &messages, const QString &part)
{
    int n = 0;
    for (const QString &m : messages)
        n += m.contains(part) ? 1 : 0;
    return n;
}

size_t bufferSize(cl_mem buffer)
{
    size_t size = 0;
    clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof(size), &size, nullptr);
    return size;
}

bool processorDeviceExists()
{
    cl_uint platforms = 0;
    if (clGetPlatformIDs(0, nullptr, &platforms) != CL_SUCCESS || platforms == 0)
        return false;
    std::vector<cl_platform_id> ids(platforms);
    clGetPlatformIDs(platforms, ids.data(), nullptr);
    for (cl_platform_id id : ids) {
        cl_uint devices = 0;
        if (clGetDeviceIDs(id, CL_DEVICE_TYPE_CPU, 0, nullptr, &devices) == CL_SUCCESS && devices > 0)
            return true;
    }
    return false;
}

} // namespace

class TestGlOpenCl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fastPictureMatchesGlsl_data();
    void fastPictureMatchesGlsl();
    void progressiveFrameRuns32Passes();
    void progressivePictureMatchesGlsl();
    void buffersFollowTheFrameSize();
    void buildFailurePostsLogAndRasterises();
    void missingGraphicsDeviceRasterises();
    void emptySceneIsRasterised();
};

void TestGlOpenCl::initTestCase()
{
    if (!processorDeviceExists())
        QSKIP("no OpenCL processor device on this machine");
}

void TestGlOpenCl::fastPictureMatchesGlsl_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sun");         // the sun and ambient light instead of the default lights
    QTest::addColumn<bool>("reflections");
    QTest::addColumn<bool>("textured"); // a green textured box beside the others, off the centre
    QTest::newRow("default lights") << QSize(Width, Height) << false << false << false;
    QTest::newRow("sun, shadows and reflections") << QSize(Width, Height) << true << true << false;
    // its colour comes from the rasterised picture at the same place
    QTest::newRow("textured surface") << QSize(Width, Height) << true << false << true;
    // 1001 columns are no whole number of work groups: the range runs past the image
    QTest::newRow("strip of 1001 x 7") << QSize(1001, 7) << true << false << false;
}

void TestGlOpenCl::fastPictureMatchesGlsl()
{
    QFETCH(QSize, size);
    QFETCH(bool, sun);
    QFETCH(bool, reflections);
    QFETCH(bool, textured);
    const int width = size.width(), height = size.height();
    GlFixture f(width, height);
    if (sun)
        f.lightBySunAndAmbient();
    if (textured)
        f.addGreenTexturedBox(gp_Pnt(-50, 30, 0), 25);
    f.addFloorAndTwoBoxes();
    if (height < 10) {
        // through the middle of both boxes
        f.view->SetProj(V3d_XposYnegZpos);
        f.view->SetSize(150);
    }
    setRayTraced(f, RenderParams::Glsl, true);
    f.glView()->changeRenderParams().reflections = reflections;
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    QVERIFY(f.glView()->glsl().is140());
    const QImage glsl = f.capture().convertToFormat(QImage::Format_RGB32);

    PostedMessages posted;
    f.glView()->changeRenderParams().backEnd = RenderParams::OpenClCpu;
    f.view->Redraw();
    QCOMPARE(posted.messages(), QStringList());
    QCOMPARE(f.glView()->openClState(), int(OpenClBackEnd::Ready));
    QCOMPARE(f.glView()->lastBackEnd(), int(RenderParams::OpenClCpu));
    QVERIFY(!f.glView()->rasterDrawn());
    QVERIFY(f.glView()->backBufferReady());
    const OpenClBackEnd::Stats &stats = f.glView()->openCl().stats();
    QCOMPARE(stats.easyRuns, 1);
    QCOMPARE(stats.smoothRuns, 1);
    QCOMPARE(stats.passes, 0);
    QCOMPARE(stats.swaps, 1);
    const QImage openCl = f.capture().convertToFormat(QImage::Format_RGB32);

    const brvtest::PictureDifference diff(openCl, glsl);
    qInfo("mean difference %.3f, %d pixels off", diff.mean, diff.off);
    if (diff.mean >= 2.0 || diff.off > width * height / 100)
        keepForInspection(glsl, openCl);
    QVERIFY(diff.mean < 2.0);
    QVERIFY(diff.off <= width * height / 100);
    // a picture, not a blank: boxes in their colours on the white background
    QCOMPARE(openCl.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(openCl.pixelColor(width - 1, height - 1), QColor(Qt::white));
    int coloured = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = openCl.pixelColor(x, y);
            coloured += std::abs(c.red() - c.blue()) > 60 ? 1 : 0;
        }
    QVERIFY2(coloured > width / 2, qPrintable(QString::number(coloured)));
    if (textured) {
        int green = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QColor c = openCl.pixelColor(x, y);
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
            }
        QVERIFY2(green > 100, qPrintable(QString::number(green)));
    }

    // back to GLSL and again to OpenCL: each switch sets the back end up again, the picture stays
    f.glView()->changeRenderParams().backEnd = RenderParams::Glsl;
    f.view->Redraw();
    QCOMPARE(f.glView()->lastBackEnd(), int(RenderParams::Glsl));
    f.glView()->changeRenderParams().backEnd = RenderParams::OpenClCpu;
    f.view->Redraw();
    QCOMPARE(f.glView()->lastBackEnd(), int(RenderParams::OpenClCpu));
    QCOMPARE(f.capture().convertToFormat(QImage::Format_RGB32), openCl);
}

void TestGlOpenCl::progressiveFrameRuns32Passes()
{
    GlFixture f(64, 48);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, RenderParams::OpenClCpu, false);
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    const OpenClBackEnd::Stats &stats = f.glView()->openCl().stats();
    QCOMPARE(stats.passes, 32);
    QCOMPARE(stats.easyRuns, 0);
    // each pass but the last is shown as it comes, then the finished picture
    QCOMPARE(stats.swaps, 32);
    const QImage picture = f.capture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));
    QVERIFY(picture.pixelColor(32, 24) != QColor(Qt::white));
}

void TestGlOpenCl::progressivePictureMatchesGlsl()
{
    // the environment picture behind the scene and soft shadows, averaged over the passes
    GlFixture f(96, 72);
    f.lightBySunAndAmbient();
    f.addFloorAndTwoBoxes();
    setRayTraced(f, RenderParams::Glsl, false);
    f.glView()->changeRenderParams().environment = true;
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    const QImage glsl = f.capture().convertToFormat(QImage::Format_RGB32);
    f.glView()->changeRenderParams().backEnd = RenderParams::OpenClCpu;
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
    const QImage openCl = f.capture().convertToFormat(QImage::Format_RGB32);
    const brvtest::PictureDifference diff(openCl, glsl);
    qInfo("mean difference %.3f", diff.mean);
    if (diff.mean >= 4.0)
        keepForInspection(glsl, openCl);
    QVERIFY(diff.mean < 4.0);
    // the background is the picture, not white
    QVERIFY(openCl.pixelColor(1, 1) != QColor(Qt::white));
}

void TestGlOpenCl::buffersFollowTheFrameSize()
{
    GlFixture f(Width, Height);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, RenderParams::OpenClCpu, true);
    f.view->Redraw();
    brvgl::OpenClBackEnd &cl = f.glView()->openCl();
    QCOMPARE(cl.stats().outputAllocations, 1);
    QCOMPARE(bufferSize(cl.outputBuffer()), size_t(Width * Height * 16));
    QCOMPARE(bufferSize(cl.smoothedBuffer()), size_t(Width * Height * 16));
    QCOMPARE(bufferSize(cl.colorBuffer()), size_t(Width * Height * 16));
    // an unchanged size keeps them
    f.view->Redraw();
    QCOMPARE(cl.stats().outputAllocations, 1);

    // the off-screen dump renders at its own size: the buffers follow, the frame is ray-traced
    Image_PixMap pixmap;
    QVERIFY(f.view->ToPixMap(pixmap, 100, 80, Graphic3d_BT_RGBA));
    QVERIFY(!f.glView()->rasterDrawn());
    QCOMPARE(cl.stats().outputAllocations, 2);
    QCOMPARE(cl.stats().swaps, 0);
    QCOMPARE(bufferSize(cl.outputBuffer()), size_t(100 * 80 * 16));
    QCOMPARE(bufferSize(cl.colorBuffer()), size_t(100 * 80 * 16));
    QImage offscreen(pixmap.Data(), 100, 80, int(pixmap.SizeRowBytes()), QImage::Format_RGBA8888);
    QCOMPARE(offscreen.pixelColor(1, 1), QColor(Qt::white));
    QVERIFY(offscreen.pixelColor(50, 40) != QColor(Qt::white));

    f.view->Redraw();
    QCOMPARE(cl.stats().outputAllocations, 3);
    QCOMPARE(bufferSize(cl.outputBuffer()), size_t(Width * Height * 16));
}

void TestGlOpenCl::buildFailurePostsLogAndRasterises()
{
    brvtest::TestEnv env;
    for (const char *name : {"CL_program.cl", "RaytraceCore.cl", "envmap.png"})
        QVERIFY(env.copyFromSource(QStringLiteral("renderer/Shaders/") + QLatin1String(name),
                                   QStringLiteral("Shaders/") + QLatin1String(name)));
    QVERIFY(QFile::rename(env.path(QStringLiteral("Shaders/CL_program.cl")), env.path(QStringLiteral("Shaders/CL_program.c"))));
    QVERIFY(env.writeFile(QStringLiteral("Shaders/CL_program_easy.c"),
                          "#include \"RaytraceCore.cl\"\n__kernel void MainEasy() { this is not OpenCL }\n"));

    GlFixture f(64, 48);
    f.addFloorAndTwoBoxes();
    f.glView()->setOpenClRoot(env.path(QStringLiteral("Shaders/")));
    setRayTraced(f, RenderParams::OpenClCpu, true);
    PostedMessages posted;
    f.view->Redraw();
    QCOMPARE(f.glView()->openClState(), int(OpenClBackEnd::Failed));
    QVERIFY(f.glView()->rasterDrawn());
    // the build log names the fault in the easy program
    QCOMPARE(posted.messages().size(), 1);
    QVERIFY2(posted.messages().first().contains(QStringLiteral("error")), qPrintable(posted.messages().first()));
    f.view->Redraw();
    QVERIFY(f.glView()->rasterDrawn());
    QCOMPARE(posted.messages().size(), 1);
    // the rasterised picture shows the scene
    QVERIFY(f.capture().pixelColor(32, 24) != QColor(0, 0, 0));
}

void TestGlOpenCl::missingGraphicsDeviceRasterises()
{
    cl_uint platforms = 0;
    clGetPlatformIDs(0, nullptr, &platforms);
    std::vector<cl_platform_id> ids(platforms);
    clGetPlatformIDs(platforms, ids.data(), nullptr);
    for (cl_platform_id id : ids) {
        cl_uint devices = 0;
        if (clGetDeviceIDs(id, CL_DEVICE_TYPE_GPU, 0, nullptr, &devices) == CL_SUCCESS && devices > 0)
            QSKIP("this machine has an OpenCL graphics device");
    }
    GlFixture f(64, 48);
    f.addFloorAndTwoBoxes();
    setRayTraced(f, RenderParams::OpenClGpu, true);
    PostedMessages posted;
    f.view->Redraw();
    QVERIFY(f.glView()->rasterDrawn());
    QCOMPARE(f.glView()->openClState(), int(OpenClBackEnd::Failed));
    // the processor back end is failed too for the life of the view, and nothing is posted again
    f.glView()->changeRenderParams().backEnd = RenderParams::OpenClCpu;
    f.view->Redraw();
    QVERIFY(f.glView()->rasterDrawn());
    QCOMPARE(countContaining(posted.messages(), QStringLiteral("Failed to get OpenCL GPU device!")), 1);
    QCOMPARE(posted.messages().size(), 1);
    // GLSL still ray-traces
    f.glView()->changeRenderParams().backEnd = RenderParams::Glsl;
    f.view->Redraw();
    QVERIFY(!f.glView()->rasterDrawn());
}

void TestGlOpenCl::emptySceneIsRasterised()
{
    GlFixture f(64, 48);
    setRayTraced(f, RenderParams::OpenClCpu, true);
    f.view->Redraw();
    QCOMPARE(f.glView()->openClState(), int(OpenClBackEnd::Ready));
    QVERIFY(!f.glView()->scene().valid);
    QVERIFY(f.glView()->rasterDrawn());
}

int main(int argc, char **argv)
{
    // the picture is compared with that of the GLSL 1.40 build
    qputenv("MESA_GL_VERSION_OVERRIDE", "3.3COMPAT");
    QApplication app(argc, argv);
    TestGlOpenCl test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glopencl.moc"
