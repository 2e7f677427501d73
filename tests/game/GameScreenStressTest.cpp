/*
 * Plays one fixed random script of listener calls against a game screen twice: first from a second
 * thread while the test thread runs frames and renders, then from the test thread alone with no
 * frame until the script is over. Both runs finish with the same two frames and are flattened to
 * text by describe, and the two texts must be equal. The script is built before either run, so
 * both issue the same calls in the same order. Known effects of frame timing are kept out of the
 * script or filtered from the text.
 */
#include <algorithm>
#include <atomic>
#include <random>
#include <sstream>

#include "GameScreenTestSupport.h"

namespace velmar::gametest {
namespace {

using Call = std::function<void(GameScreen&)>;

// Each tile gets one id that grows by one per column and per row, so a window laid down at the
// wrong offset changes the compared ids: with ground 10, a 3 x 2 window holds 10, 11, 12 over 11,
// 12, 13.
MapWindow strip(int originX, int originY, int width, int height, int ground) {
  MapWindow w(TilePosition(originX, originY, 7), width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) w.append(col, row).addTileId(ground + col + row);
  }
  return w;
}

// A long random script of listener calls over a few creature ids.
std::vector<Call> randomScript(uint32_t seed, int length) {
  // A seed fixes the engine's numbers, but how uniform_int_distribution maps them is up to the
  // standard library, so a seed gives the same script only with the same library.
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<Call> script;
  for (int i = 0; i < length; ++i) {
    // All random draws happen while the script is built, and the lambdas copy the results, so
    // replaying a call draws nothing. Eight ids keep the calls meeting the same creatures, present
    // or not. As a view cell, a also runs outside the 29 x 21 = 609 cells, below 0 and above 608.
    const int id = pick(1, 8), a = pick(-5, 700), b = pick(0, 30);
    switch (pick(0, 19)) {
      case 0: script.push_back([=](GameScreen& s) {
          s.onCreatureAppeared(id, a, b % 5, std::string("C").append(std::to_string(id)), 2, 100 + b, b, 1, 2, 3, 4, 5,
                               6, 7, 8, 9, b, 0);
        });
        break;
      case 1: script.push_back([=](GameScreen& s) { s.onCreatureStep(id, b % 6); }); break;
      case 2: script.push_back([=](GameScreen& s) { s.onCreaturePlaced(id, a, static_cast<int8_t>(b % 4)); }); break;
      case 3: script.push_back([=](GameScreen& s) { s.onCreatureRemoved(id); }); break;
      case 4: script.push_back([=](GameScreen& s) { s.onCreatureFacing(id, b % 5); }); break;
      case 5: script.push_back([=](GameScreen& s) { s.onCreatureSpeech(id, "say " + std::to_string(a)); }); break;
      case 6: script.push_back([=](GameScreen& s) { s.onCreatureStepDuration(id, a); }); break;
      case 7: script.push_back([=](GameScreen& s) { s.onCreatureLevel(id, a); }); break;
      // Ids 3 and 6 become 0 here, an id that no appear call in this script uses.
      case 8: script.push_back([=](GameScreen& s) { s.onCreatureAura(id % 3, a); }); break;
      case 9: script.push_back([=](GameScreen& s) { s.onCreatureBars(id, a, b); }); break;
      case 10: script.push_back([=](GameScreen& s) { s.onSlot(b % 20, a, 1); }); break;
      case 11: script.push_back([=](GameScreen& s) { s.onGroundItemSet(a, b, b % 3); }); break;
      case 12: script.push_back([=](GameScreen& s) { s.onGroundItemRemoved(a); }); break;
      case 13: script.push_back([=](GameScreen& s) { s.onHealthPair(a, b); }); break;
      case 14: script.push_back([=](GameScreen& s) { s.onChannelChat(b % 2 ? "[Party] P" : "Q", "m"); }); break;
      // Strips only, inside the area pruning keeps: how windows group into
      // applies depends on timing, which the result must not.
      case 15: script.push_back([=](GameScreen& s) { s.onMapReplaced(strip(86 + b, 90, 1, 21, a)); }); break;
      // These blocks cover rows 95 and 96 and columns 86 to 107 (86 + 19 + 2), which the 21-row
      // strips cover too, so the order in which windows are applied can show in the final ids.
      case 16: script.push_back([=](GameScreen& s) { s.onMapReplaced(strip(86 + b % 20, 95, 3, 2, a)); }); break;
      case 17: script.push_back([=](GameScreen& s) { s.onPlayerFacing(b % 4); }); break;
      case 18: script.push_back([=](GameScreen& s) { s.onCreatureAnimation(id, 10 + b % 5); }); break;
      default: script.push_back([=](GameScreen& s) { s.onManaPair(a, b); }); break;
    }
  }
  return script;
}

// A hash map's iteration order can depend on its insertion history, which may differ between the
// runs; sorting the keys makes equal contents print equally. The key type needs operator<.
template <typename Map>
std::vector<typename Map::key_type> sortedKeys(const Map& map) {
  std::vector<typename Map::key_type> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Reads the world's containers directly, so it is called only after the reader has been joined and
// the closing frames have run.
std::string describe(GameScreen& s, const test::RecordingGameUi& hud) {
  std::ostringstream out;
  WorldState& w = s.world();
  // The creatures are printed in their container's own order, so that order is compared as well.
  for (const auto& [id, c] : w.creatures()) {
    out << "c" << id << " " << c->getName() << " " << c->getPosition().getX() << "," << c->getPosition().getY()
        << " " << c->getPixelX() << "," << c->getPixelY() << " a" << c->getCurrentAnimation() << " l"
        << c->getLevel() << " u" << c->getAuraId() << " d" << c->getStepDuration() << " h"
        << c->getHealthFraction() << "\n";
  }
  for (int id : sortedKeys(w.busyUntil())) out << "b" << id << "=" << w.busyUntil().at(id) << "\n";
  for (int id : sortedKeys(w.arrivalTimes())) out << "t" << id << "=" << w.arrivalTimes().at(id) << "\n";
  for (int id : sortedKeys(w.stepDestinations())) out << "d" << id << "=" << w.stepDestinations().at(id).getX() << "\n";
  for (int slot : w.slotItemIds()) out << slot << ",";
  for (const TilePosition& p : sortedKeys(w.groundItems())) out << "\ng" << p.getX() << "," << p.getY() << "=" << w.groundItems().at(p);
  // The first id is enough to tell the script's windows apart, as strip puts a single id on each
  // tile.
  for (const TilePosition& p : sortedKeys(w.tileMap())) out << "\nm" << p.getX() << "," << p.getY() << "=" << w.tileMap().at(p).getFirstId();
  const PlayerStatus& player = w.player();
  out << "\np" << player.currentHealth << " " << player.maxHealth << " " << player.healthFraction << " "
      << player.maxMana << " " << player.manaFraction << " " << player.playerDead << "\n";
  out << "avatar " << s.avatar().getIdleAnimation() << " " << s.avatar().getAuraId() << " "
      << s.avatar().getSpeakerName() << "\n";
  // HUD lines keep the order they were recorded in, so two runs with the same lines in another
  // order differ.
  for (const std::string& line : hud.lines) {
    // The frames lay the HUD out and decide which creatures are in view,
    // so whether a creature's speech is heard depends on when the last
    // frame ran; the script's other effects are compared.
    if (line.rfind("exploreAroundPlayer", 0) == 0 || line.rfind("relayout", 0) == 0) continue;
    // The script names its creatures C1 to C8, so this prefix drops their speech and keeps lines
    // from the speakers "[Party] P" and "Q".
    if (line.rfind("addLocalChatLine C", 0) == 0) continue;
    out << line << "\n";
  }
  return out.str();
}

class StressTest : public GameScreenTest {};

TEST_F(StressTest, AScriptFromTheReaderWhileFramesRunEndsAsAppliedOnOneThread) {
  settings.setCharacterName("Tester");
  const std::vector<Call> script = randomScript(20261226, 6000);

  make();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (const Call& call : script) call(*screen);
    // Set after the last call, so the frame loop cannot stop while the script still has calls to
    // make.
    done.store(true);
  });
  while (!done.load()) {
    app.frame();
    screen->render(0.016f);
  }
  reader.join();
  // Calls still waiting for a frame when the loop stops are taken in here. The serial run ends
  // with the same two frames, so both descriptions are taken at the same point.
  app.frame();
  app.frame();
  const std::string concurrent = describe(*screen, *hud);

  screen->dispose();
  // A new screen starts with a new world, and hud now points to a new recorder; the first run's
  // text had to be taken before this.
  make();
  for (const Call& call : script) call(*screen);
  app.frame();
  app.frame();
  const std::string serial = describe(*screen, *hud);

  EXPECT_EQ(concurrent, serial);
  // Two empty worlds would also compare equal, so some creature must be left. Dying ones count, as
  // the last calls may have removed the others.
  EXPECT_GT(screen->world().creatures().size() + screen->world().dyingCreatures().size(), 0u);
}

}  // namespace
}  // namespace velmar::gametest
