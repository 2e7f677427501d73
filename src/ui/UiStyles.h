#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/graphics/Color.h"
#include "framework/scene/LabelStyle.h"
#include "framework/scene/ProgressBarStyle.h"
#include "framework/scene/TextButtonStyle.h"

namespace fw {
class ImageButton;
class NinePatchDrawable;
class TextButton;
class Texture;
class TextureRegionDrawable;
}  // namespace fw

namespace velmar {

// The client's skin, made in code from small pixmaps: warm parchment and ink
// with gold, bronze, green and crimson accents on a near-black brown. Screens
// call createStyles first, then read the members or use the factories.
// Render thread only. Textures live for the whole process.
//
// Some screens know a few members by another name; those names refer to
// the same objects (listed after the main members).
class UiStyles {
 public:
  // 0xRRGGBBAA.
  static constexpr fw::Color colorFromRgba(uint32_t value) { return fw::Color::fromRgba8888(value); }

  static constexpr fw::Color colorCream = fw::Color::fromRgba8888(0xF4E8C1FF);
  static constexpr fw::Color colorSand = fw::Color::fromRgba8888(0xD4C5A0FF);
  static constexpr fw::Color colorInk = fw::Color::fromRgba8888(0x2C1810FF);
  static constexpr fw::Color colorInkSoft = fw::Color::fromRgba8888(0x5A3D2BFF);
  static constexpr fw::Color colorInkFaded = fw::Color::fromRgba8888(0x8A7560FF);
  static constexpr fw::Color colorGold = fw::Color::fromRgba8888(0xC9A84CFF);
  static constexpr fw::Color colorBronze = fw::Color::fromRgba8888(0x8A6D2BFF);
  static constexpr fw::Color colorCrimsonDark = fw::Color::fromRgba8888(0x8B1A1AFF);
  static constexpr fw::Color colorCrimson = fw::Color::fromRgba8888(0xB22222FF);
  static constexpr fw::Color colorForestDark = fw::Color::fromRgba8888(0x2D4A2DFF);
  static constexpr fw::Color colorForest = fw::Color::fromRgba8888(0x4A7A3AFF);
  static constexpr fw::Color menuClearColor = fw::Color::fromRgba8888(0x1A0F0AFF);
  static constexpr fw::Color colorNight = fw::Color::fromRgba8888(0x0D0806FF);
  static constexpr fw::Color colorNightWarm = fw::Color::fromRgba8888(0x1A0F08FF);

  static inline bool created = false;

  static inline std::shared_ptr<fw::Texture> menuBackdrop;
  static inline std::shared_ptr<fw::TextureRegionDrawable> dimOverlay;
  static inline std::shared_ptr<fw::NinePatchDrawable> panelBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> headerBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> rowBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> rowFocusedBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> buttonUp;
  static inline std::shared_ptr<fw::NinePatchDrawable> buttonDown;
  static inline std::shared_ptr<fw::NinePatchDrawable> confirmButtonUp;
  static inline std::shared_ptr<fw::NinePatchDrawable> confirmButtonDown;
  static inline std::shared_ptr<fw::NinePatchDrawable> dangerButtonUp;
  static inline std::shared_ptr<fw::NinePatchDrawable> dangerButtonDown;
  static inline std::shared_ptr<fw::NinePatchDrawable> cardBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> sliderBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable> sliderKnob;
  static inline std::shared_ptr<fw::TextureRegionDrawable> diamondOrnament;
  static inline std::shared_ptr<fw::NinePatchDrawable> dividerLine;

  static inline fw::LabelStyle valueLabelStyle;
  static inline fw::LabelStyle rowLabelStyle;
  static inline fw::LabelStyle hintLabelStyle;
  static inline fw::LabelStyle titleLabelStyle;
  static inline fw::LabelStyle subtitleLabelStyle;
  static inline fw::LabelStyle errorLabelStyle;
  static inline fw::TextButtonStyle primaryButtonStyle;
  static inline fw::TextButtonStyle secondaryButtonStyle;
  static inline fw::ProgressBarStyle progressBarStyle;

  // The same objects under the names other screens use.
  static constexpr const fw::Color& backdropColor = menuClearColor;
  static constexpr const fw::Color& clearColor = menuClearColor;
  static inline std::shared_ptr<fw::Texture>& backdropTexture = menuBackdrop;
  static inline std::shared_ptr<fw::Texture>& screenBackground = menuBackdrop;
  static inline std::shared_ptr<fw::TextureRegionDrawable>& dimBackdrop = dimOverlay;
  static inline std::shared_ptr<fw::NinePatchDrawable>& insetBackground = cardBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable>& messageBoxBackground = cardBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable>& inputRowBackground = rowBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable>& inputRowFocusedBackground = rowFocusedBackground;
  static inline std::shared_ptr<fw::NinePatchDrawable>& backButtonUp = buttonUp;
  static inline std::shared_ptr<fw::NinePatchDrawable>& backButtonDown = buttonDown;
  static inline std::shared_ptr<fw::TextureRegionDrawable>& dividerMark = diamondOrnament;
  static inline std::shared_ptr<fw::TextureRegionDrawable>& dividerOrnament = diamondOrnament;
  static inline fw::LabelStyle& darkTextStyle = valueLabelStyle;
  static inline fw::LabelStyle& bodyTextStyle = rowLabelStyle;
  static inline fw::LabelStyle& detailLabelStyle = rowLabelStyle;
  static inline fw::LabelStyle& mutedTextStyle = hintLabelStyle;
  static inline fw::LabelStyle& goldTextStyle = titleLabelStyle;
  static inline fw::LabelStyle& lightTextStyle = subtitleLabelStyle;
  static inline fw::LabelStyle& errorTextStyle = errorLabelStyle;

  // Builds the skin once; later calls return at once. Needs the UI font.
  static void createStyles();
  // Puts the current UI font into the button and label styles (after a
  // language switch); nothing before createStyles or without a UI font.
  // Widgets keep the copy of the style they were made with, so a screen that
  // switches the language rebuilds its texts afterwards (the main menu does).
  static void applyUiFont();

  static std::shared_ptr<fw::TextButton> newPrimaryButton(std::string_view text);
  static std::shared_ptr<fw::TextButton> newSecondaryButton(std::string_view text);
  // Crimson backgrounds; the whole texture as its image (none for null).
  static std::shared_ptr<fw::ImageButton> newImageButton(std::shared_ptr<fw::Texture> texture);

  // Generators: each makes its pixmap (SkinPixmaps) into a texture.
  static std::shared_ptr<fw::TextureRegionDrawable> solidDrawable(float r, float g, float b, float a);
  static std::shared_ptr<fw::NinePatchDrawable> panelDrawable(const fw::Color& fill, const fw::Color& border, int n);
  static std::shared_ptr<fw::NinePatchDrawable> boxDrawable(const fw::Color& fill, const fw::Color& border, int b,
                                                            int split);
  static std::shared_ptr<fw::Texture> gradientTexture(int width, int height, const fw::Color& top,
                                                      const fw::Color& bottom);
  static std::shared_ptr<fw::TextureRegionDrawable> diamondDrawable(const fw::Color& color, int n);
  static std::shared_ptr<fw::NinePatchDrawable> lineDrawable(const fw::Color& color, float alpha);
  static std::shared_ptr<fw::NinePatchDrawable> progressTrackDrawable();
  static std::shared_ptr<fw::NinePatchDrawable> progressFillDrawable();
};

}  // namespace velmar
