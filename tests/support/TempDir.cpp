/*
 * Builds a folder name from the prefix, process id, a per-process counter and a random number, so
 * parallel test runs don't share one. The destructor ignores removal errors.
 */
#include "TempDir.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace velmar::test {

TempDir::TempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace velmar::test
