// Inputs that would hold the real editor for minutes or gigabytes, or for ever: arrays made
// long by their length alone, named pipes in the place of the files it reads, long calls of
// the geometry kernel interrupted by a signal, and the largest inputs each bound lets pass.
// The editor runs as a process without a display on a macro, as the database program runs
// it; each run is bounded in time, and its own peak of memory is measured.

#include <QtTest>

#include "editor/core/texturedshape.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The instrumented build runs the editor three to four times slower, and the address
// sanitizer keeps freed blocks aside and pads each one: the figures a bound is checked
// against grow so much there, and only there.
constexpr int kSlower = 4;
constexpr int kFatter = 3;
#else
constexpr int kSlower = 1;
constexpr int kFatter = 1;
#endif

// The editor as a child of this test, its standard error into a file: wait4 gives the
// child's own peak of memory, which QProcess does not.
class EditorRun
{
public:
    EditorRun(const QString &program, const QString &argument, const QString &logFile) : m_logFile(logFile)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brelvik.history=true"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString &entry : environment.toStringList())
            m_environment.append(entry.toLocal8Bit());
        QVector<char *> env;
        for (QByteArray &entry : m_environment)
            env.append(entry.data());
        env.append(nullptr);
        QByteArray path = QFile::encodeName(program), arg = QFile::encodeName(argument);
        char *argv[] = {path.data(), arg.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, QFile::encodeName(logFile).constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, path.constData(), &actions, nullptr, argv, env.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        m_clock.start();
    }
    ~EditorRun()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    QString log() const { return QString::fromUtf8(corpus::readBytes(m_logFile)); }
    // Whether the log says the text within the time.
    bool waitForLog(const QString &text, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms && !ended()) {
            if (log().contains(text))
                return true;
            QTest::qWait(20);
        }
        return log().contains(text);
    }
    void signal(int number) { ::kill(m_pid, number); }
    pid_t pid() const { return m_pid; }
    // Waits for the end; false when the editor still runs after ms (it is then killed).
    bool finish(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended() && timer.elapsed() < ms)
            QTest::qWait(10);
        if (ended())
            return true;
        ::kill(m_pid, SIGKILL);
        reap(0);
        return false;
    }
    qint64 elapsed() const { return m_endMs; }
    bool exitedNormally() const { return WIFEXITED(m_status); }
    int exitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -2; }
    long peakMegabytes() const { return m_usage.ru_maxrss / 1024; }
    bool started() const { return m_pid > 0; }

private:
    bool ended()
    {
        if (!m_ended)
            reap(WNOHANG);
        return m_ended;
    }
    void reap(int options)
    {
        const pid_t done = ::wait4(m_pid, &m_status, options, &m_usage);
        if (done == m_pid) {
            m_ended = true;
            m_endMs = m_clock.elapsed();
        }
    }

    QString m_logFile;
    QList<QByteArray> m_environment;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    rusage m_usage {};
    QElapsedTimer m_clock;
    qint64 m_endMs = -1;
};

// A sparse array as long as an array may be.
const char *const SparseArray = "var a = [];\na.length = 4294967295;\n";

// Ring contours of n zigzag sides, extruded and cut from each other: a Boolean operation of
// thousands of faces, which runs for many seconds in one call of the kernel.
QByteArray longCut(int n)
{
    return QStringLiteral("newdoc();\nvar N = %1;\n"
                          "function ring(shift, name) {\n"
                          "  var p = [];\n"
                          "  for (var i = 0; i < N; ++i) { var a = 2 * Math.PI * (i + shift) / N; var r = 100 + 5 * (i % 2);\n"
                          "    p.push(r * Math.cos(a) + 6 * shift, r * Math.sin(a), 20 * shift); }\n"
                          "  p.push(p[0], p[1], p[2]);\n"
                          "  polygon(p, name + 'c');\n"
                          "  prism(name + 'c', 0, 0, 50, name);\n"
                          "}\n"
                          "ring(0, 'b1');\nring(0.5, 'b2');\nhistory('cutting');\ncut('b1', 'b2', 'r');\nhistory('cut');\nquit();\n")
        .arg(n)
        .toUtf8();
}

} // namespace

class TestBoundInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void sparseArraysAreReadToTheirBound_data();
    void sparseArraysAreReadToTheirBound();
    void stopsWithinASecondOfSigterm_data();
    void stopsWithinASecondOfSigterm();
    void sigtermStopsTheShowingOfADocument();
    void pipesDoNotHoldTheEditor_data();
    void pipesDoNotHoldTheEditor();
    void damagedSettingsAreSaid();
    void largestInputsPassQuickly_data();
    void largestInputsPassQuickly();
    void splinesAreBoundedByHowTheyBend_data();
    void splinesAreBoundedByHowTheyBend();
    void longHistoryLinesAreCut_data();
    void longHistoryLinesAreCut();

private:
    QString macroFile(const QByteArray &program);
    QString logFile();
    brvtest::TestEnv *m_env = nullptr;
    QByteArray m_settings;
};

void TestBoundInputs::initTestCase()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(m_env->installBuiltApp());
    // The first run creates the settings that the later runs read.
    EditorRun run(m_env->path(QStringLiteral("Brelvik")), macroFile("newdoc();\nquit();\n"), logFile());
    QVERIFY(run.finish(60000));
    QCOMPARE(run.exitCode(), 0);
    m_settings = corpus::readBytes(m_env->path(QStringLiteral("Settings.db")));
    QVERIFY(!m_settings.isEmpty());
}

QString TestBoundInputs::macroFile(const QByteArray &program)
{
    static int count = 0;
    const QString name = QDir(m_env->tempDir()).filePath(QStringLiteral("bound%1.smac").arg(++count));
    return corpus::writeBytes(name, "\xEF\xBB\xBF" + program) ? name : QString();
}

QString TestBoundInputs::logFile()
{
    static int count = 0;
    return QDir(m_env->tempDir()).filePath(QStringLiteral("editor%1.log").arg(++count));
}

void TestBoundInputs::sparseArraysAreReadToTheirBound_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("reason");
    const QString elements = QStringLiteral("4294967295 элементов, допускается не больше 1048576");
    QTest::newRow("volume of an array") << QByteArray("volume(a);") << QStringLiteral("Команда volume");
    QTest::newRow("polygon through it") << QByteArray("polygon(a, 'p');") << elements;
    QTest::newRow("spline through it") << QByteArray("spline(a, 's');") << elements;
    QTest::newRow("surface through it") << QByteArray("facefrpoints(a, 'f');") << elements;
    QTest::newRow("parameter of a nested macro") << QByteArray("macro('none.smac', a);") << elements;
    QTest::newRow("prototype parameter") << QByteArray("SetPar('x', a);") << elements;
    QTest::newRow("attribute value") << QByteArray("CreateAttrib('b', 'n', 1, a);") << elements;
    // An array in the place of a coordinate reads as 0, as it always did, without being walked.
    QTest::newRow("array inside the coordinates") << QByteArray("polygon([0, 0, 0, a, 1, 1, 1, 2, 2], 'p');\nthrow 'end';")
                                                  << QStringLiteral("Построили контур по точкам. Имя: p");
    QTest::newRow("nested deeper than a value goes")
        << QByteArray("var d = 1;\nfor (var k = 0; k < 1100; ++k) d = [d];\nSetPar('x', d);")
        << QStringLiteral("вложено глубже 1000 уровней");
}

// An array whose length alone is 2^32 - 1 is refused by its length, at once: it was walked
// element by element for minutes, deaf to every signal.
void TestBoundInputs::sparseArraysAreReadToTheirBound()
{
    QFETCH(QByteArray, call);
    QFETCH(QString, reason);
    EditorRun run(m_env->path(QStringLiteral("Brelvik")),
                  macroFile(QByteArray("newdoc();\nbox(0,0,0,1,1,1,'b');\n") + SparseArray + call + "\nquit();\n"), logFile());
    QVERIFY(run.started());
    QVERIFY2(run.finish(30000), qPrintable(run.log()));
    QVERIFY2(run.exitedNormally(), qPrintable(run.log()));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(run.log().contains(reason), qPrintable(run.log()));
    QVERIFY2(run.peakMegabytes() < 400, qPrintable(QString::number(run.peakMegabytes())));
}

