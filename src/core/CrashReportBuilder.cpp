/*
 * Composes the text of a crash report from a table of callables, and supplies the table that reads
 * the running process. live() only stores the readers; build() calls them one after another, so
 * the values are those at the time of building. A reader reports a missing value by throwing or by
 * an empty optional, which build() turns into an absent line, the word "null" or an "unavailable"
 * line. The failure's trace comes last, after the lines on the environment. The time line and the
 * file name share one local-time conversion.
 */
#include "core/CrashReportBuilder.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/ClientSettings.h"
#include "core/CrashFolder.h"
#include "core/FailureTrace.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace {

// Indexed by tm_wday and tm_mon, both counted from 0 (Sunday, January), so the order matters.
// Fixed names keep the report independent of the process locale.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm localTime(std::time_t time) {
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) throw std::runtime_error("no local time");
  return parts;
}

std::string twoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%02d", value);
  return buffer;
}

std::string platformText(fw::ApplicationType type) {
  switch (type) {
    case fw::ApplicationType::Android: return "Android";
    case fw::ApplicationType::iOS: return "iOS";
    case fw::ApplicationType::Desktop: return "Desktop";
    case fw::ApplicationType::Headless: return "Headless";
  }
  return "null";
}

std::string orNull(const std::optional<std::string>& value) { return value ? *value : std::string("null"); }

std::string boolText(bool value) { return value ? "true" : "false"; }

fw::Application& requireApplication() {
  if (!fw::Application::hasCurrent()) throw std::logic_error("no application");
  return fw::Application::current();
}

utsname systemName() {
  utsname name{};
  if (uname(&name) != 0) throw std::runtime_error("uname failed");
  return name;
}

// The first two numbers in statm are total and resident size in pages, hence the page size factor:
// 2500 pages of 4096 bytes give 10240000. Elsewhere, or when the read fails, the result is 0.
int64_t residentBytes() {
#if defined(__linux__)
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (statm >> pages >> resident) return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
#endif
  return 0;
}

}  // namespace

std::string CrashReportBuilder::formatFloat(float value) { return fw::Numbers::floatToString(value); }

std::string CrashReportBuilder::formatTime(std::time_t time) {
  std::tm t = localTime(time);
  std::string zone;
#if defined(__GLIBC__) || defined(__APPLE__)
  zone = t.tm_zone != nullptr ? t.tm_zone : "";
#endif
  if (zone.empty()) zone = "GMT";
  return std::string(kWeekdays[t.tm_wday % 7]) + " " + kMonths[t.tm_mon % 12] + " " + twoDigits(t.tm_mday) + " " +
         twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec) + " " + zone + " " +
         std::to_string(t.tm_year + 1900);
}

std::string CrashReportBuilder::fileName(const std::string& prefix, int64_t millis) {
  // Whole seconds are enough for the stamp; the full millis go into the name as well, so two
  // reports within one second still differ. In UTC, 1500 gives prefix +
  // "19700101_000001_1500.log".
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm t = localTime(seconds);
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return prefix + stamp + "_" + std::to_string(millis) + ".log";
}

