// The command facade: it owns the parts that carry its work (the active document, the undo
// transactions, the history and console, the view commands, the document windows, the
// macro runs, the parser of command lines) and hands each call to its part; the object
// operations (macroobjects.cpp) are its own.

#include "editor/core/macroanalizer.h"

#include "common/prompts.h"

#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/objecttexture.h"

#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <limits>

namespace {

// Both measuring commands report through here. The text may carry rich text marks such as <b>,
// which the callers put around the number. The answer of the box is not used, so nothing after the
// call depends on how the user closes it.
void showInformation(const QString &title, const QString &text, const QString &icon)
{
    brv::Message message;
    message.title = title;
    message.text = text;
    message.windowIcon = icon;
    brv::ask(message);
}

} // namespace

// Members are built in the order the class declares them, whatever the order of this list, so a
// part may only be given parts declared above it. The windows, the runs and the parser also
// receive the facade while it is still being built: their constructors may keep the reference but
// must not call facade methods that reach parts built later, such as m_parser.
MacroAnalizer::MacroAnalizer(QObject *parent)
    : QObject(parent), m_transactions(m_active), m_history(m_active), m_views(m_active, m_history),
      m_windows(*this, m_active, m_transactions, m_history, m_views),
      m_runs(*this, m_active, m_transactions, m_history, m_views),
      m_parser(*this, m_active, m_transactions, m_history)
{
}

// The parts go in the reverse order of their declaration: the parser, the runs and the windows end
// while the active document, the transactions and the history they were built on still exist.
MacroAnalizer::~MacroAnalizer() = default;

void MacroAnalizer::setFrame(EditorFrame *frame) { m_active.setFrame(frame); }
EditorFrame *MacroAnalizer::frame() const { return m_active.frame(); }
QWidget *MacroAnalizer::frameWidget() const { return m_active.frameWidget(); }

void MacroAnalizer::setActiveDocument(const Handle(TDocStd_Document) &document, DocumentCommon *window)
{
    // This must come before follow(): the transactions were built on m_active, which still names
    // the old document here, and a transaction left open belongs to that one. Handles compare by
    // identity, so moving between two windows of one document does not count as leaving it.
    if (document != m_active.document())
        m_transactions.leaveDocument();
    // Called even when the document stays the same, because the window may be another one.
    m_active.follow(document, window);
}

bool MacroAnalizer::hasActiveDocument() { return m_active.hasDocument(); }
DocumentCommon *MacroAnalizer::activeDocumentWindow() { return m_active.documentWindow(); }
DocumentView *MacroAnalizer::activeView() { return m_active.activeView(); }
QMdiArea *MacroAnalizer::mdiArea() const { return m_active.mdiArea(); }
Handle(TDocStd_Document) MacroAnalizer::activeDocument() const { return m_active.document(); }
TDF_Label MacroAnalizer::rootLabel() const { return m_active.rootLabel(); }
void MacroAnalizer::markModified() { m_active.markModified(); }

// ---- transactions ------------------------------------------------------------------------

void MacroAnalizer::openCommand() { m_transactions.openCommand(); }
void MacroAnalizer::commitCommand() { m_transactions.commitCommand(); }
void MacroAnalizer::abortCommand() { m_transactions.abortCommand(); }
int MacroAnalizer::commandDepth() const { return m_transactions.commandDepth(); }

bool MacroAnalizer::guardKernelCall(const std::function<void()> &call, CallEffect effect, QString *failure)
{
    return m_transactions.guardKernelCall(call, effect, failure);
}

// Nothing is rolled back here, unlike in abortCommand(): what the interrupted command has already
// written to the document is kept. Undo() and Redo() call this first, so neither steps through the
// document in the middle of an interactive command.
void MacroAnalizer::cancelCommand()
{
    if (m_active.document().IsNull()) {
        m_active.warnNoDocument();
        return;
    }
    m_history.showStatusMessage(QString());
    m_history.setCommandLine(QString());
    m_history.setPrompt(QStringLiteral("Команда: "));
    // A document can be active without a window, as for tools that set a document alone; then
    // there are no views to reset, but the transaction below must still be closed.
    if (m_active.window())
        m_active.window()->resetViews();
    m_transactions.commitCommandSteps();
}

void MacroAnalizer::Undo()
{
    // Asked before cancelCommand(), which has a warning of its own for a missing document:
    // returning here keeps one request from warning twice. It also meets the precondition of
    // rootLabel() below.
    if (!hasActiveDocument())
        return;
    cancelCommand();
    // The flag is the direction: false steps back, true steps forward, as Redo() passes it.
    m_transactions.undo(false);
    // The step changes the labels, so the looks of the objects under the root are restored after
    // it, and before redisplay() so that the redraw already shows them.
    restoreObjectLooks(rootLabel());
    appendHistory(QStringLiteral("Команда: отменить"));
    redisplay();
}

