#pragma once
// The undo transactions of the command facade: commands, command lines and macro runs
// bracket their changes of the active document in one undo step, nested calls inside the
// outermost, and a call that reaches the geometry kernel is taken back alone when it fails.

#include <QString>

#include <functional>
#include <utility>

#include <TDocStd_Document.hxx>

#include "editor/core/calltransactions.h"

class ActiveDocument;

class CommandTransactions
{
public:
    explicit CommandTransactions(ActiveDocument &active) : m_active(active) {}
    CommandTransactions(const CommandTransactions &) = delete;
    CommandTransactions &operator=(const CommandTransactions &) = delete;

    // One undo transaction of the active document, as MacroAnalizer::openCommand tells.
    void openCommand();
    void commitCommand();
    void abortCommand();
    int commandDepth() const { return m_commandDepth; }
    // What a guarded call may do to the active document (MacroAnalizer::CallEffect).
    enum class CallEffect { None, Changes, AddsObjects };
    bool guardKernelCall(const std::function<void()> &call, CallEffect effect, QString *failure);

    // The active document is about to change: the levels of the calls are folded and a run
    // leaves it (see leaveRunDocument).
    void leaveDocument();
    // Commits the transaction of the running macro on the active document, which the run
    // is leaving.
    void leaveRunDocument();
    // Commits what an interactive command opened, never a transaction of the run the
    // command belongs to.
    void commitCommandSteps();
    // Undo (or redo) of the active document's last step, the calls' levels folded first.
    void undo(bool redo);

    // A command line under way (executeLine): transactions it opens are its own.
    class LineScope
    {
    public:
        explicit LineScope(CommandTransactions &transactions) : m_depth(transactions.m_lineDepth) { ++m_depth; }
        ~LineScope() { --m_depth; }
        LineScope(const LineScope &) = delete;
        LineScope &operator=(const LineScope &) = delete;

    private:
        int &m_depth;
    };
    // A macro run belongs to no command line, even when a line started it: it takes the
    // line depth out while it runs and gives it back after.
    int leaveLines() { return std::exchange(m_lineDepth, 0); }
    void returnToLines(int depth) { m_lineDepth = depth; }
    // A macro file run: the transaction its first changing call opens stays open for the
    // calls after it and is committed when the outermost run ends.
    void startRun() { ++m_runDepth; }
    void endRun();

private:
    bool guardAddingCall(const std::function<void()> &call, const Handle(TDocStd_Document) &document,
                         int issued, QString *failure);

    ActiveDocument &m_active;
    Handle(TDocStd_Document) m_transactionDocument;
    int m_commandDepth = 0;
    // Transactions opened outside any command line (a macro run, an edit of the view): a
    // command that ends inside them leaves them open, so the whole run stays one undo step.
    int m_outerDepth = 0;
    int m_lineDepth = 0; // nesting of executeLine
    int m_runDepth = 0;  // nesting of macro runs
    // The document on which the running macro keeps open the transaction its first
    // changing call opened; null when it keeps none.
    Handle(TDocStd_Document) m_runDocument;
    // The nested levels in which the guarded calls of a run are held.
    CallTransactions m_calls;
};
