// The real editor program run on a macro named on its command line, as the database
// program runs it for batch jobs: the macro runs, quit() ends the program with 0, and
// nothing waits for a user (boxes close themselves, questions fail the macro).

#include <QtTest>

#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <QProcess>
#include <TDF_ChildIterator.hxx>

class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void quitEndsTheProgram();
    void batchBuildsAndSaves();

private:
    // Runs the editor on the macro; its history lines (stderr) through log.
    int runEditor(const QByteArray &program, QString *log);
    brvtest::TestEnv *m_env = nullptr;
};

void TestBatchRun::initTestCase()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(QFile::exists(brvtest::TestEnv::builtProgram("Brelvik")));
}

int TestBatchRun::runEditor(const QByteArray &program, QString *log)
{
    static int count = 0;
    const QString name = QStringLiteral("batch%1.smac").arg(++count);
    m_env->writeFile(name, "\xEF\xBB\xBF" + program);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "brelvik.history=true");
    editor.setProcessEnvironment(environment);
    editor.start(brvtest::TestEnv::builtProgram("Brelvik"), {m_env->path(name)});
    if (!editor.waitForFinished(90000)) {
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
    QCOMPARE(runEditor("SetGlobal(4);\nhistory('batch ' + GetGlobal());\n"
                       "try { GetPar(); } catch (e) { history('refused: ' + e.message); }\n"
                       "try { getcombo('?', ['a']); } catch (e) { history('refused: ' + e.message); }\n"
                       "quit();\n",
                       &log),
             0);
    QVERIFY2(log.contains("batch 4"), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("refused: Очередь параметров пуста")));
    QVERIFY(log.contains(QStringLiteral("refused: Нельзя выбрать значение из списка")));
    QVERIFY(log.contains(QStringLiteral("Выполнили макрос ")));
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

QTEST_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
