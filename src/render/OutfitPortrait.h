#pragma once

#include <array>
#include <memory>
#include <optional>

#include "framework/graphics/Color.h"
#include "framework/scene/Actor.h"
#include "render/Outfit.h"

namespace fw {
class Batch;
class Texture;
class TextureRegion;
}  // namespace fw

namespace velmar {

class ClientSettings;
class LightSource;

// An outfit as a small upright picture: the figure standing and facing
// the viewer (animation 3 at its first frame) with its sub-outfit overlay
// and lights, rendered into a tile-sized texture with a transparent
// background. Render thread only.
class OutfitPortrait : public fw::Actor {
 public:
  static constexpr int kAnimation = 3;

  explicit OutfitPortrait(const ClientSettings& settings);

  void setOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor, int skinColor,
                 int bodyColor1, int bodyColor2, int miscColor);
  void setOutfit(const Outfit& outfit) { outfit_ = outfit; }
  const Outfit& getOutfit() const { return outfit_; }

  // A new texture of tile size x tile size; the caller owns it.
  std::shared_ptr<fw::Texture> renderToTexture();
  // The portrait at the actor's position, world placement (height -h).
  void draw(fw::Batch& batch, float parentAlpha) override;

  // The one sprite batch all portraits share; freed by disposeBatch (the
  // client's dispose step).
  static void disposeBatch();
  // The renderer the catalogue and the menus use: a picture of the outfit
  // for those settings.
  static std::shared_ptr<fw::Texture> render(const ClientSettings& settings, const std::array<int, 11>& outfit);

 private:
  void drawLight(fw::Batch& batch, const LightSource& source, const std::optional<fw::Color>& color, float x,
                 float y);
  void drawLightOf(fw::Batch& batch, int lightSourceId, const std::optional<fw::Color>& color, float x, float y);
  void drawOverlay(fw::Batch& batch, float x, float y);

  const ClientSettings& settings_;
  Outfit outfit_;
};

}  // namespace velmar
