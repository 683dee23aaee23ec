// The editor's entry point run as a process: a macro named on the command line that ends
// in quit() makes the editor exit with 0 without entering its event loop.
//
// The test program doubles as the editor: started with "--editor", it runs the editor's
// entry point with a macro runner that knows only quit() (the script engine is not part
// of this library) and with a timer, set when the macro runs, that would report an
// entered event loop.
#include "editor/app/editormain.h"
#include "editor/app/mainwindow.h"
#include "editor/core/settingsstore.h"

#include "common/appfolder.h"
#include "tests/support/testenv.h"

#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

int runAsEditor(int argc, char **argv)
{
    brv::setApplicationDir(qEnvironmentVariable("BRV_TEST_APP_DIR"));
    frameHooks().runMacroFile = [](const QString &file, bool, bool) {
        QTimer::singleShot(0, []() {
            std::fputs("event loop ran\n", stdout);
            QCoreApplication::exit(3);
        });
        QFile macro(file);
        if (macro.open(QIODevice::ReadOnly) && macro.readAll().trimmed().endsWith("quit()"))
            mainWindow()->setEnabled(false);
        return true;
    };
    return brelvikMain(argc, argv);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void macroRun_data()
    {
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("loopRan");
        QTest::newRow("ends in quit()") << QByteArray("point(0,0,0);\nquit()\n") << 0 << false;
        QTest::newRow("without quit()") << QByteArray("point(0,0,0);\n") << 3 << true;
    }
    void macroRun()
    {
        QFETCH(QByteArray, macro);
        QFETCH(int, exitCode);
        QFETCH(bool, loopRan);
        brvtest::TestEnv env;
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        QVERIFY(env.writeFile(QStringLiteral("batch.smac"), macro));

        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRV_TEST_APP_DIR"), env.appDir());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(environment);
        editor.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--editor"), env.path(QStringLiteral("batch.smac")), QStringLiteral("ignored")});
        QVERIFY(editor.waitForFinished(60000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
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
