// The configuration tool on an installation in a temporary folder: the paths file, the
// editor's and the cutting program's settings, every yearly settings database, the messages
// for what could not be written, and the real program run silently.

#include "tools/config/configtool.h"
#include "common/filewrite.h"

#include "common/appfolder.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/permissions.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

namespace {

// An installation whose root holds an apostrophe, with its program folder "bin".
struct Installation
{
    TestEnv env;
    QString root;
    QString bin;

    Installation()
    {
        root = env.tempDir() + QStringLiteral("/Мебель O'Brien");
        bin = root + QStringLiteral("/bin");
        QDir().mkpath(bin);
        brv::setApplicationDir(bin);
        // The folders and the databases of the other programs an installation holds beside
        // the program folder; the tests make the databases this tool writes themselves.
        for (const QString &folder : {QStringLiteral("Модели"), QStringLiteral("Текстуры"), QStringLiteral("Прототипы"),
                                      QStringLiteral("Проекты%1").arg(QDate::currentDate().year())})
            QDir().mkpath(root + QLatin1Char('/') + folder);
        for (const QString &file : {QStringLiteral("/Прототипы/prototypes.db"),
                                    QStringLiteral("/Проекты%1/customers.db").arg(QDate::currentDate().year())})
            SqliteFixture::create(root + file, {QStringLiteral("CREATE TABLE t(a INTEGER)")});
    }
    ~Installation() { brv::setApplicationDir(env.appDir()); }

    bool editorSettings() const
    {
        return SqliteFixture::create(bin + QStringLiteral("/Settings.db"),
                                     {QStringLiteral("CREATE TABLE Settings(id INTEGER,value TEXT)"),
                                      QStringLiteral("INSERT INTO Settings VALUES (1, 'C:/old/Текстуры/')"),
                                      QStringLiteral("INSERT INTO Settings VALUES (2, 'keep')")});
    }
    bool cuttingSettings(bool withRow3 = true) const
    {
        QStringList sql{QStringLiteral("CREATE TABLE Settings(Nmb INTEGER PRIMARY KEY,Value TEXT)"),
                        QStringLiteral("INSERT INTO Settings VALUES (1, '2')")};
        if (withRow3)
            sql << QStringLiteral("INSERT INTO Settings VALUES (3, 'C:/old/')");
        return SqliteFixture::create(bin + QStringLiteral("/Cutting.db"), sql);
    }
    QString yearly(int year) const { return root + QStringLiteral("/База%1.db").arg(year); }
    bool yearlySettings(int year) const
    {
        return SqliteFixture::create(yearly(year),
                                     {QStringLiteral("CREATE TABLE CurrentPath(Sort INTEGER PRIMARY KEY,Name TEXT,Description TEXT,Path TEXT)"),
                                      QStringLiteral("INSERT INTO CurrentPath VALUES (1, 'ModelsPath', '', 'C:/m/')"),
                                      QStringLiteral("INSERT INTO CurrentPath VALUES (2, 'CustPrjPath', '', 'C:/p/')"),
                                      QStringLiteral("INSERT INTO CurrentPath VALUES (3, 'ProtoPath', '', 'C:/t/')"),
                                      QStringLiteral("INSERT INTO CurrentPath VALUES (4, 'EditorPath', '', 'kate')")});
    }
    QStringList paths(int year) const
    {
        return SqliteFixture::rowTexts(yearly(year), QStringLiteral("SELECT Name, Path FROM CurrentPath ORDER BY Sort"));
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const int ThisYear = QDate::currentDate().year();

} // namespace

class TestConfigTool : public QObject
{
    Q_OBJECT
private slots:
    void silentRunWritesEveryFile();
    void closingMessage_data();
    void closingMessage();
    void missingFilesAreReportedNotCreated();
    void incompleteInstallationIsSaid_data();
    void incompleteInstallationIsSaid();
    void unwritableRootIsRefused_data();
    void unwritableRootIsRefused();
    void failedUpdateRollsBack();
    void unwritablePathsFile();
    void readOnlyYearlyDatabaseMovesNothing();
    void doubtfulJournalIsAsked();
    void realProgramRunsSilently();
};

void TestConfigTool::silentRunWritesEveryFile()
{
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(2017));
    QVERIFY(inst.yearlySettings(ThisYear));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run({QStringLiteral("silent")}), 0);
    QCOMPARE(answers.count(), 0);

