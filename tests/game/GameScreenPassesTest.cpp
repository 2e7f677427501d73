/*
 * Checks the order in which creatures are drawn and which one on a shared tile gets the stack
 * marker. Both depend on arrival times: among settled creatures on one tile the earliest is drawn
 * last and so ends on top.
 */
#include <algorithm>
#include <vector>

#include "GameScreenTestSupport.h"
#include "world/CreatureSortEntry.h"

namespace velmar::gametest {
namespace {

class Passes : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    make();
    screen->resize(1440, 900);
  }
};

TEST_F(Passes, TheScreensTwoOrdersOfTheCreaturePass) {
  // creature, arrival, pixelX, pixelY, id
  const std::vector<CreatureSortEntry> entries = {
      {nullptr, 1000, 64, 128, 4}, {nullptr, 2000, 64, 128, 3}, {nullptr, 1000, 0, 128, 2},
      {nullptr, 500, 64, 64, 1},   {nullptr, 2000, 64, 128, 5},
  };
  struct Case {
    const char* name;
    bool settled;
    std::vector<int> ids;
  } cases[] = {
      // North before south, west before east, then the id.
      {"moving", false, {1, 2, 3, 4, 5}},
      // On a shared tile the later arrival first, so the first stands on top.
      {"settled", true, {1, 2, 3, 5, 4}},
  };
  for (const Case& k : cases) {
    std::vector<const CreatureSortEntry*> list;
    for (const CreatureSortEntry& entry : entries) list.push_back(&entry);
    if (k.settled) {
      // At (64, 128), ids 3 and 5 arrived at 2000 and id 4 at 1000: 3 and 5 come first, ordered by
      // id, and 4 is last.
      std::sort(list.begin(), list.end(), GameScreen::SETTLED_ORDER);
    } else {
      std::sort(list.begin(), list.end(), GameScreen::MOVING_ORDER);
    }
    std::vector<int> ids;
    for (const CreatureSortEntry* entry : list) ids.push_back(entry->creatureId);
    EXPECT_EQ(ids, k.ids) << k.name;
  }
}

TEST_F(Passes, DrawCreaturesMarksTheFirstToArriveOnACrowdedTile) {
  fromReader([&] {
    appear(3, 1, 1);
    appear(4, 1, 1);
  });
  const int64_t now = clock.nanoTime() / 1'000'000;
  // Both creatures appear together, so their times are set by hand: 4 arrived a second before 3
  // and is the one to be marked.
  screen->world().arrivalTimes()[3] = now - 1000;
  screen->world().arrivalTimes()[4] = now - 2000;
  batch->begin();
  screen->drawCreatures(0.016f);
  batch->end();
  EXPECT_TRUE(creature(4)->hasStackMarker());
  EXPECT_FALSE(creature(3)->hasStackMarker());
}

}  // namespace
}  // namespace velmar::gametest
