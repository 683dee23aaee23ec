// Furnishing a room in the real editor on a fresh installation, as batch runs: what each
// step costs as the document grows.
//  - placing: the shipped prototypes (Шкаф напольный, Шкаф навесной, Полка навесная,
//    Шкаф-купе in turn), each placed and moved to its place, 500 of them in one document;
//    prints the cost of the n-th piece (the mean of the twenty around it, five of each
//    kind) against the 10th, the cost of each twenty, and the whole;
//  - changing calls and queries: SetMaterial, move, group, CreateAttrib, ContactLine,
//    FindFreeName, box, rotate, mirror, scale, copy (a move that copies), text, erase,
//    getgabarit, volume and GroupNames, each timed in five rounds of 200 calls on 200
//    objects (FindFreeName, which is quick, 5000 times; group 40 pairs) of a document of 10
//    objects and of one of 10,000 (each in a run of its own, after the same calls), the
//    median round, and their ratio;
//  - appending: 500 catalogue models of the installation appended one after another, the
//    cost of each hundred.
// Each step is one run of the editor, timed by its macro; placing and the changing calls are
// run three times and the median of the runs' ratios is the figure (each run's ratio
// printed beside it): on a shared machine one run may meet the others' load. Figures, not
// a test: it never fails.
//
// Usage: bench_editor_furniture [application folder, default the build's] [pieces, default 500]
//                               [runs, default 3]

#include "bench/editorrun.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

QVector<double> figures(const QString &log, const QString &pattern)
{
    QVector<double> values;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(log);
    while (it.hasNext())
        values << it.next().captured(1).toDouble();
    return values;
}

double figure(const QString &log, const QString &pattern)
{
    const QVector<double> values = figures(log, pattern);
    return values.isEmpty() ? -1 : values.first();
}