    const QString root = inst.root;
    QCOMPARE(QString::fromUtf8(readAll(inst.bin + QStringLiteral("/Brelvik.cfg"))),
             root + "/Модели/\n" + root + "/Прототипы/Шкафы-купе/kupe.db\n" + root + "/Прототипы/Общие элементы/share.db\n");
    // The texture folder where the programs read it, and on their Linux tabs (rows added).
    QCOMPARE(SqliteFixture::rowTexts(inst.bin + QStringLiteral("/Settings.db"), QStringLiteral("SELECT * FROM Settings")),
             (QStringList{"1|" + root + "/Текстуры/", "2|keep", "11|" + root + "/Текстуры/"}));
    QCOMPARE(SqliteFixture::rowTexts(inst.bin + QStringLiteral("/Cutting.db"), QStringLiteral("SELECT * FROM Settings")),
             (QStringList{"1|2", "3|" + root + "/Текстуры/", "4|" + root + "/Текстуры/"}));
    for (const int year : {2017, ThisYear})
        QCOMPARE(inst.paths(year), (QStringList{"ModelsPath|" + root + "/Модели/",
                                                "CustPrjPath|" + root + QStringLiteral("/Проекты%1/").arg(year),
                                                "ProtoPath|" + root + "/Прототипы/", "EditorPath|kate"}));
    QVERIFY(!QFile::exists(inst.yearly(2018)));
}

void TestConfigTool::closingMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no argument") << QStringList{} << true;
    QTest::newRow("silent") << QStringList{"silent"} << false;
    QTest::newRow("Silent") << QStringList{"Silent"} << true;
    QTest::newRow("silent second") << QStringList{"x", "silent"} << true;
}

void TestConfigTool::closingMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run(arguments), 0);
    if (!shown) {
        QCOMPARE(answers.count(), 0);
        return;
    }
    QCOMPARE(answers.titles(), QStringList{"Информация"});
    QCOMPARE(answers.texts().first(),
             QStringLiteral("Завершена базовая настройка путей проекта ВОРПЕЛЬ.\n\nЗаписаны пути в:\n"
                            "Brelvik.cfg\nSettings.db\nCutting.db\nБаза%1.db").arg(ThisYear));
}

void TestConfigTool::missingFilesAreReportedNotCreated()
{
    // No editor settings; only an older year's database, the current year's not made yet
    // (the database program makes it at its first start in the year): that is no failure.
    // The cutting program's settings lack the texture rows: they are added.
    Installation inst;
    QVERIFY(inst.cuttingSettings(false));
    QVERIFY(inst.yearlySettings(2018));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run({}), 0);
    // What is missing is said in one message: the editor's settings and, 2018 being the
    // newest year, that year's projects.
    QCOMPARE(answers.texts(),
             (QStringList{QStringLiteral("Установка неполная: в папке установки %1 нет:\n"
                                         "- база данных «Проекты2018/customers.db»;\n"
                                         "- база данных «Settings.db» в папке программ;\n"
                                         "- папка «Проекты2018».\n\n"
                                         "Программы ищут базы данных и папки рядом с папкой программ. Скопируйте "
                                         "установку целиком (папку, в которой лежит папка программ, со всем её "
                                         "содержимым) и снова запустите BrvConfig.").arg(inst.root),
                          "Не смогли записать настройки в Settings.db.",
                          "Завершена базовая настройка путей проекта ВОРПЕЛЬ.\n\nЗаписаны пути в:\nBrelvik.cfg\nCutting.db\nБаза2018.db"}));
    QCOMPARE(answers.titles(), (QStringList{"Ошибка", "Ошибка", "Информация"}));
    QVERIFY(!QFile::exists(inst.bin + QStringLiteral("/Settings.db")));
    QVERIFY(!QFile::exists(inst.yearly(ThisYear)));
    QCOMPARE(SqliteFixture::rowTexts(inst.bin + QStringLiteral("/Cutting.db"), QStringLiteral("SELECT * FROM Settings")),
             (QStringList{"1|2", "3|" + inst.root + "/Текстуры/", "4|" + inst.root + "/Текстуры/"}));
    QCOMPARE(inst.paths(2018).value(1), "CustPrjPath|" + inst.root + "/Проекты2018/");
    // Without any yearly database the current year's is the one missing, and said.
    QFile::remove(inst.yearly(2018));
    QCOMPARE(configtool::run({QStringLiteral("silent")}), 1);
    QVERIFY(!QFile::exists(inst.yearly(ThisYear)));
}

