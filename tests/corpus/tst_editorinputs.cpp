// Bad inputs given to the real editor program, run from a copy of the application folder
// on a macro named on its command line (the batch run of the database program): macros
// that cannot run to their end, and documents that cannot be read, opened as the open
// command opens them. Each gives a Russian message, never a crash, a hang or a changed
// file; after a document is refused the program goes on with the rest of the macro.

#include <QtTest>

#include "tests/corpus/corpuschecks.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

using corpus::folderHashes;

class TestEditorInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void badMacroFailsCleanly_data();
    void badMacroFailsCleanly();
    void badDocumentIsRefused_data();
    void badDocumentIsRefused();

private:
    // Runs the editor without a display on a macro kept outside the application folder;
    // its standard error through log. -1: still running after a minute, -2: crashed.
    int runEditor(const QByteArray &program, QString *log);
    QString goodDocument(const QString &suffix) const;
    QByteArray goodDocumentBytes(const QString &suffix) const;
    brvtest::TestEnv *m_env = nullptr;
};

void TestEditorInputs::initTestCase()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(m_env->installBuiltApp());
    // The first run creates the settings; later runs must leave them as they are. It also
    // saves the sound documents that the bad ones are made from.
    QString log;
    QCOMPARE(runEditor(QStringLiteral("newdoc();\nbox(0,0,0,10,20,30,'b');\nsavedoc('%1');\nsavedoc('%2');\nquit();\n")
                           .arg(goodDocument("xml"), goodDocument("bin"))
                           .toUtf8(),
                       &log),
             0);
    QVERIFY2(QFileInfo(goodDocument("bin")).size() > 1000, qPrintable(log));
}

QString TestEditorInputs::goodDocument(const QString &suffix) const
{
    return QDir(m_env->tempDir()).filePath(QStringLiteral("good.") + suffix);
}

QByteArray TestEditorInputs::goodDocumentBytes(const QString &suffix) const
{
    QFile file(goodDocument(suffix));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int TestEditorInputs::runEditor(const QByteArray &program, QString *log)
{
    static int count = 0;
    QFile macro(QDir(m_env->tempDir()).filePath(QStringLiteral("bad%1.smac").arg(++count)));
    if (!macro.open(QIODevice::WriteOnly) || macro.write("\xEF\xBB\xBF" + program) < 0)
        return -3;
    macro.close();
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "brelvik.history=true");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(environment);
    editor.start(m_env->path(QStringLiteral("Brelvik")), {macro.fileName()});
    const bool finished = editor.waitForFinished(60000);
    if (!finished) {
        editor.kill();
        editor.waitForFinished();
    }
    *log = QString::fromUtf8(editor.readAllStandardError());
    if (!finished)
        return -1;
    return editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -2;
}

void TestEditorInputs::badMacroFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");
    const QString stopped = QStringLiteral("Макропрограмма остановлена.");
    QTest::newRow("syntax error") << QByteArray("newdoc();\nif (box(0,0,0,1,1,1,'a') {\nquit();\n") << stopped;
    QTest::newRow("unterminated string") << QByteArray("newdoc();\nhistory('no end);\nquit();\n") << stopped;
    QTest::newRow("deep recursion") << QByteArray("function down(n) { return down(n + 1) + 1; }\ndown(0);\nquit();\n")
                                    << stopped;
    QTest::newRow("mutual recursion")
        << QByteArray("function a(n) { return b(n) + 1; }\nfunction b(n) { return a(n) + 1; }\na(0);\nquit();\n") << stopped;
    // A name of four million characters: the box shows its beginning instead of laying
    // out all of it.
    QTest::newRow("huge string built") << QByteArray("var s = 'x';\nfor (var i = 0; i < 22; ++i) s = s + s;\n"
                                                     "newdoc();\ngetgabarit(s);\nquit();\n")
                                       << QStringLiteral("Объект с именем xxxx");
    // Doubled past the length that the script engine can count: a script error, never a crash.
    QTest::newRow("string doubled 40 times")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 40; i++) s = s + s;\ns.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной s");
    QTest::newRow("global string doubled in a function")
        << QByteArray("g = 'x';\nfunction grow() { for (var i = 0; i < 40; i++) g = g + g + g; }\n"
                      "grow();\ng.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной g");
    QTest::newRow("huge string literal")
        << "newdoc();\nbox(0,0,0,'" + QByteArray(2 * 1024 * 1024, 'y') + "',1,1);\nquit();\n"
        << QStringLiteral("Не хватает параметров для построения бокса");
    QTest::newRow("too few arguments") << QByteArray("newdoc();\nbox(1,2);\nquit();\n")
                                       << QStringLiteral("Минимальное количество параметров - 6");
    QTest::newRow("no arguments") << QByteArray("newdoc();\nbox(0,0,0,1,1,1,'a');\nmove();\nquit();\n") << stopped;
    QTest::newRow("wrong types") << QByteArray("newdoc();\nbox({}, [], null, undefined, 'a', function() {}, 'n');\nquit();\n")
                                 << QStringLiteral("Не хватает параметров для построения бокса");
    QTest::newRow("name of another type") << QByteArray("newdoc();\ngetgabarit(12345);\nquit();\n")
                                          << QStringLiteral("Необходимо указать имя объекта");
    QTest::newRow("calling a number") << QByteArray("newdoc();\nvar box = 5;\nbox(0,0,0,1,1,1,'a');\nquit();\n")
                                      << stopped;
}

