// The long run of the orders archive's generated round trips (the test runs a few hundred
// orders in CI): orders made at random from consecutive seeds through BrvBase's windows on an
// installation as it ships, carried by archives through the orders list into another
// installation and compared row for row and file for file. Prints the orders carried, the time
// an order takes, what the orders held, and every case that failed with the file of its steps.
//   bench_archive_roundtrip [rounds=500] [first seed=100000] [orders a round=4]
// Figures, not a test: it never fails.

#include "database/orders/tests/ordergenerator.h"
#include "tablekit/widgetprompts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("BRV_APP_DIR"))
        qputenv("BRV_APP_DIR", BRV_APP_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brv::installWidgetPrompts();
    const QStringList arguments = app.arguments();
    const int rounds = arguments.size() > 1 ? arguments.at(1).toInt() : 500;
    const quint32 first = arguments.size() > 2 ? arguments.at(2).toUInt() : 100000;
    const int perRound = arguments.size() > 3 ? arguments.at(3).toInt() : 4;

    archivegen::Installation from, to;
    if (!from.isValid() || !to.isValid()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(from.problem()), qPrintable(to.problem()));
        return 1;
    }
    archivegen::Carrier carrier(from, to);
    QElapsedTimer clock;
    clock.start();
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        QList<archivegen::OrderMaker> makers;
        for (int i = 0; i < perRound; ++i)
            makers << archivegen::OrderMaker(first + quint32(round * perRound + i));
        const QString problem = carrier.carry(makers);
        if (!problem.isEmpty()) {
            ++failed;
            std::printf("seeds %u-%u failed:\n%s\n\n", first + quint32(round * perRound),
                        first + quint32(round * perRound + perRound - 1), qPrintable(problem));
        }
        if ((round + 1) % 25 == 0 || round + 1 == rounds) {
            std::printf("%d rounds, %d orders, %d rounds failed, %.0f ms an order\n", round + 1, carrier.orders(), failed,
                        double(clock.elapsed()) / qMax(1, carrier.orders()));
            std::fflush(stdout);
        }
    }
    std::printf("%s\n%lld s in all\n", qPrintable(carrier.summary()), clock.elapsed() / 1000);
    return 0;
}
