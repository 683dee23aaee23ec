// Two editors on one installation and one project: the editor of this test program (its real
// main window) and real editor programs started beside it, in batch runs or on displays of
// their own, driven as a user drives them. A save over a document that another editor wrote
// since it was read asks first (a run nobody watches refuses), one document is one document
// whatever path reaches it, and an editor's close leaves what another one wrote in
// Settings.db. The files are compared after each close.

#include "tests/corpus/corpuschecks.h"
#include "tests/support/patience.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/owndisplay.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/framehooks.h"
#include "editor/core/macroanalizer.h"
#include "editor/modeling/modelingregistry.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QtTest>

#include <memory>

using brvtest::DialogAnswerer;
using brvtest::OwnDisplay;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

class TestTwoEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveOverAnotherEditorsSave_data();
    void saveOverAnotherEditorsSave();
    void batchRunRefusesToOverwrite();
    void oneDocumentWhateverPath();
    void closeKeepsWhatAnotherEditorWrote();
    void twoEditorsOnTwoDisplays();

private:
    int runBatch(const QByteArray &program, QString *log = nullptr);
    QString project(const QString &name) const { return m_env->path(QStringLiteral("projects/") + name); }
    QByteArray bytes(const QString &file) const { return corpus::readBytes(file); }
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

namespace {

// A project with one box of the given name.
QByteArray projectMacro(const QString &file, const QString &box)
{
    return QStringLiteral("newdoc();\nbox(0, 0, 0, 100, 100, 100, '%1');\nsavedoc('%2');\nquit();\n")
        .arg(box, file)
        .toUtf8();
}

// A real editor program on a display of its own, driven through its command line at the foot
// of its window as a user types there.
class RealEditor
{
public:
    bool start(const QString &program, const QString &file, const QString &title)
    {
        m_display = std::make_unique<OwnDisplay>();
        if (!m_display->start(m_process, program, {file}))
            return false;
        m_window = m_display->window(m_process.processId(), title);
        m_size = m_display->windowSize(m_window);
        return !m_window.isEmpty() && m_size.height() > 100;
    }
    ~RealEditor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // A fresh editor has its default layout: the command line is the last bar of the window.
    void type(const QString &command)
    {
        m_display->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
        m_display->xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                            QString::number(m_size.width() / 2), QString::number(m_size.height() - 39),
                            QStringLiteral("click"), QStringLiteral("1")});
        m_display->xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), command});
        m_display->xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
    // "quit" typed, and the program's end: true when it closed normally.
    bool quit()
    {
        type(QStringLiteral("quit"));
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    // Enter on a window of the program of that title, once it is there; false when it did
    // not come.
    bool answer(const QString &title)
    {
        const QString box = m_display->window(m_process.processId(), title, 60000);
        if (box.isEmpty())
            return false;
        m_display->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        m_display->xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return true;
    }
    bool shows(const QString &title) const { return m_display->shown(m_process.processId(), title); }
    void screenshot(const QString &file) const { m_display->screenshot(file); }

private:
    std::unique_ptr<OwnDisplay> m_display;
    QProcess m_process;
    QString m_window;
    QSize m_size;
};

QList<DocumentCommon *> documentWindows(MainWindow &window)
{
    QList<DocumentCommon *> list;
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            if (!document->document().IsNull())
                list << document;
    return list;
}

} // namespace

void TestTwoEditors::initTestCase()
{
    QVERIFY(QFile::exists(TestEnv::builtProgram(QStringLiteral("Brelvik"))));
    registerModelingBuilders();
}

void TestTwoEditors::init()
{
    frameHooks() = FrameHooks();
    setModelsFolder(QString());
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->installShipped());
    QVERIFY(QDir().mkpath(m_env->path(QStringLiteral("projects"))));
}

void TestTwoEditors::cleanup()
{
    if (m_window) {
        for (DocumentCommon *document : documentWindows(*m_window))
            document->setModified(false);
        m_window->close();
    }
    m_window.reset();
    m_env.reset();
}

int TestTwoEditors::runBatch(const QByteArray &program, QString *log)
{
    static int count = 0;
    QString text;
    const int code = corpus::runEditorMacro(m_env->path(QStringLiteral("Brelvik")),
                                            QDir(m_env->tempDir()).filePath(QStringLiteral("b%1.smac").arg(++count)),
                                            program, log ? log : &text);
    return code;
}

void TestTwoEditors::saveOverAnotherEditorsSave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << QStringLiteral("Отмена");
    QTest::newRow("overwrite") << QStringLiteral("Перезаписать");
    QTest::newRow("save as") << QStringLiteral("Сохранить как...");
}

