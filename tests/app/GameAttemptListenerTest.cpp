#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestApplication.h"
#include "app/ClientGame.h"
#include "net/game/GameClient.h"
#include "screens/GameAttemptListener.h"

namespace velmar {
namespace {

// Each game connection attempt from a form brings its listener; a replaced
// one is no longer called (the connection's switch waits for a call in
// flight), so the client keeps only the current attempt's.
TEST(GameAttemptListeners, EachAttemptReleasesTheListenerOfTheOneBefore) {
  test::TestApplication app;
  ClientGame game(ClientGame::StartupSteps{}, ClientConfig());
  std::vector<std::weak_ptr<LoginProgressListener>> attempts;
  for (int i = 0; i < 50; ++i) {
    auto listener = std::make_shared<GameAttemptListener>([](const std::string&) {});
    attempts.push_back(listener);
    game.setGameAttemptListener(std::move(listener));
  }
  for (size_t i = 0; i + 1 < attempts.size(); ++i) EXPECT_TRUE(attempts[i].expired()) << "attempt " << i;
  std::shared_ptr<LoginProgressListener> current = attempts.back().lock();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(game.getGameClient().loadingListener(), current.get());
}

}  // namespace
}  // namespace velmar
