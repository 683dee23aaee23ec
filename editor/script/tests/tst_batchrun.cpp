// The real editor program run on a macro named on its command line, as the database
// program runs it for batch jobs. Without a display nobody answers: boxes are written to
// standard error and closed, questions fail the macro, and the program ends after the
// macro, with 0 only when the macro succeeded and called quit(). With a display the
// macro's text decides nothing: a failing command shows its box to the user.

#include <QtTest>

#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shapemotion.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Trsf.hxx>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <TDF_ChildIterator.hxx>

class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void quitEndsTheProgram();
    void batchBuildsAndSaves();
    void documentsOpenByTheNameTheyWereSavedUnder();
    void failedRunEndsWithFailure_data();
    void failedRunEndsWithFailure();
    void kernelFailuresAreScriptErrors();
    void refusedArgumentsKeepTheDocument_data();
    void refusedArgumentsKeepTheDocument();
    void macroTextDoesNotMakeABatchRun_data();
    void macroTextDoesNotMakeABatchRun();
    void movedObjectKeepsItsSize();
    void earlierChainOpensAndIsSavedComposed();

private:
    QString writeMacro(const QByteArray &program);
    void startEditor(QProcess &editor, const QString &macro, bool withDisplay);
    // Runs the editor without a display on the macro; its standard error through log.
    int runEditor(const QByteArray &program, QString *log);
    brvtest::TestEnv *m_env = nullptr;
};

void TestBatchRun::initTestCase()
{
    m_env = new brvtest::TestEnv;
    // The editor runs from a copy of the application folder: it keeps its settings there.
    QVERIFY(m_env->installBuiltApp());
    // The first run creates the settings (and says so in a box, which a run with a display
    // would leave waiting).
    QString log;
    QCOMPARE(runEditor("quit();", &log), 0);
}

QString TestBatchRun::writeMacro(const QByteArray &program)
{
    static int count = 0;
    const QString name = QStringLiteral("batch%1.smac").arg(++count);
    m_env->writeFile(name, "\xEF\xBB\xBF" + program);
    return m_env->path(name);
}

void TestBatchRun::startEditor(QProcess &editor, const QString &macro, bool withDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "brelvik.history=true");
    if (!withDisplay)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(environment);
    editor.start(m_env->path(QStringLiteral("Brelvik")), {macro});
}

int TestBatchRun::runEditor(const QByteArray &program, QString *log)
{
    QProcess editor;
    startEditor(editor, writeMacro(program), false);
    if (!editor.waitForFinished(60000)) {
        editor.kill();
        editor.waitForFinished();
        *log = QString::fromUtf8(editor.readAllStandardError());
        return -1;
    }
    *log = QString::fromUtf8(editor.readAllStandardError());
    return editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -2;
}

void TestBatchRun::quitEndsTheProgram()
{
    QString log;
    QCOMPARE(runEditor("history('before ' + GetGlobal());\nSetGlobal(4);\nhistory('batch ' + GetGlobal());\n"
                       "try { GetPar(); } catch (e) { history('refused: ' + e.message); }\n"
                       "try { getcombo('?', ['a']); } catch (e) { history('refused: ' + e.message); }\n"
                       "warning('без окна');\n"
                       "history('answered ' + yesnomsg('Продолжить?'));\n"
                       "quit();\n",
                       &log),
             0);
    // The global number read before it was ever set is undefined.
    QVERIFY2(log.contains("before undefined"), qPrintable(log));
    QVERIFY2(log.contains("batch 4"), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("refused: Очередь параметров пуста")));
    QVERIFY(log.contains(QStringLiteral("refused: Нельзя выбрать значение из списка")));
    // Nobody answers a batch run: messages are written out, a question takes no for an answer.
    QVERIFY2(log.contains(QStringLiteral("Внимание!: без окна")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("Вопрос: Продолжить?")));
    QVERIFY(log.contains(QStringLiteral("answered false")));
    QVERIFY(log.contains(QStringLiteral("Выполнили макрос ")));
}

