/*
 * Keeps the live texts in entries_, in the order they were added, and redraws them every frame
 * from their age alone. addText settles once whether an entry is an icon or a text laid out at
 * scale 1. draw then derives rise, alpha and scale from the clock, draws, and drops what has
 * expired. Both methods change the scale of the shared font_, so each sets it back before
 * returning. Times passed to addText and draw must come from the same clock, as age is their
 * difference.
 */
#include "render/FloatingTextLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/BitmapFont.h"

namespace velmar {

namespace {

// The timings are in seconds of age, the heights and sizes in tiles or as a share of the scale,
// and kFadeFrom is a fraction of kLifeSeconds: 0.8 of 1.1 s means the fade starts at 0.88 s.
constexpr float kRiseSeconds = 0.65f;
constexpr float kRiseTiles = 0.45f;
constexpr float kFadeFrom = 0.8f;
constexpr float kPopSeconds = 0.16f;
constexpr float kPopHeight = 0.18f;
constexpr float kIconTiles = 0.32f;

void layOut(fw::GlyphLayout& layout, fw::BitmapFont& font, std::string_view text) {
  layout.setText(font, text, fw::Color(1, 1, 1, 1), 0, fw::Align::left, false);
}

}  // namespace

// Without an icon source the catalogue's symbol icons are used. lastFloor_ starts at INT_MIN, so
// the first draw counts as a floor change.
FloatingTextLayer::FloatingTextLayer(std::shared_ptr<fw::BitmapFont> font, IconList icons)
    : font_(std::move(font)), icons_(icons != nullptr ? icons : &Assets::getSymbolIcons), lastFloor_(INT_MIN) {
  font_->getData().setScale(1);
  font_->setUseIntegerPositions(true);
}

std::optional<fw::TextureRegion> FloatingTextLayer::iconForCode(std::string_view text,
                                                               const std::vector<fw::TextureRegion>& icons) {
  // U+E000 + n: the three UTF-8 bytes 0xEE, 0x80, 0x80 + n for n from 1.
  if (text.size() != 3) return std::nullopt;
  auto c0 = static_cast<unsigned char>(text[0]), c1 = static_cast<unsigned char>(text[1]),
       c2 = static_cast<unsigned char>(text[2]);
  // The third byte must be above 0x80, or the subtraction below would wrap round: 0x81 gives index
  // 0, 0x85 index 4.
  if (c0 != 0xEE || c1 != 0x80 || c2 <= 0x80) return std::nullopt;
  size_t index = static_cast<size_t>(c2 - 129);
  // A code past the end of the list yields no icon, and addText then treats it as ordinary text.
  if (index >= icons.size()) return std::nullopt;
  return icons[index];
}

void FloatingTextLayer::addText(float x, float y, int kind, std::optional<std::string_view> text, float nowSeconds) {
  if (!text || text->empty()) return;
  FloatingText entry;
  entry.text = std::string(*text);
  entry.kind = kind;
  entry.startSeconds = nowSeconds;
  entry.x = x;
  entry.y = y;
  entry.icon = iconForCode(*text);
  if (!entry.icon) {
    // The width must be measured at scale 1 because draw multiplies it by the current pop scale.
    // The font's previous scale is put back afterwards, since the font is shared.
    fw::BitmapFont::Data& data = font_->getData();
    float sx = data.getScaleX(), sy = data.getScaleY();
    data.setScale(1);
    layOut(entry.layout, *font_, entry.text);
    entry.width = entry.layout.width;
    data.setScale(sx, sy);
  }
  entries_.push_back(std::move(entry));
}

fw::Color FloatingTextLayer::colorForKind(int kind) {
  switch (kind) {
    case 2: return fw::Color(1, 0, 0, 1);
    case 3: return fw::Color(0, 1, 0, 1);
    case 4: return fw::Color(1, 0.35f, 0.12f, 1);
    case 5: return fw::Color(0.35f, 0.7f, 1, 1);
    case 6: return fw::Color(1, 0.9f, 0.2f, 1);
    case 7: return fw::Color(1, 0.96f, 0.6f, 1);
    case 8: return fw::Color(0.72f, 0.45f, 1, 1);
    case 9: return fw::Color(1, 0.78f, 0.16f, 1);
    default: return fw::Color(1, 1, 1, 1);
  }
}

float FloatingTextLayer::clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float FloatingTextLayer::easeOutCubic(float u) {
  // Clamping first keeps the result at 1 once the rise is over, so a text stays at its top height
  // for the rest of its life.
  float inverse = 1 - clamp01(u);
  return 1 - inverse * inverse * inverse;
}

float FloatingTextLayer::roundToPixel(float v) { return std::floor(v + 0.5f); }

float FloatingTextLayer::riseAt(float age, float tileSize) {
  // Example: at 0.325 s the eased value is 1 - 0.5^3 = 0.875, so with 32 pixel tiles the text has
  // risen 0.875 * 32 * 0.45 = 12.6 pixels.
  return easeOutCubic(age / kRiseSeconds) * tileSize * kRiseTiles;
}

float FloatingTextLayer::alphaAt(float age) {
  float life = clamp01(age / kLifeSeconds);
  if (life <= kFadeFrom) return 1;
  // Example: at 0.99 s life is 0.9, halfway through the fade, so the alpha is 0.5.
  return 1 - clamp01((life - kFadeFrom) / (1 - kFadeFrom));
}

float FloatingTextLayer::scaleAt(float age) {
  float p = clamp01(age / kPopSeconds);
  // Half a sine wave: 1 at the start, 1.18 at 0.08 s, back to 1 at 0.16 s. The end returns exactly
  // 1 rather than a rounded sine.
  return p < 1 ? 1 + kPopHeight * std::sin(std::numbers::pi_v<float> * p) : 1;
}

void FloatingTextLayer::draw(fw::Batch& batch, const fw::OrthographicCamera&, const ClientSettings& settings,
                             float nowSeconds) {
  int floor = settings.getPlayerFloor();
  // Entries carry no floor of their own, so a change of the player's floor discards them all.
  if (floor != lastFloor_) {
    entries_.clear();
    lastFloor_ = floor;
  }
  const float ts = static_cast<float>(settings.getTileSize());
  fw::BitmapFont::Data& data = font_->getData();
  // Mirrored about each anchor so that y-up glyphs stand upright under the
  // y-down camera, without a projection change (and flush) per text.
  fw::MirroringBatch mirrored(batch);
  // The list is compacted in place: kept is the next slot to fill and never passes i, so survivors
  // keep their order and no second list is needed.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    FloatingText& entry = entries_[i];
    float age = nowSeconds - entry.startSeconds;
    // The screen clock is a float: within a microsecond of the end counts as over.
    if (age >= kLifeSeconds - 1e-6f) continue;
    float rise = riseAt(age, ts);
    float alpha = alphaAt(age);
    float scale = scaleAt(age);
    if (entry.icon) {
      float size = scale * ts * kIconTiles;
      batch.setColor(1, 1, 1, alpha);
      // The negative height starts at the lower edge and draws upwards on screen, which turns the
      // icon upright under the y-down camera. It bypasses the mirroring adapter.
      batch.draw(*entry.icon, roundToPixel(entry.x - size / 2), roundToPixel(entry.y - rise) + size, size, -size);
      batch.setColor(1, 1, 1, 1);
    } else {
      fw::Color kindColour = colorForKind(entry.kind);
      textColour_ = fw::Color(kindColour.r, kindColour.g, kindColour.b, alpha);
      data.setScale(scale);
      // Subtracting half the scaled width keeps the text centred while it pops: a width of 40 at
      // scale 1.18 starts 23.6 pixels left of x, before rounding.
      float ax = roundToPixel(entry.x - entry.width * scale / 2);
      float ay = roundToPixel(entry.y - rise);
      // The mirror line is the text's own y, so the anchor stays put and only the glyphs flip
      // about it. It must be set anew for each entry.
      mirrored.setMirrorY(ay);
      // During the pop the scale-1 layout is drawn at the scale: no text is
      // laid out again per frame.
      drawOutlinedText(mirrored, entry.layout, ax, ay, textColour_, alpha);
    }
    // Done after drawing, because entry refers to the slot being emptied. The index test avoids
    // moving an entry onto itself.
    if (kept != i) entries_[kept] = std::move(entry);
    ++kept;
  }
  entries_.resize(kept);
  // The pop scale and text colour must not leak into the next user of the font.
  data.setScale(1);
  font_->setColor(1, 1, 1, 1);
}

void FloatingTextLayer::drawOutlinedText(fw::Batch& batch, const fw::GlyphLayout& layout, float x, float y,
                                         const fw::Color& colour, float alpha) {
  // Only the alpha of the two black member colours changes, so shadow and outline fade together
  // with the text.
  shadowColour_.a = 0.55f * alpha;
  // In the mirrored frame y points up, so y - 1 puts the shadow one pixel lower on screen. It goes
  // first so that the outline and text cover it.
  font_->drawScaled(batch, layout, x + 1, y - 1, shadowColour_);
  outlineColour_.a = 0.9f * alpha;
  static constexpr float kOutline[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& d : kOutline) font_->drawScaled(batch, layout, x + d[0], y + d[1], outlineColour_);
  font_->drawScaled(batch, layout, x, y, colour);
}

}  // namespace velmar
