/*
 * Stands up a HUD on a headless application and drives it as a player would. The constructor fills
 * the process-wide Assets catalogue, then makes the stage the application's input processor, so
 * taps, drags and keys take the application's input path instead of calling actors directly. A
 * test that needs items or a pad adds them to the catalogue, builds one HUD, then alternates input
 * with act to let time pass. The destructor undoes this shared state so that the next fixture
 * starts afresh.
 */
#include "HudFixture.h"

#include <filesystem>
#include <sstream>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "core/ExperienceCurve.h"
#include "framework/core/Application.h"
#include "packgen/PackGenerator.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Group.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {

HudFixture::HudFixture(fw::ApplicationType type, int width, int height, std::shared_ptr<fw::Batch> drawingBatch)
    : OfflineClientFixture(type, width, height) {
  // The files must be in the internal root before the catalogue queues and loads its textures
  // below.
  std::filesystem::copy(VELMAR_HUD_ASSETS_DIR, app.internalRoot(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  Assets::resetForTesting();
  Assets::queueUiTextures(settings);
  Assets::completeLoad(settings);
  auto viewport = std::make_shared<fw::ScalingViewport>(fw::Scaling::none, static_cast<float>(width),
                                                        static_cast<float>(height));
  viewport->update(width, height, true);
  // The stage shares ownership of its batch; the base fixture's batch is used only when the caller
  // gave none.
  stage_ = std::make_unique<fw::Stage>(viewport, drawingBatch ? std::move(drawingBatch) : batch);
  app->getInput().setInputProcessor(stage_.get());
}

// The order matters. The overlay and popup let go of the stage while it still exists, and the
// input processor is cleared only if it is still this stage, so one set by a test stays. The HUD
// holds a reference to the stage and goes first; the pack manager goes last because the loaders
// given to Assets were built on a reference to it.
HudFixture::~HudFixture() {
  GameMenuOverlay::forgetStage(stage_.get());
  ItemDiscoveredPopup::forgetStage(stage_.get());
  if (app->getInput().getInputProcessor() == stage_.get()) app->getInput().setInputProcessor(nullptr);
  hud_.reset();
  stage_->clear();
  stage_->dispose();
  Assets::disposeAll();
  Assets::resetForTesting();
  packManager_.reset();
}

void HudFixture::loadGeneratedPack() {
  packgen::PackGenOptions options;
  options.packs = {10};
  options.auras = 0;
  packgen::PackGenerator(options).write(app.localRoot() / "VELMAR");
  // Keys are resolved as absolute paths, matching the base path both loaders receive. The manager
  // is a member because it has to outlive this call along with the loaders.
  packManager_ = std::make_unique<fw::AssetManager>(
      [](const std::string& key) { return fw::Application::current().getFiles().absolute(key); });
  const std::string base = (app.localRoot() / "VELMAR").string();
  auto items = std::make_shared<ItemLoader>(*packManager_, base);
  items->load();
  Assets::setItemLoader(items);
  auto icons = std::make_shared<IconLoader>(*packManager_, base);
  icons->load();
  Assets::setIconLoader(icons);
}

void HudFixture::givePadAtlas() {
  // Two distinct faces: a light disc with an arrow cross, and a darker one.
  fw::Pixmap atlas(256, 128);
  atlas.setColor(0, 0, 0, 0);
  atlas.fill();
  // Each half is 128 wide: the second disc is centred at x = 128 + 64 = 192, and radius 60 leaves
  // a 4-pixel margin, so the faces don't bleed into each other. The cross arms run from 12 to 116
  // and are 16 thick.
  for (int half = 0; half < 2; ++half) {
    const int x0 = half * 128;
    atlas.setColor(half == 0 ? fw::Color(0.85f, 0.85f, 0.9f, 1) : fw::Color(0.3f, 0.5f, 0.9f, 1));
    atlas.fillCircle(x0 + 64, 64, 60);
    atlas.setColor(0.15f, 0.15f, 0.2f, 1);
    atlas.fillRectangle(x0 + 56, 12, 16, 104);
    atlas.fillRectangle(x0 + 12, 56, 104, 16);
  }
  // Inside the data folder: the catalogue loads nothing from outside it.
  const std::filesystem::path folder = app.localRoot() / "VELMAR" / "pad";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "atlas_15.4.png";
  atlas.writePng(file.string());
  // The finder ignores its arguments and answers each lookup with the pad atlas. The path is
  // captured by value since the local is gone when the finder runs.
  Assets::setIconFileFinder([file](const std::string&, const std::string&, int) {
    return std::optional<fw::FileHandle>(fw::FileHandle(file.string(), fw::FileType::Absolute, {}));
  });
}

// Later calls return the HUD already built and ignore withClient.
GameUI& HudFixture::makeHud(bool withClient) {
  if (!hud_) hud_ = std::make_unique<GameUI>(*stage_, host, withClient ? &client : nullptr, settings, world, avatar);
  return *hud_;
}

MobileGameUI& HudFixture::makeTouchHud(bool withClient) {
  if (!hud_) {
    hud_ = std::make_unique<MobileGameUI>(*stage_, host, withClient ? &client : nullptr, settings, world, avatar);
  }
  // Throws std::bad_cast if makeHud has already built the plain HUD.
  return dynamic_cast<MobileGameUI&>(*hud_);
}

void HudFixture::fillStatusForPicture(GameUI& hud) {
  hud.setHealth(150, 200);
  hud.setMana(60, 200);
  const int64_t base = ExperienceCurve::experienceForLevel(42);
  const int64_t next = ExperienceCurve::experienceForLevel(43);
  // Multiplying before dividing keeps the integer fraction exact to the unit: a level span of 1000
  // gives base + 400.
  hud.setExperience(base + (next - base) * 2 / 5, next);
  hud.setLevelLabel(42);
  hud.setCounterA(12500);
  hud.setCounterB(2500000);
  hud.setCounterC(640);
}

ActorBounds HudFixture::bounds(const fw::Actor& actor) {
  fw::Vector2 origin = actor.localToStageCoordinates(fw::Vector2(0, 0));
  return {origin.x, origin.y, actor.getWidth(), actor.getHeight()};
}

// Walks only the root's direct children. The index counts unnamed and hidden ones too, so it
// matches the child order.
std::string HudFixture::dumpBounds() const {
  std::ostringstream out;
  int index = 0;
  for (const auto& actor : stage_->getRoot()->getChildren()) {
    ActorBounds b = bounds(*actor);
    out << index++ << " " << (actor->getName().empty() ? "-" : actor->getName()) << " (" << b.x << ", " << b.y
        << ") " << b.width << " x " << b.height << (actor->isVisible() ? "" : " hidden") << "\n";
  }
  return out.str();
}

// Input counts y from the top while the stage counts from the bottom: on a stage 918 high, y = 100
// becomes 818.
int HudFixture::screenY(float y) const { return static_cast<int>(stage_->getHeight() - y); }

void HudFixture::tap(float x, float y) {
  app->getInput().touchDown(static_cast<int>(x), screenY(y), 0, 0);
  app->getInput().touchUp(static_cast<int>(x), screenY(y), 0, 0);
}

void HudFixture::tapCentreOf(const fw::Actor& actor) {
  // Drawn first so that any layout done while drawing is settled before the actor's position is
  // read.
  stage_->draw();
  fw::Vector2 at = actor.localToStageCoordinates(fw::Vector2(actor.getWidth() / 2, actor.getHeight() / 2));
  tap(at.x, at.y);
}

// With 5 steps from 0 to 100 the moves land on 20, 40, 60, 80 and 100, so the release comes where
// the last move ended. Zero steps give a press and a release with no move between.
void HudFixture::drag(float x0, float y0, float x1, float y1, int steps) {
  app->getInput().touchDown(static_cast<int>(x0), screenY(y0), 0, 0);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    app->getInput().touchDragged(static_cast<int>(x0 + (x1 - x0) * t), screenY(y0 + (y1 - y0) * t), 0);
  }
  app->getInput().touchUp(static_cast<int>(x1), screenY(y1), 0, 0);
}

void HudFixture::key(int keycode) {
  app->getInput().keyDown(keycode);
  app->getInput().keyUp(keycode);
}

void HudFixture::type(const std::u32string& text) {
  for (char32_t c : text) app->getInput().keyTyped(c);
}

void HudFixture::act(float seconds) {
  // The small margin keeps float rounding in the summed t from adding a frame: 0.5 s is 30 frames.
  // A part frame counts as a whole one, so 0.02 s runs two.
  for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) {
    // The clock moves before the actors act, so they see the new frame's time.
    clock.advanceNanos(1'000'000'000LL / 60);
    stage_->act(1.0f / 60);
  }
}

}  // namespace velmar::test
