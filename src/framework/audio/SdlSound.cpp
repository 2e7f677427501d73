/*
 * Passes each call to the shared mixer with this sound's chunk, until dispose clears it.
 */
#include "framework/audio/SdlSound.h"

namespace fw {

int64_t SdlSound::play(float volume, float, float pan) {
  return chunk_ ? mixer_->start(chunk_, 0, volume, pan, false) : -1;
}

int64_t SdlSound::loop(float volume, float, float pan) {
  return chunk_ ? mixer_->start(chunk_, -1, volume, pan, false) : -1;
}

void SdlSound::stop(int64_t instanceId) {
  if (chunk_) mixer_->stop(chunk_, instanceId);
}

void SdlSound::stop() {
  if (chunk_) mixer_->stopAll(chunk_);
}

void SdlSound::dispose() {
  if (!chunk_) return;
  mixer_->free(chunk_);
  // The null makes later calls do nothing, including the dispose in the destructor.
  chunk_ = nullptr;
}

}  // namespace fw
