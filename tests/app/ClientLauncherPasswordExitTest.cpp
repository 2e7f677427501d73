#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BlockingCredentialStore.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "app/ClientGame.h"
#include "core/ClientLauncher.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/SavedPasswords.h"
#include "framework/core/HeadlessApplication.h"

namespace velmar {
namespace {

using test::waitUntil;

// The program's exit while a saved password is still on its way to the
// store: one the store answers is written before the client goes; one the
// desktop holds (a keyring prompt nobody answers) is left behind, so the
// exit does not wait on it, and its late answer touches nothing of the
// client that has gone.
TEST(ClientLauncherPasswordExit, ASaveTheKeyringHoldsDoesNotHoldUpTheExit) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "the store answers" : "the keyring holds it");
    test::TempDir local{"velmar-launcher-password"};
    auto store = std::make_shared<test::BlockingCredentialStore>();
    ClientLauncher::Platform platform;
    platform.credentialStore = [store] { return store; };
    ClientConfig config;
    config.loginHost = "127.0.0.1";
    platform.config = config;

    const int code = ClientLauncher::run(platform, [&](fw::ApplicationListener& client) {
      fw::HeadlessApplication app(client, fw::HeadlessConfig{fw::ApplicationType::Desktop, VELMAR_INTERNAL_FILES,
                                                             local.path(), 1280, 720});
      app.start();
      app.frame();
      if (!answered) store->hold();
      dynamic_cast<ClientGame&>(client).getSettings().addSavedCharacter(
          SavedCharacter("1.6", "Arya", ClientUtils::encodeStoredPassword("hunter2"), 3, 1, "0", "none", "none",
                         "always"));
      if (!answered && !store->waitForHeldCall()) return -1;
      app.frame();
      app.stopListener();
      return 7;
    });

    EXPECT_EQ(code, 7);
    const CredentialKey arya = SavedPasswords::keyOf("Arya", 3);
    if (answered) {
      EXPECT_TRUE(store->contains(arya));
      continue;
    }
    EXPECT_EQ(store->heldCalls(), 1) << "the exit went on without the answer";
    store->release();
    EXPECT_TRUE(waitUntil([&] { return store->contains(arya); }));
  }
}

}  // namespace
}  // namespace velmar
