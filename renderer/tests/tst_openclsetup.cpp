// Set-up of the OpenCL back end on the machine's OpenCL runtime (pocl's processor device):
// platform choice, the missing device and missing platform messages, program build failures
// with their build logs, the work-group sizes and the range a frame runs over.
#include "renderer/openclbackend.h"
#include "tests/support/testenv.h"

// Runs the OpenCL back end through its set-up and checks the messages it posts, the state it ends
// in and the objects it hands out. The tests of init make their own back end, point it at a folder
// of kernel sources or leave it on the library's programs, and compare what a collecting sink
// received. Those that need a processor device ask a probe first and skip without one; the missing
// platform is staged in a child process. The version macro has to stand before cl.h, which picks
// its declarations by it.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QProcess>
#include <QtTest>

using brvgl::OpenClBackEnd;

namespace {

// One text holds all three kernel names, so it can serve as either program file. The tests only
// build it and look the kernels up; none of them enqueues one.
const char *const Kernels = "__kernel void Main(__global float4 *o) { o[get_global_id(0)] = (float4)(0.f); }\n"
                            "__kernel void MainEasy(__global float4 *o) { o[get_global_id(0)] = (float4)(1.f); }\n"
                            "__kernel void MainAntialiasedEasy(__global float4 *o) { }\n";

struct Posted
{
    QStringList messages;
    // The lambda keeps a pointer to this object, so a Posted must stay alive and in place for as
    // long as its sink may be called.
    OpenClBackEnd::MessageSink sink()
    {
        return [this](const QString &m) { messages << m; };
    }
};

} // namespace

class TestOpenClSetup : public QObject
{
    Q_OBJECT
private slots:
    void choosePlatform_data();
    void choosePlatform();
    void globalSizeCoversTheFrame();
    void noPlatform();
    void missingGraphicsDevice();
    void processorDeviceReady();
    void resourceProgramsBuild();
    void buildFailuresPostTheLog_data();
    void buildFailuresPostTheLog();

private:
    // Kept out of the slots section, because QtTest would run a private slot as a test.
    bool hasProcessorDevice();
};

void TestOpenClSetup::choosePlatform_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("amd");
    QTest::newRow("none") << QStringList{} << -1 << false;
    QTest::newRow("one") << QStringList{"Portable Computing Language"} << 0 << false;
    // This row and the next swap the order: NVIDIA wins over AMD wherever it stands, and the AMD
    // flag stays false.
    QTest::newRow("AMD then NVIDIA") << QStringList{"AMD Accelerated Parallel Processing", "NVIDIA CUDA"} << 1 << false;
    QTest::newRow("NVIDIA then AMD") << QStringList{"NVIDIA CUDA", "AMD Accelerated Parallel Processing"} << 0 << false;
    // Without NVIDIA the last AMD name is taken, index 2 rather than 0, and only this row expects
    // the flag to be true.
    QTest::newRow("last AMD") << QStringList{"AMD one", "Intel", "AMD two"} << 2 << true;
    QTest::newRow("no vendor of note") << QStringList{"Intel", "Clover"} << 0 << false;
}

void TestOpenClSetup::choosePlatform()
{
    QFETCH(QStringList, names);
    QFETCH(int, chosen);
    QFETCH(bool, amd);
    // Starts as the opposite of the expected value, so the test fails if the call leaves the flag
    // unwritten.
    bool isAmd = !amd;
    QCOMPARE(OpenClBackEnd::choosePlatform(names, &isAmd), chosen);
    QCOMPARE(isAmd, amd);
}

void TestOpenClSetup::globalSizeCoversTheFrame()
{
    size_t size[2] = {0, 0};
    // Each side is rounded up to a multiple of its work-group size: 1001 becomes 251 * 4 = 1004
    // and 7 becomes 32. The second call shows that exact multiples, 1004 and 64, are not raised.
    OpenClBackEnd::globalSize(1001, 7, 4, 32, size);
    QCOMPARE(size[0], size_t(1004));
    QCOMPARE(size[1], size_t(32));
    OpenClBackEnd::globalSize(1004, 64, 4, 32, size);
    QCOMPARE(size[0], size_t(1004));
    QCOMPARE(size[1], size_t(64));
}

