// Installations on the road of a new workshop given to the real configuration tool run
// silently: a folder whose name the paths file cannot hold is refused before anything is
// written, a cutting database that the cutting program never opened still gets the texture
// folders, and a new year whose database the database program has not made yet is no
// failure. Each run is bounded in time; the files are compared before and after.

#include "tests/support/patience.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

using brvtest::SqliteFixture;
using brvtest::TestEnv;
using corpus::largestChildMegabytes;

namespace {

const int ThisYear = QDate::currentDate().year();

// An installation root (its name given) with the program folder "app" holding a copy of
// the built tool, the editor's and the cutting program's settings as their programs make
// them, and the yearly databases of the given years.
struct Road
{
    TestEnv env;
    QString root;
    QString app;

    bool make(const QString &name, const QList<int> &years, bool cuttingRows)
    {
        root = env.tempDir() + QLatin1Char('/') + name;
        app = root + QStringLiteral("/app");
        if (!QDir().mkpath(app))
            return false;
        const QString program = app + QStringLiteral("/BrvConfig");
        if (!QFile::copy(TestEnv::builtProgram(QStringLiteral("BrvConfig")), program)
            || !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        QStringList cutting{QStringLiteral("CREATE TABLE Settings(Nmb INTEGER PRIMARY KEY,Value TEXT)")};
        if (cuttingRows)
            cutting << QStringLiteral("INSERT INTO Settings VALUES (1, '1'), (2, '0'), (3, 'C:/Didid/Текстуры/'), "
                                      "(4, '~/Didid/Текстуры/'), (5, '~/Didid/Текстуры/')");
        if (!SqliteFixture::create(app + QStringLiteral("/Cutting.db"), cutting)
            || !SqliteFixture::create(app + QStringLiteral("/Settings.db"),
                                      {QStringLiteral("CREATE TABLE Settings(id INTEGER,value TEXT)"),
                                       QStringLiteral("INSERT INTO Settings VALUES (1, ''), (11, '~'), (21, '~'), (34, '')")}))
            return false;
        if (!corpus::addInstallationParts(root, *std::max_element(years.begin(), years.end())))
            return false;
        for (const int year : years) {
            if (!SqliteFixture::create(yearly(year),
                                       {QStringLiteral("CREATE TABLE CurrentPath(Sort INTEGER PRIMARY KEY,Name TEXT,"
                                                       "Description TEXT,Path TEXT)"),
                                        QStringLiteral("INSERT INTO CurrentPath (Name, Path) VALUES ('ModelsPath', ''), "
                                                       "('CustPrjPath', ''), ('ProtoPath', ''), ('EditorPath', 'xdg-open')")}))
                return false;
        }
        return true;
    }
    QString yearly(int year) const { return root + QStringLiteral("/База%1.db").arg(year); }

    // The silent run without a display; its exit code and the lines of its standard error.
    int run(QStringList *said, qint64 *milliseconds) const
    {
        QProcess process;
        process.setProcessEnvironment(corpus::environmentWithoutDisplay());
        QElapsedTimer timer;
        timer.start();
        process.start(app + QStringLiteral("/BrvConfig"), {QStringLiteral("silent")});
        if (!process.waitForFinished(brvtest::kPatienceMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        *milliseconds = timer.elapsed();
        *said = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return process.exitCode();
    }
};

} // namespace

class TestRoadInputs : public QObject
{
    Q_OBJECT
private slots:
    void unwritableRootIsRefused_data();
    void unwritableRootIsRefused();
    void newInstallationIsWrittenWhole_data();
    void newInstallationIsWrittenWhole();
};

void TestRoadInputs::unwritableRootIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << QStringLiteral("Мебель\nНовая");
    QTest::newRow("carriage return") << QStringLiteral("Мебель\rНовая");
    QTest::newRow("line feed at the end") << QStringLiteral("Мебель\n");
    QTest::newRow("line feeds only") << QStringLiteral("\n\n");
}

// Nothing is written at all: not the paths file (an old one stays as it was), not one
// database; the refusal names the folder and says why, in Russian, and the status says it.
void TestRoadInputs::unwritableRootIsRefused()
{
    QFETCH(QString, name);
    Road road;
    QVERIFY(road.make(name, {ThisYear - 1, ThisYear}, true));
    QVERIFY(corpus::writeBytes(road.app + QStringLiteral("/Brelvik.cfg"), "/old/Модели/\n/old/kupe.db\n"));
    const QMap<QString, QByteArray> before = corpus::folderHashes(road.root);
    QStringList said;
    qint64 elapsed = 0;
    QCOMPARE(road.run(&said, &elapsed), 1);
    QVERIFY2(largestChildMegabytes() < 200, qPrintable(QString::number(largestChildMegabytes())));
    QCOMPARE(corpus::folderHashes(road.root), before);
    QVERIFY(!said.isEmpty());
    QVERIFY2(said.first().startsWith(QStringLiteral("BrvConfig: Путь к папке установки нельзя записать в Brelvik.cfg: "
                                                    "путь содержит перевод строки.")),
             qPrintable(said.join('\n')));
    const QString text = said.join(QLatin1Char(' '));
    QVERIFY2(text.contains(QStringLiteral("Настройки путей не записаны.")), qPrintable(text));
    QVERIFY2(corpus::speaksRussian(text, {QStringLiteral("BrvConfig"), QStringLiteral("Brelvik.cfg"), road.root,
                                          QString(road.root).replace('\n', "\\n").replace('\r', "\\r")}),
             qPrintable(text));
}

void TestRoadInputs::newInstallationIsWrittenWhole_data()
{
    QTest::addColumn<QList<int>>("years");
    QTest::addColumn<bool>("cuttingRows");
    // The cutting program has not run yet: its settings table is empty.
    QTest::newRow("cutting program never opened") << QList<int>{ThisYear} << false;
    // The first start in a new year: only last year's database is there.
    QTest::newRow("new year") << QList<int>{ThisYear - 1} << true;
    QTest::newRow("two years before") << QList<int>{ThisYear - 2, ThisYear - 1} << false;
}

void TestRoadInputs::newInstallationIsWrittenWhole()
{
    QFETCH(QList<int>, years);
    QFETCH(bool, cuttingRows);
    Road road;
    QVERIFY(road.make(QStringLiteral("Мебель"), years, cuttingRows));
    QStringList said;
    qint64 elapsed = 0;
    QCOMPARE(road.run(&said, &elapsed), 0);
    QCOMPARE(said, QStringList());
    QVERIFY2(largestChildMegabytes() < 200, qPrintable(QString::number(largestChildMegabytes())));
    const QString textures = road.root + QStringLiteral("/Текстуры/");
    // Where both programs read the texture folder, and on their Linux tabs.
    QCOMPARE(SqliteFixture::rowTexts(road.app + QStringLiteral("/Cutting.db"),
                                     QStringLiteral("SELECT Nmb, Value FROM Settings WHERE Nmb IN (3, 4) ORDER BY Nmb")),
             (QStringList{"3|" + textures, "4|" + textures}));
    QCOMPARE(SqliteFixture::rowTexts(road.app + QStringLiteral("/Settings.db"),
                                     QStringLiteral("SELECT id, value FROM Settings WHERE id IN (1, 11) ORDER BY id")),
             (QStringList{"1|" + textures, "11|" + textures}));
    for (const int year : years)
        QCOMPARE(SqliteFixture::value(road.yearly(year), QStringLiteral("SELECT Path FROM CurrentPath WHERE Name = 'CustPrjPath'"))
                     .toString(),
                 road.root + QStringLiteral("/Проекты%1/").arg(year));
    QVERIFY(!QFileInfo::exists(road.yearly(ThisYear)) || years.contains(ThisYear));
    QVERIFY(corpus::readBytes(road.app + QStringLiteral("/Brelvik.cfg")).startsWith((road.root + "/Модели/\n").toUtf8()));
}

QTEST_GUILESS_MAIN(TestRoadInputs)
#include "tst_roadinputs.moc"
