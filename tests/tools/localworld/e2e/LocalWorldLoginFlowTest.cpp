/*
 * Logs the demo account in through the client's window and checks both ends of it: the single
 * login payload that reached the local world, and the screenshot left on disk once the window has
 * closed.
 */
#include <gtest/gtest.h>

#include "AccountBook.h"
#include "core/ClientUtils.h"
#include "e2e/LocalWorldSession.h"
#include "game/GameScreen.h"

namespace velmar::e2e {
namespace {

TEST(LocalWorldLoginFlow, TheDemoAccountReachesTheGameScreenWithTheLocalWorldsValues) {
  LocalWorldSession session;
  WindowDriver::run(session.options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(session.logInDemo(driver, "login"));
    driver.waitFrames(30);
    driver.screenshot("login-world");
    // The game server only understands a client that took its values.
    const auto logins = session.payloadsSince(0, 12);
    ASSERT_EQ(logins.size(), 1u);
    // The payload is searched for the scrambled password, so the expected value goes through the
    // client's own scramble first.
    const std::string scrambled = ClientUtils::scramble(localworld::AccountBook::kDemoPassword);
    const std::string payload(logins[0].begin(), logins[0].end());
    EXPECT_NE(payload.find(localworld::AccountBook::kDemoName), std::string::npos);
    EXPECT_NE(payload.find(scrambled), std::string::npos);
  });
  EXPECT_TRUE(std::filesystem::exists(WindowDriver::shotsFolder() / "login-world.png"));
}

}  // namespace
}  // namespace velmar::e2e
