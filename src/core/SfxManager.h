#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/AudioRandom.h"
#include "core/SoundGroup.h"
#include "core/SoundValueRange.h"
#include "framework/audio/Audio.h"

namespace fw {
class XmlElement;
}

namespace velmar {

// Plays short effects by number, as "soundfx.xml" in the audio folder
// describes them: weighted variants with random volumes, some looping.
// Not thread-safe; AudioManager serialises its calls.
class SfxManager {
 public:
  // The audio device is the process's one unless a test passes another.
  explicit SfxManager(fw::Audio* audio = nullptr);
  SfxManager(fw::Audio* audio, uint64_t seed);
  ~SfxManager();
  SfxManager(const SfxManager&) = delete;
  SfxManager& operator=(const SfxManager&) = delete;

  // Replaces every effect with those of folder + fileName.
  void load(const std::string& folder, const std::string& fileName);
  void setMasterVolume(float volume) { masterVolume_ = clamp01(volume); }
  float getMasterVolume() const { return masterVolume_; }
  // The sound instance started, or -1 when nothing played.
  int64_t play(int id);
  void stopLooping(int id);
  void stopAll();
  void disposeAll();

  const std::map<int, SoundGroup>& getGroups() const { return groups_; }
  size_t getCachedSoundCount() const { return soundCache_.size(); }
  bool isLooping(int id) const { return loopingSounds_.count(id) != 0; }

  // A percentage or a "low-high" percentage range as 0..1 volumes; blank or
  // unreadable text gives defaultPercent.
  static SoundValueRange parseRange(const std::optional<std::string>& text, float defaultPercent = 100);
  // NaN counts as 0.
  static float clamp01(float value);

 private:
  struct PlayingSound {
    std::shared_ptr<fw::Sound> sound;
    int64_t instance;
  };

  fw::Audio& audio() const;
  void readSetting(const fw::XmlElement& setting, const std::string& folder);
  void readVariant(const fw::XmlElement& element, const std::string& folder, SoundGroup& group);
  std::shared_ptr<fw::Sound> soundFor(const std::string& folder, const std::string& name);

  fw::Audio* audio_;
  std::map<int, SoundGroup> groups_;
  std::map<std::string, std::shared_ptr<fw::Sound>> soundCache_;
  std::map<int, PlayingSound> loopingSounds_;
  AudioRandom random_;
  float masterVolume_ = 1.0f;
};

}  // namespace velmar
