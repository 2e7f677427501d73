#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "hud/chat/ChatChannel.h"

namespace velmar {

// The chat's state without widgets: the coloured lines of each channel
// (oldest first, the last 25), the channel shown in the history view and
// which optional tabs (TRADE, PARTY, GUILD) are in the tab column.
class ChatHistory {
 public:
  static constexpr size_t kMaxLines = 25;

  // What a new line asks of the history view.
  enum class ViewChange {
    none,        // the channel is not shown
    appendLine,  // one row more
    refill,      // the oldest row went: rebuild the view
  };

  ViewChange add(ChatChannel channel, std::string coloredLine);
  const std::deque<std::string>& lines(ChatChannel channel) const { return lines_[ordinalOf(channel)]; }

  ChatChannel shown() const { return shown_; }
  void setShown(ChatChannel channel) { shown_ = channel; }

  static bool hasOptionalTab(ChatChannel channel);
  // LOCAL, GLOBAL and PRIVATE are always in the column.
  bool isTabVisible(ChatChannel channel) const;
  // False when nothing changed (not an optional tab, or already so).
  bool setTabVisible(ChatChannel channel, bool visible);
  // The tab column from top to bottom: LOCAL, GLOBAL, TRADE, PARTY,
  // PRIVATE, GUILD, the optional ones only when visible.
  std::vector<ChatChannel> tabColumn() const;

 private:
  std::array<std::deque<std::string>, kChatChannelCount> lines_;
  std::array<bool, kChatChannelCount> tabVisible_{};
  ChatChannel shown_ = ChatChannel::LOCAL;
};

}  // namespace velmar
