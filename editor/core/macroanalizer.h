#pragma once
// The command facade: the one object through which menus, text commands, macros and the
// other editor subsystems act on the document the user works on. It knows the active
// document, brackets model changes in undo transactions, writes the command history and
// enumerates the objects of the active document.

#include <QObject>
#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

class DocumentCommon;
class EditorFrame;

class MacroAnalizer : public QObject
{
    Q_OBJECT

public:
    explicit MacroAnalizer(QObject *parent = nullptr);

    // The main window (or nothing) that shows history, prompt and status.
    void setFrame(EditorFrame *frame);
    EditorFrame *frame() const;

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

    // The command history: the frame's panel and the history log.
    void appendHistory(const QString &text);
    void setPrompt(const QString &text);
    void showStatusMessage(const QString &text);

    // Objects of the active document (direct children of the root label).
    int lastObjectTag() const;            // last tag with a driver name; 0 when none
    QStringList objectNames() const;      // non-empty names in child order
    QVector<int> objectTags() const;      // tags with a driver name in child order
    QVector<int> prototypeObjectTags() const; // top-level prototype objects
    // base when no object bears it, otherwise base followed by the first of 1, 2, ...
    // that no object bears.
    QString findFreeName(const QString &base) const;

public slots:
    void clear();

private:
    void warnNoDocument();

    EditorFrame *m_frame = nullptr;
    Handle(TDocStd_Document) m_document;
    DocumentCommon *m_window = nullptr;
    Handle(TDocStd_Document) m_transactionDocument;
    int m_commandDepth = 0;
};