void MacroAnalizer::Redo()
{
    if (!hasActiveDocument())
        return;
    // OCAF drops its redo list when a transaction with changes is committed, so if the interrupted
    // command had changed the document there may be nothing left to bring back.
    cancelCommand();
    m_transactions.undo(true);
    restoreObjectLooks(rootLabel());
    appendHistory(QStringLiteral("Команда: вернуть"));
    redisplay();
}

// ---- history and console ---------------------------------------------------------------------

void MacroAnalizer::appendHistory(const QString &text) { m_history.appendHistory(text); }
void MacroAnalizer::history(const QString &command, const QString &result) { m_history.history(command, result); }
void MacroAnalizer::setPrompt(const QString &text) { m_history.setPrompt(text); }
void MacroAnalizer::showStatusMessage(const QString &text) { m_history.showStatusMessage(text); }
void MacroAnalizer::clear() { m_history.clear(); }

// ---- objects of the active document ------------------------------------------------------

int MacroAnalizer::lastObjectTag() const { return m_active.lastObjectTag(); }
QStringList MacroAnalizer::objectNames() const { return m_active.objectNames(); }
QVector<int> MacroAnalizer::objectTags() const { return m_active.objectTags(); }
QVector<int> MacroAnalizer::prototypeObjectTags() const { return m_active.prototypeObjectTags(); }
QString MacroAnalizer::findFreeName(const QString &base) { return m_active.findFreeName(base); }
TDF_Label MacroAnalizer::findObjectByName(const QString &name) { return m_active.findObjectByName(name); }

// ---- interaction modes, view and display -------------------------------------------------------

void MacroAnalizer::setInteractionMode(const int &mode) { m_views.setInteractionMode(mode); }
void MacroAnalizer::chooseCirclePlane(const QString &command) { m_views.chooseCirclePlane(command); }
void MacroAnalizer::chooseRectanglePlane(const QString &command) { m_views.chooseRectanglePlane(command); }
void MacroAnalizer::redisplay() { m_views.redisplay(); }
void MacroAnalizer::notImplemented() { m_views.notImplemented(); }
void MacroAnalizer::showTextured() { m_views.showTextured(); }
void MacroAnalizer::showWireframe() { m_views.showWireframe(); }
void MacroAnalizer::showHiddenLines() { m_views.showHiddenLines(); }
void MacroAnalizer::startRayTracing(const bool &fast) { m_views.startRayTracing(fast); }
void MacroAnalizer::fitall() { m_views.fitall(); }
void MacroAnalizer::fitallcur() { m_views.fitallcur(); }
void MacroAnalizer::viewaxo() { m_views.viewaxo(); }
void MacroAnalizer::viewfront() { m_views.viewfront(); }
void MacroAnalizer::viewtop() { m_views.viewtop(); }
void MacroAnalizer::viewright() { m_views.viewright(); }
void MacroAnalizer::viewleft() { m_views.viewleft(); }
void MacroAnalizer::viewback() { m_views.viewback(); }
void MacroAnalizer::viewbottom() { m_views.viewbottom(); }
void MacroAnalizer::wtile() { m_views.wtile(); }
void MacroAnalizer::wcascade() { m_views.wcascade(); }
void MacroAnalizer::reservedCommand1() { m_views.reservedCommand1(); }
void MacroAnalizer::reservedCommand2() { m_views.reservedCommand2(); }
void MacroAnalizer::reservedCommand3() { m_views.reservedCommand3(); }
void MacroAnalizer::closeMainWindow() { m_views.closeMainWindow(); }
void MacroAnalizer::about() { m_views.about(); }
void MacroAnalizer::version() { m_views.version(); }
void MacroAnalizer::showPlacedAnnotation(int tag) { m_views.showPlacedAnnotation(tag); }

// ---- documents --------------------------------------------------------------------------------

