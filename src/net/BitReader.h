#pragma once

#include "net/PacketReader.h"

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
  // Drops the unread bits of the current byte.
  void alignToByte() { position_ = 8; }

 private:
  PacketReader& reader_;
  int current_ = 0;
  int position_ = 8;
};

}  // namespace velmar
