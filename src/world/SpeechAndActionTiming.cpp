/*
 * Runs two independent clocks from one advance call per step: the speech's age and the one-shot
 * action's progress.
 */
#include "world/SpeechAndActionTiming.h"

#include <utility>

namespace velmar {

void SpeechAndActionTiming::setSpeech(std::optional<std::string> text) {
  speech_ = std::move(text);
  speechAge_ = 0;
}

void SpeechAndActionTiming::startAction(float lengthSeconds) {
  actionRunning_ = true;
  actionElapsed_ = 0;
  actionLength_ = lengthSeconds;
}

void SpeechAndActionTiming::stopAction() {
  actionRunning_ = false;
  actionElapsed_ = 0;
}

bool SpeechAndActionTiming::advance(float delta) {
  if (speech_) {
    speechAge_ += delta;
    if (speechAge_ >= kSpeechSeconds) {
      speech_.reset();
      speechAge_ = 0;
    }
  }
  if (!actionRunning_) return false;
  actionElapsed_ += delta;
  if (actionElapsed_ < actionLength_) return false;
  // Clearing the flag reports the end just once; actionElapsed_ keeps its last value until the
  // next start or stop.
  actionRunning_ = false;
  return true;
}

}  // namespace velmar
