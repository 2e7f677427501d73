/*
 * Produces the crash screen's look in two ways. fromUiStyles borrows the client's skin and throws
 * when the UI font is missing, which lets a caller fall back to codeBuilt. The codeBuilt variants
 * paint their drawables from the colour constants below, through small pixmaps turned into
 * textures, and so need no skin; without a given font they also generate one from the shipped
 * file. Both ways create textures, so they need working graphics.
 */
#include "app/CrashScreenStyle.h"

#include <stdexcept>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/core/Application.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

const fw::Color kBackdropTop(0.13f, 0.15f, 0.21f, 1);
const fw::Color kBackdrop(0.05f, 0.06f, 0.09f, 1);
const fw::Color kPanelFill(0.10f, 0.11f, 0.15f, 1);
const fw::Color kPanelEdge(0.28f, 0.31f, 0.40f, 1);
const fw::Color kInsetFill(0.06f, 0.07f, 0.10f, 1);
const fw::Color kInsetBorder(0.22f, 0.24f, 0.31f, 1);
const fw::Color kTitle(0.96f, 0.97f, 1.0f, 1);
const fw::Color kSubtitle(0.70f, 0.74f, 0.82f, 1);
const fw::Color kDetail(0.86f, 0.88f, 0.92f, 1);
const fw::Color kAccent(0.85f, 0.33f, 0.30f, 1);
const fw::Color kPrimary(0.74f, 0.26f, 0.24f, 1);
const fw::Color kPrimaryDown(0.58f, 0.19f, 0.18f, 1);
const fw::Color kSecondary(0.22f, 0.24f, 0.31f, 1);
const fw::Color kSecondaryDown(0.16f, 0.18f, 0.23f, 1);
const fw::Color kScrollKnob(0.45f, 0.49f, 0.58f, 1);

// Clamping makes sampling beyond an edge repeat the edge pixel. With wrapping, the gradient's
// bottom colour could bleed into its top row when stretched.
std::shared_ptr<fw::Texture> textureOf(const fw::Pixmap& pixmap) {
  fw::TextureParameters params;
  params.wrapU = fw::TextureWrap::ClampToEdge;
  params.wrapV = fw::TextureWrap::ClampToEdge;
  return std::make_shared<fw::Texture>(pixmap, params);
}

// A square of `size` pixels filled with `fill` inside a `border`-pixel edge,
// stretched as a nine-patch whose corners are the edge.
std::shared_ptr<fw::Drawable> framed(const fw::Color& fill, const fw::Color& edge, int size, int border) {
  fw::Pixmap pixmap(size, size);
  pixmap.setColor(edge);
  pixmap.fill();
  pixmap.setColor(fill);
  // Painting the fill over the edge colour leaves the border showing. With size 20 and border 2, a
  // 16 by 16 square is filled starting at (2, 2).
  pixmap.fillRectangle(border, border, size - 2 * border, size - 2 * border);
  // A border of 0 still gets one-pixel corners, so the nine-patch never has empty ones.
  int split = border > 0 ? border : 1;
  return std::make_shared<fw::NinePatchDrawable>(std::make_shared<fw::NinePatch>(textureOf(pixmap), split, split,
                                                                                 split, split));
}

std::shared_ptr<fw::Drawable> solid(const fw::Color& color, int width, int height) {
  fw::Pixmap pixmap(width, height);
  pixmap.setColor(color);
  pixmap.fill();
  return std::make_shared<fw::TextureRegionDrawable>(textureOf(pixmap));
}

// One pixel wide, because the colour changes only with height and the drawing code stretches it
// sideways. For height 512, row 0 has t = 0 and is exactly the top colour, while row 511 has t = 1
// and is the bottom colour. A height of 1 takes t = 1, which avoids dividing by zero.
std::shared_ptr<fw::Texture> gradient(const fw::Color& top, const fw::Color& bottom, int height) {
  fw::Pixmap pixmap(1, height);
  for (int y = 0; y < height; ++y) {
    float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 1.0f;
    pixmap.setColor(fw::Color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                              top.b + (bottom.b - top.b) * t, 1));
    pixmap.drawPixel(0, y);
  }
  return textureOf(pixmap);
}

}  // namespace

