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
    QTest::newRow("nothing") << QStringList{} << "" << false << false;
    QTest::newRow("-n") << QStringList{"-n"} << "" << true << false;
    QTest::newRow("-l and a path, any order") << QStringList{"/d/База.db", "-l"} << "/d/База.db" << false << true;
    QTest::newRow("both switches") << QStringList{"-l", "-n"} << "" << true << true;
    QTest::newRow("a later path replaces an earlier one") << QStringList{"a.db", "-n", "b.db"} << "b.db" << true << false;
    QTest::newRow("switches are exact") << QStringList{"-N", "--n", "-ln"} << "-ln" << false << false;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsFile);
    QFETCH(bool, newOrder);
    QFETCH(bool, ordersList);
    const brv::StartOptions options = brv::parseCommandLine(arguments);
    QCOMPARE(options.settingsFile, settingsFile);
    QCOMPARE(options.newOrder, newOrder);
    QCOMPARE(options.ordersList, ordersList);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
