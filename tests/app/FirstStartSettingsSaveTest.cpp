#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "LoopbackPlatform.h"
#include "TempDir.h"
#include "app/ClientGame.h"
#include "core/ClientLauncher.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/HeadlessApplication.h"

namespace velmar {
namespace {

std::optional<std::string> fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Seen {
  std::optional<std::string> afterStart;
  std::optional<std::string> afterFirstFrame;
  std::optional<std::string> afterSecondFrame;
  std::optional<std::string> afterChange;
};

// The client as the desktop launcher builds it, on a fresh data folder,
// reading its settings store from the disk after each step.
Seen runFirstStart(bool changeLanguageBeforeFirstFrame) {
  test::TempDir local{"velmar-first-start"};
  const std::filesystem::path store =
      local.path() / "preferences" / (std::string(ConfigManager::kPreferencesName) + ".xml");
  Seen seen;
  ClientLauncher::run(test::loopbackPlatform(), [&](fw::ApplicationListener& client) {
    fw::HeadlessApplication app(client, fw::HeadlessConfig{fw::ApplicationType::Desktop, VELMAR_INTERNAL_FILES,
                                                           local.path(), 1280, 720});
    app.start();
    seen.afterStart = fileText(store);
    if (changeLanguageBeforeFirstFrame) {
      dynamic_cast<ClientGame&>(client).getSettings().setLanguage("pt");
      seen.afterChange = fileText(store);
    }
    app.frame();
    seen.afterFirstFrame = fileText(store);
    app.frame();
    seen.afterSecondFrame = fileText(store);
    app.stopListener();
    return 0;
  });
  return seen;
}

// A first start stores its settings once the first frame is out, not on
// the way to it.
TEST(FirstStartSettingsSave, TheDefaultsAreStoredAfterTheFirstFrame) {
  Seen seen = runFirstStart(false);
  EXPECT_FALSE(seen.afterStart.has_value());
  EXPECT_FALSE(seen.afterFirstFrame.has_value());
  ASSERT_TRUE(seen.afterSecondFrame.has_value());
  EXPECT_NE(seen.afterSecondFrame->find("&lt;language&gt;en&lt;/language&gt;"), std::string::npos)
      << *seen.afterSecondFrame;
}

// What the player changes before then is on the disk at once, and the
// later save keeps it.
TEST(FirstStartSettingsSave, APlayersChangeBeforeThenIsStoredAtOnce) {
  Seen seen = runFirstStart(true);
  ASSERT_TRUE(seen.afterChange.has_value());
  EXPECT_NE(seen.afterChange->find("&lt;language&gt;pt&lt;/language&gt;"), std::string::npos) << *seen.afterChange;
  ASSERT_TRUE(seen.afterSecondFrame.has_value());
  EXPECT_NE(seen.afterSecondFrame->find("&lt;language&gt;pt&lt;/language&gt;"), std::string::npos);
}

}  // namespace
}  // namespace velmar