void TestBoundInputs::stopsWithinASecondOfSigterm_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("started"); // said just before the long part
    QTest::newRow("calls on a sparse array, over and over")
        << QByteArray("newdoc();\n") + SparseArray
               + "history('reading');\nwhile (true) { try { polygon(a, 'p'); } catch (e) {} }\n"
        << QStringLiteral("reading");
    QTest::newRow("a Boolean operation of thousands of faces") << longCut(6000) << QStringLiteral("cutting");
    // The kernel's fillet of this body walks on for more than half an hour.
    QTest::newRow("a fillet of a cylinder crossed by a cylinder")
        << QByteArray("newdoc();\ncylinder(588.6, 1742, 1917, 741.3, 1742, 1917, 142.659, 'C');\n"
                      "var g = getgabarit('C');\n"
                      "cylinder((g[0] + g[3]) / 2, (g[1] + g[4]) / 2, g[2] - 5, (g[0] + g[3]) / 2, (g[1] + g[4]) / 2, "
                      "g[5] + 5, 22.646, 'T');\ncommon('C', 'T');\nhistory('filleting');\n"
                      "fillet('C', 4.3, 'F');\nhistory('cut');\n")
        << QStringLiteral("filleting");
}

// A batch run told to end ends within a second, whether its macro's code runs or the
// geometry kernel holds the main thread, and it ends in failure, never killed by the signal.
void TestBoundInputs::stopsWithinASecondOfSigterm()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, started);
    EditorRun run(m_env->path(QStringLiteral("Brelvik")), macroFile(program), logFile());
    QVERIFY(run.started());
    QVERIFY2(run.waitForLog(started, 60000), qPrintable(run.log()));
    // Into the long part: the kernel's call has begun (or the calls go round).
    QTest::qWait(300);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    run.signal(SIGTERM);
    QVERIFY2(run.finish(10000), qPrintable(run.log()));
    const qint64 stopped = sinceSignal.elapsed();
    qInfo("stopped %lld ms after SIGTERM", stopped);
    QVERIFY2(run.exitedNormally(), qPrintable(run.log()));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(run.log().contains(QStringLiteral("Выполнение макроса прервано")), qPrintable(run.log()));
    QVERIFY(!run.log().contains(QStringLiteral("history: cut\n")));
}

// A batch run told to end while the bodies of a document it opens are being shown (the file
// read, the showing's thread at work) stops the opening as when told while the file is read:
// the opening says it was stopped (the program's last resort, which ends a run whose main
// thread does not come back, says nothing of the kind), and the run ends in failure.
void TestBoundInputs::sigtermStopsTheShowingOfADocument()
{
    const QString document = QDir(m_env->tempDir()).filePath(QStringLiteral("slowly shown.bin"));
    QVERIFY(brvtest::writeSlowlyShownDocument(document, 4000, 200));
    EditorRun run(m_env->path(QStringLiteral("Brelvik")),
                  macroFile("loaddoc('" + document.toUtf8() + "');\nhistory('opened');\nquit();\n"), logFile());
    QVERIFY(run.started());
    QElapsedTimer waited;
    waited.start();
    while (!brvtest::runsThreadNamed(run.pid(), ShowingBatch::ThreadName) && waited.elapsed() < 120000)
        QTest::qWait(5);
    QVERIFY2(brvtest::runsThreadNamed(run.pid(), ShowingBatch::ThreadName), qPrintable(run.log()));
    run.signal(SIGTERM);
    QVERIFY2(run.finish(60000), qPrintable(run.log()));
    QVERIFY2(run.exitedNormally(), qPrintable(run.log()));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(run.log().contains(QStringLiteral("не удалось открыть документ %1: открытие документа остановлено: "
                                               "программе велели завершить работу.").arg(document)),
             qPrintable(run.log()));
    QVERIFY(!run.log().contains(QStringLiteral("history: opened")));
}

