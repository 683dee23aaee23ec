// Saving and opening documents of many bodies in the real editor, run as batch runs from a
// copy of the application folder. For each count of boxes: one run builds them, shows them
// and saves the document as XML and as binary (each save timed by the macro itself); then one
// run opens the XML file and one the binary file (the opening timed by the macro: reading,
// the checks of the file and showing every body, meshed for picking). The three runs are
// made three times (on a shared machine one of them may be slowed as a whole); each time
// gives the ratio of each opening to the save of its form, and the peak memory of each
// opening against that of the run that built the document in place. Prints each time's
// figures and their medians.
//
// Usage: bench_editor_documents [application folder, default the build's] [counts, default 1000 20000]

#include "bench/editorrun.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double figure(const QString &log, const QString &name)
{
    const QRegularExpressionMatch match = QRegularExpression(name + QStringLiteral(" (\\d+) ms")).match(log);
    return match.hasMatch() ? match.captured(1).toDouble() / 1000 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString built = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRV_APP_DIR);
    QList<int> counts;
    for (int i = 2; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {1000, 20000};
    QTemporaryDir work;
    const QString appFolder = work.path() + QStringLiteral("/app");
    if (!bench::copyFolder(built, appFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(built));
        return 1;
    }
    std::printf("application folder: %s\n", qPrintable(built));
    const auto run = [&](const QString &name, const QString &macro) {
        return bench::runEditor(appFolder, work.path() + QLatin1Char('/') + name + QStringLiteral(".smac"), macro.toUtf8());
    };
    const QString timed = QStringLiteral("var t = new Date().getTime();\n%1;\nhistory('%2 ' + (new Date().getTime() - t) + ' ms');\n");
    const int times = 3;
    for (const int count : counts) {
        const QString xml = work.path() + QStringLiteral("/boxes%1.xml").arg(count);
        const QString bin = work.path() + QStringLiteral("/boxes%1.bin").arg(count);
        QVector<double> built, saveXml, saveBin, openXml, openBin, xmlRatio, binRatio, xmlMemory, binMemory;
        long builtPeak = 0;
        for (int time = 0; time < times; ++time) {
            const bench::EditorRun build = run(QStringLiteral("build%1").arg(count),
                                        QStringLiteral("newdoc();\nvar b = new Date().getTime();\n"
                                                       "for (var i = 0; i < %1; i++) box(i * 10, 0, 0, i * 10 + 5, 5, 5, 'b' + i);\n"
                                                       "volume('b0');\nhistory('built ' + (new Date().getTime() - b) + ' ms');\n")
                                                .arg(count)
                                            + timed.arg(QStringLiteral("savedoc('%1')").arg(xml), QStringLiteral("saved xml"))
                                            + timed.arg(QStringLiteral("savedoc('%1')").arg(bin), QStringLiteral("saved bin"))
                                            + QStringLiteral("quit();\n"));
            const bench::EditorRun readXml = run(QStringLiteral("openxml%1").arg(count),
                                          timed.arg(QStringLiteral("loaddoc('%1')").arg(xml), QStringLiteral("opened"))
                                              + QStringLiteral("quit();\n"));
            const bench::EditorRun readBin = run(QStringLiteral("openbin%1").arg(count),
                                          timed.arg(QStringLiteral("loaddoc('%1')").arg(bin), QStringLiteral("opened"))
                                              + QStringLiteral("quit();\n"));
            if (!build.ok || !readXml.ok || !readBin.ok) {
                std::printf("%d boxes: a run failed\n%s\n%s\n%s\n", count, qPrintable(build.history.right(800)),
                            qPrintable(readXml.history.right(800)), qPrintable(readBin.history.right(800)));
                continue;
            }
            built << figure(build.history, QStringLiteral("built"));
            saveXml << figure(build.history, QStringLiteral("saved xml"));
            saveBin << figure(build.history, QStringLiteral("saved bin"));
            openXml << figure(readXml.history, QStringLiteral("opened"));
            openBin << figure(readBin.history, QStringLiteral("opened"));
            xmlRatio << openXml.last() / saveXml.last();
            binRatio << openBin.last() / saveBin.last();
            xmlMemory << double(readXml.peakKilobytes) / build.peakKilobytes;
            binMemory << double(readBin.peakKilobytes) / build.peakKilobytes;
            builtPeak = build.peakKilobytes;
        }
        if (built.isEmpty())
            continue;
        std::printf("%6d boxes: built and shown %.2f s, peak %ld MB; files xml %lld MB, bin %lld MB (medians of %d times)\n",
                    count, bench::median(built), builtPeak / 1024, QFileInfo(xml).size() >> 20, QFileInfo(bin).size() >> 20,
                    int(built.size()));
        std::printf("        xml: saved %.2f s, opened %.2f s, open/save %.2f (times %s); open/built memory %.2f (%s)\n",
                    bench::median(saveXml), bench::median(openXml), bench::median(xmlRatio),
                    qPrintable(bench::joined(xmlRatio, 2)), bench::median(xmlMemory), qPrintable(bench::joined(xmlMemory, 2)));
        std::printf("        bin: saved %.2f s, opened %.2f s, open/save %.2f (times %s); open/built memory %.2f (%s)\n",
                    bench::median(saveBin), bench::median(openBin), bench::median(binRatio),
                    qPrintable(bench::joined(binRatio, 2)), bench::median(binMemory), qPrintable(bench::joined(binMemory, 2)));
        std::fflush(stdout);
    }
    return 0;
}
