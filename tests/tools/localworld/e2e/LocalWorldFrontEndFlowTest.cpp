#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AccountBook.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/MemoryCredentialStore.h"
#include "e2e/LocalWorldSession.h"
#include "e2e/WindowDriver.h"
#include "framework/scene/ProgressBar.h"
#include "framework/scene/TextField.h"
#include "game/GameScreen.h"
#include "gl/GlTestContext.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/MainMenuScreen.h"
#include "screens/NameProposalScreen.h"
#include "screens/PasswordScreen.h"
#include "screens/VocationSelectScreen.h"
#include "ui/GameMenuOverlay.h"

extern char** environ;

namespace velmar::e2e {
namespace {

namespace fs = std::filesystem;
using localworld::AccountBook;

// Login server messages: login (3), pack list (19), a pack (12), the map
// dictionary (13), the message of the day (17), the world choice (16).
// Game server messages: sign-in (12), creation (13), logout (20).
constexpr int kLoginRequest = 3, kPackList = 19, kPackRequest = 12, kDictionaryRequest = 13, kMotdRequest = 17,
              kWorldChoice = 16;
constexpr int kSignIn = 12, kCreate = 13, kLogout = 20;

// Screens drawn from the real assets in a real window under Xvfb.
constexpr int kTolerance = 8;

template <class T>
std::function<bool()> showing(WindowDriver& driver) {
  return [&driver] { return driver.currentScreenAs<T>() != nullptr; };
}

// True when `wanted` occurs in `log` in this order, other opcodes between.
bool inOrder(const std::vector<int>& log, std::initializer_list<int> wanted) {
  auto at = log.begin();
  for (int opcode : wanted) {
    at = std::find(at, log.end(), opcode);
    if (at == log.end()) return false;
    ++at;
  }
  return true;
}

bool contains(const std::vector<int>& log, int opcode) { return std::find(log.begin(), log.end(), opcode) != log.end(); }

std::vector<int> since(const std::vector<int>& log, size_t mark) {
  return {log.begin() + static_cast<std::ptrdiff_t>(std::min(mark, log.size())), log.end()};
}

std::string text(const std::vector<int>& log) {
  std::string out;
  for (int opcode : log) out += std::to_string(opcode) + " ";
  return out;
}

// Newest modification time of the files in the client's pack folders (min()
// when there are none).
fs::file_time_type newestPackFile(const fs::path& root) {
  fs::file_time_type newest = fs::file_time_type::min();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().parent_path().filename().string().rfind("pack", 0) == 0) {
      newest = std::max(newest, entry.last_write_time());
    }
  }
  return newest;
}

// Takes a screenshot once the screen has come to rest and compares it with
// its golden in the source tree.
::testing::AssertionResult matchesPicture(WindowDriver& driver, const std::string& shot, const std::string& golden) {
  if (!driver.holdStill()) return ::testing::AssertionFailure() << shot << ": the screen never came to rest";
  const fs::path path = driver.screenshot(shot);
  return test::matchesGolden(test::loadPng(path.string()), std::string(VELMAR_LOCALWORLD_GOLDEN_DIR) + "/" + golden + ".png",
                             kTolerance);
}

// From the game screen: Escape, Yes, and back on the main menu.
void logOut(WindowDriver& driver) {
  driver.pressKey(SDLK_ESCAPE);
  ASSERT_TRUE(driver.waitUntil([] { return GameMenuOverlay::isShowing(); }));
  driver.holdStill();
  fw::Actor* yes = driver.findByText(Assets::translate("en", "id_yes"));
  ASSERT_TRUE(yes);
  ASSERT_TRUE(driver.click(yes));
  ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
}

// The message of the day (compared with its golden when one is named), then
// its OK, then the world.
void throughTheMessageOfTheDay(WindowDriver& driver, const std::string& shot, const std::string& golden = "") {
  auto* connecting = driver.currentScreenAs<ConnectingScreen>();
  ASSERT_TRUE(connecting);
  ASSERT_TRUE(driver.waitUntil([&] { return connecting->getView() != ConnectingScreen::View::Progress; }, 6000));
  ASSERT_EQ(connecting->getView(), ConnectingScreen::View::Message) << connecting->getMessageText();
  EXPECT_EQ(connecting->getMessageText(), localworld::LocalWorldOptions{}.motd);
  if (golden.empty()) {
    driver.screenshot(shot);
  } else {
    EXPECT_TRUE(matchesPicture(driver, shot, golden));
  }
  ASSERT_TRUE(driver.click(driver.findByName("ok")));
  ASSERT_TRUE(driver.waitUntil(showing<GameScreen>(driver), 3000));
}

constexpr const char* kReturningPortVariable = "VELMAR_E2E_RETURNING_LOGIN_PORT";
constexpr const char* kReturningDataVariable = "VELMAR_E2E_RETURNING_DATA";

