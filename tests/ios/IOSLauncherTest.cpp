#include <gtest/gtest.h>

#include "FakeGameServer.h"
#include "RepeatingSender.h"
#include "WaitUntil.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "mapgen/ServerMessages.h"
#include "net/game/GameClient.h"
#include "core/PlatformHooks.h"
#include "ios/IOSLauncher.h"
#include "TempDir.h"
#include "ios/UIKitStandIn.h"

namespace {

using velmar::ios::IOSApplicationConfiguration;
using velmar::ios::IOSDevice;
using velmar::ios::IOSLauncher;
using velmar::ios::UIKitStandIn;

class IOSLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the two paths are set, because it would otherwise wipe them.
    UIKitStandIn::reset();
    UIKitStandIn::setBundlePath(VELMAR_INTERNAL_FILES);
    UIKitStandIn::setDocumentsPath(documents_.path().string());
  }
  void TearDown() override {
    UIKitStandIn::reset();
    // The hook and the override are static and would outlast this test. A leftover override would
    // make the test that expects none fail.
    velmar::PlatformHooks::setGuideLinkHook(nullptr);
    velmar::ClientSettings::setDeviceIdOverride(std::nullopt);
  }
  // Being a fixture member, the directory exists before SetUp() hands out its path and is removed
  // after TearDown().
  velmar::test::TempDir documents_;
};

TEST_F(IOSLauncherTest, SimulatorDensityByModelPrefix) {
  // A bare "iPad" gets 264 just as "iPad8,1" does, so the prefix decides. An empty model gets 460,
  // so there is a density for a string that names no device.
  struct Case {
    const char* model;
    int ppi;
  } cases[] = {{"iPhone14,6", 326}, {"iPhone16,1", 461}, {"iPad8,1", 264}, {"iPad", 264},
               {"iPhone15,2", 460}, {"arm64", 460},      {"", 460}};
  for (auto c : cases) EXPECT_EQ(IOSLauncher::simulatorPpi(c.model), c.ppi) << c.model;
}

TEST_F(IOSLauncherTest, DeviceTableWithAndWithoutASimulator) {
  IOSApplicationConfiguration plain;
  IOSLauncher::registerDevices(plain, "");
  // The vectors are compared element by element, so the order of registration counts as well as
  // the values.
  std::vector<IOSDevice> iphones{{"IPHONE_15", "iPhone15,4", 460},
                                 {"IPHONE_15_PLUS", "iPhone15,5", 460},
                                 {"IPHONE_15_PRO", "iPhone16,1", 461},
                                 {"IPHONE_15_PRO_MAX", "iPhone16,2", 460}};
  EXPECT_EQ(plain.knownDevices(), iphones);

  IOSApplicationConfiguration simulator;
  IOSLauncher::registerDevices(simulator, "iPhone14,6");
  auto expected = iphones;
  // The simulator's entries follow the phones and share the density of the simulated model. That
  // is why "arm64" has 326 here, although simulatorPpi("arm64") alone gives 460.
  expected.push_back({"SIMULATOR", "iPhone14,6", 326});
  expected.push_back({"SIMULATOR_ARM64", "arm64", 326});
  expected.push_back({"SIMULATOR_X86_64", "x86_64", 326});
  EXPECT_EQ(simulator.knownDevices(), expected);
}

TEST_F(IOSLauncherTest, CreateApplicationConfiguresTheBackEnd) {
  UIKitStandIn::setEnvironmentOverride("SIMULATOR_MODEL_IDENTIFIER", "");
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  const auto& config = app->configuration();
  EXPECT_FALSE(config.useAccelerometer);
  EXPECT_FALSE(config.useCompass);
  EXPECT_EQ(config.hdpiMode, velmar::ios::HdpiMode::Pixels);
  EXPECT_EQ(config.knownDevices().size(), 4u);  // an empty model registers no simulator entries
  EXPECT_EQ(app->getType(), fw::ApplicationType::iOS);
  EXPECT_NE(launcher.game(), nullptr);
}

TEST_F(IOSLauncherTest, CreateApplicationRegistersTheSimulatorOfTheEnvironment) {
  UIKitStandIn::setEnvironmentOverride("SIMULATOR_MODEL_IDENTIFIER", "iPad8,1");
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  const auto& devices = app->configuration().knownDevices();
  // Four phones and three simulator entries make seven. The assertion stops the test before the
  // indexing below could run past a shorter list.
  ASSERT_EQ(devices.size(), 7u);
  EXPECT_EQ(devices[4], (IOSDevice{"SIMULATOR", "iPad8,1", 264}));
  EXPECT_EQ(devices[5], (IOSDevice{"SIMULATOR_ARM64", "arm64", 264}));
  EXPECT_EQ(devices[6], (IOSDevice{"SIMULATOR_X86_64", "x86_64", 264}));
}

