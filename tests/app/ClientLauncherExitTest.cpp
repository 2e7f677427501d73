#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "FakeGameServer.h"
#include "RepeatingSender.h"
#include "LoopbackPlatform.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "app/ClientGame.h"
#include "core/ClientLauncher.h"
#include "framework/core/HeadlessApplication.h"
#include "mapgen/ServerMessages.h"
#include "net/game/GameClient.h"

namespace velmar {
namespace {

using test::waitUntil;

// A top message (180): the client's reader posts one render-thread task
// for each.
std::vector<uint8_t> topMessage() {
  mapgen::MessageBytes message;
  message.u8(180).text("still here");
  return mapgen::payloadOf({message});
}

// The program's exit as the desktop main has it: the application is made
// and ends inside the launcher's callback, the client after it. A game
// server keeps the connection's reader posting tasks all the while; once
// the application's loop ends nothing may post any more, since the
// application goes right after (under the sanitizers a late post is a race
// with, or a use of, its freed task queue).
TEST(ClientLauncherExit, TheConnectionStopsPostingWhenTheLoopEndsBeforeTheApplicationGoes) {
  test::TempDir local{"velmar-launcher-local"};
  test::FakeGameServerOptions clearFrames;
  clearFrames.autoSwitch = false;
  test::FakeGameServer server(clearFrames);
  std::unique_ptr<test::RepeatingSender> flood;
  std::shared_ptr<test::FakeGameConnection> connection;
  size_t postedAtExit = 0;
  size_t postedLater = 0;

  const int code = ClientLauncher::run(test::loopbackPlatform(), [&](fw::ApplicationListener& client) {
    fw::HeadlessApplication app(client, fw::HeadlessConfig{fw::ApplicationType::Desktop, VELMAR_INTERNAL_FILES,
                                                           local.path(), 1280, 720});
    app.start();
    app.frame();
    dynamic_cast<ClientGame&>(client).getGameClient().connect(server.host(), server.port());
    connection = server.waitForConnection();
    if (!connection) return -1;
    flood = std::make_unique<test::RepeatingSender>(connection, topMessage());
    // Frames run the posted tasks while more keep coming.
    for (int i = 0; i < 5; ++i) {
      if (!waitUntil([&] { return app.tasks().pending() >= 20; })) return -2;
      app.frame();
    }
    if (!waitUntil([&] { return app.tasks().pending() > 0; })) return -3;
    app.stopListener();
    postedAtExit = app.tasks().pending();
    // The server still sends; nothing reaches the queue any more.
    const uint64_t sentAtExit = flood->sent();
    waitUntil([&] { return flood->sent() > sentAtExit + 100; }, std::chrono::milliseconds(200));
    postedLater = app.tasks().pending();
    return 7;
  });

  EXPECT_EQ(code, 7);
  EXPECT_EQ(postedLater, postedAtExit);
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->waitForClientClose());
  flood.reset();
}

}  // namespace
}  // namespace velmar
