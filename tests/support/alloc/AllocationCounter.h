#pragma once

#include <cstdint>

namespace velmar::test {

// Counts the global operator new calls (single and array, throwing and
// nothrow) made on the thread that created it, while it lives. Linking
// this replaces operator new and delete for the whole program; they
// forward to malloc and free, which the sanitizers watch, so the counting
// binary runs under them too. Counters do not nest.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  int64_t count() const;
  // Counting stops until resume (the counter's own bookkeeping, say).
  void pause();
  void resume();
};

}  // namespace velmar::test