// "Кухня", "К4.txt" and "Кухня.xml.bak" are saved as XML, a copy of a .bin file named
// "план.bak" holds the binary form: each opens by its own name, its form judged from what it
// holds, and a save back to the name keeps that form and reads back. A file that holds no document is refused by loaddoc and
// left as it was, and no empty document stands in for it under its name.
void TestBatchRun::documentsOpenByTheNameTheyWereSavedUnder()
{
    const QString folder = m_env->tempDir() + QStringLiteral("/имена");
    QVERIFY(QDir().mkpath(folder));
    const QStringList names = {QStringLiteral("Кухня"), QStringLiteral("К4.txt"), QStringLiteral("Кухня.xml.bak"),
                               QStringLiteral("план.bin")};
    QString program = QStringLiteral("newdoc();\nbox(0,0,0,10,20,30,'b');\n");
    for (const QString &name : names)
        program += QStringLiteral("savedoc('%1/%2');\n").arg(folder, name);
    program += QStringLiteral("quit();\n");
    QString log;
    QCOMPARE(runEditor(program.toUtf8(), &log), 0);
    QVERIFY(QFile::copy(folder + QStringLiteral("/план.bin"), folder + QStringLiteral("/план.bak")));
    QVERIFY(m_env->writeFile(QStringLiteral("заметки.txt"), "не документ"));
    QVERIFY(m_env->writeFile(QStringLiteral("пустой.txt"), ""));

    program = QStringLiteral("closedoc();\n");
    for (const QString &name : names.mid(0, 3) + QStringList{QStringLiteral("план.bak")})
        program += QStringLiteral("loaddoc('%1/%2'); history('%2: ' + driver('b') + ' ' + volume('b'));\n"
                                  "box(0,0,0,1,1,1,'c'); savedoc('%1/%2'); closedoc();\n"
                                  "loaddoc('%1/%2'); history('%2 снова: ' + driver('c')); closedoc();\n")
                       .arg(folder, name);
    program += QStringLiteral("loaddoc('%1/план.bak'); savedoc('%1/план-копия'); closedoc();\n").arg(folder);
    for (const QString &name : {QStringLiteral("заметки.txt"), QStringLiteral("пустой.txt")})
        program += QStringLiteral("try { loaddoc('%1'); history('открыт %2'); } catch (e) { history('отказ %2: ' + e.message); }\n")
                       .arg(m_env->path(name), name);
    // Inserted into another document by the same names.
    program += QStringLiteral("newdoc();\n");
    for (const QString &name : names.mid(0, 3) + QStringList{QStringLiteral("план.bak")})
        program += QStringLiteral("history('добавлен %2: ' + append('%1/%2'));\n").arg(folder, name);
    program += QStringLiteral("try { append('%1'); history('добавлены заметки'); } catch (e) { history('отказ "
                              "добавить заметки: ' + e.message); }\n")
                   .arg(m_env->path(QStringLiteral("заметки.txt")));
    program += QStringLiteral("quit();\n");
    QCOMPARE(runEditor(program.toUtf8(), &log), 0);
    for (const QString &name : names.mid(0, 3) + QStringList{QStringLiteral("план.bak")}) {
        QVERIFY2(log.contains(name + QStringLiteral(": Box 6000")), qPrintable(name + QLatin1Char('\n') + log));
        QVERIFY2(log.contains(name + QStringLiteral(" снова: Box")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("открыт документ с указанием пути: ") + folder + QLatin1Char('/') + name),
                 qPrintable(log));
    }
    // Nothing was read under another name.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/Кухня.xml")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/К4.txt.xml")));
    // Saved back under the name it was read from, the binary copy keeps its form whatever
    // the name says, and reads again as such.
    QFile copy(folder + QStringLiteral("/план.bak"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QFile binary(folder + QStringLiteral("/план.bin"));
    QVERIFY(binary.open(QIODevice::ReadOnly));
    QCOMPARE(copy.read(16), binary.read(16));
    // Saved under another name that names no form, it is written as XML (the suffix rule of
    // writing).
    QFile other(folder + QStringLiteral("/план-копия"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QVERIFY(other.read(5) == "<?xml");
    QVERIFY2(log.contains(QStringLiteral("отказ заметки.txt: Не удалось открыть документ.\nне удалось открыть документ %1: "
                                         "неизвестный формат файла")
                              .arg(m_env->path(QStringLiteral("заметки.txt")))),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("отказ пустой.txt: Не удалось открыть документ.")), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("открыт заметки.txt")) && !log.contains(QStringLiteral("открыт пустой.txt")));
    for (const QString &name : names.mid(0, 3) + QStringList{QStringLiteral("план.bak")})
        QVERIFY2(log.contains(QStringLiteral("Добавили 2 объекта(ов) из файла %1/%2\nbrelvik.history: добавлен %2: c")
                                  .arg(folder, name)),
                 qPrintable(log.right(700)));
    QVERIFY2(log.contains(QStringLiteral("отказ добавить заметки: Не добавили ни одного объекта. Файл %1 не удалось "
                                         "прочитать: неизвестный формат файла")
                              .arg(m_env->path(QStringLiteral("заметки.txt")))),
             qPrintable(log));
    QFile notes(m_env->path(QStringLiteral("заметки.txt")));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("не документ"));
    QCOMPARE(QFileInfo(m_env->path(QStringLiteral("пустой.txt"))).size(), qint64(0));
}

void TestBatchRun::batchBuildsAndSaves()
{
    const QString saved = m_env->path("built.xml");
    QString log;
    QCOMPARE(runEditor(QStringLiteral("newdoc();\n"
                                      "box(0,0,0,10,20,30,'b');\n"
                                      "line(0,0,0,5,0,0,'l');\n"
                                      "history('area ' + area('b') + ' gabarit ' + getgabarit('b').join(','));\n"
                                      "savedoc('%1');\n"
                                      "quit();\n").arg(saved).toUtf8(),
                       &log),
             0);
    QVERIFY2(log.contains("area 2200 gabarit 0,0,0,10,20,30"), qPrintable(log));
    Handle(TDocStd_Document) document;
    openOcafDocument(document, saved, XmlFormatType);
    QVERIFY(!document.IsNull());
    QStringList built;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            built << driverName(it.Value()) + ":" + ::objectName(it.Value());
    QCOMPARE(built, (QStringList{"Box:b", "Line:l"}));
    closeOcafDocument(document);
}

void TestBatchRun::failedRunEndsWithFailure_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");
    QTest::newRow("failing command") << QByteArray("newdoc(); box(0,0,0,10,10,10,\"a\"); box(0,0,0,\"x\"); quit();")
                                     << QStringLiteral("Ошибка выполнения: Макропрограмма остановлена.");
    QTest::newRow("syntax error") << QByteArray("newdoc(); box(0,0,0,10,10,10,\"a\"; quit();")
                                  << QStringLiteral("Ошибка выполнения: Макропрограмма остановлена.");
    QTest::newRow("uncaught throw") << QByteArray("newdoc(); throw 'сломалось'; quit();") << QStringLiteral("сломалось");
    QTest::newRow("exit before quit") << QByteArray("newdoc(); exit(); quit();")
                                      << QStringLiteral("не завершил работу программы вызовом quit()");
    QTest::newRow("failure after quit") << QByteArray("newdoc(); quit(); box(0,0,0,\"x\");")
                                        << QStringLiteral("Ошибка выполнения: Макропрограмма остановлена.");
}

