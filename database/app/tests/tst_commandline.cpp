/*
 * Checks the command line parser alone, with no window or database. Each data row gives an
 * argument list, without the program's name, and the five values expected from it; parse() runs
 * once per row and compares all of them, so a row also proves what an argument must not set.
 */
#include "database/app/commandline.h"

#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<bool>("newOrder");
    QTest::addColumn<bool>("ordersList");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("nothing") << QStringList{} << "" << false << false << false << "";
    QTest::newRow("-n") << QStringList{"-n"} << "" << true << false << false << "";
    QTest::newRow("-l and a path, any order") << QStringList{"/d/База.db", "-l"} << "/d/База.db" << false << true << false << "";
    QTest::newRow("both switches") << QStringList{"-l", "-n"} << "" << true << true << false << "";
    // The last path wins: a.db is replaced by b.db, and the switch between them still counts.
    QTest::newRow("a later path replaces an earlier one") << QStringList{"a.db", "-n", "b.db"} << "b.db" << true << false
                                                          << false << "";
    // An option the program does not know is refused, never taken for a file name.
    QTest::newRow("switches are exact") << QStringList{"-N", "--n", "-ln"} << "" << false << false << false << "-N";
    QTest::newRow("--help") << QStringList{"--help"} << "" << false << false << true << "";
    QTest::newRow("-h with a path") << QStringList{"a.db", "-h"} << "a.db" << false << false << true << "";
    // After "--" the next argument is a file name even with a leading dash; the "--" itself is not
    // reported as unknown.
    QTest::newRow("a name with a dash after --") << QStringList{"-l", "--", "-a.db"} << "-a.db" << false << true << false
                                                 << "";
    // A leading "./" is enough to make --help a file name, so help stays false.
    QTest::newRow("a name with a dash and its folder") << QStringList{"./--help"} << "./--help" << false << false << false
                                                       << "";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsFile);
    QFETCH(bool, newOrder);
    QFETCH(bool, ordersList);
    QFETCH(bool, help);
    QFETCH(QString, unknown);
    const brv::StartOptions options = brv::parseCommandLine(arguments);
    QCOMPARE(options.help, help);
    // With several unknown options the first is kept: -N, --n, -ln gives -N.
    QCOMPARE(options.unknown, unknown);
    QCOMPARE(options.settingsFile, settingsFile);
    QCOMPARE(options.newOrder, newOrder);
    QCOMPARE(options.ordersList, ordersList);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
