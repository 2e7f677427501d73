/*
 * Feeds the connecting screen the reports a connection would send (status, progress, message of
 * the day, errors) and checks which of its views results. Reports are posted to the application,
 * so a test has to run frames before it looks at the outcome. Message numbers and last errors live
 * in stored preferences that outlast a single screen, which is why tests set them to a known value
 * first. The later tests cover leaving, disposing and replacing a screen while a connection may
 * still call it.
 */
#include "ScreensTestSupport.h"

#include <thread>

#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "framework/core/Preferences.h"
#include "framework/scene/ProgressBar.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"

namespace velmar::test {
namespace {

class ConnectingScreenTest : public ScreensTest {
 protected:
  std::shared_ptr<ConnectingScreen> open() {
    auto screen = ConnectingScreen::showFor(game, "Mira", 3);
    settle();
    return screen;
  }
  static fw::Preferences& prefs() { return fw::Application::current().getPreferences(ConfigManager::kPreferencesName); }
  // The default -7 is a value no test stores, so a missing entry can't be mistaken for a real
  // error number.
  static int lastErrorId() { return prefs().getInteger("last_error_id", -7); }
  static std::string lastErrorText() { return prefs().getString("last_error_text", ""); }
};

TEST_F(ConnectingScreenTest, MessagesOfTheDayAreShownOnlyWhenUnseen) {
  // A message is judged by its number against the stored one. Numbers 0 and -1 are ignored. With 9
  // stored, 2 is shown, so a lower number can still count as unseen, yet with 6 stored, 5 is
  // recorded without being shown.
  struct Row {
    int stored;
    int number;
    bool shown;
    int storedAfter;
  } rows[] = {
      {0, 0, false, 0}, {4, -1, false, 0}, {9, 2, true, 9}, {4, 5, true, 4}, {5, 5, false, 5}, {6, 5, false, 5},
  };
  for (const Row& r : rows) {
    ConfigManager::storeNews(nullptr, r.stored, std::nullopt);
    auto s = open();
    s->onMessageOfTheDay(r.number, "News " + std::to_string(r.number));
    frames();
    EXPECT_EQ(s->getView() == ConnectingScreen::View::Message, r.shown) << r.stored << " then " << r.number;
    // A message on show leaves the stored number alone: with 4 stored and 5 arriving, it stays 4
    // until OK is tapped, and only then becomes 5.
    EXPECT_EQ(ConfigManager::getLastNewsId(), r.storedAfter) << r.stored << " then " << r.number;
    if (r.shown) {
      EXPECT_TRUE(s->getOkButton().isVisible());
      EXPECT_FALSE(s->getCancelButton().isVisible());
      tap(s->getOkButton());
      EXPECT_EQ(s->getView(), ConnectingScreen::View::Progress);
      EXPECT_EQ(ConfigManager::getLastNewsId(), r.number);
      EXPECT_EQ(ConfigManager::getLastNewsText(), "News " + std::to_string(r.number));
    } else if (r.number >= 1) {
      EXPECT_EQ(ConfigManager::getLastNewsText(), "News " + std::to_string(r.number)) << "recorded";
    }
  }
}

TEST_F(ConnectingScreenTest, ACodeOneErrorAfterAnotherCodeIsDroppedTheOtherWayBothShow) {
  ConfigManager::storeLastError(0, std::nullopt);
  {
    auto s = open();
    s->onError(7, "banned");
    // Both errors are posted before any frame runs, so this one is handled right after the code 7
    // error and must neither replace its text nor overwrite the stored error.
    s->onError(1, "connection failed");
    frames();
    EXPECT_EQ(s->getView(), ConnectingScreen::View::Error);
    EXPECT_EQ(s->getStatusText(), "banned");
    EXPECT_EQ(lastErrorId(), 7);
    EXPECT_EQ(lastErrorText(), "banned");
  }
  {
    auto s = open();
    s->onError(1, "connection failed");
    frames();
    EXPECT_EQ(s->getStatusText(), "connection failed");
    EXPECT_EQ(lastErrorId(), 1);
    // The reverse order: code 1 is already on screen and stored, and the later code 7 replaces it
    // in both places.
    s->onError(7, "banned");
    frames();
    EXPECT_EQ(s->getStatusText(), "banned");
    EXPECT_EQ(lastErrorId(), 7);
    EXPECT_TRUE(s->getCancelButton().isVisible());
    EXPECT_FALSE(s->getProgressBar().isVisible());
  }
}

TEST_F(ConnectingScreenTest, AStatusDuringTheMessageStaysHiddenUntilOk) {
  auto s = open();
  // With 0 stored, message 8 counts as unseen and will be shown.
  ConfigManager::storeNews(nullptr, 0, std::nullopt);
  s->onMessageOfTheDay(8, "Hello");
  // These two reports arrive behind the message. They must update the hidden widgets without
  // changing the view, so that OK can reveal the current state.
  s->onStatus("id_connect_to_game_server");
  s->onProgress(0.7f);
  framesUntilIdle();
  EXPECT_EQ(s->getView(), ConnectingScreen::View::Message);
  EXPECT_FALSE(s->getStatusLabel().isVisible());
  EXPECT_FALSE(s->getProgressBar().isVisible());
  EXPECT_EQ(s->getStatusLabel().getText(), "id_connect_to_game_server") << "the hidden label is up to date";
  tap(s->getOkButton());
  EXPECT_TRUE(s->getStatusLabel().isVisible());
  EXPECT_TRUE(s->getProgressBar().isVisible());
  // The value reported while the bar was hidden is there once it shows, with no further progress
  // report.
  EXPECT_FLOAT_EQ(s->getProgressBar().getValue(), 0.7f);
}

TEST_F(ConnectingScreenTest, ReportsFromSeveralThreadsApplyInPostingOrder) {
  auto s = open();
  std::vector<std::string> posted;
  std::vector<std::string> applied;
  std::mutex mutex;
  // After each report a probe is posted too: it runs right after the
  // report's own task and records what that task left on the screen.
  auto report = [&](const std::string& prefix) {
    for (int i = 0; i < 50; ++i) {
      // The lock covers the record and both posts as one step. Without it another thread could
      // post between them, and the order in posted would no longer match the order of the tasks,
      // or a probe would read another report's text.
      std::lock_guard<std::mutex> lock(mutex);
      const std::string text = prefix + std::to_string(i);
      posted.push_back(text);
      s->onStatus(text);
      app->postRunnable([&applied, s] { applied.push_back(s->getStatusText()); });
    }
  };
  std::thread a(report, "a"), b(report, "b"), c(report, "c");
  a.join();
  b.join();
  c.join();
  // The 150 reports and their probes are worked off only after all three threads have joined, so
  // reading posted below needs no lock.
  framesUntilIdle();
  EXPECT_EQ(applied, posted);
  EXPECT_EQ(s->getStatusLabel().getText(), posted.back());
}

TEST_F(ConnectingScreenTest, TurningTheDeviceDuringTheMessageKeepsIt) {
  auto s = open();
  ConfigManager::storeNews(nullptr, 0, std::nullopt);
  s->onMessageOfTheDay(8, "Hello there");
  frames();
  app->resize(720, 1280);
  EXPECT_TRUE(s->isPortrait());
  EXPECT_EQ(s->getView(), ConnectingScreen::View::Message);
  EXPECT_EQ(s->getMessageLabel().getText(), "Hello there");
  EXPECT_TRUE(s->getOkButton().isVisible());
  EXPECT_TRUE(s->getMessageBox().isVisible());
}

TEST_F(ConnectingScreenTest, BackAndEscapeAreTakenOtherKeysAreNot) {
  for (int code : {fw::Keys::BACK, fw::Keys::ESCAPE}) {
    auto s = open();
    // Checked before the back key, because that key starts the way out of this screen; each pass
    // therefore opens a new one.
    EXPECT_FALSE(key(fw::Keys::SPACE));
    EXPECT_TRUE(key(code));
    settle();
    EXPECT_NE(current<MainMenuScreen>(), nullptr) << code;
  }
}

TEST_F(ConnectingScreenTest, CancelWhileConnectingShowsNoErrorStoresNoneThenTheMainMenu) {
  // Stores a known number and text, so the checks at the end can tell an untouched record from one
  // the cancel has overwritten.
  ConfigManager::storeLastError(0, std::string("before"));
  auto s = open();
  s->onStatus("id_connect_to_login_server");
  frames();
  tap(s->getCancelButton());
  // A few frames are enough to handle anything the cancel posted, but too few to finish the
  // slide-out.
  frames(3);
  EXPECT_EQ(s->getView(), ConnectingScreen::View::Progress) << "no error view while it slides out";
  settle();
  EXPECT_NE(current<MainMenuScreen>(), nullptr);
  EXPECT_EQ(lastErrorId(), 0);
  EXPECT_EQ(lastErrorText(), "before");
}

TEST_F(ConnectingScreenTest, AfterDisposeErrorsAreIgnored) {
  auto s = open();
  s->dispose();
  // Both ways in are tried, the report a connection sends and the direct call; neither may change
  // the view or the status text of a disposed screen.
  s->onError(7, "late");
  s->showError(7, "late");
  frames();
  EXPECT_EQ(s->getView(), ConnectingScreen::View::Progress);
  EXPECT_EQ(s->getStatusText(), "");
}

TEST_F(ConnectingScreenTest, AReplacedScreenIsDisposedAfterBothConnectionsPointAtTheNewOne) {
  auto first = open();
  // Attached by hand, so that the game connection too has an old target that the replacement must
  // move.
  game.getGameClient().setLoadingListener(first.get());
  auto second = ConnectingScreen::create(game, &game.getLoginClient(), "Mira", 3);
  game.setLoadingScreen(second);
  EXPECT_TRUE(first->isDisposed());
  EXPECT_EQ(game.getLoginClient().progressListener(), second.get());
  EXPECT_EQ(game.getGameClient().loadingListener(), second.get());
  // The old one may still be called by a connection: it is alive and quiet.
  first->onError(7, "late");
  frames();
  EXPECT_EQ(first->getView(), ConnectingScreen::View::Progress);
}

TEST_F(ConnectingScreenTest, WithoutALoginClientOkAndLeavingStillWork) {
  // A null login client is allowed: OK and Cancel must both work without one to talk to.
  auto s = ConnectingScreen::create(game, nullptr, "Mira", 3);
  game.setScreen(s);
  settle();
  ConfigManager::storeNews(nullptr, 0, std::nullopt);
  s->onMessageOfTheDay(9, "m");
  frames();
  tap(s->getOkButton());
  EXPECT_EQ(s->getView(), ConnectingScreen::View::Progress);
  tap(s->getCancelButton());
  settle();
  EXPECT_NE(current<MainMenuScreen>(), nullptr);
}

}  // namespace
}  // namespace velmar::test
