#pragma once

#include <string>
#include <string_view>

#include "hud/chat/ChatChannel.h"
#include "world/CreatureList.h"

namespace velmar {

// The texts of the chat: colouring of stored lines with the font markup
// and cleaning of what the player typed. Pure functions, no widgets.
//
// Only the tags these functions add are markup: every "[" that came from
// a speaker or a text is doubled, so a name or a message cannot colour
// itself or the rest of its line.
class ChatText {
 public:
  ChatText() = delete;

  static constexpr const char* kGameMasterColor = "[#FF0000]";
  static constexpr const char* kPlayerMasterColor = "[#4169E1]";
  static constexpr const char* kNpcColor = "[#FFFF00]";
  static constexpr const char* kPlayerColor = "[#00FF00]";
  static constexpr const char* kTradeColor = "[#4CD964]";
  static constexpr const char* kPartyColor = "[#3D6FE0]";
  static constexpr size_t kRecipientCodePoints = 15;

  // "speaker: text" with the speaker in the colour of its kind; a line
  // without ": " is returned unchanged. The own name (any case) is always
  // a player; otherwise the kind is that of the first creature (lowest id)
  // of that name, any case, found through the list's name index.
  static std::string colorSpeaker(std::string_view line, std::string_view ownName, const CreatureList& creatures);
  // The whole line in its channel's colour: TRADE green, the rest blue.
  static std::string colorChannelLine(std::string_view line, ChatChannel channel);
  // Every "[" doubled: shown as a bracket, never read as a tag.
  static std::string escapeMarkup(std::string_view text);

  // Leading and trailing characters up to U+0020 removed (not other spaces).
  static std::string trim(std::string_view text);
  // Colour tags ("[#RRGGBB]", "[name]") removed in one left-to-right pass.
  static std::string stripColorTags(std::string_view text);
  // What Enter sends: trimmed, then stripped (not trimmed again).
  static std::string cleanTyped(std::string_view text) { return stripColorTags(trim(text)); }
  // The first `count` code points (never cutting one in the middle).
  static std::string firstCodePoints(std::string_view text, size_t count);
};

}  // namespace velmar
