#pragma once
#include "common/htmlcheck.h"
#include "common/picturefile.h"

#include <QDialog>
#include <QIdentityProxyModel>
#include <QTextBrowser>
#include <QUrl>

class QAction;
class QHelpEngine;
class QKeyEvent;
class QLineEdit;
class QTreeView;

namespace helpviewer {

// The compiled help collection in the application folder, and the page it opens on.
QString helpCollectionFile();
QUrl homePage();

// Why the help cannot be shown: the file at fault and the reason, in Russian. The collection
// and every help file it names are checked as databases before the help engine opens them.
struct HelpProblem
{
    QString file;
    QString reason;
    bool isEmpty() const { return reason.isEmpty(); }
};
HelpProblem helpFilesProblem();
// The message that refuses to show the help.
QString helpRefusal(const HelpProblem &problem);
// The program: the help window when the help files can be read (its exit code), else the
// refusal in a message box and 1.
int runHelp();

// The style sheet of the help viewer's splitter handles.
QString splitterStyleSheet();

// The page shown in place of a help page that cannot be shown, with the reason.
QString helpPageRefusal(const QUrl &page, const QString &problem);

// The suite's own help, by the namespace of its help file; the collection may register
// another product's help beside it, whose pages are never shown for the suite's.
QString helpNamespace();

// A page browser that takes every page, picture and style sheet from the suite's own help
// file (a name of another namespace, or one the help engine would answer from another
// namespace, is not in the help). Pages past the HTML bounds are replaced by a page that
// says why; pictures past the picture bounds (each and all of a page together) and style
// sheets past the HTML bounds with the page they style are left out.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpBrowser(QHelpEngine *engine, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
    // What was refused since the browser was made, a line each.
    QStringList refusals() const { return m_refusals; }

private:
    QHelpEngine *m_engine;
    brv::HtmlPage m_page;
    brv::PictureBudget m_pictures;
    QStringList m_refusals;
};

// The bytes of a file of the suite's help, empty when the help has no such file.
QByteArray helpFileData(QHelpEngine *engine, const QUrl &name);

// The help's contents as the window's tree shows them. The tree view lays out an opened
// branch by a recursion a level a step (320 bytes of stack each): a branch of 20,000 levels
// opened whole (the tree's "*" key, or expandAll) takes 0.8 s, one of 30,000 ends the program
// in a stack overflow, while the engine reads 100,000 levels in 0.3 s. So the tree shows
// kMaxDepth levels, the last of them without their branches; leftOut() names the first
// section whose branches are not shown (bench/reader_bounds_bench.cpp, "helpcontents").
class HelpContentsModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    static constexpr int kMaxDepth = 1000;
    explicit HelpContentsModel(QObject *parent = nullptr) : QIdentityProxyModel(parent) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    // The title of the first section at the last level shown that has sections under it,
    // found without recursion; empty when nothing is left out.
    QString leftOut() const;
    // The text that says so, empty when nothing is left out.
    QString leftOutText() const;

private:
    bool atLastLevel(const QModelIndex &index) const;
};

// The help window: contents and a filtered keyword index on the left, the page on the
// right, history navigation and text zoom on the tool bar.
class MyHelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MyHelpDialog(QWidget *parent = nullptr);

    int zoomCounter() const { return m_zoom; }
    HelpBrowser *browser() const { return m_browser; }
    QHelpEngine *engine() const { return m_engine; }
    // The contents tree and what it shows.
    QTreeView *contentsTree() const;
    HelpContentsModel *contents() const { return m_contents; }

public slots:
    void linkClicked(const QUrl &url);
    void changeUrl();
    void changeFontSize();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void findInPage(bool backward);

    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
    QAction *m_find = nullptr;
    QHelpEngine *m_engine = nullptr;
    HelpBrowser *m_browser = nullptr;
    HelpContentsModel *m_contents = nullptr;
    QLineEdit *m_findText = nullptr;
    int m_zoom = 2;
};

} // namespace helpviewer
