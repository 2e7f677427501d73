/*
 * Turns rows of characters into a small world for tests and offers ways to look things up in it.
 * The builder collects origin, rows, kinds and ids first; build then reads them all in one pass,
 * so the order of the setters does not matter. The resulting AsciiWorld is independent of the
 * builder and can be copied into a WorldState or reduced to its monster tiles.
 */
#include "worldmap/AsciiMap.h"

#include <stdexcept>

#include "world/WorldState.h"

namespace velmar::test {

TilePosition AsciiWorld::at(char mark) const {
  auto found = marks.find(mark);
  if (found == marks.end() || found->second.empty()) {
    throw std::out_of_range(std::string("no '") + mark + "' on the map");
  }
  return found->second.front();
}

// Gives the first creature with this letter in reading order. The reference points into creatures
// and dies when that vector grows or goes.
const AsciiCreature& AsciiWorld::creature(char letter) const {
  for (const AsciiCreature& c : creatures) {
    if (c.letter == letter) return c;
  }
  throw std::out_of_range(std::string("no creature '") + letter + "' on the map");
}

std::map<TilePosition, std::vector<int>> AsciiWorld::tileIds() const {
  std::map<TilePosition, std::vector<int>> ids;
  for (const auto& [position, tile] : tiles) {
    std::vector<int32_t> list = tile.getTileIds();
    ids[position] = std::vector<int>(list.begin(), list.end());
  }
  return ids;
}

void AsciiWorld::fill(WorldState& state, int tileSize) const {
  // Replaces tiles at the same positions and leaves the state's other tiles in place.
  for (const auto& [position, tile] : tiles) state.tileMap().insert_or_assign(position, tile);
  for (const AsciiCreature& c : creatures) {
    state.addCreature(c.id, c.position, 2, std::string(1, c.letter), c.kind, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                      tileSize);
  }
}

AsciiMapBuilder::AsciiMapBuilder() {
  kinds_['M'] = 2;
  kinds_['K'] = 4;
  kinds_['N'] = 3;
  kinds_['P'] = 1;
}

AsciiMapBuilder& AsciiMapBuilder::origin(int32_t x, int32_t y, int32_t floor) {
  x_ = x;
  y_ = y;
  floor_ = floor;
  return *this;
}

AsciiMapBuilder& AsciiMapBuilder::rows(std::vector<std::string> rows) {
  rows_ = std::move(rows);
  return *this;
}

AsciiMapBuilder& AsciiMapBuilder::creature(char letter, int kind) {
  kinds_[letter] = kind;
  return *this;
}

AsciiMapBuilder& AsciiMapBuilder::creatureId(char letter, int32_t id) {
  ids_[letter] = id;
  return *this;
}

AsciiWorld AsciiMapBuilder::build() const {
  AsciiWorld world;
  world.flags.define(kGround).define(kWall, {.up = true}).define(kUsable, {.sh = true}).define(kFo, {.fo = true});
  int32_t nextId = 1;
  for (size_t row = 0; row < rows_.size(); ++row) {
    const std::string& line = rows_[row];
    for (size_t col = 0; col < line.size(); ++col) {
      char c = line[col];
      // A blank takes up a column but leaves neither tile nor mark, so at(' ') throws.
      if (c == ' ') continue;
      // With the default origin, row 1 and column 2 give (102, 101, 7).
      TilePosition position(x_ + static_cast<int32_t>(col), y_ + static_cast<int32_t>(row), floor_);
      MapTile tile(position.getX(), position.getY(), position.getFloor());
      switch (c) {
        case '?':
          tile.addTileId(kUnknownGround);
          break;
        case '#':
          tile.addTileId(kGround);
          tile.addTileId(kWall);
          break;
        case 'U':
          tile.addTileId(kGround);
          tile.addTileId(kUsable);
          break;
        case 'F':
          tile.addTileId(kGround);
          tile.addTileId(kFo);
          break;
        default:
          tile.addTileId(kGround);
          break;
      }
      world.tiles.insert_or_assign(position, tile);
      world.marks[c].push_back(position);
      // Looked up whatever the switch chose, so a kind given to '#' places a creature on a wall
      // tile.
      auto kind = kinds_.find(c);
      if (kind == kinds_.end()) continue;
      auto id = ids_.find(c);
      // nextId advances just for creatures without a given id. With an id set for 'N', "MNM"
      // numbers the two monsters 1 and 2, so given ids should lie outside that run.
      world.creatures.push_back({c, id != ids_.end() ? id->second : nextId++, kind->second, position});
    }
  }
  return world;
}

std::vector<std::string> AsciiMapBuilder::serpentine(int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '#'));
  bool gapRight = true;
  for (int row = 1; row + 1 < height; ++row) {
    std::string& line = rows[static_cast<size_t>(row)];
    // For 5 x 5, rows 1 and 3 become "#...#" and row 2 "###.#", with its gap at column 3; a
    // further even row would open at column 1.
    if (row % 2 == 1) {
      // An even row gets a gap just if a corridor follows. At height 6, row 4 fails 4 + 2 < 6 and
      // stays solid, as row 5 is the outer wall.
      for (int col = 1; col + 1 < width; ++col) line[static_cast<size_t>(col)] = '.';
    } else if (row + 2 < height) {
      line[static_cast<size_t>(gapRight ? width - 2 : 1)] = '.';
      gapRight = !gapRight;
    }
  }
  return rows;
}

// Copies the positions once; monsters that move later must be followed with add and remove.
MonsterTiles::MonsterTiles(const AsciiWorld& world) {
  for (const AsciiCreature& c : world.creatures) {
    if (c.kind == 2 || c.kind == 4) tiles_.insert(c.position);
  }
}

}  // namespace velmar::test
