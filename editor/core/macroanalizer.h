#pragma once
// The command facade: the one object through which menus, text commands, macros and the
// other editor subsystems act on the document the user works on. It knows the active
// document, brackets model changes in undo transactions, writes the command history,
// enumerates the objects of the active document, runs the text-command language and
// carries one operation per text command. Its work is carried by parts it owns, one per
// kind (activedocument.h, commandtransactions.h, commandhistory.h, viewcommands.h,
// documentwindows.h, macroruns.h, commandparser.h); the facade keeps the one interface
// the menus, the scripts and the other subsystems call.

#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

#include "editor/core/activedocument.h"
#include "editor/core/commandhistory.h"
#include "editor/core/commandparser.h"
#include "editor/core/commandtransactions.h"
#include "editor/core/documentwindows.h"
#include "editor/core/macroruns.h"
#include "editor/core/viewcommands.h"

class DocumentCommon;
class DocumentView;
class EditorFrame;
class QMdiArea;
class QWidget;
struct BuilderCall;

class MacroAnalizer : public QObject
{
    Q_OBJECT

public:
    explicit MacroAnalizer(QObject *parent = nullptr);
    ~MacroAnalizer() override;

    // The main window (or nothing) that shows history, prompt and status.
    void setFrame(EditorFrame *frame);
    EditorFrame *frame() const;
    // The frame's window, the parent of the facade's prompts; null without a frame.
    QWidget *frameWidget() const;

    // The document window that is active and its framework document; the main window
    // sets it whenever another window becomes active, and a null document when the last
    // one closes. Tools without windows set a document alone.
    void setActiveDocument(const Handle(TDocStd_Document) &document, DocumentCommon *window = nullptr);

    // True when there is an active document; otherwise shows the warning box
    // "Нет ни одного активного документа..." and returns false.
    bool hasActiveDocument();
    // The active document window (null after the warning box when there is none, or when
    // the active document has no window).
    DocumentCommon *activeDocumentWindow();
    // The active view of the active document window; null when there is none.
    DocumentView *activeView();
    QMdiArea *mdiArea() const;
    // The active document and its main label, the parent of every object label.
    // Precondition: hasActiveDocument() returned true.
    Handle(TDocStd_Document) activeDocument() const;
    TDF_Label rootLabel() const;

    // One undo transaction of the active document. Calls nest: only the outermost
    // openCommand opens the transaction and only the matching commitCommand commits
    // it, so a nested run (a macro calling commands) is one undo step. The transaction
    // is committed on the document on which it was opened.
    void openCommand();
    void commitCommand();
    // Drops the open transaction with all its changes (all nesting levels).
    void abortCommand();
    // Nesting depth of the open transaction; 0 when none is open.
    int commandDepth() const;
    // What a guarded call may do to the active document: nothing that needs taking back,
    // anything, or only add new objects (computed first, then written through
    // NewObjectWrite).
    using CallEffect = CommandTransactions::CallEffect;
    // Runs a call that may reach the geometry kernel. When the kernel (or anything else)
    // throws, the changes the call made to the active document are taken back - only
    // those: an open transaction keeps what came before the call - and false is returned
    // with the failure's text. A call that does not change the document is only caught.
    // Inside a macro run, the transaction a call opens for itself stays open for the calls
    // after it (one undo step for the run), until the run ends or another document
    // becomes active.
    bool guardKernelCall(const std::function<void()> &call, CallEffect effect, QString *failure);

    // The command history: the frame's panel and the history log.
    void appendHistory(const QString &text);
    void setPrompt(const QString &text);
    void showStatusMessage(const QString &text);
    // Ends the interactive command under way: status bar and console line cleared, prompt
    // "Команда: ", the views of the active window back to rest, the transaction committed.
    void cancelCommand();
    // Applies the view filter and the display mode again to the active document.
    void redisplay();
    void notImplemented();

    // Objects of the active document (direct children of the root label).
    int lastObjectTag() const;            // last tag with a driver name; 0 when none
    QStringList objectNames() const;      // non-empty names in child order
    QVector<int> objectTags() const;      // tags with a driver name in child order
    QVector<int> prototypeObjectTags() const; // top-level prototype objects
    // base when no object bears it, otherwise base followed by the first of 1, 2, ...
    // that no object bears.
    QString findFreeName(const QString &base);
    // The newest object of the active document bearing the name; a null label when none.
    TDF_Label findObjectByName(const QString &name);

    // ---- the text-command language ---------------------------------------------------
    // Runs one command line as typed on the console; the line is normalised in place.
    void executeLine(QString &line);
    void executeLine(const QString &line);
    // A file name as an argument of a command line: quoted when it holds a blank, a comma,
    // "//", "&" or a quote, so that it reaches the command unchanged.
    static QString fileArgument(const QString &path);
    // True when the line's command word (or the whole line) names a command whose parts
    // are all registered, so that running it does more than answer "Нет такой команды".
    static bool commandAvailable(const QString &line);

    // ---- interaction modes -------------------------------------------------------------
    void setInteractionMode(const int &mode);
    void chooseCirclePlane(const QString &command);
    void chooseRectanglePlane(const QString &command);

    // ---- view and display --------------------------------------------------------------
    void showTextured();
    void showWireframe();
    void showHiddenLines();
    void startRayTracing(const bool &fast);
    void reservedCommand1();
    void reservedCommand2();
    void reservedCommand3();
    void closeMainWindow();

