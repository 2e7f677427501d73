#pragma once

#include <memory>
#include <vector>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"
#include "glyphs/BoxGlyphSource.h"

namespace velmar::test {

using fw::test::BoxGlyphSource;
using fw::test::boxFont;

// A texture of solid cells, each its own colour, so drawn icons can be told apart.
inline std::shared_ptr<fw::Texture> cellSheet(int cell, int columns, int rows) {
  fw::Pixmap p(cell * columns, cell * rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      p.setColor(static_cast<float>((i * 53) % 256) / 255.0f, static_cast<float>((i * 97 + 80) % 256) / 255.0f,
                 static_cast<float>((i * 29 + 160) % 256) / 255.0f, 1);
      p.fillRectangle(c * cell, r * cell, cell, cell);
    }
  }
  return std::make_shared<fw::Texture>(p);
}

// A texture of one colour with a one-pixel darker outline.
inline std::shared_ptr<fw::Texture> solidTexture(int size, const fw::Color& color) {
  fw::Pixmap p(size, size);
  p.setColor(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1);
  p.fill();
  p.setColor(color);
  p.fillRectangle(1, 1, size - 2, size - 2);
  return std::make_shared<fw::Texture>(p);
}

inline std::vector<fw::TextureRegion> cutCells(const std::shared_ptr<fw::Texture>& sheet, int cell, int count) {
  std::vector<fw::TextureRegion> cells;
  const int columns = sheet->getWidth() / cell;
  for (int i = 0; i < count; ++i) cells.emplace_back(sheet, (i % columns) * cell, (i / columns) * cell, cell, cell);
  return cells;
}

// A frame: a 20 x 20 dark box with a light 2-pixel border, 8-pixel splits.
inline std::shared_ptr<fw::NinePatch> framePatch() {
  fw::Pixmap p(20, 20);
  p.setColor(0.9f, 0.85f, 0.6f, 1);
  p.fill();
  p.setColor(0.15f, 0.1f, 0.08f, 1);
  p.fillRectangle(2, 2, 16, 16);
  return std::make_shared<fw::NinePatch>(std::make_shared<fw::Texture>(p), 8, 8, 8, 8);
}

// Box fonts in the catalogue and the toolkit's pieces made here, for the
// life of the object; the sounds played are recorded.
class ToolkitAssets {
 public:
  ToolkitAssets() {
    font = boxFont();
    thai = boxFont();
    Assets::fonts().setFonts(font, thai, font);
    // The skin outlives a test: it takes this test's font as after a font change.
    UiStyles::applyUiFont();
    symbolSheet = cellSheet(23, 15, 2);
    skillSheet = cellSheet(32, 8, 6);
    UiAssets::Replacements r;
    r.smallBoxPatch = framePatch();
    r.listItemPatch = framePatch();
    r.symbolIcons = cutCells(symbolSheet, 23, 30);
    r.skillIcons = cutCells(skillSheet, 32, 48);
    r.backButtonTexture = solidTexture(16, fw::Color(0.9f, 0.5f, 0.1f, 1));
    r.checkboxIdleTexture = solidTexture(12, fw::Color(0.6f, 0.6f, 0.6f, 1));
    r.checkboxActiveTexture = solidTexture(14, fw::Color(0.2f, 0.8f, 0.3f, 1));
    // The game menu's frame, header, captions and buttons.
    r.menuPanelPatch = framePatch();
    r.headerPatch = framePatch();
    r.listHeaderPatch = framePatch();
    r.buttonIdlePatch = framePatch();
    r.closeButtonTexture = solidTexture(16, fw::Color(0.8f, 0.2f, 0.2f, 1));
    r.playUiSound = [this](int id) { sounds.push_back(id); };
    UiAssets::replace(std::move(r));
  }
  ~ToolkitAssets() {
    UiAssets::restore();
    Assets::fonts().setFonts(nullptr, nullptr, nullptr);
  }

  std::shared_ptr<fw::BitmapFont> font;
  std::shared_ptr<fw::BitmapFont> thai;
  std::shared_ptr<fw::Texture> symbolSheet;
  std::shared_ptr<fw::Texture> skillSheet;
  std::vector<int> sounds;
};

}  // namespace velmar::test
