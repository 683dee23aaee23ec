// Every program of the suite is built into the application folder, starts and keeps running.
#include "tests/support/testenv.h"
#include "tests/support/patience.h"
#include "common/appfolder.h"

#include <QProcess>
#include <QtTest>

class TestPrograms : public QObject
{
    Q_OBJECT
private slots:
    void applicationFolder()
    {
        const QDir app(brvtest::TestEnv::builtAppDir());
        for (const char *f : {"autorun.smac", "src/messages/Ru_ru.qm", "libOpenGl.so"})
            QVERIFY2(app.exists(QLatin1String(f)), f);
    }

    void startsAndRuns_data()
    {
        QTest::addColumn<QString>("program");
        for (const char *p : {"Brelvik", "BrvBase", "BrvCutting", "BrvGui", "BrvConfig", "BrvHelp"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void startsAndRuns()
    {
        QFETCH(QString, program);
        // Start the real program through the suite's own helper, from a fresh copy of the
        // application folder (the programs create their databases beside themselves).
        brvtest::TestEnv env;
        QVERIFY(env.installBuiltApp());
        QProcess process;
        QString error;
        QVERIFY2(brv::startSibling(process, program, {}, &error), qPrintable(error));
        // It must still be running after its start-up (a crash or early exit fails here).
        const bool ended = process.waitForFinished(1500);
        if (ended)
            qWarning() << process.readAllStandardError();
        QVERIFY2(!ended, "the program ended on its own");
        // Qt's own Russian texts of its standard buttons and boxes are loaded (a translation
        // file is mapped into the program's memory).
        const QString maps = QStringLiteral("/proc/%1/maps").arg(process.processId());
        const auto mapped = [&maps] {
            QFile file(maps);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("/qtbase_ru.qm");
        };
        QTRY_VERIFY_WITH_TIMEOUT(mapped(), brvtest::kPatienceMs);
        process.kill();
        process.waitForFinished();
    }
};

QTEST_MAIN(TestPrograms)
#include "tst_programs.moc"
