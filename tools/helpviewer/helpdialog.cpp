/*
 * Checks the help files, opens them in a window and moves the user through their pages. runHelp
 * drives it: helpFilesProblem looks at the collection and the files it registers, and only then is
 * MyHelpDialog built, whose constructor opens the help engine on them. Links from the page, the
 * contents tree and the index meet in linkClicked, which hands help pages to HelpBrowser and the
 * rest to the desktop. HelpBrowser gets its bytes through helpFileData, which keeps to one
 * namespace. The dialog's buttons and its zoom counter mirror the browser's state, so they have to
 * change together with it.
 */
#include "tools/helpviewer/helpdialog.h"

#include "common/appfolder.h"
#include "common/htmlcheck.h"
#include "common/picturefile.h"
#include "common/sqlitecheck.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSqlQuery>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's function at the
// place of use, and inside a namespace the linker would look for the wrong name.
static void initHelpViewerResources()
{
    Q_INIT_RESOURCE(helpviewer);
}

namespace helpviewer {

QString helpCollectionFile()
{
    return brv::applicationDir() + QStringLiteral("/src/help/helpbrelvik.qhc");
}

QString helpNamespace()
{
    // Compared with QUrl::host(), which holds a host in lower case, so this name has to stay in
    // lower case too: with a capital in it helpFileData would find no page.
    return QStringLiteral("korvan.dalmesk.brelvik.1_0");
}

// Works from the collection outwards and stops at the first problem, so the file in the result is
// the one to name to the user. An empty result means that the collection and the files it
// registers all passed.
HelpProblem helpFilesProblem()
{
    const QString collection = helpCollectionFile();
    if (!QFileInfo::exists(collection))
        return {collection, QStringLiteral("файл не найден")};
    // The collection names the compiled help files beside it, each under its namespace;
    // each is checked in its turn, so the help engine (which would add tables to a file it
    // cannot read) never meets a bad one.
    QList<QPair<QString, QString>> documentation; // namespace, file
    QString problem = brv::sqliteFileProblem(collection, [&documentation](QSqlDatabase &db) {
        const QString missing = brv::missingTableProblem(
            db, {{QStringLiteral("NamespaceTable"), {QStringLiteral("Name"), QStringLiteral("FilePath")}}});
        // Returned before the query runs: without the table the query would fail, leave the list
        // empty and be reported as a collection with no sections.
        if (!missing.isEmpty())
            return missing;
        QSqlQuery query(db);
        QStringList names;
        if (query.exec(QStringLiteral("SELECT Name, FilePath FROM NamespaceTable")))
            while (query.next()) {
                documentation.append({query.value(0).toString(), query.value(1).toString()});
                names << query.value(0).toString();
            }
        if (documentation.isEmpty())
            return QStringLiteral("в нем нет ни одного раздела справки");
        // Another product's help answers the suite's pages by their path when the suite's
        // own is not there: a collection without it is not the suite's help.
        if (!names.contains(helpNamespace()))
            return QStringLiteral("это справка другой программы: в нем нет справки комплекса (%1), только %2")
                .arg(helpNamespace(), names.join(QStringLiteral(", ")));
        return QString();
    });
    // The lambda fills the list while it checks, so the list is used only once the collection has
    // passed as a whole.
    if (!problem.isEmpty())
        return {collection, problem};
    // Registered paths are resolved against the collection's own folder, not the working
    // directory. From <app>/src/help a FilePath of "helpbrelvik.qch" gives
    // <app>/src/help/helpbrelvik.qch and "../x.qch" gives <app>/src/x.qch; an absolute path is
    // kept as it is.
    const QDir folder = QFileInfo(collection).absoluteDir();
    for (const auto &entry : qAsConst(documentation)) {
        const QString file = QDir::cleanPath(folder.absoluteFilePath(entry.second));
        if (!QFileInfo::exists(file))
            return {file, QStringLiteral("файл не найден")};
        const QString registered = entry.first;
        problem = brv::sqliteFileProblem(file, [&registered](QSqlDatabase &db) {
            const QString missing = brv::missingTableProblem(
                db, {{QStringLiteral("NamespaceTable"), {QStringLiteral("Name")}},
                     {QStringLiteral("FileNameTable"), {QStringLiteral("Name"), QStringLiteral("FileId")}},
                     {QStringLiteral("FileDataTable"), {QStringLiteral("Id"), QStringLiteral("Data")}}});
            if (!missing.isEmpty())
                return missing;
            // The file itself names the help it holds: the collection's word for it is not enough.
            QSqlQuery query(db);
            // Stays empty when the query fails or the table has no row; that differs from a
            // registered name, and the message then calls the help nameless.
            QString own;
            if (query.exec(QStringLiteral("SELECT Name FROM NamespaceTable")) && query.next())
                own = query.value(0).toString();
            return own == registered ? QString()
                                     : QStringLiteral("в нем справка %1, а собрание справки называет его справкой %2")
                                           .arg(own.isEmpty() ? QStringLiteral("без имени") : own, registered);
        });
        if (!problem.isEmpty())
            return {file, problem};
    }
    return {};
}

// Two gates on the namespace, one on the name asked for and one on the name the engine answers
// with. A caller can't tell a refused name from a missing or empty file: all give an empty array.
QByteArray helpFileData(QHelpEngine *engine, const QUrl &name)
{
    // Asked by the suite's namespace alone: the help engine answers a path it does not find
    // there from any other help of the collection.
    if (name.scheme() != QLatin1String("qthelp") || name.host() != helpNamespace())
        return QByteArray();
    // findFile may answer with a URL of another namespace, so its host is looked at before any
    // data is read. When nothing is found the URL is empty, its host too, and the same test turns
    // it away.
    const QUrl found = engine->findFile(name);
    if (found.host() != helpNamespace())
        return QByteArray();
    return engine->fileData(found);
}

QString helpRefusal(const HelpProblem &problem)
{
    // Both values go in with one arg() call, so a "%2" inside a file path is left alone and not
    // taken for the place of the reason. The text puts the full stop after the reason, so reasons
    // come without one.
    return QStringLiteral("Не удалось открыть справку.\nФайл: %1\nПричина: %2.\n\nУстановите программу заново, "
                          "чтобы восстановить файлы справки.")
        .arg(QDir::toNativeSeparators(problem.file), problem.reason);
}

// The checks have to come before the dialog, since its constructor opens the engine on the same
// files. Closing the window gives 0, the value of QDialog::Rejected, as nothing here accepts the
// dialog; 1 therefore stands for the refusal.
int runHelp()
{
    HelpProblem problem = helpFilesProblem();
    if (problem.isEmpty()) {
        MyHelpDialog dialog;
        // Sound files whose pages are gone would show an empty window.
        if (!helpFileData(dialog.engine(), homePage()).isEmpty())
            return dialog.exec();
        // By now the dialog has left its scope without being shown, so the message box stands
        // alone.
        problem = {helpCollectionFile(), QStringLiteral("в справке нет начальной страницы")};
    }
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), helpRefusal(problem), QMessageBox::Ok);
    return 1;
}

