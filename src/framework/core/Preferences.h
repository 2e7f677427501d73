#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fw {

// A named key-value store backed by one file. Changes live in memory until
// flush, which replaces the file atomically (temporary file, then rename),
// so a crash mid-write never loses the previous contents. Thread-safe.
class Preferences {
 public:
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
  // Throws FileError when the file cannot be written; the old file stays.
  void flush();

  // Reads the store back from disk, dropping unflushed changes.
  void reload();

 private:
  void load();

  std::string name_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace fw
