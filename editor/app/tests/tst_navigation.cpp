// The main window with the program's full views on a real display: its navigation actions
// start zoom, pan and rotation in the active view, and Enter on the console line while a
// contour is edited completes the edit.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/documentview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectqueries.h"
#include "editor/core/settingsstore.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/previewview2.h"
#include "editor/view/viewfactory.h"

#include "tests/support/testenv.h"

#include <QMdiArea>
#include <QTextEdit>
#include <QtTest>

#include <TDF_ChildIterator.hxx>

// Drives one MainWindow, built once for all the tests together with its settings database and a
// new document. Because the window is shared, a test has to hand the view back at pick state 0,
// which navigationActions() checks before it starts. The tests act from outside, through actions,
// mouse and key events, and then read the pick state of the view. That view is looked up anew by
// view() at each use.
class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installBrelvikViews();
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(m_env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        m_window = new MainWindow();
        registerModelingBuilders();
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window, brvtest::kPatienceMs));
        m_window->newDocument(true);
        // The document and its view may take several rounds of the event loop to appear. Testing
        // view() first keeps the polled condition from dereferencing null until then.
        QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
    }

    void cleanupTestCase()
    {
        // The documents are marked unmodified first, so that closing the window finds no unsaved
        // changes to ask about.
        for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
        m_window->close();
        delete m_window;
    }

    void navigationActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("state");
        QTest::newRow("zoom") << QStringLiteral("zoom") << 1;
        QTest::newRow("pan") << QStringLiteral("pan") << 3;
        QTest::newRow("rotation") << QStringLiteral("rotation") << 4;
    }
    void navigationActions()
    {
        QFETCH(QString, action);
        QFETCH(int, state);
        QCOMPARE(view()->pickState(), 0);
        m_window->action(action)->trigger();
        QCOMPARE(view()->pickState(), state);
        // Releasing the left button ends the navigation with the state before it.
        const QPoint middle = view()->rect().center();
        // The press and the release lie 20 pixels apart, so the gesture is a short drag to the
        // right.
        QTest::mousePress(view(), Qt::LeftButton, {}, middle);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, middle + QPoint(20, 0));
        QCOMPARE(view()->pickState(), 0);
    }

    void enterCompletesContourEdit()
    {
        MacroAnalizer *facade = macroAnalizer();
        // The two segments share the point (100, 0, 0) and so form one open chain that can be
        // joined. Their names, separated by spaces, become the arguments of the contour command.
        facade->executeLine(QStringLiteral("линия 0 0 0 100 0 0"));
        facade->executeLine(QStringLiteral("линия 100 0 0 100 100 0"));
        const QStringList lines = facade->objectNames();
        facade->executeLine(QStringLiteral("контур ") + lines.join(QLatin1Char(' ')));
        const QString contour = facade->objectNames().last();
        QCOMPARE(driverName(facade->findObjectByName(contour)), QStringLiteral("Path"));

        m_window->setCommandLine(QStringLiteral("editpath ") + contour);
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(view()->pickState(), 51);
        PreviewView2 *controller = view()->controller();
        QVERIFY(controller->pathEditActive());

        // The typed text is not run: Enter only completes the edit.
        m_window->setCommandLine(QStringLiteral("foo"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(!controller->pathEditActive());
        QCOMPARE(view()->pickState(), 0);
        QVERIFY(m_window->commandLine().isEmpty());
        QVERIFY(!m_window->historyText()->toPlainText().contains(QStringLiteral("Нет такой команды: foo")));
        // Only the contour is still listed: its two segments are gone and the edit has added no
        // object.
        QCOMPARE(facade->objectNames(), QStringList{contour});
    }

private:
    // Falls back to the first subwindow when the MDI area has no current document. The result is
    // null without a document or when its active view is of another type.
    myBrelvikView *view() const
    {
        auto *document = qobject_cast<DocumentCommon *>(m_window->mdiArea()->currentSubWindow());
        if (!document && !m_window->mdiArea()->subWindowList().isEmpty())
            document = qobject_cast<DocumentCommon *>(m_window->mdiArea()->subWindowList().first());
        return document ? qobject_cast<myBrelvikView *>(document->activeView()) : nullptr;
    }

    brvtest::TestEnv m_env;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
