#pragma once

#include <memory>

namespace fw {
class Action;
class Container;
}  // namespace fw

namespace velmar {

class ChatPanel;
class ClientSettings;

// Keeps the touch chat's private-recipient box just above the input and
// right-aligned with it, at least 2.5 tiles wide, by a step that repeats
// on the chat bar every 33 ms. A box already within a pixel of its place
// is left as it is.
class RecipientBoxTracker {
 public:
  static constexpr float kIntervalSeconds = 0.033f;
  static constexpr float kMinWidthTiles = 2.5f;
  static constexpr float kFontScale = 1.35f;
  static constexpr float kGap = 2;
  static constexpr float kSettled = 1;

  RecipientBoxTracker(ChatPanel& chat, const ClientSettings& settings);
  ~RecipientBoxTracker();
  RecipientBoxTracker(const RecipientBoxTracker&) = delete;
  RecipientBoxTracker& operator=(const RecipientBoxTracker&) = delete;

  // Adds the repeating step once; false while there is no chat bar.
  bool start();
  bool isStarted() const { return action_ != nullptr; }
  // One alignment step.
  void track();
  // The box unscaled, its label in the touch chat's type on one line.
  static void styleBox(fw::Container& box);

 private:
  ChatPanel& chat_;
  const ClientSettings& settings_;
  std::shared_ptr<fw::Action> action_;
};

}  // namespace velmar
