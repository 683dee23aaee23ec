/*
 * Holds back the display and update of presentations while a Run and a Change are both open, then
 * carries them out together. display() and update() either act at once or queue the label through
 * hold(), which keeps one entry per label; cancel() takes an entry out again. flush() empties the
 * queue, meshes the held bodies viewer by viewer and then shows them. The two depths and the queue
 * are state common to all callers, and the end of the outermost Run flushes.
 */
#include "editor/core/deferredpresentations.h"

#include "editor/core/shownmeshes.h"

#include <QHash>

#include <AIS_InteractiveContext.hxx>
#include <TNaming_NamedShape.hxx>
#include <TPrsStd_AISViewer.hxx>

#include <vector>

namespace deferredpresentations {

namespace {

enum class Kind { Update, Display };

struct Held
{
    TDF_Label label;
    Kind kind;
};

int runDepth = 0;
int changeDepth = 0;
std::vector<Held> held;

bool holding() { return runDepth > 0 && changeDepth > 0; }

// A label keeps its first place in the queue, and Display outranks Update: update, display, update
// on one label leaves a single Display entry.
void hold(const TDF_Label &label, Kind kind)
{
    for (Held &entry : held) {
        if (entry.label == label) {
            if (kind == Kind::Display)
                entry.kind = Kind::Display;
            return;
        }
    }
    held.push_back({label, kind});
}

} // namespace

Run::Run() { ++runDepth; }

Run::~Run()
{
    // The depth drops first, so holding() is already false while the flush runs.
    if (--runDepth == 0)
        flush();
}

Change::Change() { ++changeDepth; }

Change::~Change() { --changeDepth; }

void display(const Handle(TPrsStd_AISPresentation) &presentation)
{
    if (presentation.IsNull())
        return;
    Handle(TPrsStd_AISViewer) viewer;
    if (!TPrsStd_AISViewer::Find(presentation->Label(), viewer))
        return;
    if (holding())
        hold(presentation->Label(), Kind::Display);
    else
        presentation->Display(Standard_True);
}

void update(const Handle(TPrsStd_AISPresentation) &presentation)
{
    if (presentation.IsNull())
        return;
    if (holding())
        hold(presentation->Label(), Kind::Update);
    else
        presentation->Update();
}

void cancel(const TDF_Label &object)
{
    // hold() never queues a label twice, so the first match is the only one; a held update is
    // dropped as well.
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->label == object) {
            held.erase(it);
            return;
        }
    }
}

void flush()
{
    // Showing an object runs no script, but take the list first all the same.
    std::vector<Held> pending;
    pending.swap(held);
    // The bodies held are meshed for picking together first (each viewer's own).
    QHash<AIS_InteractiveContext *, std::vector<TopoDS_Shape>> shapes;
    QHash<AIS_InteractiveContext *, Handle(AIS_InteractiveContext)> contexts;
    // Entries skipped here only miss the joint meshing; the second loop still looks at them.
    for (const Held &entry : pending) {
        Handle(TPrsStd_AISViewer) viewer;
        Handle(TNaming_NamedShape) named;
        if (entry.label.IsNull() || !TPrsStd_AISViewer::Find(entry.label, viewer) || viewer->GetInteractiveContext().IsNull()
            || !entry.label.FindAttribute(TNaming_NamedShape::GetID(), named) || named->IsEmpty())
            continue;
        const Handle(AIS_InteractiveContext) &context = viewer->GetInteractiveContext();
        contexts.insert(context.get(), context);
        shapes[context.get()].push_back(named->Get());
    }
    KnownDeflections deflections;
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it)
        meshForPicking(it.value(), contexts.value(it.key())->DefaultDrawer(), &deflections, meshingThreadsOfARun);
    const KnownDeflections::Use shownWith(deflections);
    for (const Held &entry : pending) {
        Handle(TPrsStd_AISPresentation) presentation;
        if (entry.label.IsNull() || !entry.label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
            continue;
        // Calls the presentation directly: display() and update() would queue it again if a Change
        // were still open.
        if (entry.kind == Kind::Display) {
            Handle(TPrsStd_AISViewer) viewer;
            if (TPrsStd_AISViewer::Find(entry.label, viewer))
                presentation->Display(Standard_True);
        } else {
            presentation->Update();
        }
    }
}

} // namespace deferredpresentations
