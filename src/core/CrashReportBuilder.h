#pragma once

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class ClientSettings;

// Where the lines of a crash report come from. Each source may throw: the
// group that asked for it is then left out (or, for density and
// full-screen, replaced by an "unavailable" line).
struct CrashReportSources {
  struct Display {
    float density = 0;
    float ppiX = 0;
    float ppiY = 0;
  };
  struct Screen {
    int width = 0;
    int height = 0;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
  };
  struct Memory {
    int64_t usedBytes = 0;
    int64_t maxBytes = 0;
    int64_t nativeBytes = 0;
  };
  struct Frames {
    int64_t frameId = 0;
    int framesPerSecond = 0;
  };
  struct Settings {
    std::function<std::string()> deviceId;
    std::function<std::string()> characterName;
    std::function<bool()> landscapeMode;
    std::function<bool()> landscapeHudMirrored;
    std::function<int()> zoomPercent;
    std::function<int()> tileSize;
    std::function<int()> viewWidthTiles;
    std::function<int()> viewHeightTiles;
    std::function<std::string()> language;
  };

  std::function<std::time_t()> now;        // wall clock, seconds
  std::function<int64_t()> nowMillis;      // wall clock, milliseconds
  int64_t startMillis = 0;                 // base of the uptime
  std::function<std::string()> osName;
  std::function<std::string()> osVersion;
  std::function<std::string()> architecture;
  std::function<std::string()> runtimeVersion;
  std::function<std::optional<std::string>()> platform;  // none: no application
  std::function<std::optional<std::string>()> hardwareInfo;
  std::optional<Settings> settings;       // none: no game
  std::function<Screen()> screen;
  std::function<Display()> display;
  std::function<bool()> fullscreen;
  std::function<std::optional<std::string>()> glSummary;
  std::function<Memory()> memory;
  std::function<Frames()> frames;

  // The sources of the running process for this game (may be null).
  static CrashReportSources live(ClientSettings* settings, int64_t startMillis);
};

// Builds the text of a crash report: a fixed order of lines, each group of
// lines guarded on its own so that one failing source costs only its group.
class CrashReportBuilder {
 public:
  static constexpr const char* kNewline = "\n";
  static constexpr int kClientBuild = 38;
  static constexpr const char* kFrameworkLine = "Framework: velmar fw 0.1";
  static constexpr const char* kRuntimeLabel = "C++ runtime";

  // thread: the failing thread's name, none when unknown ("?").
  static std::string build(const CrashReportSources& sources, const std::optional<std::string>& thread,
                           std::exception_ptr failure, const std::vector<std::string>& frames);

  // "Mon Dec 21 12:14:42 UTC 2026" in local time, English names.
  static std::string formatTime(std::time_t time);
  // prefix + "yyyyMMdd_HHmmss" (local) + "_" + millis + ".log".
  static std::string fileName(const std::string& prefix, int64_t millis);
  // Shortest text that reads back as the same float, at least one decimal.
  static std::string formatFloat(float value);
};

}  // namespace velmar
