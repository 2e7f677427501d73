/*
 * Checks that the dispatch environment passes its calls on: positions to the settings, the
 * dictionary and spell effects to the supplied functions, and text scrambling to the client's
 * shared rules.
 */
#include <gtest/gtest.h>

#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "mapgen/DictionaryGenerator.h"
#include "net/dispatch/ClientDispatchEnvironment.h"
#include "assets/TileDictionary.h"

namespace velmar {
namespace {

TEST(ClientDispatchEnvironmentTest, ReachesTheSettingsAndTheClientRules) {
  ClientSettings settings;
  auto dictionary = std::make_shared<TileDictionary>(mapgen::DictionaryGenerator::generate(1200).fileBytes);
  std::vector<int> played;
  ClientDispatchEnvironment environment(
      settings, [&] { return dictionary; }, [&](int e, int x, int y) { played = {e, x, y}; });
  environment.setPlayerPosition(TilePosition(12, 34, 5));
  EXPECT_EQ(settings.getPlayerPosition(), TilePosition(12, 34, 5));
  EXPECT_EQ(environment.getPlayerPosition(), TilePosition(12, 34, 5));
  // Shared pointers compare by address, so this is the very same dictionary and not an equal copy.
  EXPECT_EQ(environment.catalogueDictionary(), dictionary);
  environment.playSpellEffect(1, 2, 3);
  EXPECT_EQ(played, std::vector<int>({1, 2, 3}));
  // normalizeUrl() gives no value for an empty address or a file address, so callers must test the
  // result before using it.
  EXPECT_FALSE(environment.normalizeUrl(""));
  EXPECT_FALSE(environment.normalizeUrl("file:///etc/passwd"));
  EXPECT_TRUE(environment.normalizeUrl("https://example.test/x"));
  EXPECT_NE(environment.scramble("secret"), "secret");
  EXPECT_EQ(environment.scramble("secret"), ClientUtils::scramble("secret"));
  // Both functions may be omitted: the dictionary is then null and a spell effect does nothing.
  ClientDispatchEnvironment bare(settings);
  EXPECT_EQ(bare.catalogueDictionary(), nullptr);
  bare.playSpellEffect(1, 2, 3);
}

}  // namespace
}  // namespace velmar