void TestBatchRun::failedRunEndsWithFailure()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    QString log;
    const int status = runEditor(program, &log);
    QVERIFY2(status > 0, qPrintable(QString::number(status) + log));
    QVERIFY2(log.contains(reason), qPrintable(log));
}

void TestBatchRun::kernelFailuresAreScriptErrors()
{
    // Failures of the kernel inside script functions, with a real view: the macro catches
    // them, the program goes on to quit() and the document is as it was.
    const QString before = m_env->path("before.xml"), after = m_env->path("after.xml");
    QProcess editor;
    startEditor(editor,
                writeMacro(QStringLiteral("newdoc(); box(0,0,0,10,10,10,'B'); savedoc('%1');\n"
                                          "var caught = [];\n"
                                          "try { rotate('B',0,0,0,90); } catch (e) { caught.push('rotate'); }\n"
                                          "try { SetProj(0,0,0); } catch (e) { caught.push('SetProj'); }\n"
                                          "try { scale('B',0,0,0,0); } catch (e) { caught.push('scale'); }\n"
                                          "try { sphere(0,0,0,NaN,'S'); } catch (e) { caught.push('sphere'); }\n"
                                          "history('caught ' + caught.join(','));\n"
                                          "savedoc('%2');\nquit();\n")
                               .arg(before, after)
                               .toUtf8()),
                true);
    QVERIFY(editor.waitForFinished(60000));
    const QString log = QString::fromUtf8(editor.readAllStandardError());
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY2(log.contains("caught rotate,SetProj,scale,sphere"), qPrintable(log));
    QFile first(before), second(after);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), first.readAll());
}

