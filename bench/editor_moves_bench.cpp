// One object moved ten thousand times by a macro in the real editor, run as a batch run from
// a copy of the application folder. Prints the time per move for each thousand moves and
// the ratio of the tenth thousand to the first (a move must cost the same however often the
// object was moved), the sizes of the document saved in both forms after a thousand and
// after ten thousand moves and their ratio (the document must not grow with the moves), and
// whether both forms reopen with the object where the moves took it.
//
// Usage: bench_editor_moves [application folder, default the build's] [moves, default 10000]

#include "bench/editorrun.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString built = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRV_APP_DIR);
    const int moves = argc > 2 ? qMax(2000, QString::fromLocal8Bit(argv[2]).toInt() / 1000 * 1000) : 10000;
    QTemporaryDir work;
    const QString appFolder = work.path() + QStringLiteral("/app");
    if (!bench::copyFolder(built, appFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(built));
        return 1;
    }
    const QString first = work.path() + QStringLiteral("/first"), last = work.path() + QStringLiteral("/last");
    const bench::EditorRun editor =
        bench::runEditor(appFolder, work.path() + QStringLiteral("/moves.smac"),
                         QStringLiteral("newdoc();\nbox(0,0,0,10,20,30,'b');\n"
                                        "var last = new Date().getTime();\n"
                                        "for (var k = 0; k < %1; k++) {\n"
                                        "    for (var i = 0; i < 1000; i++) move('b',1,0,0);\n"
                                        "    var now = new Date().getTime();\n"
                                        "    history('thousand ' + (k + 1) + ': ' + (now - last) + ' ms');\n"
                                        "    if (k == 0) { savedoc('%2.xml'); savedoc('%2.bin'); }\n"
                                        "    last = new Date().getTime();\n"
                                        "}\n"
                                        "savedoc('%3.xml');\nsavedoc('%3.bin');\n"
                                        "newdoc();\nloaddoc('%3.xml');\nhistory('reopened xml ' + getgabarit('b').join(','));\n"
                                        "newdoc();\nloaddoc('%3.bin');\nhistory('reopened bin ' + getgabarit('b').join(','));\n"
                                        "quit();\n")
                             .arg(moves / 1000)
                             .arg(first, last)
                             .toUtf8());
    const QString &log = editor.history;
    QVector<double> perThousand;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("thousand (\\d+): (\\d+) ms")).globalMatch(log);
    while (it.hasNext())
        perThousand << it.next().captured(2).toDouble();
    std::printf("application folder: %s\n", qPrintable(built));
    for (int i = 0; i < perThousand.size(); ++i)
        std::printf("moves %5d-%5d: %.3f ms per move\n", i * 1000 + 1, (i + 1) * 1000, perThousand[i] / 1000);
    if (perThousand.size() == moves / 1000 && perThousand.first() > 0)
        std::printf("time per move, thousand %d / first thousand: %.2f\n", int(perThousand.size()),
                    perThousand.last() / perThousand.first());
    else
        std::printf("the run ended after %d thousand moves%s\n", int(perThousand.size()), editor.ok ? "" : " in a failure");
    for (const char *suffix : {"xml", "bin"}) {
        const qint64 a = QFileInfo(first + QLatin1Char('.') + QLatin1String(suffix)).size();
        const qint64 b = QFileInfo(last + QLatin1Char('.') + QLatin1String(suffix)).size();
        std::printf("%s after 1000 moves: %lld bytes, after %d: %lld bytes, ratio %.2f\n", suffix, a, moves, b,
                    a > 0 ? double(b) / a : 0.0);
    }
    const QString expected = QStringLiteral("%1,0,0,%2,20,30").arg(moves).arg(moves + 10);
    for (const char *form : {"xml", "bin"}) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("reopened %1 ([-0-9.e,]+)").arg(QLatin1String(form))).match(log);
        std::printf("reopened %s: %s (%s)\n", form, match.hasMatch() ? qPrintable(match.captured(1)) : "not opened",
                    match.hasMatch() && match.captured(1) == expected ? "where the moves took it" : "NOT where expected");
    }
    if (!log.contains(QStringLiteral("reopened bin")))
        std::printf("%s\n", qPrintable(log.right(1500)));
    return 0;
}