void TestEditorInputs::badMacroFailsCleanly()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    QElapsedTimer timer;
    timer.start();
    QString log;
    const int status = runEditor(program, &log);
    QVERIFY2(status > 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(log.contains(reason), qPrintable(log.left(4000)));
    QVERIFY(log.contains(QStringLiteral("Выполнение макроса ")));
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

void TestEditorInputs::badDocumentIsRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason"); // empty: the file is read as it stands
    const QByteArray xml = goodDocumentBytes("xml"), binary = goodDocumentBytes("bin");
    QVERIFY(!xml.isEmpty() && !binary.isEmpty());
    QByteArray garbage;
    QRandomGenerator random(59);
    for (int i = 0; i < 4096; ++i)
        garbage.append(char(random.bounded(256)));
    const QString unknown = QStringLiteral("неизвестный формат файла");
    const QString damaged = QStringLiteral("файл поврежден или записан не до конца");

    // An empty file names a new project (the first save writes it): read, not refused.
    QTest::newRow("xml empty") << "xml" << QByteArray() << QString();
    QTest::newRow("binary empty") << "bin" << QByteArray() << QString();
    QTest::newRow("xml truncated") << "xml" << xml.left(xml.size() / 2) << unknown;
    QTest::newRow("xml binary garbage") << "xml" << garbage << unknown;
    // The object count of the header is a hint the reader does not trust.
    QTest::newRow("xml oversized count")
        << "xml" << QByteArray(xml).replace(QByteArray("objnb=\""), QByteArray("objnb=\"2000000000")) << QString();
    QTest::newRow("binary truncated") << "bin" << binary.left(binary.size() / 2) << damaged;
    QTest::newRow("binary without its data") << "bin" << binary.left(200) << damaged;
    QTest::newRow("binary garbage") << "bin" << garbage << unknown;
    // Sections said to lie far beyond the end of the file.
    QByteArray oversized = binary;
    qToLittleEndian<qint32>(0x7ffffff0, oversized.data() + 11);
    qToLittleEndian<qint32>(0x7ffffff8, oversized.data() + 15);
    QTest::newRow("binary oversized header") << "bin" << oversized << damaged;
}

void TestEditorInputs::badDocumentIsRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString bad = QDir(m_env->tempDir()).filePath(QStringLiteral("bad.") + suffix);
    const QString after = QDir(m_env->tempDir()).filePath(QStringLiteral("after.xml"));
    QFile::remove(after);
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    // The user works on a document when the refusal comes, which the macro catches; that
    // document stays the active one, whole, and is built on and saved.
    QString log;
    const int status = runEditor(QStringLiteral("newdoc();\nbox(0,0,0,4,5,6,'kept');\n"
                                                "try { loaddoc('%1'); history('loaded'); }\n"
                                                "catch (e) { history('refused: ' + e.message + ' / ' + driver('kept')); }\n"
                                                "box(0,0,0,1,2,3,'after');\n"
                                                "savedoc('%2');\nquit();\n")
                                     .arg(bad, after)
                                     .toUtf8(),
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log));
    QFile saved(after);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    QVERIFY(savedText.contains("after"));
    if (reason.isEmpty()) {
        QVERIFY2(log.contains(QStringLiteral("открыт документ с указанием пути: ") + bad), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("loaded")));
    } else {
        const QString failure = QStringLiteral("не удалось открыть документ ") + bad + QStringLiteral(": ") + reason;
        QVERIFY2(log.contains(failure), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Не смогли открыть документ:")));
        QVERIFY2(log.contains(QStringLiteral("refused: Не удалось открыть документ.\n") + failure), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("\nКоманда loaddoc. / Box")), qPrintable(log));
        QVERIFY(savedText.contains("kept"));
    }
    QFile file(bad);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == contents);
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

QTEST_MAIN(TestEditorInputs)
#include "tst_editorinputs.moc"