CrashScreenStyle CrashScreenStyle::fromUiStyles() {
  // Without the font the skin's labels could show nothing.
  if (!Assets::getUiFont()) throw std::runtime_error("the UI font is not loaded");
  // Must come before the copying below, which reads the static styles this call sets up.
  UiStyles::createStyles();
  CrashScreenStyle style;
  style.titleLabelStyle = UiStyles::titleLabelStyle;
  style.subtitleLabelStyle = UiStyles::subtitleLabelStyle;
  // The skin's subtitle colour is made for its dark headers; on the cream
  // panel the hint would vanish, so it takes the skin's muted ink.
  style.subtitleLabelStyle.fontColor = UiStyles::colorInkFaded;
  style.detailLabelStyle = UiStyles::detailLabelStyle;
  style.primaryButtonStyle = UiStyles::primaryButtonStyle;
  style.secondaryButtonStyle = UiStyles::secondaryButtonStyle;
  style.panelBackground = UiStyles::panelBackground;
  style.insetBackground = UiStyles::insetBackground;
  style.dividerLine = UiStyles::dividerLine;
  style.dividerMark = UiStyles::dividerMark;
  // The skin has no scroll bars of its own: ink on sand, in its colours.
  style.scrollPaneStyle.vScrollKnob = UiStyles::boxDrawable(UiStyles::colorInkSoft, UiStyles::colorInk, 1, 2);
  style.scrollPaneStyle.vScroll = UiStyles::boxDrawable(UiStyles::colorSand, UiStyles::colorInkFaded, 1, 2);
  style.backdropColor = UiStyles::backdropColor;
  style.backdropTexture = UiStyles::backdropTexture;
  return style;
}

// The one font serves all labels and both buttons, which differ only in colour and frame.
CrashScreenStyle CrashScreenStyle::codeBuilt(std::shared_ptr<fw::BitmapFont> font) {
  CrashScreenStyle style;
  style.titleLabelStyle = fw::LabelStyle(font, kTitle);
  style.subtitleLabelStyle = fw::LabelStyle(font, kSubtitle);
  style.detailLabelStyle = fw::LabelStyle(font, kDetail);
  style.primaryButtonStyle =
      fw::TextButtonStyle(framed(kPrimary, kAccent, 6, 1), framed(kPrimaryDown, kAccent, 6, 1), nullptr, font);
  style.primaryButtonStyle.fontColor = kTitle;
  style.secondaryButtonStyle =
      fw::TextButtonStyle(framed(kSecondary, kPanelEdge, 6, 1), framed(kSecondaryDown, kPanelEdge, 6, 1), nullptr, font);
  style.secondaryButtonStyle.fontColor = kDetail;
  style.panelBackground = framed(kPanelFill, kPanelEdge, 20, 2);
  style.insetBackground = framed(kInsetFill, kInsetBorder, 6, 1);
  fw::Color line = kTitle;
  // At 15 percent opacity the near-white title colour becomes a faint line over the panel. The
  // single pixel is stretched by the layout.
  line.a = 0.15f;
  style.dividerLine = solid(line, 1, 1);
  // Painted at 9 by 9, the size the crash screen's divider gives it.
  style.dividerMark = solid(kAccent, 9, 9);
  // Fill and edge share a colour here, so knob and track appear as plain blocks.
  style.scrollPaneStyle.vScrollKnob = framed(kScrollKnob, kScrollKnob, 6, 2);
  style.scrollPaneStyle.vScroll = framed(kInsetFill, kInsetFill, 6, 2);
  // The clear colour equals the gradient's lower end, so the two match where they meet.
  style.backdropColor = kBackdrop;
  style.backdropTexture = gradient(kBackdropTop, kBackdrop, 512);
  return style;
}

// Needs a current application, since the font file is read through its file access.
CrashScreenStyle CrashScreenStyle::codeBuilt() {
  fw::FreeTypeFontGenerator generator(fw::Application::current().getFiles().internal(UiFonts::kDefaultFile));
  return codeBuilt(UiFonts::newFont(generator, 16, fw::TextureFilter::Linear));
}

}  // namespace velmar