// Editor B saves p2.xml with an object of its own; editor A, which read p2.xml before, saves
// it after: A asks, and what B saved is gone only when the user says so.
void TestTwoEditors::saveOverAnotherEditorsSave()
{
    QFETCH(QString, answer);
    const QString p2 = project(QStringLiteral("p2.xml"));
    QCOMPARE(runBatch(projectMacro(p2, QStringLiteral("FirstBox"))), 0);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(macroAnalizer()->openDocument(p2, true));
    QCOMPARE(documentWindows(*m_window).size(), 1);

    // B, a real editor on the same installation, adds its object and saves.
    QString log;
    QCOMPARE(runBatch(QStringLiteral("loaddoc('%1');\nbox(200, 0, 0, 300, 100, 100, 'FromB');\nsavedoc('%1');\nquit();\n")
                          .arg(p2)
                          .toUtf8(),
                      &log),
             0);
    const QByteArray saved = bytes(p2);
    QVERIFY(saved.contains("FromB"));

    // A adds its own and saves under the same name.
    macroAnalizer()->executeLine(QStringLiteral("box 0 200 0 100 300 100"));
    DocumentCommon *window = documentWindows(*m_window).first();
    QVERIFY(window->isModified());
    const QString other = project(QStringLiteral("p2-мой.xml"));
    DialogAnswerer answers;
    answers.buttonText(answer);
    if (answer == QStringLiteral("Сохранить как..."))
        answers.file(other);
    m_window->onSaveDocument();
    QCOMPARE(answers.titles().value(0), QStringLiteral("Сохранение документа"));
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("изменён")), qPrintable(answers.texts().value(0)));
    QVERIFY(answers.texts().value(0).contains(p2));
    if (answer == QStringLiteral("Отмена")) {
        QCOMPARE(answers.count(), 1);
        QCOMPARE(bytes(p2), saved);
        QVERIFY(window->isModified());
        QCOMPARE(window->fileName(), p2);
    } else if (answer == QStringLiteral("Перезаписать")) {
        QCOMPARE(answers.count(), 1);
        QVERIFY(!bytes(p2).contains("FromB"));
        QVERIFY(bytes(p2).contains("FirstBox"));
        QVERIFY(!window->isModified());
        // Written by this window: its next save asks nothing.
        DialogAnswerer none;
        m_window->onSaveDocument();
        QCOMPARE(none.count(), 0);
    } else {
        QCOMPARE(bytes(p2), saved);
        QVERIFY(bytes(other).contains("FirstBox"));
        QVERIFY(!bytes(other).contains("FromB"));
        QCOMPARE(window->fileName(), other);
        QVERIFY(!window->isModified());
    }
}

// A run nobody watches does not write over a project another editor saved since the run read
// it: it says so in Russian and ends in failure, and the file is the other editor's.
void TestTwoEditors::batchRunRefusesToOverwrite()
{
    const QString p2 = project(QStringLiteral("p2.xml"));
    QCOMPARE(runBatch(projectMacro(p2, QStringLiteral("FirstBox"))), 0);
    // The second document window of the run stands for the other editor.
    QString log;
    const int code = runBatch(QStringLiteral("loaddoc('%1');\nnewdoc();\nbox(0, 0, 0, 10, 10, 10, 'Foreign');\n"
                                             "savedoc('%1');\nclosedoc();\nbox(0, 0, 0, 20, 20, 20, 'Own');\n"
                                             "savedoc('%1');\nquit();\n")
                                  .arg(p2)
                                  .toUtf8(),
                              &log);
    QVERIFY2(code != 0, qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("не перезаписан")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("Сохранение документа")));
    QVERIFY(bytes(p2).contains("Foreign"));
    QVERIFY(!bytes(p2).contains("Own"));
}

// The project opened by its path and again through a link to its folder is the document that
// is open already, and one entry of the recent files.
void TestTwoEditors::oneDocumentWhateverPath()
{
    const QString p2 = project(QStringLiteral("p2.xml"));
    QCOMPARE(runBatch(projectMacro(p2, QStringLiteral("FirstBox"))), 0);
    QVERIFY(QFile::link(m_env->path(QStringLiteral("projects")), m_env->path(QStringLiteral("ссылка"))));
    const QString linked = m_env->path(QStringLiteral("ссылка/p2.xml"));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(macroAnalizer()->openDocument(p2, true));
    DialogAnswerer answers;
    answers.button(QMessageBox::No);
    macroAnalizer()->openDocument(linked, true);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Открытие документа")});
    QCOMPARE(documentWindows(*m_window).size(), 1);
    m_window->updateRecentFiles(linked);
    QCOMPARE(m_window->recentPaths().count(p2) + m_window->recentPaths().count(linked), 1);
    QCOMPARE(m_window->recentPaths().first(), linked);

    // Saved through the link, the document's own file is written, with no question.
    DocumentCommon *window = documentWindows(*m_window).first();
    QString error;
    DialogAnswerer none;
    QVERIFY(window->saveTo(linked, &error));
    QCOMPARE(none.count(), 0);
    QVERIFY(QFileInfo(p2).isFile() && !QFileInfo(p2).isSymLink());
}