    // ---- documents ---------------------------------------------------------------------
    void newDocument(const bool &singleView);
    // False when the file could not be opened (openFailure() tells why); the document that
    // was active stays active.
    bool openDocument(const QString &file, const bool &singleView);
    QString openFailure() const;
    QVector<int> append(const QString &file, const double &x, const double &y, const double &z);
    void closeDocument(const bool &discard);
    void saveDocument(const QString &file);
    // The largest room size (and hanging level) in millimetres, the room dialog's too.
    static constexpr int MaxRoomSize = 100000;
    // False when the sizes are refused (refusal tells why; the history says it too).
    bool room(const double &sizeX, const double &sizeY, const double &sizeZ, const double &level,
              const bool &noDialog, QString *refusal = nullptr);
    void version();
    // Document windows that stand alone (no frame with an MDI area, or a frame that
    // leaves the windows to the facade).
    DocumentCommon *newDocumentWindow(const bool &singleView);
    DocumentCommon *openDocumentWindow(const QString &file, const bool &singleView);
    void closeDocumentWindow(const bool &discard);
    // Writes the order result database: the prototype objects of the active document with
    // their parameters and user attributes, for the database program (orderresult.cpp).
    bool exportPrototypes(const QString &dbFile);

    // ---- macro runs --------------------------------------------------------------------
    bool runMacroFile(QString &file, const bool &redisplayAfter, const bool &quiet);
    void replaceByMacro(const QString &file, const int &objectTag);

    // ---- objects -------------------------------------------------------------------------
    int point(const double &x, const double &y, const double &z);
    void line(const double &x1, const double &y1, const double &z1, const double &x2,
              const double &y2, const double &z2);
    int circle(const QString &plane, const double &x, const double &y, const double &z,
               const double &diameter);
    int circleAxis(const QVector<double> &values); // centre, axis point, diameter
    int circleThreePoints(const QVector<double> &points);
    int rectangle(const QVector<double> &corners);
    void box(const QVector<double> &corners);
    void dimension(const QVector<double> &points);
    // An annotation just placed (the object of the tag) is seen: when the active window's
    // view filter hides its category, dimensions and texts are shown again together, as the
    // "Показать размеры" switch shows them. Every command and script function that places a
    // text or a dimension ends here.
    void showPlacedAnnotation(int tag);
    void fillet2d(const QString &line1, const QString &line2, const double &radius);
    void spline(const QString &names);
    void bezier(const QString &names);
    void path(const QString &names);
    void face(const QString &name);
    void group(const QString &names);
    void fuse(const QString &first, const QString &second);
    void cut(const QString &first, const QString &second);
    void common(const QString &first, const QString &second);
    void section(const QString &first, const QString &second);
    void erase(const QString &names);
    void scale(const QString &names, const double &x, const double &y, const double &z,
               const double &factor, const bool &copy);
    void moveVector(const QString &names, const double &dx, const double &dy, const double &dz,
                    const bool &copy);
    void rotate(const QString &names, const double &x1, const double &y1, const double &z1,
                const double &x2, const double &y2, const double &z2, const double &angle,
                const bool &copy);
    void mirrorPoint(const QString &names, const double &x, const double &y, const double &z,
                     const bool &copy);
    void mirrorPlane(const QString &names, const QVector<double> &axis, const bool &copy);
    QVector<int> pathFromLast(const bool &quiet);
    // Puts the object with tag replacing in the place of the object with tag replaced and
    // deletes the replaced one. Nothing is deleted when the two are the same object, when
    // the replacing one is no object, or when it belongs to the replaced one's tree.
    bool replaceObject(const int &replaced, const int &replacing);

    // ---- measuring -------------------------------------------------------------------------
    void measureDistance(const double &x1, const double &y1, const double &z1, const double &x2,
                         const double &y2, const double &z2);
    double measureAngle(const double &vx, const double &vy, const double &vz, const double &x1,
                        const double &y1, const double &z1, const double &x2, const double &y2,
                        const double &z2, const bool &quiet);

public slots:
    void fitall();
    void fitallcur();
    void viewaxo();
    void viewfront();
    void viewtop();
    void viewright();
    void viewleft();
    void viewback();
    void viewbottom();
    void about();
    void clear();
    void wtile();
    void wcascade();
    void Undo();
    void Redo();

    // Runs the builder of the command with that id by its description (its name base,
    // history word and index); returns the new object's tag.
    int buildCommand(const char *id, BuilderCall &call);

private:
    void markModified();
    void history(const QString &command, const QString &result);
    // Document check, the builder of the command with that id (with a free name from base
    // when not empty), modified flag and history line; returns the new object's tag.
    int build(const char *id, const QString &command, const QString &base, BuilderCall &call, bool withIndex);
    int buildCommand(const char *id, const QVector<double> &numbers, const QString &text = QString(),
                     const QString &second = QString());
    void transform(const char *id, const char *command, const QString &names,
                   const QVector<double> &numbers, const bool &copy);
    void booleanOperation(int operation, const char *command, const char *question,
                          const QString &first, const QString &second);

    // The parts, each built on those before it.
    ActiveDocument m_active;
    CommandTransactions m_transactions;
    CommandHistory m_history;
    ViewCommands m_views;
    DocumentWindows m_windows;
    MacroRuns m_runs;
    CommandParser m_parser;
};
