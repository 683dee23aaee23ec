#pragma once
// How many items each task of a parallel pass over many takes: a few tasks for every
// processor (so that a thousand bodies are not left to two or four tasks), no fewer items
// than least and no more than most.

#include <OSD_Parallel.hxx>

#include <algorithm>
#include <cstddef>

inline std::size_t itemsPerTask(std::size_t count, std::size_t least, std::size_t most)
{
    const std::size_t processors = std::size_t(std::max(1, OSD_Parallel::NbLogicalProcessors()));
    return std::max(least, std::min(most, count / (4 * processors) + 1));
}
