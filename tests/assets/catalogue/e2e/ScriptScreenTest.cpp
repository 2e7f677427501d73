#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Screen.h"
#include "framework/desktop/SdlApplication.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Matrix4.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"

namespace velmar::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

const char* const kLatin = "Velmar: Start Game";
const char* const kThai = "\u0E40\u0E23\u0E34\u0E48\u0E21\u0E40\u0E01\u0E21";   // start game
const char* const kLao = "\u0EAB\u0EBC\u0EB4\u0EC9\u0E99\u0EC0\u0E81\u0EA1";    // play game

// Rows of the sample, top to bottom, in window pixels from the top.
constexpr int kRowTop[3] = {60, 120, 180};
constexpr int kRowHeight = 40;

// The first screen of this run: the main-menu backdrop, the language flags
// and one line of text per script, each in the font Assets picks for it.
class ScriptSampleScreen : public fw::ScreenAdapter {
 public:
  void render(float) override {
    // Start-up gives the window the desktop size; the sample keeps to its
    // own corner, which is what the screenshot reads.
    glViewport(0, 0, kWidth, kHeight);
    fw::GlContext::clear(0.05f, 0.05f, 0.08f, 1);
    fw::Matrix4 projection;
    projection.setToOrtho2D(0, 0, kWidth, kHeight);
    batch_.setProjectionMatrix(projection);
    batch_.begin();
    Assets::getMainMenuBackdrop()->draw(batch_, 20, 20, kWidth - 40, kHeight - 40);
    float x = 40;
    for (const char* code : {"en", "id", "ms", "pt", "th", "pl", "es"}) {
      batch_.draw(*Assets::getFlagTexture(std::string(code)), x, kHeight - 50, 24, 16);
      x += 30;
    }
    const char* lines[3] = {kLatin, kThai, kLao};
    for (int i = 0; i < 3; ++i) {
      auto font = Assets::fontFor(std::string(lines[i]));
      font->setColor(1, 1, 1, 1);
      font->draw(batch_, lines[i], 48, static_cast<float>(kHeight - kRowTop[i] - 8));
    }
    batch_.end();
  }

 private:
  fw::SpriteBatch batch_;
};

// Counts bright pixels (text) in a band of the screenshot, left of the middle.
int inkIn(const fw::Pixmap& shot, int top, int height) {
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = 40; x < kWidth / 2 + 60; ++x) {
      uint32_t p = shot.getPixel(x, y);
      if (red(p) > 200 && green(p) > 200 && blue(p) > 200) ++count;
    }
  }
  return count;
}

// The program's start-up with the generated internal files: settings, GL
// limits, every UI texture, fonts and texts, then a first screen that shows
// Latin, Thai and Lao text. The screenshot stays in the build folder.
TEST(ScriptScreenTest, StartUpWithGeneratedAssetsShowsLatinThaiAndLaoText) {
  TempDir local("velmar-e2e-local");
  ClientGame::StartupSteps steps;
  steps.loadSettings = [](ClientSettings& settings) { ConfigManager::load(settings); };
  steps.logGlLimits = [] { Assets::logGlLimits(); };
  steps.loadUiAssets = [](ClientSettings& settings) {
    Assets::queueUiTextures(settings);
    Assets::completeLoad(settings);
  };
  steps.makeFirstScreen = [](ClientGame&) { return std::make_shared<ScriptSampleScreen>(); };
  steps.disposeAssets = [] { Assets::disposeAll(); };
  ClientGame game(steps, ClientConfig::defaults());

  fw::Pixmap shot(1, 1);
  std::shared_ptr<fw::BitmapFont> latinFont, thaiFont, laoFont, defaultFont, thaiSlot, laoSlot;
  fw::SdlConfig config;
  config.title = "velmar scripts e2e";
  config.width = kWidth;
  config.height = kHeight;
  config.internalRoot = VELMAR_ASSETS_DIR;
  config.localRoot = local.path();
  config.maxFrames = 5;
  config.afterFrame = [&](int frame) {
    if (frame != config.maxFrames) return;
    shot = GlTestContext::readPixels(0, 0, kWidth, kHeight);
    latinFont = Assets::fontFor(std::string(kLatin));
    thaiFont = Assets::fontFor(std::string(kThai));
    laoFont = Assets::fontFor(std::string(kLao));
    defaultFont = Assets::fonts().getDefaultFont();
    thaiSlot = Assets::fonts().getThaiFont();
    laoSlot = Assets::fonts().getLaoFont();
  };
  fw::SdlApplication app(game, config);
  ASSERT_EQ(app.run(), 0);
  shot.writePng("scripts_e2e_screenshot.png");

  // The limits were read from the real context.
  EXPECT_GT(Assets::getMaxTextureSize(), 0);
  ASSERT_TRUE(Assets::getGlSummary());
  EXPECT_NE(Assets::getGlSummary()->find("renderer="), std::string::npos);
  ASSERT_TRUE(defaultFont && thaiSlot && laoSlot);
  EXPECT_EQ(latinFont, defaultFont);
  EXPECT_EQ(thaiFont, thaiSlot);
  EXPECT_EQ(laoFont, laoSlot);
  for (int i = 0; i < 3; ++i) EXPECT_GT(inkIn(shot, kRowTop[i], kRowHeight), 40) << "row " << i;
  EXPECT_TRUE(matchesGolden(shot, VELMAR_GOLDEN_DIR "/scripts_e2e.png", 8));
}

}  // namespace
}  // namespace velmar::test
