// Installations that the configuration tool cannot fully write, given to the real program
// run silently, as an installer or a build runs it without a display: it shows no box,
// says every failure on standard error in Russian, exits with a failure status in time, and
// still writes what it can.

#include "tests/support/patience.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QtTest>

using brvtest::SqliteFixture;
using brvtest::TestEnv;

class TestConfigInputs : public QObject
{
    Q_OBJECT
private slots:
    void silentRunSaysFailures_data();
    void silentRunSaysFailures();
};

void TestConfigInputs::silentRunSaysFailures_data()
{
    QTest::addColumn<QStringList>("files"); // files of the program folder: sound or spoilt
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("said");  // the lines of standard error
    const QString year = QString::number(QDate::currentDate().year());
    // What an installation lacks is said first, on one line; the writes then say their own.
    const QString incomplete = QStringLiteral("BrvConfig: Установка неполная: в папке установки %1 нет: %2 Программы "
                                              "ищут базы данных и папки рядом с папкой программ. Скопируйте установку "
                                              "целиком (папку, в которой лежит папка программ, со всем её содержимым) "
                                              "и снова запустите BrvConfig.");
    QTest::newRow("fresh folder") << QStringList{} << 1
                                  << QStringList{incomplete.arg("%1", "- база данных «База" + year + ".db»; - база данных "
                                                                      "«Settings.db» в папке программ; - база данных "
                                                                      "«Cutting.db» в папке программ."),
                                                 "BrvConfig: Не смогли записать настройки в Settings.db.",
                                                 "BrvConfig: Не смогли записать настройки в Cutting.db.",
                                                 "BrvConfig: Не смогли записать настройки в База" + year + ".db."};
    QTest::newRow("spoilt working database") << QStringList{"Settings.db", "База", "spoilt Cutting.db"} << 1
                                             << QStringList{"BrvConfig: Не смогли записать настройки в Cutting.db. "
                                                            "Файл поврежден или не является базой данных.",
                                                            "BrvConfig: Установка не перенесена: ни одна настройка путей "
                                                            "не записана."};
    QTest::newRow("complete installation") << QStringList{"Settings.db", "Cutting.db", "База"} << 0 << QStringList{};
}

void TestConfigInputs::silentRunSaysFailures()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    TestEnv env;
    const QString root = QFileInfo(env.appDir()).absolutePath();
    QVERIFY(corpus::addInstallationParts(root, QDate::currentDate().year()));
    said.replaceInStrings(QStringLiteral("%1 нет:"), root + QStringLiteral(" нет:"));
    const QString program = env.path(QStringLiteral("BrvConfig"));
    QVERIFY(QFile::copy(TestEnv::builtProgram(QStringLiteral("BrvConfig")), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (files.contains(QStringLiteral("Settings.db")))
        QVERIFY(SqliteFixture::create(env.path(QStringLiteral("Settings.db")),
                                      {"CREATE TABLE Settings(id INTEGER,value TEXT)", "INSERT INTO Settings VALUES (1, '')"}));
    if (files.contains(QStringLiteral("Cutting.db")))
        QVERIFY(SqliteFixture::create(env.path(QStringLiteral("Cutting.db")),
                                      {"CREATE TABLE Settings(Nmb INTEGER PRIMARY KEY,Value TEXT)"}));
    if (files.contains(QStringLiteral("spoilt Cutting.db")))
        QVERIFY(corpus::writeBytes(env.path(QStringLiteral("Cutting.db")), corpus::randomBytes(8192, 7)));
    if (files.contains(QStringLiteral("База")))
        QVERIFY(SqliteFixture::create(root + QStringLiteral("/База%1.db").arg(QDate::currentDate().year()),
                                      {"CREATE TABLE CurrentPath(Sort INTEGER PRIMARY KEY,Name TEXT,Description TEXT,Path TEXT)",
                                       "INSERT INTO CurrentPath VALUES (1, 'ModelsPath', '', '')"}));

    // No display at all: a box would have nothing to be shown on.
    QProcess process;
    process.setProcessEnvironment(corpus::environmentWithoutDisplay());
    process.start(program, {QStringLiteral("silent")});
    QVERIFY(process.waitForFinished(brvtest::kPatienceMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts), said);
    for (const QString &line : said)
        QVERIFY2(corpus::speaksRussian(line, {root, QStringLiteral("BrvConfig"), QStringLiteral("Settings.db"),
                                              QStringLiteral("Cutting.db")}),
                 qPrintable(line));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    // The installation is moved whole or not at all: a database there that cannot take the
    // new places keeps the paths file from them too; one missing has nothing to move. No
    // database is made where none was.
    QCOMPARE(corpus::readBytes(env.path(QStringLiteral("Brelvik.cfg"))).startsWith((root + "/Модели/\n").toUtf8()),
             !files.contains(QStringLiteral("spoilt Cutting.db")));
    QCOMPARE(QFile::exists(env.path(QStringLiteral("Settings.db"))), files.contains(QStringLiteral("Settings.db")));
}

QTEST_GUILESS_MAIN(TestConfigInputs)
#include "tst_configinputs.moc"
