#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/audio/Music.h"
#include "framework/audio/SdlMixer.h"

namespace fw {

// A track decoded into device samples and played on one of the channels kept
// for tracks, so that two tracks can cross-fade while effects play. Looping
// takes effect at the next start.
class SdlMusic : public Music {
 public:
  // The live tracks of one SdlAudio, for delivering completions.
  struct Registry {
    std::mutex mutex;
    std::vector<SdlMusic*> tracks;
  };

  SdlMusic(std::shared_ptr<SdlMixer> mixer, Mix_Chunk* chunk, std::shared_ptr<Registry> registry);
  ~SdlMusic() override { dispose(); }
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  void play() override;
  void pause() override;
  void stop() override;
  bool isPlaying() const override;
  void setLooping(bool looping) override { looping_ = looping; }
  bool isLooping() const override { return looping_; }
  void setVolume(float volume) override;
  float getVolume() const override { return volume_; }
  void setOnCompletionListener(CompletionListener listener) override { listener_ = std::move(listener); }
  void dispose() override;

  // True once when a started track has reached its end.
  bool takeEnded();
  const CompletionListener& listener() const { return listener_; }

 private:
  enum class State { Stopped, Playing, Paused };

  std::shared_ptr<SdlMixer> mixer_;
  Mix_Chunk* chunk_;
  std::shared_ptr<Registry> registry_;
  State state_ = State::Stopped;
  int64_t instance_ = 0;
  bool looping_ = false;
  float volume_ = 1.0f;
  CompletionListener listener_;
};

}  // namespace fw
