#pragma once
// What the command facade needs of the editor's main window. The main window implements
// it and hands itself to MacroAnalizer::setFrame; without a frame (batch tools, tests)
// history lines go to the history log only, boxes have no parent and document windows
// stand alone.

#include <QString>

class DocumentCommon;
class QMdiArea;
class QWidget;

// "Команда: версия. Результат - вывод информации о системе:" and the program's name.
QString versionHistoryText();

class EditorFrame
{
public:
    virtual ~EditorFrame() = default;

    // Parent of the facade's message boxes.
    virtual QWidget *frameWidget() = 0;
    // Appends a line to the command-history panel and scrolls it to the end.
    virtual void appendHistory(const QString &text) = 0;
    // The label in front of the console line.
    virtual void setCommandPrompt(const QString &text) = 0;
    // Status-bar message without time-out; an empty text blanks the status bar.
    virtual void showStatusMessage(const QString &text) = 0;
    // Empties the history panel.
    virtual void clearHistory() = 0;

    // The frame's parts that have a default here: a frame without them still works.
    // The text of the console line.
    virtual void setCommandLine(const QString &text);
    virtual QString commandLine() const;
    // The MDI area that holds the document windows; null when there is none.
    virtual QMdiArea *mdiArea() const;
    // The document operations the frame keeps its own bookkeeping for (window list,
    // recent files). The defaults make stand-alone document windows through the facade.
    virtual void newDocument(const bool &singleView);
    virtual void openDocument(const QString &file, const bool &singleView);
    virtual void closeDocument(const bool &discard);
    virtual void updateRecentFiles(const QString &path);
    // Writes the system information line to the history.
    virtual void version();
    // The open, append and save file dialogs of the frame; the defaults do nothing.
    virtual void onOpenDocument();
    virtual void onAppendDocument();
    virtual void onSaveDocument();
};

// Adds a name to the end of the console line of the command facade's frame, after a space
// when the line is not empty; nothing without a frame.
void appendToCommandLine(const QString &name);
