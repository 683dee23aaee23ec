// The editor's entry point run as a process: a macro named on the command line that ends
// in quit() makes the editor exit with 0 without entering its event loop; one without
// quit() ends it in failure without a display and enters the loop with one.
//
// The test program doubles as the editor: started with "--editor", it runs the editor's
// entry point with a macro runner that knows only quit() (the script engine is not part
// of this library) and with a timer, set when the macro runs, that would report an
// entered event loop.
#include "editor/app/editormain.h"
#include "editor/app/mainwindow.h"
#include "editor/core/settingsstore.h"

#include "common/appfolder.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QMdiArea>
#include <QTextEdit>

#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// Answers the editor's message boxes with Ok from the moment its application exists.
brvtest::DialogAnswerer *g_answerer = nullptr;
void answerBoxes()
{
    g_answerer = new brvtest::DialogAnswerer();
    g_answerer->always(QMessageBox::Ok);
}

int runAsEditor(int argc, char **argv)
{
    brv::setApplicationDir(qEnvironmentVariable("BRV_TEST_APP_DIR"));
    qAddPreRoutine(answerBoxes);
    // The room dialog opens once the event loop runs: report what the start did, then end.
    frameHooks().roomDialog = []() {
        for (const auto &seen : g_answerer->seen())
            std::printf("box: %s|%s\n", qUtf8Printable(seen.title), qUtf8Printable(seen.text));
        std::printf("windows: %d\n", int(mainWindow()->mdiArea()->subWindowList().size()));
        std::printf("last history: %s\n",
                    qUtf8Printable(mainWindow()->historyText()->toPlainText().split('\n').last()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    frameHooks().runMacroFile = [](const QString &file, bool, bool) {
        QFile macro(file);
        if (!macro.open(QIODevice::ReadOnly))
            return false;
        QTimer::singleShot(0, []() {
            std::fputs("event loop ran\n", stdout);
            QCoreApplication::exit(3);
        });
        if (macro.readAll().trimmed().endsWith("quit()"))
            mainWindow()->setEnabled(false);
        return true;
    };
    return brelvikMain(argc, argv);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    // Runs the editor on the arguments in a fresh application folder with Settings.db.
    static void runEditor(QProcess &editor, const brvtest::TestEnv &env, const QStringList &arguments,
                          const QString &platform = QStringLiteral("offscreen"))
    {
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRV_TEST_APP_DIR"), env.appDir());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        editor.setProcessEnvironment(environment);
        editor.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--editor")} + arguments);
        QVERIFY(editor.waitForFinished(60000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    }

private slots:
    // A file that does not exist is reported, then the editor starts a new project for the
    // user at the display (without one the run ends in failure, as nobody could use it).
    void missingDocument()
    {
        brvtest::TestEnv env;
        QProcess editor;
        const QString missing = env.path(QStringLiteral("missing.xml"));
        runEditor(editor, env, {missing}, QStringLiteral("xcb"));
        QCOMPARE(editor.exitCode(), 0);
        const QString output = QString::fromUtf8(editor.readAllStandardOutput());
        QVERIFY2(output.contains(QStringLiteral("box: Ошибка|Файл указанный для открытия не существует:\n%1.\n").arg(missing)),
                 qPrintable(output));
        QCOMPARE(output.count(QStringLiteral("box: ")), 1);
        QVERIFY2(output.contains(QStringLiteral("windows: 1\n")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("last history: Ворпель - ")), qPrintable(output));
    }

    void macroRun_data()
    {
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("loopRan");
        QTest::addColumn<QString>("platform");
        QTest::newRow("ends in quit()") << QByteArray("point(0,0,0);\nquit()\n") << 0 << false << QStringLiteral("offscreen");
        // Without a display nobody could use the window the macro leaves open.
        QTest::newRow("without quit()") << QByteArray("point(0,0,0);\n") << 1 << false << QStringLiteral("offscreen");
        QTest::newRow("without quit(), with a display") << QByteArray("point(0,0,0);\n") << 3 << true << QStringLiteral("xcb");
    }
    void macroRun()
    {
        QFETCH(QByteArray, macro);
        QFETCH(int, exitCode);
        QFETCH(bool, loopRan);
        QFETCH(QString, platform);
        brvtest::TestEnv env;
        QVERIFY(env.writeFile(QStringLiteral("batch.smac"), macro));
        QProcess editor;
        runEditor(editor, env, {env.path(QStringLiteral("batch.smac")), QStringLiteral("ignored")}, platform);
        QCOMPARE(editor.exitCode(), exitCode);
        QCOMPARE(editor.readAllStandardOutput().contains("event loop ran"), loopRan);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--editor") == 0) {
        argv[1] = argv[0];
        return runAsEditor(argc - 1, argv + 1);
    }
    QApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
