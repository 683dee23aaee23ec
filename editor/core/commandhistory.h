#pragma once
// The command history and the console of the command facade: lines written to the
// frame's history panel and to the history log, the prompt, the status bar.

#include <QString>

class ActiveDocument;

class CommandHistory
{
public:
    explicit CommandHistory(ActiveDocument &active) : m_active(active) {}
    CommandHistory(const CommandHistory &) = delete;
    CommandHistory &operator=(const CommandHistory &) = delete;

    // A line of the history, cut where it would cost the panel more than its bounds allow.
    void appendHistory(const QString &text);
    // "Команда: command", then "Результат: result".
    void history(const QString &command, const QString &result);
    void setPrompt(const QString &text);
    void showStatusMessage(const QString &text);
    void setCommandLine(const QString &text);
    void clear();

private:
    ActiveDocument &m_active;
};
