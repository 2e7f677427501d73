/*
 * Generates a bitmap font per script, picks among them by a text's letters or by the language, and
 * puts the choice into label styles. buildFonts or setFonts has to fill the slots first; until
 * then fontFor returns null and applyLanguageFont does nothing. Two choices run side by side:
 * uiFont_ follows the language code, while fontFor goes by the text and uses uiFont_ only as a
 * last resort. fontAtScale adds fonts of other pixel sizes, cached by script and size, and needs
 * the generators that buildFonts keeps.
 */
#include "assets/UiFonts.h"

#include <cmath>
#include <set>

#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/Utf8.h"
#include "framework/scene/Label.h"

namespace velmar {

// Constructor and destructor are defined here, where the generator type is complete: the header
// only declares it, and a unique_ptr needs the full type to delete one.
UiFonts::UiFonts() = default;
UiFonts::~UiFonts() = default;

int UiFonts::pixelSize() const {
  if (!fw::Application::hasCurrent() || !fw::Application::current().isMobile()) return 16;
  float density = density_ ? density_() : 1.0f;
  // A density of 1.5 gives 1.5 * 16 * 0.5 = 12 pixels; fractions are cut off by the cast below.
  double size = static_cast<double>(density) * 16.0 * 0.5;
  // Casting a NaN or a double outside the int range is undefined, so those values are settled
  // before the cast.
  if (std::isnan(size)) return 0;
  if (size >= 2147483647.0) return 2147483647;
  if (size <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(size);
}

std::shared_ptr<fw::BitmapFont> UiFonts::newFont(fw::FreeTypeFontGenerator& generator, int pixelSize,
                                                 fw::TextureFilter filter, const fw::FreeTypeFontGenerator* fallback) {
  fw::FontParameters params;
  params.size = pixelSize;
  params.hinting = fw::FontHinting::Full;
  params.minFilter = filter;
  params.magFilter = filter;
  return generator.generateFont(params, fallback);
}

void UiFonts::buildFonts() {
  // With all three fonts present nothing is regenerated, but the UI font still goes back to the
  // default; a language's choice needs applyLanguageFont again afterwards.
  if (defaultFont_ && thaiFont_ && laoFont_) {
    uiFont_ = defaultFont_;
    return;
  }
  bool mobile = fw::Application::current().isMobile();
  int size = pixelSize();
  fw::TextureFilter filter = mobile ? fw::TextureFilter::Linear : fw::TextureFilter::Nearest;
  const fw::Files& files = fw::Application::current().getFiles();
  // The Thai and Lao files hold their script only; while one of them is the
  // UI font, Latin letters, digits and punctuation come from the default file.
  auto make = [&](const char* file, std::unique_ptr<fw::FreeTypeFontGenerator>& generator,
                  std::shared_ptr<fw::BitmapFont>& font, const fw::FreeTypeFontGenerator* fallback) {
    generator = std::make_unique<fw::FreeTypeFontGenerator>(files.internal(file));
    font = newFont(*generator, size, filter, fallback);
  };
  // The default generator has to be made first, since the other two take it as their fallback.
  make(kDefaultFile, defaultGenerator_, defaultFont_, nullptr);
  make(kThaiFile, thaiGenerator_, thaiFont_, defaultGenerator_.get());
  make(kLaoFile, laoGenerator_, laoFont_, defaultGenerator_.get());
  uiFont_ = defaultFont_;
}

void UiFonts::applyLanguageFont(const std::optional<std::string>& code) {
  if (!defaultFont_) return;
  std::string normalised = code ? fw::TextUtil::toLowerAscii(fw::TextUtil::trim(*code)) : std::string();
  if (normalised == "th" && thaiFont_) {
    uiFont_ = thaiFont_;
  } else if (normalised == "lo" && laoFont_) {
    uiFont_ = laoFont_;
  } else {
    uiFont_ = defaultFont_;
  }
  if (uiFontListener_) uiFontListener_();
}

// The first code point in U+0E00 to U+0E7F (Thai) or U+0E80 to U+0EFF (Lao) decides, so digits or
// Latin letters before it do not matter, and a text mixing both scripts follows whichever comes
// first.
UiFonts::Script UiFonts::scriptOf(std::optional<std::string_view> text) {
  if (!text) return Script::Default;
  size_t pos = 0;
  while (pos < text->size()) {
    uint32_t cp = fw::nextCodePoint(*text, pos);
    if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
    if (cp >= 0x0E80 && cp <= 0x0EFF) return Script::Lao;
  }
  return Script::Default;
}

std::shared_ptr<fw::BitmapFont> UiFonts::fontFor(std::optional<std::string_view> text) const {
  std::shared_ptr<fw::BitmapFont> chosen = defaultFont_;
  switch (scriptOf(text)) {
    case Script::Thai:
      if (thaiFont_) chosen = thaiFont_;
      break;
    case Script::Lao:
      if (laoFont_) chosen = laoFont_;
      break;
    case Script::Default:
      break;
  }
  return chosen ? chosen : uiFont_;
}

std::shared_ptr<fw::BitmapFont> UiFonts::fontAtScale(std::optional<std::string_view> text, float scale) {
  const int base = pixelSize();
  // With a base of 16, a scale of 0.8 gives 12.8 and so 13 pixels.
  const double wanted = std::round(static_cast<double>(base) * static_cast<double>(scale));
  // Written as a negated range so that a NaN is refused too; the cast below then stays within int.
  if (!(wanted >= 1 && wanted <= 1024)) return nullptr;
  const int size = static_cast<int>(wanted);
  Script script = scriptOf(text);
  // The script's font as fontFor picks it: a missing Thai or Lao font means the default one.
  if ((script == Script::Thai && !thaiFont_) || (script == Script::Lao && !laoFont_)) script = Script::Default;
  fw::FreeTypeFontGenerator* generator = script == Script::Thai  ? thaiGenerator_.get()
                                         : script == Script::Lao ? laoGenerator_.get()
                                                                 : defaultGenerator_.get();
  if (!generator || !defaultFont_) return nullptr;
  // Tested after the generator, so fonts installed by setFonts answer null even at scale 1.
  if (size == base) return fontFor(text);
  // A reference into the map: a first request creates an empty slot, and the font made below is
  // stored there for later calls.
  std::shared_ptr<fw::BitmapFont>& font = sizedFonts_[{script, size}];
  if (!font) {
    const fw::FreeTypeFontGenerator* fallback = script == Script::Default ? nullptr : defaultGenerator_.get();
    font = newFont(*generator, size, defaultFont_->getMinFilter(), fallback);
  }
  return font;
}

void UiFonts::applyTextScale(fw::Label& label, float scale) {
  std::shared_ptr<fw::BitmapFont> font = fontAtScale(label.getText(), scale);
  if (!font) {
    label.setFontScale(scale);
    return;
  }
  if (label.getStyle().font != font) {
    fw::LabelStyle style = label.getStyle();
    style.font = font;
    label.setStyle(style);
  }
  // The glyphs already have the wanted size, so a scale left by an earlier call would be applied
  // on top of it.
  label.setFontScale(1.0f);
}

void UiFonts::setLabelText(fw::Label* label, std::optional<std::string_view> text) const {
  if (!label) return;
  std::shared_ptr<fw::BitmapFont> font = fontFor(text);
  if (font && label->getStyle().font != font) {
    fw::LabelStyle style = label->getStyle();
    style.font = font;
    label->setStyle(style);
  }
  // An absent text empties the label, which by then has the default font when there is one.
  label->setText(text ? *text : std::string_view());
}

void UiFonts::disposeAll(const std::function<void(const char*, const std::function<void()>&)>& release) {
  std::set<fw::BitmapFont*> released;
  // uiFont_ is usually the same object as one of the script slots, so pointers already released
  // are remembered and a repeated one is only cleared.
  auto releaseFont = [&](const char* what, std::shared_ptr<fw::BitmapFont>& slot) {
    if (slot && !released.count(slot.get())) {
      released.insert(slot.get());
      // The closure keeps its own reference, so the font outlives the reset of its slot.
      auto font = slot;
      release(what, [font] { font->dispose(); });
    }
    slot.reset();
  };
  releaseFont("BitmapFont", uiFont_);
  releaseFont("BitmapFont", defaultFont_);
  releaseFont("BitmapFont", thaiFont_);
  releaseFont("BitmapFont", laoFont_);
  for (auto& [key, font] : sizedFonts_) releaseFont("BitmapFont", font);
  sizedFonts_.clear();
  for (auto* generator : {&defaultGenerator_, &thaiGenerator_, &laoGenerator_}) {
    if (*generator) {
      // Here the closure holds a bare pointer, so release has to run it before returning: the
      // reset below destroys the generator.
      fw::FreeTypeFontGenerator* raw = generator->get();
      release("FreeTypeFontGenerator", [raw] { raw->dispose(); });
    }
    generator->reset();
  }
}

void UiFonts::setFonts(std::shared_ptr<fw::BitmapFont> defaultFont, std::shared_ptr<fw::BitmapFont> thaiFont,
                       std::shared_ptr<fw::BitmapFont> laoFont) {
  // The generators made other fonts: sized ones would not match these.
  sizedFonts_.clear();
  defaultGenerator_.reset();
  thaiGenerator_.reset();
  laoGenerator_.reset();
  defaultFont_ = std::move(defaultFont);
  thaiFont_ = std::move(thaiFont);
  laoFont_ = std::move(laoFont);
  uiFont_ = defaultFont_;
}

}  // namespace velmar