void TestOpenClSetup::noPlatform()
{
    // The ICD loader reads its vendor folder once per process: the case runs in a child
    // process of this test pointed at an empty folder.
    if (qEnvironmentVariableIsSet("BRV_OPENCL_CHILD")) {
        OpenClBackEnd backEnd;
        Posted posted;
        QVERIFY(!backEnd.init(2, posted.sink()));
        // The repeated call must fail without posting again; the comparison below still expects a
        // single message.
        QVERIFY(!backEnd.init(2, posted.sink()));
        QCOMPARE(posted.messages, QStringList{"No any OpenCL platform installed!"});
        QCOMPARE(backEnd.state(), int(OpenClBackEnd::Failed));
        return;
    }
    QTemporaryDir empty;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), empty.path());
    // Sends the child into the branch above; without it the child would start a child of its own.
    env.insert(QStringLiteral("BRV_OPENCL_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The slot name as argument makes QtTest run this one test in the child.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("noPlatform")});
    QVERIFY(child.waitForFinished(30000));
    // A QtTest program exits with the number of its failed tests, so 0 means that the checks in
    // the child held.
    QCOMPARE(child.exitCode(), 0);
}

bool TestOpenClSetup::hasProcessorDevice()
{
    OpenClBackEnd probe;
    QTemporaryDir dir;
    // The folder is empty, so the probe gets no further than the missing source and builds
    // nothing.
    probe.setProgramRoot(dir.path() + QLatin1Char('/'));
    Posted posted;
    // The result is ignored on purpose: init fails here even with a device present, and only the
    // posted messages tell the cases apart.
    probe.init(2, posted.sink());
    // Any other failure counts as "device present", so a broken set-up makes the calling test fail
    // instead of being skipped.
    return !posted.messages.contains(QStringLiteral("Failed to get OpenCL CPU device!"))
           && !posted.messages.contains(QStringLiteral("No any OpenCL platform installed!"));
}

void TestOpenClSetup::missingGraphicsDevice()
{
    if (!hasProcessorDevice())
        QSKIP("no OpenCL processor device on this machine");
    // pocl offers a processor device only.
    OpenClBackEnd backEnd;
    Posted posted;
    // Device kind 1 asks for a graphics device and 2 for a processor, as the messages for each
    // show.
    QVERIFY(!backEnd.init(1, posted.sink()));
    QCOMPARE(posted.messages, QStringList{"Failed to get OpenCL GPU device!"});
    QCOMPARE(backEnd.state(), int(OpenClBackEnd::Failed));
    // Kind 2 would find the device that the probe saw, yet the Failed state is kept and no second
    // message is posted.
    QVERIFY(!backEnd.init(2, posted.sink())); // failed for good
    QCOMPARE(posted.messages.size(), 1);
}

void TestOpenClSetup::processorDeviceReady()
{
    if (!hasProcessorDevice())
        QSKIP("no OpenCL processor device on this machine");
    brvtest::TestEnv env;
    QVERIFY(env.writeFile(QStringLiteral("CL_program.c"), Kernels));
    QVERIFY(env.writeFile(QStringLiteral("CL_program_easy.c"), Kernels));
    OpenClBackEnd backEnd;
    backEnd.setProgramRoot(env.appDir() + QLatin1Char('/'));
    Posted posted;
    QVERIFY(backEnd.init(2, posted.sink()));
    QCOMPARE(posted.messages, QStringList{});
    QCOMPARE(backEnd.state(), int(OpenClBackEnd::Ready));
    // On a processor device the work groups are 4 by 1.
    QCOMPARE(backEnd.localSizeX(), 4);
    QCOMPARE(backEnd.localSizeY(), 1);
    QVERIFY(backEnd.context() && backEnd.queue() && backEnd.kernel(0) && backEnd.kernel(1) && backEnd.kernel(2));
    // Released by hand rather than left to the destructor, so that the accessors can be seen to
    // return null afterwards.
    backEnd.release();
    QVERIFY(!backEnd.context() && !backEnd.kernel(2));
}

void TestOpenClSetup::resourceProgramsBuild()
{
    if (!hasProcessorDevice())
        QSKIP("no OpenCL processor device on this machine");
    // the ray-tracing programs the library carries build and give their three kernels
    OpenClBackEnd backEnd;
    Posted posted;
    // No program root is set before this call, which is what makes init use the carried programs.
    QVERIFY(backEnd.init(2, posted.sink()));
    QCOMPARE(posted.messages, QStringList{});
    const char *const names[3] = {"Main", "MainEasy", "MainAntialiasedEasy"};
    // Argument counts of the kernels in the order of names; a change to a kernel's parameter list
    // has to be repeated here.
    const cl_uint arguments[3] = {33, 25, 4};
    for (int k = 0; k < 3; ++k) {
        char name[64] = {0};
        cl_uint count = 0;
        QCOMPARE(clGetKernelInfo(backEnd.kernel(k), CL_KERNEL_FUNCTION_NAME, sizeof(name) - 1, name, nullptr), CL_SUCCESS);
        QCOMPARE(clGetKernelInfo(backEnd.kernel(k), CL_KERNEL_NUM_ARGS, sizeof(count), &count, nullptr), CL_SUCCESS);
        QCOMPARE(QByteArray(name), QByteArray(names[k]));
        QCOMPARE(count, arguments[k]);
    }
}

void TestOpenClSetup::buildFailuresPostTheLog_data()
{
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QByteArray>("easy");
    QTest::addColumn<QString>("lastMessage"); // empty: the build log is the last message
    // The body is not valid C, so the compiler rejects it and leaves an error in the build log.
    const QByteArray broken("__kernel void MainEasy(__global float4 *o) { this is not OpenCL }\n");
    QTest::newRow("easy program") << QByteArray(Kernels) << broken << QString();
    QTest::newRow("full program") << broken << QByteArray(Kernels)
                                  << QStringLiteral("Failed to create OpenCL fully ray-tracing kernel!");
    // The empty text stands for a file that is not written at all, see the isEmpty test in the
    // test body.
    QTest::newRow("missing source") << QByteArray() << QByteArray(Kernels)
                                    << QStringLiteral("Failed to create Full version OpenCL ray-tracing program!");
}

void TestOpenClSetup::buildFailuresPostTheLog()
{
    QFETCH(QByteArray, full);
    QFETCH(QByteArray, easy);
    QFETCH(QString, lastMessage);
    if (!hasProcessorDevice())
        QSKIP("no OpenCL processor device on this machine");
    brvtest::TestEnv env;
    if (!full.isEmpty())
        QVERIFY(env.writeFile(QStringLiteral("CL_program.c"), full));
    QVERIFY(env.writeFile(QStringLiteral("CL_program_easy.c"), easy));
    OpenClBackEnd backEnd;
    backEnd.setProgramRoot(env.appDir() + QLatin1Char('/'));
    Posted posted;
    QVERIFY(!backEnd.init(2, posted.sink()));
    QCOMPARE(backEnd.state(), int(OpenClBackEnd::Failed));
    QVERIFY(!posted.messages.isEmpty());
    if (lastMessage.isEmpty()) {
        // A failing easy program posts its build log and nothing after it, so the one message must
        // contain the compiler's "error".
        QCOMPARE(posted.messages.size(), 1);
        QVERIFY2(posted.messages.first().contains(QStringLiteral("error")), qPrintable(posted.messages.first()));
    } else {
        // With the full program broken the list starts with the log and ends with this message;
        // with its source missing there is no log to look for.
        QCOMPARE(posted.messages.last(), lastMessage);
        if (!full.isEmpty()) // the build log of the full program comes first
            QVERIFY2(posted.messages.first().contains(QStringLiteral("error")), qPrintable(posted.messages.first()));
    }
}

// The application object made here is also what noPlatform needs to find the path of its own
// executable.
QTEST_MAIN(TestOpenClSetup)
#include "tst_openclsetup.moc"