struct RunResult {
  int status = -1;
  std::string output;
};

// This test binary again, running only the returning player against the
// local world on this login port and the given client data folder.
RunResult runReturningPlayer(int loginPort, const fs::path& dataFolder) {
  test::TempDir dir("velmar-returning");
  const fs::path output = dir / "output.txt";
  setenv(kReturningPortVariable, std::to_string(loginPort).c_str(), 1);
  setenv(kReturningDataVariable, dataFolder.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=LocalWorldReturningPlayer.*";
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  unsetenv(kReturningPortVariable);
  unsetenv(kReturningDataVariable);
  result.output = test::readFile(output);
  return result;
}

class LocalWorldFrontEndFlow : public ::testing::Test {
 protected:
  // Paced as scripts/play paces it, so that the first download is watched.
  LocalWorldSession session{20};
  localworld::LocalWorld& world = session.world();
};

TEST_F(LocalWorldFrontEndFlow, ANewcomerDownloadsEntersAndLogsOutThenASecondRunStartsFromTheSavedCharacter) {
  WindowDriver::run(session.options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    EXPECT_TRUE(driver.findByName("placeholder")) << "no character saved yet";
    EXPECT_TRUE(matchesPicture(driver, "newcomer-01-main-menu", "main_menu_first_run"));

    ASSERT_TRUE(driver.click(driver.findByName("add")));
    ASSERT_TRUE(driver.waitUntil(showing<AddCharacterScreen>(driver)));
    driver.holdStill();
    ASSERT_TRUE(driver.click(driver.findByName("name")));
    driver.typeText(AccountBook::kDemoName);
    ASSERT_TRUE(driver.click(driver.findByName("password")));
    driver.typeText(AccountBook::kDemoPassword);
    driver.screenshot("newcomer-02-add-character");
    ASSERT_TRUE(driver.click(driver.findByName("login")));

    // The packs come in paced chunks: the bar is caught part of the way.
    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    auto* bar = dynamic_cast<fw::ProgressBar*>(driver.findByName("progress"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(driver.waitUntil([&] { return bar->getValue() > 0 && bar->getValue() < 1; }, 3000))
        << "the bar never showed the download part of the way";
    driver.screenshot("newcomer-03-downloading");
    ASSERT_NO_FATAL_FAILURE(throughTheMessageOfTheDay(driver, "newcomer-04-message-of-the-day", "connecting_message_of_the_day"));
    driver.waitFrames(30);
    driver.screenshot("newcomer-05-world");

    ASSERT_NO_FATAL_FAILURE(logOut(driver));
    ASSERT_TRUE(driver.findByName(std::string("character:") + AccountBook::kDemoName)) << "the new row is saved";
    EXPECT_FALSE(driver.findByName("placeholder"));
    EXPECT_TRUE(matchesPicture(driver, "newcomer-06-main-menu-saved", "main_menu_demo_saved"));
  });
  const std::vector<int> firstLogin = world.receivedLoginOpcodes();
  EXPECT_TRUE(inOrder(firstLogin, {kLoginRequest, kPackList, kPackRequest, kDictionaryRequest, kMotdRequest,
                                   kWorldChoice}))
      << text(firstLogin);
  EXPECT_TRUE(inOrder(world.receivedGameOpcodes(), {kSignIn, kLogout})) << text(world.receivedGameOpcodes());
  const fs::file_time_type packsAfterFirstRun = newestPackFile(session.dataFolder());
  ASSERT_NE(packsAfterFirstRun, fs::file_time_type::min()) << "the first run kept the packs";

  // A second start on the same data folder, in a process of its own as a
  // player's next start is: this binary again, running only the returning
  // player's script against the world of this process.
  const size_t loginMark = firstLogin.size();
  const size_t gameMark = world.receivedGameOpcodes().size();
  const RunResult returning = runReturningPlayer(world.loginPort(), session.dataFolder());
  EXPECT_EQ(returning.status, 0) << returning.output;
  const std::vector<int> secondLogin = since(world.receivedLoginOpcodes(), loginMark);
  EXPECT_TRUE(inOrder(secondLogin, {kLoginRequest, kPackList, kMotdRequest, kWorldChoice})) << text(secondLogin);
  EXPECT_FALSE(contains(secondLogin, kPackRequest) || contains(secondLogin, kDictionaryRequest))
      << "the second run downloads nothing: " << text(secondLogin);
  EXPECT_TRUE(inOrder(since(world.receivedGameOpcodes(), gameMark), {kSignIn, kLogout}))
      << text(since(world.receivedGameOpcodes(), gameMark));
  EXPECT_EQ(newestPackFile(session.dataFolder()), packsAfterFirstRun) << "no pack file was written again";
}

// The newcomer's second start, run by the flow above in a child process (the
// client keeps process-wide catalogues, so a second start in one process
// would not be a fresh one). Run alone it has nothing to do.
TEST(LocalWorldReturningPlayer, StartsFromTheSavedCharacterThroughThePasswordScreen) {
  const char* port = getenv(kReturningPortVariable);
  const char* data = getenv(kReturningDataVariable);
  if (!port || !data) GTEST_SKIP() << "started by the newcomer flow with its world and data folder";
  WindowDriver::run(LocalWorldSession::optionsFor(std::atoi(port), data, std::make_shared<MemoryCredentialStore>()), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    fw::Actor* row = driver.findByName(std::string("character:") + AccountBook::kDemoName);
    ASSERT_TRUE(row) << "the first run's character is listed";
    EXPECT_TRUE(matchesPicture(driver, "second-01-main-menu", "main_menu_returning"));
    ASSERT_TRUE(driver.click(row));
    ASSERT_TRUE(driver.click(driver.findByName("play")));
    ASSERT_TRUE(driver.waitUntil(showing<PasswordScreen>(driver)));
    auto* screen = driver.currentScreenAs<PasswordScreen>();
    EXPECT_EQ(screen->getName(), AccountBook::kDemoName);
    // This process's credential store is new, so the password is typed again.
    driver.holdStill();
    ASSERT_TRUE(driver.click(&screen->getPasswordField()));
    driver.typeText(AccountBook::kDemoPassword);
    EXPECT_TRUE(matchesPicture(driver, "second-02-password", "password_demo"));
    ASSERT_TRUE(driver.click(driver.findByName("ok")));
    // The message of the day has the number already read: straight into the world.
    ASSERT_TRUE(driver.waitUntil(showing<GameScreen>(driver), 3000));
    driver.waitFrames(30);
    driver.screenshot("second-03-world");
    ASSERT_NO_FATAL_FAILURE(logOut(driver));
  });
}

TEST_F(LocalWorldFrontEndFlow, ACharacterCreatedThroughTheClientGetsProposalsForATakenNameThenEntersTheWorld) {
  const std::vector<std::string> proposals = world.accounts().proposalsFor(AccountBook::kDemoName);
  ASSERT_EQ(proposals.size(), 3u);
  const std::string chosen = proposals[1];
  WindowDriver::run(session.options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.holdStill();
    ASSERT_TRUE(driver.click(driver.findByName("create")));
    ASSERT_TRUE(driver.waitUntil(showing<VocationSelectScreen>(driver)));
    driver.holdStill();
    ASSERT_TRUE(driver.click(driver.findByName("vocation2")));
    ASSERT_TRUE(driver.click(driver.findByName("ok")));
    ASSERT_TRUE(driver.waitUntil(showing<CreateCharacterScreen>(driver)));
    driver.holdStill();
    auto* form = driver.currentScreenAs<CreateCharacterScreen>();
    ClientSettings& settings = form->getHost().getSettings();
    for (auto [field, value] : {std::pair{"name", AccountBook::kDemoName}, std::pair{"password", "meadow7"},
                                std::pair{"repeatPassword", "meadow7"}, std::pair{"email", "new@example.org"},
                                std::pair{"repeatEmail", "new@example.org"}}) {
      ASSERT_TRUE(driver.click(driver.findByName(field))) << field;
      driver.typeText(value);
    }
    driver.screenshot("create-01-form");
    ASSERT_TRUE(driver.click(driver.findByName("start")));

    // The demo account's name is taken: the local world's three proposals.
    ASSERT_TRUE(driver.waitUntil(showing<NameProposalScreen>(driver), 3000));
    EXPECT_EQ(driver.currentScreenAs<NameProposalScreen>()->getNames(), proposals);
    EXPECT_TRUE(matchesPicture(driver, "create-02-name-proposals", "name_proposals_demo"));
    ASSERT_TRUE(driver.click(driver.findByText(chosen)));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.currentScreenAs<CreateCharacterScreen>() == form; }));
    EXPECT_EQ(form->getNameField().getText(), chosen);
    driver.holdStill();
    ASSERT_TRUE(driver.click(driver.findByName("start")));

    // A free name: created, then signed in with it.
    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver), 3000));
    ASSERT_NO_FATAL_FAILURE(throughTheMessageOfTheDay(driver, "create-03-message-of-the-day"));
    driver.waitFrames(30);
    driver.screenshot("create-04-world");
    const auto& saved = settings.getSavedCharacters();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].getName(), chosen);
    ASSERT_NO_FATAL_FAILURE(logOut(driver));
    EXPECT_TRUE(driver.findByName("character:" + chosen));
  });
  EXPECT_TRUE(world.accounts().find(chosen).has_value()) << "the local world keeps the new character";
  EXPECT_TRUE(inOrder(world.receivedGameOpcodes(), {kCreate, kCreate, kSignIn, kLogout}))
      << text(world.receivedGameOpcodes());
}

}  // namespace
}  // namespace velmar::e2e
