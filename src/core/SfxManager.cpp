/*
 * Reads sound effects from an XML file into groups of weighted variants and plays them by number.
 * load builds the groups through readSetting and readVariant, which share one loaded sound per
 * file name through soundCache_. play picks a variant, draws its volume and scales it by the
 * master volume; a looping one is remembered in loopingSounds_ so that it can be stopped later.
 * disposeAll stops the loops before it releases the sounds they use.
 */
#include "core/SfxManager.h"

#include <cmath>

#include "core/AudioFiles.h"
#include "core/AudioText.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"
#include "framework/core/XmlReader.h"

namespace velmar {

namespace {
const char* kTag = "SfxManager";
}

SfxManager::SfxManager(fw::Audio* audio) : audio_(audio), random_(AudioRandom::fromClock()) {}

// A fixed seed lets the picks and volumes of a run be repeated.
SfxManager::SfxManager(fw::Audio* audio, uint64_t seed) : audio_(audio), random_(seed) {}

SfxManager::~SfxManager() { disposeAll(); }

// A null device is resolved at each use, so constructing the manager does not touch the global
// one.
fw::Audio& SfxManager::audio() const { return audio_ ? *audio_ : fw::Audio::get(); }

float SfxManager::clamp01(float value) {
  // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
  if (!(value > 0)) return 0;
  return value > 1 ? 1 : value;
}

SoundValueRange SfxManager::parseRange(const std::optional<std::string>& text, float defaultPercent) {
  float fallback = defaultPercent / 100;
  SoundValueRange byDefault(fallback, fallback);
  if (!text) return byDefault;
  std::string trimmed = AudioText::trim(*text);
  if (trimmed.empty()) return byDefault;
  float low = 0;
  float high = 0;
  size_t dash = trimmed.find('-');
  // A dash at the very start is a minus sign and not a separator, so "-20" is read as one number
  // and clamped to 0.
  if (dash != std::string::npos && dash > 0) {
    if (!AudioText::parseNumber(trimmed.substr(0, dash), low) || !AudioText::parseNumber(trimmed.substr(dash + 1), high))
      return byDefault;
    low /= 100;
    high /= 100;
    // Bounds may come in either order: "80-40" gives 0.4 to 0.8.
    if (high < low) std::swap(low, high);
    return SoundValueRange(clamp01(low), clamp01(high));
  }
  if (!AudioText::parseNumber(trimmed, low)) return byDefault;
  low = clamp01(low / 100);
  return SoundValueRange(low, low);
}

void SfxManager::load(const std::string& folder, const std::string& fileName) {
  // Cleared before the file is looked for, so a missing file leaves no effects. Sounds already
  // cached and loops already running are kept.
  groups_.clear();
  auto file = AudioFiles::file(folder + fileName);
  if (!file.exists()) return;
  try {
    auto root = fw::XmlReader::parse(file);
    for (const auto& child : root->children()) {
      if (child->getName() == "setting") readSetting(*child, folder);
    }
  } catch (const std::exception& failure) {
    // A failure ends the reading, but the settings finished before it stay in groups_.
    fw::Log::error(kTag, "Failed parsing " + file.path(), failure);
  }
}

void SfxManager::readSetting(const fw::XmlElement& setting, const std::string& folder) {
  auto idText = setting.findAttribute("id");
  if (!idText) return;
  // An unreadable number throws out to load, which abandons the rest of the file, whereas a
  // missing id skips just this setting.
  int id = AudioText::parseIntOrThrow(*idText, "id");
  SoundGroup group(id);
  for (auto* client : setting.getChildrenByName("client")) {
    for (auto* channel : client->getChildrenByName("channel")) {
      for (auto* sound : channel->getChildrenByName("sound")) readVariant(*sound, folder, group);
      // Sounds inside "randomize" join the same group as the direct ones, so play draws among
      // both.
      if (auto* randomize = channel->getChildByName("randomize")) {
        for (auto* sound : randomize->getChildrenByName("sound")) readVariant(*sound, folder, group);
      }
    }
  }
  // A setting without a usable sound is dropped, and a later setting with the same id replaces the
  // earlier one.
  if (!group.getVariants().empty()) groups_[id] = std::move(group);
}

void SfxManager::readVariant(const fw::XmlElement& element, const std::string& folder, SoundGroup& group) {
  std::string name = element.getAttribute("file", "");
  if (name.empty()) return;
  SoundVariant variant;
  variant.sound = soundFor(folder, name);
  if (!variant.sound) return;
  variant.volume = parseRange(element.findAttribute("volume"));
  variant.loop = AudioText::isInfinite(element.findAttribute("repetitions"));
  auto probability = element.findAttribute("probability");
  // A variant without a probability weighs 100.
  variant.weight = probability ? AudioText::parseIntOrThrow(*probability, "probability") : 100;
  if (variant.weight < 0) variant.weight = 0;
  group.add(std::move(variant));
}

std::shared_ptr<fw::Sound> SfxManager::soundFor(const std::string& folder, const std::string& name) {
  auto cached = soundCache_.find(name);
  if (cached != soundCache_.end()) return cached->second;
  auto file = AudioFiles::findFirst(folder, name, {".wav", ".ogg", ".mp3"});
  if (!file) {
    // A miss is not cached, so each further mention of the name searches and logs again.
    fw::Log::error(kTag, "Sound file not found: " + name);
    return nullptr;
  }
  std::shared_ptr<fw::Sound> sound = audio().newSound(*file);
  soundCache_[name] = sound;
  return sound;
}

int64_t SfxManager::play(int id) {
  auto found = groups_.find(id);
  if (found == groups_.end()) return -1;
  const SoundVariant* variant = found->second.pick(random_);
  if (!variant) return -1;
  // A drawn 0.6 under a master volume of 0.5 plays at 0.3. The master volume is applied at the
  // start only; a running loop keeps its volume.
  float volume = clamp01(variant->volume.sample(random_) * masterVolume_);
  if (variant->loop) {
    // One loop is tracked per id, so the old one must stop before its instance number is
    // overwritten, or nothing could stop it afterwards.
    stopLooping(id);
    int64_t instance = variant->sound->loop(volume, 1.0f, 0.0f);
    loopingSounds_[id] = PlayingSound{variant->sound, instance};
    return instance;
  }
  return variant->sound->play(volume, 1.0f, 0.0f);
}

void SfxManager::stopLooping(int id) {
  auto found = loopingSounds_.find(id);
  if (found == loopingSounds_.end()) return;
  // Moved out first because erase destroys the map's entry; this copy also keeps the sound alive
  // for the stop call.
  PlayingSound playing = std::move(found->second);
  loopingSounds_.erase(found);
  playing.sound->stop(playing.instance);
}

void SfxManager::stopAll() {
  // The ids are collected first because stopLooping erases from the map being walked.
  std::vector<int> ids;
  for (const auto& [id, playing] : loopingSounds_) ids.push_back(id);
  for (int id : ids) stopLooping(id);
}

void SfxManager::disposeAll() {
  stopAll();
  for (auto& [name, sound] : soundCache_) {
    // Caught per sound, so one failure does not keep the others from being disposed.
    try {
      sound->dispose();
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "Failed disposing " + name, failure);
    }
  }
  soundCache_.clear();
  groups_.clear();
}

}  // namespace velmar
