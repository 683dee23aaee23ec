#pragma once
// The faces of the objects about to be shown are meshed together, on every processor, before
// the viewer shows them. The viewer meshes each object's faces for picking when it shows it,
// one object after another, with the deflection it works out from the object's size; a
// document of twenty thousand bodies waited most of its opening for that. Here the same
// meshes are made first, with the same deflection and angle (the viewer then finds each body
// meshed and goes on), the bodies that share faces or edges in one task so that no two tasks
// write into one edge.

#include "editor/core/flatset.h"

#include <Prs3d_Drawer.hxx>
#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

#include <atomic>
#include <vector>

// The shapes of the objects under root that are shown (their presentation says so).
std::vector<TopoDS_Shape> shownShapes(const TDF_Label &root);

// The deflections the viewer works out for bodies from their size (their exact bounding box),
// by body and deviation coefficient, as meshForPicking worked them out (a body's deflection
// depends on nothing else, whichever viewer shows it). While a set is in use
// (KnownDeflections::Use), the bodies' presentations take their deflection from it instead of
// working it out again for their lines and for their picking.
class KnownDeflections
{
public:
    void add(const TopoDS_Shape &shape, double coefficient, double deflection);
    // The deflection of the shape (the same shape in the same place) under that coefficient.
    bool find(const TopoDS_Shape &shape, double coefficient, double *deflection) const;
    bool empty() const { return m_entries.empty(); }

    // The set in use while it lives (one at a time, on the main thread).
    class Use
    {
    public:
        explicit Use(const KnownDeflections &known);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        const KnownDeflections *m_before;
    };
    // The set in use, or null.
    static const KnownDeflections *inUse();

private:
    struct Entry
    {
        TopoDS_Shape shape;
        double coefficient;
        double deflection;
        int next; // the next entry of the same topology, -1 for none
    };
    std::vector<Entry> m_entries;
    FlatMap<int> m_first; // by the address of the topology
};

// The threads the bodies a macro run showed are meshed on: on every processor (fifteen) ten
// thousand boxes took half as much processor time again as on three (page faults, and the
// kernel's counters every thread shares) for an eighth less waiting.
constexpr int meshingThreadsOfARun = 3;

// Meshes every shape not meshed yet as the viewer would for picking it under the drawer (the
// viewer's default one, to which each shown object's own drawer is linked), on the given
// number of threads or, with 0, on every processor (a document opened: its user waits for
// it). The deflections worked out are added to known when given. Once stop (when given) is
// set, the meshing ends soon, leaving the shapes meshed in part: they are to be given up (an
// opening stopped).
void meshForPicking(const std::vector<TopoDS_Shape> &shapes, const Handle(Prs3d_Drawer) &drawer,
                    KnownDeflections *known = nullptr, int threads = 0, const std::atomic<bool> *stop = nullptr);