void TestBatchRun::refusedArgumentsKeepTheDocument_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("refusal");
    const QString room = QStringLiteral("Размеры комнаты задаются от 0 до 100000 мм, уровень навески - не дальше "
                                        "100000 мм от пола: %1. Комнату не построили.\nКоманда room.");
    // The binary file ends a list of labels at a negative number: the attribute would make
    // the saved document unreadable.
    QTest::newRow("negative attribute position")
        << QByteArray("CreateAttrib('G', 'a', -3, 'v')")
        << QStringLiteral("Позиция записи атрибута не может быть отрицательной: -3.\n"
                          "Не смогли создать пользовательский атрибут a объекта G.");
    // Ten kilometres took seconds and half a gigabyte, a hundred took minutes and gigabytes.
    QTest::newRow("room of ten kilometres") << QByteArray("room(1e7, 2400, 2000, 0)") << room.arg("1e+07 2400 2000 0");
    QTest::newRow("room past the integer range")
        << QByteArray("room(3000, 5e9, 2000, 0)") << room.arg("3000 5e+09 2000 0");
    QTest::newRow("room of negative depth") << QByteArray("room(3000, 2400, -1, 0)") << room.arg("3000 2400 -1 0");
    QTest::newRow("room hung past its range") << QByteArray("room(3000, 2400, 2000, 3e9)")
                                              << room.arg("3000 2400 2000 3e+09");
}

// A refused call is a script error the macro can catch; the document stays as it was, is
// saved in the binary format and reads back.
void TestBatchRun::refusedArgumentsKeepTheDocument()
{
    QFETCH(QByteArray, call);
    QFETCH(QString, refusal);
    const QString saved = m_env->path("refused.bin");
    QFile::remove(saved);
    QString log;
    QCOMPARE(runEditor(QStringLiteral("newdoc();\nbox(0,0,0,10,10,10,'a');\nbox(20,0,0,30,10,10,'b');\ngroup('a b', 'G');\n"
                                      "try { %1; history('accepted'); } catch (e) { history('refused: ' + e.message); }\n"
                                      "CreateAttrib('G', 'Цвет', 3, 'дуб');\n"
                                      "savedoc('%2');\nclosedoc();\nloaddoc('%2');\n"
                                      "history('reopened ' + [driver('a'), driver('b'), driver('G')].join(' '));\nquit();\n")
                           .arg(QString::fromLatin1(call), saved)
                           .toUtf8(),
                       &log),
             0);
    QVERIFY2(log.contains(QStringLiteral("refused: ") + refusal), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("accepted")));
    QVERIFY2(log.contains(QStringLiteral("reopened Box Box Group")), qPrintable(log));
    Handle(TDocStd_Document) document;
    openOcafDocument(document, saved, BinaryFormatType);
    QVERIFY(!document.IsNull());
    int objects = 0;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        objects += isObjectLabel(it.Value()) ? 1 : 0;
    QCOMPARE(objects, 3);
    closeOcafDocument(document);
}

void TestBatchRun::macroTextDoesNotMakeABatchRun_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("quit() in a comment") << QByteArray("// ends with quit() in the batch version\nnewdoc();\nbox(0,0,0,'x');\n");
    QTest::newRow("failure after quit") << QByteArray("newdoc();\nquit();\nbox(0,0,0,'x');\n");
}

void TestBatchRun::macroTextDoesNotMakeABatchRun()
{
    // With a display the failure's box waits for the user (the program neither closes it
    // nor ends with success); the box is found among the display's windows.
    QFETCH(QByteArray, program);
    const QString lister = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (lister.isEmpty())
        QSKIP("xwininfo is not installed");
    QProcess editor;
    startEditor(editor, writeMacro(program), true);
    QVERIFY(editor.waitForStarted());
    const auto boxShown = [&lister]() {
        QProcess windows;
        windows.start(lister, {QStringLiteral("-root"), QStringLiteral("-tree")});
        windows.waitForFinished();
        return QString::fromUtf8(windows.readAllStandardOutput()).contains(QStringLiteral("\"Ошибка выполнения\""));
    };
    QTRY_VERIFY_WITH_TIMEOUT(boxShown() || editor.state() == QProcess::NotRunning, 60000);
    QCOMPARE(editor.state(), QProcess::Running);
    const QString log = QString::fromUtf8(editor.readAllStandardError());
    QVERIFY2(!log.contains(QStringLiteral("Ошибка выполнения")), qPrintable(log));
    editor.kill();
    editor.waitForFinished();
}

