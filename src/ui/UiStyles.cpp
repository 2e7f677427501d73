/*
 * Builds the skin by drawing small pixmaps, turning them into textures and wrapping those in the
 * drawables that the shared styles point to. createStyles fills the static members once; the
 * widget factories read them, so it has to run first. When the UI font changes, applyUiFont swaps
 * the font inside the styles and leaves textures and colours as they are.
 */
#include "ui/UiStyles.h"

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextButton.h"
#include "ui/SkinPixmaps.h"

namespace velmar {

namespace {

std::shared_ptr<fw::Texture> textureOf(const fw::Pixmap& pixmap) { return std::make_shared<fw::Texture>(pixmap); }

std::shared_ptr<fw::NinePatchDrawable> patchOf(const fw::Pixmap& pixmap, int left, int right, int top, int bottom) {
  return std::make_shared<fw::NinePatchDrawable>(
      std::make_shared<fw::NinePatch>(textureOf(pixmap), left, right, top, bottom));
}

constexpr fw::Color rgb(uint32_t rgb) { return fw::Color::fromRgb888(rgb); }
// Moves the colour up one byte to make room for the alpha: 0x2C1810 with 24 gives 0x2C181018,
// about 9 percent opaque. The alpha must stay within 0 to 255, or its upper bits would run into
// the blue.
constexpr fw::Color rgbAlpha(uint32_t rgb, uint32_t alpha) { return fw::Color::fromRgba8888((rgb << 8) | alpha); }

}  // namespace

std::shared_ptr<fw::TextureRegionDrawable> UiStyles::solidDrawable(float r, float g, float b, float a) {
  return std::make_shared<fw::TextureRegionDrawable>(textureOf(SkinPixmaps::solid(fw::Color(r, g, b, a))));
}

std::shared_ptr<fw::NinePatchDrawable> UiStyles::panelDrawable(const fw::Color& fill, const fw::Color& border, int n) {
  // The same n goes to the pixmap and to all four insets, so the corners keep their size while the
  // middle stretches.
  return patchOf(SkinPixmaps::panel(fill, border, n), n, n, n, n);
}

std::shared_ptr<fw::NinePatchDrawable> UiStyles::boxDrawable(const fw::Color& fill, const fw::Color& border, int b,
                                                             int split) {
  // b only reaches the drawing, while split also sets the insets: with b 1 and split 5 the corners
  // kept from stretching are 5 by 5 pixels.
  return patchOf(SkinPixmaps::box(fill, border, b, split), split, split, split, split);
}

std::shared_ptr<fw::Texture> UiStyles::gradientTexture(int width, int height, const fw::Color& top,
                                                       const fw::Color& bottom) {
  auto texture = textureOf(SkinPixmaps::gradient(width, height, top, bottom));
  // Linear filtering blends neighbouring texels, so the backdrop, 1 by 512 pixels, stays smooth
  // when stretched over a screen.
  texture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
  return texture;
}

std::shared_ptr<fw::TextureRegionDrawable> UiStyles::diamondDrawable(const fw::Color& color, int n) {
  return std::make_shared<fw::TextureRegionDrawable>(textureOf(SkinPixmaps::diamond(color, n)));
}

std::shared_ptr<fw::NinePatchDrawable> UiStyles::lineDrawable(const fw::Color& color, float alpha) {
  // Insets at left and right only: 4 pixels at each end keep their shape and the line stretches
  // between them.
  return patchOf(SkinPixmaps::line(color, alpha), 4, 4, 0, 0);
}

std::shared_ptr<fw::NinePatchDrawable> UiStyles::progressTrackDrawable() {
  auto drawable = patchOf(SkinPixmaps::progressTrack(), 6, 6, 4, 4);
  // Four more than the fill's 14, which leaves 2 above and below a centred fill.
  drawable->setMinHeight(18);
  return drawable;
}

std::shared_ptr<fw::NinePatchDrawable> UiStyles::progressFillDrawable() {
  auto drawable = patchOf(SkinPixmaps::progressFill(), 4, 4, 2, 2);
  drawable->setMinHeight(14);
  return drawable;
}

void UiStyles::createStyles() {
  // Without this guard a second call would draw the textures again and leave widgets made earlier
  // with the old ones.
  if (created) return;
  menuBackdrop = gradientTexture(1, 512, colorNight, menuClearColor);
  dimOverlay = solidDrawable(0, 0, 0, 0.6f);
  panelBackground = panelDrawable(colorCream, colorInk, 20);
  headerBackground = boxDrawable(colorNightWarm, colorBronze, 1, 6);
  rowBackground = boxDrawable(rgb(0xEDE0BE), rgbAlpha(0x2C1810, 24), 1, 5);
  rowFocusedBackground = boxDrawable(rgb(0xE8D8A0), colorBronze, 1, 5);
  buttonUp = boxDrawable(colorSand, colorInkSoft, 1, 5);
  buttonDown = boxDrawable(rgb(0xC8B890), colorInk, 1, 5);
  confirmButtonUp = boxDrawable(colorForestDark, colorBronze, 1, 5);
  confirmButtonDown = boxDrawable(colorForest, colorGold, 1, 5);
  dangerButtonUp = boxDrawable(rgb(0x3A1010), colorCrimsonDark, 1, 4);
  dangerButtonDown = boxDrawable(rgb(0x501818), colorCrimson, 1, 4);
  cardBackground = boxDrawable(rgb(0xEADCB4), rgbAlpha(0x2C1810, 20), 1, 6);
  sliderBackground = progressTrackDrawable();
  sliderKnob = progressFillDrawable();
  diamondOrnament = diamondDrawable(colorBronze, 9);
  dividerLine = lineDrawable(colorInk, 0.15f);

  auto font = Assets::getUiFont();
  valueLabelStyle = fw::LabelStyle(font, colorInk);
  rowLabelStyle = fw::LabelStyle(font, colorInkSoft);
  hintLabelStyle = fw::LabelStyle(font, colorInkFaded);
  titleLabelStyle = fw::LabelStyle(font, colorGold);
  subtitleLabelStyle = fw::LabelStyle(font, colorCream);
  errorLabelStyle = fw::LabelStyle(font, colorCrimsonDark);

  primaryButtonStyle = fw::TextButtonStyle();
  primaryButtonStyle.font = font;
  primaryButtonStyle.fontColor = colorInk;
  primaryButtonStyle.downFontColor = colorInk;
  primaryButtonStyle.disabledFontColor = colorInkFaded;
  primaryButtonStyle.up = buttonUp;
  // A disabled button keeps the idle picture, so only the faded text tells it apart.
  primaryButtonStyle.disabled = buttonUp;
  primaryButtonStyle.down = buttonDown;
  primaryButtonStyle.over = buttonDown;

  secondaryButtonStyle = fw::TextButtonStyle();
  secondaryButtonStyle.font = font;
  secondaryButtonStyle.fontColor = colorCream;
  secondaryButtonStyle.downFontColor = fw::Color(1, 1, 1, 1);
  // White at 85 of 255, one third opaque, so the dark green shows through the text.
  secondaryButtonStyle.disabledFontColor = fw::Color(1, 1, 1, 85.0f / 255.0f);
  secondaryButtonStyle.up = confirmButtonUp;
  secondaryButtonStyle.disabled = confirmButtonUp;
  secondaryButtonStyle.down = confirmButtonDown;
  secondaryButtonStyle.over = confirmButtonDown;

  progressBarStyle = fw::ProgressBarStyle();
  progressBarStyle.background = sliderBackground;
  progressBarStyle.knobBefore = sliderKnob;

  // Set before the listener goes in, because applyUiFont returns at once while this is false.
  created = true;
  // A later language switch hands the styles the new font.
  Assets::fonts().setUiFontListener(&UiStyles::applyUiFont);
}

void UiStyles::applyUiFont() {
  // Before the skin is built there is nothing to update: createStyles fetches the current font
  // itself.
  if (!created) return;
  auto font = Assets::getUiFont();
  // Without a new font the styles keep the one they have.
  if (!font) return;
  primaryButtonStyle.font = font;
  secondaryButtonStyle.font = font;
  // Goes through pointers so that the shared styles change and not copies of them.
  for (fw::LabelStyle* style : {&valueLabelStyle, &rowLabelStyle, &hintLabelStyle, &titleLabelStyle,
                                &subtitleLabelStyle, &errorLabelStyle}) {
    style->font = font;
  }
}

std::shared_ptr<fw::TextButton> UiStyles::newPrimaryButton(std::string_view text) {
  return std::make_shared<fw::TextButton>(text, primaryButtonStyle);
}

std::shared_ptr<fw::TextButton> UiStyles::newSecondaryButton(std::string_view text) {
  return std::make_shared<fw::TextButton>(text, secondaryButtonStyle);
}

std::shared_ptr<fw::ImageButton> UiStyles::newImageButton(std::shared_ptr<fw::Texture> texture) {
  fw::ImageButtonStyle style;
  style.up = dangerButtonUp;
  style.down = dangerButtonDown;
  // For a null texture both image slots stay unset and only the backgrounds are drawn.
  if (texture) {
    auto image = std::make_shared<fw::TextureRegionDrawable>(std::move(texture));
    // One image serves both states, so a press shows only in the background.
    style.imageUp = image;
    style.imageDown = image;
  }
  return std::make_shared<fw::ImageButton>(style);
}

}  // namespace velmar
