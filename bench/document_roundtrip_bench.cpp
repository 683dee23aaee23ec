// Generated round trips of documents, the long run of the round-trip test
// (editor/script/tests/tst_roundtrips.cpp): documents made by the real script functions in
// the editor's main window on a fresh installation from sequences of what a user does,
// saved in both forms under names of every kind, reopened through loaddoc and compared
// label by label with what was made. More seeds and longer sequences than the test; prints
// what a case costs (building, saving, loading, comparing, per case and per step, for short
// and for long sequences in the one run), the steps the editor refused, and every case that
// did not read back with its sequence.
//
// Usage: bench_document_roundtrip [cases [most steps [first seed]]]   (default 1000 120 1001)
//        bench_document_roundtrip --list seed steps                (the steps of one case)

#include "editor/script/tests/documentcases.h"

#include "tablekit/widgetprompts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

struct Band
{
    const char *name;
    int lowest, highest; // steps
    documentcases::Figures figures;
    double seconds = 0;
};

void print(const Band &band)
{
    const documentcases::Figures &f = band.figures;
    if (f.cases == 0)
        return;
    std::printf("%-8s %5d cases %7d steps (%5d refused) %7d objects %6d files %8.1f MB  %7.1f s  %6.1f ms/case "
                "%5.2f ms/step   build %6.1f  save %6.1f  load %6.1f  compare %6.1f s\n",
                band.name, f.cases, f.steps, f.refusedSteps, f.objects, f.files, f.bytes / 1e6, band.seconds,
                1000 * band.seconds / f.cases, 1000 * band.seconds / qMax(1, f.steps), f.buildSeconds, f.saveSeconds,
                f.loadSeconds, f.compareSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BRV_APP_DIR"))
        qputenv("BRV_APP_DIR", BRV_APP_DIR);
    QApplication application(argc, argv);
    brv::installWidgetPrompts();
    const QStringList arguments = application.arguments();
    // "--list seed steps": the steps of one case, as a failure lists them.
    if (arguments.value(1) == QLatin1String("--list")) {
        std::printf("%s\n",
                    qPrintable(documentcases::generate(arguments.value(2).toUInt(), arguments.value(3).toInt(), 5000).listing()));
        return 0;
    }
    const int cases = arguments.value(1, QStringLiteral("1000")).toInt();
    const int mostSteps = qMax(8, arguments.value(2, QStringLiteral("120")).toInt());
    const quint32 first = arguments.value(3, QStringLiteral("1001")).toUInt();

    documentcases::Runner runner;
    QString problem;
    if (!runner.start(&problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // Sequences from 8 steps to the most, every length in turn, reported by thirds.
    Band bands[] = {{"short", 8, 8 + (mostSteps - 8) / 3, {}},
                    {"middle", 9 + (mostSteps - 8) / 3, 8 + 2 * (mostSteps - 8) / 3, {}},
                    {"long", 9 + 2 * (mostSteps - 8) / 3, mostSteps, {}}};
    int failures = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < cases; ++i) {
        const quint32 seed = first + quint32(i);
        const int steps = 8 + int(seed % quint32(mostSteps - 7));
        Band *band = &bands[0];
        for (Band &b : bands)
            if (steps >= b.lowest && steps <= b.highest)
                band = &b;
        // Bodies may be moved thousands of times, as a whole afternoon of placing does.
        const documentcases::Case c = documentcases::generate(seed, steps, 5000);
        // The seed under way, so that a case that does not end can be named.
        std::fprintf(stderr, "\rseed %u (%d steps)   ", seed, steps);
        QElapsedTimer timer;
        timer.start();
        const QString failure = runner.run(c, &band->figures);
        const double seconds = timer.nsecsElapsed() / 1e9;
        band->seconds += seconds;
        if (seconds > 20)
            std::printf("seed %u: %.1f s\n", seed, seconds);
        if (!failure.isEmpty()) {
            ++failures;
            std::printf("\nНЕ СОВПАЛ:\n%s\n%s\n\n", qPrintable(c.listing()), qPrintable(failure));
            std::fflush(stdout);
        }
    }
    std::printf("\n%d cases from seed %u, up to %d steps: %d did not read back, %.1f s in all\n", cases, first, mostSteps,
                failures, all.nsecsElapsed() / 1e9);
    for (const Band &band : bands)
        print(band);
    documentcases::Figures refused;
    for (const Band &band : bands)
        for (auto it = band.figures.refusals.constBegin(); it != band.figures.refusals.constEnd(); ++it)
            refused.refusals[it.key()] += it.value();
    std::printf("\nsteps the editor refused:\n");
    for (auto it = refused.refusals.constBegin(); it != refused.refusals.constEnd(); ++it)
        std::printf("%6d  %s\n", it.value(), qPrintable(it.key()));
    return 0;
}
