#pragma once
// What the command facade needs of the editor's main window. The main window implements
// it and hands itself to MacroAnalizer::setFrame; without a frame (batch tools, tests)
// history lines go to the history log only and boxes have no parent.

#include <QString>

class QWidget;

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
};
