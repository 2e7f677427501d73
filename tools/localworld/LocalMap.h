#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmar::localworld {

// The local world's one floor: a small fixed map drawn from the generated
// content's grounds and objects, in world coordinates.
class LocalMap {
 public:
  static constexpr int kFloor = 7;

  // The map drawn by rows of characters: '#' stone wall, '~' water, '.'
  // grass, '=' and '+' dirt path, 's' sand, 'f' wooden floor, 'd' a door,
  // 'T' a tree, 'b' a bush, '*' and '%' flowers, '-' and '|' fences, 'L' a
  // lamp, 'C' a campfire, 'S' the signpost on the path, 'D' the depot
  // chest, 'B' the workbench, 'O' the tailor's mark on the path; anything
  // else grass. originX/originY is the world position of the first character.
  LocalMap(std::vector<std::string> rows, int originX, int originY);
  // The map every local world serves.
  static LocalMap standard();

  int originX() const { return originX_; }
  int originY() const { return originY_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int floor() const { return kFloor; }

  // Sprite ids of the tile at a world position, bottom first; outside the
  // map an empty tile.
  std::vector<int> tileAt(int x, int y) const;
  // True where a walker may stand: inside the map and on nothing that blocks.
  bool isWalkable(int x, int y) const;
  // Every sprite id the map uses, sorted, without repeats.
  std::vector<int> spriteIds() const;

  // The sprites, as the content numbers them.
  static int grassId(int x, int y);
  static int pathId();
  static int wallId();
  static int waterId();
  static int floorId();
  static int signpostId();
  // The tailor's mark: a usable sprite on the path.
  static int shopMarkId();
  // The signpost that answers a look with a menu.
  bool isSignpost(int x, int y) const;
  bool isDepotChest(int x, int y) const;
  bool isWorkbench(int x, int y) const;
  bool isOutfitShop(int x, int y) const;

 private:
  char cell(int x, int y) const;
  std::vector<int> waterAt(int x, int y) const;

  std::vector<std::string> rows_;
  int originX_;
  int originY_;
  int width_;
  int height_;
};

}  // namespace velmar::localworld
