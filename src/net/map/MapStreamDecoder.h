#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MapTile.h"
#include "net/map/MapWindow.h"
#include "net/map/ViewGeometry.h"
#include "net/map/ViewTileStore.h"

namespace velmar {

class BitReader;
class PacketReader;
class TileDictionary;

// Decodes the coded map messages against the adaptive dictionary and keeps
// the view tile map. Reader thread only, except reset operations, which the
// connection runs once the reader has stopped.
class MapStreamDecoder {
 public:
  using DictionarySource = std::function<std::shared_ptr<TileDictionary>()>;
  static constexpr const char* kNoDictionary = "Dictionary not loaded but received map packet from server.";
  // Ids a tile keeps. A real cell is a ground and a few items; a tile coded
  // with more (a hostile or corrupt stream) has the rest decoded, so the
  // ranking stays in step with the server's, and dropped, so one message
  // cannot make the view, the world and every frame's drawing hold
  // hundreds of thousands of ids.
  static constexpr size_t kMaxTileIds = 64;

  explicit MapStreamDecoder(DictionarySource catalogue = {});

  void setDictionarySource(DictionarySource catalogue);
  // The dictionary held, else the catalogue's (then held). Throws
  // MapStreamError when there is none or it has too few symbols.
  TileDictionary& requireTileDictionary();
  std::shared_ptr<TileDictionary> heldDictionary() const { return dictionary_; }

  static int decodeSymbol(BitReader& bits, const std::vector<int16_t>& tree);
  // Values until the symbol 0, each promoted, the first kMaxTileIds kept;
  // the cell is kept as x, y.
  MapTile decodeTile(BitReader& bits, int col, int row);
  // The same, counting the ids decoded.
  MapTile decodeTile(BitReader& bits, int col, int row, int& count);

  // Message 100: resets the ranking, replaces the view tile map and returns
  // the window, the caller's own. Throws on failure; tiles stored before it stay.
  MapWindow decodeWindow(PacketReader& reader, const ViewGeometry& view);
  // Messages 101 to 104 (view already moved): decodes the strip that entered,
  // removes the line that left, prunes, and returns the strip's tiles.
  MapWindow applyMapShift(PacketReader& reader, int opcode, const ViewGeometry& view);
  // Messages 115 and 116: one tile, ids taken as unsigned 16-bit.
  std::vector<int> decodeSingleTile(PacketReader& reader);
  // Message 13: the symbol list before the world data, read and dropped.
  void skipSymbolList(PacketReader& reader);

  // A copy of the view tile map in position order (inspection and tests).
  TileMap viewTiles() const { return viewTiles_.snapshot(); }
  size_t viewTileCount() const { return viewTiles_.size(); }
  void clearViewTiles() { viewTiles_.clear(); }
  // Back to the file's ranking; keeps the dictionary.
  void resetRanking();
  // Resets the dictionary and forgets it (the disconnect).
  void resetAndForgetDictionary();

 private:
  // Decodes a tile's ids into tile with a dictionary already taken.
  static void decodeIds(BitReader& bits, TileDictionary& dictionary, MapTile& tile);
  // Prints the "[MULTI]" lines of the stacked tiles decoded so far.
  void flushStackedTiles();

  DictionarySource catalogue_;
  std::shared_ptr<TileDictionary> dictionary_;
  ViewTileStore viewTiles_;
  std::string stackedLines_;
};

}  // namespace velmar
