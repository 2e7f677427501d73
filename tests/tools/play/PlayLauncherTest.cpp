/*
 * Runs the play script as a real child process and checks what it starts, what it hands to the
 * client and what remains after it ends. The fixture puts a small shell script in the client's
 * place, whose report shows the arguments and environment it received, while the launcher's own
 * output goes to a second file. Running local worlds are counted through /proc. Tests either wait
 * for the launcher to exit before reading its files or wait for the report to appear, which shows
 * that the client has started.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

// scripts/play run as a process with the test build's local world and a
// stand-in client that writes its arguments and environment to a file.
class PlayLauncher : public ::testing::Test {
 protected:
  // All paths below lie in this folder. The fixture doesn't create home() itself, so a test can
  // tell from its absence that the launcher made nothing there.
  TempDir dir;
  fs::path home() const { return dir.path() / "home"; }
  fs::path report() const { return dir.path() / "client.txt"; }
  fs::path launcherOut() const { return dir.path() / "launcher.txt"; }

  void SetUp() override {
    const fs::path client = dir.path() / "standin-client";
    // The report is written under a temporary name and then renamed, so once report() exists it is
    // complete. "unset" is printed for a variable that doesn't exist, while an empty one prints
    // nothing after the equals sign. The final exec keeps the process id, so the launcher's child
    // itself becomes the sleep.
    writeFile(client,
              "#!/usr/bin/env bash\n"
              "{ for a in \"$@\"; do echo \"ARG $a\"; done\n"
              "  for n in VELMAR_SESSION_CONSTANT VELMAR_SESSION_LABEL VELMAR_OUTGOING_LABEL VELMAR_INCOMING_LABEL; do\n"
              "    echo \"ENV $n=${!n-unset}\"; done; } > \"" + report().string() + ".tmp\"\n"
              "mv \"" + report().string() + ".tmp\" \"" + report().string() + "\"\n"
              "if [[ -n ${STANDIN_SLEEP:-} ]]; then exec sleep \"$STANDIN_SLEEP\"; fi\n");
    fs::permissions(client, fs::perms::owner_all);
  }

  // Starts the launcher; its output goes to launcherOut().
  pid_t start(const std::vector<std::string>& arguments, bool clientSleeps) {
    pid_t pid = fork();
    if (pid == 0) {
      // The child leads a process group of its own, numbered like its pid, so a test can later
      // signal the launcher's descendants in that group without hitting the test program.
      setpgid(0, 0);
      setenv("VELMAR_CLIENT", (dir.path() / "standin-client").c_str(), 1);
      setenv("VELMAR_LOCALWORLD", VELMAR_LOCALWORLD_BIN, 1);
      setenv("VELMAR_PLAY_HOME", home().c_str(), 1);
      setenv("VELMAR_PACE_MS", "0", 1);
      // Values inherited from the shell that runs the tests would otherwise look as if the
      // launcher had set them.
      unsetenv("VELMAR_SESSION_CONSTANT");
      unsetenv("VELMAR_SESSION_LABEL");
      unsetenv("VELMAR_OUTGOING_LABEL");
      unsetenv("VELMAR_INCOMING_LABEL");
      if (clientSleeps) setenv("STANDIN_SLEEP", "60", 1);
      freopen(launcherOut().c_str(), "w", stdout);
      std::vector<std::string> all{VELMAR_PLAY_SCRIPT};
      all.insert(all.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      // The pointers refer to the strings in `all`, which must stay unchanged until execv. The
      // list has to end with a null pointer.
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit ends the child at once, so it doesn't go on running
      // tests as a copy of the parent.
      _exit(127);
    }
    return pid;
  }

  // Checks about every 20 ms, and once more after the deadline, so a condition that came true
  // during the last sleep still counts.
  static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }

  // Processes of the local world serving this test's folder.
  int worldProcesses() const {
    // An entry of /proc that is no process, or one that vanishes during the scan, reads as an
    // empty command line and isn't counted. Requiring this test's folder in the command line keeps
    // out worlds started by other tests.
    int count = 0;
    const std::string folder = (home() / "world").string();
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string state;
      std::ifstream status(entry.path() / "stat");
      std::string pid, comm;
      // The third field of stat is the state. Z marks a process that has ended but hasn't been
      // collected by its parent, so it doesn't count as running.
      status >> pid >> comm >> state;
      if (state == "Z") continue;
      if (cmdline.find("velmar_localworld") != std::string::npos && cmdline.find(folder) != std::string::npos) ++count;
    }
    return count;
  }

  std::vector<std::string> clientLines() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(report()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Blocks until the process ends and collects it. The result is the raw wait status, so callers
  // apply WEXITSTATUS to get the exit code.
  static int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(PlayLauncher, StartsTheLocalWorldAndHandsTheClientItsPortFolderAndValues) {
  pid_t launcher = start({"--frames", "5"}, false);
  EXPECT_EQ(WEXITSTATUS(exitStatus(launcher)), 0);
  std::string out = readFile(launcherOut());
  ASSERT_NE(out.find("velmar_localworld ready login="), std::string::npos) << out;
  // Takes the text between "login=", which is 6 characters long, and " game=". In "ready
  // login=7171 game=7172" the two begin at 6 and 16, so 16 - 6 - 6 = 4 characters from position 12
  // give "7171".
  const std::string port = out.substr(out.find("login=") + 6, out.find(" game=") - out.find("login=") - 6);

  auto lines = clientLines();
  std::vector<std::string> expectedStart{"ARG --host", "ARG 127.0.0.1", "ARG --port", "ARG " + port, "ARG --data-dir",
                                         "ARG " + (home() / "client").string(), "ARG --frames", "ARG 5"};
  // The range below takes as many lines as are expected, so a shorter report must stop the test
  // here.
  ASSERT_GE(lines.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expectedStart.size())),
            expectedStart);
  for (const char* name : {"VELMAR_SESSION_CONSTANT=", "VELMAR_SESSION_LABEL=", "VELMAR_OUTGOING_LABEL=",
                           "VELMAR_INCOMING_LABEL="}) {
    bool found = false;
    for (const auto& line : lines) {
      // rfind from position 0 can match only at the start of the line, which makes it a prefix
      // test.
      if (line.rfind(std::string("ENV ") + name, 0) == 0) {
        found = true;
        EXPECT_EQ(line.find("unset"), std::string::npos) << line;
      }
    }
    EXPECT_TRUE(found) << name;
  }
  EXPECT_TRUE(waitFor([&] { return worldProcesses() == 0; })) << "the local world stops with the client";
}

TEST_F(PlayLauncher, TheLocalWorldGoesWhenTheClientIsKilled) {
  pid_t launcher = start({}, true);
  ASSERT_TRUE(waitFor([&] { return fs::exists(report()); }));
  EXPECT_EQ(worldProcesses(), 1);
  // The stand-in client is the sleeping child of the launcher (once it has
  // replaced itself with sleep).
  const std::string killClient = "pkill -KILL -P " + std::to_string(launcher) + " -f '^sleep 60$'";
  // pkill succeeds only when it has matched a process, so this repeats until the shell has turned
  // into sleep and been killed.
  ASSERT_TRUE(waitFor([&] { return system(killClient.c_str()) == 0; }));
  exitStatus(launcher);
  EXPECT_TRUE(waitFor([&] { return worldProcesses() == 0; }));
}

TEST_F(PlayLauncher, TheLocalWorldGoesWhenTheLauncherIsKilled) {
  pid_t launcher = start({}, true);
  ASSERT_TRUE(waitFor([&] { return fs::exists(report()); }));
  EXPECT_EQ(worldProcesses(), 1);
  // SIGKILL can't be caught, so the launcher gets no chance to stop the world on its way out.
  kill(launcher, SIGKILL);
  exitStatus(launcher);
  EXPECT_TRUE(waitFor([&] { return worldProcesses() == 0; }));
  // A negative number signals the whole group, which outlives its leader as long as a member
  // remains. Otherwise the client would sleep on for up to a minute.
  kill(-launcher, SIGKILL);  // the orphaned stand-in client
}

TEST_F(PlayLauncher, WithAHostNoLocalWorldStartsAndTheArgumentsPassUnchanged) {
  pid_t launcher = start({"--host", "127.0.0.1", "--frames", "3"}, false);
  EXPECT_EQ(WEXITSTATUS(exitStatus(launcher)), 0);
  EXPECT_EQ(readFile(launcherOut()).find("ready"), std::string::npos);
  // The whole report is compared, so an extra argument fails the test as surely as a missing one.
  EXPECT_EQ(clientLines(), (std::vector<std::string>{"ARG --host", "ARG 127.0.0.1", "ARG --frames", "ARG 3",
                                                     "ENV VELMAR_SESSION_CONSTANT=unset",
                                                     "ENV VELMAR_SESSION_LABEL=unset",
                                                     "ENV VELMAR_OUTGOING_LABEL=unset",
                                                     "ENV VELMAR_INCOMING_LABEL=unset"}));
  EXPECT_FALSE(fs::exists(home())) << "nothing of the local world is made";
}

}  // namespace
}  // namespace velmar::test
