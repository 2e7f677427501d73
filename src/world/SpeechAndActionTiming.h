#pragma once

#include <optional>
#include <string>

namespace velmar {

// The clocks a figure keeps besides its animation: how long its speech has
// been up (it goes after kSpeechSeconds) and how far its one-shot action has
// run. Shared by the world's creatures and the player's own figure.
class SpeechAndActionTiming {
 public:
  static constexpr float kSpeechSeconds = 8.0f;

  // New speech (or none) starts its age again.
  void setSpeech(std::optional<std::string> text);
  const std::optional<std::string>& speech() const { return speech_; }
  float speechAge() const { return speechAge_; }

  void startAction(float lengthSeconds);
  void stopAction();
  bool isActionRunning() const { return actionRunning_; }
  float actionElapsed() const { return actionElapsed_; }
  float actionLength() const { return actionLength_; }

  // Ages the speech and runs the action; true when the action ended in
  // this step, so the figure goes back to its idle clip.
  bool advance(float delta);

 private:
  std::optional<std::string> speech_;
  float speechAge_ = 0;
  bool actionRunning_ = false;
  float actionElapsed_ = 0;
  float actionLength_ = 0;
};

}  // namespace velmar
