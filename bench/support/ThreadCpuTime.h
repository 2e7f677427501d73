#pragma once

#include <cstdint>
#include <ctime>

namespace velmar::bench {

// CPU time of the calling thread in nanoseconds: what a benchmark's own
// ratios are taken from, so that other work on a busy machine does not
// count.
inline int64_t threadCpuNanos() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace velmar::bench
