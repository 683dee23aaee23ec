// Panel layouts of the main window: ".pan" files chosen by the user, the default layout of
// Settings.db and the visibility of single panels.
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QToolBar>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        frameHooks() = FrameHooks();
        setModelsFolder(QString());
        m_env.reset(new TestEnv);
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(m_env->path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        m_window.reset(new MainWindow);
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
        setLastFolder(m_env->tempDir());
    }
    void cleanup()
    {
        m_window->close();
        m_window.reset();
        m_env.reset();
    }

    void saveAndLoadFile_data();
    void saveAndLoadFile();
    void damagedFiles_data();
    void damagedFiles();
    void defaultLayout();
    void visibility();

private:
    QString tempPath(const QString &name) const { return QDir(m_env->tempDir()).filePath(name); }
    QScopedPointer<TestEnv> m_env;
    QScopedPointer<MainWindow> m_window;
};

void TestPanels::saveAndLoadFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("without suffix") << "layout" << "layout.pan";
    QTest::newRow("with suffix: not twice") << "mine.pan" << "mine.pan";
}

void TestPanels::saveAndLoadFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    QVERIFY(history->isVisible());
    {
        DialogAnswerer answers;
        answers.file(tempPath(typed));
        m_window->action(44)->trigger();
        QCOMPARE(answers.pending(), 0);
    }
    QVERIFY2(QFile::exists(tempPath(written)), qPrintable(QDir(m_env->tempDir()).entryList().join(',')));
    QVERIFY(!QFile::exists(tempPath(written + ".pan")));
    QFile file(tempPath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray geometry = m_window->saveGeometry();
    QCOMPARE(int(uchar(bytes.at(0))), geometry.size());
    QCOMPARE(bytes.mid(1 + geometry.size()), m_window->saveState(0));

    // Changed meanwhile, then loaded back.
    history->hide();
    m_window->resize(600, 500);
    DialogAnswerer answers;
    answers.file(tempPath(written));
    m_window->action(45)->trigger();
    QCOMPARE(answers.count(), 1);
    QTRY_VERIFY(history->isVisible());
    QTRY_COMPARE(m_window->size(), QSize(900, 700));
}

void TestPanels::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("geometryIntact");
    QTest::newRow("one byte") << QByteArray(1, char(66)) << true;
    QTest::newRow("length past the end") << QByteArray(1, char(200)) + QByteArray(20, 'x') << true;
    QTest::newRow("no panel state") << QByteArray() << true; // filled in the test
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestPanels::damagedFiles()
{
    QFETCH(QByteArray, contents);
    if (QByteArray(QTest::currentDataTag()) == "no panel state") {
        const QByteArray geometry = m_window->saveGeometry();
        contents = QByteArray(1, char(geometry.size())) + geometry;
    }
    const QString name = tempPath(QStringLiteral("bad.pan"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    const QSize before = m_window->size();
    DialogAnswerer answers;
    answers.file(name).button(QMessageBox::Ok);
    m_window->action(45)->trigger();
    QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Ошибка при чтении ") + name);
    QCOMPARE(m_window->size(), before);
}

void TestPanels::defaultLayout()
{
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    history->hide();
    m_window->action(42)->trigger();
    QCOMPARE(SqliteFixture::column(m_env->path("Settings.db"), "SELECT LayoutData FROM PanelsData").value(0).toByteArray(),
             m_window->saveState(0));
    history->show();
    m_window->action(43)->trigger();
    QTRY_VERIFY(!history->isVisible());

    // A new window starts with the stored layout.
    m_window->close();
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    QVERIFY(!m_window->panel(MainWindow::HistoryPanel)->isVisible());
}

void TestPanels::visibility()
{
    QBitArray all(10, true);
    for (int i = 0; i < MainWindow::PanelCount; ++i) {
        if (!m_window->panel(i))
            all.clearBit(i);
    }
    QCOMPARE(m_window->panelVisibility(), all);
    m_window->setPanelVisible(MainWindow::HistoryPanel, 0);
    QVERIFY(!m_window->panelVisibility().testBit(MainWindow::HistoryPanel));
    QVERIFY(m_window->panelVisibility().testBit(9));
    m_window->setPanelVisible(9, 0); // no such panel: nothing
    m_window->setPanelVisible(MainWindow::HistoryPanel, 1);
    QCOMPARE(m_window->panelVisibility(), all);
    // 255 stores the layout as the default.
    m_window->setPanelVisible(MainWindow::SoftPanel, 0);
    m_window->setPanelVisible(255, 1);
    QCOMPARE(SqliteFixture::column(m_env->path("Settings.db"), "SELECT LayoutData FROM PanelsData").value(0).toByteArray(),
             m_window->saveState(0));
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
