// The help viewer on the help collection the build compiles: home page, contents and index,
// navigation states, zoom limits, links leaving the help, text search, and an index entry for
// every function of the macro language.

#include "tools/helpviewer/helpdialog.h"
#include "tests/support/patience.h"

#include "editor/script/macroengine.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QToolBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

using brvtest::TestEnv;

namespace {

// Finds a button by the text it shows and gives null when there is none. The tests use the result
// unchecked, so a new label on the tool bar has to be carried over to them.
QAction *action(helpviewer::MyHelpDialog &dialog, const QString &text)
{
    for (QAction *a : dialog.findChild<QToolBar *>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// One digit a button in the order Back, Home, Forward: "110" means that Back and Home are enabled
// and Forward is not.
QString states(helpviewer::MyHelpDialog &dialog)
{
    QString s;
    for (const char *name : {"Назад", "Домой", "Вперед"})
        s += action(dialog, QString::fromUtf8(name))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QUrl page(const QString &file)
{
    // The namespace is written out and not taken from helpNamespace(), so a change of the name in
    // the viewer shows up here as a failure.
    return QUrl(QStringLiteral("qthelp://korvan.dalmesk.brelvik.1_0/documentation/HTML/") + file);
}

} // namespace

// Stands in for the system's web browser. It has to be a QObject with open as a slot, since
// QDesktopServices calls its handler by the slot's name.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestHelpViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensOnTheHomePage();
    void contentsTitlesAreWholeAtTheDefaultSize();
    void zoomStopsAtItsLimits();
    void navigationStates();
    void webLinksLeaveTheHelp();
    void indexFiltersAsTheUserTypes();
    void everyScriptFunctionHasAnIndexEntry();
    void searchFindsTextOnThePage();
    void escapeClosesTheSearchRowBeforeTheWindow();

private:
    // Kept for the whole run: the tests after initTestCase open the help files from the folder
    // this object provides.
    QScopedPointer<TestEnv> m_env;
};

void TestHelpViewer::initTestCase()
{
    // The viewer reads the collection of the application folder; a copy keeps build/app untouched.
    m_env.reset(new TestEnv);
    // QFile::copy does not create folders, so the path has to exist first.
    QDir().mkpath(m_env->path(QStringLiteral("src/help")));
    // Both files are needed: the collection holds the register, and the pages are in the file it
    // names.
    for (const char *file : {"helpbrelvik.qhc", "helpbrelvik.qch"})
        QVERIFY(QFile::copy(TestEnv::builtAppDir() + QStringLiteral("/src/help/") + QLatin1String(file),
                            m_env->path(QStringLiteral("src/help/")) + QLatin1String(file)));
    // Makes sure the viewer resolves to the copy before any test opens it; otherwise the tests
    // would run on some other collection.
    QCOMPARE(helpviewer::helpCollectionFile(), m_env->path(QStringLiteral("src/help/helpbrelvik.qhc")));
}

void TestHelpViewer::opensOnTheHomePage()
{
    helpviewer::MyHelpDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Проект Ворпель: Справочная система"));
    QCOMPARE(dialog.browser()->source(), helpviewer::homePage());
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("Программы комплекса")));
    QCOMPARE(dialog.zoomCounter(), 2);
    // The home page is the first in the history, so there is nowhere to go yet.
    QCOMPARE(states(dialog), QStringLiteral("000"));
    QHelpContentModel *contents = dialog.engine()->contentModel();
    // The contents are read in the background, so the test waits for the end of the reading as
    // well as for the single root; an unfinished model could have no rows.
    QTRY_VERIFY_WITH_TIMEOUT(!contents->isCreatingContents() && contents->rowCount() == 1, brvtest::kPatienceMs);
    const QModelIndex root = contents->index(0, 0);
    QCOMPARE(contents->data(root, Qt::DisplayRole).toString(), QStringLiteral("Справочная система «Проект Ворпель»"));
    QCOMPARE(contents->rowCount(root), 7); // start, launcher, editor, database, cutting, configuration, help
    // A page's picture-free style sheet comes from the collection too.
    QVERIFY(!dialog.engine()->fileData(page(QStringLiteral("style.css"))).isEmpty());
}

