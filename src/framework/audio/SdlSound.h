#pragma once

#include <memory>

#include "framework/audio/SdlMixer.h"
#include "framework/audio/Sound.h"

namespace fw {

// A sound decoded into device samples; each play takes a free mixer channel.
// The mixer cannot resample one channel, so pitch is ignored.
class SdlSound : public Sound {
 public:
  SdlSound(std::shared_ptr<SdlMixer> mixer, Mix_Chunk* chunk) : mixer_(std::move(mixer)), chunk_(chunk) {}
  ~SdlSound() override { dispose(); }
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  int64_t play(float volume, float pitch, float pan) override;
  int64_t loop(float volume, float pitch, float pan) override;
  void stop(int64_t instanceId) override;
  void stop() override;
  void dispose() override;

 private:
  std::shared_ptr<SdlMixer> mixer_;
  Mix_Chunk* chunk_;
};

}  // namespace fw
