// The start window: the list of yearly databases beside the program folder, what each tile
// and button starts with which arguments, the warning for a program that does not start or
// ends in failure at once, the hover highlight, and the real database program started from it
// on its orders list.

#include "tools/launcher/launcherwindow.h"
#include "tests/support/patience.h"

#include "common/childprograms.h"

#include "database/app/tests/startupfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

namespace {

// A program of the suite that writes its arguments, one a line, to <name>.args beside it.
bool writeStub(const TestEnv &env, const QString &name)
{
    return env.writeProgram(name, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                                                 "mv \"$0.args.tmp\" \"$0.args\"\n")
                                      .toUtf8());
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The process running the program file given, 0 when none.
qint64 runningProgram(const QString &program)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath()
                          == QFileInfo(program).canonicalFilePath())
            return pid;
    }
    return 0;
}

QStringList commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

// The files a process holds open.
QStringList openFiles(qint64 pid)
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        files << QFileInfo(fds.filePath(fd)).canonicalFilePath();
    return files;
}

QString installationRoot(const TestEnv &env)
{
    return QFileInfo(env.appDir()).absolutePath();
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void listsTheDatabasesBesideTheProgramFolder();
    void startsTheDatabaseProgram_data();
    void startsTheDatabaseProgram();
    void startsCuttingAndHelp();
    void missingProgramWarns();
    void programEndingAtOnceIsSaid_data();
    void programEndingAtOnceIsSaid();
    void hoverHighlightsTile();
    void realDatabaseProgramOpensItsOrdersList();
};

void TestLauncher::listsTheDatabasesBesideTheProgramFolder()
{
    TestEnv env;
    const QString root = installationRoot(env);
    for (const QString &name : {QStringLiteral("База2018.db"), QStringLiteral("База2017.db"), QStringLiteral("notes.txt")})
        QVERIFY(SqliteFixture::create(root + QLatin1Char('/') + name, {}));
    QVERIFY(QDir(root).mkdir(QStringLiteral("folder.db"))); // a folder is no database
    launcher::MainWindow window;
    auto *list = window.findChild<QListWidget *>(QStringLiteral("baselist"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    QCOMPARE(rows, (QStringList{"База текущего года", "База2017", "База2018"}));
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Проект Ворпель: начало работы"));
    QCOMPARE(window.size(), QSize(550, 500));
}

void TestLauncher::startsTheDatabaseProgram_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("arguments"); // "<db>" stands for the database's path
    QTest::newRow("current year, Открыть") << 0 << "baseOpen" << QStringList{};
    QTest::newRow("current year, Новый проект") << 0 << "labbrelvik" << QStringList{"-n"};
    QTest::newRow("current year, Список проектов") << 0 << "labbase" << QStringList{"-l"};
    QTest::newRow("База2018, Список проектов") << 2 << "labbase" << QStringList{"<db>", "-l"};
    QTest::newRow("База2018, Новый проект") << 2 << "labbrelvik" << QStringList{"<db>", "-n"};
    QTest::newRow("База2017, double click") << 1 << "double click" << QStringList{"<db>"};
}

void TestLauncher::startsTheDatabaseProgram()
{
    QFETCH(int, row);
    QFETCH(QString, trigger);
    QFETCH(QStringList, arguments);
    TestEnv env;
    const QString root = installationRoot(env);
    QVERIFY(SqliteFixture::create(root + QStringLiteral("/База2017.db"), {}));
    QVERIFY(SqliteFixture::create(root + QStringLiteral("/База2018.db"), {}));
    QVERIFY(writeStub(env, QStringLiteral("BrvBase")));

    launcher::MainWindow window;
    window.show();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("baselist"));
    list->setCurrentRow(row);
    if (trigger == QLatin1String("baseOpen")) {
        QTest::mouseClick(window.findChild<QPushButton *>(trigger), Qt::LeftButton);
    } else if (trigger == QLatin1String("double click")) {
        QWidget *viewport = list->viewport();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    } else {
        QTest::mousePress(window.findChild<QLabel *>(trigger), Qt::LeftButton);
    }
    const QString argsFile = env.path(QStringLiteral("BrvBase.args"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(argsFile), brvtest::kPatienceMs);
    const QString database = row == 0 ? QString() : root + QLatin1Char('/') + list->item(row)->text() + QStringLiteral(".db");
    arguments.replaceInStrings(QStringLiteral("<db>"), database);
    QCOMPARE(readFile(argsFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts), arguments);
    QVERIFY(window.isVisible()); // the launcher stays open
}

void TestLauncher::startsCuttingAndHelp()
{
    TestEnv env;
    QVERIFY(writeStub(env, QStringLiteral("BrvCutting")));
    QVERIFY(writeStub(env, QStringLiteral("BrvHelp")));
    launcher::MainWindow window;
    QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("labcut")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.path(QStringLiteral("BrvCutting.args"))), brvtest::kPatienceMs);
    QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("labhelp")), Qt::RightButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.path(QStringLiteral("BrvHelp.args"))), brvtest::kPatienceMs);
    QCOMPARE(readFile(env.path(QStringLiteral("BrvCutting.args"))), QString());
    QCOMPARE(readFile(env.path(QStringLiteral("BrvHelp.args"))), QString());
}