// At the size the window opens with, every title the contents show is whole: the pane takes
// their width (up to its largest), and a title wider still is scrolled to, never cut short.
void TestHelpViewer::contentsTitlesAreWholeAtTheDefaultSize()
{
    helpviewer::MyHelpDialog dialog;
    dialog.show();
    // Widths mean something only after a real layout, so this test shows the window, unlike those
    // that only read its state.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    QHelpContentModel *read = dialog.engine()->contentModel();
    QTRY_VERIFY_WITH_TIMEOUT(!read->isCreatingContents() && read->rowCount() == 1, brvtest::kPatienceMs);
    // The tree shows the engine's contents through the window's own model.
    QTreeView *tree = dialog.contentsTree();
    QAbstractItemModel *contents = dialog.contents();
    QCOMPARE(tree->model(), contents);
    // Lets the events posted by the window's contentsCreated handler run, so that the new pane and
    // column widths are in place before they are measured.
    QCoreApplication::processEvents();
    QCOMPARE(tree->textElideMode(), Qt::ElideNone);
    const QModelIndex root = contents->index(0, 0);
    QVERIFY(tree->isExpanded(root));
    // The window opens the tree one level deep, so the root and its direct children are all the
    // titles on view.
    QList<QModelIndex> shown{root};
    for (int row = 0; row < contents->rowCount(root); ++row)
        shown << contents->index(row, 0, root);
    int widest = 0;
    for (const QModelIndex &index : shown) {
        // The right edge of the title: the row's left edge, which includes the indent of its
        // level, plus the width of the text in the tree's font.
        const int right = tree->visualRect(index).left() + tree->fontMetrics().horizontalAdvance(index.data().toString());
        widest = qMax(widest, right);
        QVERIFY2(right <= tree->columnWidth(0), qPrintable(index.data().toString()));
    }
    auto *tabs = dialog.findChild<QTabWidget *>();
    QVERIFY(tabs);
    // Two right outcomes. If the widest title and what surrounds the tree fit within the pane's
    // maximum, say 270 + 20 against 300, the title must lie inside the visible area. If they
    // don't, the pane must have grown to its maximum, and the rest is reached by scrolling.
    if (widest + tabs->width() - tree->viewport()->width() <= tabs->maximumWidth())
        QVERIFY2(widest <= tree->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(tree->viewport()->width())));
    else
        QCOMPARE(tabs->width(), tabs->maximumWidth());
}

void TestHelpViewer::zoomStopsAtItsLimits()
{
    helpviewer::MyHelpDialog dialog;
    // Taken after the constructor's own zoom, so it is the size that belongs to counter 2 and the
    // differences below are counted from there.
    const int opening = dialog.browser()->font().pointSize();
    // One press more than there is room for: eight lead from 2 to 10 and the ninth must change
    // neither the counter nor the font.
    for (int i = 0; i < 9; ++i)
        action(dialog, QStringLiteral("Увеличить"))->trigger();
    QCOMPARE(dialog.zoomCounter(), 10);
    QCOMPARE(dialog.browser()->font().pointSize(), opening + 8);
    action(dialog, QStringLiteral("Оригинал"))->trigger();
    QCOMPARE(dialog.zoomCounter(), 2);
    QCOMPARE(dialog.browser()->font().pointSize(), opening);
    // Again one too many: seven presses lead from 2 to -5, and the eighth must be ignored.
    for (int i = 0; i < 8; ++i)
        action(dialog, QStringLiteral("Уменьшить"))->trigger();
    QCOMPARE(dialog.zoomCounter(), -5);
    QCOMPARE(dialog.browser()->font().pointSize(), opening - 7);
    dialog.changeFontSize(); // not sent by an action: ignored
    QCOMPARE(dialog.zoomCounter(), -5);
}

