#include "LocalMap.h"

#include <algorithm>

namespace velmar::localworld {

namespace {
// Statics of a generated pack: every third sprite blocks (up="1"), so 0 and
// 3 and 6 are the blocking ones; 1, 2 and 4 are plain grounds, and every
// fifth from 4 on is usable (sh="1"), which a client may step onto to enter.
constexpr int kGrass = 1;
constexpr int kPath = 2;
constexpr int kWall = 3;
constexpr int kWater = 6;
constexpr int kSignpost = 0;
constexpr int kShopMark = 4;
}  // namespace

LocalMap::LocalMap(std::vector<std::string> rows, int originX, int originY, int pack)
    : rows_(std::move(rows)), originX_(originX), originY_(originY), height_(static_cast<int>(rows_.size())), pack_(pack) {
  width_ = 0;
  for (const auto& row : rows_) width_ = std::max(width_, static_cast<int>(row.size()));
}

LocalMap LocalMap::standard(int pack) {
  // A walled meadow with a pond, a cross of paths and a few huts; the
  // player starts on the crossing.
  std::vector<std::string> rows{
      "########################################",
      "#......................................#",
      "#..~~~~.............=.............###..#",
      "#..~~~~~............=.............#.#..#",
      "#...~~~.............=..................#",
      "#...................O..................#",
      "#.....###...........=........~~~.......#",
      "#.....#D#...........=........~~~.......#",
      "#...................=..................#",
      "#...................=..................#",
      "#===================+=S================#",
      "#...................=..................#",
      "#...................=.........####.....#",
      "#.......~~..........=.........#B.#.....#",
      "#.......~~..........=..................#",
      "#...................=..................#",
      "#....####...........=..........~~......#",
      "#....#..#...........=..........~~......#",
      "#...................=..................#",
      "#......................................#",
      "########################################",
  };
  return LocalMap(std::move(rows), 80, 90, pack);
}

char LocalMap::cell(int x, int y) const {
  int column = x - originX_;
  int row = y - originY_;
  if (row < 0 || row >= height_ || column < 0) return '\0';
  const std::string& line = rows_[static_cast<size_t>(row)];
  if (column >= static_cast<int>(line.size())) return '\0';
  return line[static_cast<size_t>(column)];
}

int LocalMap::grassId() const { return pack_ * 256 + kGrass; }
int LocalMap::pathId() const { return pack_ * 256 + kPath; }
int LocalMap::wallId() const { return pack_ * 256 + kWall; }
int LocalMap::waterId() const { return pack_ * 256 + kWater; }
int LocalMap::signpostId() const { return pack_ * 256 + kSignpost; }
int LocalMap::shopMarkId() const { return pack_ * 256 + kShopMark; }

bool LocalMap::isSignpost(int x, int y) const { return cell(x, y) == 'S'; }
bool LocalMap::isDepotChest(int x, int y) const { return cell(x, y) == 'D'; }
bool LocalMap::isWorkbench(int x, int y) const { return cell(x, y) == 'B'; }
bool LocalMap::isOutfitShop(int x, int y) const { return cell(x, y) == 'O'; }

std::vector<int> LocalMap::tileAt(int x, int y) const {
  switch (cell(x, y)) {
    case '\0': return {};
    case '#': return {grassId(), wallId()};
    case 'S': return {grassId(), pathId(), signpostId()};
    case 'D':
    case 'B': return {grassId(), signpostId()};  // the depot chest and the workbench
    case 'O': return {grassId(), pathId(), shopMarkId()};  // a usable mark: stepping on it enters the shop
    case '~': return {waterId()};
    case '=':
    case '+': return {grassId(), pathId()};
    default: return {grassId()};
  }
}

bool LocalMap::isWalkable(int x, int y) const {
  char c = cell(x, y);
  return c != '\0' && c != '#' && c != '~' && c != 'S' && c != 'D' && c != 'B';
}

std::vector<int> LocalMap::spriteIds() const {
  std::vector<int> ids{grassId(), pathId(), wallId(), waterId(), signpostId(), shopMarkId()};
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace velmar::localworld