QUrl homePage()
{
    // Built from helpNamespace(), so the start page passes the namespace test in helpFileData by
    // its host.
    return QUrl(QStringLiteral("qthelp://%1/documentation/HTML/index.html").arg(helpNamespace()));
}

QString splitterStyleSheet()
{
    return QStringLiteral(
        "QSplitter::handle:horizontal {background-image: url(:/splitter/Resurs/splitter/splv.png);width: 3px;}"
        "QSplitter::handle:vertical {background-image: url(:/splitter/Resurs/splitter/splh.png);height: 3px;}");
}

// The engine is borrowed, not owned: it has to be alive whenever a page, picture or style sheet is
// loaded.
HelpBrowser::HelpBrowser(QHelpEngine *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine) {}

// The path and the reason are escaped because they land inside HTML: a path with "<b>" in it is
// shown as those characters and does not change the markup.
QString helpPageRefusal(const QUrl &page, const QString &problem)
{
    return QStringLiteral("<html><body><h2>Страница справки не показана</h2><p>Страницу «%1» нельзя показать: %2.</p>"
                          "<p>Установите программу заново, чтобы восстановить файлы справки.</p></body></html>")
        .arg(page.path().toHtmlEscaped(), problem.toHtmlEscaped());
}

// Called by the text browser for the page itself and then for the pictures and style sheets the
// page names, which is why the state kept in m_page and m_pictures can speak of one page at a
// time.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // The help files are files from outside like any other: a page is looked at before the
    // text document parses it, a picture goes through the picture check before it is decoded,
    // and the pictures of a page are bounded together.
    const QByteArray bytes = helpFileData(m_engine, name);
    switch (type) {
    case QTextDocument::HtmlResource: {
        // A new page starts a new picture budget. Without the reset the pictures of pages already
        // read would count against this one, and after enough reading pictures would begin to
        // vanish.
        m_pictures.reset();
        // Empty bytes stand for a page that is missing and for one of another namespace alike;
        // both get the same reason, and the check is not run on them.
        const QString problem = bytes.isEmpty() ? QStringLiteral("ее нет в справке комплекса") : m_page.check(bytes);
        if (problem.isEmpty())
            return QVariant(bytes);
        // Noted and also shown: the refusal page goes back as if it were the page asked for, so
        // the browser has something to display and its history moves on as usual.
        m_refusals << problem;
        return QVariant(helpPageRefusal(name, problem));
    }
    case QTextDocument::ImageResource: {
        // A picture the help does not have is left out without a line in m_refusals; that list is
        // for content that was found and turned down.
        if (bytes.isEmpty())
            return QVariant();
        QString problem;
        const QImage picture = m_pictures.readData(bytes, name.path(), &problem);
        if (!problem.isEmpty()) {
            m_refusals << name.path() + QStringLiteral(": ") + problem;
            return QVariant();
        }
        // Returned as a decoded image, not as bytes, so the text document has no need to decode
        // the data a second time by its own means.
        return QVariant(picture);
    }
    case QTextDocument::StyleSheetResource: {
        // The sheet is added to the page checked last, so the bounds hold for the page and its
        // sheets together; a refused sheet costs the page its styling, not its text.
        const QString problem = m_page.addStyleSheet(bytes);
        if (!problem.isEmpty()) {
            m_refusals << name.path() + QStringLiteral(": ") + problem;
            return QVariant();
        }
        return QVariant(bytes);
    }
    default:
        return QVariant(bytes);
    }
}

