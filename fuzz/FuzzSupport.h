#pragma once

// Pieces the fuzz targets share: a log that drops everything (fuzzing logs
// millions of failures), a throw-away folder, and a headless application
// over such a folder for the code that asks the current application for its
// files, preferences or render-thread tasks.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/core/HeadlessApplication.h"
#include "framework/core/Log.h"
#include "framework/core/Preferences.h"

namespace fuzzsupport {

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

inline void silenceLog() { fw::Log::setSink(std::make_shared<QuietSink>()); }

// A folder of its own under the temporary folder, removed at exit.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("velmar-fuzz-" + name + "-" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A headless application, current for the life of the object, whose
// internal and local roots live in a scratch folder.
class FuzzApplication {
 public:
  explicit FuzzApplication(const std::string& name, fw::ApplicationType type = fw::ApplicationType::Desktop)
      : scratch_(name) {
    std::filesystem::create_directories(scratch_.path() / "internal");
    std::filesystem::create_directories(scratch_.path() / "local");
    fw::HeadlessConfig config;
    config.type = type;
    config.internalRoot = scratch_.path() / "internal";
    config.localRoot = scratch_.path() / "local";
    app_ = std::make_unique<fw::HeadlessApplication>(listener_, config);
  }
  fw::HeadlessApplication& app() { return *app_; }
  const std::filesystem::path& root() const { return scratch_.path(); }
  std::filesystem::path localRoot() const { return scratch_.path() / "local"; }

 private:
  ScratchFolder scratch_;
  fw::NullApplicationListener listener_;
  std::unique_ptr<fw::HeadlessApplication> app_;
};

inline void writeBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeBytes(const std::filesystem::path& file, const std::string& text) {
  writeBytes(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Every key of a store with its text.
inline std::map<std::string, std::string> tableOf(const fw::Preferences& prefs) {
  std::map<std::string, std::string> table;
  for (const std::string& key : prefs.keys()) table[key] = prefs.getString(key);
  return table;
}

// Counts an event that another thread reports, and waits for the first.
class EventCount {
 public:
  void add() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // False when it did not happen within the time: the code under test hangs.
  bool waitForFirst(std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return count_ > 0; });
  }
  int count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

}  // namespace fuzzsupport
