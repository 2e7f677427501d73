/*
 * Feeds encoded server messages to the client and compares the recorded calls as text. feed()
 * returns the calls made while the messages are dispatched, and runTasks() those made by the tasks
 * they posted for the render thread, so a call on the wrong thread fails the test. Messages carry
 * no length of their own, so a reader that takes too few or too many bytes spoils what follows.
 * The table covers the regular forms of the messages; the tests after it cover broken frames,
 * guards, missing listeners, other screens and links.
 */
#include "DispatchTestSupport.h"
#include "framework/core/Log.h"
#include "net/wire/PacketErrors.h"

namespace velmar::dispatchtest {
namespace {

// Wire outfit block: parts 11..14, colours c1..c5. The listeners get
// hair = part 2, skin = part 1 and colours 2, 1, 3, 4, 5.
const std::vector<int> kParts{11, 12, 13, 14};
// All fifteen colour bytes differ, so a swapped byte or colour shows up in the decimal text.
const std::vector<int> kColours{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F};
// The first two parts and the first two colours change places: 12 comes before 11, and 0x040506 =
// 263430 before 0x010203 = 66051.
const std::string kOutfitOut = "12,11,13,14,263430,66051,460809,658188,855567";
// Four parts and five colours, all zero, as reported for a look that has no outfit block.
const std::string kZeroOutfit = "0,0,0,0,0,0,0,0,0";

// Index bytes of view cell (5, 2): 5 + 29 * 2.
MessageBytes index(MessageBytes m) {
  // Column first, then row. The rows below expect the resulting cell, 5 + 58 = 63.
  m.u8(5).u8(2);
  return m;
}

// A message behind dropped ones shows that exactly their bytes were consumed.
Bytes sentinel() { return msg(133).u8(9); }
// The recorded form of sentinel(); the two must be changed together.
const std::string kSentinel = "onPlayerAction(9)";

// One table entry: the messages, and the calls they must cause on each of the two threads, in
// order.
struct Row {
  std::string name;
  std::vector<Bytes> messages;
  Calls reader;  // on the reader thread, during the dispatch
  Calls posted;  // by the tasks posted to the render thread
};

// Builds an opcode followed by single-byte fields, for messages whose look and outfit come after
// such a head.
MessageBytes outfitMsg(int op, std::initializer_list<int> head) {
  MessageBytes m = msg(op);
  for (int v : head) m.u8(v);
  return m;
}

std::vector<Row> rows() {
  std::vector<Row> r;
  // Leaving out the last argument is a check in itself: the row then demands that no posted task
  // makes a recorded call.
  auto add = [&](std::string name, std::vector<Bytes> m, Calls reader, Calls posted = {}) {
    r.push_back(Row{std::move(name), std::move(m), std::move(reader), std::move(posted)});
  };
  add("1 step duration", {msg(1).u16(500)}, {"onStepDuration(500)"});
  add("11 notice", {msg(11).u16(9).text("Server restart")}, {}, {"ui.notice(Server restart)"});
  add("12 proposals", {msg(12).u8(2).text("Ana").text("Bob")}, {}, {"ui.showNameProposals([Ana|Bob])"});
  // While a character is being created, the same empty list means something else; a separate test
  // below covers that.
  add("12 empty outside creation", {msg(12).u8(0)}, {}, {"ui.showNameProposals([])"});
  add("20 probe", {msg(20)}, {"send.probe()"});
  add("26 wide status", {msg(26).i32(0xAB)}, {"onWideStatusMask(171)"});
  add("27 level label", {msg(27).i32(42)}, {"onLevelLabel(42)"});
  add("28 mana pair", {msg(28).i32(5).i32(9)}, {"onManaPair(5,9)"});
  add("29 health pair", {msg(29).i32(-5).i32(9)}, {"onHealthPair(-5,9)"});
  // The byte 2 arrives as 1, because the value is reduced to an on/off flag.
  add("30 purple tint", {msg(30).u8(2)}, {}, {"setPurpleTint(1)"});
  add("31 colour grading", {msg(31).u8(40).u8(2)}, {}, {"setColorGrading(40,2)"});
  add("32 weather", {msg(32).u8(3)}, {}, {"setWeatherMode(3)"});
  add("33 screen preset", {msg(33).u8(4).u8(5)}, {"onScreenPreset(4,5)"});
  add("34 creature level", {msg(34).u8(7).i32(-3)}, {"onCreatureLevel(7,-3)"});
  add("35 creature aura", {msg(35).u8(7).u16(900)}, {"onCreatureAura(7,900)"});
  add("36 spell effect", {msg(36).u16(12).u16(300).u16(400)}, {"playSpellEffect(12,300,400)"});
  {
    // The high half of a run byte plus one is the number of cells it covers: 0xF0 covers 16 and
    // 0x00 covers 1. After 64 bytes 1009 cells are covered and the reader still wants more; the
    // 65th brings 1025 and must be the last one taken, or the sentinel would be lost.
    MessageBytes m = msg(40).u16(1).u16(2).u8(3);
    for (int i = 0; i < 63; ++i) m.u8(0xF0);  // 16 cells each: 1008
    m.u8(0x00).u8(0xF0);                      // 1009, then 1025: the last run byte
    add("40 run bytes", {m, sentinel()}, {kSentinel});
  }
  add("41 dropped", {msg(41).u16(1).u16(2).u8(3), sentinel()}, {kSentinel});
  add("51 dropped", {msg(51).u16(1).u8(3), sentinel()}, {kSentinel});
  add("52 extra stat B", {msg(52).i32(77).u8(1)}, {"onExtraStatB(77)"});
  add("60 dropped", {msg(60).text("a").text("b").text("c"), sentinel()}, {kSentinel});
  add("65 dropped", {msg(65).text("a"), sentinel()}, {kSentinel});
  add("66 dropped", {msg(66).text("a").text("b").u8(1), sentinel()}, {kSentinel});
  // One message makes two calls, the tint first and then its event stream, and both belong to the
  // render thread.
  add("69 red tint on", {msg(69).u8(1)}, {}, {"setRedTint(1)", "ui.playEventStream(bloodmoon_start)"});
  add("69 red tint off", {msg(69).u8(0)}, {}, {"setRedTint(0)", "ui.playEventStream(bloodmoon_end)"});
  // With no menu to add to, this message and the next two are read to their end and dropped
  // without a call.
  add("71 without a menu", {msg(71).text("line").u8(1), sentinel()}, {kSentinel});
  add("72 without a menu", {msg(72).text("Name").text("x").u16(10).u8(12), sentinel()}, {kSentinel});
  add("74 without a menu", {msg(74).u16(1).i32(3).text("Ok").u8('1').u8(0), sentinel()}, {kSentinel});
  // Closing works as one posted group, and the order of its five calls is part of the expectation.
  add("75 close all", {msg(75).u8(0)}, {},
      {"menu.dismiss()", "hud.hideTradeWindow()", "closeOutfitShopWindow()", "hud.setHudBlocked(0)",
       "onNpcDialogClosed()"});
  // The target is where the player already stands, so the movement reset reports 0. A later test
  // moves x to 101 and gets 1.
  add("105 teleport in place", {msg(105).u16(100).u16(200).u8(7)}, {"send.characterInfo()"},
      {"onResetMovement(0)"});
  add("110 ground item", {index(msg(110)).u16(77).u8(3)}, {"onGroundItemSet(63,77,3)"});
  add("111 ground item removed", {index(msg(111))}, {"onGroundItemRemoved(63)"});
  add("112 dropped", {msg(112).u16(5), sentinel()}, {kSentinel});
  add("117 bars with value", {msg(117).u8(1).u8(2).u8(3).u8(4)}, {"onCreatureBarsWithValue(1,2,3,4)"});
  add("118 bars", {msg(118).u8(1).u8(2).u8(3)}, {"onCreatureBars(1,2,3)"});
  add("119 bar A", {msg(119).u8(1).u8(2)}, {"onCreatureBarA(1,2)"});
  add("120 outfit swaps parts and colours", {outfitMsg(120, {9, 2}).u16(1000).outfit(kParts, kColours)},
      {"onCreatureOutfit(9,2,1000," + kOutfitOut + ")"});
  // The look decides whether an outfit block follows: 1000 above has one and 500 has none. Reading
  // a block here would swallow the sentinel and run past the frame.
  add("120 enlarged look has no block", {outfitMsg(120, {9, 2}).u16(500), sentinel()},
      {"onCreatureOutfit(9,2,500," + kZeroOutfit + ")", kSentinel});
  // Four opcodes share one call, and the direction is the distance from 121, so 123 gives 2.
  for (int op = 121; op <= 124; ++op) {
    add(std::to_string(op) + " step", {msg(op).u8(4)}, {"onCreatureStep(4," + std::to_string(op - 121) + ")"});
  }
  add("125 removed", {msg(125).u8(4)}, {"onCreatureRemoved(4)"});
  add("126 bar", {msg(126).u8(4).u8(50)}, {"onCreatureBar(4,50)"});
  // The byte just before the look is handed over after it: the wire has 3, 1, 1000 and the
  // listener gets 3, 1000, 1.
  add("127 appeared", {index(msg(127).u8(8)).u8(2).text("Orc").u8(3).u8(1).u16(1000).outfit(kParts, kColours).u16(42).u8(6)},
      {"onCreatureAppeared(8,63,2,Orc,3,1000,1," + kOutfitOut + ",42,6)"});
  // The byte 255 is read as signed and becomes -1, so the listener has to cope with a negative
  // facing.
  add("128 placed, facing as a signed byte", {index(msg(128).u8(8)).u8(255)}, {"onCreaturePlaced(8,63,-1)"});
  add("129 facing", {msg(129).u8(8).u8(3)}, {"onCreatureFacing(8,3)"});
  add("130 tile effect", {index(msg(130)).u8(11)}, {"onTileEffect(63,11)"});
  add("131 floating text", {index(msg(131)).u8(2).text("+5")}, {"onFloatingText(63,2,+5)"});
  add("132 animation", {msg(132).u8(8).u8(4)}, {"onCreatureAnimation(8,4)"});
  add("133 player action", {msg(133).u8(9)}, {"onPlayerAction(9)"});
  add("134 player facing", {msg(134).u8(2)}, {"onPlayerFacing(2)"});
  {
    MessageBytes m = msg(140);
    // All sixteen two-byte values come first and the sixteen single bytes after them, not in
    // pairs. The first list starts at 1 and the second at 0, so a mix-up would be visible.
    for (int i = 0; i < 16; ++i) m.u16(i + 1);
    for (int i = 0; i < 16; ++i) m.u8(i);
    add("140 all slots", {m},
        {"onAllSlots([1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16],[0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15])"});
  }
  add("141 slot", {msg(141).u8(3).u16(700).u8(5)}, {"onSlot(3,700,5)"});
  add("142 slot cleared", {msg(142).u8(3)}, {"onSlotCleared(3)"});
  // The two-byte 7 follows the 64-bit values on the wire but is passed before them. The 32-bit -1
  // becomes 4294967295 and 0x8001 becomes 32769, while the 64-bit -1 keeps its sign.
  add("143 boost timer", {msg(143).u8(1).i32(-2).i32(3)}, {"onBoostTimer(1,-2,3)"});
  add("150 stats: first counter widened without sign",
      {msg(150).u16(90).u16(100).u16(40).u16(50).i64(123456789012).i64(-1).u16(7).i32(-1).u16(33).u16(0x8001)},
      {"onPlayerStats(90,100,40,50,7,123456789012,-1,4294967295,33,32769)"});
  add("151 health", {msg(151).u16(65535)}, {"onHealth(65535)"});
  add("152 mana", {msg(152).u16(12)}, {"onMana(12)"});
  add("153 experience", {msg(153).i64(5).i64(-6)}, {"onExperience(5,-6)"});
  add("154 extra stat A", {msg(154).u16(8)}, {"onExtraStatA(8)"});
  // Here the 32-bit -1 stays -1, unlike the counter in message 150. Opcode 197 below leads to the
  // same call with the same widening.
  add("155 counter A widened with sign", {msg(155).i32(-1)}, {"onCounterA(-1)"});
  add("156 mana cooldown", {msg(156).u16(9)}, {"onManaCooldown(9)"});
  add("157 status icons", {msg(157).u16(3)}, {"onStatusIconMask(3)"});
  add("159 counter B", {msg(159).i32(-7)}, {"onCounterB(-7)"});
  add("160 player outfit", {msg(160).u8(2).u16(1000).outfit(kParts, kColours)},
      {"onPlayerOutfitChanged(2,1000," + kOutfitOut + ")"});
  add("161 skill slot", {msg(161).u8(2).u8(1).u16(300).u8(5).u16(1500)}, {"onSkillSlot(2,300,5,1500)"});
  // The second byte selects the form: 1 above carries an id, 3 a creature. The creature's fields
  // are dropped and the id is reported as 0, but the bytes must still be read: 1 for the flag, 2
  // for the look and 23 for the block. Without the block only the first 3 remain.
  add("161 creature form with block drops 26 bytes",
      {msg(161).u8(2).u8(3).u8(1).u16(1000).outfit(kParts, kColours).u8(5).u16(1500)},
      {"onSkillSlot(2,0,5,1500)"});
  add("161 creature form without block drops 3 bytes", {msg(161).u8(2).u8(3).u8(0).u16(1000).u8(5).u16(1500)},
      {"onSkillSlot(2,0,5,1500)"});
  add("162 slot cooldown", {msg(162).u8(1).u8(2).u16(300)}, {"onSlotCooldown(1,2,300)"});
  add("169 chat line", {msg(169).text("Ann").text("hello")}, {"onChatLine(Ann,hello)"});
  add("170 speech", {msg(170).u8(8).text("hi")}, {"onCreatureSpeech(8,hi)"});
  add("171 channel chat", {msg(171).text("[Global] Bo").text("yo")}, {"onChannelChat([Global] Bo,yo)"});
  // The two-byte ids 100 and 101 come first and the single bytes 1 and 2 after them, so the lists
  // are read one after the other and not entry by entry.
  add("177 shop", {msg(177).text("Shop").u8(3).u8(0).u8(10).u8(2).u16(100).u16(101).u8(1).u8(2)}, {},
      {"hud.openShopWindow(Shop,3,10,2,[100 101],[1 2])"});
  add("178 shop entry", {msg(178).u8(4).u16(55).u8(6)}, {}, {"hud.updateShopSlot(4,55,6)"});
  // Emptying uses the same call as an update, with zeros for the item and its amount.
  add("179 shop entry emptied", {msg(179).u8(4)}, {}, {"hud.updateShopSlot(4,0,0)"});
  add("180 top message", {msg(180).text("Top")}, {}, {"showTopMessage(Top)"});
  add("181 popup", {msg(181).text("Mid")}, {}, {"showPopupMessage(Mid)"});
  add("182 item popup", {msg(182).u8(2).u16(77).text("a").text("b").text("c")}, {},
      {"showItemPopup(77,2,a,b,c,0)"});
  // A creature has no item image, so the popup gets -1 in its place; the look and the block are
  // read and left unused.
  add("182 creature form gives image -1",
      {msg(182).u8(3).u8(1).u16(1000).outfit(kParts, kColours).text("a").text("b").text("c")}, {},
      {"showItemPopup(-1,3,a,b,c,0)"});
  // Same layout as 182. What differs is the last argument, which is 1 here and 0 there.
  add("201 item popup with close", {msg(201).u8(1).u16(77).text("a").text("b").text("c")}, {},
      {"showItemPopup(77,1,a,b,c,1)"});
  {
    // Unlike the creature messages, the shop keeps the wire order of parts and colours, so 66051
    // stands before 263430.
    MessageBytes m = msg(184).text("Outfits").u8(2).u16(1000).outfit(kParts, kColours);
    // Each list starts with its count. First come four lists with entries of three fields, here
    // one entry and three empty lists.
    m.u8(1).u16(5).u8(6).u16(7).u8(0).u8(0).u8(0);
    // Then come five lists with entries of two fields, the second of them four bytes wide:
    // 0x112233 = 1122867. Four of the five are empty.
    m.u8(1).u16(8).i32(0x112233).u8(0).u8(0).u8(0).u8(0);
    add("184 outfit shop in wire order", {m}, {},
        {"openOutfitShop(Outfits,[2 1000 11 12 13 14 66051 263430 460809 658188 855567],[5 6 7][][][],[8 1122867][][][][],1)"});
  }
  add("186 channel command", {msg(186).text("/who")}, {"onChannelCommand(/who)"});
  add("188 dropped", {msg(188).u8(1), sentinel()}, {kSentinel});
  add("191 dropped", {msg(191).u8(1), sentinel()}, {kSentinel});
  // A new target is followed by a refresh of the hint within the same posted work.
  add("190 navigation", {msg(190).u16(300).u16(400).u8(7).text("Go")}, {},
      {"setNavigationTarget(300,400,7,Go)", "updateNavigationHint()"});
  // Zero coordinates and level clear the target instead of setting it, and the text has no effect.
  add("190 all zero clears", {msg(190).u16(0).u16(0).u8(0).text("ignored")}, {}, {"clearNavigationTarget()"});
  add("192 music", {msg(192).u8(3)}, {}, {"ui.playMusic(3)"});
  add("193 sound", {msg(193).u8(4)}, {}, {"ui.playSound(4)"});
  add("194 info text", {msg(194).text("info")}, {"onInfoText(info)"});
  add("195 dropped", {msg(195).text("x"), sentinel()}, {kSentinel});
  add("196 name icon", {msg(196).u8(8).u8(2)}, {"onCreatureNameIcon(8,2)"});
  add("197 counter A widened with sign", {msg(197).i32(-1)}, {"onCounterA(-1)"});
  add("198 counter C", {msg(198).i32(-9)}, {"onCounterC(-9)"});
  add("199 event stream on", {msg(199).u8(1)}, {}, {"ui.playEventStream(shortchange_start)"});
  add("199 event stream off", {msg(199).u8(0)}, {}, {"ui.playEventStream(shortchange_end)"});
  add("200 creature step duration", {msg(200).u8(8).u16(450)}, {"onCreatureStepDuration(8,450)"});
  // The first byte selects the form, 0 for the list and 1 for a single recipe. In both, the
  // entries are split into parallel lists, so position i in each list belongs to the same entry.
  add("202 recipe list", {msg(202).u8(0).text("Forge").u8(1).u16(10).text("Axe").u8(1).u8(3).u8(0)}, {},
      {"hud.showCraftingList(Forge,[10],[Axe],[1],[3],[0])"});
  add("202 recipe detail",
      {msg(202).u8(1).text("Forge").u16(5).text("t").u8(1).text("u").u8(0).u8(1).u16(20).text("Ore").u16(2).u16(4)},
      {}, {"hud.showCraftingRecipe(Forge,5,t,1,u,[20],[Ore],[2],[4],0)"});
  // An opcode without a row skips itself alone, since nothing tells the reader how long the
  // message is. These messages have no fields, which is why the sentinel is found intact.
  for (int op : {0, 2, 99, 135, 204, 255}) {
    add("unknown opcode " + std::to_string(op) + " skips one byte", {msg(op), sentinel()}, {kSentinel});
  }
  return r;
}

class DispatchTableTest : public DispatchFixture {};

TEST_F(DispatchTableTest, EveryRowGivesItsCallsOnItsThread) {
  // All rows share one client, so state left by a row is seen by the next. Running the tasks
  // within each turn keeps one row's posted calls out of the next comparison.
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(feed(row.messages), row.reader);
    EXPECT_EQ(runTasks(), row.posted);
  }
}

TEST_F(DispatchTableTest, FrameOfOnlyItsLengthCausesNothing) {
  // The two bytes are the frame's length field, and no message follows it.
  Bytes frame{0, 0};
  client->dispatchFrame(frame.data(), frame.size());
  EXPECT_TRUE(rec.take().empty());
  EXPECT_TRUE(runTasks().empty());
}

TEST_F(DispatchTableTest, MessageWithoutRowIsMisreadFromItsSecondByte) {
  // 2 has no row: its "field" 1 is taken as opcode 1 with the step duration after it.
  EXPECT_EQ(feed({Bytes{2, 1, 0xF4, 0x01}}), Calls({"onStepDuration(500)"}));
}

TEST_F(DispatchTableTest, FieldPastTheFrameLeavesDispatchAndTheGuardRecordsIt) {
  // The second message holds the slot number but not the item and amount that opcode 141 goes on
  // to read.
  Bytes frame = mapgen::frameOf({msg(1).u16(5), Bytes{141, 3}});
  EXPECT_THROW(client->dispatchFrame(frame.data(), frame.size()), BufferUnderflowError);
  // The message before the broken one has already reached its listener, and that is not undone.
  EXPECT_EQ(rec.take(), Calls({"onStepDuration(5)"}));
  // Capturing starts after the direct dispatch, so what is found below comes from handleFrame(),
  // which catches the same error. The record names the frame's first opcode, 1, and not the 141
  // that failed.
  fw::ScopedLogCapture logs;
  client->handleFrame(frame);
  EXPECT_TRUE(logs.contains("PKTDESYNC", "firstOpcode=1"));
  EXPECT_TRUE(std::filesystem::exists(desyncDir / GameClient::kDesyncLog));
}

// The walk recovers because the bytes left behind, 0xFF and 0, are opcodes without a row and skip
// one byte each. Other leftovers could be taken for real messages.
TEST_F(DispatchTableTest, GuardedMessagesLetTheWalkGoOn) {
  fw::ScopedLogCapture logs;
  // No dictionary: 116 and 115 fail inside their guards; 100 fails silently.
  Calls calls = feed({msg(116).u16(3).u16(4).u8(0xFF), sentinel(), index(msg(115)).u8(0), msg(100).u8(0), sentinel()});
  // The failed coded tiles consumed nothing; their bytes are read as opcodes.
  EXPECT_EQ(calls, Calls({kSentinel, kSentinel}));
  EXPECT_TRUE(logs.contains("GameClient", "Dictionary not loaded"));
}

TEST_F(DispatchTableTest, TeleportReportsChangeAndRecordsTimeEvenWhenTheRequestFails) {
  // The request is recorded and then fails. The teleport time, the new position and the posted
  // movement reset must not depend on its success.
  sender.failCharacterInfo = true;
  EXPECT_EQ(feed({msg(105).u16(101).u16(200).u8(7)}), Calls({"send.characterInfo()"}));
  EXPECT_GT(dispatcher().windows().teleportTime(), 0);
  EXPECT_EQ(environment.getPlayerPosition(), TilePosition(101, 200, 7));
  EXPECT_EQ(runTasks(), Calls({"onResetMovement(1)"}));
}

TEST_F(DispatchTableTest, ListenersNotSetStillConsumeTheFields) {
  client->setPlayerEventListener(nullptr);
  client->setWorldEventListener(nullptr);
  // The first two messages have no listener to call. The third has one, and its correct values
  // prove that the fields of the others were read in full.
  EXPECT_EQ(feed({msg(150).u16(1).u16(1).u16(1).u16(1).i64(1).i64(1).u16(1).i32(1).u16(1).u16(1),
                  msg(170).u8(1).text("x"), msg(141).u8(1).u16(2).u8(3)}),
            Calls({"onSlot(1,2,3)"}));
}

TEST_F(DispatchTableTest, TasksNeedingTheGameScreenDoNothingElsewhereButAudioAndNoticesRun) {
  // The screen is checked when a task runs and not when its message is read: dispatch itself makes
  // no recorded call here, and just the music and the notice get through, in message order.
  ui.onGameScreen = false;
  EXPECT_TRUE(feed({msg(30).u8(1), msg(32).u8(1), msg(180).text("t"), msg(181).text("p"), msg(177).text("S").u8(0).u8(0).u8(0).u8(0),
                    msg(190).u16(1).u16(1).u8(1).text("x"), msg(75).u8(0), msg(174).text("Npc").u8(0),
                    msg(192).u8(2), msg(11).u16(0).text("bye")})
                  .empty());
  EXPECT_EQ(runTasks(), Calls({"ui.playMusic(2)", "ui.notice(bye)"}));
}

TEST_F(DispatchTableTest, NoticeWithoutAStageBecomesALoadingError) {
  // Without a stage there is nowhere to show the notice, so its text goes to the loading screen's
  // error handler instead.
  ui.screenHasStage = false;
  feed({msg(11).u16(0).text("Maintenance")});
  EXPECT_EQ(runTasks(), Calls({"loading.onError(1,Maintenance)"}));
}

TEST_F(DispatchTableTest, NameProposalsDuringCreationMeanTheCharacterExists) {
  settings.creating = true;
  EXPECT_TRUE(feed({msg(12).u8(0)}).empty());
  // The reconnection shows the connecting screen; without a login link it gives up.
  EXPECT_EQ(runTasks(), Calls({"host.showConnectingScreen()"}));
  // Set again so that the second message also arrives during creation. A list with a name in it is
  // still shown; it is the empty one that starts the reconnection.
  settings.creating = true;
  feed({msg(12).u8(1).text("Ann")});
  EXPECT_EQ(runTasks(), Calls({"ui.showNameProposals([Ann])"}));
}

TEST_F(DispatchTableTest, LinksAreCheckedBeforeTheyAreOpened) {
  std::vector<std::string> opened;
  app->setUriOpener([&](const std::string& uri) {
    opened.push_back(uri);
    // Returning false for addresses that contain "fail" plays the part of a system that could not
    // open the link.
    return uri.find("fail") == std::string::npos;
  });
  fw::ScopedLogCapture logs;
  feed({msg(67).text("t").text("https://example.test/guide"), msg(68).text("t").text("javascript:alert(1)"),
        msg(68).text("t").text("https://example.test/fail")});
  // Checked before runTasks(): a blocked address is refused and logged during dispatch, and no
  // task for opening it is posted.
  EXPECT_TRUE(logs.contains("ServerClient", "Invalid/blocked URL from server: javascript:alert(1)"));
  runTasks();
  // The address that fails is still handed to the opener; the failure is known from the result and
  // is logged afterwards.
  EXPECT_EQ(opened, std::vector<std::string>({"https://example.test/guide", "https://example.test/fail"}));
  EXPECT_TRUE(logs.contains("ServerClient", "Failed to open URL: https://example.test/fail"));
}

}  // namespace
}  // namespace velmar::dispatchtest