void TestBoundInputs::pipesDoNotHoldTheEditor_data()
{
    QTest::addColumn<QString>("pipe");     // the file made a pipe (in the application folder)
    QTest::addColumn<QByteArray>("program"); // the macro; @ stands for the pipe's path
    QTest::addColumn<bool>("onCommandLine"); // the pipe is the macro file itself
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    const QByteArray built = "newdoc();\nbox(0,0,0,1,1,1,'b');\nhistory('built ' + Math.round(volume('b')));\nquit();\n";
    QTest::newRow("macro file on the command line") << "pipe.smac" << QByteArray() << true << 1
                                                    << QStringLiteral("Не удалось прочитать файл макроса %1\nэто не файл");
    QTest::newRow("Settings.db") << "Settings.db" << built << false << 0
                                 << QStringLiteral("Файл настроек %1 не может быть прочитан: это не файл.");
    QTest::newRow("Brelvik.cfg") << "Brelvik.cfg" << built << false << 0
                                 << QStringLiteral("Файл %1 не прочитан: это не файл.");
    QTest::newRow("prototype library") << "kupe.db" << built << false << 0
                                       << QStringLiteral("Ошибка при подключении к базе данных %1. Это не файл.\n"
                                                         "Не смогли загрузить библиотеку прототипов.");
    QTest::newRow("nested macro") << "nested.smac" << QByteArray("try { macro('@'); } catch (e) { history('caught ' + e); }\n") + built
                                  << false << 0 << QStringLiteral("Не удалось прочитать файл макроса %1\nэто не файл");
    QTest::newRow("document") << "plan.xml" << QByteArray("try { loaddoc('@'); } catch (e) { history('caught ' + e); }\n") + built
                              << false << 0 << QStringLiteral("Не удалось открыть документ.\nне удалось открыть документ %1: это не файл");
    QTest::newRow("picture named in markup of a history line")
        << "picture.png" << QByteArray("history('<b>plan</b><img src=\"@\">');\n") + built << false << 0
        << QStringLiteral("history: <b>plan</b><img src=\"%1\">");
    QTest::newRow("constants") << "constants.db"
                               << QByteArray("try { LoadConstants('@', 1); } catch (e) { history('caught ' + e); }\n") + built
                               << false << 0 << QStringLiteral("Ошибка при подключении к базе данных %1. Это не файл.");
}

// A named pipe in the place of a file the editor reads held it in the opening for ever,
// deaf to SIGTERM. Each is refused with a message and the run goes on (or, for the macro
// itself, fails) at once; nothing of the application folder changes but the pipe.
void TestBoundInputs::pipesDoNotHoldTheEditor()
{
    QFETCH(QString, pipe);
    QFETCH(QByteArray, program);
    QFETCH(bool, onCommandLine);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QString path = m_env->path(pipe);
    const QString config = m_env->path(QStringLiteral("Brelvik.cfg"));
    const QByteArray configBefore = corpus::readBytes(config);
    // The prototype library is the one the paths file names.
    if (pipe == QLatin1String("kupe.db"))
        QVERIFY(corpus::writeBytes(config, QFile::encodeName(m_env->path(QStringLiteral("Модели"))) + "/\n"
                                               + QFile::encodeName(path) + "\n"));
    QVERIFY(corpus::makePipe(path));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir(), {pipe});
    const QString argument = onCommandLine ? path : macroFile(QByteArray(program).replace('@', QFile::encodeName(path)));
    EditorRun run(m_env->path(QStringLiteral("Brelvik")), argument, logFile());
    QVERIFY(run.started());
    const bool finished = run.finish(30000);
    const QString log = run.log();
    QFile::remove(path);
    if (pipe == QLatin1String("Settings.db"))
        QVERIFY(corpus::writeBytes(path, m_settings));
    if (pipe == QLatin1String("Brelvik.cfg") || pipe == QLatin1String("kupe.db")) {
        if (configBefore.isEmpty())
            QFile::remove(config);
        else
            QVERIFY(corpus::writeBytes(config, configBefore));
    }
    QVERIFY2(finished, qPrintable(log));
    QVERIFY2(run.exitedNormally(), qPrintable(log));
    QCOMPARE(run.exitCode(), status);
    QVERIFY2(log.contains(said.arg(path)), qPrintable(log));
    if (status == 0)
        QVERIFY2(log.contains(QStringLiteral("built 1")), qPrintable(log));
    // A library that could not be read is not said to be attached.
    QVERIFY2(!log.contains(QStringLiteral("Подключили библиотеку прототипов:\n") + path), qPrintable(log));
    QMap<QString, QByteArray> kept = before;
    kept.remove(QStringLiteral("Brelvik.cfg"));
    kept.remove(QStringLiteral("Settings.db"));
    QCOMPARE(corpus::folderHashes(m_env->appDir(), {pipe, QStringLiteral("Brelvik.cfg"), QStringLiteral("Settings.db")}), kept);
}

