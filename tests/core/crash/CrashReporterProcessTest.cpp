/*
 * Runs the crash reporter as a whole process would meet it: EXPECT_EXIT forks a child that
 * installs the reporter and fails on purpose, then the parent reads what the child left in the
 * crash folder. The two sides share only the exit status, standard error and the files under the
 * redirected data folder. Status 1 is the reporter ending the process after a failure it can't
 * show, and 7 means the child ran past the point where it should have ended. The upload test uses
 * 0 for success and 3 to 6 for the step that failed.
 */
#include <stdexcept>
#include <thread>

#include "CrashTestSupport.h"
#include "TempDir.h"
#include "TestApplication.h"
#include "FakeGameServer.h"
#include "TestGameSettings.h"
#include "app/ClientGame.h"
#include "app/ClientNetworkHost.h"
#include "app/ClientStartup.h"
#include "app/CrashReporter.h"
#include "app/CrashScreenStyle.h"
#include "framework/core/Thread.h"
#include "net/game/GameClient.h"
#include "net/wire/PacketReader.h"

// These tests install the process-wide crash reporter, so each runs in a
// child process of its own. The children end without unwinding, so the
// temporary folders they make would outlive them: their temporary folder
// is one inside the parent's, which the parent removes.

namespace velmar::crashtest {
namespace {

class ThrowingScreen : public fw::ScreenAdapter {
 public:
  // EXPECT_EXIT matches a part of this text against the child's standard error, so changing the
  // words breaks the first two tests.
  void render(float) override { throw std::runtime_error("second failure while the crash screen is up"); }
};

class CrashReporterProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain fork inherits `data` and the redirected variables. The "threadsafe" style would
    // start the program again and build a second fixture in the child, so the parent would look in
    // a different folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    redirect("XDG_DATA_HOME", data.path(), previousData_);
    // The folder has to exist before TMPDIR names it, because the child makes its temporary
    // folders there.
    fs::create_directories(data.path() / "tmp");
    redirect("TMPDIR", data.path() / "tmp", previousTemporary_);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", previousData_);
    restore("TMPDIR", previousTemporary_);
  }
  static void redirect(const char* name, const fs::path& to, std::optional<std::string>& previous) {
    const char* old = std::getenv(name);
    // Copied at once, since the setenv below may invalidate the pointer. An unset variable leaves
    // `previous` empty.
    if (old != nullptr) previous = old;
    setenv(name, to.c_str(), 1);
  }
  static void restore(const char* name, const std::optional<std::string>& previous) {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      // A variable that was unset is removed again, because an empty value is not the same as none
      // for code that reads it.
      unsetenv(name);
    }
  }
  // Must agree with what the folder rules give on Linux: XDG_DATA_HOME, then VelMar/crashes.
  fs::path crashes() const { return data.path() / "VelMar" / "crashes"; }

  test::TempDir data{"velmar-xdg"};
  std::optional<std::string> previousData_;
  std::optional<std::string> previousTemporary_;
};

