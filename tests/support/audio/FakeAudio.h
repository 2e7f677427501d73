#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/audio/Audio.h"

namespace velmar::test {

// What one fake sound was asked to do.
struct FakeSoundState {
  struct Instance {
    int64_t id;
    float volume;
    float pitch;
    float pan;
    bool looping;
    bool stopped = false;
  };
  std::string path;
  bool disposed = false;
  std::vector<Instance> instances;

  bool anyPlaying() const;
  const Instance* find(int64_t id) const;
};

// What one fake track was asked to do; a test ends it with FakeAudio::finish.
struct FakeMusicState {
  std::string path;
  bool playing = false;
  bool looping = false;
  bool disposed = false;
  float volume = 1.0f;
  int plays = 0;
  int stops = 0;
  bool failOnPlay = false;
  fw::Music* object = nullptr;
  fw::Music::CompletionListener listener;
};

// An audio device that records instead of playing. Files must exist; a
// file listed with failDecoding throws AudioError, one listed with
// failOddly throws another failure.
class FakeAudio : public fw::Audio {
 public:
  std::unique_ptr<fw::Sound> newSound(const fw::FileHandle& file) override;
  std::unique_ptr<fw::Music> newMusic(const fw::FileHandle& file) override;
  bool isAvailable() const override { return true; }
  void update() override;

  void failDecoding(const std::string& path) { failDecoding_.insert(path); }
  void failOddly(const std::string& path) { failOddly_.insert(path); }
  // Makes every track opened from now on fail when played.
  void failPlaying(bool fail) { failPlaying_ = fail; }
  // Ends a playing track as if it reached its end; the listener runs at the
  // next update.
  void finish(const std::shared_ptr<FakeMusicState>& track);

  const std::vector<std::shared_ptr<FakeSoundState>>& sounds() const { return sounds_; }
  const std::vector<std::shared_ptr<FakeMusicState>>& tracks() const { return tracks_; }
  // Every (path) opened, sounds and tracks, in order.
  const std::vector<std::string>& opened() const { return opened_; }
  // The tracks not disposed of and playing.
  std::vector<std::shared_ptr<FakeMusicState>> playingTracks() const;
  std::shared_ptr<FakeMusicState> lastTrack() const { return tracks_.empty() ? nullptr : tracks_.back(); }
  // Every sound instance started, in order, with its sound's path.
  std::vector<std::pair<std::string, FakeSoundState::Instance>> plays() const;

 private:
  void check(const fw::FileHandle& file);

  std::set<std::string> failDecoding_;
  std::set<std::string> failOddly_;
  bool failPlaying_ = false;
  std::vector<std::shared_ptr<FakeSoundState>> sounds_;
  std::vector<std::shared_ptr<FakeMusicState>> tracks_;
  std::vector<std::string> opened_;
  std::vector<std::shared_ptr<FakeMusicState>> finished_;
  int64_t nextInstance_ = 1;
};

}  // namespace velmar::test
