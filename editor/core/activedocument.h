#pragma once
// The document the command facade acts on: the frame that shows its history and prompt,
// the active document and its window, and the index of its objects' names and labels.
// The facade's parts (transactions, history, view commands, document windows, macro runs)
// all read it; only the facade's setActiveDocument changes it.

#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

#include "editor/core/objectlayout.h"
#include "editor/core/objectnameindex.h"

class DocumentCommon;
class DocumentView;
class EditorFrame;
class QMdiArea;
class QWidget;

class ActiveDocument
{
public:
    // The object labels by tag of the active document serve every lookup while it lives.
    ActiveDocument();
    ~ActiveDocument();
    ActiveDocument(const ActiveDocument &) = delete;
    ActiveDocument &operator=(const ActiveDocument &) = delete;

    void setFrame(EditorFrame *frame) { m_frame = frame; }
    EditorFrame *frame() const { return m_frame; }
    // The frame's window, the parent of the facade's prompts; null without a frame.
    QWidget *frameWidget() const;
    QMdiArea *mdiArea() const;

    // Makes the document (and its window, or none) the active one.
    void follow(const Handle(TDocStd_Document) &document, DocumentCommon *window);
    const Handle(TDocStd_Document) &document() const { return m_document; }
    // The active document's window, null when there is none.
    DocumentCommon *window() const { return m_window; }

    // The warning box "Нет ни одного активного документа..." of every command that needs one.
    void warnNoDocument();
    // True when there is an active document; otherwise warns and returns false.
    bool hasDocument();
    // The active window; the warning box first when there is no active document.
    DocumentCommon *documentWindow();
    DocumentView *activeView() const;
    TDF_Label rootLabel() const;
    void markModified();

    ObjectNameIndex &names() { return m_names; }
    int lastObjectTag() const;
    QStringList objectNames() const;
    QVector<int> objectTags() const;
    QVector<int> prototypeObjectTags() const;
    QString findFreeName(const QString &base);
    TDF_Label findObjectByName(const QString &name);

private:
    EditorFrame *m_frame = nullptr;
    Handle(TDocStd_Document) m_document;
    DocumentCommon *m_window = nullptr;
    ObjectNameIndex m_names;
    // The labels of the active document's objects by tag (see objectLabel).
    ObjectLabelTable m_labels;
};
