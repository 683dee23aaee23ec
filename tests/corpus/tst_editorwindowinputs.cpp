// Bad panel layouts given to the real editor window through its "load from file" command
// and file dialog: each is refused with the window's message, in time, and the window goes
// on with the layout it had; the file and the application folder stay as they were.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/viewhooks.h"

#include "tests/corpus/corpuschecks.h"
#include "tests/corpus/editorwindow.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QToolBar>
#include <QtEndian>
#include <QtTest>

using brvtest::DialogAnswerer;

class TestEditorWindowInputs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badPanelLayoutIsRefused_data();
    void badPanelLayoutIsRefused();
    void badPlatePictureIsRefused_data();
    void badPlatePictureIsRefused();

private:
    QByteArray soundLayout() const;
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestEditorWindowInputs::init()
{
    QVERIFY(corpus::openEditorWindow(m_env, m_window));
}

void TestEditorWindowInputs::cleanup()
{
    corpus::closeEditorWindow(m_window, m_env);
}

// A layout as the window writes it: the geometry's length, the geometry, the panel state.
QByteArray TestEditorWindowInputs::soundLayout() const
{
    const QByteArray geometry = m_window->saveGeometry();
    return QByteArray(1, char(geometry.size())) + geometry + m_window->saveState(0);
}

void TestEditorWindowInputs::badPanelLayoutIsRefused_data()
{
    // The rows are made in the test from the window's own layout: name and how it is spoilt.
    QTest::addColumn<QString>("how");
    for (const char *how : {"random bytes", "long length past the end", "long length negative", "geometry of another kind",
                            "state cut short", "state garbage", "state of another version", "toolbar lines huge",
                            "toolbar count huge"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

void TestEditorWindowInputs::badPanelLayoutIsRefused()
{
    QFETCH(QString, how);
    const QByteArray sound = soundLayout();
    const int geometryEnd = 1 + uchar(sound.at(0));
    const QByteArray geometry = sound.mid(1, geometryEnd - 1);
    const QByteArray state = sound.mid(geometryEnd);
    QByteArray bad;
    if (how == "random bytes") {
        bad = corpus::randomBytes(4096, 45);
        bad[0] = char(20);
    } else if (how == "long length past the end") {
        bad = QByteArray(1, char(255)) + QByteArray::fromHex("7ffffff0") + sound.mid(1);
    } else if (how == "long length negative") {
        bad = QByteArray(1, char(255)) + QByteArray::fromHex("ffffffff") + sound.mid(1);
    } else if (how == "geometry of another kind") {
        QByteArray other = geometry;
        other[0] = char(0x12); // the magic number
        bad = QByteArray(1, sound.at(0)) + other + state;
    } else if (how == "state cut short") {
        bad = sound.left(geometryEnd + state.size() / 2);
    } else if (how == "state garbage") {
        bad = sound.left(geometryEnd) + corpus::randomBytes(state.size(), 9);
    } else if (how == "state of another version") {
        QByteArray other = state;
        qToBigEndian<qint32>(7, other.data() + 4);
        bad = sound.left(geometryEnd) + other;
    } else {
        // The tool bar part of the state: its marker, the number of lines, then for each
        // line its side and the number of tool bars on it.
        const int marker = state.indexOf(char(0xfc));
        QVERIFY(marker > 0 && marker + 13 <= state.size());
        QByteArray other = state;
        qToBigEndian<qint32>(0x7fffffff, other.data() + marker + 1 + (how == "toolbar lines huge" ? 0 : 8));
        bad = sound.left(geometryEnd) + other;
    }
    const QString name = QDir(m_env->tempDir()).filePath(QStringLiteral("bad.pan"));
    QVERIFY(corpus::writeBytes(name, bad));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    QVERIFY(history->isVisible());

    {
        DialogAnswerer answers;
        answers.file(name).button(QMessageBox::Ok);
        m_window->action(45)->trigger();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().value(1), QStringLiteral("Ошибка при чтении ") + name);
    }
    QVERIFY(corpus::readBytes(name) == bad);
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);

    // The window goes on: its panels answer, and a sound layout loads after the bad one.
    history->hide();
    QVERIFY(corpus::writeBytes(name, sound));
    DialogAnswerer answers;
    answers.file(name);
    m_window->action(45)->trigger();
    QCOMPARE(answers.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(history->isVisible(), brvtest::kPatienceMs);
}

void TestEditorWindowInputs::badPlatePictureIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    corpus::addBadPictureRows();
}

// A picture laid into the document as a plate: after the file dialog the import asks the
// plate's placement and size, which first reads the picture. A bad one is refused there,
// so no plate is built.
void TestEditorWindowInputs::badPlatePictureIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    installViewHooks();
    QVERIFY(frameHooks().askPicturePlate);
    const QString picture = QDir(m_env->tempDir()).filePath(QStringLiteral("plan.png"));
    QVERIFY(corpus::writeBytes(picture, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    int placement = 0, x = 0, y = 0;
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        QVERIFY(!frameHooks().askPicturePlate(picture, placement, x, y));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.titles().value(0), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().value(0),
                 QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(picture, reason));
    }
    QCOMPARE(placement, 0);
    QVERIFY(corpus::readBytes(picture) == contents);
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

QTEST_MAIN(TestEditorWindowInputs)
#include "tst_editorwindowinputs.moc"
