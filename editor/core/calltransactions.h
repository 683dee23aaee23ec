#pragma once
// The nested transactions in which the changing calls of a macro run are taken back alone.
//
// A nested command of a framework document records its changes apart, and committing it
// merges that record into the one of the level below by first mapping every change the
// level below holds: a run whose calls each committed into the run's own level paid, at
// every call, for all the changes of the calls before it, so that a long run slowed with
// every object it made. Here a call's level is not merged into the run's at once: it stays
// open, holding the call, and levels join the level below them as a binary counter carries,
// once they weigh as much as it does. A level weighs one for each call it holds and one for
// each object made while it was the newest (the objects of the calls that only add objects
// are written without a level of their own, into the newest one). A merge then maps about
// as much as it adds, so a change is merged a few times in all (about the logarithm of the
// run's size), and the run stays one undo step: when the run's transaction is committed,
// the levels are folded into it first.

#include <Standard_Handle.hxx>
#include <TDocStd_Document.hxx>

#include <cstddef>
#include <vector>

class CallTransactions
{
public:
    // The level of one call, as open() hands it out.
    struct Call
    {
        std::size_t index = 0;
        unsigned long generation = 0;
        bool opened = false;
    };

    // Opens the nested level of a call on the document, inside its open transaction. Levels
    // still held on another document are folded into that one's transaction first.
    Call open(const Handle(TDocStd_Document) &document);
    // The call succeeded: the levels of the calls nested in it join its own, which is then
    // held with those of the calls before it.
    void keep(const Call &call);
    // The call failed: its level and those of the calls nested in it are aborted, which
    // takes back everything the call changed and nothing before it.
    void abort(const Call &call);

    // Commits every level held into the transaction below them (which stays open), or
    // aborts them all; after either, no level is held.
    void fold();
    void abortAll();

    // The number of nested levels open now (tests watch that it stays about the logarithm
    // of the calls).
    std::size_t depth() const { return m_levels.size(); }

private:
    struct Level
    {
        long weight = 0;
        bool running = true; // its call has not ended yet
        int issued = 0;      // the document's issued object tag when it was opened
    };

    bool isOpen(const Call &call) const;
    // Joins the newest level to the one below it while it weighs as much (neither running).
    void carry();
    int issued() const;
    void forget();

    Handle(TDocStd_Document) m_document;
    // Every nested level opened, bottom first.
    std::vector<Level> m_levels;
    // The document's issued object tag when a level was last opened or merged.
    int m_issued = 0;
    // Counts the times every level was folded or aborted from outside, so that a call whose
    // level went with them does not commit or abort another one.
    unsigned long m_generation = 0;
};
