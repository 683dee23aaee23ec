#pragma once
// The macro runs of the command facade: a macro file run through the registered script
// engine as one undo step, and a prototype object rebuilt by its macro in its place.

#include <QString>

class ActiveDocument;
class CommandHistory;
class CommandTransactions;
class MacroAnalizer;
class ViewCommands;

class MacroRuns
{
public:
    MacroRuns(MacroAnalizer &facade, ActiveDocument &active, CommandTransactions &transactions,
              CommandHistory &history, ViewCommands &views);
    MacroRuns(const MacroRuns &) = delete;
    MacroRuns &operator=(const MacroRuns &) = delete;

    bool runMacroFile(QString &file, const bool &redisplayAfter, const bool &quiet);
    void replaceByMacro(const QString &file, const int &objectTag);

private:
    // Runs a macro file as one run: a transaction kept open by its calls ends with it.
    bool runScriptFile(const QString &file, bool quiet, qint64 *elapsed);

    MacroAnalizer &m_facade;
    ActiveDocument &m_active;
    CommandTransactions &m_transactions;
    CommandHistory &m_history;
    ViewCommands &m_views;
};
