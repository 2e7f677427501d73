/*
 * Replaces the program's operator new and delete with versions over malloc and free that can
 * count. The flag and the total are per thread, so allocations on other threads leave a test's
 * figure alone. A counter object resets the total and switches the flag on; pause, resume and the
 * destructor change the flag but keep the total.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised: reading them allocates nothing.
thread_local bool counting = false;
thread_local int64_t allocations = 0;

void* allocate(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, which allocateOrThrow would take for exhausted memory, so an empty
  // request asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

// The attempt is counted before its outcome is known, so a failed allocation adds one too.
void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace velmar::test {

AllocationCounter::AllocationCounter() {
  allocations = 0;
  counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

int64_t AllocationCounter::count() const { return allocations; }

void AllocationCounter::pause() { counting = false; }

void AllocationCounter::resume() { counting = true; }

}  // namespace velmar::test