// Counts levels from 1 for a top-level section by climbing the parents, and stops climbing at
// kMaxDepth, so the cost of a call is bounded however deep the item lies. A child of a top-level
// section has depth 2; a section at depth 1000 is the last one shown. The invalid index is the
// root above all sections and is not at the last level.
bool HelpContentsModel::atLastLevel(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    int depth = 1;
    for (QModelIndex parent = index.parent(); parent.isValid() && depth < kMaxDepth; parent = parent.parent())
        ++depth;
    return depth >= kMaxDepth;
}

// Has to agree with hasChildren: a section that claimed children but had no rows would show an
// expander that opens on nothing.
int HelpContentsModel::rowCount(const QModelIndex &parent) const
{
    return atLastLevel(parent) ? 0 : QIdentityProxyModel::rowCount(parent);
}

bool HelpContentsModel::hasChildren(const QModelIndex &parent) const
{
    return !atLastLevel(parent) && QIdentityProxyModel::hasChildren(parent);
}

// Walks the source model, since this model already reports no rows at the last level. The list
// serves as a stack of sections still to visit, each with its depth: 0 for the root, 1 for a
// top-level section, the same count as in atLastLevel.
QString HelpContentsModel::leftOut() const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return QString();
    QVector<QPair<QModelIndex, int>> pending{{QModelIndex(), 0}};
    while (!pending.isEmpty()) {
        const auto [parent, depth] = pending.takeLast();
        const int rows = source->rowCount(parent);
        // Sections at the limit are asked whether they have rows, but their rows are not put on
        // the stack, so the walk goes no deeper than the tree shows.
        if (depth == kMaxDepth) {
            if (rows > 0)
                return parent.data(Qt::DisplayRole).toString();
            continue;
        }
        // Pushed from the last row to the first because takeLast takes from the end: rows 0, 1, 2
        // go in as 2, 1, 0 and come out as 0, 1, 2. That makes the walk follow the order on the
        // screen, and the section found is the first one a reader meets.
        for (int row = rows - 1; row >= 0; --row)
            pending.append({source->index(row, 0, parent), depth + 1});
    }
    return QString();
}

