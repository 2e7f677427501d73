#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmar::localworld {

// The local world's one floor: a small fixed map drawn from the generated
// statics (grounds, walls, water, paths), in world coordinates.
class LocalMap {
 public:
  static constexpr int kFloor = 7;
  // The generated pack whose outfits and items the world's creatures and
  // menu rows show.
  static constexpr int kOutfitPack = 10;
  // Sprites in each section of a generated pack: its items are ids
  // pack * 256 + 0..kSpritesPerSection-1 and nothing else.
  static constexpr int kSpritesPerSection = 8;

  // The map drawn by rows of characters: '#' wall, '~' water, '.' grass,
  // '=' path, 'S' a signpost on the path, 'D' the depot chest, 'B' the
  // workbench, 'O' the tailor's mark on the path, anything else grass. originX/originY is the world position of
  // the first character.
  LocalMap(std::vector<std::string> rows, int originX, int originY, int pack);
  // The map every local world serves.
  static LocalMap standard(int pack);

  int originX() const { return originX_; }
  int originY() const { return originY_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int floor() const { return kFloor; }

  // Sprite ids of the tile at a world position, bottom first; outside the
  // map an empty tile.
  std::vector<int> tileAt(int x, int y) const;
  // True where a walker may stand: inside the map and on no wall or water.
  bool isWalkable(int x, int y) const;
  // Every sprite id the map uses, sorted, without repeats.
  std::vector<int> spriteIds() const;

  // The ground sprites, as packs number them.
  int grassId() const;
  int pathId() const;
  int wallId() const;
  int waterId() const;
  int signpostId() const;
  // The tailor's mark: a usable sprite on the path.
  int shopMarkId() const;
  // The signpost that answers a look with a menu.
  bool isSignpost(int x, int y) const;
  bool isDepotChest(int x, int y) const;
  bool isWorkbench(int x, int y) const;
  bool isOutfitShop(int x, int y) const;

 private:
  char cell(int x, int y) const;

  std::vector<std::string> rows_;
  int originX_;
  int originY_;
  int width_;
  int height_;
  int pack_;
};

}  // namespace velmar::localworld