void TestConfigTool::incompleteInstallationIsSaid_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("said");
    const QString projects = QStringLiteral("Проекты%1").arg(ThisYear);
    QTest::newRow("models") << QStringList{"Модели"} << QStringList{"папка «Модели»"};
    QTest::newRow("textures") << QStringList{"Текстуры"} << QStringList{"папка «Текстуры»"};
    QTest::newRow("guide") << QStringList{"Прототипы/prototypes.db"} << QStringList{"база данных «Прототипы/prototypes.db»"};
    QTest::newRow("projects") << QStringList{projects}
                              << QStringList{"база данных «" + projects + "/customers.db»", "папка «" + projects + "»"};
    QTest::newRow("cutting") << QStringList{"bin/Cutting.db"} << QStringList{"база данных «Cutting.db» в папке программ"};
    // The program folder copied alone: its own databases are there, nothing beside it.
    QTest::newRow("program folder alone")
        << QStringList{"Модели", "Текстуры", "Прототипы", projects, QStringLiteral("База%1.db").arg(ThisYear)}
        << QStringList{QStringLiteral("база данных «База%1.db»").arg(ThisYear), "база данных «Прототипы/prototypes.db»",
                       "база данных «" + projects + "/customers.db»", "папка «Модели»", "папка «Прототипы»",
                       "папка «" + projects + "»", "папка «Текстуры»"};
}

// An installation that lacks a database or a folder the programs expect is said, naming
// each, in the window and by a silent run's status and its line on standard error; what is
// there is still written.
void TestConfigTool::incompleteInstallationIsSaid()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, said);
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    for (const QString &part : removed) {
        const QString path = inst.root + QLatin1Char('/') + part;
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    }
    QCOMPARE(configtool::missingParts(inst.root, inst.bin), said);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run({}), 0);
    QCOMPARE(answers.titles().value(0), QStringLiteral("Ошибка"));
    QCOMPARE(answers.texts().value(0), configtool::incompleteInstallationText(inst.root, said));
    for (const QString &part : said)
        QVERIFY(answers.texts().value(0).contains(part));
    QCOMPARE(SqliteFixture::value(inst.bin + QStringLiteral("/Settings.db"), QStringLiteral("SELECT value FROM Settings WHERE id = 1")).toString(),
             inst.root + "/Текстуры/");
    const int shown = answers.count();
    QCOMPARE(configtool::run({QStringLiteral("silent")}), 1);
    QCOMPARE(answers.count(), shown);
}

// A root that the paths file cannot hold: refused at once, with the reason; nothing of the
// installation is touched, and the status says the run failed, shown or silent.
void TestConfigTool::unwritableRootIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("line feed") << QStringLiteral("Мебель\nНовая") << QStringLiteral("путь содержит перевод строки");
    QTest::newRow("carriage return") << QStringLiteral("Мебель\r") << QStringLiteral("путь содержит перевод строки");
}

void TestConfigTool::unwritableRootIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TestEnv env;
    const QString root = env.tempDir() + QLatin1Char('/') + name;
    const QString bin = root + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    brv::setApplicationDir(bin);
    QVERIFY(SqliteFixture::create(bin + QStringLiteral("/Settings.db"),
                                  {QStringLiteral("CREATE TABLE Settings(id INTEGER,value TEXT)"),
                                   QStringLiteral("INSERT INTO Settings VALUES (1, 'C:/old/')")}));
    const QByteArray settings = readAll(bin + QStringLiteral("/Settings.db"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run({QStringLiteral("silent")}), 1);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(configtool::run({}), 1);
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QVERIFY2(answers.texts().value(0).startsWith(
                 QStringLiteral("Путь к папке установки нельзя записать в Brelvik.cfg: %1.\n").arg(reason)),
             qPrintable(answers.texts().value(0)));
    QVERIFY(!QFile::exists(bin + QStringLiteral("/Brelvik.cfg")));
    QCOMPARE(readAll(bin + QStringLiteral("/Settings.db")), settings);
    brv::setApplicationDir(env.appDir());
    QCOMPARE(configtool::unwritablePathText(QStringLiteral("/opt/Мебель")), QString());
}

void TestConfigTool::failedUpdateRollsBack()
{
    // A yearly database without the paths table: the write fails as a whole and says so.
    Installation inst;
    QVERIFY(SqliteFixture::create(inst.yearly(ThisYear), {QStringLiteral("CREATE TABLE Other(x INTEGER)")}));
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    configtool::addConnectionOfKind(configtool::BaseConnection);
    QVERIFY(!configtool::writeBasePaths(inst.root, ThisYear));
    configtool::removeConnectionOfKind(configtool::BaseConnection);
    // The reason follows the write's message.
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Не смогли записать настройки в База%1.db. В базе нет таблицы «CurrentPath».").arg(ThisYear)});
    QCOMPARE(SqliteFixture::tables(inst.yearly(ThisYear)), QStringList{"Other"});
}

