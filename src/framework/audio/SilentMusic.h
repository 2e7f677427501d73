#pragma once

#include <algorithm>

#include "framework/audio/Music.h"

namespace fw {

// A track for a machine without an audio device: it keeps its state and
// volume but is never heard and never ends.
class SilentMusic : public Music {
 public:
  void play() override { playing_ = !disposed_; }
  void pause() override { playing_ = false; }
  void stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  void setLooping(bool looping) override { looping_ = looping; }
  bool isLooping() const override { return looping_; }
  void setVolume(float volume) override { volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f; }
  float getVolume() const override { return volume_; }
  void setOnCompletionListener(CompletionListener) override {}
  void dispose() override {
    disposed_ = true;
    playing_ = false;
  }

 private:
  bool playing_ = false;
  bool looping_ = false;
  bool disposed_ = false;
  float volume_ = 1.0f;
};

}  // namespace fw
