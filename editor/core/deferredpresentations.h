#pragma once

#include <TDF_Label.hxx>
#include <TPrsStd_AISPresentation.hxx>

// While a macro makes one modelling call after another, the objects those calls show are
// computed for the viewer once, when the run next does anything else (a query, a view, a
// message, a nested macro) or ends. Meshing a body again after each of many cuts costs
// more than the cuts themselves.
//
// A run opens a `Run`; each call that changes the document opens a `Change`. Only inside
// both are presentations held back; `flush` shows what was held, in the order it came.
namespace deferredpresentations {

class Run
{
public:
    Run();
    ~Run(); // the outermost run shows what is still held
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
};

class Change
{
public:
    Change();
    ~Change();
    Change(const Change &) = delete;
    Change &operator=(const Change &) = delete;
};

// Displays (updating the shown object from its shape first) now, or when the run flushes.
void display(const Handle(TPrsStd_AISPresentation) &presentation);
// Updates the shown object from its shape now, or when the run flushes.
void update(const Handle(TPrsStd_AISPresentation) &presentation);
// The object was hidden: a display still held for it must not show it again.
void cancel(const TDF_Label &object);
// Shows what is held. Objects erased meanwhile (no presentation left) are skipped.
void flush();

} // namespace deferredpresentations
