#pragma once
#include <QDialog>
#include <QTextBrowser>
#include <QUrl>

class QAction;
class QHelpEngine;
class QKeyEvent;
class QLineEdit;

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

// A page browser that takes every page, picture and style sheet from the help collection.
// Pages deeper than the HTML bounds are replaced by a page that says why; pictures larger
// than help pictures are (screenshots and schemes) are left out.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxHelpPicturePixels = 16LL * 1024 * 1024; // 4096 × 4096
    static constexpr qint64 kMaxHelpPagePixels = 40LL * 1000 * 1000;    // all pictures of one page
    static constexpr int kMaxHelpStyleBytes = 256 * 1024;

    explicit HelpBrowser(QHelpEngine *engine, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
    // What was refused since the browser was made, a line each.
    QStringList refusals() const { return m_refusals; }

private:
    QHelpEngine *m_engine;
    qint64 m_pagePixels = 0;
    QStringList m_refusals;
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
    QLineEdit *m_findText = nullptr;
    int m_zoom = 2;
};

} // namespace helpviewer