void TestLauncher::missingProgramWarns()
{
    TestEnv env;
    launcher::MainWindow window;
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok).button(QMessageBox::Ok);
    QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("labcut")), Qt::LeftButton);
    QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("labbase")), Qt::LeftButton);
    QCOMPARE(answers.titles(), (QStringList{"Ошибка", "Ошибка"}));
    // The launcher's own words, then the starter's reason.
    QCOMPARE(answers.texts(),
             (QStringList{QStringLiteral("Не удалось запустить компонент.\nОбратитесь к разработчику системы для решения "
                                         "этой проблемы.\n\nНе найдена программа: %1.")
                              .arg(env.path(QStringLiteral("BrvCutting"))),
                          QStringLiteral("Не удалось запустить Базу данных проекта Ворпель.\nОбратитесь к разработчику "
                                         "системы для решения этой проблемы.\n\nНе найдена программа: %1.")
                              .arg(env.path(QStringLiteral("BrvBase")))}));
}

void TestLauncher::programEndingAtOnceIsSaid_data()
{
    QTest::addColumn<QString>("tile");     // the tile pressed
    QTest::addColumn<QString>("program");  // the program it starts
    QTest::addColumn<QByteArray>("script"); // the program: a stub, or "real" for the built program
    QTest::addColumn<QString>("said");     // the message, "" for none; %1 the program's path
    QTest::newRow("the database program ends with its message")
        << "labbase" << "BrvBase" << QByteArray("#!/bin/sh\necho 'Нет доступа к базе данных' >&2\necho 'Проверьте права' >&2\nexit 3\n")
        << QStringLiteral("Программа %1 завершилась с ошибкой сразу после запуска (код завершения 3).\n\n"
                          "Сообщение программы:\nНет доступа к базе данных\nПроверьте права");
    QTest::newRow("the cutting program crashes, saying nothing")
        << "labcut" << "BrvCutting" << QByteArray("#!/bin/sh\nkill -SEGV $$\n")
        << QStringLiteral("Программа %1 аварийно завершилась сразу после запуска (сигнал 11).");
    QTest::newRow("the help ends at once, in success")
        << "labhelp" << "BrvHelp" << QByteArray("#!/bin/sh\nexit 0\n") << QString();
    // The real cutting program where it finds no display: Qt's own words and its abort.
    QTest::newRow("the real cutting program without a display")
        << "labcut" << "BrvCutting" << QByteArray("real")
        << QStringLiteral("Программа %1 аварийно завершилась сразу после запуска (сигнал 6).\n\nСообщение программы:\n");
}