void TestConfigTool::unwritablePathsFile()
{
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    QVERIFY(QDir().mkpath(inst.bin + QStringLiteral("/Brelvik.cfg"))); // a folder cannot be written as a file
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(configtool::run({}), 0);
    QCOMPARE(answers.texts().value(0), QStringLiteral("Не удалось получить доступ к файлу:\n%1.\nНа месте файла стоит папка.").arg(inst.bin + "/Brelvik.cfg"));
    // The installation is moved whole or not at all: no database takes the new places either.
    QCOMPARE(answers.texts().value(1), QStringLiteral("Установка не перенесена: ни одна настройка путей не записана."));
    QCOMPARE(SqliteFixture::value(inst.bin + QStringLiteral("/Settings.db"), QStringLiteral("SELECT value FROM Settings WHERE id = 1")).toString(),
             QStringLiteral("C:/old/Текстуры/"));
    QCOMPARE(inst.paths(ThisYear).value(0), QStringLiteral("ModelsPath|C:/m/"));
    // A silent run waits for nobody: no box, and a status that tells of the failure.
    const int shown = answers.count();
    QCOMPARE(configtool::run({QStringLiteral("silent")}), 1);
    QCOMPARE(answers.count(), shown);
}

// A moved installation whose yearly database cannot be written: the reason is said, and no
// other file takes the new places (the programs would read half the installation here and
// half there).
void TestConfigTool::readOnlyYearlyDatabaseMovesNothing()
{
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    QVERIFY(brv::writeFileAtomically(inst.bin + QStringLiteral("/Brelvik.cfg"), "C:/old/Модели/\n"));
    const QStringList files{inst.bin + QStringLiteral("/Settings.db"), inst.bin + QStringLiteral("/Cutting.db"),
                            inst.bin + QStringLiteral("/Brelvik.cfg"), inst.yearly(ThisYear)};
    QList<QByteArray> before;
    for (const QString &file : files)
        before << readAll(file);
    QVERIFY(QFile::setPermissions(inst.yearly(ThisYear), QFile::ReadOwner));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        brvtest::PermissionsHonoured honoured;
        QCOMPARE(configtool::run({}), 0);
    }
    QVERIFY(QFile::setPermissions(inst.yearly(ThisYear), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(answers.texts().value(0),
             QStringLiteral("Не смогли записать настройки в База%1.db. База данных доступна только для чтения.").arg(ThisYear));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Установка не перенесена: ни одна настройка путей не записана."));
    QCOMPARE(answers.texts().value(2), QStringLiteral("Настройки путей проекта ВОРПЕЛЬ не записаны."));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(readAll(files.at(i)) == before.at(i), qPrintable(files.at(i)));
}

// A hot journal beside Settings.db that nothing shows to be the file's own: the run asks,
// and told not to open the file, writes it as little as any other file of the installation.
void TestConfigTool::doubtfulJournalIsAsked()
{
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    const QString settings = inst.bin + QStringLiteral("/Settings.db");
    QVERIFY(SqliteFixture::create(settings, {QStringLiteral("CREATE TABLE Padding (a TEXT)"),
                                             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                            "WHERE i < 300) INSERT INTO Padding SELECT printf('%.200c', 'x') FROM n")}));
    QVERIFY(corpus::killedWhileWriting(settings, QStringLiteral("Padding")));
    const QStringList files{settings, settings + QStringLiteral("-journal"), inst.bin + QStringLiteral("/Cutting.db"),
                            inst.yearly(ThisYear)};
    QList<QByteArray> before;
    for (const QString &file : files)
        before << readAll(file);
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Не открывать")).always(QMessageBox::Ok);
    QCOMPARE(configtool::run({}), 0);
    QCOMPARE(answers.titles().value(0), QStringLiteral("Журнал прерванной записи"));
    QVERIFY2(answers.texts().value(1).startsWith(QStringLiteral("Не смогли записать настройки в Settings.db. Файл не открыт")),
             qPrintable(answers.texts().value(1)));
    QCOMPARE(answers.texts().value(2), QStringLiteral("Установка не перенесена: ни одна настройка путей не записана."));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(readAll(files.at(i)) == before.at(i), qPrintable(files.at(i)));
    QVERIFY(!QFile::exists(inst.bin + QStringLiteral("/Brelvik.cfg")));
}

void TestConfigTool::realProgramRunsSilently()
{
    Installation inst;
    QVERIFY(inst.editorSettings());
    QVERIFY(inst.cuttingSettings());
    QVERIFY(inst.yearlySettings(ThisYear));
    // A copy, not a link: the program takes its folder from its own file.
    QVERIFY(QFile::copy(TestEnv::builtProgram(QStringLiteral("BrvConfig")), inst.bin + QStringLiteral("/BrvConfig")));
    QFile::setPermissions(inst.bin + QStringLiteral("/BrvConfig"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(inst.bin + QStringLiteral("/BrvConfig"), {QStringLiteral("silent")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(readAll(inst.bin + QStringLiteral("/Brelvik.cfg")).startsWith((inst.root + "/Модели/\n").toUtf8()));
    QCOMPARE(inst.paths(ThisYear).value(2), "ProtoPath|" + inst.root + "/Прототипы/");
}

QTEST_MAIN(TestConfigTool)
#include "tst_configtool.moc"
