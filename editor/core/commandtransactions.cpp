#include "editor/core/commandtransactions.h"

#include "editor/core/activedocument.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/objectlayout.h"

#include <TDF_Data.hxx>

void CommandTransactions::openCommand()
{
    if (m_lineDepth == 0 && (m_commandDepth > 0 || !m_active.document().IsNull()))
        ++m_outerDepth;
    if (m_commandDepth > 0) {
        ++m_commandDepth;
        return;
    }
    if (!m_active.hasDocument())
        return;
    m_transactionDocument = m_active.document();
    m_transactionDocument->NewCommand();
    m_commandDepth = 1;
}

void CommandTransactions::commitCommand()
{
    if (m_lineDepth == 0 && m_outerDepth > 0)
        --m_outerDepth;
    if (m_commandDepth > 1) {
        --m_commandDepth;
        return;
    }
    if (m_commandDepth == 1) {
        m_commandDepth = 0;
        Handle(TDocStd_Document) document = m_transactionDocument;
        m_transactionDocument.Nullify();
        m_calls.fold();
        if (document->HasOpenCommand())
            document->CommitCommand();
        return;
    }
    // Nothing opened through the facade: commit what the active document may hold open.
    m_calls.fold();
    if (m_active.hasDocument() && m_active.document()->HasOpenCommand())
        m_active.document()->CommitCommand();
}

void CommandTransactions::abortCommand()
{
    Handle(TDocStd_Document) document = m_commandDepth > 0 ? m_transactionDocument : m_active.document();
    m_commandDepth = 0;
    m_outerDepth = 0;
    m_transactionDocument.Nullify();
    m_calls.abortAll();
    if (!document.IsNull() && document->HasOpenCommand())
        document->AbortCommand();
    m_active.names().invalidate();
}

bool CommandTransactions::guardKernelCall(const std::function<void()> &call, CallEffect effect, QString *failure)
{
    const Handle(TDocStd_Document) document = effect != CallEffect::None ? m_active.document() : Handle(TDocStd_Document)();
    // A call nested in one that only adds objects (a script callback reached while its
    // arguments are read) may change the document as any call may.
    const DocumentChangesAllowed allowed(m_active.document().IsNull() ? TDF_Label() : m_active.document()->Main());
    // Committing a transaction walks every object label of the document, so a call that
    // only adds objects takes no nested one of its own: the open transaction records
    // what it writes, and a failure takes back the objects it made (see NewObjectWrite).
    const int issued = document.IsNull() ? -1 : issuedObjectTag(document->Main());
    if (effect == CallEffect::AddsObjects && issued >= 0 && document->HasOpenCommand()
        && document->IsNestedTransactionMode())
        return guardAddingCall(call, document, issued, failure);
    // Inside an open transaction of the active document a nested one holds just this
    // call (kept open after it with those of the calls before it, see CallTransactions);
    // without one the call is a command of its own.
    const bool nested = !document.IsNull() && document->HasOpenCommand() && document->IsNestedTransactionMode();
    const bool own = !document.IsNull() && !document->HasOpenCommand() && m_commandDepth == 0;
    const int commandDepth = m_commandDepth;
    const int outerDepth = m_outerDepth;
    const Handle(TDocStd_Document) transactionDocument = m_transactionDocument;
    CallTransactions::Call level;
    if (nested)
        level = m_calls.open(document);
    else if (own)
        openCommand();
    QString text;
    try {
        call();
    } catch (...) {
        text = currentFailureText();
    }
    if (text.isEmpty()) {
        if (nested)
            m_calls.keep(level);
        else if (own && m_runDepth > 0 && m_commandDepth == 1 && m_transactionDocument == document)
            m_runDocument = document; // the calls after it nest in it, the run commits it
        else if (own)
            commitCommand();
        return true;
    }
    if (nested) {
        m_calls.abort(level);
        m_commandDepth = commandDepth;
        m_outerDepth = outerDepth;
        m_transactionDocument = transactionDocument;
        m_active.names().invalidate();
    } else if (own) {
        abortCommand();
    }
    if (failure)
        *failure = text;
    return false;
}

// The document refuses every change while the call runs but the writing of a new object,
// so the objects made after issued are all the call changed.
bool CommandTransactions::guardAddingCall(const std::function<void()> &call, const Handle(TDocStd_Document) &document,
                                    int issued, QString *failure)
{
    const Handle(TDF_Data) data = document->GetData();
    data->AllowModification(Standard_False);
    QString text;
    try {
        call();
    } catch (...) {
        text = currentFailureText();
    }
    data->AllowModification(Standard_True);
    if (text.isEmpty())
        return true;
    takeBackObjectsAfter(document->Main(), issued);
    m_active.names().invalidate();
    if (failure)
        *failure = text;
    return false;
}

// A run that goes on without the active document (another one becomes active, or it
// closes) commits what it did to it now, while it is open, as one undo step; its calls on
// the next document open a transaction there.
void CommandTransactions::leaveRunDocument()
{
    m_runDocument.Nullify();
    if (m_runDepth == 0 || m_lineDepth != 0 || m_commandDepth == 0 || m_commandDepth != m_outerDepth
        || m_transactionDocument != m_active.document())
        return;
    while (m_commandDepth > 0)
        commitCommand();
}

void CommandTransactions::leaveDocument()
{
    m_calls.fold();
    leaveRunDocument();
}

void CommandTransactions::commitCommandSteps()
{
    // Commits what the command opened (a spline keeps its transaction open while the
    // points are picked), never a transaction of the run the command belongs to.
    if (m_commandDepth == 0) {
        commitCommand();
        return;
    }
    while (m_commandDepth > m_outerDepth)
        commitCommand();
}

void CommandTransactions::undo(bool redo)
{
    m_calls.fold();
    if (redo)
        m_active.document()->Redo();
    else
        m_active.document()->Undo();
    m_active.document()->CommitCommand();
}

void CommandTransactions::endRun()
{
    if (--m_runDepth == 0)
        m_calls.fold(); // the calls' levels do not outlive the run
    if (m_runDepth == 0 && !m_runDocument.IsNull()) {
        const Handle(TDocStd_Document) held = std::exchange(m_runDocument, Handle(TDocStd_Document)());
        if (m_commandDepth == 1 && m_transactionDocument == held)
            commitCommand();
    }
}
