/*
 * Decodes the bit-packed map messages into tiles and keeps viewTiles_ in step with what the player
 * sees. Each tile is a run of codes: a walk through the dictionary's code tree gives a rank, the
 * dictionary turns the rank into a tile id, and a zero ends the tile. A full window resets the
 * dictionary and replaces the view; a shift strip carries on from the dictionary's present state,
 * adds one row or column and erases the opposite one. Messages therefore have to be decoded in the
 * order they arrived.
 */
#include "net/map/MapStreamDecoder.h"

#include <charconv>
#include <iostream>
#include <string>
#include <utility>

#include "assets/MapStreamError.h"
#include "assets/TileDictionary.h"
#include "net/wire/BitReader.h"
#include "net/wire/PacketReader.h"

namespace velmar {

namespace {

[[noreturn]] void outsideTree(size_t node) {
  throw MapStreamError("map code outside the tree: node " + std::to_string(node));
}

inline int walkTree(BitReader& bits, const int16_t* tree, size_t size) {
  size_t badNode = 0;
  const int rank = bits.readCode(tree, size, badNode);
  // A rank is never negative. -1 means the walk left the tree at badNode; the other negative
  // results are reported as a cycle.
  if (rank >= 0) return rank;
  if (rank == -1) outsideTree(badNode);
  throw MapStreamError("map code tree has a cycle");
}

void appendNumber(std::string& out, int value) {
  // Sixteen characters hold any 32-bit int, whose longest form, -2147483648, takes 11, so the
  // conversion result needs no check.
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Throws when the strip's opcode is not a step.
void stripCells(int opcode, int w, int h, int& fromCol, int& toCol, int& fromRow, int& toRow) {
  // Cells are relative to the view and both ends are included. For a view of 18 by 14, 101 is row
  // 0 with columns 0 to 17, and 102 is column 17 with rows 0 to 13.
  switch (opcode) {
    case 101: fromCol = 0; toCol = w - 1; fromRow = toRow = 0; break;
    case 102: fromCol = toCol = w - 1; fromRow = 0; toRow = h - 1; break;
    case 103: fromCol = 0; toCol = w - 1; fromRow = toRow = h - 1; break;
    case 104: fromCol = toCol = 0; fromRow = 0; toRow = h - 1; break;
    default: throw MapStreamError("Unknown direction: " + std::to_string(opcode));
  }
}

}  // namespace

MapStreamDecoder::MapStreamDecoder(DictionarySource catalogue) : catalogue_(std::move(catalogue)) {}

void MapStreamDecoder::setDictionarySource(DictionarySource catalogue) { catalogue_ = std::move(catalogue); }

// Fetches the dictionary on first use and keeps it, so the source is asked again only while there
// is none. One with too few symbols is kept as well and throws on each call until
// resetAndForgetDictionary drops it.
TileDictionary& MapStreamDecoder::requireTileDictionary() {
  if (!dictionary_ && catalogue_) dictionary_ = catalogue_();
  if (!dictionary_) throw MapStreamError(kNoDictionary);
  if (!dictionary_->isLoaded()) {
    throw MapStreamError("Map dictionary has " + std::to_string(dictionary_->declaredCount()) + " symbols, at least " +
                         std::to_string(TileDictionary::kMinSymbols) + " are needed");
  }
  return *dictionary_;
}

int MapStreamDecoder::decodeSymbol(BitReader& bits, const std::vector<int16_t>& tree) {
  return walkTree(bits, tree.data(), tree.size());
}

void MapStreamDecoder::decodeIds(BitReader& bits, TileDictionary& dictionary, MapTile& tile) {
  const std::vector<int16_t>& tree = dictionary.getCodeTree();
  const int16_t* nodes = tree.data();
  const size_t size = tree.size();
  for (;;) {
    const int value = dictionary.takeSymbol(walkTree(bits, nodes, size));
    if (value == 0) return;
    // Ids beyond the limit are decoded but not stored. Stopping early would leave the rest of this
    // tile's codes to be read as the next tile.
    if (tile.idCount() < kMaxTileIds) tile.addTileId(value);
  }
}

MapTile MapStreamDecoder::decodeTile(BitReader& bits, int col, int row) {
  MapTile tile(col, row, 0);
  decodeIds(bits, requireTileDictionary(), tile);
  return tile;
}

MapTile MapStreamDecoder::decodeTile(BitReader& bits, int col, int row, int& count) {
  MapTile tile = decodeTile(bits, col, row);
  count = static_cast<int>(tile.idCount());
  return tile;
}

void MapStreamDecoder::flushStackedTiles() {
  if (stackedLines_.empty()) return;
  if (std::cout.good()) std::cout.write(stackedLines_.data(), static_cast<std::streamsize>(stackedLines_.size()));
  stackedLines_.clear();
}

// Decodes a whole view row by row, with columns running fastest. A missing or unusable dictionary
// throws before the old view is cleared; a failure later on keeps the tiles that were complete.
MapWindow MapStreamDecoder::decodeWindow(PacketReader& reader, const ViewGeometry& view) {
  TileDictionary& dictionary = requireTileDictionary();
  dictionary.reset();
  BitReader bits(reader);
  viewTiles_.clear();
  viewTiles_.reshape(view.width, view.height);
  MapWindow window(view.cell(0, 0), view.width, view.height);
  const bool report = std::cout.good();
  // Lines of the tiles decoded before a failure are printed too.
  struct Flush {
    MapStreamDecoder& decoder;
    ~Flush() { decoder.flushStackedTiles(); }
  } flush{*this};
  const int minX = window.origin().getX();
  const int minY = window.origin().getY();
  try {
    for (int row = 0; row < view.height; ++row) {
      for (int col = 0; col < view.width; ++col) {
        MapTile& tile = window.append(col, row);
        decodeIds(bits, dictionary, tile);
        if (report && tile.idCount() >= 2) {
          stackedLines_ += "[MULTI] ";
          appendNumber(stackedLines_, minX + col);
          stackedLines_ += ',';
          appendNumber(stackedLines_, minY + row);
          stackedLines_ += " = [";
          for (size_t i = 0; i < tile.idCount(); ++i) {
            if (i) stackedLines_ += ", ";
            appendNumber(stackedLines_, tile.idAt(i));
          }
          stackedLines_ += "]\n";
        }
      }
    }
  } catch (...) {
    // The view map keeps the tiles decoded before the one that failed.
    window.dropLast();
    viewTiles_.replace(window);
    throw;
  }
  // The codes can end in the middle of a byte; whatever is read next from the packet starts at a
  // whole one.
  bits.alignToByte();
  viewTiles_.replace(window);
  return window;
}

MapWindow MapStreamDecoder::applyMapShift(PacketReader& reader, int opcode, const ViewGeometry& view) {
  const int w = view.width;
  const int h = view.height;
  int fromCol = 0, toCol = 0, fromRow = 0, toRow = 0;
  // An unknown opcode throws here, before the view or the reader is touched.
  stripCells(opcode, w, h, fromCol, toCol, fromRow, toRow);
  viewTiles_.reshape(w, h);
  BitReader bits(reader);
  MapWindow strip(view.cell(fromCol, fromRow), toCol - fromCol + 1, toRow - fromRow + 1);
  TileDictionary* dictionary = nullptr;  // an empty strip needs none
  for (int row = fromRow; row <= toRow; ++row) {
    for (int col = fromCol; col <= toCol; ++col) {
      if (dictionary == nullptr) dictionary = &requireTileDictionary();
      MapTile& tile = strip.append(col, row);
      decodeIds(bits, *dictionary, tile);
      // Stored tile by tile, so a strip that fails part way leaves its earlier tiles in the view
      // and the opposite edge not yet erased.
      viewTiles_.put(view.cell(col, row), tile);
    }
  }
  bits.alignToByte();
  const int floor = view.player.getFloor();
  switch (opcode) {
    case 101:
      // The new row came in at the top, so the row just below the view has dropped out: with y
      // from 14 to 27 visible, y = 28 is erased. The other cases mirror this for their own edge.
      for (int x = view.minX(); x <= view.maxX(); ++x) viewTiles_.erase(TilePosition(x, view.maxY() + 1, floor));
      break;
    case 102:
      for (int y = view.minY(); y <= view.maxY(); ++y) viewTiles_.erase(TilePosition(view.minX() - 1, y, floor));
      break;
    case 103:
      for (int x = view.minX(); x <= view.maxX(); ++x) viewTiles_.erase(TilePosition(x, view.minY() - 1, floor));
      break;
    default:
      for (int y = view.minY(); y <= view.maxY(); ++y) viewTiles_.erase(TilePosition(view.maxX() + 1, y, floor));
      break;
  }
  // Erasing one edge does not reach tiles left elsewhere, such as on another floor. Once more than
  // two views' worth are held, 504 for 18 by 14, everything outside the current view goes.
  // Negative sizes count as 0, since the cast to size_t would make them huge.
  if (viewTiles_.size() > 2 * static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0)) {
    viewTiles_.keepOnly(view.minX(), view.maxX(), view.minY(), view.maxY(), floor);
  }
  return strip;
}

std::vector<int> MapStreamDecoder::decodeSingleTile(PacketReader& reader) {
  BitReader bits(reader);
  MapTile tile = decodeTile(bits, 0, 0);
  bits.alignToByte();
  std::vector<int> ids = tile.getTileIds();
  // Keeps the low 16 bits, so an id of -1 comes out as 65535.
  for (int& id : ids) id &= 0xFFFF;
  return ids;
}

// The codes have to be decoded to find where the list ends. The ids are thrown away, but their
// symbols still pass through the dictionary as for any other tile.
void MapStreamDecoder::skipSymbolList(PacketReader& reader) {
  BitReader bits(reader);
  decodeTile(bits, 0, 0);
  bits.alignToByte();
}

void MapStreamDecoder::resetRanking() {
  if (dictionary_) dictionary_->reset();
}

void MapStreamDecoder::resetAndForgetDictionary() {
  // The dictionary is shared, so it is reset for other holders as well as released here. The next
  // decode asks the source for one again.
  std::shared_ptr<TileDictionary> dictionary = std::move(dictionary_);
  dictionary_.reset();
  if (dictionary) dictionary->reset();
}

}  // namespace velmar
