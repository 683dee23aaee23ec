#include "editor/core/kernelstop.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <Message_ProgressIndicator.hxx>

#include <QCoreApplication>
#include <QThread>
#include <Standard_Failure.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Iterator.hxx>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace kernelstop {

namespace {

// How often the main thread looks at the events while the kernel works.
const auto kLookEvery = std::chrono::milliseconds(100);
// How long an algorithm that looks at the indicator has to end once asked to.
const auto kEndWithin = std::chrono::milliseconds(300);

// What the worker and the caller share; the worker keeps it alive when it is left behind.
struct Call
{
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;
    bool failed = false;
    std::string failure;
    TopoDS_Shape result;
    Work work;
    Handle(StopIndicator) indicator = new StopIndicator;
};

EventLook &eventLook()
{
    static EventLook look;
    return look;
}

std::atomic<int> abandoned{0};
std::atomic<int> underWay{0};

// Counts a call while its caller waits for it.
struct UnderWay
{
    UnderWay() { ++underWay; }
    ~UnderWay() { --underWay; }
};

// The program's end does not wait for a call left behind: the static objects the kernel
// uses are not destroyed under it, the process ends with its status.
void endWithoutWaiting(int status, void *)
{
    if (abandoned.load() > 0) {
        std::fflush(nullptr);
        ::_exit(status);
    }
}

void work(const std::shared_ptr<Call> &call)
{
    TopoDS_Shape result;
    bool failed = false;
    std::string failure;
    try {
        result = call->work(call->indicator->Start());
    } catch (const Standard_Failure &error) {
        failed = true;
        failure = error.GetMessageString() ? error.GetMessageString() : "";
    } catch (...) {
        failed = true;
    }
    std::lock_guard<std::mutex> lock(call->mutex);
    call->result = result;
    call->failed = failed;
    call->failure = failure;
    call->done = true;
    call->doneSignal.notify_all();
}

using Parts = SharedCopies::Parts;

TopoDS_Shape bare(const TopoDS_Shape &part)
{
    return part.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD);
}

// A part made anew holds what the part it stands for says of itself.
void takeFlags(TopoDS_Shape &to, const TopoDS_Shape &from)
{
    to.Checked(from.Checked());
    to.Orientable(from.Orientable());
    to.Closed(from.Closed());
    to.Infinite(from.Infinite());
    to.Convex(from.Convex());
}

// The part with its parts, each copied once (a part several hold is held by their copies,
// as it is in the shape): the copy of a face or an edge keeps its geometry but not its mesh.
TopoDS_Shape copyPart(const TopoDS_Shape &part, Parts &copies, Parts &originals)
{
    const TopoDS_Shape own = bare(part);
    TopoDS_Shape copy;
    if (!copies.Find(own, copy)) {
        copy = own.EmptyCopied();
        BRep_Builder builder;
        for (TopoDS_Iterator it(own, Standard_False, Standard_False); it.More(); it.Next())
            builder.Add(copy, copyPart(it.Value(), copies, originals));
        takeFlags(copy, own);
        copies.Bind(own, copy);
        originals.Bind(copy, own);
    }
    return copy.Located(part.Location()).Oriented(part.Orientation());
}

// The parts copied that are nothing but their parts (a wire, a shell, a solid, a compound),
// by their first part: a part the work made again of the same parts is the one copied.
using Holders = std::unordered_multimap<const TopoDS_TShape *, TopoDS_Shape>;

bool onlyHoldsParts(TopAbs_ShapeEnum type)
{
    return type == TopAbs_WIRE || type == TopAbs_SHELL || type == TopAbs_SOLID || type == TopAbs_COMPSOLID
           || type == TopAbs_COMPOUND;
}

Holders holdersOf(const Parts &originals)
{
    Holders holders;
    for (Parts::Iterator it(originals); it.More(); it.Next()) {
        const TopoDS_Shape &original = it.Value();
        if (!onlyHoldsParts(original.ShapeType()))
            continue;
        TopoDS_Iterator first(original, Standard_False, Standard_False);
        if (first.More())
            holders.emplace(first.Value().TShape().get(), original);
    }
    return holders;
}

// The part copied that holds just these parts, in this order, as a part of the given kind.
TopoDS_Shape sameHolder(const TopoDS_Shape &own, const std::vector<TopoDS_Shape> &parts, const Holders &holders)
{
    if (parts.empty() || !onlyHoldsParts(own.ShapeType()))
        return TopoDS_Shape();
    const auto range = holders.equal_range(parts.front().TShape().get());
    for (auto candidate = range.first; candidate != range.second; ++candidate) {
        const TopoDS_Shape &original = candidate->second;
        if (original.ShapeType() != own.ShapeType() || original.NbChildren() != static_cast<int>(parts.size()))
            continue;
        std::size_t i = 0;
        TopoDS_Iterator it(original, Standard_False, Standard_False);
        for (; it.More() && it.Value().IsEqual(parts[i]); it.Next())
            ++i;
        if (!it.More())
            return original;
    }
    return TopoDS_Shape();
}

