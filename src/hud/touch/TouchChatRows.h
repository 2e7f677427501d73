#pragma once

#include <deque>
#include <string>

namespace fw {
class ScrollPane;
class Table;
}  // namespace fw

namespace velmar {

// The chat history of the touch HUD: one wrapped row per line, larger
// type than the desktop's, each row taking the colour tags of its own line
// (never through the shared font), scrolled by touch.
class TouchChatRows {
 public:
  static constexpr float kFontScale = 1.35f;
  // A reader this close to the newest line keeps following it.
  static constexpr float kFollowThreshold = 0.97f;
  // Room kept right of the rows for the scroll bar.
  static constexpr float kBarRoom = 32;
  static constexpr float kPadding = 4;

  // Rebuilds every row of table (the content of pane) from lines.
  static void rebuild(fw::ScrollPane& pane, fw::Table& table, const std::deque<std::string>& lines,
                      bool scrollToBottom);
  // The rows wrapped again for a pane width, without rebuilding them.
  static void rewrap(fw::Table& table, float paneWidth);
  // The shared touch scroll bars at the right, always shown.
  static void applyScrollStyle(fw::ScrollPane& pane);
  // A view with nothing to scroll counts as at the bottom: otherwise the
  // first line that overflows it would leave it at the top for good.
  static bool isFollowing(const fw::ScrollPane& pane);
};

}  // namespace velmar
