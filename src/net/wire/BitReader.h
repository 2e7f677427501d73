#pragma once

#include <cstddef>
#include <cstdint>

#include "net/wire/PacketReader.h"

namespace velmar {

// Reads a message's bytes bit by bit, least significant bit first.
class BitReader {
 public:
  explicit BitReader(PacketReader& reader) : reader_(reader) {}

  // Throws BufferUnderflowError when the message has no further byte.
  int readBit() {
    if (position_ == 8) {
      current_ = reader_.readU8();
      position_ = 0;
    }
    return (current_ >> position_++) & 1;
  }
  // Reads one code of a code tree: from node 0, bit b leads to entry
  // tree[2 * node + b]; an entry >= 0 is the result, -k continues at node k.
  // Gives -1 with badNode set for an index outside the tree, -2 for a walk
  // longer than the tree (a cycle). The bit state stays in registers here,
  // which the map decoders' inner loop needs.
  int readCode(const int16_t* tree, size_t size, size_t& badNode) {
    int current = current_;
    int position = position_;
    size_t node = 0;
    int result = -2;
    for (size_t steps = 0; steps <= size / 2; ++steps) {
      if (position == 8) {
        position_ = position;  // a failed read leaves the reader as readBit would
        current = reader_.readU8();
        position = 0;
      }
      const size_t index = 2 * node + static_cast<size_t>((current >> position++) & 1);
      if (index >= size) {
        badNode = node;
        result = -1;
        break;
      }
      const int entry = tree[index];
      if (entry >= 0) {
        result = entry;
        break;
      }
      node = static_cast<size_t>(-entry);
    }
    current_ = current;
    position_ = position;
    return result;
  }
  // Drops the unread bits of the current byte.
  void alignToByte() { position_ = 8; }

 private:
  PacketReader& reader_;
  int current_ = 0;
  int position_ = 8;
};

}  // namespace velmar
