// Boxes built by a macro in the real editor: the program copied from the build into a
// temporary folder and run on a macro without a display, as a batch run is. Prints the
// time per box (wall and processor) and the peak memory at 1,000 and 10,000 boxes (and
// 100,000 when given --large), and the ratio of the time per box between the largest and
// the smallest count: building a box must not grow dearer with the bodies already built.
//
// Usage: bench_editor_boxes [--large]

#include "bench/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

struct Figures
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system: on a shared machine the wall time also counts the others' load
    long peakKilobytes = 0;
    bool ok = false;
};

// One run of the editor on a macro building count boxes; the peak memory of that run
// alone is read from the kernel's account of the waited-for child.
Figures run(const QString &appFolder, const QString &work, int count)
{
    Figures figures;
    const QString macro = work + QStringLiteral("/boxes%1.smac").arg(count);
    QFile file(macro);
    if (!file.open(QIODevice::WriteOnly))
        return figures;
    file.write(QStringLiteral("newdoc();\nfor (var i = 0; i < %1; i++)\n"
                              "    box(i * 10, 0, 0, i * 10 + 5, 5, 5, 'b' + i);\nquit();\n")
                   .arg(count)
                   .toUtf8());
    file.close();
    const QByteArray program = (appFolder + QStringLiteral("/Brelvik")).toLocal8Bit();
    const QByteArray argument = macro.toLocal8Bit();
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.constData(), program.constData(), argument.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return figures;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figures.peakKilobytes = usage.ru_maxrss;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bool large = argc > 1 && std::strcmp(argv[1], "--large") == 0;
    QTemporaryDir work;
    const QString appFolder = work.path() + QStringLiteral("/app");
    if (!bench::copyFolder(QStringLiteral(BRV_APP_DIR), appFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", BRV_APP_DIR);
        return 1;
    }
    // The start-up alone, taken off every count: the second of two runs, once the files
    // are in the cache as they are for the runs measured.
    run(appFolder, work.path(), 0);
    const Figures empty = run(appFolder, work.path(), 0);
    std::printf("start-up: %.2f s (cpu %.2f s), %ld MB\n", empty.seconds, empty.cpuSeconds,
                empty.peakKilobytes / 1024);
    QList<int> counts = {1000, 10000};
    if (large)
        counts << 100000;
    double first = 0, last = 0;
    for (const int count : counts) {
        const Figures figures = run(appFolder, work.path(), count);
        if (!figures.ok) {
            std::fprintf(stderr, "%d boxes: the editor failed\n", count);
            return 1;
        }
        const double perBox = (figures.seconds - empty.seconds) / count;
        const double cpuPerBox = (figures.cpuSeconds - empty.cpuSeconds) / count;
        if (first == 0)
            first = perBox;
        last = perBox;
        std::printf("%6d boxes: %.1f s, %.3f ms/box (cpu %.3f ms/box), peak %ld MB (%.1f KB/box)\n", count,
                    figures.seconds, perBox * 1e3, cpuPerBox * 1e3, figures.peakKilobytes / 1024,
                    double(figures.peakKilobytes - empty.peakKilobytes) / count);
        std::fflush(stdout);
    }
    std::printf("time per box, largest/smallest count: %.2f\n", last / first);
    return 0;
}
