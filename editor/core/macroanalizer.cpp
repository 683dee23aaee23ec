#include "editor/core/macroanalizer.h"

#include "editor/core/editorframe.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "common/history.h"

#include <QMessageBox>

#include <TDF_ChildIterator.hxx>

namespace {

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

MacroAnalizer::MacroAnalizer(QObject *parent) : QObject(parent) {}

void MacroAnalizer::setFrame(EditorFrame *frame) { m_frame = frame; }
EditorFrame *MacroAnalizer::frame() const { return m_frame; }

void MacroAnalizer::setActiveDocument(const Handle(TDocStd_Document) &document, DocumentCommon *window)
{
    m_document = document;
    m_window = document.IsNull() ? nullptr : window;
}

void MacroAnalizer::warnNoDocument()
{
    QMessageBox::warning(m_frame ? m_frame->frameWidget() : nullptr,
                         QStringLiteral("Ошибка при выполнении команды."),
                         QStringLiteral("Нет ни одного активного документа. Для начала необходимо создать документ. "
                                        "Меню Файл -> Новый проект"),
                         QMessageBox::Ok);
}

bool MacroAnalizer::hasActiveDocument()
{
    if (!m_document.IsNull())
        return true;
    warnNoDocument();
    return false;
}

DocumentCommon *MacroAnalizer::activeDocumentWindow()
{
    if (m_document.IsNull())
        warnNoDocument();
    return m_window;
}

Handle(TDocStd_Document) MacroAnalizer::activeDocument() const
{
    return m_document;
}

TDF_Label MacroAnalizer::rootLabel() const
{
    return m_document.IsNull() ? TDF_Label() : m_document->Main();
}

void MacroAnalizer::openCommand()
{
    if (m_commandDepth > 0) {
        ++m_commandDepth;
        return;
    }
    if (!hasActiveDocument())
        return;
    m_transactionDocument = m_document;
    m_transactionDocument->NewCommand();
    m_commandDepth = 1;
}

void MacroAnalizer::commitCommand()
{
    if (m_commandDepth > 1) {
        --m_commandDepth;
        return;
    }
    if (m_commandDepth == 1) {
        m_commandDepth = 0;
        Handle(TDocStd_Document) document = m_transactionDocument;
        m_transactionDocument.Nullify();
        if (document->HasOpenCommand())
            document->CommitCommand();
        return;
    }
    // Nothing opened through the facade: commit what the active document may hold open.
    if (hasActiveDocument() && m_document->HasOpenCommand())
        m_document->CommitCommand();
}

void MacroAnalizer::abortCommand()
{
    Handle(TDocStd_Document) document = m_commandDepth > 0 ? m_transactionDocument : m_document;
    m_commandDepth = 0;
    m_transactionDocument.Nullify();
    if (!document.IsNull() && document->HasOpenCommand())
        document->AbortCommand();
}

int MacroAnalizer::commandDepth() const
{
    return m_commandDepth;
}

void MacroAnalizer::appendHistory(const QString &text)
{
    brv::logHistory(text);
    if (m_frame)
        m_frame->appendHistory(text);
}

void MacroAnalizer::setPrompt(const QString &text)
{
    if (m_frame)
        m_frame->setCommandPrompt(text);
}

void MacroAnalizer::showStatusMessage(const QString &text)
{
    if (m_frame)
        m_frame->showStatusMessage(text);
}

void MacroAnalizer::clear()
{
    if (m_frame)
        m_frame->clearHistory();
}

int MacroAnalizer::lastObjectTag() const
{
    int tag = 0;
    forEachObject(rootLabel(), [&tag](const TDF_Label &object) { tag = object.Tag(); });
    return tag;
}

QStringList MacroAnalizer::objectNames() const
{
    QStringList names;
    forEachObject(rootLabel(), [&names](const TDF_Label &object) {
        const QString name = ::objectName(object);
        if (!name.isEmpty())
            names.append(name);
    });
    return names;
}

QVector<int> MacroAnalizer::objectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) { tags.append(object.Tag()); });
    return tags;
}

QVector<int> MacroAnalizer::prototypeObjectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) {
        if (isTopLevelObject(object) && isPrototypeObject(object))
            tags.append(object.Tag());
    });
    return tags;
}

QString MacroAnalizer::findFreeName(const QString &base) const
{
    const QStringList candidates = objectNames().filter(base, Qt::CaseSensitive);
    QString name = base;
    for (int counter = 1; candidates.contains(name, Qt::CaseSensitive); ++counter)
        name = base + QString::number(counter);
    return name;
}
