#include "support/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

// glibc's own allocator under its internal names: the C-library entry points below count and
// forward to these, so that allocations made by C code (SDL, FreeType, fontconfig, the physics
// library) are counted as well as operator new.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<int> g_traceScopes{0};
thread_local bool t_tracing = false;  // the trace's own work must not trace itself

void Counted(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_traceScopes.load(std::memory_order_relaxed) == 0 || t_tracing) return;
  t_tracing = true;
  void* frames[48];
  const int n = backtrace(frames, 48);
  char line[48];
  const int len = std::snprintf(line, sizeof line, "alloc %zu\n", size);
  if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(len));
  // Skips this function and the allocation entry point.
  if (n > 2) backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
  t_tracing = false;
}
}  // namespace

namespace bench {
uint64_t AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

AllocationTrace::AllocationTrace() {
  if (!std::getenv("SPINRACE_ALLOC_TRACE")) return;
  // The first backtrace loads the unwinder, which allocates: done here, outside the count.
  void* warm[1];
  backtrace(warm, 1);
  g_traceScopes.fetch_add(1, std::memory_order_relaxed);
  armed_ = true;
}
AllocationTrace::~AllocationTrace() {
  if (armed_) g_traceScopes.fetch_sub(1, std::memory_order_relaxed);
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
  Counted(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Counted(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Counted(size);
  return __libc_realloc(p, size);
}
void free(void* p) {
  __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
  Counted(size);
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  Counted(size);
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  Counted(size);
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

// operator new goes through the counted malloc above, so it is not counted a second time here.
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
