#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/graphics/Texture.h"

namespace fw {
class BitmapFont;
class FreeTypeFontGenerator;
class Label;
}  // namespace fw

namespace velmar {

// The three UI fonts (default, Thai, Lao) generated from the shipped
// TrueType files, and the UI base font that follows the language. Labels
// whose text holds Thai or Lao letters get that script's font whatever the
// language. Render thread only: glyphs are made when first drawn.
class UiFonts {
 public:
  static constexpr const char* kDefaultFile = "fonts/ui_default.ttf";
  static constexpr const char* kThaiFile = "fonts/ui_thai.ttf";
  static constexpr const char* kLaoFile = "fonts/ui_lao.ttf";

  UiFonts();
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // Makes the generators and fonts unless all three exist; the default
  // font becomes the UI base font.
  void buildFonts();
  // Characters the generator's file lacks come from `fallback`'s, when given.
  static std::shared_ptr<fw::BitmapFont> newFont(fw::FreeTypeFontGenerator& generator, int pixelSize,
                                                 fw::TextureFilter filter,
                                                 const fw::FreeTypeFontGenerator* fallback = nullptr);
  // 16 on the desktop; 8 per unit of screen density on touch devices.
  int pixelSize() const;

  // "th" and "lo" (trimmed, any case) pick their script's font when it
  // exists, anything else the default; then the UI styles take it.
  void applyLanguageFont(const std::optional<std::string>& code);
  // The font for the script of the first Thai or Lao letter of the text.
  std::shared_ptr<fw::BitmapFont> fontFor(std::optional<std::string_view> text) const;
  // Sets the text and, when needed, a copy of the label's style with that font.
  void setLabelText(fw::Label* label, std::optional<std::string_view> text) const;

  // The font for the text's script rasterised at `scale` times the UI size
  // (rounded to whole pixels), made on first use and kept; the font of
  // fontFor when that is the UI size. Null when the fonts were not made from
  // files here or the size is out of range. Text shrunk from the UI size with
  // nearest filtering loses columns of its glyphs and runs its words together.
  std::shared_ptr<fw::BitmapFont> fontAtScale(std::optional<std::string_view> text, float scale);
  // Draws the label's text at `scale` times the UI size: with a copy of its
  // style holding the font made at that size, or, when none can be made, by
  // scaling the label's own font.
  void applyTextScale(fw::Label& label, float scale);

  const std::shared_ptr<fw::BitmapFont>& getUiFont() const { return uiFont_; }
  const std::shared_ptr<fw::BitmapFont>& getDefaultFont() const { return defaultFont_; }
  const std::shared_ptr<fw::BitmapFont>& getThaiFont() const { return thaiFont_; }
  const std::shared_ptr<fw::BitmapFont>& getLaoFont() const { return laoFont_; }

  // Told after every change of the UI base font (the UI styles take it).
  void setUiFontListener(std::function<void()> listener) { uiFontListener_ = std::move(listener); }
  // The screen density on touch devices (1 unless set by the platform).
  void setDensitySource(std::function<float()> density) { density_ = std::move(density); }

  // Releases one slot at a time through `release`, which guards each call;
  // a font shared by two slots is released once.
  void disposeAll(const std::function<void(const char* what, const std::function<void()>& release)>& release);

  // For tests: fonts made elsewhere (no generators, so no sized fonts).
  void setFonts(std::shared_ptr<fw::BitmapFont> defaultFont, std::shared_ptr<fw::BitmapFont> thaiFont,
                std::shared_ptr<fw::BitmapFont> laoFont);

 private:
  enum class Script { Default, Thai, Lao };
  static Script scriptOf(std::optional<std::string_view> text);

  std::shared_ptr<fw::BitmapFont> uiFont_;
  std::shared_ptr<fw::BitmapFont> defaultFont_;
  std::shared_ptr<fw::BitmapFont> thaiFont_;
  std::shared_ptr<fw::BitmapFont> laoFont_;
  std::unique_ptr<fw::FreeTypeFontGenerator> defaultGenerator_;
  std::unique_ptr<fw::FreeTypeFontGenerator> thaiGenerator_;
  std::unique_ptr<fw::FreeTypeFontGenerator> laoGenerator_;
  // Fonts of fontAtScale by script and pixel size.
  std::map<std::pair<Script, int>, std::shared_ptr<fw::BitmapFont>> sizedFonts_;
  std::function<void()> uiFontListener_;
  std::function<float()> density_;
};

}  // namespace velmar
