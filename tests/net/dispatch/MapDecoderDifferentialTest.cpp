// The flat-window decoder against the map-based one it replaced: the same
// coded streams, windows, strips, jumps, floor changes and broken messages
// must give the same tiles, the same view map and the same printed lines.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

#include "LegacyMapDecoder.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "net/MapStreamDecoder.h"
#include "net/PacketReader.h"
#include "assets/TileDictionary.h"

namespace velmar {
namespace {

using Ids = std::map<TilePosition, std::tuple<int, int, int, std::vector<int>>>;

// Keeps the cell and floor stored in the tile next to its map position, so a tile with the right
// ids but the wrong cell still counts as a difference.
Ids idsOf(const TileMap& map) {
  Ids out;
  for (const auto& [p, tile] : map) out[p] = {tile.getX(), tile.getY(), tile.getFloor(), tile.getTileIds()};
  return out;
}

// The flat window stores no positions with its tiles; they are worked out from the index to give
// the same form as the map above.
Ids idsOf(const MapWindow& window) {
  Ids out;
  for (size_t i = 0; i < window.size(); ++i) {
    const MapTile& tile = window.tiles()[i];
    out[window.positionAt(i)] = {tile.getX(), tile.getY(), tile.getFloor(), tile.getTileIds()};
  }
  return out;
}

// What one decode call produced. After a failure the tiles stay empty and only the fact of failing
// is kept, so the two decoders may word their errors differently.
struct Outcome {
  bool failed = false;
  Ids tiles;
  std::string printed;
  bool operator==(const Outcome&) const = default;
};

template <typename Decode>
Outcome run(Decode decode) {
  Outcome outcome;
  std::ostringstream out;
  // Collects the lines printed by the decoder. The exception is caught before the old buffer goes
  // back, so a failed decode does not leave std::cout pointing at a local stream.
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  try {
    outcome.tiles = decode();
  } catch (const std::exception&) {
    outcome.failed = true;
  }
  std::cout.rdbuf(saved);
  outcome.printed = out.str();
  return outcome;
}

TEST(MapDecoderDifferential, SameTilesViewMapAndLinesOnGeneratedStreams) {
  const auto generated = mapgen::DictionaryGenerator::generate(1400);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Each decoder needs its own dictionary, since decoding changes the ranking and a shared one
    // would advance twice per message.
    auto oldDictionary = std::make_shared<TileDictionary>(generated.fileBytes);
    auto newDictionary = std::make_shared<TileDictionary>(generated.fileBytes);
    LegacyMapDecoder legacy([oldDictionary] { return oldDictionary; });
    MapStreamDecoder flat([newDictionary] { return newDictionary; });
    mapgen::MapStreamEncoder encoder(generated);
    ViewGeometry view{1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 30),
                      TilePosition(static_cast<int>(random() % 200) - 100, static_cast<int>(random() % 200) - 100, 7)};
    auto randomTiles = [&](size_t count) {
      std::vector<std::vector<int>> tiles(count);
      for (auto& tile : tiles) {
        int layers = static_cast<int>(random() % 6);
        // Ids run from 1 to 1399: 0 would end the tile early, and 1400 symbols hold nothing
        // higher.
        for (int i = 0; i < layers; ++i) tile.push_back(1 + static_cast<int>(random() % 1399));
      }
      return tiles;
    };
    for (int step = 0; step < 60; ++step) {
      // Out of ten steps, on average one is a window, one a jump and eight are shifts.
      const int kind = static_cast<int>(random() % 10);
      std::vector<uint8_t> bytes;
      int opcode = 0;
      if (kind == 0) {
        bytes = encoder.window(randomTiles(static_cast<size_t>(view.width * view.height)));
      } else if (kind == 1) {
        // A jump or a floor change without a window: old tiles stay until pruned.
        view.player = TilePosition(view.player.getX() + static_cast<int>(random() % 9) - 4,
                                   view.player.getY() + static_cast<int>(random() % 9) - 4,
                                   random() % 3 == 0 ? static_cast<int>(random() % 16) : view.player.getFloor());
        continue;
      } else {
        opcode = 101 + static_cast<int>(random() % 4);
        int dx = opcode == 102 ? 1 : opcode == 104 ? -1 : 0;
        int dy = opcode == 103 ? 1 : opcode == 101 ? -1 : 0;
        // Moved before decoding, as both decoders take the view after the step.
        view.player = TilePosition(view.player.getX() + dx, view.player.getY() + dy, view.player.getFloor());
        bool row = opcode == 101 || opcode == 103;
        bytes = encoder.tiles(randomTiles(static_cast<size_t>(row ? view.width : view.height)));
      }
      if (random() % 12 == 0) {
        // A broken message: both decoders fail at the same tile, and the
        // next full window puts the encoder and both rankings back in step.
        bytes.resize(bytes.size() / 2);
        // The encoder has ranked the whole message but the decoders only part of it. Strips sent
        // before the next window may decode to other ids or fail, and the decoders must agree on
        // that too.
        encoder.resetRanking();
      }
      // Each run reads the bytes through a fresh reader, because decoding uses up the input.
      Outcome expected = run([&] {
        PacketReader reader(bytes);
        return idsOf(opcode ? legacy.applyMapShift(reader, opcode, view) : legacy.decodeWindow(reader, view));
      });
      Outcome actual = run([&] {
        PacketReader reader(bytes);
        return idsOf(opcode ? flat.applyMapShift(reader, opcode, view) : flat.decodeWindow(reader, view));
      });
      ASSERT_EQ(actual, expected) << "step " << step << " opcode " << opcode;
      // Checked after failures as well, so tiles kept from a partly decoded message must match
      // too.
      ASSERT_EQ(idsOf(flat.viewTiles()), idsOf(legacy.viewTiles())) << "step " << step;
      ASSERT_EQ(newDictionary->ranking(), oldDictionary->ranking());
    }
  }
}

}  // namespace
}  // namespace velmar