// An object moved and turned many times is saved as small as one moved a few times, and
// reopens in both forms where the moves took it.
void TestBatchRun::movedObjectKeepsItsSize()
{
    QStringList files;
    for (const char *name : {"few.xml", "few.bin", "many.xml", "many.bin"})
        files << m_env->path(name);
    QString log;
    QCOMPARE(runEditor(QStringLiteral("newdoc();\nbox(0,0,0,10,20,30,'b');\n"
                                      "function moves(n) { for (var i = 0; i < n; i++) { move('b',1,0,0); rotate('b',0,0,1,90); } }\n"
                                      "moves(20);\nsavedoc('%1');\nsavedoc('%2');\n"
                                      "moves(1980);\nsavedoc('%3');\nsavedoc('%4');\n"
                                      "newdoc();\nloaddoc('%3');\nhistory('xml ' + getgabarit('b').join(','));\n"
                                      "newdoc();\nloaddoc('%4');\nhistory('bin ' + getgabarit('b').join(','));\nquit();\n")
                           .arg(files[0], files[1], files[2], files[3])
                           .toUtf8(),
                       &log),
             0);
    // Each step moves the box by 1 along x and turns it a quarter about its centre: after
    // 2000 steps it stands as it stood, 2000 further along x.
    const double expected[] = {2000, 0, 0, 2010, 20, 30};
    for (const char *form : {"xml", "bin"}) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1 ([-0-9.e,]+)").arg(QLatin1String(form))).match(log);
        QVERIFY2(match.hasMatch(), qPrintable(log.right(2000)));
        const QStringList values = match.captured(1).split(QLatin1Char(','));
        QCOMPARE(values.size(), 6);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::abs(values[i].toDouble() - expected[i]) < 1e-6, qPrintable(match.captured(1)));
    }
    for (int form = 0; form < 2; ++form) {
        const qint64 few = QFileInfo(files[form]).size(), many = QFileInfo(files[form + 2]).size();
        QVERIFY2(std::abs(many - few) < 200, qPrintable(QStringLiteral("%1 %2").arg(few).arg(many)));
    }
}

// A document an earlier build wrote, whose object kept a factor for every one of its 2000
// moves (more than that build itself would open again), opens where the moves took it and
// is saved with one location.
void TestBatchRun::earlierChainOpensAndIsSavedComposed()
{
    TopLoc_Location chain;
    for (int i = 0; i < 2000; ++i) {
        gp_Trsf step;
        step.SetTranslation(gp_Vec(1, 0, 0));
        chain = TopLoc_Location(step) * chain;
    }
    for (const QString suffix : {"xml", "bin"}) {
        const QString earlier = m_env->path("earlier." + suffix), saved = m_env->path("composed." + suffix);
        Handle(TDocStd_Document) document;
        newOcafDocument(document, formatTypeForFile(earlier));
        prepareObjectRoot(document->Main());
        const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
        ::setObjectName(object, QStringLiteral("b"));
        setObjectShape(object, BRepPrimAPI_MakeBox(10, 20, 30).Shape().Located(chain));
        const int tag = object.Tag();
        QVERIFY(saveOcafDocument(document, earlier));
        closeOcafDocument(document);
        QString log;
        const int status = runEditor(QStringLiteral("loaddoc('%1');\nhistory('read ' + getgabarit('b').join(','));\n"
                                                    "savedoc('%2');\nquit();\n")
                                         .arg(earlier, saved)
                                         .toUtf8(),
                                     &log);
        QVERIFY2(status == 0, qPrintable(log.right(2000)));
        QVERIFY2(log.contains(QStringLiteral("read 2000,0,0,2010,20,30")), qPrintable(log.right(2000)));
        QVERIFY2(QFileInfo(saved).size() * 20 < QFileInfo(earlier).size(),
                 qPrintable(QStringLiteral("%1 %2").arg(QFileInfo(earlier).size()).arg(QFileInfo(saved).size())));
        openOcafDocument(document, saved, formatTypeForFile(saved));
        QVERIFY(!document.IsNull());
        const TopoDS_Shape shape = objectShape(objectLabel(document->Main(), tag));
        QVERIFY(!isChainedLocation(shape.Location()));
        QVERIFY(shape.Location().Transformation().TranslationPart().IsEqual(gp_XYZ(2000, 0, 0), 1e-9));
        closeOcafDocument(document);
    }
}

QTEST_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
