#pragma once
// Long calls of the geometry kernel that the user can stop. Some of the kernel's
// algorithms look at a progress indicator and end when it asks them to (the Booleans);
// others never do in the loops where they can spend hours (the fillet's and the chamfer's
// approximation of a blend surface, which walks on for more than half an hour on some
// bodies a cylinder crosses). So the call runs on a worker thread, on its own copy of the
// shapes, while the main thread looks at the program's events every tenth of a second:
// Escape (or a termination signal of a batch run) stops it. An algorithm that looks at the
// indicator ends at once; one that does not is left to finish on its own thread, touching
// nothing but its copies, and its result is dropped. The program ends without waiting for
// such a thread. The kernel's fillet keeps state outside its objects (two run side by side
// go wrong), so while such a thread runs, no other call starts: it is refused as stopped.

#include <QString>

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <atomic>
#include <functional>

namespace kernelstop {

// Makes a shape from the copies it was given; the range is the stop indicator's.
using Work = std::function<TopoDS_Shape(const Message_ProgressRange &range)>;

// Runs the work and hands back its shape. When the user stopped it, hands back a null
// shape and sets *stopped to the reason; an exception the work raised is raised again
// here (as a Standard_Failure with its text). While a call left behind still runs, the
// work does not start and *stopped says why. The work must touch no document and no
// shape the program still uses: give it copies (copyForWork).
// An algorithm that keeps no state outside its objects (the Booleans) may run beside a
// call left behind.
enum class Beside { Refused, Allowed };
TopoDS_Shape run(const Work &work, QString *stopped, Beside beside = Beside::Refused);

// A copy of the shape that shares no geometry with it, for the work of run().
TopoDS_Shape copyForWork(const TopoDS_Shape &shape);

// Copies for the work of run() that its result shares again with the shapes they were made
// of. Each copy has topology of its own (the meshes and tolerances the program writes into
// its shapes never reach the work, nor what the work writes into its copies the program's
// shapes) over the same geometry, which neither side changes. sharedBack() gives the work's
// result with every part it took over unchanged from a copy as the part of the shape copied,
// as the kernel's own result shares them: a run of many Booleans on one body then keeps the
// parts each step changed, not a whole body for each step. The work must leave the parts of
// its copies as they are (a Boolean's non-destructive mode).
class SharedCopies
{
public:
    TopoDS_Shape copy(const TopoDS_Shape &shape);
    TopoDS_Shape sharedBack(const TopoDS_Shape &result) const;

    // A part by its own topology, without the location or orientation it has where it is.
    using Parts = NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher>;

private:
    Parts m_copies;    // each part copied, its copy
    Parts m_originals; // each copy, the part it was copied from
};

// What looks at the events while a call runs (set by the script engine, which holds the
// user's input back and takes Escape as a stop): returns why the call is to stop, or an
// empty text. ended() is told when the call ended, stopped or not.
struct EventLook
{
    std::function<QString()> look;
    std::function<void()> ended;
};
void setEventLook(const EventLook &look);

// Work the caller cannot leave behind (it uses what the caller holds: a document being read
// on a thread of its own), waited for while the events are looked at as during run(). The
// events are looked at once before the work starts: a stop asked already starts nothing.
// When the user stops it, stop() is called once (the work is to end soon, through the
// indicator it was given) and its end is still waited for. Hands back why it was stopped,
// or an empty text. Off the main thread the work is only waited for.
QString waitLooking(const std::function<void()> &start, const std::function<bool(unsigned long ms)> &endedWithin,
                    const std::function<void()> &stop);

// Asks the kernel's algorithms that look at it to end once stop is set.
class StopIndicator : public Message_ProgressIndicator
{
public:
    std::atomic<bool> stop{false};
    Standard_Boolean UserBreak() override { return stop.load(); }
    void Show(const Message_ProgressScope &, const Standard_Boolean) override {}
};

// An indicator of its own (for one task of several: an indicator's progress is counted by one
// at a time) that asks to end when the shared stop is set.
class FollowingStop : public Message_ProgressIndicator
{
public:
    explicit FollowingStop(const std::atomic<bool> &stop) : m_stop(stop) {}
    Standard_Boolean UserBreak() override { return m_stop.load(); }
    void Show(const Message_ProgressScope &, const Standard_Boolean) override {}

private:
    const std::atomic<bool> &m_stop;
};

// Work the caller cannot leave behind, on a thread of its own waited for as waitLooking waits:
// when the user stops it, the indicator's stop is set (the work is to look at it and end soon)
// and its end is still waited for. The thread bears the name in the program's list of threads
// (a look from outside sees what the program does) and has a stack of stackBytes (0: the
// system's default). Hands back why it was stopped, or an empty text.
QString runLooking(const char *name, qint64 stackBytes, const Handle(StopIndicator) &indicator,
                   const std::function<void()> &work);

// Calls left to end on their own, still running (for tests and the program's end).
int abandonedCalls();
// Calls whose end the main thread waits for now, looking at the events (for tests, which
// press Escape while one runs).
int callsUnderWay();

} // namespace kernelstop
