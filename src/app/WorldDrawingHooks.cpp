/*
 * Hands the world drawing's functions to the asset catalogue and the menus, which only hold empty
 * hooks until install has run.
 */
#include "app/WorldDrawingHooks.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "render/OutfitPortrait.h"
#include "render/SpellEffects.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

void WorldDrawingHooks::install(ClientSettings& settings) {
  // The text is the key of the step in AssetReloadSteps and must match it exactly, or setAction
  // changes nothing.
  Assets::reloadSteps().setAction(AssetKind::GRAPHICS, "SpellFx failed",
                                  [](const ReloadContext& context) { SpellEffects::load(context.baseFolder); });
  Assets::setOutfitPortraitRenderer([](ClientSettings& portraitSettings, const std::array<int, 11>& outfit) {
    return OutfitPortrait::render(portraitSettings, outfit);
  });
  // Captured as a pointer, so settings must outlive the menu renderer.
  ClientSettings* client = &settings;
  GameMenuOverlay::setCreatureIconRenderer(
      [client](const ClientSettings* menuSettings, const std::array<int, 11>& outfit) {
        return OutfitPortrait::render(menuSettings ? *menuSettings : *client, outfit);
      });
}

}  // namespace velmar
