/*
 * Effect definitions are written as small XML texts, loaded into the static SpellEffects registry,
 * started with play and drawn as one layer below and one above. Time comes from a manual clock
 * that the tests move by hand, so a frame change can be pinned to the millisecond. A test with its
 * own definitions writes the text, loads it, plays and then draws, in that order. Playing, drawing
 * and loading share the registry's state, and its log lines are checked along with the draws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RenderFixture.h"
#include "app/ClientGame.h"
#include "app/ClientServices.h"
#include "fakegame/FakeGameServer.h"
#include "framework/core/Clock.h"
#include "mapgen/ServerMessages.h"
#include "net/game/GameClient.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/PackGenerator.h"
#include "render/SpellEffectDef.h"
#include "render/SpellEffects.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class SpellEffectsTest : public RenderFixture {
 protected:
  // Changes the file only; the registry goes on with its old definitions until load() reads the
  // text.
  void writeDefinitions(const std::string& text) {
    packgen::PackGenerator::writeText(data() / "pack47" / "47.xml", text);
  }
  void load() { SpellEffects::load(data().string()); }
  // Frames in g belong to the below layer and frames in m to the above layer, so the default gives
  // an effect with an empty above layer.
  static std::string fx(const std::string& attributes, const std::string& frames = "<g p=\"0,0\" s=\"8,8\" o=\"0,0\"/>") {
    return "<fx " + attributes + ">" + frames + "</fx>";
  }
  static std::string doc(const std::string& effects) { return "<root><spellfx>" + effects + "</spellfx></root>"; }
  size_t spellLines(const std::string& part) { return log_.count(SpellEffects::kTag, part); }

  // Draws both layers at the clock; returns the below and the above draws.
  std::pair<std::vector<fw::RecordingBatch::Draw>, std::vector<fw::RecordingBatch::Draw>> drawBoth(float ts = 64) {
    fw::RecordingBatch below, above;
    below.begin();
    SpellEffects::drawBelow(below, ts);
    below.end();
    above.begin();
    SpellEffects::drawAbove(above, ts);
    above.end();
    return {below.draws(), above.draws()};
  }

  fw::ManualClock clock{5'000'000, 9'000'000'000};
  // Declared after the clock it refers to, so it is destroyed first and the override never
  // outlives the clock.
  fw::ScopedClockOverride useClock{clock};
};

TEST_F(SpellEffectsTest, AGraphicsReloadReadsPackFortySeven) {
  // The test loads nothing itself: the one definition is already there from the fixture's setup.
  ASSERT_EQ(SpellEffects::definitionCount(), 1u);
  auto def = SpellEffects::definition(Figures::kSpellEffect);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->belowFrames.getFrameCount(), 5);
  EXPECT_EQ(def->aboveFrames.getFrameCount(), 3);
  EXPECT_FLOAT_EQ(def->frameTime, 0.062f);
  // The effect's frame count is that of the longer layer: max(5, 3) = 5.
  EXPECT_EQ(def->getFrameCount(), 5);
}

TEST_F(SpellEffectsTest, DefinitionFiles) {
  const std::string good = fx("id=\"1\" file=\"a.png\" ms=\"100\"") + fx("id=\"2\" file=\"b.png\"");
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> ids;
    bool loadFailed;
    bool anyLog;
  };
  // A bad fx stops the reading but keeps what came before it: with fx 3 broken, 1 and 2 stay and
  // the good fx 4 after it is not reached. The duplicate case must stay last, because the check
  // after the loop looks at the registry it leaves behind.
  const Case cases[] = {
      {"valid", doc(good), {1, 2}, false, true},
      {"byte-order mark", "\xEF\xBB\xBF" + doc(good), {1, 2}, false, true},
      {"no spellfx", "<root><other/></root>", {}, false, false},
      {"fx without file keeps the earlier ones", doc(good + fx("id=\"3\"") + fx("id=\"4\" file=\"d.png\"")), {1, 2},
       true, true},
      {"p with one number", doc(good + fx("id=\"3\" file=\"c.png\"", "<m p=\"4\" s=\"8,8\" o=\"0,0\"/>")), {1, 2},
       true, true},
      {"size not a number", doc(fx("id=\"1\" file=\"a.png\"", "<g p=\"0,0\" s=\"8,x\" o=\"0,0\"/>")), {}, true, true},
      {"malformed", "<root><spellfx><fx id=\"1\"", {}, true, true},
      {"duplicate id", doc(good + fx("id=\"1\" file=\"again.png\"")), {1, 2}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a "load failed" line of an earlier case would count for the next one.
    log_.sink().clear();
    writeDefinitions(c.text);
    load();
    std::vector<int> ids;
    for (int id : {1, 2, 3, 4}) {
      if (SpellEffects::definition(id)) ids.push_back(id);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(spellLines("load failed") > 0, c.loadFailed);
    // A successful load logs a summary, except when there is no spellfx element: that case is
    // silent and is not a failure.
    EXPECT_EQ(spellLines("effects: ") > 0, !c.loadFailed && c.anyLog);
    EXPECT_EQ(spellLines("") > 0, c.anyLog);
  }
  EXPECT_EQ(SpellEffects::definition(1)->file, "again.png") << "a later fx replaces an earlier one";
}

TEST_F(SpellEffectsTest, FrameTimeAbsentOrNotPositiveIsTheDefault) {
  writeDefinitions(doc(fx("id=\"1\" file=\"a.png\"") + fx("id=\"2\" file=\"a.png\" ms=\"0\"") +
                       fx("id=\"3\" file=\"a.png\" ms=\"-5\"") + fx("id=\"4\" file=\"a.png\" ms=\"40\"")));
  load();
  // An absent ms takes the default silently, while 0 and -5 take it with a log line, hence the
  // count of two below.
  for (int id : {1, 2, 3}) EXPECT_FLOAT_EQ(SpellEffects::definition(id)->frameTime, 0.062f) << id;
  EXPECT_FLOAT_EQ(SpellEffects::definition(4)->frameTime, 0.04f);
  EXPECT_EQ(spellLines("is not positive"), 2u);
  EXPECT_EQ(spellLines("fx 2: ms 0"), 1u);
  EXPECT_EQ(spellLines("fx 3: ms -5"), 1u);
}

TEST_F(SpellEffectsTest, FrameConversionNeverLeavesTheTables) {
  EXPECT_EQ(SpellEffects::frameAt(-3.0, 0.062f), 0);
  // 0.186 s is exactly three frame times of 0.062 s, and the boundary belongs to the next frame,
  // so the index is 3 and not 2.
  EXPECT_EQ(SpellEffects::frameAt(0.186, 0.062f), 3);
  // The quotient is about 1e33, far outside int. Converting such a value directly is undefined in
  // C++, so the result has to be limited first.
  EXPECT_EQ(SpellEffects::frameAt(1e30, 0.001f), INT32_MAX);
  EXPECT_EQ(SpellEffects::frameAt(std::nan(""), 0.062f), 0);
  // A zero frame time gives frame 0, not the infinite quotient's upper limit.
  EXPECT_EQ(SpellEffects::frameAt(1.0, 0.0f), 0);
}

TEST_F(SpellEffectsTest, PlayLogsAndStartsOnlyKnownEffects) {
  // An unknown id is logged but adds nothing to the running effects.
  SpellEffects::play(77, 3, 4);
  EXPECT_EQ(spellLines("play 77 at 3,4 (NOT IN PACK)"), 1u);
  EXPECT_FALSE(SpellEffects::hasActiveEffects());
  SpellEffects::play(Figures::kSpellEffect, 3, 4);
  EXPECT_EQ(spellLines("play 1 at 3,4"), 1u);
  EXPECT_TRUE(SpellEffects::hasActiveEffects());
}

TEST_F(SpellEffectsTest, LayersRunTheirOwnLengthAndTheEffectEndsWithTheLonger) {
  // At 62 ms a frame, the five g frames last 310 ms and the three m frames 186 ms. The steps below
  // stop one millisecond before each end and then on it.
  SpellEffects::play(Figures::kSpellEffect, 3, 4);
  auto [below, above] = drawBoth();
  ASSERT_EQ(below.size(), 1u);
  ASSERT_EQ(above.size(), 1u);
  // Tile (3, 4) at 64: (192 + 4, 256 - 4 + 8), flipped, drawn at the file's size.
  EXPECT_EQ(above[0].info.x, 196);
  EXPECT_EQ(above[0].info.y, 260);
  EXPECT_EQ(above[0].info.width, 8);
  EXPECT_EQ(above[0].info.height, -8);
  clock.advanceMillis(185);
  EXPECT_EQ(drawBoth().second.size(), 1u) << "m frame 2 still shows";
  clock.advanceMillis(1);
  auto at186 = drawBoth();
  EXPECT_EQ(at186.first.size(), 1u) << "g continues";
  EXPECT_TRUE(at186.second.empty()) << "m ends at 186 ms";
  // 186 + 123 = 309 ms, still inside g frame 4, the last one.
  clock.advanceMillis(123);
  EXPECT_EQ(drawBoth().first.size(), 1u);
  clock.advanceMillis(1);
  EXPECT_TRUE(drawBoth().first.empty()) << "all ends at 310 ms";
  EXPECT_FALSE(SpellEffects::hasActiveEffects());
}

TEST_F(SpellEffectsTest, TwoPlaysAreTwoCopiesOlderFirst) {
  SpellEffects::play(Figures::kSpellEffect, 1, 1);
  clock.advanceMillis(62);
  SpellEffects::play(Figures::kSpellEffect, 1, 1);
  auto below = drawBoth().first;
  ASSERT_EQ(below.size(), 2u);
  // The sheet is 40 px wide with 8 px frames, so u tells the frame: 62 ms after its start the
  // older copy shows frame 1 at 8 / 40, the newer one frame 0 at 0.
  EXPECT_FLOAT_EQ(below[0].info.u, 8.0f / 40) << "the older one is one frame on";
  EXPECT_FLOAT_EQ(below[1].info.u, 0);
}

TEST_F(SpellEffectsTest, AClockSetBackDrawsTheFirstFrame) {
  SpellEffects::play(Figures::kSpellEffect, 0, 0);
  // The elapsed time becomes -60 s. Negative time counts as frame 0, so the effect keeps running
  // instead of vanishing or reading before the first frame.
  clock.advanceNanos(-60'000'000'000);
  auto below = drawBoth().first;
  ASSERT_EQ(below.size(), 1u);
  EXPECT_FLOAT_EQ(below[0].info.u, 0);
}

TEST_F(SpellEffectsTest, ATextureThatFailsRemovesItsRunningCopies) {
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"missing", "nowhere.png"},
      {"outside the folder", "../pack12/figures.png"},
      {"absolute", (data() / "pack12" / "figures.png").string()},
      {"not an image", "47.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.sink().clear();
    writeDefinitions(doc(fx("id=\"9\" file=\"" + c.file + "\"", "<m p=\"0,0\" s=\"8,8\" o=\"0,0\"/>")));
    load();
    SpellEffects::play(9, 0, 0);
    // Two copies run when the texture fails: both must go, with a single log line for the file.
    SpellEffects::play(9, 1, 0);
    auto [below, above] = drawBoth();
    EXPECT_TRUE(below.empty());
    EXPECT_TRUE(above.empty());
    EXPECT_FALSE(SpellEffects::hasActiveEffects());
    EXPECT_EQ(spellLines(c.file + " failed to load"), 1u);
    SpellEffects::play(9, 0, 0);
    // The count of one also shows that the first play at 0,0 was not yet marked failed. A reload
    // therefore forgets the failure, since the cases all reuse id 9.
    EXPECT_EQ(spellLines("play 9 at 0,0 (failed)"), 1u);
    EXPECT_FALSE(SpellEffects::hasActiveEffects());
  }
}

TEST_F(SpellEffectsTest, TheDrawingLineOnceAndNeverForAnEmptyAboveLayer) {
  SpellEffects::play(Figures::kSpellEffect, 3, 4);
  drawBoth();
  clock.advanceMillis(70);
  drawBoth();
  // The logged position is the tile's corner, 3 * 64 and 4 * 64, without the frame's own offset.
  // The second draw, at 70 ms, is already in frame 1 and adds no line.
  EXPECT_EQ(spellLines("drawing at px 192.0,256.0 frame 0 size 8x8 tile 64.0"), 1u);
  EXPECT_EQ(spellLines("drawing at px"), 1u);

  writeDefinitions(doc(fx("id=\"5\" file=\"../pack47/fx47.png\"") + fx("id=\"6\" file=\"fx47.png\"")));
  load();
  log_.sink().clear();
  SpellEffects::play(6, 0, 0);
  for (int i = 0; i < 3; ++i) drawBoth();
  EXPECT_EQ(spellLines("drawing at px"), 0u) << "no m frames";
}

TEST_F(SpellEffectsTest, PlayOnTheReaderThreadWhileDrawing) {
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 300; ++i) SpellEffects::play(Figures::kSpellEffect, i % 7, i % 5);
    done = true;
  });
  int frames = 0;
  // Even if the reader finishes at once, at least ten frames are drawn.
  while (!done || frames < 10) {
    drawBoth();
    clock.advanceMillis(7);
    ++frames;
  }
  reader.join();
  // After the last play the clock moves at most 10 * 7 = 70 ms, well under the 310 ms an effect
  // lasts, so that copy must still be running.
  EXPECT_GT(SpellEffects::runningCount(), 0u);
  clock.advanceMillis(1000);
  drawBoth();
  EXPECT_EQ(SpellEffects::runningCount(), 0u);
}

// Message 36 from the game server reaches the registry through the client's
// dispatch environment.
TEST_F(SpellEffectsTest, AServerSpellEffectMessageStartsTheEffect) {
  ClientGame game;
  GameClient& client = game.getServices().getGameClient();
  test::FakeGameServer server;
  client.connect(server.host(), server.port());
  auto connection = server.waitForConnection();
  ASSERT_NE(connection, nullptr);
  // The payload is the message number in one byte, then the effect id, x and y in two bytes each.
  connection->send(mapgen::payloadOf({mapgen::MessageBytes().u8(36).u16(Figures::kSpellEffect).u16(12).u16(34)}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline uses real time because the socket does. The effect's own clock stands still
  // meanwhile, so an effect that has started cannot run out before the check.
  while (!SpellEffects::hasActiveEffects() && std::chrono::steady_clock::now() < deadline) {
    app_.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(SpellEffects::hasActiveEffects());
  EXPECT_EQ(spellLines("play 1 at 12,34"), 1u);
  client.disconnect();
}

}  // namespace
}  // namespace velmar::test
