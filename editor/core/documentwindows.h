#pragma once
// The document windows of the command facade: new, opened, closed and saved documents,
// through the frame's MDI area or, without one, as windows that stand alone.

#include <QString>

class ActiveDocument;
class CommandHistory;
class CommandTransactions;
class DocumentCommon;
class MacroAnalizer;
class ViewCommands;

class DocumentWindows
{
public:
    DocumentWindows(MacroAnalizer &facade, ActiveDocument &active, CommandTransactions &transactions,
                    CommandHistory &history, ViewCommands &views);
    DocumentWindows(const DocumentWindows &) = delete;
    DocumentWindows &operator=(const DocumentWindows &) = delete;

    void newDocument(const bool &singleView);
    // False when the file could not be opened (openFailure() tells why).
    bool openDocument(const QString &file, const bool &singleView);
    QString openFailure() const { return m_openFailure; }
    void closeDocument(const bool &discard);
    void saveDocument(const QString &file);
    DocumentCommon *newDocumentWindow(const bool &singleView);
    DocumentCommon *openDocumentWindow(const QString &file, const bool &singleView);
    void closeDocumentWindow(const bool &discard);

private:
    // The window becomes the active one, and leaves the facade when it is deleted.
    void adoptWindow(DocumentCommon *window);

    MacroAnalizer &m_facade;
    ActiveDocument &m_active;
    CommandTransactions &m_transactions;
    CommandHistory &m_history;
    ViewCommands &m_views;
    QString m_openFailure; // why the last opening failed; empty after one that did not
};