// Walks home, macro, solids, then back twice, forward and home, and compares the buttons along the
// way. "111" comes up in the middle, with pages on both sides, and "001" at the home page with
// pages ahead.
void TestHelpViewer::navigationStates()
{
    helpviewer::MyHelpDialog dialog;
    dialog.linkClicked(page(QStringLiteral("macro.html")));
    QCOMPARE(dialog.browser()->source(), page(QStringLiteral("macro.html")));
    QCOMPARE(states(dialog), QStringLiteral("110"));
    dialog.linkClicked(page(QStringLiteral("func-solids.html#box")));
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("box(x1, y1, z1, x2, y2, z2")));
    action(dialog, QStringLiteral("Назад"))->trigger();
    QCOMPARE(dialog.browser()->source(), page(QStringLiteral("macro.html")));
    QCOMPARE(states(dialog), QStringLiteral("111"));
    action(dialog, QStringLiteral("Назад"))->trigger();
    QCOMPARE(dialog.browser()->source(), helpviewer::homePage());
    QCOMPARE(states(dialog), QStringLiteral("001"));
    action(dialog, QStringLiteral("Вперед"))->trigger();
    QCOMPARE(dialog.browser()->source(), page(QStringLiteral("macro.html")));
    QCOMPARE(states(dialog), QStringLiteral("111"));
    action(dialog, QStringLiteral("Домой"))->trigger();
    QCOMPARE(dialog.browser()->source(), helpviewer::homePage());
    // Only Back and Home are compared here; the state of Forward after Home is left open.
    QCOMPARE(states(dialog).left(2), QStringLiteral("00"));
}

void TestHelpViewer::webLinksLeaveTheHelp()
{
    UrlRecorder recorder;
    // From here on https addresses go to the recorder, so the test opens no real web browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    helpviewer::MyHelpDialog dialog;
    dialog.linkClicked(page(QStringLiteral("cutting.html")));
    const QUrl web(QStringLiteral("https://example.org/"));
    // Sent as the browser would send it on a click, so the connection to linkClicked is tested
    // along with the slot.
    emit dialog.browser()->anchorClicked(web);
    QCOMPARE(recorder.opened, QList<QUrl>{web});
    QCOMPARE(dialog.browser()->source(), page(QStringLiteral("cutting.html")));
    // The same states as after opening the cutting page: the web link has added nothing to the
    // history.
    QCOMPARE(states(dialog), QStringLiteral("110"));
    // The recorder is a local object, so the handler has to be removed before it goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestHelpViewer::indexFiltersAsTheUserTypes()
{
    helpviewer::MyHelpDialog dialog;
    QHelpIndexModel *index = dialog.engine()->indexModel();
    // Typing has to wait for the index: a filter set on a half-read index would show a shorter
    // list.
    QTRY_VERIFY_WITH_TIMEOUT(!index->isCreatingIndex() && index->rowCount() > 90, brvtest::kPatienceMs);
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("indexFilter")), QStringLiteral("getc"));
    QStringList shown;
    for (int i = 0; i < index->rowCount(); ++i)
        shown << index->data(index->index(i, 0), Qt::DisplayRole).toString();
    // The whole list is compared, so a missing entry, an extra one and a wrong order all fail.
    QCOMPARE(shown, (QStringList{"getcirlecenter", "getcombo", "getcontrolpnts"}));
    // Choosing an entry shows its page at the function.
    dialog.engine()->indexWidget()->activateCurrentItem();
    QCOMPARE(dialog.browser()->source(), page(QStringLiteral("func-query.html#getcirlecenter")));
}

