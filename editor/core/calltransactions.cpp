#include "editor/core/calltransactions.h"

#include "editor/core/objectlayout.h"

#include <algorithm>

int CallTransactions::issued() const
{
    return std::max(0, issuedObjectTag(m_document->Main()));
}

CallTransactions::Call CallTransactions::open(const Handle(TDocStd_Document) &document)
{
    if (document != m_document && !m_levels.empty())
        fold();
    if (document != m_document) {
        m_document = document;
        m_issued = issued();
    }
    // What was written since the last level was opened or merged (objects of the calls that
    // only add objects) joins the newest level now.
    const int now = issued();
    if (!m_levels.empty() && !m_levels.back().running) {
        m_levels.back().weight += std::max(0, now - m_issued);
        // The objects may make it weigh as much as the level below it.
        carry();
    }
    document->OpenCommand();
    Level level;
    level.issued = now;
    m_levels.push_back(level);
    m_issued = now;
    Call call;
    call.index = m_levels.size() - 1;
    call.generation = m_generation;
    call.opened = true;
    return call;
}

bool CallTransactions::isOpen(const Call &call) const
{
    return call.opened && call.generation == m_generation && call.index < m_levels.size()
           && m_levels[call.index].running && !m_document.IsNull() && m_document->HasOpenCommand();
}

void CallTransactions::keep(const Call &call)
{
    if (!isOpen(call))
        return;
    // The levels of the calls nested in this one join its own.
    while (m_levels.size() > call.index + 1) {
        m_document->CommitCommand();
        m_levels.pop_back();
    }
    Level &level = m_levels.back();
    const int now = issued();
    level.running = false;
    level.weight = 1 + std::max(0, now - level.issued);
    m_issued = now;
    carry();
}

void CallTransactions::carry()
{
    // The level below a running call's is that call's own: the levels above it join it when
    // it ends.
    while (m_levels.size() >= 2 && !m_levels.back().running && !m_levels[m_levels.size() - 2].running
           && m_levels.back().weight >= m_levels[m_levels.size() - 2].weight) {
        m_document->CommitCommand();
        const long weight = m_levels.back().weight;
        m_levels.pop_back();
        m_levels.back().weight += weight;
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
    m_issued = issued();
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