QString HelpContentsModel::leftOutText() const
{
    // The title is put in after the number, so a "%1" within a title is not mistaken for the place
    // of the depth.
    const QString title = leftOut();
    return title.isEmpty() ? QString()
                           : QStringLiteral("Разделы содержания глубже %1 уровней не показаны (первые из них — "
                                            "в разделе «%2»).")
                                 .arg(kMaxDepth)
                                 .arg(title);
}

namespace {

// The icon is given as a bare file name: "home" becomes ":/main/Resurs/home.png".
QAction *toolAction(QToolBar *bar, const QString &text, const char *icon, const QString &tip)
{
    QAction *action = bar->addAction(QIcon(QStringLiteral(":/main/Resurs/%1.png").arg(QLatin1String(icon))), text);
    action->setToolTip(tip);
    return action;
}

} // namespace

MyHelpDialog::MyHelpDialog(QWidget *parent) : QDialog(parent, Qt::Window)
{
    // Comes before the first icon is looked up, so that the resource is registered by then.
    initHelpViewerResources();
    setWindowTitle(QStringLiteral("Проект Ворпель: Справочная система"));
    setWindowIcon(QIcon(QStringLiteral(":/main/Resurs/m_window.png")));
    setMinimumSize(800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window by its fixed opening size: an available area of 1920 by 1040 puts it
        // at 960 - 400 = 560 and 520 - 300 = 220.
        setGeometry(area.width() / 2 - 400, area.height() / 2 - 300, 800, 600);
    }

    auto *toolBar = new QToolBar(QStringLiteral("Общие команды"), this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_back = toolAction(toolBar, QStringLiteral("Назад"), "previous", QStringLiteral("Предыдущая страница"));
    m_home = toolAction(toolBar, QStringLiteral("Домой"), "home", QStringLiteral("Домашняя страница"));
    m_forward = toolAction(toolBar, QStringLiteral("Вперед"), "next", QStringLiteral("Следующая страница"));
    // The three start disabled because the home page is the first in the history. They share one
    // slot, which tells them apart by sender().
    for (QAction *action : {m_back, m_home, m_forward}) {
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, &MyHelpDialog::changeUrl);
    }
    toolBar->addSeparator();
    QAction *find = toolAction(toolBar, QStringLiteral("Поиск"), "find", QStringLiteral("Поиск текста"));
    find->setCheckable(true);
    // The checked state of this action is the one record of whether the search row is open; the
    // toggled handler and keyPressEvent both go by it.
    m_find = find;
    toolBar->addSeparator();
    // The order of the rows matters: the row number becomes the action's data, and changeFontSize
    // takes 0 as the opening size, 1 as larger and 2 as smaller.
    const struct { const char *text, *icon, *tip; } zooms[] = {
        {"Оригинал", "zoom_original", "Оригинальный размер шрифта"},
        {"Увеличить", "zoom_in", "Увеличить размер шрифта"},
        {"Уменьшить", "zoom_out", "Уменьшить размер шрифта"},
    };
    for (int i = 0; i < 3; ++i) {
        QAction *action = toolAction(toolBar, QString::fromUtf8(zooms[i].text), zooms[i].icon, QString::fromUtf8(zooms[i].tip));
        action->setData(i);
        connect(action, &QAction::triggered, this, &MyHelpDialog::changeFontSize);
    }

    m_engine = new QHelpEngine(helpCollectionFile(), this);
    // Contents and index are read in the background, so their models may still be empty when this
    // returns. Work that needs the titles waits for contentsCreated below.
    m_engine->setupData();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *tabs = new QTabWidget(splitter);
    tabs->setMaximumWidth(300);
    tabs->setUsesScrollButtons(false); // both tab titles stay readable in the narrow pane
    // The contents tree shows the engine's contents through a model that stops at the depth
    // the tree can lay out, with a line under it when that left sections out.
    QHelpContentWidget *contents = m_engine->contentWidget();
    m_contents = new HelpContentsModel(this);
    m_contents->setSourceModel(m_engine->contentModel());
    contents->setModel(m_contents);
    auto *contentsPage = new QWidget(tabs);
    auto *contentsLayout = new QVBoxLayout(contentsPage);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(contents);
    auto *leftOut = new QLabel(contentsPage);
    leftOut->setObjectName(QStringLiteral("contentsLeftOut"));
    leftOut->setWordWrap(true);
    leftOut->setVisible(false);
    contentsLayout->addWidget(leftOut);
    tabs->addTab(contentsPage, QStringLiteral("Содержание"));
    auto *indexPage = new QWidget(tabs);
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(QStringLiteral("Искать:"), indexPage));
    auto *indexFilter = new QLineEdit(indexPage);
    indexFilter->setObjectName(QStringLiteral("indexFilter"));
    indexLayout->addWidget(indexFilter);
    indexLayout->addWidget(m_engine->indexWidget());
    tabs->addTab(indexPage, QStringLiteral("Указатели"));

    // The page with the text search row under it; the row shows while "Поиск" is checked.
    auto *pagePane = new QWidget(splitter);
    auto *pageLayout = new QVBoxLayout(pagePane);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_browser = new HelpBrowser(m_engine, pagePane);
    pageLayout->addWidget(m_browser);
    auto *findRow = new QWidget(pagePane);
    auto *findLayout = new QHBoxLayout(findRow);
    findLayout->setContentsMargins(4, 0, 4, 4);
    findLayout->addWidget(new QLabel(QStringLiteral("Найти на странице:"), findRow));
    m_findText = new QLineEdit(findRow);
    m_findText->setObjectName(QStringLiteral("findText"));
    m_findText->setToolTip(QStringLiteral("Enter - следующее вхождение, Shift+Enter - предыдущее"));
    findLayout->addWidget(m_findText);
    findRow->setVisible(false);
    pageLayout->addWidget(findRow);
    splitter->setSizes({250, 550});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &MyHelpDialog::linkClicked);
    // The engine's own link of an item reads its model, which the tree no longer shows.
    connect(contents, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // The index belongs to the window's own model, while contentItemAt expects one of the
        // engine's model, so it is mapped first. No item, no move.
        if (QHelpContentItem *item = m_engine->contentModel()->contentItemAt(m_contents->mapToSource(index)))
            linkClicked(item->url());
    });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &document) { linkClicked(document.url); });
    // A keyword found in several places opens the first of them without asking which one is meant.
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documents) {
                if (!documents.isEmpty())
                    linkClicked(documents.first().url);
            });
    connect(indexFilter, &QLineEdit::textChanged, m_engine->indexWidget(),
            [this](const QString &text) { m_engine->indexWidget()->filterIndices(text); });
    // The row is the context of the connection, so the lambda, which holds a pointer to it, is not
    // called once the row is gone.
    connect(find, &QAction::toggled, findRow, [this, findRow](bool on) {
        findRow->setVisible(on);
        if (on)
            m_findText->setFocus();
    });
    // Needed because a search goes on after the selected match: with "F" selected by the first
    // key, a search for "F1" would start behind that "F" and pass over the very place the user is
    // typing.
    connect(m_findText, &QLineEdit::textEdited, this, [this] {
        // Typing searches from the top of the page again.
        m_browser->moveCursor(QTextCursor::Start);
        findInPage(false);
    });
    // Enter goes on from the current match, without the jump to the top that typing makes; Shift
    // is read at the moment of the press.
    connect(m_findText, &QLineEdit::returnPressed, this,
            [this] { findInPage(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });

    // The contents open one level deep once the engine has read them, and the pane takes the
    // width of the titles shown, up to its largest; a title wider still (a deeper level opened)
    // is scrolled to, never cut short.
    contents->setTextElideMode(Qt::ElideNone);
    // A stretched last section would be held to the width of the view; without it the column may
    // grow wider than the view, which is what makes the horizontal scrolling possible.
    contents->header()->setStretchLastSection(false);
    contents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents, tabs, splitter, leftOut] {
        const QString note = m_contents->leftOutText();
        leftOut->setText(note);
        leftOut->setVisible(!note.isEmpty());
        // Opened before the column is measured, since only rows laid out in the tree count towards
        // its width.
        contents->expandToDepth(0);
        // What the pane spends on frames and margins around the tree's visible area; a pane of the
        // title's width alone would be too narrow by this much.
        const int chrome = tabs->width() - contents->viewport()->width();
        contents->resizeColumnToContents(0);
        // With a column of 230 and 20 around it, 230 + 20 + 4 = 254 is wanted; panes of 250 and
        // 550 then become 254 and 546. A column of 400 stops at the pane's maximum of 300. The sum
        // stays the same, and a pane already wide enough is not made narrower.
        const int wanted = qMin(tabs->maximumWidth(), contents->columnWidth(0) + chrome + 4);
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && wanted > sizes.at(0))
            splitter->setSizes({wanted, sizes.at(0) + sizes.at(1) - wanted});
    });

    // Brings the font in step with the counter's starting value of 2, so the "original" size of
    // the tool bar is the font enlarged by two steps.
    m_browser->zoomIn(m_zoom);
    m_browser->setSource(homePage());
    // With links left on, the browser would follow a click by itself besides sending
    // anchorClicked, and a web address would be loaded in place of the help page.
    m_browser->setOpenLinks(false);
}

