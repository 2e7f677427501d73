/*
 * Starts the play script with the real client and local world, lets it run for 300 frames and
 * compares its last product, a screenshot, with a stored picture of the main menu. The script's
 * output goes to a file that is quoted when a step fails.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "gl/GlTestContext.h"

extern char** environ;

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

// The launcher as a newcomer starts it, with this build's programs; the
// client's window opens on the test's display.
TEST(PlayWindow, ThreeHundredFramesWithAScreenshotShowTheMainMenu) {
  TempDir dir;
  const fs::path shot = fs::current_path() / "play_main_menu.png";  // kept beside the test as an artifact
  const fs::path output = dir / "launcher.txt";
  // A picture left by an earlier run would otherwise satisfy the existence check below.
  fs::remove(shot);
  setenv("VELMAR_CLIENT", VELMAR_PROGRAM, 1);
  setenv("VELMAR_LOCALWORLD", VELMAR_LOCALWORLD_BIN, 1);
  setenv("VELMAR_PLAY_HOME", (dir / "home").c_str(), 1);
  setenv("VELMAR_PACE_MS", "0", 1);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> arguments{VELMAR_PLAY_SCRIPT, "--frames", "300", "--screenshot", shot.string()};
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Passing environ hands the variables set above to the launcher. posix_spawn returns an error
  // number, with 0 for success.
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(output);
  EXPECT_NE(readFile(output).find("velmar_localworld ready login="), std::string::npos);

  ASSERT_TRUE(fs::exists(shot)) << "no screenshot; launcher said: " << readFile(output);
  EXPECT_TRUE(matchesGolden(loadPng(shot.string()), VELMAR_LOCALWORLD_GOLDEN_DIR "/main_menu_first_run.png", 8));
}

}  // namespace
}  // namespace velmar::test
