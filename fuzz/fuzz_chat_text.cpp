// Chat colouring and the cleaning of typed text on arbitrary bytes. For a
// line holding ": " the stored line, laid out with markup, shows every
// character of the line and only the colours the chat adds: nothing that
// came from the speaker or the text opens a colour.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
#include "hud/chat/ChatText.h"
#include "world/Creature.h"

namespace {

class BoxGlyphs : public fw::GlyphSource {
 public:
  fw::FontMetrics metrics() const override { return {12, -3, 15, 9, 6, 4}; }
  // Every character has a glyph, so a shown line and its text count alike.
  bool loadGlyph(uint32_t, fw::GlyphBitmap& out) override {
    out.width = 4;
    out.height = 9;
    out.left = 0;
    out.top = 9;
    out.advance = 5;
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
  bool loadMissingGlyph(fw::GlyphBitmap& out) override { return loadGlyph(0, out); }
};

size_t glyphCount(const fw::GlyphLayout& layout) {
  size_t n = 0;
  for (const auto& run : layout.runs) n += run.glyphs.size();
  return n;
}

fw::Color colorOf(const char* tag) {
  std::string_view hex(tag);
  return *fw::Color::tryParseHex(hex.substr(1, hex.size() - 2));
}

void checkLine(fw::BitmapFont& font, std::string_view line, const std::string& stored,
               const std::set<uint32_t>& allowed) {
  fw::GlyphLayout plain;
  plain.setText(font, line, fw::Color::WHITE, 0, fw::Align::left, false);
  fw::GlyphLayout marked;
  marked.markup = true;
  marked.setText(font, stored, fw::Color::WHITE, 0, fw::Align::left, false);
  if (glyphCount(marked) != glyphCount(plain)) __builtin_trap();
  for (const auto& run : marked.runs) {
    if (!allowed.count(run.color.toRgba8888())) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static fw::BitmapFont font(std::make_shared<BoxGlyphs>());
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  // The part before the first newline names a creature; the rest is the line.
  velmar::CreatureList creatures;
  std::string_view line = input;
  if (size_t newline = input.find('\n'); newline != std::string_view::npos) {
    creatures.insertOrAssign(1, std::make_shared<velmar::Creature>(1, 128, std::string(input.substr(0, newline)),
                                                                   data[0] % 6, 2, velmar::TilePosition(1, 1, 7), 64, 0,
                                                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0));
    line = input.substr(newline + 1);
  }

  using velmar::ChatText;
  const std::string speaker = ChatText::colorSpeaker(line, "Tester", creatures);
  const std::string trade = ChatText::colorChannelLine(line, velmar::ChatChannel::TRADE);
  const std::string party = ChatText::colorChannelLine(line, velmar::ChatChannel::PARTY);
  const std::string cleaned = ChatText::cleanTyped(line);
  if (cleaned.size() > line.size()) __builtin_trap();
  if (ChatText::firstCodePoints(line, ChatText::kRecipientCodePoints).size() > line.size()) __builtin_trap();

  const uint32_t white = fw::Color::WHITE.toRgba8888();
  if (line.find(": ") != std::string_view::npos) {
    std::set<uint32_t> speakerColours{white};
    for (const char* tag : {ChatText::kGameMasterColor, ChatText::kPlayerMasterColor, ChatText::kNpcColor,
                            ChatText::kPlayerColor}) {
      speakerColours.insert(colorOf(tag).toRgba8888());
    }
    checkLine(font, line, speaker, speakerColours);
  }
  checkLine(font, line, trade, {white, colorOf(ChatText::kTradeColor).toRgba8888()});
  checkLine(font, line, party, {white, colorOf(ChatText::kPartyColor).toRgba8888()});
  return 0;
}
