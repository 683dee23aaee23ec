/*
 * Carries out view and display commands on whatever document m_active reports at the moment of the
 * call, and reports results as prompts or history lines through m_history. The preset views and
 * the fitting commands funnel through viewCommand, the three display modes through
 * displayModeCommand. The display mode is kept outside this class, behind displayMode() and
 * setDisplayMode(), so redisplay can put it back on a window later. With no document open, the
 * view commands return silently and leave no history line.
 */
#include "editor/core/viewcommands.h"

#include "editor/core/activedocument.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandhistory.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/objectqueries.h"
#include "editor/core/viewcursors.h"

#include "common/prompts.h"

#include <QBitArray>
#include <QMdiArea>

// The filter goes on before the display mode. Unlike displayModeCommand, this neither stops ray
// tracing nor writes history, so it can be called as a plain refresh. Any stored mode other than 1
// or 2 shows hidden lines.
void ViewCommands::redisplay()
{
    if (!m_active.hasDocument() || !m_active.window())
        return;
    m_active.window()->applyViewFilter();
    switch (displayMode()) {
    case 1:
        m_active.window()->applyTextures();
        break;
    case 2:
        m_active.window()->showWireframe();
        break;
    default:
        m_active.window()->showHiddenLines();
        break;
    }
}

void ViewCommands::notImplemented()
{
    brv::tell(brv::PromptKind::Information, QStringLiteral("Информация."),
              QStringLiteral("Данная функция будет реализована в следующей версии программы."), m_active.frameWidget());
}

// ---- interaction modes -----------------------------------------------------------------------

void ViewCommands::setInteractionMode(const int &mode)
{
    // A mode number without a table entry leaves prompt, pick state and cursor as they were.
    if (!m_active.hasDocument())
        return;
    const InteractionMode *entry = interactionMode(mode);
    if (!entry)
        return;
    // An entry without a prompt keeps the one already shown. The prompt is set even when there is
    // no active view to take the pick state.
    if (entry->prompt)
        m_history.setPrompt(QString::fromUtf8(entry->prompt));
    if (DocumentView *view = m_active.activeView()) {
        view->setPickState(entry->pickState);
        // cursorForMode returns null for Arrow, so that kind must be handled before the pointer is
        // dereferenced below.
        if (entry->cursor == Cursor::Arrow)
            view->unsetCursor();
        else
            view->setCursor(*cursorForMode(entry->cursor));
    }
}

// The dialog receives the command in call.text and answers by changing it. Text that comes back
// identical counts as no choice: the pending command and the interaction mode both stay.
void ViewCommands::choosePlane(const char *dialog, const QString &command, int mode)
{
    if (!m_active.hasDocument())
        return;
    DialogCall call;
    call.text = command;
    builders::runDialog(QLatin1String(dialog), call);
    if (call.text != command) {
        setPendingCommand(call.text);
        setInteractionMode(mode);
    }
}

void ViewCommands::chooseCirclePlane(const QString &command)
{
    choosePlane("CircleDialog", command, 3);
}

void ViewCommands::chooseRectanglePlane(const QString &command)
{
    choosePlane("RectDialog", command, 11);
}

// ---- view and display ------------------------------------------------------------------------

void ViewCommands::viewCommand(void (DocumentCommon::*action)(), const char *command, const char *result)
{
    if (!m_active.hasDocument())
        return;
    // The history line is written even if the document has no window, in which case the action is
    // skipped.
    if (m_active.window())
        (m_active.window()->*action)();
    m_history.history(QString::fromUtf8(command), QString::fromUtf8(result));
}

// mode is a small number, not a character: 0, 1 and 2 mean the same here as in the switch of
// redisplay.
void ViewCommands::displayModeCommand(char mode, const char *command, const char *result)
{
    // The mode is stored first: the next document shown takes it even when none is open now.
    setDisplayMode(mode);
    if (!m_active.hasDocument())
        return;
    if (m_active.window()) {
        m_active.window()->stopRayTracing();
        if (mode == 1)
            m_active.window()->applyTextures();
        else if (mode == 2)
            m_active.window()->showWireframe();
        else
            m_active.window()->showHiddenLines();
    }
    m_history.history(QString::fromUtf8(command), QString::fromUtf8(result));
}

void ViewCommands::showTextured()
{
    displayModeCommand(1, "текстурой", "Включен режим отображения текстурой");
}

void ViewCommands::showWireframe()
{
    displayModeCommand(2, "показчб", "Включен режим отображения каркасными линиями.");
}

