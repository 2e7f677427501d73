/*
 * Decodes coded map tiles from a packet into tile maps. A tile is a run of coded ranks ended by
 * symbol 0: a rank comes from walking the code tree bit by bit, is looked up in the dictionary's
 * current ranking and is then promoted, so later codes depend on the ones before them. Messages
 * must therefore be decoded in the order they were coded. A full window restarts the ranking and
 * refills the kept view, while a shift goes on from both.
 */
#include "LegacyMapDecoder.h"

#include <iostream>
#include <string>
#include <utility>

#include "net/BitReader.h"
#include "assets/MapStreamError.h"
#include "net/PacketReader.h"
#include "assets/TileDictionary.h"

namespace velmar {

LegacyMapDecoder::LegacyMapDecoder(DictionarySource catalogue) : catalogue_(std::move(catalogue)) {}

void LegacyMapDecoder::setDictionarySource(DictionarySource catalogue) { catalogue_ = std::move(catalogue); }

// Asks the source the first time a dictionary is needed and then holds the result, so a source set
// later has no effect while one is held.
TileDictionary& LegacyMapDecoder::requireTileDictionary() {
  if (!dictionary_ && catalogue_) dictionary_ = catalogue_();
  if (!dictionary_) throw MapStreamError(kNoDictionary);
  if (!dictionary_->isLoaded()) {
    throw MapStreamError("Map dictionary has " + std::to_string(dictionary_->declaredCount()) + " symbols, at least " +
                         std::to_string(TileDictionary::kMinSymbols) + " are needed");
  }
  return *dictionary_;
}

// The tree is a flat array with two entries per node: node n branches at 2n and 2n + 1. An entry
// of 0 or more is a leaf holding a rank, a negative one is the next node negated. At node 0 a 1
// bit reads entry 1; if that is -3, the next bit picks entry 6 or 7.
int LegacyMapDecoder::decodeSymbol(BitReader& bits, const std::vector<int16_t>& tree) {
  size_t node = 0;
  const size_t size = tree.size();
  // A well-formed tree reaches a leaf within size / 2 steps; a cycle does not.
  for (size_t steps = 0; steps <= size / 2; ++steps) {
    size_t index = 2 * node + static_cast<size_t>(bits.readBit());
    if (index >= size) throw MapStreamError("map code outside the tree: node " + std::to_string(node));
    int entry = tree[index];
    if (entry >= 0) return entry;
    node = static_cast<size_t>(-entry);
  }
  throw MapStreamError("map code tree has a cycle");
}

MapTile LegacyMapDecoder::decodeTile(BitReader& bits, int col, int row) {
  int count = 0;
  return decodeTile(bits, col, row, count);
}

MapTile LegacyMapDecoder::decodeTile(BitReader& bits, int col, int row, int& count) {
  TileDictionary& dictionary = requireTileDictionary();
  const std::vector<int16_t>& tree = dictionary.getCodeTree();
  MapTile tile(col, row, 0);
  count = 0;
  for (;;) {
    int rank = decodeSymbol(bits, tree);
    // Look up before promoting, since the promotion changes which symbol sits at this rank. The
    // terminator is promoted too.
    int value = dictionary.symbolAt(rank);
    dictionary.promote(rank);
    if (value == 0) return tile;
    tile.addTileId(value);
    ++count;
  }
}

TileMap LegacyMapDecoder::decodeWindow(PacketReader& reader, const ViewGeometry& view) {
  // A window is coded from the file's ranking, so it decodes the same whatever came before it.
  requireTileDictionary().reset();
  BitReader bits(reader);
  viewTiles_.clear();
  for (int row = 0; row < view.height; ++row) {
    for (int col = 0; col < view.width; ++col) {
      int count = 0;
      MapTile tile = decodeTile(bits, col, row, count);
      TilePosition position = view.cell(col, row);
      if (count >= 2 && std::cout.good()) {
        std::vector<int> ids = tile.getTileIds();
        std::string list;
        for (size_t i = 0; i < ids.size(); ++i) list += (i ? ", " : "") + std::to_string(ids[i]);
        std::cout << "[MULTI] " << position.getX() << "," << position.getY() << " = [" << list << "]\n";
      }
      viewTiles_.insert_or_assign(position, std::move(tile));
    }
  }
  bits.alignToByte();
  return viewTiles_;
}

// Expects the view after the player's step: the new strip lies inside it, and the line to erase
// lies one cell beyond the opposite edge.
TileMap LegacyMapDecoder::applyMapShift(PacketReader& reader, int opcode, const ViewGeometry& view) {
  const int w = view.width;
  const int h = view.height;
  int fromCol = 0, toCol = 0, fromRow = 0, toRow = 0;
  switch (opcode) {
    case 101: fromCol = 0; toCol = w - 1; fromRow = toRow = 0; break;
    case 102: fromCol = toCol = w - 1; fromRow = 0; toRow = h - 1; break;
    case 103: fromCol = 0; toCol = w - 1; fromRow = toRow = h - 1; break;
    case 104: fromCol = toCol = 0; fromRow = 0; toRow = h - 1; break;
    default: throw MapStreamError("Unknown direction: " + std::to_string(opcode));
  }
  BitReader bits(reader);
  TileMap strip;
  for (int row = fromRow; row <= toRow; ++row) {
    for (int col = fromCol; col <= toCol; ++col) {
      MapTile tile = decodeTile(bits, col, row);
      TilePosition position = view.cell(col, row);
      viewTiles_.insert_or_assign(position, tile);
      strip.insert_or_assign(position, std::move(tile));
    }
  }
  bits.alignToByte();
  const int floor = view.player.getFloor();
  switch (opcode) {
    case 101:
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
  // After a jump or floor change, old tiles escape the erasing above and pile up. With a view of 5
  // by 3, 30 tiles may stay and 31 trigger pruning. Negative sizes count as 0, because the cast
  // would make them huge.
  if (viewTiles_.size() > 2 * static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0)) {
    for (auto it = viewTiles_.begin(); it != viewTiles_.end();) {
      const TilePosition& p = it->first;
      bool inside = p.getFloor() == floor && p.getX() >= view.minX() && p.getX() <= view.maxX() &&
                    p.getY() >= view.minY() && p.getY() <= view.maxY();
      it = inside ? std::next(it) : viewTiles_.erase(it);
    }
  }
  return strip;
}

std::vector<int> LegacyMapDecoder::decodeSingleTile(PacketReader& reader) {
  BitReader bits(reader);
  MapTile tile = decodeTile(bits, 0, 0);
  bits.alignToByte();
  std::vector<int> ids = tile.getTileIds();
  // Drops the sign extension of 16-bit ids: -25536 becomes 40000.
  for (int& id : ids) id &= 0xFFFF;
  return ids;
}

// The tile is thrown away; what counts is that the ranking and the reader move past the list.
void LegacyMapDecoder::skipSymbolList(PacketReader& reader) {
  BitReader bits(reader);
  decodeTile(bits, 0, 0);
  bits.alignToByte();
}

void LegacyMapDecoder::resetRanking() {
  if (dictionary_) dictionary_->reset();
}

void LegacyMapDecoder::resetAndForgetDictionary() {
  // The source may share this dictionary, so its ranking is restored even though the decoder lets
  // go of it.
  std::shared_ptr<TileDictionary> dictionary = std::move(dictionary_);
  dictionary_.reset();
  if (dictionary) dictionary->reset();
}

}  // namespace velmar