std::string CrashReportBuilder::build(const CrashReportSources& s, const std::optional<std::string>& thread,
                                      std::exception_ptr failure, const std::vector<std::string>& frames) {
  std::string out;
  out.reserve(8192);
  // The text is complete before this is called, so a source that throws while its line is being
  // put together leaves no partial line in the report.
  auto line = [&out](const std::string& text) {
    out += text;
    out += kNewline;
  };
  // A failing group keeps the lines it wrote and loses the rest.
  auto group = [](const std::function<void()>& body) {
    try {
      body();
    } catch (...) {
    }
  };

  line("=== VELMAR CRASH REPORT ===");
  line("Time: " + formatTime(s.now()));
  line("Thread: " + (thread ? *thread : std::string("?")));

  group([&] { line("OS: " + s.osName() + " " + s.osVersion() + " (" + s.architecture() + ")"); });
  group([&] { line(std::string(kRuntimeLabel) + ": " + s.runtimeVersion()); });
  group([&] { line(kFrameworkLine); });
  group([&] { line("Client: build " + std::to_string(kClientBuild)); });
  group([&] { line("Platform: " + orNull(s.platform())); });
  // value() throws when there is no game, and calling an empty std::function throws too; in both
  // cases the group drops this line.
  group([&] { line("Device: " + s.settings.value().deviceId()); });
  group([&] {
    std::optional<std::string> hardware = s.hardwareInfo();
    if (hardware && !hardware->empty()) line("Hardware: " + *hardware);
  });
  group([&] { line("Account: " + s.settings.value().characterName()); });

  line("");

  group([&] {
    CrashReportSources::Screen screen = s.screen();
    // A square screen counts as landscape.
    line("Screen: " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " logical, " +
         std::to_string(screen.backBufferWidth) + "x" + std::to_string(screen.backBufferHeight) + " backbuffer" +
         (screen.width >= screen.height ? " (landscape)" : " (portrait)"));
  });
  // Not a group, because the reason for the failure is wanted in the report. The handler writes a
  // replacement line with the description of the current exception.
  try {
    CrashReportSources::Display display = s.display();
    line("Density: " + formatFloat(display.density) + "  ppi=" + formatFloat(display.ppiX) + "x" +
         formatFloat(display.ppiY));
  } catch (...) {
    line("Density: unavailable (" + FailureTrace::describe(std::current_exception()) + ")");
  }
  try {
    line("Fullscreen: " + boolText(s.fullscreen()));
  } catch (...) {
    line("Fullscreen: unavailable (" + FailureTrace::describe(std::current_exception()) + ")");
  }
  // Four lines share one group, so their order decides what survives: if tileSize() throws, the
  // LandscapeMode line stays, while Zoom, Viewport and Language are lost.
  group([&] {
    const CrashReportSources::Settings& settings = s.settings.value();
    line("LandscapeMode: " + boolText(settings.landscapeMode()) +
         "  mirroredHud=" + boolText(settings.landscapeHudMirrored()));
    line("Zoom: " + std::to_string(settings.zoomPercent()) + "%   tileSize=" + std::to_string(settings.tileSize()));
    // The client has no viewport offset: it is always 0,0.
    line("Viewport: " + std::to_string(settings.viewWidthTiles()) + "x" + std::to_string(settings.viewHeightTiles()) +
         " tiles   offset=0,0");
    line("Language: " + settings.language());
  });
  group([&] {
    // Tested before the call because live() leaves this source unset; the line is then simply left
    // out.
    std::optional<std::string> gl = s.glSummary ? s.glSummary() : std::nullopt;
    if (gl) line("GL: " + *gl);
  });
  group([&] {
    CrashReportSources::Memory memory = s.memory();
    // Integer division rounds down: 10240000 bytes show as 9MB, and anything below 1048576 as 0MB.
    constexpr int64_t kMb = 1048576;
    line("Heap: " + std::to_string(memory.usedBytes / kMb) + "MB used / " + std::to_string(memory.maxBytes / kMb) +
         "MB max   native=" + std::to_string(memory.nativeBytes / kMb) + "MB");
  });
  group([&] {
    // Whole seconds, the remainder dropped: 61900 ms after the start prints 61s.
    int64_t uptime = (s.nowMillis() - s.startMillis) / 1000;
    CrashReportSources::Frames frames = s.frames();
    line("Uptime: " + std::to_string(uptime) + "s   frames=" + std::to_string(frames.frameId) +
         "   fps=" + std::to_string(frames.framesPerSecond));
  });

  line("");

  out += FailureTrace::trace(failure, frames, kNewline);
  return out;
}

