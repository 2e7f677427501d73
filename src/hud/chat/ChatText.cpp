/*
 * Turns raw chat lines into marked-up text and cleans what the player typed. The colouring
 * functions put a colour tag in front, double the brackets of the foreign text and close with
 * "[]". No state is kept between calls.
 */
#include "hud/chat/ChatText.h"

#include "core/NameCase.h"
#include "framework/graphics/Utf8.h"
#include "world/Creature.h"

namespace velmar {

namespace {

constexpr std::string_view kSeparator = ": ";

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of a colour tag ("[#RRGGBB]" or "[letters]") starting at pos, or 0.
size_t colorTagAt(std::string_view text, size_t pos) {
  // The shortest tag, such as "[a]", has three characters, so pos + 2 must still be a valid index.
  if (pos + 2 >= text.size() || text[pos] != '[') return 0;
  size_t at = pos + 1;
  if (text[at] == '#') {
    for (size_t i = 1; i <= 6; ++i) {
      if (at + i >= text.size() || !isHexDigit(text[at + i])) return 0;
    }
    // For "[#FF0000]" at 0, at goes from 1 to 8, the index of the "]", and the length returned is
    // 9.
    at += 7;
  } else {
    while (at < text.size() && isAsciiLetter(text[at])) ++at;
    // An empty "[]" is no tag and stays in the text.
    if (at == pos + 1) return 0;
  }
  if (at >= text.size() || text[at] != ']') return 0;
  return at + 1 - pos;
}

}  // namespace

std::string ChatText::escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    out += c;
    if (c == '[') out += '[';
  }
  return out;
}

std::string ChatText::colorSpeaker(std::string_view line, std::string_view ownName, const CreatureList& creatures) {
  // The first ": " splits, so later ones belong to the message.
  const size_t split = line.find(kSeparator);
  if (split == std::string_view::npos) return std::string(line);
  const std::string_view speaker = line.substr(0, split);
  const std::string_view rest = line.substr(split);

  const char* tag = kPlayerColor;
  if (speaker.substr(0, 3) == "GM-") {
    tag = kGameMasterColor;
  } else if (speaker.substr(0, 3) == "PM-") {
    tag = kPlayerMasterColor;
  } else if (speaker != ownName) {
    // One fold of the speaker, one index lookup: the same cost whatever
    // the creatures in view.
    const std::string folded = NameCase::fold(speaker);
    // The own name in another case skips the lookup: a creature of the same name cannot recolour
    // the player.
    const Creature* creature = folded == NameCase::fold(ownName) ? nullptr : creatures.findByFoldedName(folded);
    // A speaker not in view counts as kind 1 and keeps the player colour.
    const int kind = creature != nullptr ? creature->getKind() : 1;
    if (kind == 4) {
      tag = kGameMasterColor;
    } else if (kind == 3) {
      tag = kNpcColor;
    }
  }
  return std::string(tag) + escapeMarkup(speaker) + "[]" + escapeMarkup(rest);
}

std::string ChatText::colorChannelLine(std::string_view line, ChatChannel channel) {
  const char* tag = channel == ChatChannel::TRADE ? kTradeColor : kPartyColor;
  return std::string(tag) + escapeMarkup(line) + "[]";
}

std::string ChatText::trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ChatText::stripColorTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    if (size_t length = colorTagAt(text, pos)) {
      pos += length;
      continue;
    }
    out += text[pos++];
  }
  return out;
}

std::string ChatText::firstCodePoints(std::string_view text, size_t count) {
  size_t pos = 0;
  // A count beyond the end returns the whole text.
  for (size_t taken = 0; taken < count && pos < text.size(); ++taken) fw::nextCodePoint(text, pos);
  return std::string(text.substr(0, pos));
}

}  // namespace velmar
