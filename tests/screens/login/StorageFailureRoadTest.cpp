#include "LoginRoadFixture.h"

#include <cerrno>
#include <filesystem>

#include "FailingFileSystemCalls.h"
#include "FakeLoginServer.h"
#include "core/StorageFailureText.h"
#include "net/login/LoginClient.h"
#include "screens/ConnectingScreen.h"

namespace velmar::test {
namespace {

FakeLoginScript packAndMessage() {
  FakeLoginScript s;
  s.sendMotd = true;
  for (int n : {7, 8}) {
    FakePack pack;
    pack.folder = n;
    pack.files = {{"a.bin", FakePack::bytes("0123456789")}};
    s.graphics[n] = pack;
  }
  return s;
}

class StorageFailureRoadTest : public LoginRoadTest {
 protected:
  StorageFailureRoadTest() : LoginRoadTest(packAndMessage()) {}
};

// The player is told the data could not be saved, and that stays on screen:
// neither the closing connection's error nor a message of the day hides it.
TEST_F(StorageFailureRoadTest, AFullDiskStaysOnTheConnectingScreenWithItsReason) {
  auto calls = std::make_shared<FailingFileSystemCalls>();
  // The versions file takes the first write; the first pack's data fails.
  calls->failCall("write", ENOSPC, 2);
  game.getLoginClient().store().setFileSystemCalls(calls);
  addCharacter(U"erin", U"pw");
  auto connecting = game.getLoadingScreen();
  ASSERT_TRUE(frameUntil([&] {
    auto session = loginServer->session(0, 0);
    return session && session->isClosed();
  }));
  frames(10, 0.05f);
  EXPECT_EQ(connecting->getView(), ConnectingScreen::View::Error);
  EXPECT_EQ(connecting->getStatusText(), StorageFailureText::kDiskFullKey);
  EXPECT_FALSE(loginServer->session(0, 0)->waitForOpcode(17, 100)) << "the login did not go on";
}

}  // namespace
}  // namespace velmar::test
