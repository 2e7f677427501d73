/*
 * Starts the built program as a child process and judges it from outside, by its exit code and by
 * the PNG it leaves behind. Both tests go through runProgram, which blocks until the child has
 * ended, so the screenshot is read only once its writer is gone. The picture is then decoded and
 * sampled at two points.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "framework/graphics/Pixmap.h"

extern char** environ;

namespace {

int runProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers lead into the caller's strings, which must stay unchanged until the spawn; the
  // null added below ends the list.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, like a failed spawn, so a crash cannot pass for an exit
  // code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramWindow, HelpListsTheOptions) {
  EXPECT_EQ(runProgram({VELMAR_PROGRAM, "--help"}), 0);
  EXPECT_EQ(runProgram({VELMAR_PROGRAM, "--no-such-option"}), 2);
}

TEST(ProgramWindow, OpensAWindowAndWritesAScreenshot) {
  velmar::test::TempDir data;
  // Kept in the test's build folder as an artifact.
  std::string shot = (std::filesystem::current_path() / "program_window.png").string();
  // A picture left by an earlier run would otherwise satisfy the checks below.
  std::filesystem::remove(shot);
  ASSERT_EQ(runProgram({VELMAR_PROGRAM, "--frames", "20", "--screenshot", shot, "--data-dir", data.path().string()}), 0);
  std::ifstream in(shot, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot at " << shot;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = fw::Pixmap::decodePng(bytes, shot);
  ASSERT_GT(image.getWidth(), 0);
  ASSERT_GT(image.getHeight(), 0);
  // The first screen is the main menu: the middle of the window is its
  // parchment panel (#F4E8C1), the corner the dimmed dark background.
  const uint8_t* corner = image.getPixels();
  EXPECT_LT(corner[0], 40);
  EXPECT_LT(corner[1], 40);
  EXPECT_LT(corner[2], 40);
  // Rows of four-byte pixels: at 800 x 600 the offset is (300 * 800 + 400) * 4 = 961600.
  const uint8_t* centre = image.getPixels() + (static_cast<size_t>(image.getHeight() / 2) * image.getWidth() +
                                               static_cast<size_t>(image.getWidth() / 2)) * 4;
  EXPECT_NEAR(centre[0], 0xF4, 2);
  EXPECT_NEAR(centre[1], 0xE8, 2);
  EXPECT_NEAR(centre[2], 0xC1, 2);
}

}  // namespace
