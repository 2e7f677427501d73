/*
 * Gives each test a fresh catalogue filled from generated figure packs. The packs are written
 * before the first reload, because a reload reads the data folder, and the file indexes are
 * cleared before each reload so that files written since are found. The static state is reset on
 * both sides of a test, so nothing leaks into the next one.
 */
#include "RenderFixture.h"

#include "app/WorldDrawingHooks.h"
#include "assets/Assets.h"
#include "assets/PackFileResolver.h"
#include "packgen/FigurePackWriter.h"
#include "render/SpellEffects.h"

namespace velmar::test {

RenderFixture::RenderFixture() {
  Assets::resetForTesting();
  SpellEffects::resetForTesting();
  PackFileResolver::clearIndexes();
  settings_ = std::make_unique<ClientSettings>(ClientConfig::defaults());
  packgen::FigurePackWriter::write(data());
  restart();
}

void RenderFixture::restart() {
  Assets::resetForTesting();
  WorldDrawingHooks::install(*settings_);
  reloadGraphics();
}

RenderFixture::~RenderFixture() {
  Assets::resetForTesting();
  SpellEffects::resetForTesting();
  PackFileResolver::clearIndexes();
}

void RenderFixture::reloadGraphics() {
  PackFileResolver::clearIndexes();
  Assets::markForReload({AssetKind::GRAPHICS});
  Assets::reloadAssets({AssetKind::GRAPHICS}, *settings_);
}

std::vector<int> RenderFixture::xOffsets(const fw::RecordingBatch& batch, float base) {
  std::vector<int> xs;
  for (const auto& draw : batch.draws()) xs.push_back(static_cast<int>(draw.info.x - base));
  return xs;
}

}  // namespace velmar::test