// Checks both directions: each function has its one entry, and the entries pointing into the
// function pages name existing functions. It uses an engine of its own, as no window is needed.
void TestHelpViewer::everyScriptFunctionHasAnIndexEntry()
{
    QHelpEngine engine(helpviewer::helpCollectionFile());
    QVERIFY(engine.setupData());
    const QStringList functions = MacroEngine::functionNames();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    QVERIFY(functions.size() > 80);
    for (const QString &name : functions) {
        const QList<QHelpLink> links = engine.documentsForKeyword(name);
        QVERIFY2(links.size() == 1, qPrintable(name));
        const QUrl url = links.first().url;
        // The page and the place on it both count: "box" has to lead to a func- page with the
        // fragment "box", and that page has to hold <h3 id="box">, or the link would open the page
        // without going to the function.
        QVERIFY2(url.path().contains(QStringLiteral("/HTML/func-")) && url.fragment() == name, qPrintable(url.toString()));
        const QString text = QString::fromUtf8(engine.fileData(url));
        QVERIFY2(text.contains(QStringLiteral("<h3 id=\"%1\">").arg(name)), qPrintable(name));
        QVERIFY2(text.contains(QStringLiteral("Пример")), qPrintable(name));
    }
    // And no entry of the function reference names a function the language does not have.
    QTRY_VERIFY_WITH_TIMEOUT(!engine.indexModel()->isCreatingIndex() && engine.indexModel()->rowCount() > 0, brvtest::kPatienceMs);
    const QStringList keywords = engine.indexModel()->stringList();
    for (const QString &keyword : keywords) {
        for (const QHelpLink &link : engine.documentsForKeyword(keyword)) {
            // Keywords for other pages, and those that lead to a function page as a whole without
            // a fragment, are free to be something else than a function name.
            if (link.url.path().contains(QStringLiteral("/HTML/func-")) && !link.url.fragment().isEmpty())
                QVERIFY2(functions.contains(keyword), qPrintable(keyword));
        }
    }
}

void TestHelpViewer::searchFindsTextOnThePage()
{
    helpviewer::MyHelpDialog dialog;
    auto *findText = dialog.findChild<QLineEdit *>(QStringLiteral("findText"));
    // The window is never shown in this test, so isVisible would be false in any case; isVisibleTo
    // tells whether the row would be seen if the window were.
    QVERIFY(!findText->parentWidget()->isVisibleTo(&dialog));
    action(dialog, QStringLiteral("Поиск"))->trigger();
    QVERIFY(findText->parentWidget()->isVisibleTo(&dialog));
    // Sent key by key: "F" searches from the top, and "F1" searches from the top again, so the
    // selection ends on the first "F1" of the page.
    QTest::keyClicks(findText, QStringLiteral("F1"));
    QCOMPARE(dialog.browser()->textCursor().selectedText(), QStringLiteral("F1"));
    const int first = dialog.browser()->textCursor().position();
    QTest::keyClick(findText, Qt::Key_Return);
    // Relies on the home page having at least two places with "F1". With a single one the search
    // would wrap around to it and the position would not grow.
    QVERIFY(dialog.browser()->textCursor().position() > first);
    action(dialog, QStringLiteral("Поиск"))->trigger();
    QVERIFY(!findText->parentWidget()->isVisibleTo(&dialog));
}

void TestHelpViewer::escapeClosesTheSearchRowBeforeTheWindow()
{
    helpviewer::MyHelpDialog dialog;
    dialog.show();
    // The window has to be on the screen, because the checks below ask isVisible, which is false
    // for children of a hidden window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    QAction *find = action(dialog, QStringLiteral("Поиск"));
    auto *findText = dialog.findChild<QLineEdit *>(QStringLiteral("findText"));
    find->trigger();
    QVERIFY(findText->isVisible());
    QTest::keyClicks(findText, QStringLiteral("F1"));
    // Sent to the field, not to the window, so the test also covers the way of the key up to
    // keyPressEvent.
    QTest::keyClick(findText, Qt::Key_Escape);
    // The first Escape only closes the search: the window the user reads stays open.
    QVERIFY(dialog.isVisible());
    QVERIFY(!findText->isVisible());
    // The button has to come up with the row, or the next press on it would uncheck it and open
    // nothing.
    QVERIFY(!find->isChecked());
    // With no search open, Escape closes the window as before.
    QTest::keyClick(dialog.browser(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

// The classes with Q_OBJECT are defined in a .cpp file, so their moc code is included at the end,
// after the definitions it needs.
QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