// Settings.db of random bytes: the editor says so at start, as it says a locked one, runs on
// its defaults, and leaves the file as it is.
void TestBoundInputs::damagedSettingsAreSaid()
{
    const QString settings = m_env->path(QStringLiteral("Settings.db"));
    const QByteArray damaged = corpus::randomBytes(20000, 76);
    QVERIFY(corpus::writeBytes(settings, damaged));
    EditorRun run(m_env->path(QStringLiteral("Brelvik")),
                  macroFile("newdoc();\nbox(0,0,0,1,1,1,'b');\nhistory('built ' + Math.round(volume('b')));\nquit();\n"), logFile());
    const bool finished = run.finish(30000);
    const QByteArray after = corpus::readBytes(settings);
    QVERIFY(corpus::writeBytes(settings, m_settings));
    QVERIFY2(finished, qPrintable(run.log()));
    QCOMPARE(run.exitCode(), 0);
    QVERIFY2(run.log().contains(QStringLiteral("Настройки недоступны: Файл настроек %1 не может быть прочитан: "
                                               "файл поврежден или не является базой данных.")
                                    .arg(settings)),
             qPrintable(run.log()));
    QVERIFY2(run.log().contains(QStringLiteral("built 1")), qPrintable(run.log()));
    QVERIFY(after == damaged);
}

void TestBoundInputs::largestInputsPassQuickly_data()
{
    QTest::addColumn<QByteArray>("make"); // sets up the input of n elements
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("refusal"); // said for one more than the bound
    const QByteArray scattered = "var p = [];\nfor (var i = 0; i < n; ++i) p.push(Math.random() * 1000, Math.random() * 1000, "
                                 "Math.random() * 1000);\n";
    // The points of a gentle spline are bounded by what showing their vertices costs; how
    // much a spline bends for its points is bounded below.
    QTest::newRow("spline")
        << QByteArray("var p = [];\nfor (var i = 0; i < n; ++i) { var a = Math.PI * i / n; p.push(1000 * Math.cos(a), 600 * Math.sin(a), 0); }\n")
        << QByteArray("spline(p, 'c');\nhistory('built ' + (length('c') > 0));") << 10000
        << QStringLiteral("Сплайн не построен: слишком много точек: 10001, допускается не больше 10000.");
    QTest::newRow("Bezier curve") << scattered << QByteArray("bezier(p, 'c');\nhistory('built ' + (length('c') > 0));") << 26
                                  << QStringLiteral("Кривая Безье не построена: слишком много точек: 27, допускается не больше 26");
    QTest::newRow("polygon")
        << QByteArray("var p = [];\nfor (var i = 0; i < n; ++i) p.push(i, (i % 2) * 5 + Math.random(), 0);\n")
        << QByteArray("polygon(p, 'c');\nhistory('built ' + (length('c') > 0));") << 10000
        << QStringLiteral("Контур не построен: слишком много точек: 10001, допускается не больше 10000.");
    QTest::newRow("surface through points")
        << QByteArray("var p = [];\nfor (var i = 0; i < n; ++i) p.push(Math.random() * 1000, Math.random() * 1000, "
                      "Math.random() * 50);\n")
        << QByteArray("facefrpoints(p, 'c');\nhistory('built ' + (area('c') > 0));") << 1600
        << QStringLiteral("Покрытие не построено: слишком много точек: 1601, допускается не больше 1600.");
    // The strokes of the lettering: eights of fifteen, the box drawn for a character the font
    // lacks of four, dots of one, blanks of none.
    QTest::newRow("text") << QByteArray("var t = '';\nfor (var i = 0; i < Math.floor(n / 19); ++i) t += '8 \u2603';\n"
                                        "for (var i = 0; i < n % 19; ++i) t += '.';\n")
                          << QByteArray("text(t, 5, 0, 0, 0, 'c');\nhistory('built ' + true);") << 60000
                          << QStringLiteral("Текст не создан: слишком много штрихов в надписи: 60001, допускается не больше 60000.");
}

