// Boxes built by a macro in the real editor: the program copied from the build into a
// temporary folder and run on a macro without a display, as a batch run is. Prints the
// time per box (wall and processor) and the peak memory at 1,000 and 10,000 boxes (and
// 100,000 when given --large), and the ratio of the time per box between the largest and
// the smallest count: building a box must not grow dearer with the bodies already built.
//
// Usage: bench_editor_boxes [--large]

#include "bench/editorrun.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// One run of the editor on a macro building count boxes.
bench::EditorRun run(const QString &appFolder, const QString &work, int count)
{
    return bench::runEditor(appFolder, work + QStringLiteral("/boxes%1.smac").arg(count),
                            QStringLiteral("newdoc();\nfor (var i = 0; i < %1; i++)\n"
                                           "    box(i * 10, 0, 0, i * 10 + 5, 5, 5, 'b' + i);\nquit();\n")
                                .arg(count)
                                .toUtf8());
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
    const bench::EditorRun empty = run(appFolder, work.path(), 0);
    std::printf("start-up: %.2f s (cpu %.2f s), %ld MB\n", empty.seconds, empty.cpuSeconds,
                empty.peakKilobytes / 1024);
    QList<int> counts = {1000, 10000};
    if (large)
        counts << 100000;
    double first = 0, last = 0;
    for (const int count : counts) {
        const bench::EditorRun figures = run(appFolder, work.path(), count);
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
