/*
 * Pins how chat lines are coloured, how typed text is cleaned and cut, and how the chat history
 * keeps its lines and tabs. The ChatText calls are static, so most of their tests pair an input
 * with its exact output. ChatHistory keeps state between calls, so its tests build one object and
 * follow what add and setTabVisible return as it changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/chat/ChatHistory.h"
#include "hud/chat/ChatText.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

std::shared_ptr<Creature> creature(int id, const std::string& name, int kind) {
  return std::make_shared<Creature>(id, 128, name, kind, 2, TilePosition(100, 100, 7), 64, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 1, 0);
}

TEST(ChatText, TheSpeakerIsColouredByPrefixOwnNameAndCreatureKind) {
  // Guard (id 2, kind 3) and guard (id 5, kind 4) both match GUARD when case is ignored. Id 5 is
  // inserted first, so the yellow result shows that the lower id wins, not the earlier insertion.
  // By kind alone GM-Ann would be yellow and Tester red, so those rows show that the prefix and
  // the player's own name are tested first.
  CreatureList creatures;
  creatures.insertOrAssign(5, creature(5, "guard", 4));  // a later id: never the one found
  creatures.insertOrAssign(2, creature(2, "Guard", 3));
  creatures.insertOrAssign(7, creature(7, "GM-Ann", 3));
  creatures.insertOrAssign(8, creature(8, "Tester", 4));
  creatures.insertOrAssign(9, creature(9, "Warden", 4));
  creatures.insertOrAssign(11, creature(11, "\xC3\x89lise", 3));  // Élise

  struct Case {
    const char* line;
    const char* expected;
  };
  // The speaker ends at the first colon and space, so "Ann: one: two" colours Ann alone. Without
  // that separator the line comes back untouched, brackets included.
  const Case cases[] = {
      {"Zed: a[b", "[#00FF00]Zed[]: a[[b"},
      {"GM-Ann: hi", "[#FF0000]GM-Ann[]: hi"},
      {"PM-Bo: hi", "[#4169E1]PM-Bo[]: hi"},
      {"tESTER: hi", "[#00FF00]tESTER[]: hi"},
      {"GUARD: halt", "[#FFFF00]GUARD[]: halt"},
      {"Warden: stop", "[#FF0000]Warden[]: stop"},
      {"\xC3\xA9LISE: bonjour", "[#FFFF00]\xC3\xA9LISE[]: bonjour"},
      {"Can't talk from here.", "Can't talk from here."},
      {"no separator [red]", "no separator [red]"},
      {"[#FF0000]Bob: hi", "[#00FF00][[#FF0000]Bob[]: hi"},
      {"Ann: one: two", "[#00FF00]Ann[]: one: two"},
      {": empty speaker", "[#00FF00][]: empty speaker"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChatText::colorSpeaker(c.line, "Tester", creatures), c.expected) << c.line;
  }
}

TEST(ChatText, WholeLineColouringEscapesEveryBracket) {
  EXPECT_EQ(ChatText::colorChannelLine("Ann: a[b", ChatChannel::TRADE), "[#4CD964]Ann: a[[b[]");
  EXPECT_EQ(ChatText::colorChannelLine("Carl: [red]hi", ChatChannel::PARTY), "[#3D6FE0]Carl: [[red]hi[]");
  EXPECT_EQ(ChatText::colorChannelLine("", ChatChannel::PARTY), "[#3D6FE0][]");
}

TEST(ChatText, WhatEnterSendsIsTrimmedThenStrippedOfColourTags) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  // A tag is a bracketed word of letters or # with exactly six hex digits. Removal is a single
  // pass: "[[red]]" loses its inner tag and the "[]" left over stays.
  const Case cases[] = {
      {"  [red]  ", ""},
      {"[#ff0000]hello [b]world", "hello world"},
      {"[[red]]", "[]"},
      {"[]", "[]"},
      {"[#12345]", "[#12345]"},
      {"[#1234567]", "[#1234567]"},
      {"[#GGGGGG]x", "[#GGGGGG]x"},
      {"[a1] b", "[a1] b"},
      {"[red] x", " x"},  // not trimmed again
      {"\t\x01 hi \x1f", "hi"},
      {"\xC2\xA0hi\xE3\x80\x80", "\xC2\xA0hi\xE3\x80\x80"},  // other spaces stay
      {"a[Red][#00ff00]b[", "ab["},
      {"[#ff0000]", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatText::cleanTyped(c.typed), c.sent) << c.typed;
}

TEST(ChatText, TheFirstCodePointsNeverCutACharacter) {
  EXPECT_EQ(ChatText::firstCodePoints("abcdefghijklmnopqrst", 15), "abcdefghijklmno");
  EXPECT_EQ(ChatText::firstCodePoints("short", 15), "short");
  std::string thai;
  // This character takes three bytes, so 15 of the 16 make 45 bytes.
  for (int i = 0; i < 16; ++i) thai += "\xE0\xB8\x81";
  const std::string cut = ChatText::firstCodePoints(thai, 15);
  EXPECT_EQ(cut.size(), 45u);
  EXPECT_EQ(cut, thai.substr(0, 45));
}

TEST(ChatHistory, TheTwentySixthLineDropsTheFirstAndOnlyTheShownChannelAsksForTheView) {
  ChatHistory history;
  for (int i = 1; i <= 25; ++i) {
    EXPECT_EQ(history.add(ChatChannel::LOCAL, "line " + std::to_string(i)), ChatHistory::ViewChange::appendLine);
  }
  // The view can't just append here, because its first line has gone too.
  EXPECT_EQ(history.add(ChatChannel::LOCAL, "line 26"), ChatHistory::ViewChange::refill);
  ASSERT_EQ(history.lines(ChatChannel::LOCAL).size(), 25u);
  EXPECT_EQ(history.lines(ChatChannel::LOCAL).front(), "line 2");
  EXPECT_EQ(history.lines(ChatChannel::LOCAL).back(), "line 26");
  for (int i = 0; i < 30; ++i) EXPECT_EQ(history.add(ChatChannel::TRADE, "t"), ChatHistory::ViewChange::none);
  EXPECT_EQ(history.lines(ChatChannel::TRADE).size(), 25u);
}

TEST(ChatHistory, TheTabColumnHoldsTheVisibleOptionalTabsInItsOrder) {
  ChatHistory history;
  using C = ChatChannel;
  EXPECT_EQ(history.tabColumn(), (std::vector<C>{C::LOCAL, C::GLOBAL, C::PRIVATE}));
  EXPECT_TRUE(history.setTabVisible(C::GUILD, true));
  EXPECT_TRUE(history.setTabVisible(C::TRADE, true));
  // The result tells whether anything changed; LOCAL refuses to be hidden.
  EXPECT_FALSE(history.setTabVisible(C::TRADE, true));
  EXPECT_FALSE(history.setTabVisible(C::LOCAL, false));
  // GUILD was shown before TRADE but stands after it: the order is fixed, not that of the calls.
  EXPECT_EQ(history.tabColumn(), (std::vector<C>{C::LOCAL, C::GLOBAL, C::TRADE, C::PRIVATE, C::GUILD}));
  EXPECT_TRUE(history.setTabVisible(C::PARTY, true));
  EXPECT_EQ(history.tabColumn(), (std::vector<C>{C::LOCAL, C::GLOBAL, C::TRADE, C::PARTY, C::PRIVATE, C::GUILD}));
}

}  // namespace
}  // namespace velmar::test