// The readers keep the raw settings pointer, so the settings must outlive the returned sources and
// every copy of them. With a null pointer the settings stay empty, and build() then leaves out the
// Device and Account lines and the whole LandscapeMode to Language group.
CrashReportSources CrashReportSources::live(ClientSettings* settings, int64_t startMillis) {
  CrashReportSources s;
  s.now = [] { return static_cast<std::time_t>(fw::Time::currentTimeMillis() / 1000); };
  s.nowMillis = [] { return fw::Time::currentTimeMillis(); };
  s.startMillis = startMillis;
  s.osName = [] { return CrashFolder::osName(); };
  s.osVersion = [] { return std::string(systemName().release); };
  s.architecture = [] { return std::string(systemName().machine); };
  s.runtimeVersion = [] {
    std::string text;
#if defined(__GLIBCXX__)
    text = "libstdc++ " + std::to_string(__GLIBCXX__);
#elif defined(_LIBCPP_VERSION)
    text = "libc++ " + std::to_string(_LIBCPP_VERSION);
#else
    text = "unknown";
#endif
#if defined(__clang__)
    // Clang defines __GNUC__ as well, so it has to be tested first. Both version macros are string
    // literals and join the text before them at compile time.
    text += ", clang " __clang_version__;
#elif defined(__GNUC__)
    text += ", gcc " __VERSION__;
#endif
    return text;
  };
  s.platform = []() -> std::optional<std::string> {
    // No application is not an error here: build() prints the empty optional as "null".
    if (!fw::Application::hasCurrent()) return std::nullopt;
    return platformText(fw::Application::current().getType());
  };
  s.hardwareInfo = [] { return ClientSettings::getHardwareInfo(); };
  if (settings != nullptr) {
    Settings view;
    view.deviceId = [settings] { return settings->getDeviceId(); };
    view.characterName = [settings] { return settings->getCharacterName(); };
    view.landscapeMode = [settings] { return settings->isLandscapeMode(); };
    view.landscapeHudMirrored = [settings] { return settings->isLandscapeHudMirrored(); };
    view.zoomPercent = [settings] { return settings->getMobileZoomPercent(); };
    view.tileSize = [settings] { return settings->getTileSize(); };
    view.viewWidthTiles = [settings] { return settings->getViewWidthTiles(); };
    view.viewHeightTiles = [settings] { return settings->getViewHeightTiles(); };
    view.language = [settings] { return settings->getLanguage(); };
    s.settings = std::move(view);
  }
  s.screen = [] {
    // Throws without an application, which costs the report its Screen line; the readers for
    // display, full-screen and frames rely on the same check.
    fw::Application& app = requireApplication();
    return Screen{app.getWidth(), app.getHeight(), app.getBackBufferWidth(), app.getBackBufferHeight()};
  };
  s.display = [] {
    fw::Application& app = requireApplication();
    std::optional<fw::Application::PixelsPerInch> ppi = app.getPixelsPerInch();
    // This message ends up in the report, inside the parentheses of the "Density: unavailable"
    // line.
    if (!ppi) throw std::logic_error("the display reports no pixels per inch");
    return Display{app.getDensity(), ppi->x, ppi->y};
  };
  // No back-end of this framework opens a full-screen window.
  s.fullscreen = [] {
    // Called only for its exception, so that without an application the report says "unavailable"
    // and not "false".
    requireApplication();
    return false;
  };
  s.memory = [] {
    Memory memory;
#if defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the malloc arenas and counted in hblkhd, so both numbers are
    // needed for the bytes in use. With other C libraries the value stays 0.
    memory.usedBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // The "max" of the Heap line is the machine's physical memory, not a limit of the process.
    // sysconf gives -1 when it can't tell, which leaves 0. The cast comes before the product so
    // that it is computed in 64 bits.
    if (pages > 0 && pageSize > 0) memory.maxBytes = static_cast<int64_t>(pages) * pageSize;
    memory.nativeBytes = residentBytes();
    return memory;
  };
  s.frames = [] {
    fw::Application& app = requireApplication();
    return Frames{app.getFrameId(), app.getFramesPerSecond()};
  };
  return s;
}

}  // namespace velmar
