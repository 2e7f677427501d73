/*
 * Builds a drawable world scene for render tests: packs on disk, the catalogue loaded from them, a
 * player tile, cameras, a viewport and a WorldPass. The pass is wired to the fixture's own
 * members, so a test changes those and then calls drawPass. The steps of the constructor depend on
 * their order, with the pass last.
 */
#include "WorldSceneFixture.h"

#include <filesystem>

#include "assets/Assets.h"
#include "packgen/WorldPackWriter.h"
#include "render/FrameLights.h"
#include "world/Creature.h"

namespace velmar::test {

WorldSceneFixture::WorldSceneFixture(bool mobile, int width, int height, float worldWidth, float worldHeight)
    : width_(width), height_(height) {
  // The packs and UI files must be on disk before restart, or the catalogue would load without
  // them.
  packgen::WorldPackWriter::write(data());
  std::filesystem::copy(VELMAR_WORLD_UI_ASSETS, app_.internalRoot(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  restart();
  Assets::queueUiTextures(settings());
  Assets::completeLoad(settings());
  FrameLights::recycle();
  settings().setPlayerPosition(100, 100, 7);
  const bool scaled = worldWidth > 0 && worldHeight > 0;
  const float w = scaled ? worldWidth : static_cast<float>(width), h = scaled ? worldHeight : static_cast<float>(height);
  camera->setToOrtho(true, w, h);
  viewport = std::make_unique<fw::ScalingViewport>(scaled ? fw::Scaling::fill : fw::Scaling::none, w, h, camera);
  viewport->update(width, height, false);
  screenCamera.setToOrtho(false, static_cast<float>(width), static_cast<float>(height));
  screenCamera.update();
  centreOnPlayer();
  // Without a font texts stays null. The scene below takes it as a raw pointer, so it has to be
  // made first.
  if (auto font = Assets::getUiFont()) texts = std::make_unique<FloatingTextLayer>(font);
  WorldPass::Scene scene{world,     navigation,   walk,      avatar,      settings(), *camera,
                         *viewport, screenCamera, creatures, texts.get(), overlays};
  pass = std::make_unique<WorldPass>(scene, mobile);
}

WorldSceneFixture::~WorldSceneFixture() {
  FrameLights::recycle();
  Assets::disposeAll();
}

void WorldSceneFixture::setTile(int x, int y, std::initializer_list<int> ids) {
  MapTile tile(x, y, 7);
  for (int id : ids) tile.addTileId(id);
  // Replaces the whole tile, so the ground id must be listed again when a sprite is added to it.
  world.tileMap().insert_or_assign(TilePosition(x, y, 7), tile);
}

void WorldSceneFixture::centreOnPlayer(float offsetX, float offsetY) {
  // With offset 0 the centre is the tile's corner, 100 * 64 = 6400; an offset of 0.5 moves it to
  // the middle, 6432.
  camera->position.set((static_cast<float>(settings().getPlayerX()) + offsetX) * kTile,
                       (static_cast<float>(settings().getPlayerY()) + offsetY) * kTile, 0);
  camera->update();
}

Creature& WorldSceneFixture::addCreature(int id, int x, int y, int lookType) {
  return world.addCreature(id, TilePosition(x, y, 7), 2, std::string("C").append(std::to_string(id)), 4, lookType, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 1, 0, kTile);
}

void WorldSceneFixture::drawPass(fw::Batch& batch, float delta, float clockSeconds, bool inputBlocked) {
  FrameLights::recycle();
  pass->draw(batch, delta, clockSeconds, CreaturePass::PlayerMotion{}, inputBlocked);
}

}  // namespace velmar::test
