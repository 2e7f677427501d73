#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velmar {

// The "crash_" reports a crashed process could not deliver, kept in the
// crash folder until a later process uploads them. "sent_" files are a
// local record and never touched.
class PendingCrashReports {
 public:
  static constexpr int64_t kMaxAgeMillis = 2592000000LL;  // 30 days
  static constexpr int kMaxUploadsPerRun = 5;
  static constexpr size_t kMaxCharacters = 15000;

  using Sender = std::function<void(const std::string& report)>;

  // Uploads the pending reports oldest first (by name): files older than 30
  // days are deleted unsent; empty or unreadable ones are deleted; each
  // sent one is cut to 15000 characters and then deleted; at most five per
  // run; the first failed send ends the run and keeps that file and the
  // rest. Returns the number sent.
  static int upload(const std::filesystem::path& folder, const Sender& send, int64_t nowMillis);

  // The first `limit` characters (UTF-16 code units, a pair never split).
  static std::string cutToCharacters(std::string_view text, size_t limit);
  // Milliseconds since 1970 of the file's modification, 0 when unknown.
  static int64_t modificationMillis(const std::filesystem::path& file);
  static void deleteQuietly(const std::filesystem::path& file);
};

}  // namespace velmar
