#pragma once
// Counts heap allocations made through global operator new, so benchmarks can prove that
// steady-state frames allocate nothing.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
