/*
 * Keeps settings as text in a map in memory, backed by an XML file of key and text entries. The
 * constructor and reload fill the map from the file; the typed getters and setters convert to and
 * from text on top of getString and putString. Changes reach the file only through flush. One
 * mutex guards the map, writer and listener, and a second one puts whole flushes in sequence.
 */
#include "framework/core/Preferences.h"

#include <pugixml.hpp>

#include <optional>
#include <sstream>

#include "framework/core/FileHandle.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"

namespace fw {

namespace fs = std::filesystem;

Preferences::Preferences(std::string name, fs::path file) : name_(std::move(name)), file_(std::move(file)) { load(); }

void Preferences::load() {
  std::lock_guard lock(mutex_);
  // Cleared before the file is looked at, so a missing or unreadable file leaves an empty store,
  // and a reload discards changes not yet flushed.
  values_.clear();
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  pugi::xml_document doc;
  // Values are kept exactly as stored: a text of only blanks or line breaks
  // is a value too, and a carriage return inside one stays.
  auto result = doc.load_file(file_.c_str(), (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
  if (!result) {
    Log::error("Preferences", "Unreadable preferences file " + file_.string() + ": " + result.description());
    return;
  }
  for (auto entry : doc.child("map").children("entry")) {
    // If a key occurs twice in the file, the later entry wins.
    values_[entry.attribute("key").as_string()] = entry.text().as_string();
  }
}

void Preferences::reload() { load(); }

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

int32_t Preferences::getInteger(const std::string& key, int32_t fallback) const {
  int32_t value;
  // The text is parsed on each read, and text that isn't a whole number in range, such as "12.5"
  // or "3000000000", gives the fallback. The uninitialised value is read only after a successful
  // parse.
  return Numbers::parseInt(getString(key, ""), value) ? value : fallback;
}

int64_t Preferences::getLong(const std::string& key, int64_t fallback) const {
  int64_t value;
  return Numbers::parseLong(getString(key, ""), value) ? value : fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
  float value;
  return Numbers::parseFloat(getString(key, ""), value) ? value : fallback;
}

bool Preferences::getBoolean(const std::string& key, bool fallback) const {
  std::string text = getString(key, "");
  // Only these exact spellings count, the ones putBoolean stores; "TRUE" or "1" gives the
  // fallback.
  if (text == "true") return true;
  if (text == "false") return false;
  return fallback;
}

void Preferences::putString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
}

void Preferences::putInteger(const std::string& key, int32_t value) { putString(key, std::to_string(value)); }
void Preferences::putLong(const std::string& key, int64_t value) { putString(key, std::to_string(value)); }
// The shortest round-trip text is stored, so getFloat returns the same finite value: 0.35f is kept
// as "0.35".
void Preferences::putFloat(const std::string& key, float value) { putString(key, Numbers::floatToString(value)); }
void Preferences::putBoolean(const std::string& key, bool value) { putString(key, value ? "true" : "false"); }

bool Preferences::contains(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

void Preferences::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
}

void Preferences::clear() {
  std::lock_guard lock(mutex_);
  values_.clear();
}

std::vector<std::string> Preferences::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& [k, v] : values_) result.push_back(k);
  return result;
}

void Preferences::setFailureListener(FailureListener listener) {
  std::lock_guard lock(mutex_);
  failureListener_ = std::move(listener);
}

// A flush already past its snapshot keeps its own copy of the old writer; the new one serves the
// flushes after it.
void Preferences::setWriter(AtomicFileWriter writer) {
  std::lock_guard lock(mutex_);
  writer_ = std::move(writer);
}

void Preferences::flush() {
  std::optional<FileWriteError> failed;
  FailureListener listener;
  {
    // Held from the snapshot to the rename, so an older snapshot never
    // lands after a newer one.
    std::lock_guard flushing(flushMutex_);
    pugi::xml_document doc;
    AtomicFileWriter writer;
    {
      // Held only while the entries, writer and listener are copied, so getters and setters
      // needn't wait for the disk. The order is always flushMutex_ first, then mutex_; taking them
      // the other way round elsewhere could deadlock.
      std::lock_guard lock(mutex_);
      auto map = doc.append_child("map");
      for (const auto& [k, v] : values_) {
        auto entry = map.append_child("entry");
        entry.append_attribute("key") = k.c_str();
        entry.text() = v.c_str();
      }
      writer = writer_;
      listener = failureListener_;
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    std::error_code ec;
    // The error_code overload doesn't throw, and an existing directory is no error.
    fs::create_directories(file_.parent_path(), ec);
    try {
      writer.write(file_, text.str());
    } catch (const FileWriteError& failure) {
      // Kept for after the block, so that the failure is reported with both mutexes released.
      failed = failure;
    }
  }
  if (!failed) return;
  // The listener may call back into this object, even flush, without deadlocking. It doesn't
  // replace the exception: the caller still gets the throw, and the values stay in memory for a
  // later flush.
  if (listener) listener(*failed);
  throw *failed;
}

}  // namespace fw