// A macro as the editor reads one written in UTF-8.
QByteArray macroText(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

using bench::joined;
using bench::median;

// The median of the rounds a timed line gives ("<label> <call> r1 r2 ... us").
double medianRound(const QString &log, const QString &label, const QString &call)
{
    const QRegularExpressionMatch match =
        QRegularExpression(label + QLatin1Char(' ') + call + QStringLiteral(" ([0-9. ]+) us")).match(log);
    if (!match.hasMatch())
        return -1;
    QVector<double> rounds;
    for (const QString &round : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rounds << round.toDouble();
    return median(rounds);
}

void failed(const char *what, const bench::EditorRun &run)
{
    std::printf("%s: the run failed\n%s\n", what, qPrintable(run.history.right(1500)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString built = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRV_APP_DIR);
    const int pieces = argc > 2 ? std::max(16, QString::fromLocal8Bit(argv[2]).toInt() / 4 * 4) : 500;
    const int runs = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3;
    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/installation");
    if (!bench::installFresh(QStringLiteral(BRV_SHIPPED_DIR), built, root)) {
        std::fprintf(stderr, "cannot install %s with %s\n", BRV_SHIPPED_DIR, qPrintable(built));
        return 1;
    }
    const QString app = root + QStringLiteral("/app");
    std::printf("application folder: %s\n", qPrintable(built));
    const auto run = [&](const char *name, const QString &macro) {
        return bench::runEditor(app, work.path() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".smac"),
                                macroText(macro));
    };

    // ---- placing ------------------------------------------------------------------------
    // One of each kind first, in a document of its own, so that the library and the macros
    // are read before the pieces measured.
    const QString placing = QStringLiteral(
        "var kinds = [1, 2, 3, 10];\n"
        "newdoc();\nfor (var k = 0; k < 4; k++) AddProto(kinds[k], 0, 0, 0);\nclosedoc();\n"
        "newdoc();\n"
        "var start = new Date().getTime();\n"
        "for (var i = 0; i < %1; i++) {\n"
        "    var t = new Date().getTime();\n"
        "    AddProto(kinds[i % 4], 0, 0, 0);\n"
        "    move(Last(), (i % 25) * 1500, Math.floor(i / 25) * 1500, 0);\n"
        "    history('piece ' + (new Date().getTime() - t) + ' ms');\n"
        "}\n"
        "history('pieces ' + (new Date().getTime() - start) + ' ms');\n"
        "quit();\n").arg(pieces);
    const QVector<int> marks = {10, 50, 100, 200, 300, 400, 500, 1000};
    QVector<QVector<double>> placedCost(marks.size()), placedRatio(marks.size());
    QVector<double> totals;
    QString twenties;
    for (int attempt = 0; attempt < runs; ++attempt) {
        const bench::EditorRun placed = run("placing", placing);
        const QVector<double> each = figures(placed.history, QStringLiteral("piece (\\d+) ms"));
        if (!placed.ok || each.size() != pieces) {
            failed("placing", placed);
            break;
        }
        // The n-th piece's cost: the mean of the twenty around it (five of each kind, the
        // merges of the run's record that fall among them shared out).
        const auto cost = [&](int n) {
            const int first = std::max(0, std::min(n - 10, pieces - 20)), last = std::min(pieces, first + 20);
            double sum = 0;
            for (int i = first; i < last; ++i)
                sum += each[i];
            return sum / (last - first);
        };
        totals << figure(placed.history, QStringLiteral("pieces (\\d+) ms")) / 1000;
        for (int m = 0; m < marks.size(); ++m) {
            if (marks[m] <= pieces) {
                placedCost[m] << cost(marks[m]);
                placedRatio[m] << cost(marks[m]) / cost(10);
            }
        }
        twenties += QStringLiteral("  each twenty, run %1:").arg(attempt + 1);
        for (int first = 0; first < pieces; first += 20) {
            double sum = 0;
            for (int i = first; i < std::min(pieces, first + 20); ++i)
                sum += each[i];
            twenties += QStringLiteral(" %1").arg(sum / 1000, 0, 'f', 2);
        }
        twenties += QStringLiteral(" s\n");
    }
    if (!totals.isEmpty()) {
        std::printf("placing %d pieces, each placed and moved, in %s s (the median of %d runs below)\n", pieces,
                    qPrintable(joined(totals, 1)), int(totals.size()));
        for (int m = 0; m < marks.size(); ++m) {
            if (!placedRatio[m].isEmpty())
                std::printf("  piece %4d: %6.1f ms, against the 10th %.2f (runs %s)\n", marks[m], median(placedCost[m]),
                            median(placedRatio[m]), qPrintable(joined(placedRatio[m], 2)));
        }
        std::printf("%s", qPrintable(twenties));
    }
    std::fflush(stdout);

    // ---- changing calls -------------------------------------------------------------------
    // Before each timed loop one call of each kind: the first change after many objects were
    // added commits what they wrote, which is no cost of the call timed.
    // Each call is timed in five rounds (of 200 calls, FindFreeName 5000, group 40: it takes
    // pairs not grouped yet), and the median round is the figure: on a shared machine one
    // round may meet the others' load, and one may hold a merge of the run's record.
    const QString timed = QStringLiteral(
        "function timed(label, name, call, times) {\n"
        "    times = times || 200;\n"
        "    var rounds = [];\n"
        "    for (var r = 0; r < 5; r++) {\n"
        "        var t = new Date().getTime();\n"
        "        for (var i = 0; i < times; i++) call(i, r * times + i);\n"
        "        rounds.push((new Date().getTime() - t) * 1000 / times);\n"
        "    }\n"
        "    history(label + ' ' + name + ' ' + rounds.join(' ') + ' us');\n"
        "}\n"
        "function calls(label) {\n"
        "    for (var i = 0; i < 200; i++) { box(i * 10, 100, 0, i * 10 + 5, 105, 5, 'p' + label + i);\n"
        "        box(i * 10, 200, 0, i * 10 + 5, 205, 5, 'q' + label + i); }\n"
        "    volume('f0'); SetMaterial('f0', 600); move('f0', 0, 0, 1); FindFreeName('f');\n"
        "    timed(label, 'SetMaterial', function (i) { SetMaterial('p' + label + i, 600); });\n"
        "    timed(label, 'move', function (i) { move('p' + label + i, 0, 0, 10); });\n"
        "    timed(label, 'group', function (i, n) { group('p' + label + n + ' q' + label + n, 'g' + label + n); }, 40);\n"
        "    timed(label, 'CreateAttrib', function (i) { CreateAttrib('g' + label + i, 'A', 0, i); });\n"
        "    timed(label, 'ContactLine', function (i) { ContactLine('g' + label + i, 0, 0, 0, 5, 0, 0, 0); });\n"
        "    volume('f0');\n"
        "    timed(label, 'FindFreeName', function (i) { FindFreeName('p' + label); }, 5000);\n"
        "    volume('f0');\n"
        "    timed(label, 'box', function (i, n) { box(i * 10, 300, 0, i * 10 + 5, 305, 5, 'r' + label + n); });\n"
        "    timed(label, 'rotate', function (i) { rotate('p' + label + i, 0, 0, 1, 5); });\n"
        "    timed(label, 'mirror', function (i) { mirror('p' + label + i, 0, 0, 100); });\n"
        "    timed(label, 'scale', function (i) { scale('p' + label + i, 0, 0, 0, 1.01); });\n"
        "    timed(label, 'copy', function (i) { move('p' + label + i, 0, 0, 1, 1); });\n"
        "    timed(label, 'text', function (i, n) { text('Т' + n, 20, n, 0, 0, 't' + label + n); });\n"
        "    timed(label, 'erase', function (i, n) { erase('t' + label + n); });\n"
        "    volume('f0');\n"
        "    timed(label, 'getgabarit', function (i) { getgabarit('p' + label + i); });\n"
        "    timed(label, 'volume', function (i) { volume('p' + label + i); });\n"
        "    timed(label, 'GroupNames', function (i) { GroupNames('g' + label + i); });\n"
        "}\n"
        "var made = 0;\n"
        "function grow(to) { while (made < to) { box(made * 10, 0, 0, made * 10 + 5, 5, 5, 'f' + made); made++; } }\n"
        "newdoc();\n");
    // The two documents in runs of their own, one after the other: each call is measured
    // after the same calls before it, so that only the document's size differs (a run's
    // record of many calls costs each later one a little more, whatever the document).
    const QString small = timed + QStringLiteral("grow(10); calls('small');\nquit();\n");
    const QString large = timed + QStringLiteral("grow(10000); calls('large');\nquit();\n");
    const QStringList callNames = {QStringLiteral("SetMaterial"), QStringLiteral("move"), QStringLiteral("group"),
                                   QStringLiteral("CreateAttrib"), QStringLiteral("ContactLine"),
                                   QStringLiteral("FindFreeName"), QStringLiteral("box"), QStringLiteral("rotate"),
                                   QStringLiteral("mirror"), QStringLiteral("scale"), QStringLiteral("copy"),
                                   QStringLiteral("text"), QStringLiteral("erase"), QStringLiteral("getgabarit"),
                                   QStringLiteral("volume"), QStringLiteral("GroupNames")};
    QVector<QVector<double>> smalls(callNames.size()), larges(callNames.size()), callRatios(callNames.size());
    for (int attempt = 0; attempt < runs; ++attempt) {
        const bench::EditorRun inSmall = run("changing10", small);
        const bench::EditorRun inLarge = run("changing10000", large);
        if (!inSmall.ok || !inLarge.ok) {
            failed("changing calls", inSmall.ok ? inLarge : inSmall);
            break;
        }
        for (int c = 0; c < callNames.size(); ++c) {
            const double atSmall = medianRound(inSmall.history, QStringLiteral("small"), callNames[c]);
            const double atLarge = medianRound(inLarge.history, QStringLiteral("large"), callNames[c]);
            smalls[c] << atSmall;
            larges[c] << atLarge;
            callRatios[c] << (atSmall > 0 ? atLarge / atSmall : 0.0);
        }
    }
    if (!callRatios.first().isEmpty()) {
        std::printf("changing calls, per call:      10 objects   10,000 objects   ratio (median of %d runs)\n",
                    int(callRatios.first().size()));
        for (int c = 0; c < callNames.size(); ++c)
            std::printf("  %-14s %12.0f us %14.0f us %9.2f (runs %s)\n", qPrintable(callNames[c]), median(smalls[c]),
                        median(larges[c]), median(callRatios[c]), qPrintable(joined(callRatios[c], 2)));
    }
    std::fflush(stdout);

    // ---- appending models ---------------------------------------------------------------
    const bench::EditorRun appended = run("appending", QStringLiteral(
        "var models = ['Мебель/Стол обеденный', 'Мебель/Стул', 'Мебель/Столик журнальный', 'Декор/Торшер',\n"
        "              'Декор/Ваза напольная', 'Декор/Растение в горшке'];\n"
        "newdoc();\nvar last = new Date().getTime();\n"
        "for (var i = 0; i < 500; i++) {\n"
        "    append('%1/Модели/' + models[i % 6] + '.xml', (i % 25) * 2000, Math.floor(i / 25) * 2000, 0);\n"
        "    if ((i + 1) % 100 == 0) { var now = new Date().getTime(); history('hundred ' + (now - last) + ' ms'); last = now; }\n"
        "}\nquit();\n").arg(root));
    if (!appended.ok) {
        failed("appending", appended);
    } else {
        const QVector<double> hundreds = figures(appended.history, QStringLiteral("hundred (\\d+) ms"));
        std::printf("appending 500 catalogue models, each hundred:");
        for (double h : hundreds)
            std::printf(" %.2f", h / 1000);
        if (hundreds.size() == 5)
            std::printf(" s; last/first %.2f", hundreds.last() / hundreds.first());
        std::printf("\n");
    }
    return 0;
}
