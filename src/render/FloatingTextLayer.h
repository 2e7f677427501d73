#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/MirroringBatch.h"
#include "framework/graphics/TextureRegion.h"
#include "render/FloatingText.h"

namespace fw {
class Batch;
class BitmapFont;
class OrthographicCamera;
}  // namespace fw

namespace velmar {

class ClientSettings;

// Damage numbers and similar texts over the map: each rises with an
// ease-out, pops when added, fades in the last fifth of its 1.1 s life. A
// text that is exactly an inline icon code shows the icon. Render thread
// only.
class FloatingTextLayer {
 public:
  static constexpr float kLifeSeconds = 1.1f;

  // Where the inline icons come from: the catalogue's symbol icons.
  using IconList = const std::vector<fw::TextureRegion>& (*)();

  explicit FloatingTextLayer(std::shared_ptr<fw::BitmapFont> font, IconList icons = nullptr);

  void addText(float x, float y, int kind, std::optional<std::string_view> text, float nowSeconds);
  // The batch must be drawing, with the y-down world camera.
  void draw(fw::Batch& batch, const fw::OrthographicCamera& camera, const ClientSettings& settings, float nowSeconds);

  const std::vector<FloatingText>& entries() const { return entries_; }

  std::optional<fw::TextureRegion> iconForCode(std::string_view text) const { return iconForCode(text, icons_()); }
  static std::optional<fw::TextureRegion> iconForCode(std::string_view text, const std::vector<fw::TextureRegion>& icons);
  static fw::Color colorForKind(int kind);
  static float clamp01(float v);
  static float easeOutCubic(float u);
  static float roundToPixel(float v);
  // The values of an entry at an age (seconds).
  static float riseAt(float age, float tileSize);
  static float alphaAt(float age);
  static float scaleAt(float age);

 private:
  // Shadow, the eight outlines, then the text, in the mirrored frame.
  void drawOutlinedText(fw::Batch& batch, const fw::GlyphLayout& layout, float x, float y, const fw::Color& colour,
                        float alpha);

  std::shared_ptr<fw::BitmapFont> font_;
  IconList icons_;
  std::vector<FloatingText> entries_;
  fw::Color textColour_;
  fw::Color shadowColour_{0, 0, 0, 1};
  fw::Color outlineColour_{0, 0, 0, 1};
  int lastFloor_;
};

}  // namespace velmar