QTreeView *MyHelpDialog::contentsTree() const
{
    return m_engine->contentWidget();
}

// Escape typed in the search field gets here because the line edit does not use it and passes it
// up to the window.
void MyHelpDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape in the search row closes the row, as in any find bar; the help window itself
    // closes on Escape only when no search is open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_find->isChecked()) {
        // Unchecking fires toggled, and that handler hides the row; focus then goes to the page,
        // as the field that had it is hidden.
        m_find->setChecked(false);
        m_browser->setFocus();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A successful find selects the match and leaves the cursor there, so the next call goes on from
// it. At the last match a forward search fails, the cursor goes to the start and the second try
// selects the first match. Text that is not on the page fails twice and ends the search, with the
// cursor at that edge.
void MyHelpDialog::findInPage(bool backward)
{
    const QString text = m_findText->text();
    if (text.isEmpty())
        return;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (!m_browser->find(text, flags)) {
        // Wrap around once.
        m_browser->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->find(text, flags);
    }
}

// The browser sends links already resolved against the current page, so a relative link or a bare
// "#name" arrives with the qthelp scheme and counts as help.
void MyHelpDialog::linkClicked(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qthelp")) {
        m_browser->setSource(url);
        // Opening a page drops the pages ahead in the browser's history, so there is nothing left
        // to go forward to.
        m_forward->setEnabled(false);
        m_back->setEnabled(true);
        m_home->setEnabled(true);
    } else {
        // The page, its history and the buttons stay as they were, since nothing in the window has
        // moved.
        QDesktopServices::openUrl(url);
    }
}

