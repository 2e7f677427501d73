/*
 * Checks the text of crash reports in two ways. Most tests pass CrashReportBuilder a set of fixed
 * sources, replace some of them with absent or throwing ones, and compare the resulting lines. The
 * last two build a report through CrashSession from a running headless application and game, where
 * values such as the OS version vary, so lines are mostly matched by their beginning. Line order
 * matters throughout, because several checks look at a line's neighbour or index.
 */
#include <stdexcept>

#include "CrashTestSupport.h"
#include "TestApplication.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "core/CrashReportBuilder.h"
#include "app/CrashSession.h"
#include "core/FailureTrace.h"

namespace velmar::crashtest {
namespace {

// Produces a runtime_error that carries an out_of_range as its cause. throw_with_nested has to run
// inside the inner handler, since it picks up the exception being handled at that moment. The
// returned pointer keeps the exception alive after the handlers have ended.
std::exception_ptr failureWithCause() {
  try {
    try {
      throw std::out_of_range("slot 99");
    } catch (...) {
      std::throw_with_nested(std::runtime_error("inventory update failed"));
    }
  } catch (...) {
    return std::current_exception();
  }
}

TEST(CrashReportTest, LinesInOrderWithTheirFormats) {
  // The report prints local time with its zone name, so the expected Time line holds only while
  // the zone is UTC.
  ScopedUtc utc;
  std::string report = CrashReportBuilder::build(fixedSources(), std::string("GameResponseListener"),
                                                 std::make_exception_ptr(std::runtime_error("boom")),
                                                 {"\tat frameOne (velmar+0x10)", "\tat frameTwo (velmar+0x20)"});
  std::vector<std::string> expected = {
      "=== VELMAR CRASH REPORT ===",
      "Time: Mon Dec 21 12:14:42 UTC 2026",
      "Thread: GameResponseListener",
      "OS: Linux 6.1.0 (x86_64)",
      "C++ runtime: libstdc++ 20230528",
      "Framework: velmar fw 0.1",
      "Client: build 38",
      "Platform: Desktop",
      "Device: dev-1234",
      "Account: Aldric",
      "",
      "Screen: 1468x918 logical, 2936x1836 backbuffer (landscape)",
      "Density: 2.0  ppi=326.0x326.0",
      "Fullscreen: false",
      "LandscapeMode: true  mirroredHud=false",
      "Zoom: 150%   tileSize=64",
      "Viewport: 29x21 tiles   offset=0,0",
      "Language: pt",
      "Heap: 5MB used / 2048MB max   native=300MB",
      "Uptime: 125s   frames=7550   fps=60",
      "",
      "std::runtime_error: boom",
      "\tat frameOne (velmar+0x10)",
      "\tat frameTwo (velmar+0x20)",
  };
  EXPECT_EQ(lines(report), expected);
  EXPECT_EQ(report.back(), '\n');
}

// The two optional lines treat empty text differently. Hardware is left out when the value is
// absent or empty, while GL is left out only when absent: an empty summary still gives a line
// reading "GL: " with nothing after it.
TEST(CrashReportTest, OptionalLinesAppearOnlyWithAValue) {
  struct Case {
    std::optional<std::string> hardware;
    std::optional<std::string> gl;
    bool hardwareLine;
    bool glLine;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, false, false},
                                         {std::string(), std::nullopt, false, false},
                                         {std::string("Pixel 9"), std::string("max=8192 llvmpipe GL ES 3.2"), true, true},
                                         {std::nullopt, std::string(), false, true}}) {
    CrashReportSources s = fixedSources();
    // The lambdas copy the case, so the sources don't depend on the loop variable.
    s.hardwareInfo = [c] { return c.hardware; };
    s.glSummary = [c] { return c.gl; };
    std::vector<std::string> got = lines(CrashReportBuilder::build(s, std::nullopt, nullptr, {}));
    auto has = [&](const std::string& line) { return std::find(got.begin(), got.end(), line) != got.end(); };
    SCOPED_TRACE(c.hardware.value_or("<none>") + " / " + c.gl.value_or("<none>"));
    EXPECT_EQ(has("Hardware: Pixel 9"), c.hardwareLine);
    EXPECT_EQ(has(c.gl ? "GL: " + *c.gl : std::string("GL: ")), c.glLine);
    if (c.hardwareLine) {
      // Between the device and the account.
      auto device = std::find(got.begin(), got.end(), "Device: dev-1234");
      ASSERT_NE(device, got.end());
      EXPECT_EQ(*(device + 1), "Hardware: Pixel 9");
      EXPECT_EQ(*(device + 2), "Account: Aldric");
    }
    // The position is checked only for a summary with text; the bare "GL: " line is just checked
    // for presence.
    if (c.glLine && c.gl && !c.gl->empty()) {
      auto language = std::find(got.begin(), got.end(), "Language: pt");
      ASSERT_NE(language, got.end());
      EXPECT_EQ(*(language + 1), "GL: " + *c.gl);
    }
  }
}

