#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Vector2.h"
#include "render/LightInstance.h"
#include "render/Outfit.h"
#include "render/OutfitLayer.h"

namespace fw {
class Batch;
class BitmapFont;
class GlyphLayout;
class OrthographicCamera;
class TextureRegion;
}  // namespace fw

namespace velmar {

class ClientSettings;
class Creature;

// Draws one creature in the world pass: its body (one sprite or a layered,
// tinted outfit), sub-outfit overlay, front aura, stack marker and lights,
// and in the label pass its bars and its speech or name. Labels go through
// a mirroring adapter into the world batch and bars through the batch with
// a white pixel, so neither ends or flushes it. Render thread only.
class CreatureRenderer {
 public:
  // Advances the creature and draws it; nothing at all while invisible.
  static void draw(Creature& creature, fw::Batch& batch, const fw::OrthographicCamera& camera,
                   const ClientSettings& settings, float delta);
  static void drawBars(const Creature& creature, fw::Batch& batch, const fw::OrthographicCamera& camera,
                       const ClientSettings& settings);
  // The speech while one is set, otherwise the name.
  static void drawLabel(const Creature& creature, fw::Batch& batch, const ClientSettings& settings);
  static void drawNameLabel(const Creature& creature, fw::Batch& batch, const ClientSettings& settings);
  static void drawSpeech(const Creature& creature, fw::Batch& batch, const ClientSettings& settings,
                         const std::string& text);
  // In the three-bar mode with a status of 0 or more: the anchor right of
  // the upper bar and the status icon index (8..11).
  static bool getStatusIconAnchor(const Creature& creature, const ClientSettings& settings, fw::Vector2& outPoint,
                                  int* outIndex);
  static void addLight(const Creature& creature, int lightSourceId, const std::optional<fw::Color>& color, float dx,
                       float dy);

  static std::vector<LightInstance*>& getFrameLights();
  static std::vector<LightInstance*>& getLightPool();
  static CreatureDrawLayer* obtainDrawLayer(const fw::TextureRegion* region, fw::Vector2 offset, int layerKind,
                                            int colorSlot, int partIndex, int order);
  static void freeDrawLayers(std::vector<CreatureDrawLayer*>& list);
  static bool compareDrawLayers(const CreatureDrawLayer* a, const CreatureDrawLayer* b);

  // The name colour by kind and, for players, by the name's marks.
  static fw::Color nameColor(int kind, const std::string& name);
  static fw::Color rankColor(int rank);
  // Bar geometry: the pixel rectangles of one bar (frame, background, fill).
  struct BarRows {
    float x0, width, height, lowerY, upperY;
  };
  static BarRows barRows(const Creature& creature, int tileSize);

  // Black copies left, right, below and above, then the text in its
  // colour; (x, y) in the label's mirrored frame.
  static void drawOutlined(fw::Batch& batch, fw::BitmapFont& font, const fw::GlyphLayout& layout, float x, float y,
                           const fw::Color& color);

 private:
  static bool drawBody(const Creature& creature, fw::Batch& batch);
  static void drawStackMarker(const Creature& creature, fw::Batch& batch, int tileSize);
  static void drawBar(fw::Batch& batch, const BarRows& rows, float y, float fraction, const fw::Color& fill);
};

}  // namespace velmar
