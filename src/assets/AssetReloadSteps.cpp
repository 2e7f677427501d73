/*
 * Holds the ordered list of actions that rebuild each asset kind and lets one be replaced later.
 * The actions read what they need from the ReloadContext when they run, not when the list is made,
 * so one list serves every reload. A graphics action makes a new loader, puts it into its slot in
 * Assets and fills it from the definition set the context shares.
 */
#include "assets/AssetReloadSteps.h"

#include "assets/Assets.h"
#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"

namespace velmar {

namespace {

// The old sounds go before the new ones are read, and the volumes are applied again from the
// settings afterwards.
void reloadSound(const ReloadContext& context) {
  AudioManager::disposeAll();
  AudioManager::loadAudio(fw::Application::current().getFiles().local("VELMAR/pack5").file().string() + "/");
  AudioManager::setSfxVolume(context.settings.getSfxVolume());
  AudioManager::setMusicVolume(context.settings.getMusicVolume());
}

// Each loader goes into its slot before it loads, so a failed load still
// replaces the previous one.
template <typename Loader, typename... Args>
AssetReloadSteps::Action loaderAction(void (*store)(std::shared_ptr<Loader>), Args... args) {
  // args are functions of the context, called at reload time, so a changed tile size reaches the
  // next MobLoader.
  return [store, args...](const ReloadContext& context) {
    auto loader = std::make_shared<Loader>(*context.manager, context.baseFolder, args(context)...);
    store(loader);
    loader->load(context.definitionSet());
  };
}

// Passed to loaderAction as an extra constructor argument.
int tileSize(const ReloadContext& context) { return context.settings.getTileSize(); }

}  // namespace

// Made on first use and kept in the context, so later loaders get the same parsed files; the
// member is mutable because actions receive a const context.
PackDefinitionSet& ReloadContext::definitionSet() const {
  if (!definitions) definitions = std::make_shared<PackDefinitionSet>(baseFolder);
  return *definitions;
}

AssetReloadSteps::AssetReloadSteps() {
  // The spell-effect registry belongs to the world drawing; its action is
  // set when that part of the client is there (setAction).
  steps_[AssetKind::GRAPHICS] = {
      {"IconLoader falhou", loaderAction<IconLoader>(&Assets::setIconLoader)},
      {"EffectLoader falhou", loaderAction<EffectLoader>(&Assets::setEffectLoader)},
      {"LightLoader falhou", loaderAction<LightLoader>(&Assets::setLightLoader)},
      {"AuraLoader failed",
       [](const ReloadContext& context) {
         // Written out because this loader takes no asset manager, unlike those made by
         // loaderAction.
         auto loader = std::make_shared<AuraLoader>(context.baseFolder);
         Assets::setAuraLoader(loader);
         loader->load(context.definitionSet());
       }},
      {"SpellFx failed", {}},
      {"TileLoader falhou", loaderAction<TileLoader>(&Assets::setTileLoader)},
      {"ItemLoader falhou", loaderAction<ItemLoader>(&Assets::setItemLoader)},
      {"MobLoader falhou", loaderAction<MobLoader>(&Assets::setMobLoader, tileSize)},
      {"SubOutfitLoader falhou", loaderAction<SubOutfitLoader>(&Assets::setSubOutfitLoader)},
      {"OutfitLoader falhou",
       [](const ReloadContext& context) {
         // The tile size serves as both width and height. The texture limit is passed as a
         // function, so it is read when the loader asks for it.
         int size = context.settings.getTileSize();
         auto loader = std::make_shared<OutfitLoader>(*context.manager, context.baseFolder, size, size,
                                                      [] { return Assets::getMaxTextureSize(); });
         Assets::setOutfitLoader(loader);
         loader->load(context.definitionSet());
       }},
  };
  // No steps: a reload of this kind runs nothing and just marks it as loaded.
  steps_[AssetKind::UI] = {};
  steps_[AssetKind::DICTIONARY] = {{"loadDictionary falhou", [](const ReloadContext&) { Assets::loadDictionary(); }}};
  steps_[AssetKind::LANGUAGE] = {{"loadLanguage falhou", [](const ReloadContext&) { Assets::loadLanguage(); }}};
  steps_[AssetKind::SOUND] = {{"Audio reload falhou", reloadSound}};
  steps_[AssetKind::MAP] = {
      {"loadClientMap falhou", [](const ReloadContext& context) { Assets::loadClientMap(context.settings); }}};
}

// An unknown kind gives a shared empty list, so callers can loop without a test.
const std::vector<AssetReloadSteps::Step>& AssetReloadSteps::steps(AssetKind kind) const {
  static const std::vector<Step> none;
  auto found = steps_.find(kind);
  return found == steps_.end() ? none : found->second;
}

// The failure message doubles as the step's key. The first match is replaced in place, so the
// order of the steps stays as it was.
bool AssetReloadSteps::setAction(AssetKind kind, const std::string& failureMessage, Action action) {
  auto found = steps_.find(kind);
  if (found == steps_.end()) return false;
  for (auto& step : found->second) {
    if (step.failureMessage == failureMessage) {
      step.action = std::move(action);
      return true;
    }
  }
  return false;
}

}  // namespace velmar
