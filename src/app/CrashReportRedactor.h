#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class ClientSettings;

// Keeps secrets out of crash reports, logs and error output: every known
// form of the current and the saved passwords (plain, scrambled, stored),
// and the configured keys, is replaced wherever it appears.
class CrashReportRedactor {
 public:
  static constexpr const char* kMask = "[redacted]";
  // Keys and labels shorter than this are left alone: masking every
  // two-letter sequence would only destroy the report.
  static constexpr size_t kMinKeyLength = 3;

  CrashReportRedactor() = default;
  // The secrets the settings know of, plus the configured keys.
  static CrashReportRedactor fromSettings(const ClientSettings* settings);

  // A password in every form it may take: as typed, scrambled and stored.
  void addPassword(std::string_view plain);
  // A password known only in its scrambled (wire) form.
  void addScrambledPassword(std::string_view scrambled);
  // A password known only in its stored form (binary digits).
  void addStoredPassword(std::string_view stored);
  // A key or constant; ignored when shorter than kMinKeyLength.
  void addKey(std::string_view key);

  std::string redact(std::string_view text) const;
  bool empty() const { return secrets_.empty(); }

 private:
  void addSecret(std::string_view secret);
  std::vector<std::string> secrets_;
};

}  // namespace velmar
