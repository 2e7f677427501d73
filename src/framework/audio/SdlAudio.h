#pragma once

#include <memory>

#include "framework/audio/Audio.h"
#include "framework/audio/SdlMixer.h"
#include "framework/audio/SdlMusic.h"

namespace fw {

// The desktop audio device on SDL2_mixer. The driver is SDL's choice
// (SDL_AUDIODRIVER picks one); when none opens, everything is silent.
class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;

  std::unique_ptr<Sound> newSound(const FileHandle& file) override;
  std::unique_ptr<Music> newMusic(const FileHandle& file) override;
  bool isAvailable() const override { return mixer_->available(); }
  void update() override;

 private:
  std::vector<uint8_t> readFile(const FileHandle& file) const;

  std::shared_ptr<SdlMixer> mixer_;
  std::shared_ptr<SdlMusic::Registry> tracks_;
};

}  // namespace fw