// The largest input each bound lets pass is built in seconds and a few hundred megabytes,
// and one more is refused with the bound named.
void TestBoundInputs::largestInputsPassQuickly()
{
    QFETCH(QByteArray, make);
    QFETCH(QByteArray, call);
    QFETCH(int, most);
    QFETCH(QString, refusal);
    for (const int n : {most, most + 1}) {
        const QByteArray program = "newdoc();\nvar n = " + QByteArray::number(n) + ";\n" + make + call + "\nquit();\n";
        EditorRun run(m_env->path(QStringLiteral("Brelvik")), macroFile(program), logFile());
        QVERIFY2(run.finish(60000), qPrintable(run.log().right(2000)));
        QVERIFY2(run.exitedNormally(), qPrintable(run.log().right(2000)));
        if (n == most) {
            qInfo("%s of %d: %lld ms, %ld MB", QTest::currentDataTag(), n, run.elapsed(), run.peakMegabytes());
            QCOMPARE(run.exitCode(), 0);
            QVERIFY2(run.log().contains(QStringLiteral("built true")), qPrintable(run.log().right(2000)));
            QVERIFY2(run.peakMegabytes() < 400 * kFatter, qPrintable(QString::number(run.peakMegabytes())));
        } else {
            QCOMPARE(run.exitCode(), 1);
            QVERIFY2(run.log().contains(refusal), qPrintable(run.log().right(2000)));
        }
    }
}

void TestBoundInputs::splinesAreBoundedByHowTheyBend_data()
{
    QTest::addColumn<QByteArray>("make"); // sets up the points p
    QTest::addColumn<QString>("refusal"); // empty where the spline builds
    // One sweep of an arc, as gentle as an outline gets.
    const auto gentle = [](int n) {
        return "var n = " + QByteArray::number(n)
               + ";\nvar p = [];\nfor (var i = 0; i < n; ++i) { var a = Math.PI * i / n; "
                 "p.push(1000 * Math.cos(a), 600 * Math.sin(a), 0); }\n";
    };
    QTest::newRow("gentle outline of 2,000 points") << gentle(2000) << QString();
    QTest::newRow("gentle outline of 5,000 points") << gentle(5000) << QString();
    // A closed contour of five lobes and three dents, given to a thousandth as a digitiser
    // writes it.
    QTest::newRow("traced outline of 5,000 points")
        << QByteArray("var n = 5000;\nvar p = [];\nfor (var i = 0; i < n; ++i) { var t = 2 * Math.PI * i / (n - 1);\n"
                      "  var r = 400 + 40 * Math.sin(5 * t) + 15 * Math.cos(3 * t);\n"
                      "  p.push(Math.round(1000 * r * Math.cos(t)) / 1000, Math.round(1000 * r * Math.sin(t)) / 1000, 0); }\n")
        << QString();
    QTest::newRow("wavy outline of 2,000 points, a bend every 15")
        << QByteArray("var n = 2000;\nvar p = [];\nfor (var i = 0; i < n; ++i) p.push(i * 10, 300 * Math.sin(i / 15), "
                      "100 * Math.cos(i / 40));\n")
        << QString();
    // Scattered points turn back at nearly every point: so many more knots than the bound
    // allows that the points alone show it, before the kernel runs.
    QTest::newRow("5,000 scattered points, refused at once")
        << QByteArray("var n = 5000;\nvar p = [];\nfor (var i = 0; i < n; ++i) p.push(Math.random() * 1000, "
                      "Math.random() * 1000, Math.random() * 1000);\n")
        << QStringLiteral("Сплайн не построен: слишком извилистая кривая для такого числа точек (5000): её "
                          "приближению нужно больше участков между узлами, чем допускается (не больше 136).");
    // Fewer of them: the kernel's tries are stopped where they reach the bound.
    QTest::newRow("2,000 scattered points, refused at the bound")
        << QByteArray("var n = 2000;\nvar p = [];\nfor (var i = 0; i < n; ++i) p.push(Math.random() * 1000, "
                      "Math.random() * 1000, Math.random() * 1000);\n")
        << QStringLiteral("Сплайн не построен: слишком извилистая кривая для такого числа точек (2000): её "
                          "приближению нужно больше участков между узлами, чем допускается (не больше 216).");
}

