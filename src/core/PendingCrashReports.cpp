/*
 * Sends crash logs left in a folder and removes them as it goes. upload lists the folder, sorts
 * the paths, then takes each through the age check, the send limit, reading and cutting before it
 * hands the text to the sender. A log is left in place once the limit is reached or a send throws,
 * so a later run can try it again.
 */
#include "core/PendingCrashReports.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/FailureTrace.h"
#include "framework/core/TextUtil.h"

namespace velmar {

namespace {

std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.filename().string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + file.filename().string());
  return text;
}

}  // namespace

std::string PendingCrashReports::cutToCharacters(std::string_view text, size_t limit) {
  size_t units = 0;
  size_t at = 0;
  while (at < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    size_t weight = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      weight = 2;  // a surrogate pair
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // A sequence cut short at the end of the text is clipped, so at never passes text.size().
    if (at + length > text.size()) length = text.size() - at;
    // With limit 2, "a" and then a four-byte character stops after "a", since 1 + 2 exceeds 2;
    // with limit 3 both fit and five bytes are kept.
    if (units + weight > limit) break;
    units += weight;
    at += length;
  }
  return std::string(text.substr(0, at));
}

int64_t PendingCrashReports::modificationMillis(const std::filesystem::path& file) {
  std::error_code ec;
  auto written = std::filesystem::last_write_time(file, ec);
  if (ec) return 0;
  // The file clock's epoch is left to the implementation, so the time is converted to the system
  // clock to count from 1970.
  auto system = std::chrono::file_clock::to_sys(written);
  int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
  return millis > 0 ? millis : 0;
}

void PendingCrashReports::deleteQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

int PendingCrashReports::upload(const std::filesystem::path& folder, const Sender& send, int64_t nowMillis) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Paths are gathered first, so deleting files later cannot disturb the directory walk.
    entries.push_back(it->path());
  }
  if (entries.empty()) return 0;
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

  int sent = 0;
  for (const std::filesystem::path& entry : entries) {
    std::string name = entry.filename().string();
    std::error_code typeError;
    if (std::filesystem::is_directory(entry, typeError)) continue;
    if (!fw::TextUtil::startsWith(name, "crash_") || !fw::TextUtil::endsWith(name, ".log")) continue;
    int64_t modified = modificationMillis(entry);
    // A time of 0 means unknown, and such a file does not expire.
    if (modified > 0 && nowMillis - modified > kMaxAgeMillis) {
      deleteQuietly(entry);
      continue;
    }
    if (sent >= kMaxUploadsPerRun) break;
    std::string text;
    try {
      text = readWhole(entry);
    } catch (...) {
      deleteQuietly(entry);
      continue;
    }
    if (fw::TextUtil::trim(text).empty()) {
      deleteQuietly(entry);
      continue;
    }
    // Bytes serve as a cheap first test: well-formed UTF-8 never has more UTF-16 units than bytes.
    if (text.size() > kMaxCharacters) text = cutToCharacters(text, kMaxCharacters);
    try {
      send(text);
    } catch (...) {
      std::cout << "[CrashReporter] upload failed, keeping " << name << ": "
                << FailureTrace::describe(std::current_exception()) << std::endl;
      return sent;
    }
    deleteQuietly(entry);
    ++sent;
    std::cout << "[CrashReporter] uploaded " << name << std::endl;
  }
  return sent;
}

}  // namespace velmar
