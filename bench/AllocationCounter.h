#pragma once
// Counts heap allocations in a benchmark binary: the global allocation functions are replaced
// in AllocationCounter.cpp, which only benchmark programs link.

#include <cstdint>

namespace bench {

std::uint64_t Allocations();

}  // namespace bench
