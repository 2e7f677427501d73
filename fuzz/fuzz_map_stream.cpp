// The map stream decoders on arbitrary bytes: the first byte picks the
// decoder (dictionary file, full window, strip, single tile, position map,
// chunk sequence). Each either decodes or fails cleanly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "FuzzDictionary.h"
#include "net/map/MapStreamDecoder.h"
#include "net/wire/PacketReader.h"
#include "net/map/PositionMapAssembler.h"
#include "net/map/PositionMapDecoder.h"
#include "assets/TileDictionary.h"

namespace {

// The file bytes are made once, but each call parses them into a new dictionary, so changes made
// while decoding one input can't reach the next.
std::shared_ptr<velmar::TileDictionary> dictionary() {
  static const std::vector<uint8_t> file = fuzzDictionaryFile(1300);
  return std::make_shared<velmar::TileDictionary>(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Three bytes steer the run: decoder, view width and view height. An input of exactly three
  // bytes is still used, with an empty body.
  if (size < 3) return 0;
  const int choice = data[0] % 6;
  const uint8_t* body = data + 3;
  const size_t length = size - 3;
  std::vector<uint8_t> bytes(body, body + length);
  velmar::ViewGeometry view;
  // Sizes start at 1, so the view is never empty: width is 1 to 60, height 1 to 45. A byte of 130
  // gives width 11, and the same byte puts the player at x 910 with a third coordinate of 2.
  view.width = 1 + data[1] % 60;
  view.height = 1 + data[2] % 45;
  view.player = velmar::TilePosition(data[1] * 7, data[2] * 5, data[1] % 16);
  // Only runtime_error and its subclasses count as a clean failure; any other exception escapes
  // and stops the fuzzer.
  try {
    switch (choice) {
      case 0:
        velmar::TileDictionary{bytes}.reset();
        break;
      case 1:
      case 2:
      case 3: {
        auto shared = dictionary();
        velmar::MapStreamDecoder decoder([shared] { return shared; });
        velmar::PacketReader reader(bytes);
        if (choice == 1) decoder.decodeWindow(reader, view);
        // Each shift starts with a byte that picks a code from 101 to 104 (6 gives 103), so every
        // pass consumes input and the loop ends.
        if (choice == 2) {
          while (reader.remaining() > 0) decoder.applyMapShift(reader, 101 + reader.readU8() % 4, view);
        }
        if (choice == 3) {
          while (reader.remaining() > 0) decoder.decodeSingleTile(reader);
        }
        break;
      }
      case 4:
        velmar::PositionMapDecoder::decode(bytes);
        break;
      default: {
        // Lives across the whole loop, so chunks from one input can join up, while nothing is kept
        // for the next input.
        velmar::PositionMapAssembler chunks;
        velmar::PacketReader reader(bytes);
        while (reader.remaining() >= 5) {
          int index = reader.readU8();
          int count = reader.readU8();
          size_t n = std::min<size_t>(reader.readU8(), reader.remaining());
          auto joined = chunks.receive(index, count, reader.readBytes(n));
          if (joined) velmar::PositionMapDecoder::decode(*joined);
        }
        break;
      }
    }
  } catch (const std::runtime_error&) {
    // Malformed input: a clean failure.
  }
  return 0;
}