void ViewCommands::showHiddenLines()
{
    displayModeCommand(0, "показневид", "Включен режим отображения невидимых линий");
}

void ViewCommands::startRayTracing(const bool &fast)
{
    if (!m_active.hasDocument() || !m_active.window())
        return;
    m_active.window()->startRayTracing(fast);
    // Ray tracing goes with the textured mode. From wireframe (2), the stored mode becomes 1, so a
    // later redisplay applies textures again instead of returning to lines; if it is 1 already,
    // refreshing the viewer is enough.
    if (displayMode() == 1) {
        m_active.window()->updateViewer();
    } else {
        setDisplayMode(1);
        m_active.window()->applyTextures();
    }
}

void ViewCommands::fitall() { viewCommand(&DocumentCommon::fitAllViews, "показатьвсе", "Все объекты видны на всех видах"); }
void ViewCommands::fitallcur() { viewCommand(&DocumentCommon::fitActiveView, "показатьвсетек", "Все объекты видны на текущем виде"); }
void ViewCommands::viewaxo() { viewCommand(&DocumentCommon::viewAxo, "аксо", "Текущий вид - аксонометрия"); }
void ViewCommands::viewfront() { viewCommand(&DocumentCommon::viewFront, "спереди", "Текущий вид - Вид спереди"); }
void ViewCommands::viewtop() { viewCommand(&DocumentCommon::viewTop, "сверху", "Текущий вид - Вид сверху"); }
void ViewCommands::viewright() { viewCommand(&DocumentCommon::viewRight, "справа", "Текущий вид - Вид справа"); }
void ViewCommands::viewleft() { viewCommand(&DocumentCommon::viewLeft, "слева", "Текущий вид - Вид слева"); }
void ViewCommands::viewback() { viewCommand(&DocumentCommon::viewBack, "сзади", "Текущий вид - Вид сзади"); }
void ViewCommands::viewbottom() { viewCommand(&DocumentCommon::viewBottom, "снизу", "Текущий вид - Вид снизу"); }

void ViewCommands::wtile()
{
    if (!m_active.hasDocument())
        return;
    if (QMdiArea *area = m_active.mdiArea())
        area->tileSubWindows();
    m_history.history(QStringLiteral("плотно"), QStringLiteral("Открытые окна расположены уплотненно"));
}

void ViewCommands::wcascade()
{
    if (!m_active.hasDocument())
        return;
    if (QMdiArea *area = m_active.mdiArea())
        area->cascadeSubWindows();
    m_history.history(QStringLiteral("каскадом"), QStringLiteral("Открытые окна расположены каскадом"));
}

void ViewCommands::reservedCommand1() { m_active.documentWindow(); }
void ViewCommands::reservedCommand2() { m_active.documentWindow(); }
void ViewCommands::reservedCommand3() { m_active.documentWindow(); }

void ViewCommands::closeMainWindow()
{
    // close() lets the widget's close event decide, so the window may stay open.
    if (m_active.frame() && m_active.frame()->frameWidget())
        m_active.frame()->frameWidget()->close();
}

void ViewCommands::about()
{
    DialogCall call;
    builders::runDialog(QStringLiteral("splash::about"), call);
    m_history.history(QStringLiteral("программа"), QStringLiteral("Вывод информации о системе в графическом режиме"));
}

void ViewCommands::version()
{
    // The frame, when there is one, presents the version itself; otherwise the text goes to the
    // history. No document is needed.
    if (m_active.frame()) {
        m_active.frame()->version();
        return;
    }
    m_history.appendHistory(versionHistoryText());
}

// Makes a new dimension or text visible if the view filter hides its category; objects of other
// categories never alter the filter.
void ViewCommands::showPlacedAnnotation(int tag)
{
    if (!m_active.window() || tag <= 0)
        return;
    const TDF_Label object = objectLabel(m_active.rootLabel(), tag);
    if (object.IsNull())
        return;
    const int category = viewFilterCategory(object);
    if (category != ViewFilterCategory::Dimensions && category != ViewFilterCategory::Texts)
        return;
    QBitArray filter = m_active.window()->viewFilter();
    // Categories count from 1 and filter bits from 0, hence the minus one. A category already
    // shown ends the work here, leaving the user's filter untouched.
    if (filter.testBit(category - 1))
        return;
    // Both bits are set whichever was missing, so placing a text also reveals hidden dimensions.
    // The change is made on a local bit array and reaches the window only through setViewFilter.
    filter.setBit(ViewFilterCategory::Dimensions - 1);
    filter.setBit(ViewFilterCategory::Texts - 1);
    m_active.window()->setViewFilter(filter);
}
