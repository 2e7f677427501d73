/*
 * Writes a generated pack set into the fixture's local folder, runs a GRAPHICS reload through the
 * static Assets catalogue, and compares the resulting tile, item and aura ids with the manifest
 * the generator returned.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"
#include "framework/core/Log.h"
#include "packgen/PackGenerator.h"

namespace velmar::test {
namespace {

// The standard GRAPHICS step over a generated pack set in the data folder:
// every loader lands in its slot with what the packs define.
TEST_F(CatalogueTest, GraphicsReloadFillsEveryLoaderSlotFromTheDownloadedPacks) {
  packgen::PackGenOptions options;
  // SetUp leaves the local folder empty, so the packs must be written before the reload.
  packgen::PackManifest manifest = packgen::PackGenerator(options).write(local("VELMAR"));
  fw::ScopedLogCapture log;
  Assets::reloadAssets({AssetKind::GRAPHICS}, settings());
  EXPECT_EQ(log.count("Assets.reload", ""), 0u);
  // ASSERT stops the test on an empty slot, because the loops below dereference some of these
  // loaders.
  ASSERT_TRUE(Assets::getTileLoader());
  ASSERT_TRUE(Assets::getItemLoader());
  ASSERT_TRUE(Assets::getIconLoader());
  ASSERT_TRUE(Assets::getEffectLoader());
  ASSERT_TRUE(Assets::getLightLoader());
  ASSERT_TRUE(Assets::getAuraLoader());
  ASSERT_TRUE(Assets::getMobLoader());
  ASSERT_TRUE(Assets::getSubOutfitLoader());
  ASSERT_TRUE(Assets::getOutfitLoader());
  // Collecting ids into a set makes the comparison independent of iteration order, and it fails on
  // missing and extra ids alike.
  std::set<int> tiles;
  for (const auto& [id, sprite] : Assets::getTileLoader()->sprites()) tiles.insert(id);
  EXPECT_EQ(tiles, manifest.ids["statics"]);
  std::set<int> items;
  for (const auto& [id, item] : Assets::getItemLoader()->items()) items.insert(id);
  EXPECT_EQ(items, manifest.ids["items"]);
  std::set<int> auras;
  for (const auto& [id, aura] : Assets::getAuraLoader()->auras()) auras.insert(id);
  EXPECT_EQ(auras, manifest.ids["auras"]);

  // A reload replaces every loader.
  auto tileLoader = Assets::getTileLoader();
  // The old tile loader is fetched before this mark, so the final check compares loaders from two
  // separate loads.
  Assets::markForReload({AssetKind::GRAPHICS});
  Assets::reloadAssets({AssetKind::GRAPHICS}, settings());
  EXPECT_NE(Assets::getTileLoader(), tileLoader);
}

}  // namespace
}  // namespace velmar::test
