#include "editor/core/calltransactions.h"

CallTransactions::Call CallTransactions::open(const Handle(TDocStd_Document) &document)
{
    if (document != m_document && !m_levels.empty())
        fold();
    m_document = document;
    document->OpenCommand();
    m_levels.push_back(0);
    Call call;
    call.index = m_levels.size() - 1;
    call.generation = m_generation;
    call.opened = true;
    return call;
}

bool CallTransactions::isOpen(const Call &call) const
{
    return call.opened && call.generation == m_generation && call.index < m_levels.size()
           && m_levels[call.index] == 0 && !m_document.IsNull() && m_document->HasOpenCommand();
}

void CallTransactions::keep(const Call &call)
{
    if (!isOpen(call))
        return;
    while (m_levels.size() > call.index + 1) {
        m_document->CommitCommand();
        m_levels.pop_back();
    }
    m_levels.back() = 1;
    // The level below a running call's is that call's own: the levels above it join it
    // when it ends.
    while (m_levels.size() >= 2 && m_levels[m_levels.size() - 2] != 0
           && m_levels.back() >= m_levels[m_levels.size() - 2]) {
        m_document->CommitCommand();
        const int calls = m_levels.back();
        m_levels.pop_back();
        m_levels.back() += calls;
    }
}

void CallTransactions::abort(const Call &call)
{
    if (!isOpen(call))
        return;
    while (m_levels.size() > call.index) {
        m_document->AbortCommand();
        m_levels.pop_back();
    }
}

void CallTransactions::fold()
{
    for (std::size_t i = m_levels.size(); i > 0 && !m_document.IsNull() && m_document->HasOpenCommand(); --i)
        m_document->CommitCommand();
    forget();
}

void CallTransactions::abortAll()
{
    for (std::size_t i = m_levels.size(); i > 0 && !m_document.IsNull() && m_document->HasOpenCommand(); --i)
        m_document->AbortCommand();
    forget();
}

void CallTransactions::forget()
{
    m_levels.clear();
    m_document.Nullify();
    ++m_generation;
}