// Editor B, a real program, closes after A started; A closes after B: A's close writes only
// what A changed. B's recent files, the scene attribute material another program committed
// and the folder of the catalogue another program set stay.
void TestTwoEditors::closeKeepsWhatAnotherEditorWrote()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    const QString a = project(QStringLiteral("a.xml"));
    const QString b = project(QStringLiteral("b.xml"));
    QCOMPARE(runBatch(projectMacro(a, QStringLiteral("BoxA"))), 0);
    QCOMPARE(runBatch(projectMacro(b, QStringLiteral("BoxB"))), 0);
    const QString settings = m_env->path(QStringLiteral("Settings.db"));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(macroAnalizer()->openDocument(a, true));

    RealEditor editorB;
    QVERIFY2(editorB.start(m_env->path(QStringLiteral("Brelvik")), b, QStringLiteral("b\\.xml")),
             "editor B's window did not appear");
    QVERIFY(editorB.quit());
    QCOMPARE(SqliteFixture::value(settings, "SELECT FilePath FROM LastFiles ORDER BY id").toString(), b);
    QVERIFY(SqliteFixture::create(settings, {"UPDATE LibraryMaterials SET colorreg = 7 WHERE number = 10003",
                                             "UPDATE Settings SET value = '/их/каталог' WHERE id = 31"}));
    const QString materialsSql = QStringLiteral("SELECT * FROM LibraryMaterials WHERE number BETWEEN 10001 AND 10008 "
                                                "ORDER BY id");
    const QList<QVariantList> materials = SqliteFixture::rows(settings, materialsSql);

    for (DocumentCommon *document : documentWindows(*m_window))
        document->setModified(false);
    QVERIFY(m_window->close());
    m_window.reset();
    const QVariantList recent = SqliteFixture::column(settings, "SELECT FilePath FROM LastFiles ORDER BY id");
    // Both, newest first (B opened its project after A, or within the same second).
    QVERIFY(recent.mid(0, 2) == QVariantList({b, a}) || recent.mid(0, 2) == QVariantList({a, b}));
    QCOMPARE(recent.value(2), QVariant("0"));
    QCOMPARE(SqliteFixture::rows(settings, materialsSql), materials);
    QCOMPARE(SqliteFixture::value(settings, "SELECT value FROM Settings WHERE id = 31").toString(),
             QStringLiteral("/их/каталог"));
}

// Both editors real programs on displays of their own: B saves the project A has open; A's
// save asks, and the user's default (Enter) keeps B's file. Each close leaves the other's
// recent files; the files are compared after each.
void TestTwoEditors::twoEditorsOnTwoDisplays()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    const QString p2 = project(QStringLiteral("p2.xml"));
    const QString b = project(QStringLiteral("b.xml"));
    const QString mine = project(QStringLiteral("a2.xml"));
    QCOMPARE(runBatch(projectMacro(p2, QStringLiteral("FirstBox"))), 0);
    QCOMPARE(runBatch(projectMacro(b, QStringLiteral("BoxB"))), 0);
    const QString settings = m_env->path(QStringLiteral("Settings.db"));
    const QString editor = m_env->path(QStringLiteral("Brelvik"));
    RealEditor editorA, editorB;
    QVERIFY2(editorA.start(editor, p2, QStringLiteral("p2\\.xml")), "editor A's window did not appear");
    QVERIFY2(editorB.start(editor, b, QStringLiteral("b\\.xml")), "editor B's window did not appear");

    // B opens the project A has open, adds a box and saves it.
    const QByteArray first = bytes(p2);
    editorB.type(QStringLiteral("loaddoc ") + p2);
    editorB.type(QStringLiteral("box 200 0 0 300 100 100"));
    editorB.type(QStringLiteral("savedoc"));
    QTRY_VERIFY_WITH_TIMEOUT(bytes(p2) != first && !bytes(p2).isEmpty(), 60000);
    const QByteArray saved = bytes(p2);

    // A adds its own box and saves: the question; Enter answers its default, "Отмена".
    editorA.type(QStringLiteral("box 0 200 0 100 300 100"));
    editorA.type(QStringLiteral("savedoc"));
    const bool asked = editorA.answer(QStringLiteral("Сохранение документа"));
    if (!asked)
        editorA.screenshot(QDir(m_env->tempDir()).filePath(QStringLiteral("a.png")));
    QVERIFY2(asked, "editor A did not ask before writing over the file B saved");
    QTRY_VERIFY_WITH_TIMEOUT(!editorA.shows(QStringLiteral("Сохранение документа")), brvtest::kPatienceMs);
    QCOMPARE(bytes(p2), saved);

    // B closes: the file is B's, and B's recent files are stored.
    QVERIFY(editorB.quit());
    QCOMPARE(bytes(p2), saved);
    QCOMPARE(SqliteFixture::column(settings, "SELECT FilePath FROM LastFiles ORDER BY id").mid(0, 2),
             QVariantList({p2, b}));

    // A keeps its work under another name and closes: p2.xml is still B's, and A's close
    // keeps B's recent files beside its own.
    editorA.type(QStringLiteral("savedoc ") + mine);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mine).size() > 0, 60000);
    QVERIFY(editorA.quit());
    QCOMPARE(bytes(p2), saved);
    QVERIFY(bytes(mine).contains("FirstBox"));
    const QVariantList recent = SqliteFixture::column(settings, "SELECT FilePath FROM LastFiles ORDER BY id");
    QCOMPARE(recent.mid(0, 3), QVariantList({p2, b, "0"}));
}

QTEST_MAIN(TestTwoEditors)
#include "tst_twoeditors.moc"
