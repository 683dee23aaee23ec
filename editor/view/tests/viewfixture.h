#pragma once
// The editor as the program sets it up for views: the full view widgets and the editor's
// driver, the program-wide objects, the modelling builders, and a frame that records what
// the command facade shows.

#include <QStringList>

#include "editor/core/editorframe.h"

class RecordingFrame : public EditorFrame
{
public:
    QWidget *frameWidget() override { return nullptr; }
    void appendHistory(const QString &text) override { history << text; }
    void setCommandPrompt(const QString &text) override { prompt = text; }
    void showStatusMessage(const QString &text) override { status = text; }
    void clearHistory() override { history.clear(); }
    void setCommandLine(const QString &text) override { line = text; }
    QString commandLine() const override { return line; }
    void clear()
    {
        history.clear();
        prompt.clear();
        status.clear();
        line.clear();
    }

    QStringList history;
    QString prompt, status, line;
};

// Once per test program, before anything else of the editor.
void setUpEditor(RecordingFrame *frame);
