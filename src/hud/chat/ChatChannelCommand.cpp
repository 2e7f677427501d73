/*
 * Turns a server text into a channel command by comparing it with a fixed table, row by row, and
 * copying out the match. Absent and unlisted texts both give nullopt, so "+Trade" or "+trade " is
 * no command.
 */
#include "hud/chat/ChatChannelCommand.h"

namespace velmar {

std::optional<ChatChannelCommand> ChatChannelCommand::parse(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  struct Row {
    std::string_view text;
    ChatChannelCommand command;
  };
  static constexpr Row kRows[] = {
      {"+trade", {ChatChannel::TRADE, true, false}},  {"-trade", {ChatChannel::TRADE, false, false}},
      {"+party", {ChatChannel::PARTY, true, false}},  {"-party", {ChatChannel::PARTY, false, false}},
      {"+guild", {ChatChannel::GUILD, true, false}},  {"-guild", {ChatChannel::GUILD, false, false}},
      {"Party", {ChatChannel::PARTY, true, true}},
  };
  for (const Row& row : kRows) {
    if (row.text == *text) return row.command;
  }
  return std::nullopt;
}

}  // namespace velmar