// Goes by sender(), so it acts on a page only when one of the three actions calls it. Back and
// Home are switched together. After home, A, B, the first Back shows A with both still on; the
// second shows the home page, nothing lies behind it, and both go off.
void MyHelpDialog::changeUrl()
{
    QObject *action = sender();
    if (action == m_back) {
        m_browser->backward();
        const bool more = m_browser->isBackwardAvailable();
        m_home->setEnabled(more);
        m_back->setEnabled(more);
    } else if (action == m_home) {
        m_browser->home();
        m_home->setEnabled(false);
        m_back->setEnabled(false);
    } else if (action == m_forward) {
        m_browser->forward();
        // Going forward leaves a page behind, so both can be switched on without asking the
        // browser.
        m_home->setEnabled(true);
        m_back->setEnabled(true);
    }
    // Asked after the move, because each of the branches can change what lies ahead.
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

// The counter and the browser's font change by the same step, and the way back to the opening size
// is worked out from the counter, so zooming the browser elsewhere would break it. From 2 there
// are eight steps up to 10 and seven down to -5; a press at a limit changes neither.
void MyHelpDialog::changeFontSize()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    switch (action->data().toInt()) {
    case 1:
        if (m_zoom != 10) {
            ++m_zoom;
            m_browser->zoomIn(1);
        }
        break;
    case 2:
        if (m_zoom != -5) {
            --m_zoom;
            m_browser->zoomOut(1);
        }
        break;
    case 0:
        // Undoes the difference in one go: at 10 it shrinks by 8, at -5 the argument is -7 and a
        // negative zoomOut enlarges by 7, and at 2 it is 0.
        m_browser->zoomOut(m_zoom - 2);
        m_zoom = 2;
        break;
    default:
        break;
    }
}

} // namespace helpviewer