TEST_F(CrashReporterProcessTest, ANamedThreadIsReportedAndASecondFailureExitsWithStatusOne) {
  // The worker's failure is the first and is written to a file. The throwing screen makes the
  // second, which is only printed before the process ends with 1.
  EXPECT_EXIT(
      {
        test::TestApplication app;
        ClientGame game(ClientStartup::standardSteps({}), ClientConfig::defaults());
        game.steps().installCrashReporter(game);
        fw::Thread worker("LoginWorker", [] { throw std::runtime_error("worker broke"); });
        worker.start();
        worker.join();
        // The first failure is handled and the process goes on.
        game.setScreen(std::make_shared<ThrowingScreen>());
        game.render();
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "second failure while the crash screen is up");
  std::vector<std::string> files = namesWithPrefix(crashes(), "crash_");
  // Counts names of any prefix, so a second report stored under another name would fail here too.
  ASSERT_EQ(namesIn(crashes()).size(), 1u) << "no second file for the second failure";
  ASSERT_EQ(files.size(), 1u);
  std::string report = readFile(crashes() / files[0]);
  EXPECT_NE(report.find("Thread: LoginWorker\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nstd::runtime_error: worker broke\n"), std::string::npos) << report;
}

TEST_F(CrashReporterProcessTest, TheRenderGuardHandsFailuresToTheReporter) {
  // The same screen fails twice. The first render returns normally because the failure was
  // reported inside it, and the second ends the child before it reaches 7.
  EXPECT_EXIT(
      {
        test::TestApplication app;
        ClientGame game(ClientStartup::standardSteps({}), ClientConfig::defaults());
        game.steps().installCrashReporter(game);
        game.setScreen(std::make_shared<ThrowingScreen>());
        game.render();  // reported; nothing escapes render
        game.render();  // a later failure ends the process
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "second failure");
  std::vector<std::string> files = namesWithPrefix(crashes(), "crash_");
  ASSERT_EQ(files.size(), 1u);
  // The report comes from the first render, which ran on the child's main thread.
  EXPECT_NE(readFile(crashes() / files[0]).find("Thread: main\n"), std::string::npos);
}

TEST_F(CrashReporterProcessTest, AFailureEscapingAPlainThreadGoesThroughTerminate) {
  // An exception that leaves a std::thread function calls std::terminate, so this takes a
  // different way in than fw::Thread. The main thread waits for the queued crash screen task and
  // runs it with one frame; with no styles to build a screen from, the fallback prints the report
  // and exits.
  EXPECT_EXIT(
      {
        test::TestApplication app;
        ClientGame game(ClientStartup::standardSteps({}), ClientConfig::defaults());
        game.steps().installCrashReporter(game);
        // No screen can be built here: the fallback shows the report and exits.
        CrashReporter::setScreenStyleSource([]() -> CrashScreenStyle { throw std::runtime_error("no styles"); });
        std::thread raw([] { throw std::runtime_error("raw thread broke"); });
        raw.detach();
        while (app->tasks().pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.frame();
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "raw thread broke");
  ASSERT_EQ(namesWithPrefix(crashes(), "crash_").size(), 1u);
}

TEST_F(CrashReporterProcessTest, EnteringTheWorldUploadsStoredReports) {
  // Written before the fork, so the child finds it as a report left by an earlier process.
  writeFile(crashes() / "crash_20261201_000000_1.log", "stored report");
  // Statuses tell the steps apart: 3 no connection, 4 no report frame within ten seconds, 5 wrong
  // text, 6 file still there after the upload.
  EXPECT_EXIT(
      {
        test::TestApplication app;
        ClientGame game(ClientStartup::standardSteps({}), ClientConfig::defaults());
        game.steps().installCrashReporter(game);
        test::FakeGameServer server;
        test::TestGameSettings settings;
        ClientNetworkHost host(game);
        test::TempDir desync{"velmar-desync"};
        NetConfig config;
        config.secrets = test::FakeGameServerOptions::testSecrets();
        config.desyncFolder = desync.path();
        GameClient client(settings, host, nullptr, config);
        client.connect(server.host(), server.port());
        auto connection = server.waitForConnection();
        if (!connection || !waitUntil([&] { return client.isConnected(); })) std::_Exit(3);
        // What the game connection does at the end of its entry into the world.
        host.startDeferredCrashUpload(client);
        auto frame = connection->waitForOpcode(206, 10000);
        if (!frame) std::_Exit(4);
        PacketReader reader(frame->payload);
        reader.readU8();
        reader.readU16();
        if (reader.readString() != "stored report") std::_Exit(5);
        if (!waitUntil([&] { return namesIn(crashes()).empty(); })) std::_Exit(6);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // Checked again from the parent, to show that the removal reached the disk and that the child
  // left no new report.
  EXPECT_TRUE(namesIn(crashes()).empty());
}

}  // namespace
}  // namespace velmar::crashtest
