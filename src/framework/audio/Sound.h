#pragma once

#include <cstdint>

namespace fw {

// A short sound loaded whole into memory; any number of instances may play
// at once. Each play returns an instance id for stopping that instance, or
// -1 when it could not start (for example every channel busy).
class Sound {
 public:
  virtual ~Sound() = default;

  // volume 0..1, pitch 1 = as recorded, pan -1 (left) .. 1 (right).
  virtual int64_t play(float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f) = 0;
  virtual int64_t loop(float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f) = 0;
  // Stops one instance; an id that already ended is ignored.
  virtual void stop(int64_t instanceId) = 0;
  // Stops every instance of this sound.
  virtual void stop() = 0;
  // Stops every instance and frees the samples; later calls do nothing.
  virtual void dispose() = 0;
};

}  // namespace fw
