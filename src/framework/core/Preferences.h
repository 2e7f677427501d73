#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/AtomicFileWriter.h"

namespace fw {

// A named key-value store backed by one file. Changes live in memory until
// flush, which replaces the file through AtomicFileWriter, so a crash or a
// power cut mid-write never loses the previous contents. Thread-safe.
class Preferences {
 public:
  // Hears every failed flush (on the flushing thread) before it throws.
  using FailureListener = std::function<void(const FileWriteError& failure)>;

  Preferences(std::string name, std::filesystem::path file);

  const std::string& name() const { return name_; }

  std::string getString(const std::string& key, const std::string& fallback = "") const;
  int32_t getInteger(const std::string& key, int32_t fallback = 0) const;
  int64_t getLong(const std::string& key, int64_t fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  bool getBoolean(const std::string& key, bool fallback = false) const;
  void putString(const std::string& key, const std::string& value);
  void putInteger(const std::string& key, int32_t value);
  void putLong(const std::string& key, int64_t value);
  void putFloat(const std::string& key, float value);
  void putBoolean(const std::string& key, bool value);
  bool contains(const std::string& key) const;
  void remove(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;
  // Throws FileWriteError when the file cannot be written; the old file
  // stays and no temporary file is left.
  void flush();
  void setFailureListener(FailureListener listener);
  // Tests stand in a disk that fails.
  void setWriter(AtomicFileWriter writer);

  // Reads the store back from disk, dropping unflushed changes.
  void reload();

 private:
  void load();

  std::string name_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  // One flush at a time: two would share the temporary file.
  std::mutex flushMutex_;
  std::map<std::string, std::string> values_;
  AtomicFileWriter writer_;
  FailureListener failureListener_;
};

}  // namespace fw
