// The news footnote in real type on headless GL: drawn small, its words
// must stay as far apart as the font's space at that size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "screens/MainMenuScreen.h"
#include "ui/UiStyles.h"

namespace velmar::test {
namespace {

// The shipped fonts in the application's internal files, made into the UI
// fonts; the box fonts of ToolkitAssets come back afterwards.
class ShippedFonts {
 public:
  explicit ShippedFonts(const TestApplication& app) {
    std::filesystem::copy(std::filesystem::path(VELMAR_ASSETS_DIR) / "fonts", app.internalRoot() / "fonts",
                          std::filesystem::copy_options::recursive);
    Assets::fonts().setFonts(nullptr, nullptr, nullptr);
    Assets::fonts().buildFonts();
    UiStyles::applyUiFont();
  }
  ~ShippedFonts() { Assets::fonts().setFonts(nullptr, nullptr, nullptr); }
};

// Columns of the picture where the two frames differ: the footnote's ink.
std::vector<bool> inkColumns(const fw::Pixmap& with, const fw::Pixmap& without, int& top, int& bottom) {
  std::vector<bool> ink(static_cast<size_t>(with.getWidth()), false);
  top = with.getHeight();
  bottom = -1;
  for (int y = 0; y < with.getHeight(); ++y) {
    for (int x = 0; x < with.getWidth(); ++x) {
      if (with.getPixel(x, y) != without.getPixel(x, y)) {
        ink[static_cast<size_t>(x)] = true;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return ink;
}

// The widths of the blank runs between the first and the last inked column.
std::vector<int> gaps(const std::vector<bool>& ink) {
  std::vector<int> out;
  int run = -1;  // -1 until the first ink
  for (bool inked : ink) {
    if (inked) {
      if (run > 0) out.push_back(run);
      run = 0;
    } else if (run >= 0) {
      ++run;
    }
  }
  return out;
}

struct Layout {
  const char* name;
  fw::ApplicationType type;
  int width, height;
  float scale;  // the footnote's size against the UI font's
};

// Windows large enough for one stage unit per pixel: the text is drawn at
// the size it is laid out at.
const Layout kLayouts[] = {
    {"landscape", fw::ApplicationType::Desktop, 1468, 918, 0.7f},
    {"portrait", fw::ApplicationType::Desktop, 1200, 1400, 0.9f},
};

// One frame of the screen, read back.
fw::Pixmap frame(TestApplication& app, int width, int height) {
  fw::FrameBuffer target(width, height);
  target.begin();
  app.frame(0.1f);
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  target.end();
  return pixels;
}

class NewsFootnote : public testing::TestWithParam<Layout> {};

TEST_P(NewsFootnote, WordsStayAtLeastASpaceApart) {
  const Layout& layout = GetParam();
  GlTestContext::shared();
  ClientGame game{ClientGame::StartupSteps{}, ClientConfig::defaults()};
  TestApplication app(game, layout.type, layout.width, layout.height);
  ToolkitAssets assets;
  ShippedFonts fonts(app);
  auto menu = MainMenuScreen::create(game);
  game.setScreen(menu);
  for (int i = 0; i < 8; ++i) app.frame(0.1f);
  fw::Actor* footnote = menu->getStage().getRoot()->findActor("signature");
  ASSERT_NE(footnote, nullptr);
  fw::Pixmap with = frame(app, layout.width, layout.height);
  footnote->setVisible(false);
  fw::Pixmap without = frame(app, layout.width, layout.height);
  menu->dispose();

  int top = 0, bottom = 0;
  std::vector<int> between = gaps(inkColumns(with, without, top, bottom));
  std::string seen;
  for (int g : between) seen += std::to_string(g) + " ";
  const float space = Assets::fonts().getDefaultFont()->getSpaceXadvance() * layout.scale;
  // "from the margins of a burned ledger": five spaces, each at least a space wide.
  int wide = 0;
  for (int g : between) wide += static_cast<float>(g) >= space ? 1 : 0;
  EXPECT_EQ(wide, 5) << "gaps " << seen << "against a space of " << space << "; text " << (bottom - top + 1)
                     << " rows tall";
}

INSTANTIATE_TEST_SUITE_P(Screens, NewsFootnote, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmar::test
