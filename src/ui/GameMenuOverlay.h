#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/TextureRegion.h"

namespace fw {
class Actor;
class Image;
class NinePatchDrawable;
class Table;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;
class OutfitAnimationSet;
struct CreatureIconSpec;
struct GameMenuSpec;

// The presenter of in-game menus. Static, render thread only. This part
// holds the state the menu texts and icons are built with, the rich-text
// builder (colour switches, inline icons, item pictures) and the row icons
// and row backgrounds.
class GameMenuOverlay {
 public:
  static constexpr const char* kTag = "GameMenuOverlay";

  // The menu description shown last (its settings size the icons), or null.
  static inline std::shared_ptr<const GameMenuSpec> currentSpec;
  static inline bool compactLayout = false;
  // 1.3 in the compact layout, 1.0 otherwise.
  static inline float fontScale = 1.0f;
  // 12 in the compact layout, 8 otherwise.
  static inline float sidePadding = 8;
  // Textures to dispose when the menu goes (rendered creature icons).
  static inline std::vector<std::shared_ptr<fw::Texture>> trackedTextures;
  static inline std::shared_ptr<fw::Texture> whiteTexture;

  // --- rich text ---
  // A plain label when the text has no markup, else a table of one
  // horizontal group per line. alignment: 16 right and 1 centre are kept,
  // anything else is left; wrap breaks lines between words.
  static std::shared_ptr<fw::Actor> buildRichText(const std::optional<std::string>& text, int alignment, bool wrap);
  // The same at that font scale; fontScale is restored afterwards.
  static std::shared_ptr<fw::Actor> buildRichText(const std::optional<std::string>& text, int alignment, bool wrap,
                                                  float scale);
  static bool hasRichMarkup(const std::optional<std::string>& text);
  // Indexes count UTF-16 code units.
  static int iconIndexAt(const std::optional<std::string>& text, int i);
  static int numericCodeEnd(const std::optional<std::string>& text, int i);
  static bool isLargeIcon(int n);
  static float largeIconScale(int n);
  static std::string stripMarkup(const std::optional<std::string>& text);

  // --- icons and row backgrounds ---
  // Renders an outfit (settings, the eleven outfit values) into a texture;
  // none until outfit portraits can be drawn.
  using CreatureIconRenderer =
      std::function<std::shared_ptr<fw::Texture>(const ClientSettings* settings, const std::array<int, 11>& outfit)>;
  static void setCreatureIconRenderer(CreatureIconRenderer renderer);

  static std::shared_ptr<fw::Image> resolveIcon(std::optional<int> iconType, std::optional<int> iconId);
  static std::shared_ptr<fw::Image> buildCreatureIcon(const CreatureIconSpec* spec);
  static const fw::TextureRegion* spriteFirstFrame(const OutfitAnimationSet* set);
  static int opaqueRgb(int color);
  static fw::TextureRegion regionOf(const std::shared_ptr<fw::Texture>& texture);
  static float iconSizeFor(float size);
  static void addRowIcon(fw::Table& row, std::shared_ptr<fw::Image> image, float size);
  static std::shared_ptr<fw::NinePatchDrawable> rowBackground(int style, bool pressed);
  static void applyRowBackground(fw::Table& table, int style, bool pressed);

  static void ensureWhiteTexture();
  // Null is ignored.
  static void trackTexture(std::shared_ptr<fw::Texture> texture);

 private:
  static CreatureIconRenderer& creatureIconRenderer();
};

}  // namespace velmar
