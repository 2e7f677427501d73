#pragma once

#include <memory>

#include "framework/graphics/Color.h"
#include "framework/scene/LabelStyle.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/TextButtonStyle.h"

namespace fw {
class BitmapFont;
class Drawable;
class Texture;
}  // namespace fw

namespace velmar {

// What the crash screen needs of the UI skin: three label styles, the two
// button styles, the panel, inset box and divider drawables, the scroll
// bars and the backdrop. The UI styles fill it once they exist; until then
// codeBuilt makes a plain one.
struct CrashScreenStyle {
  fw::LabelStyle titleLabelStyle;
  fw::LabelStyle subtitleLabelStyle;
  fw::LabelStyle detailLabelStyle;
  fw::TextButtonStyle primaryButtonStyle;
  fw::TextButtonStyle secondaryButtonStyle;
  std::shared_ptr<fw::Drawable> panelBackground;
  std::shared_ptr<fw::Drawable> insetBackground;
  std::shared_ptr<fw::Drawable> dividerLine;
  std::shared_ptr<fw::Drawable> dividerMark;
  fw::ScrollPaneStyle scrollPaneStyle;
  fw::Color backdropColor;
  // 1 x 512, an opaque vertical gradient ending in backdropColor.
  std::shared_ptr<fw::Texture> backdropTexture;

  // The client's skin (UiStyles, made when still missing) with the
  // catalogue's UI font. Throws when the catalogue holds no UI font yet.
  static CrashScreenStyle fromUiStyles();
  // Flat colours in code and the given font. Needs a GL context.
  static CrashScreenStyle codeBuilt(std::shared_ptr<fw::BitmapFont> font);
  // The same with the shipped UI font (internal "fonts/ui_default.ttf", 16
  // pixels). Throws when the font cannot be read.
  static CrashScreenStyle codeBuilt();
};

}  // namespace velmar
