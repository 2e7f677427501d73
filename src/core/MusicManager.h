#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/AudioRandom.h"
#include "core/MusicState.h"
#include "core/MusicTrack.h"
#include "framework/audio/Audio.h"

namespace velmar {

// Plays one background track at a time by number, as "music.xml" in the
// audio folder describes them: a new track fades in, a change of track
// cross-fades, an unknown number fades out. Fades move only in update.
// Not thread-safe; AudioManager serialises its calls.
class MusicManager {
 public:
  static constexpr float kDefaultFadeSeconds = 0.45f;

  explicit MusicManager(fw::Audio* audio = nullptr);
  MusicManager(fw::Audio* audio, uint64_t seed);
  ~MusicManager();
  MusicManager(const MusicManager&) = delete;
  MusicManager& operator=(const MusicManager&) = delete;

  void load(const std::string& folder, const std::string& fileName);
  void setVolume(float volume);
  float getVolume() const { return volume_; }
  void play(int id);
  void update(float deltaSeconds);
  // At once, no fade.
  void stop();
  void dispose();

  MusicState getState() const { return state_; }
  const MusicTrack* getTrack(int id) const;
  size_t getTrackCount() const { return tracks_.size(); }
  bool hasCurrent() const { return current_ != nullptr; }
  bool hasNext() const { return next_ != nullptr; }

  // folder + name + ".ogg", else ".mp3", else ".wav".
  std::optional<fw::FileHandle> findMusicFile(const std::string& name) const;

 private:
  fw::Audio& audio() const;
  void readTracks(const std::string& text);
  std::unique_ptr<fw::Music> openTrack(const fw::FileHandle& found, const std::string& name);
  std::unique_ptr<fw::Music> openMusic(const fw::FileHandle& file);
  void startFadeIn(const fw::FileHandle& file, const MusicTrack& track, float fade);
  void startCrossfade(const fw::FileHandle& file, const MusicTrack& track, float fade);
  void fadeOut(float fade);
  void applyVolume(fw::Music* music, float trackVolume, float progress);
  void applyVolumes();
  static void stopAndDispose(std::unique_ptr<fw::Music>& music);
  static float ratio(float remaining, float duration);

  fw::Audio* audio_;
  std::string audioFolder_;
  std::set<std::string> failedPaths_;
  std::map<int, MusicTrack> tracks_;
  AudioRandom random_;
  float volume_ = 1.0f;
  std::unique_ptr<fw::Music> current_;
  float currentTrackVolume_ = 1.0f;
  float fadeRemaining_ = 0;
  float fadeDuration_ = 0;
  std::unique_ptr<fw::Music> next_;
  float nextTrackVolume_ = 1.0f;
  float crossfadeRemaining_ = 0;
  float crossfadeDuration_ = 0;
  MusicState state_ = MusicState::IDLE;
};

}  // namespace velmar