void MacroAnalizer::newDocument(const bool &singleView) { m_windows.newDocument(singleView); }
bool MacroAnalizer::openDocument(const QString &file, const bool &singleView)
{
    return m_windows.openDocument(file, singleView);
}
QString MacroAnalizer::openFailure() const { return m_windows.openFailure(); }
void MacroAnalizer::closeDocument(const bool &discard) { m_windows.closeDocument(discard); }
void MacroAnalizer::saveDocument(const QString &file) { m_windows.saveDocument(file); }
DocumentCommon *MacroAnalizer::newDocumentWindow(const bool &singleView)
{
    return m_windows.newDocumentWindow(singleView);
}
DocumentCommon *MacroAnalizer::openDocumentWindow(const QString &file, const bool &singleView)
{
    return m_windows.openDocumentWindow(file, singleView);
}
void MacroAnalizer::closeDocumentWindow(const bool &discard) { m_windows.closeDocumentWindow(discard); }

// ---- macro runs ---------------------------------------------------------------------------------

bool MacroAnalizer::runMacroFile(QString &file, const bool &redisplayAfter, const bool &quiet)
{
    return m_runs.runMacroFile(file, redisplayAfter, quiet);
}
void MacroAnalizer::replaceByMacro(const QString &file, const int &objectTag) { m_runs.replaceByMacro(file, objectTag); }

// ---- the text-command language ---------------------------------------------------------------

void MacroAnalizer::executeLine(QString &line) { m_parser.executeLine(line); }

void MacroAnalizer::executeLine(const QString &line)
{
    // The parser normalises the line in place, so it gets a copy and the caller's text stays as it
    // was. This overload also lets literals and temporaries be passed, which cannot bind to a
    // non-const reference.
    QString copy = line;
    m_parser.executeLine(copy);
}

QString MacroAnalizer::fileArgument(const QString &path) { return CommandParser::fileArgument(path); }
bool MacroAnalizer::commandAvailable(const QString &line) { return CommandParser::commandAvailable(line); }

// ---- measuring ----------------------------------------------------------------------------------

void MacroAnalizer::measureDistance(const double &x1, const double &y1, const double &z1, const double &x2,
                                    const double &y2, const double &z2)
{
    // From (0, 0, 0) to (3, 4, 0) this is the root of 9 + 16, so 5. Coinciding points are accepted
    // and give 0.
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
    // Six significant digits, not six decimals: 1234.5678 becomes 1234.57, and from a million up
    // the text turns to exponent form, 1234567 giving 1.23457e+06.
    const QString text = QString::number(d, 'g', 6);
    history(QStringLiteral("расстояние"), QStringLiteral("Измеренное расстояние ") + text + QStringLiteral(" мм"));
    showInformation(QStringLiteral("Расстояние"),
                    QStringLiteral("Измеренное расстояние: <b>") + text + QStringLiteral("</b> мм"),
                    QStringLiteral(":/Tools/Resurs/tools/distance.png"));
}

// The first point is the vertex, the other two lie on the sides. The result is unsigned, from 0 to
// 180 degrees, so swapping the two side points changes nothing. The quiet flag holds back only the
// box; the history line is written either way.
double MacroAnalizer::measureAngle(const double &vx, const double &vy, const double &vz, const double &x1,
                                   const double &y1, const double &z1, const double &x2, const double &y2,
                                   const double &z2, const bool &quiet)
{
    const gp_Vec first(x1 - vx, y1 - vy, z1 - vz);
    const gp_Vec second(x2 - vx, y2 - vy, z2 - vz);
    // For a double, min() is the smallest positive normal number, not the most negative one. The
    // test therefore refuses a side only when its point practically coincides with the vertex. It
    // has to come before gp_Dir, which raises an exception for a vector without length.
    const double smallest = std::numeric_limits<double>::min();
    if (first.Magnitude() <= smallest || second.Magnitude() <= smallest) {
        history(QStringLiteral("угол"), QStringLiteral("Не удалось измерить угол. Некорректные точки."));
        // Two sides pointing the same way also measure 0, so the number alone does not tell a
        // refusal from a result; the history line does.
        return 0.0;
    }
    // gp_Dir scales each side to unit length, so only directions count, and Angle() answers in
    // radians. With the vertex at the origin and points (5, 0, 0) and (0, 100, 0) it gives half of
    // pi, which becomes 90.
    const double degrees = gp_Dir(first).Angle(gp_Dir(second)) / 3.141592653589793 * 180.0;
    const QString text = QString::number(degrees, 'g', 6);
    history(QStringLiteral("угол"), QStringLiteral("Измеренный угол ") + text + QStringLiteral(" градуса(ов)"));
    if (!quiet)
        showInformation(QStringLiteral("Угол"),
                        QStringLiteral("Измеренный угол: <b>") + text + QStringLiteral("</b> градуса(ов)"),
                        QStringLiteral(":/Tools/Resurs/tools/angle.png"));
    // The caller gets the full value; only the text shown and logged is rounded.
    return degrees;
}
