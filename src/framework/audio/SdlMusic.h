#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/audio/AudioDecoder.h"
#include "framework/audio/Music.h"
#include "framework/audio/SdlMixer.h"

namespace fw {

// A track decoded a piece at a time on the audio thread while it plays, on
// one of the channels kept for tracks, so that two tracks can cross-fade
// while effects play. Only the encoded file stays in memory.
class SdlMusic : public Music {
 public:
  // The live tracks of one SdlAudio, for delivering completions.
  struct Registry {
    std::mutex mutex;
    std::vector<SdlMusic*> tracks;
  };

  // Throws AudioError when the bytes cannot be decoded.
  SdlMusic(std::shared_ptr<SdlMixer> mixer, const AudioBytes& bytes, const std::string& path,
           std::shared_ptr<Registry> registry);
  ~SdlMusic() override;
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  void play() override;
  void pause() override;
  void stop() override;
  bool isPlaying() const override;
  void setLooping(bool looping) override { looping_.store(looping); }
  bool isLooping() const override { return looping_.load(); }
  void setVolume(float volume) override;
  float getVolume() const override { return volume_; }
  void setOnCompletionListener(CompletionListener listener) override { listener_ = std::move(listener); }
  void dispose() override;

  // True once when a started track has reached its end.
  bool takeEnded();
  const CompletionListener& listener() const { return listener_; }

 private:
  enum class State { Stopped, Playing, Paused };

  static void mix(int channel, void* stream, int length, void* self);
  void fill(uint8_t* out, size_t length);
  void halt();
  void rewind();

  std::shared_ptr<SdlMixer> mixer_;
  std::shared_ptr<Registry> registry_;
  // Touched by the audio thread only while an instance plays.
  std::unique_ptr<AudioDecoder> decoder_;
  SDL_AudioStream* converter_ = nullptr;
  std::vector<uint8_t> scratch_;
  bool inputDone_ = false;
  std::atomic<bool> ended_{false};
  std::atomic<bool> looping_{false};

  bool disposed_ = false;
  State state_ = State::Stopped;
  int64_t instance_ = 0;
  float volume_ = 1.0f;
  CompletionListener listener_;
};

}  // namespace fw
