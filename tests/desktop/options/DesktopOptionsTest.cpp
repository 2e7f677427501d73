/*
 * Checks the command-line parser, which takes the arguments without the program's name and reports
 * bad input in an error text, empty on success, and not by an exception. The help text is checked
 * for the names of the options.
 */
#include <gtest/gtest.h>

#include "desktop/DesktopOptions.h"

namespace {

using velmar::desktop::DesktopOptions;

TEST(DesktopOptions, ReadsEveryOption) {
  auto options = DesktopOptions::parse({"--host", "10.0.0.5", "--port", "19090", "--data-dir", "/tmp/d", "--assets-dir", "/tmp/a",
                                        "--frames", "30", "--screenshot", "shot.png", "--hidden"});
  EXPECT_TRUE(options.error.empty()) << options.error;
  EXPECT_EQ(options.host, "10.0.0.5");
  EXPECT_EQ(options.port, 19090);
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.assetsDir, "/tmp/a");
  EXPECT_EQ(options.frames, 30);
  EXPECT_EQ(options.screenshot, "shot.png");
  EXPECT_TRUE(options.hidden);
  EXPECT_FALSE(options.showHelp);
  EXPECT_TRUE(DesktopOptions::parse({"-h"}).showHelp);
  EXPECT_TRUE(DesktopOptions::parse({}).error.empty());
  // An explicit port of 0 is refused, so 0 in a result without an error means that no port was
  // given.
  EXPECT_EQ(DesktopOptions::parse({}).port, 0);
}

// The port cases 0 and 65536 lie one step outside the valid range, and "90x" must not be read as
// 90. A frame count of -3 is refused with the same text as a word.
TEST(DesktopOptions, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--host"}, "--host needs a value"},
      {{"--frames", "many"}, "--frames needs a whole number"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--fullscreen"}, "unknown option: --fullscreen"},
      {{"--port"}, "--port needs a value"},
      {{"--port", "0"}, "--port needs a port number from 1 to 65535"},
      {{"--port", "65536"}, "--port needs a port number from 1 to 65535"},
      {{"--port", "90x"}, "--port needs a port number from 1 to 65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopOptions::parse(c.args).error, c.error);
}

TEST(DesktopOptions, UsageNamesTheOptions) {
  std::string usage = DesktopOptions::usage();
  // Only the presence of each name is checked, so the wording and layout of the help can change
  // freely.
  for (const char* option : {"--host", "--port", "--data-dir", "--assets-dir", "--frames", "--screenshot", "--hidden", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
