/*
 * Keeps each channel's lines in a queue of its own, indexed by the channel's ordinal, and tells
 * the caller how the view must follow an addition. Optional tabs start hidden, and tabColumn
 * filters one fixed order by visibility.
 */
#include "hud/chat/ChatHistory.h"

namespace velmar {

ChatHistory::ViewChange ChatHistory::add(ChatChannel channel, std::string coloredLine) {
  std::deque<std::string>& list = lines_[ordinalOf(channel)];
  list.push_back(std::move(coloredLine));
  bool dropped = false;
  // The 26th line pushes out the 1st and leaves 25, so a view of this channel has a stale top row.
  while (list.size() > kMaxLines) {
    list.pop_front();
    dropped = true;
  }
  if (channel != shown_) return ViewChange::none;
  return dropped ? ViewChange::refill : ViewChange::appendLine;
}

bool ChatHistory::hasOptionalTab(ChatChannel channel) {
  return channel == ChatChannel::TRADE || channel == ChatChannel::PARTY || channel == ChatChannel::GUILD;
}

bool ChatHistory::isTabVisible(ChatChannel channel) const {
  return !hasOptionalTab(channel) || tabVisible_[ordinalOf(channel)];
}

bool ChatHistory::setTabVisible(ChatChannel channel, bool visible) {
  if (!hasOptionalTab(channel) || tabVisible_[ordinalOf(channel)] == visible) return false;
  tabVisible_[ordinalOf(channel)] = visible;
  return true;
}

std::vector<ChatChannel> ChatHistory::tabColumn() const {
  std::vector<ChatChannel> column;
  for (ChatChannel channel : {ChatChannel::LOCAL, ChatChannel::GLOBAL, ChatChannel::TRADE, ChatChannel::PARTY,
                              ChatChannel::PRIVATE, ChatChannel::GUILD}) {
    if (isTabVisible(channel)) column.push_back(channel);
  }
  return column;
}

}  // namespace velmar