// Five sources throw, and the report is still built. What remains depends on the group: the OS and
// Heap lines vanish, Density and Fullscreen are replaced by "unavailable" with the exception's
// type and message, and the settings group breaks off at the failing value. Neighbouring groups,
// such as the C++ runtime and Uptime lines, are unaffected.
TEST(CrashReportTest, AFailingSourceCostsOnlyItsGroup) {
  CrashReportSources s = fixedSources();
  s.display = []() -> CrashReportSources::Display { throw std::runtime_error("display gone"); };
  s.fullscreen = []() -> bool { throw std::logic_error("no window"); };
  s.settings->zoomPercent = []() -> int { throw std::runtime_error("zoom"); };
  s.osVersion = []() -> std::string { throw std::runtime_error("uname"); };
  s.memory = []() -> CrashReportSources::Memory { throw std::bad_alloc(); };
  std::vector<std::string> got = lines(CrashReportBuilder::build(s, std::string("main"), nullptr, {}));
  auto has = [&](const std::string& prefix) {
    return std::any_of(got.begin(), got.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_FALSE(has("OS: "));
  EXPECT_TRUE(has("C++ runtime: "));
  EXPECT_TRUE(has("Density: unavailable (std::runtime_error: display gone)"));
  EXPECT_TRUE(has("Fullscreen: unavailable (std::logic_error: no window)"));
  // Group 12 keeps the line written before the failure and loses the rest.
  EXPECT_TRUE(has("LandscapeMode: true  mirroredHud=false"));
  // zoomPercent is the only settings source that throws, but Viewport and Language come after it
  // in the same group and are lost with it.
  EXPECT_FALSE(has("Zoom: "));
  EXPECT_FALSE(has("Viewport: "));
  EXPECT_FALSE(has("Language: "));
  EXPECT_FALSE(has("Heap: "));
  EXPECT_TRUE(has("Uptime: 125s"));
  // Density's replacement stands right before the full-screen line.
  auto density = std::find_if(got.begin(), got.end(), [](const std::string& l) { return l.rfind("Density", 0) == 0; });
  ASSERT_NE(density, got.end());
  EXPECT_EQ((density + 1)->rfind("Fullscreen: ", 0), 0u);
}

TEST(CrashReportTest, WithoutGameOrThreadOrApplication) {
  CrashReportSources s = fixedSources();
  // Without settings there are no Device and Account lines, so the blank line moves up to index 8,
  // directly after Platform at index 7.
  s.settings.reset();
  s.platform = [] { return std::optional<std::string>(); };
  std::vector<std::string> got = lines(CrashReportBuilder::build(s, std::nullopt, failureWithCause(), {}));
  EXPECT_EQ(got[2], "Thread: ?");
  EXPECT_EQ(got[7], "Platform: null");
  EXPECT_EQ(got[8], "");  // no device, no account
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& l) { return l.rfind("Language", 0) == 0; }), 0);
  ASSERT_GE(got.size(), 2u);
  // With no stack frames passed in, the failure and its cause are the last two lines. The type
  // shown is the wrapper the standard library creates in throw_with_nested, not plain
  // std::runtime_error. Its name is specific to libstdc++, so another library would fail this
  // check.
  EXPECT_EQ(got[got.size() - 2].rfind("std::_Nested_exception<std::runtime_error>: inventory update failed", 0), 0u)
      << got[got.size() - 2];
  EXPECT_EQ(got.back(), "Caused by: std::out_of_range: slot 99");
}

