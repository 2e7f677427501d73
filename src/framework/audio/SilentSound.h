#pragma once

#include "framework/audio/Sound.h"

namespace fw {

// A sound for a machine without an audio device: every call succeeds and
// nothing is heard, so game logic runs the same with or without sound.
class SilentSound : public Sound {
 public:
  int64_t play(float, float, float) override { return disposed_ ? -1 : nextInstance_++; }
  int64_t loop(float, float, float) override { return disposed_ ? -1 : nextInstance_++; }
  void stop(int64_t) override {}
  void stop() override {}
  void dispose() override { disposed_ = true; }

 private:
  int64_t nextInstance_ = 1;
  bool disposed_ = false;
};

}  // namespace fw