// The part of a result with every copied part in it as the part it was copied from; a part
// the work made that holds such parts is the part copied that holds the same ones, or is
// made again around them.
TopoDS_Shape partBack(const TopoDS_Shape &part, const Parts &originals, const Holders &holders, Parts &done)
{
    const TopoDS_Shape own = bare(part);
    TopoDS_Shape shared;
    if (!originals.Find(own, shared) && !done.Find(own, shared)) {
        std::vector<TopoDS_Shape> parts;
        bool changed = false;
        for (TopoDS_Iterator it(own, Standard_False, Standard_False); it.More(); it.Next()) {
            parts.push_back(partBack(it.Value(), originals, holders, done));
            changed = changed || !parts.back().IsEqual(it.Value());
        }
        shared = own;
        if (changed) {
            shared = sameHolder(own, parts, holders);
            if (shared.IsNull()) {
                shared = own.EmptyCopied();
                BRep_Builder builder;
                for (const TopoDS_Shape &inner : parts)
                    builder.Add(shared, inner);
                takeFlags(shared, own);
            }
        }
        done.Bind(own, shared);
    }
    return shared.Located(part.Location()).Oriented(part.Orientation());
}

} // namespace

TopoDS_Shape SharedCopies::copy(const TopoDS_Shape &shape)
{
    return shape.IsNull() ? shape : copyPart(shape, m_copies, m_originals);
}

TopoDS_Shape SharedCopies::sharedBack(const TopoDS_Shape &result) const
{
    if (result.IsNull())
        return result;
    Parts done;
    return partBack(result, m_originals, holdersOf(m_originals), done);
}

void setEventLook(const EventLook &look)
{
    eventLook() = look;
}

int abandonedCalls()
{
    return abandoned.load();
}

int callsUnderWay()
{
    return underWay.load();
}

QString waitLooking(const std::function<void()> &start, const std::function<bool(unsigned long ms)> &endedWithin,
                    const std::function<void()> &stop)
{
    // The application may be a core one (a test, a tool): its instance, not qApp, which
    // names a widget application.
    const QCoreApplication *application = QCoreApplication::instance();
    const EventLook look =
        application && QThread::currentThread() == application->thread() ? eventLook() : EventLook();
    const UnderWay counted;
    QString reason = look.look ? look.look() : QString();
    if (reason.isEmpty()) {
        start();
        const unsigned long every = static_cast<unsigned long>(kLookEvery.count());
        while (!endedWithin(every)) {
            if (!reason.isEmpty() || !look.look)
                continue;
            reason = look.look();
            if (!reason.isEmpty())
                stop();
        }
    }
    if (look.ended)
        look.ended();
    return reason;
}

QString runLooking(const char *name, qint64 stackBytes, const Handle(StopIndicator) &indicator,
                   const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    thread->setObjectName(QString::fromLatin1(name));
    if (stackBytes > 0)
        thread->setStackSize(uint(stackBytes));
    const QString stopped = waitLooking([thread] { thread->start(); },
                                        [thread](unsigned long ms) { return thread->wait(ms); },
                                        [&indicator] { indicator->stop = true; });
    delete thread;
    return stopped;
}

TopoDS_Shape copyForWork(const TopoDS_Shape &shape)
{
    return shape.IsNull() ? shape : BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
}

TopoDS_Shape run(const Work &what, QString *stopped, Beside beside)
{
    // The fillet's algorithm keeps state outside its objects: run beside a call left
    // behind, a second one fails or goes wrong. So no call starts before that one ended.
    if (beside == Beside::Refused && abandoned.load() > 0) {
        if (stopped)
            *stopped = QStringLiteral("ещё не завершилось построение, остановленное ранее: оно идёт в фоне. "
                                      "Новое построение будет возможно, когда оно закончится "
                                      "(или после перезапуска программы).");
        return TopoDS_Shape();
    }
    const UnderWay counted;
    auto call = std::make_shared<Call>();
    call->work = what;
    std::thread worker([call] { work(call); });
    const EventLook look = eventLook();
    QString reason;
    std::unique_lock<std::mutex> lock(call->mutex);
    while (!call->doneSignal.wait_for(lock, kLookEvery, [&] { return call->done; })) {
        lock.unlock();
        reason = look.look ? look.look() : QString();
        lock.lock();
        if (!reason.isEmpty()) {
            call->indicator->stop = true;
            call->doneSignal.wait_for(lock, kEndWithin, [&] { return call->done; });
            break;
        }
    }
    const bool done = call->done;
    lock.unlock();
    if (done) {
        worker.join();
    } else {
        static const bool registered = ::on_exit(endWithoutWaiting, nullptr) == 0;
        Q_UNUSED(registered);
        ++abandoned;
        // What the work holds (its copies, its result) goes when it ends.
        std::thread([call, worker = std::move(worker)]() mutable {
            worker.join();
            call.reset();
            --abandoned;
        }).detach();
    }
    if (look.ended)
        look.ended();
    if (!reason.isEmpty()) {
        if (stopped)
            *stopped = reason;
        return TopoDS_Shape();
    }
    if (call->failed)
        throw Standard_Failure(call->failure.c_str());
    return call->result;
}

} // namespace kernelstop
