#include "assets/AssetReloadSteps.h"

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"

namespace velmar {

namespace {

void reloadSound(const ReloadContext& context) {
  AudioManager::disposeAll();
  AudioManager::loadAudio(fw::Application::current().getFiles().local("VELMAR/pack5").file().string() + "/");
  AudioManager::setSfxVolume(context.settings.getSfxVolume());
  AudioManager::setMusicVolume(context.settings.getMusicVolume());
}

}  // namespace

AssetReloadSteps::AssetReloadSteps() {
  // The loaders put themselves into their slot before loading, so a failed
  // load still replaces the old loader. Loaders and world drawing that the
  // client does not have yet are wired in as they arrive (setAction).
  steps_[AssetKind::GRAPHICS] = {
      {"IconLoader falhou", {}},      {"EffectLoader falhou", {}}, {"LightLoader falhou", {}},
      {"AuraLoader failed", {}},      {"SpellFx failed", {}},      {"TileLoader falhou", {}},
      {"ItemLoader falhou", {}},      {"MobLoader falhou", {}},    {"SubOutfitLoader falhou", {}},
      {"OutfitLoader falhou", {}},
  };
  steps_[AssetKind::UI] = {};
  steps_[AssetKind::DICTIONARY] = {{"loadDictionary falhou", [](const ReloadContext&) { Assets::loadDictionary(); }}};
  steps_[AssetKind::LANGUAGE] = {{"loadLanguage falhou", [](const ReloadContext&) { Assets::loadLanguage(); }}};
  steps_[AssetKind::SOUND] = {{"Audio reload falhou", reloadSound}};
  steps_[AssetKind::MAP] = {
      {"loadClientMap falhou", [](const ReloadContext& context) { Assets::loadClientMap(context.settings); }}};
}

const std::vector<AssetReloadSteps::Step>& AssetReloadSteps::steps(AssetKind kind) const {
  static const std::vector<Step> none;
  auto found = steps_.find(kind);
  return found == steps_.end() ? none : found->second;
}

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