TEST(CrashReportTest, TimesNamesAndNumbers) {
  ScopedUtc utc;
  EXPECT_EQ(CrashReportBuilder::formatTime(0), "Thu Jan 01 00:00:00 UTC 1970");
  // The date and time part has whole seconds, 12:14:42; the trailing 123 milliseconds survive only
  // in the full number, which keeps names apart within one second.
  EXPECT_EQ(CrashReportBuilder::fileName("crash_", 1797855282123), "crash_20261221_121442_1797855282123.log");
  EXPECT_EQ(CrashReportBuilder::fileName("sent_", 5), "sent_19700101_000000_5.log");
  // Whole numbers keep one decimal, and others get just enough digits to identify the float, as in
  // 1.3312501.
  EXPECT_EQ(CrashReportBuilder::formatFloat(2.0f), "2.0");
  EXPECT_EQ(CrashReportBuilder::formatFloat(326.0f), "326.0");
  EXPECT_EQ(CrashReportBuilder::formatFloat(1.3312501f), "1.3312501");
  // A thrown value that is not a std::exception has no message, so only its type is given.
  EXPECT_EQ(FailureTrace::describe(std::make_exception_ptr(42)), "int");
  EXPECT_EQ(FailureTrace::describe(nullptr), "null");
}

TEST(CrashReportTest, LiveSourcesDescribeTheRunningClient) {
  test::TestApplication app(fw::ApplicationType::Desktop, 1024, 768);
  ClientConfig config = ClientConfig::defaults();
  ClientGame game(ClientGame::StartupSteps{}, config);
  game.getSettings().setCharacterName("Mira");
  TestEnvironment env;
  CrashSession session(env.make());
  std::string report = session.buildReport(&game, std::string("main"), std::make_exception_ptr(std::logic_error("x")));
  std::vector<std::string> got = lines(report);
  // Matches only the start of a line, since the OS release, device id and memory figures differ
  // between machines.
  auto has = [&](const std::string& prefix) {
    return std::any_of(got.begin(), got.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("OS: Linux "));
  EXPECT_TRUE(has("Platform: Desktop"));
  EXPECT_TRUE(has("Account: Mira"));
  EXPECT_TRUE(has("Device: "));
  EXPECT_TRUE(has("Screen: 1024x768 logical, 1024x768 backbuffer (landscape)"));
  EXPECT_TRUE(has("Fullscreen: false"));
  EXPECT_TRUE(has("Zoom: 150%   tileSize=64"));
  EXPECT_TRUE(has("Heap: "));
  // The seconds depend on how long the process has run, so the check looks at the text on both
  // sides of them. No frame has been rendered, hence zero frames and fps.
  EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const std::string& l) {
    return l.rfind("Uptime: ", 0) == 0 && l.find("s   frames=0   fps=0") != std::string::npos;
  }));
  EXPECT_TRUE(has("std::logic_error: x"));
  // A headless application has no screen to measure.
  EXPECT_TRUE(has("Density: unavailable (std::logic_error: the display reports no pixels per inch)"));
  // The reporting thread's frames follow the failure line.
  auto failure = std::find(got.begin(), got.end(), "std::logic_error: x");
  ASSERT_NE(failure, got.end());
  ASSERT_NE(failure + 1, got.end());
  EXPECT_EQ((failure + 1)->rfind("\tat ", 0), 0u) << *(failure + 1);
}

TEST(CrashReportTest, LiveDensityComesFromTheApplicationsDisplay) {
  test::TestApplication app(fw::ApplicationType::Desktop, 800, 600);
  // Unlike in the test above, the display now reports its pixel density, so the line has real
  // values. The two ppi figures differ so that swapping the axes would show.
  app->setDensity(2.0f);
  app->setPixelsPerInch(fw::Application::PixelsPerInch{326.0f, 325.5f});
  ClientGame game(ClientGame::StartupSteps{}, ClientConfig::defaults());
  TestEnvironment env;
  CrashSession session(env.make());
  std::vector<std::string> got = lines(session.buildReport(&game, std::string("main"), nullptr));
  auto density = std::find_if(got.begin(), got.end(), [](const std::string& l) { return l.rfind("Density", 0) == 0; });
  ASSERT_NE(density, got.end());
  EXPECT_EQ(*density, "Density: 2.0  ppi=326.0x325.5");
  EXPECT_EQ((density + 1)->rfind("Fullscreen: ", 0), 0u);
}

}  // namespace
}  // namespace velmar::crashtest
