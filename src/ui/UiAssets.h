/*
 * Puts a layer of optional overrides between the toolkit and the asset catalogue. Drawing code
 * calls the static getters; a test or tool fills a Replacements, passes it to replace before the
 * pictures are asked for, and calls restore to go back to the catalogue. One set of overrides
 * serves the whole process, so a test that skips restore leaves its pictures to the next one.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/TextureRegion.h"

namespace fw {
// Declarations are enough for these, as they appear only behind shared pointers; TextureRegion is
// held by value in the lists and needs its header.
class Drawable;
class NinePatch;
class Texture;
}  // namespace fw

namespace velmar {

// The pieces of the asset catalogue the toolkit draws with. Each comes from
// Assets unless a replacement was put in (tests and tools that have no
// loaded catalogue). Render thread only.
class UiAssets {
 public:
  // An entry left empty means that Assets is asked. The optional around each pointer keeps that
  // case apart from a replacement that holds null, which is handed out as it is.
  struct Replacements {
    std::optional<std::shared_ptr<fw::NinePatch>> smallBoxPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> listItemPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> listItemActivePatch;
    std::optional<std::shared_ptr<fw::NinePatch>> listItemHighlightedPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> listItemHighlightedActivePatch;
    std::optional<std::shared_ptr<fw::NinePatch>> menuPanelPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> headerPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> listHeaderPatch;
    std::optional<std::shared_ptr<fw::NinePatch>> buttonIdlePatch;
    std::optional<std::shared_ptr<fw::NinePatch>> buttonActivePatch;
    // An empty list that has been set still counts as a replacement: the getter returns it and not
    // the catalogue's icons.
    std::optional<std::vector<fw::TextureRegion>> symbolIcons;
    std::optional<std::vector<fw::TextureRegion>> skillIcons;
    std::optional<std::vector<fw::TextureRegion>> statusSymbolIcons;
    std::optional<std::map<int, fw::TextureRegion>> skillIconsById;
    std::optional<std::shared_ptr<fw::Texture>> backButtonTexture;
    std::optional<std::shared_ptr<fw::Texture>> closeButtonTexture;
    std::optional<std::shared_ptr<fw::Drawable>> textCursor;
    std::optional<std::shared_ptr<fw::Texture>> checkboxIdleTexture;
    std::optional<std::shared_ptr<fw::Texture>> checkboxActiveTexture;
    // Told of every UI sound instead of the audio.
    std::function<void(int)> playUiSound;
  };

  // Nothing is merged with the set before: passing only headerPatch drops a smallBoxPatch put in
  // earlier.
  static void replace(Replacements replacements);
  static void restore();

  static std::shared_ptr<fw::NinePatch> smallBoxPatch();
  static std::shared_ptr<fw::NinePatch> listItemPatch();
  static std::shared_ptr<fw::NinePatch> listItemActivePatch();
  static std::shared_ptr<fw::NinePatch> listItemHighlightedPatch();
  static std::shared_ptr<fw::NinePatch> listItemHighlightedActivePatch();
  static std::shared_ptr<fw::NinePatch> menuPanelPatch();
  static std::shared_ptr<fw::NinePatch> headerPatch();
  static std::shared_ptr<fw::NinePatch> listHeaderPatch();
  static std::shared_ptr<fw::NinePatch> buttonIdlePatch();
  static std::shared_ptr<fw::NinePatch> buttonActivePatch();
  // This and the other getters that return references can point into the replacement set, so fetch
  // them again after replace or restore.
  static const std::vector<fw::TextureRegion>& symbolIcons();
  static const std::vector<fw::TextureRegion>& skillIcons();
  static const std::vector<fw::TextureRegion>& statusSymbolIcons();
  static const std::map<int, fw::TextureRegion>& skillIconsById();
  static std::shared_ptr<fw::Texture> backButtonTexture();
  static std::shared_ptr<fw::Texture> closeButtonTexture();
  static std::shared_ptr<fw::Drawable> textCursor();
  static std::shared_ptr<fw::Texture> checkboxIdleTexture();
  static std::shared_ptr<fw::Texture> checkboxActiveTexture();
  static void playUiSound(int id);

 private:
  static Replacements& replacements();
};

}  // namespace velmar
