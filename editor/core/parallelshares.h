#pragma once
// How many items each task of a parallel pass over many takes: a few tasks for every
// processor (so that a thousand bodies are not left to two or four tasks), no fewer items
// than least and no more than most.

#include <OSD_Parallel.hxx>
#include <OSD_ThreadPool.hxx>

#include <algorithm>
#include <cstddef>

inline std::size_t itemsPerTask(std::size_t count, std::size_t least, std::size_t most)
{
    const std::size_t processors = std::size_t(std::max(1, OSD_Parallel::NbLogicalProcessors()));
    return std::max(least, std::min(most, count / (4 * processors) + 1));
}

// Runs work(index) for every index from 0 to count - 1 on at most threads threads, the
// caller's among them, of the kernel's own pool (whose threads wait for the next pass
// asleep); on every processor when threads is 0.
template<typename Work>
void runOnThreads(int count, int threads, const Work &work)
{
    if (threads <= 0) {
        OSD_Parallel::For(0, count, work);
        return;
    }
    OSD_ThreadPool::Launcher launcher(*OSD_ThreadPool::DefaultPool(), threads);
    launcher.Perform(0, count, [&work](int, int index) { work(index); });
}

// Count items in shares of itemsPerTask(count, least, most) each, a task on every processor for
// each share.
class Shares
{
public:
    Shares(std::size_t count, std::size_t least, std::size_t most) : m_count(count), m_each(itemsPerTask(count, least, most)) {}

    std::size_t size() const { return (m_count + m_each - 1) / m_each; }

    // Runs work(share, first, last) for every share, its items first .. last - 1.
    template<typename Work>
    void run(const Work &work) const
    {
        runOn(0, work);
    }
    // The same on at most threads threads (runOnThreads).
    template<typename Work>
    void runOn(int threads, const Work &work) const
    {
        runOnThreads(int(size()), threads, [&](int share) {
            const std::size_t first = std::size_t(share) * m_each;
            work(std::size_t(share), first, std::min(m_count, first + m_each));
        });
    }

private:
    std::size_t m_count;
    std::size_t m_each;
};
