#pragma once

#include <optional>
#include <string_view>

#include "hud/chat/ChatChannel.h"

namespace velmar {

// A channel command of the server: shows or hides an optional tab, and
// "Party" also selects the party channel. Matched exactly (case and whole
// text); anything else is no command.
struct ChatChannelCommand {
  ChatChannel channel = ChatChannel::LOCAL;
  bool visible = false;
  bool select = false;

  static std::optional<ChatChannelCommand> parse(std::optional<std::string_view> text);
};

}  // namespace velmar