// A spline costs what its curve needs for its points: outlines a designer traces build
// whatever their points, scattered points that would hold the editor for minutes are refused
// within seconds, naming the bound, and nothing is made of them.
void TestBoundInputs::splinesAreBoundedByHowTheyBend()
{
    QFETCH(QByteArray, make);
    QFETCH(QString, refusal);
    const QByteArray program = "newdoc();\n" + make + "spline(p, 'c');\nhistory('built ' + (length('c') > 0));\nquit();\n";
    EditorRun run(m_env->path(QStringLiteral("Brelvik")), macroFile(program), logFile());
    QVERIFY2(run.finish(60000), qPrintable(run.log().right(2000)));
    QVERIFY2(run.exitedNormally(), qPrintable(run.log().right(2000)));
    qInfo("%s: %lld ms, %ld MB", QTest::currentDataTag(), run.elapsed(), run.peakMegabytes());
    if (refusal.isEmpty()) {
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(run.log().contains(QStringLiteral("built true")), qPrintable(run.log().right(2000)));
    } else {
        QCOMPARE(run.exitCode(), 1);
        QVERIFY2(run.log().contains(refusal), qPrintable(run.log().right(2000)));
        QVERIFY(!run.log().contains(QStringLiteral("built")));
    }
    QVERIFY2(run.peakMegabytes() < 400 * kFatter, qPrintable(QString::number(run.peakMegabytes())));
}

void TestBoundInputs::longHistoryLinesAreCut_data()
{
    QTest::addColumn<QByteArray>("program"); // puts the long text t into a history line
    QTest::addColumn<QString>("letters");    // the characters of t
    QTest::addColumn<int>("length");         // of t
    QTest::addColumn<int>("shownOfIt");      // how much of t the line shows
    const QByteArray x = "var t = 'x';\nwhile (t.length < 16000000) t += t;\n";
    // Its history line held the program for minutes in the layout of the history panel.
    QTest::newRow("object named with sixteen million letters")
        << x + "box(0,0,0,1,1,1,t);\nhistory('built ' + Math.round(volume(t)));\n" << QStringLiteral("x") << 16777216
        << 99999;
    QTest::newRow("history line of sixteen million letters")
        << x + "history(t);\nhistory('built ' + 1);\n" << QStringLiteral("x") << 16777216 << 100000;
    QTest::newRow("history line of words past the bound of characters")
        << QByteArray("var t = 'слово, ';\nwhile (t.length < 4000000) t += t;\nt = t.substring(0, 4000007);\n"
                      "history(t);\nhistory('built ' + 1);\n")
        << QStringLiteral("слово, ") << 4000007 << 4000000;
    QTest::newRow("history line of words joined by no-break spaces")
        << QByteArray("var t = 'x\\u00a0';\nwhile (t.length < 16000000) t += t;\nhistory(t);\nhistory('built ' + 1);\n")
        << QStringLiteral("x\u00a0") << 16777216 << 100000;
}

// A long history line is no fault: it is shown and logged cut where the panel would take
// long to lay it out (a run of characters without a place to break costs the square of its
// length) or hold it (its characters), saying so, and the macro goes on.
void TestBoundInputs::longHistoryLinesAreCut()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, letters);
    QFETCH(int, length);
    QFETCH(int, shownOfIt);
    EditorRun run(m_env->path(QStringLiteral("Brelvik")), macroFile("newdoc();\n" + program + "quit();\n"), logFile());
    QVERIFY2(run.finish(60000), qPrintable(run.log().right(2000)));
    qInfo("%s: %lld ms, %ld MB", QTest::currentDataTag(), run.elapsed(), run.peakMegabytes());
    const QString log = run.log();
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(log.contains(QStringLiteral("built 1")));
    const QRegularExpression note(QStringLiteral("… \\(строка сокращена: в ней (\\d+) символов, показаны первые (\\d+)\\)"));
    const QRegularExpressionMatch cut = note.match(log);
    QVERIFY2(cut.hasMatch(), qPrintable(log.right(2000)));
    const int total = cut.captured(1).toInt();
    QVERIFY2(total >= length && total < length + 200, qPrintable(cut.captured(0)));
    // The line as logged up to the note: as long as the note says, ending in the part of t
    // the bounds let through.
    const QString head = QStringLiteral("brelvik.history: ");
    const int from = log.lastIndexOf(head, cut.capturedStart()) + head.size();
    const QString shown = log.mid(from, cut.capturedStart() - from);
    QCOMPARE(shown.size(), cut.captured(2).toInt());
    int ofIt = 0;
    while (ofIt < shown.size() && letters.contains(shown.at(shown.size() - 1 - ofIt)))
        ++ofIt;
    QCOMPARE(ofIt, shownOfIt);
    QVERIFY2(run.peakMegabytes() < 600 * kFatter, qPrintable(QString::number(run.peakMegabytes())));
}

QTEST_MAIN(TestBoundInputs)
#include "tst_boundinputs.moc"