TEST_F(IOSLauncherTest, VendorIdentifierIsStoredLowerCased) {
  UIKitStandIn::setIdentifierForVendor("AB12CD34-EF56-7890-ABCD-EF1234567890");
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  // The getter returns an optional, and an unset one compares unequal to the text, so this also
  // shows that an override was set.
  EXPECT_EQ(velmar::ClientSettings::getDeviceIdOverride(), "ios-ab12cd34-ef56-7890-abcd-ef1234567890");
}

TEST_F(IOSLauncherTest, AFailingVendorIdentifierSetsNoOverride) {
  UIKitStandIn::setIdentifierForVendorFails(true);
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  EXPECT_FALSE(velmar::ClientSettings::getDeviceIdOverride().has_value());
}

TEST_F(IOSLauncherTest, GuideLinkIsOpenedOnTheRenderThreadInTheNextFrame) {
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  EXPECT_TRUE(velmar::PlatformHooks::openGuideLink("ignored", "ignored"));
  // The hook's true means that it took the request. The link itself waits in the task queue until
  // drain() runs it, and both arguments are left out of the opened address.
  EXPECT_EQ(UIKitStandIn::lastOpenedUrl(), "");
  app->tasks().drain();
  EXPECT_EQ(UIKitStandIn::lastOpenedUrl(), IOSLauncher::IPHONE_GUIDE_URL);
}

// Stopping is the end of the application's loop: the client's connections
// end there, while the application their threads post to still exists.
TEST_F(IOSLauncherTest, StopEndsTheConnectionsBeforeTheApplicationGoes) {
  velmar::test::FakeGameServerOptions clearFrames;
  clearFrames.autoSwitch = false;
  velmar::test::FakeGameServer server(clearFrames);
  IOSLauncher launcher;
  auto app = launcher.createApplication();
  app->start();
  // game() gives the general type, and the client's connection is reached through ClientGame.
  auto* client = dynamic_cast<velmar::ClientGame*>(launcher.game());
  ASSERT_NE(client, nullptr);
  client->getGameClient().connect(server.host(), server.port());
  auto connection = server.waitForConnection();
  ASSERT_NE(connection, nullptr);
  // Each top message (180) is a task the connection's reader posts.
  velmar::mapgen::MessageBytes topMessage;
  topMessage.u8(180).text("still here");
  velmar::test::RepeatingSender flood(connection, velmar::mapgen::payloadOf({topMessage}));
  // The test never drains the queue, so the tasks pile up. Twenty of them prove that the reader is
  // posting before stop() is called.
  ASSERT_TRUE(velmar::test::waitUntil([&] { return app->tasks().pending() >= 20; }));

  app->stop();
  EXPECT_TRUE(connection->waitForClientClose());
  // Counted after the server has seen the connection close, so tasks posted while stop() was still
  // at work belong to the base value.
  const size_t postedAtStop = app->tasks().pending();
  const uint64_t sentAtStop = flood.sent();
  // The result is left unchecked on purpose, as sending may stall on a closed connection. The wait
  // gives a reader that is still alive up to 200 ms to post something.
  velmar::test::waitUntil([&] { return flood.sent() > sentAtStop + 100; }, std::chrono::milliseconds(200));
  EXPECT_EQ(app->tasks().pending(), postedAtStop);
  app.reset();
}

TEST_F(IOSLauncherTest, MainBalancesItsAutoreleasePool) {
  // main() takes writable char pointers, which a string literal cannot supply, and the array ends
  // with a null pointer as argv does.
  char name[] = "velmar";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(IOSLauncher::main(1, argv), 0);
  EXPECT_EQ(UIKitStandIn::openPools(), 0);
}

}  // namespace

#include "ios/IOSKeychainCredentialStore.h"

namespace {

// Unnamed namespaces of one translation unit are the same namespace, so the fixture and the using
// declarations from above are visible here.
TEST_F(IOSLauncherTest, KeychainStoreKeepsOneSecretPerCharacterAndWorld) {
  velmar::ios::IOSKeychainCredentialStore store;
  using Result = velmar::CredentialStore::Result;
  std::string found;
  EXPECT_EQ(store.get({"ana", 1}, found), Result::NotFound);
  EXPECT_EQ(store.put({"ana", 1}, "secret"), Result::Ok);
  EXPECT_EQ(store.put({"ana", 2}, "other"), Result::Ok);
  EXPECT_EQ(store.get({"ana", 1}, found), Result::Ok);
  EXPECT_EQ(found, "secret");
  EXPECT_EQ(store.erase({"ana", 1}), Result::Ok);
  EXPECT_EQ(store.get({"ana", 1}, found), Result::NotFound);
  // The entry for world 2 was stored and not erased, so Unavailable below cannot be mistaken for a
  // missing secret.
  UIKitStandIn::setKeychainAvailable(false);
  EXPECT_EQ(store.put({"bo", 1}, "x"), Result::Unavailable);
  EXPECT_EQ(store.get({"ana", 2}, found), Result::Unavailable);
}

}  // namespace