// A program that ends in failure at once is said with how it ended and the end of what it
// wrote to its error output; one that ends well is not. The launcher stays as it was.
void TestLauncher::programEndingAtOnceIsSaid()
{
    QFETCH(QString, tile);
    QFETCH(QString, program);
    QFETCH(QByteArray, script);
    QFETCH(QString, said);
    TestEnv env;
    const QString path = env.path(program);
    if (script == "real") {
        QVERIFY(QFile::copy(TestEnv::builtProgram(program), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        QVERIFY(env.writeProgram(program, script));
    }
    // The programs it starts inherit the launcher's surroundings; the real one is given a
    // display that is not there.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    if (script == "real") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("DISPLAY");
    }
    launcher::MainWindow window;
    window.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QTest::mousePress(window.findChild<QLabel *>(tile), Qt::LeftButton);
    qputenv("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    // What the program writes to its error output is read through a file nobody else sees:
    // none is left in the temporary folder, however the launcher ends.
    QCOMPARE(QDir(env.tempDir()).entryList({QStringLiteral("brv-start-*")}, QDir::Files), QStringList());
    if (said.isEmpty()) {
        // Said after the next program that fails, if at all: the end of this one is met first.
        QVERIFY(env.writeProgram(QStringLiteral("BrvBase"), "#!/bin/sh\nexit 4\n"));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("baseOpen")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QCOMPARE(answers.texts().value(0), brv::endedAtOnceText(env.path(QStringLiteral("BrvBase")), false, 4, QString()));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    const QString text = answers.texts().value(0);
    if (script == "real") {
        QVERIFY2(text.startsWith(said.arg(path)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("could not connect to display")), qPrintable(text));
    } else {
        QCOMPARE(text, said.arg(path));
    }
    QVERIFY(window.isVisible());
}

void TestLauncher::hoverHighlightsTile()
{
    TestEnv env;
    launcher::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
    auto *tile = window.findChild<QLabel *>(QStringLiteral("labcut"));
    // A point inside the rounded frame, left of the icon, where nothing else is drawn.
    const QPoint probe = tile->mapTo(&window, QPoint(tile->width() / 2, 3));
    const QColor plain = window.grab().toImage().pixelColor(probe);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tile, &enter);
    const QImage lit = window.grab().toImage();
    const QColor highlighted = lit.pixelColor(probe);
    QVERIFY2(highlighted.blue() > highlighted.red() + 10, qPrintable(highlighted.name()));
    QVERIFY(highlighted != plain);
    // The arrow mark stands at the tile's right edge, vertically centred.
    const QColor mark = lit.pixelColor(tile->mapTo(&window, QPoint(tile->width() - 19, tile->height() / 2)));
    QVERIFY2(mark.blue() > 150 && mark.red() < 120, qPrintable(mark.name()));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    QCOMPARE(window.grab().toImage().pixelColor(probe), plain);
}

void TestLauncher::realDatabaseProgramOpensItsOrdersList()
{
    // The launcher starts the real BrvBase with the chosen yearly database and "-l": the
    // program runs with that database open and its orders list waiting for the user.
    TestEnv env;
    StartupFixture db;
    QVERIFY(db.write(env, true, true, {QStringLiteral("INSERT INTO CurrentWStates VALUES (7, 0)")}));
    const QString yearly = installationRoot(env) + QStringLiteral("/База2018.db");
    QVERIFY(QFile::rename(db.settings, yearly));
    const QString program = env.path(QStringLiteral("BrvBase"));
    QVERIFY(QFile::copy(TestEnv::builtProgram(QStringLiteral("BrvBase")), program));

    launcher::MainWindow window;
    auto *list = window.findChild<QListWidget *>(QStringLiteral("baselist"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("База2018"));
    list->setCurrentRow(1);
    QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("labbase")), Qt::LeftButton);

    qint64 pid = 0;
    QTRY_VERIFY_WITH_TIMEOUT((pid = runningProgram(program)) > 0, brvtest::kPatienceMs);
    // The program is ended however the test ends: one left running would hold the test's
    // output open until its time limit.
    struct Ended
    {
        qint64 pid;
        ~Ended() { ::kill(pid_t(pid), SIGKILL); }
    } ended{pid};
    const QString canonical = QFileInfo(yearly).canonicalFilePath();
    const QStringList arguments = commandLine(pid);
    QCOMPARE(arguments.size(), 3);
    QCOMPARE(QFileInfo(arguments.at(1)).canonicalFilePath(), canonical);
    QCOMPARE(arguments.at(2), QStringLiteral("-l"));
    // Seen open once is enough: the program's start opens the file for its checks, closes it
    // and opens it again, and a wait that asked twice met it closed in between.
    bool seenOpen = false;
    QTRY_VERIFY2_WITH_TIMEOUT(seenOpen || (seenOpen = openFiles(pid).contains(canonical)),
                              qPrintable(QStringLiteral("open: %1").arg(openFiles(pid).join(QLatin1String(", ")))),
                              brvtest::kPatienceMs);
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
