/*
 * Drives a flock of sheep through scripted turns and compares the steps it reports with a table.
 * Each case sets the starting sheep, and each turn supplies the tiles that others hold, which the
 * flock asks about through a callback. One flock lives through all turns of a case, so every
 * expected step depends on where the earlier turns left the sheep.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LocalFlock.h"

namespace velmar::localworld {
namespace {

using Tile = std::pair<int, int>;
using Steps = std::vector<std::pair<int, int>>;
constexpr int kRight = LocalFlock::kStepRight;
constexpr int kLeft = LocalFlock::kStepLeft;

// Each turn names the tiles held by others (the player, townsfolk, walls)
// during it and the steps the flock then takes.
struct Turn {
  std::set<Tile> taken;
  Steps steps;
};

struct Case {
  const char* name;
  std::vector<LocalFlock::Sheep> sheep;
  std::vector<Turn> turns;
};

// A sheep is given as id, x, y. In the last case sheep 2 at x 10 is blocked by sheep 3 at 11,
// which moves to 12; next turn sheep 2 takes 11, so sheep 3 cannot return until sheep 2 has gone
// home.
const Case kCases[] = {
    {"on open grass each sheep paces east and back",
     {{2, 10, 5}, {3, 20, 8}},
     {{{}, {{2, kRight}, {3, kRight}}}, {{}, {{2, kLeft}, {3, kLeft}}}, {{}, {{2, kRight}, {3, kRight}}}}},
    {"the player east of a sheep holds it at home until he leaves",
     {{2, 10, 5}, {3, 20, 8}},
     {{{{11, 5}}, {{3, kRight}}}, {{{11, 5}}, {{3, kLeft}}}, {{}, {{2, kRight}, {3, kRight}}}}},
    {"the player on its home tile holds a sheep in the east",
     {{2, 10, 5}},
     {{{}, {{2, kRight}}}, {{{10, 5}}, {}}, {{{10, 5}}, {}}, {{}, {{2, kLeft}}}}},
    {"sheep side by side never share a tile",
     {{2, 10, 5}, {3, 11, 5}},
     // The first waits for the second to move on, then follows it east and back.
     {{{}, {{3, kRight}}}, {{}, {{2, kRight}}}, {{}, {{2, kLeft}, {3, kLeft}}}, {{}, {{3, kRight}}}}},
};

class LocalFlockTest : public testing::TestWithParam<Case> {};

TEST_P(LocalFlockTest, SheepStepOnlyOntoTilesNobodyHolds) {
  const Case& c = GetParam();
  LocalFlock flock(c.sheep);
  for (size_t turn = 0; turn < c.turns.size(); ++turn) {
    const Turn& t = c.turns[turn];
    Steps steps = flock.pace([&t](int x, int y) { return t.taken.count({x, y}) != 0; });
    EXPECT_EQ(steps, t.steps) << "turn " << turn;
    // Checks positions apart from the reported steps, so a sheep left on a held tile fails even
    // when the step list matches.
    for (const Tile& tile : t.taken) {
      EXPECT_EQ(flock.sheepAt(tile.first, tile.second), 0) << "turn " << turn << ": a sheep on " << tile.first << ","
                                                           << tile.second;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, LocalFlockTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Test names may not contain spaces, so only letters and digits are
                           // kept; case names must still differ after that.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
}  // namespace velmar::localworld
