// Fills a crash folder with files the input describes (names close to the
// real ones, any content, some older than the age limit, a sub-folder) and
// uploads the pending reports, with a sender that fails at the n-th send
// when the input says so. No crash; what is sent is the start of a "crash_"
// file of at most the character limit; only "crash_*.log" files are ever
// deleted; a report that was not sent is deleted only when it was empty or
// too old; at most five are sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/PendingCrashReports.h"
#include "framework/core/Clock.h"
#include "framework/core/TextUtil.h"

namespace fs = std::filesystem;

namespace {

std::string nameFrom(FuzzedDataProvider& input) {
  static const char* const kPrefixes[] = {"crash_", "sent_", "crash", "Crash_", ""};
  static const char* const kSuffixes[] = {".log", ".log.tmp", ".txt", ""};
  std::string middle;
  for (char c : input.ConsumeRandomLengthString(24)) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_' || c == '.') middle += c;
  }
  std::string name = std::string(input.PickValueInArray(kPrefixes)) + middle + input.PickValueInArray(kSuffixes);
  return name.empty() || name == "." || name == ".." ? "x" : name;
}

bool isReport(const std::string& name) {
  return fw::TextUtil::startsWith(name, "crash_") && fw::TextUtil::endsWith(name, ".log");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::ScratchFolder scratch("crashfiles");
  FuzzedDataProvider input(data, size);
  const fs::path folder = scratch.path() / "crashes";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);

  const int failAt = input.ConsumeIntegralInRange<int>(0, 7);  // 0: every send works
  std::map<std::string, std::string> contents;
  std::set<std::string> old;
  const int files = input.ConsumeIntegralInRange<int>(0, 9);
  for (int i = 0; i < files && input.remaining_bytes() > 0; ++i) {
    std::string name = nameFrom(input);
    if (contents.count(name) > 0 || fs::exists(folder / name)) continue;
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
      fs::create_directories(folder / name);  // a folder with a report's name
      continue;
    }
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, 20000);
    std::string content = input.ConsumeBytesAsString(length);
    fuzzsupport::writeBytes(folder / name, content);
    if (input.ConsumeBool()) {
      fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(24 * 31));
      old.insert(name);
    }
    contents[name] = content;
  }

  std::vector<std::string> sent;
  int attempts = 0;
  const int count = velmar::PendingCrashReports::upload(
      folder,
      [&](const std::string& report) {
        if (++attempts == failAt) throw std::runtime_error("send failed");
        sent.push_back(report);
      },
      fw::Time::currentTimeMillis());
  if (count != static_cast<int>(sent.size()) || count > velmar::PendingCrashReports::kMaxUploadsPerRun) std::abort();

  for (const std::string& report : sent) {
    bool found = false;
    for (const auto& [name, content] : contents) {
      if (isReport(name) && content.compare(0, report.size(), report) == 0) found = true;
    }
    if (!found || report.empty()) std::abort();
    if (fw::TextUtil::toUtf16(report).size() > velmar::PendingCrashReports::kMaxCharacters &&
        fw::TextUtil::isValidUtf8(report)) {
      std::abort();
    }
  }
  for (const auto& [name, content] : contents) {
    const bool present = fs::exists(folder / name);
    if (!isReport(name)) {
      if (!present) std::abort();  // not a pending report: never touched
      continue;
    }
    if (present) continue;
    const bool removable = old.count(name) > 0 || fw::TextUtil::trim(content).empty();
    bool wasSent = false;
    for (const std::string& report : sent) {
      if (content.compare(0, report.size(), report) == 0) wasSent = true;
    }
    if (!removable && !wasSent) std::abort();  // a report lost unsent
  }
  return 0;
}
