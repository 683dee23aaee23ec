/*
 * Gives a frame its defaults: an empty console line, no MDI area, and document operations passed
 * to the global facade. They call the facade's methods ending in Window, because
 * DocumentWindows::newDocument and its like may hand the call back to the frame. DocumentWindows
 * uses these operations only when mdiArea() is not null, so a frame has to override that one for
 * them to be reached from there.
 */
#include "editor/core/editorframe.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"

#include <QCoreApplication>

void EditorFrame::setCommandLine(const QString &) {}

QString EditorFrame::commandLine() const
{
    return QString();
}

void appendToCommandLine(const QString &name)
{
    MacroAnalizer *facade = macroAnalizer();
    EditorFrame *frame = facade ? facade->frame() : nullptr;
    if (!frame)
        return;
    // "move" and the name "box1" give "move box1"; an empty line gives "box1" with no leading
    // space.
    QString text = frame->commandLine();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    frame->setCommandLine(text + name);
}

QMdiArea *EditorFrame::mdiArea() const
{
    return nullptr;
}

void EditorFrame::newDocument(const bool &singleView)
{
    if (MacroAnalizer *facade = macroAnalizer())
        facade->newDocumentWindow(singleView);
}

void EditorFrame::openDocument(const QString &file, const bool &singleView)
{
    if (MacroAnalizer *facade = macroAnalizer())
        facade->openDocumentWindow(file, singleView);
}

void EditorFrame::closeDocument(const bool &discard)
{
    if (MacroAnalizer *facade = macroAnalizer())
        facade->closeDocumentWindow(discard);
}

void EditorFrame::updateRecentFiles(const QString &) {}

QString versionHistoryText()
{
    return QStringLiteral("Команда: версия. Результат - вывод информации о системе:\n")
           + QCoreApplication::applicationName();
}

void EditorFrame::version()
{
    if (MacroAnalizer *facade = macroAnalizer())
        facade->appendHistory(versionHistoryText());
}
void EditorFrame::onOpenDocument() {}
void EditorFrame::onAppendDocument() {}
void EditorFrame::onSaveDocument() {}
