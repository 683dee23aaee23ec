// What the editor's window writes through its menus onto a disk that has no room: a panel
// layout saved to a ".pan" file and the active document saved under its name. Each write
// fails with the reason in Russian, keeps the file that was there byte for byte and leaves no
// temporary file beside it. A full disk of the test's own is a small tmpfs, which only root
// may mount: without it the cases are skipped with a message.
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/settingsstore.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/corpus/editorwindow.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/smalldisk.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QMessageBox>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SmallDisk;
using corpus::entries;

class TestEditorWindowWriteInputs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panelLayoutOnFullDisk();
    void documentSaveOnFullDisk();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestEditorWindowWriteInputs::init()
{
    QVERIFY(corpus::openEditorWindow(m_env, m_window));
}

void TestEditorWindowWriteInputs::cleanup()
{
    corpus::closeEditorWindow(m_window, m_env);
}

void TestEditorWindowWriteInputs::panelLayoutOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString layout = disk.path() + QStringLiteral("/мои панели.pan");
    const QByteArray old = "the last good layout " + corpus::randomBytes(500, 9);
    QVERIFY(corpus::writeBytes(layout, old));
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    DialogAnswerer answers;
    answers.fileReplacing(layout).button(QMessageBox::Yes);
    answers.always(QMessageBox::Ok);
    m_window->action(44)->trigger(); // "Сохранить расположение панелей как..."
    QCOMPARE(answers.texts().last(), QStringLiteral("Ошибка записи в %1\nна диске нет места").arg(layout));
    QCOMPARE(corpus::readBytes(layout), old);
    QCOMPARE(entries(disk.path()), before);
}

void TestEditorWindowWriteInputs::documentSaveOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    m_window->newDocument(true);
    DocumentCommon *document = m_window->activeDocument();
    QVERIFY(document);
    const QString file = disk.path() + QStringLiteral("/проект.xml");
    QString error;
    QVERIFY2(document->saveTo(file, &error), qPrintable(error));
    const QByteArray old = corpus::readBytes(file);
    QVERIFY(old.size() > 100);
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window->action("save")->trigger();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не смогли сохранить документ:\n%1\nна диске нет места").arg(file)});
    QCOMPARE(corpus::readBytes(file), old);
    QCOMPARE(entries(disk.path()), before);
}

QTEST_MAIN(TestEditorWindowWriteInputs)
#include "tst_editorwindowwriteinputs.moc"
