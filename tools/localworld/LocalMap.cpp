/*
 * Turns rows of characters into a map in world coordinates and answers which sprites lie on a
 * tile, where a walker may stand and where special tiles such as the signpost are. These questions
 * go through cell(), which takes off the origin and gives '\0' where there is no character, so
 * bounds are checked in one place. tileAt() picks the sprites, with waterAt() adding the shores,
 * and spriteIds() runs tileAt() over the whole map to collect the ids in use. Rows, origin and
 * size are set by the constructor and only read afterwards.
 */
#include "LocalMap.h"

#include <algorithm>
#include <cstring>

#include "Canvas.h"
#include "WorldArtIds.h"

namespace velmar::localworld {

namespace {
namespace ground = worldart::ground;
using worldart::id;

// Where nothing may stand.
constexpr const char* kBlocking = "#~SDBTb-|LC";
}  // namespace

// Height is read from the member rows_, not from the parameter, which has been moved from by then;
// this needs rows_ to stay declared before height_.
LocalMap::LocalMap(std::vector<std::string> rows, int originX, int originY)
    : rows_(std::move(rows)), originX_(originX), originY_(originY), height_(static_cast<int>(rows_.size())) {
  width_ = 0;
  // Rows may differ in length: the longest sets the width, and cell() treats the missing end of a
  // shorter row as outside.
  for (const auto& row : rows_) width_ = std::max(width_, static_cast<int>(row.size()));
}

LocalMap LocalMap::standard() {
  // A walled meadow with ponds, a cross of paths and three huts with
  // doors; the player starts on the crossing.
  std::vector<std::string> rows{
      "########################################",
      "#TT....*.......T....=.....%......T..TT.#",
      "#T.~~~~s............=..........b......T#",
      "#.s~~~~~s.....*.....=.....T............#",
      "#..s~~~s.........L..=..L.........*.....#",
      "#....#####..........O.......sss......b.#",
      "#*...#fff#..........=.......s~~~s......#",
      "#....#fDf#..........=...%...s~~~s..T...#",
      "#....#fff#.-----....=........sss.......#",
      "#b...##d##..........=..................#",
      "#===================+=S================#",
      "#.....%.............=........###d##..T.#",
      "#T..................=........#ffff#....#",
      "#..#####d#..........=....*...#fBff#....#",
      "#..#fffff#..........=........#ffff#....#",
      "#..#fffff#...b......=........######..*.#",
      "#..#fffff#....C.....=..........s~~s....#",
      "#..#######..........=.....%....s~~s..T.#",
      "#.T....*....T.......=..........ssss....#",
      "#TT.........%.........T.........*...TTT#",
      "########################################",
  };
  // The crossing '+' is column 20 of row 10, so it lies at world (100, 100). LocalNpc and
  // LocalTradePartner hold fixed world positions, which do not follow if this origin changes.
  return LocalMap(std::move(rows), 80, 90);
}

char LocalMap::cell(int x, int y) const {
  int column = x - originX_;
  int row = y - originY_;
  if (row < 0 || row >= height_ || column < 0) return '\0';
  const std::string& line = rows_[static_cast<size_t>(row)];
  if (column >= static_cast<int>(line.size())) return '\0';
  return line[static_cast<size_t>(column)];
}

int LocalMap::grassId(int x, int y) {
  // Mostly the plain grass, the other variants scattered.
  const uint32_t n = worldart::Canvas::noise(x, y, 7) % 10;
  // Values 0 to 6 give the plain grass, since 6 yields offset 0 as well; 7, 8 and 9 give offsets
  // 1, 2 and 3, wrapped by the number of variants.
  return id(ground::kGrass + (n < 6 ? 0 : static_cast<int>(n - 6) % ground::kGrassVariants));
}
int LocalMap::pathId() { return id(ground::kPath); }
int LocalMap::wallId() { return id(ground::kWall); }
int LocalMap::waterId() { return id(ground::kWater); }
int LocalMap::floorId() { return id(ground::kFloor); }
int LocalMap::signpostId() { return id(ground::kSignpost); }
int LocalMap::shopMarkId() { return id(ground::kTailorsMark); }

bool LocalMap::isSignpost(int x, int y) const { return cell(x, y) == 'S'; }
bool LocalMap::isDepotChest(int x, int y) const { return cell(x, y) == 'D'; }
bool LocalMap::isWorkbench(int x, int y) const { return cell(x, y) == 'B'; }
bool LocalMap::isOutfitShop(int x, int y) const { return cell(x, y) == 'O'; }

std::vector<int> LocalMap::waterAt(int x, int y) const {
  // A sandy edge on each side where the land begins.
  std::vector<int> ids{waterId()};
  // A position outside the map is not land, so water at the map's edge gets no shore there.
  // Example: the pond tile at (83, 92) has grass to the north and west and water to the east and
  // south, so it gets the water, north shore and west shore sprites.
  auto land = [&](int nx, int ny) {
    const char c = cell(nx, ny);
    return c != '\0' && c != '~';
  };
  if (land(x, y - 1)) ids.push_back(id(ground::kShoreNorth));
  if (land(x + 1, y)) ids.push_back(id(ground::kShoreEast));
  if (land(x, y + 1)) ids.push_back(id(ground::kShoreSouth));
  if (land(x - 1, y)) ids.push_back(id(ground::kShoreWest));
  return ids;
}

std::vector<int> LocalMap::tileAt(int x, int y) const {
  const int grass = grassId(x, y);
  switch (cell(x, y)) {
    case '\0': return {};
    case '#': return {wallId()};
    case '~': return waterAt(x, y);
    case '=':
    case '+': return {pathId()};
    case 'S': return {pathId(), signpostId()};
    case 'O': return {pathId(), shopMarkId()};  // a usable mark: stepping on it enters the shop
    case 's': return {id(ground::kSand)};
    case 'f': return {floorId()};
    case 'd': return {id(ground::kDoor)};
    case 'D': return {floorId(), id(ground::kChest)};
    case 'B': return {floorId(), id(ground::kWorkbench)};
    case 'T': return {grass, id(ground::kTree)};
    case 'b': return {grass, id(ground::kBush)};
    case '*': return {grass, id(ground::kFlowers)};
    case '%': return {grass, id(ground::kFlowersBlue)};
    case '-': return {grass, id(ground::kFenceAcross)};
    case '|': return {grass, id(ground::kFenceAlong)};
    case 'L': return {grass, id(ground::kLamp)};
    case 'C': return {grass, id(ground::kFire)};
    default: return {grass};
  }
}

bool LocalMap::isWalkable(int x, int y) const {
  const char c = cell(x, y);
  // strchr also matches the string's closing '\0', so the outside is ruled out by name first.
  // Doors, sand, floors, flowers and the 'O' mark are missing from kBlocking and can be stepped
  // on.
  return c != '\0' && std::strchr(kBlocking, c) == nullptr;
}

std::vector<int> LocalMap::spriteIds() const {
  std::vector<int> ids;
  for (int y = originY_; y < originY_ + height_; ++y) {
    for (int x = originX_; x < originX_ + width_; ++x) {
      for (int sprite : tileAt(x, y)) ids.push_back(sprite);
    }
  }
  // unique() drops only neighbouring repeats, so the ids must be sorted first. LocalWorld builds
  // its dictionary symbols from this list.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace velmar::localworld
