/*
 * Runs the real program as a child process, makes it crash through a test hook in its environment,
 * and checks what it leaves behind. The crash report is read as text and the screenshot is decoded
 * and sampled at a few pixels. A fresh data folder is passed to the child, so the report found
 * there comes from this run.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "framework/graphics/Pixmap.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with extra environment entries; its exit status, or -1.
int runWithEnvironment(const std::vector<std::string>& arguments, const std::vector<std::string>& extra) {
  std::vector<char*> argv;
  // The spawn call wants non-const pointers. They point into the caller's strings, which outlive
  // the call, and a null pointer must end the list.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> entries(extra);
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // Compares the name up to and including the "=", so a variable whose longer name merely begins
    // the same way is kept.
    for (const std::string& x : extra) replaced = replaced || entry.rfind(x.substr(0, x.find('=') + 1), 0) == 0;
    if (!replaced) entries.push_back(entry);
  }
  std::vector<char*> envp;
  // Pointers are taken only once the list is complete, since adding entries could move the
  // strings.
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1, so it cannot pass for a clean exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramCrash, ACrashLeavesAReportAndShowsTheCrashScreen) {
  if (!VELMAR_PROGRAM_HAS_TEST_HOOKS) GTEST_SKIP() << "the program was built without VELMAR_TEST_HOOKS";
  velmar::test::TempDir data;
  // Kept in the test's build folder as an artifact.
  std::string shot = (fs::current_path() / "program_crash_screen.png").string();
  // Removes the picture of an earlier run, which could otherwise hide that no new one was written.
  fs::remove(shot);
  int status = runWithEnvironment({VELMAR_PROGRAM, "--frames", "40", "--screenshot", shot, "--data-dir",
                                   data.path().string()},
                                  {"VELMAR_TEST_CRASH_AFTER_FRAMES=5", "XDG_DATA_HOME=" + data.path().string()});
  // The crash is caught inside the program, which still has to take the screenshot and end
  // normally.
  EXPECT_EQ(status, 0);

  fs::path crashes = data.path() / "VelMar" / "crashes";
  std::vector<fs::path> reports;
  std::error_code ec;
  // With the error code, a missing folder ends the loop instead of throwing, and the count below
  // then reports it.
  for (fs::directory_iterator it(crashes, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("crash_", 0) == 0) reports.push_back(it->path());
  }
  ASSERT_EQ(reports.size(), 1u) << "no crash_ file in " << crashes;
  std::ifstream report(reports[0], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("=== VELMAR CRASH REPORT ===\n", 0), 0u);
  EXPECT_NE(text.find("Thread: main\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Platform: Desktop\n"), std::string::npos) << text;
  EXPECT_NE(text.find("std::runtime_error: test crash after 5 frames\n"), std::string::npos) << text;

  std::ifstream in(shot, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot at " << shot;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = fw::Pixmap::decodePng(bytes, shot);
  // The samples below reach 10 pixels around the middle and 4 up from the bottom, so larger sides
  // keep them inside the image.
  ASSERT_GT(image.getWidth(), 40);
  ASSERT_GT(image.getHeight(), 40);
  auto at = [&](int x, int y) {
    // Rows follow each other with four bytes a pixel, of which the first three are compared.
    const uint8_t* p = image.getPixels() + (static_cast<size_t>(y) * image.getWidth() + static_cast<size_t>(x)) * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The client skin's backdrop at the bottom (its backdrop colour 0x1A0F0A),
  // not the blank screen's colour.
  std::vector<int> corner = at(3, image.getHeight() - 4);
  EXPECT_NEAR(corner[0], 26, 4);
  EXPECT_NEAR(corner[1], 15, 4);
  EXPECT_NEAR(corner[2], 10, 4);
  std::vector<int> middle = at(3, image.getHeight() / 2);
  EXPECT_LT(middle[0], corner[0]) << "the backdrop's gradient from a darker top";
  // The report itself is written into the cream panel.
  int brightest = 0;
  // Takes the brightest of 21 by 21 pixels, because a single one could fall on a dark letter. The
  // backdrop's red is only about 26, far below the limit of 150.
  for (int dy = -10; dy <= 10; ++dy) {
    for (int dx = -10; dx <= 10; ++dx) {
      brightest = std::max(brightest, at(image.getWidth() / 2 + dx, image.getHeight() / 2 + dy)[0]);
    }
  }
  EXPECT_GT(brightest, 150) << "no panel in the middle";
}

}  // namespace
