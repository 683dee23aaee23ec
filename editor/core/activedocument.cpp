/*
 * Keeps the active document together with its window, name index and label table, and answers
 * questions about its objects. follow() switches these together. The walks over objects start at
 * rootLabel(), so without a document they get a null label and give empty lists. Commands that
 * need a document ask hasDocument() or documentWindow(), which warn the user when there is none.
 */
#include "editor/core/activedocument.h"

#include "common/prompts.h"
#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/objectqueries.h"

#include <TDF_ChildIterator.hxx>

namespace {

// Visits only the direct children of the root, in ascending tag order, and skips labels that are
// not objects. A null root visits nothing.
template <class Visit>
void forEachObject(const TDF_Label &root, Visit visit)
{
    if (root.IsNull())
        return;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next()) {
        if (isObjectLabel(it.Value()))
            visit(it.Value());
    }
}

} // namespace

ActiveDocument::ActiveDocument()
{
    // The table is registered by address, so this object has to stay where it is while it is
    // registered.
    setObjectLabelTable(&m_labels);
}

ActiveDocument::~ActiveDocument()
{
    // The registration is removed only if it is still this object's own; another table set since
    // then stays in use.
    if (objectLabelTable() == &m_labels)
        setObjectLabelTable(nullptr);
}

QWidget *ActiveDocument::frameWidget() const { return m_frame ? m_frame->frameWidget() : nullptr; }

QMdiArea *ActiveDocument::mdiArea() const
{
    return m_frame ? m_frame->mdiArea() : nullptr;
}

void ActiveDocument::follow(const Handle(TDocStd_Document) &document, DocumentCommon *window)
{
    // The comparison needs the old m_document, so it comes before the assignment. Following the
    // same document again leaves the name index as it is.
    if (document != m_document)
        m_names.follow(document); // holds no closed document
    m_document = document;
    m_labels.follow(document.IsNull() ? TDF_Label() : document->Main());
    // A null document drops the window too, whatever the caller passed.
    m_window = document.IsNull() ? nullptr : window;
}

void ActiveDocument::warnNoDocument()
{
    brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка при выполнении команды."),
              QStringLiteral("Нет ни одного активного документа. Для начала необходимо создать документ. "
                             "Меню Файл -> Новый проект или открыть существующий."),
              frameWidget());
}

bool ActiveDocument::hasDocument()
{
    if (!m_document.IsNull())
        return true;
    warnNoDocument();
    return false;
}

DocumentCommon *ActiveDocument::documentWindow()
{
    // The warning depends on the document, not the window: a document followed without a window
    // gives null and no message.
    if (m_document.IsNull())
        warnNoDocument();
    return m_window;
}

DocumentView *ActiveDocument::activeView() const
{
    return m_window ? m_window->activeView() : nullptr;
}

TDF_Label ActiveDocument::rootLabel() const
{
    return m_document.IsNull() ? TDF_Label() : m_document->Main();
}

void ActiveDocument::markModified()
{
    if (m_window)
        m_window->setModified(true);
}

int ActiveDocument::lastObjectTag() const
{
    // Objects take their tags from the tag source, so the newest is found from its last one
    // down, without a walk past every object.
    const TDF_Label root = rootLabel();
    const int issued = issuedObjectTag(root);
    // With no issued tag to start from, the objects are walked and the last one visited has the
    // highest tag.
    if (issued < 0) {
        int tag = 0;
        forEachObject(root, [&tag](const TDF_Label &object) { tag = object.Tag(); });
        return tag;
    }
    // Tags of removed objects are stepped over: if 7 was issued last and 7 and 6 are gone, the
    // result is 5. It is 0 when no object is left.
    for (int tag = issued; tag > 0; --tag)
        if (isObjectLabel(objectLabel(root, tag)))
            return tag;
    return 0;
}

QStringList ActiveDocument::objectNames() const
{
    QStringList names;
    forEachObject(rootLabel(), [&names](const TDF_Label &object) {
        const QString name = ::objectName(object);
        // Unnamed objects are left out, so this list can be shorter than objectTags() and the two
        // cannot be matched by position.
        if (!name.isEmpty())
            names.append(name);
    });
    return names;
}

QVector<int> ActiveDocument::objectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) { tags.append(object.Tag()); });
    return tags;
}

QVector<int> ActiveDocument::prototypeObjectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) {
        if (isTopLevelObject(object) && isPrototypeObject(object))
            tags.append(object.Tag());
    });
    return tags;
}

QString ActiveDocument::findFreeName(const QString &base)
{
    // The index is brought up to date first, so names given since the last lookup count as taken.
    m_names.refresh(m_document);
    return m_names.freeName(base);
}

TDF_Label ActiveDocument::findObjectByName(const QString &name)
{
    m_names.refresh(m_document);
    return objectLabel(rootLabel(), m_names.newestTag(name));
}
