#pragma once
// Counts heap allocations, through operator new and the C library's malloc family alike, so that
// benchmarks can prove that steady-state frames allocate nothing.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();

// While one is alive and SPINRACE_ALLOC_TRACE is set in the environment, every allocation prints
// "alloc <size>" and its call stack to stderr (addresses as binary(+offset); `addr2line -f -C -e
// <binary> <offset>...` names them). Put one around a measured loop to find what still allocates.
class AllocationTrace {
 public:
  AllocationTrace();
  ~AllocationTrace();
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;

 private:
  bool armed_ = false;
};
}  // namespace bench
