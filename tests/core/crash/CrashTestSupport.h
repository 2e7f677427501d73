/*
 * Shared helpers for the crash tests: fixed report inputs, listings of the crash folder, polling,
 * and a session environment that is harmless to the test process. Listings are sorted and treat a
 * missing folder as empty, so tests can compare whole vectors and check that nothing was written.
 * TestEnvironment hands CrashSession callbacks that read its fields at call time, which lets a
 * test change the folder or connection after construction.
 */
#pragma once

#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "core/CrashReportBuilder.h"
#include "app/CrashSession.h"

namespace velmar::crashtest {

namespace fs = std::filesystem;

// Local time is UTC while alive, so that times print the same everywhere.
class ScopedUtc {
 public:
  ScopedUtc() {
    const char* old = std::getenv("TZ");
    // Copied before setenv can invalidate the pointer. The flag keeps an unset TZ apart from one
    // set to an empty text, so the destructor restores either exactly.
    if (old != nullptr) previous_ = old, hadPrevious_ = true;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; not every local time function reads it again by
    // itself.
    tzset();
  }
  ~ScopedUtc() {
    if (hadPrevious_) {
      setenv("TZ", previous_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// Every source answers a fixed value.
inline CrashReportSources fixedSources() {
  CrashReportSources s;
  s.now = [] { return static_cast<std::time_t>(1797855282); };  // Mon Dec 21 12:14:42 UTC 2026
  s.nowMillis = [] { return int64_t{1797855282000}; };
  // 125900 ms before now, an uptime of 2 minutes and 5.9 seconds, so a report that rounds up
  // instead of cutting would differ.
  s.startMillis = 1797855282000 - 125900;
  s.osName = [] { return std::string("Linux"); };
  s.osVersion = [] { return std::string("6.1.0"); };
  s.architecture = [] { return std::string("x86_64"); };
  s.runtimeVersion = [] { return std::string("libstdc++ 20230528"); };
  s.platform = [] { return std::optional<std::string>("Desktop"); };
  s.hardwareInfo = [] { return std::optional<std::string>(); };
  CrashReportSources::Settings settings;
  settings.deviceId = [] { return std::string("dev-1234"); };
  settings.characterName = [] { return std::string("Aldric"); };
  settings.landscapeMode = [] { return true; };
  settings.landscapeHudMirrored = [] { return false; };
  settings.zoomPercent = [] { return 150; };
  settings.tileSize = [] { return 64; };
  settings.viewWidthTiles = [] { return 29; };
  settings.viewHeightTiles = [] { return 21; };
  settings.language = [] { return std::string("pt"); };
  s.settings = settings;
  s.screen = [] { return CrashReportSources::Screen{1468, 918, 2936, 1836}; };
  s.display = [] { return CrashReportSources::Display{2.0f, 326.0f, 326.0f}; };
  s.fullscreen = [] { return false; };
  s.glSummary = [] { return std::optional<std::string>(); };
  s.memory = [] {
    // The first value is 6 MiB less one byte: whole-number division by 1048576 gives 5, while
    // rounding would give 6.
    return CrashReportSources::Memory{int64_t{5} * 1048576 + 1048575, int64_t{2048} * 1048576, int64_t{300} * 1048576};
  };
  s.frames = [] { return CrashReportSources::Frames{7550, 60}; };
  return s;
}

// Splits at newlines and keeps empty lines between them. A final newline adds no extra entry:
// "a\n\nb\n" gives "a", "" and "b".
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

using test::readFile;
using test::writeFile;

inline std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms don't throw. A missing folder sets `ec` and ends the loop before its
  // first pass.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting is what makes comparisons with a fixed list work.
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> namesWithPrefix(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& name : namesIn(folder)) {
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

// Polls on the calling thread, about every 5 ms. The condition is tried once more after the
// deadline, so it runs at least once even with a limit of zero.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

// A session that writes into `folder`, has no connection unless given one,
// and counts exits instead of ending the process.
struct TestEnvironment {
  fs::path folder;
  // Atomic because failures on two threads can end the process at the same time.
  std::atomic<int> exits{0};
  GameClient* connection = nullptr;

  // The callbacks capture `this`, so this object must stay in place and outlive any session made
  // from it.
  CrashSession::Environment make() {
    CrashSession::Environment env;
    env.crashDirectory = [this] { return folder; };
    env.gameConnection = [this] { return connection; };
    // Returns to the caller, unlike a real exit, so the code after handleCrash still runs and can
    // check the count.
    env.endProcess = [this] { ++exits; };
    env.deferredDelayMs = 10;
    return env;
  }
};

}  // namespace velmar::crashtest
