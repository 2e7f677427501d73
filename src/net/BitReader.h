#pragma once

namespace velmar {

class PacketReader;

// Reads a message's bytes bit by bit, least significant bit first.
class BitReader {
 public:
  explicit BitReader(PacketReader& reader) : reader_(reader) {}

  // Throws BufferUnderflowError when the message has no further byte.
  int readBit();
  // Drops the unread bits of the current byte.
  void alignToByte() { position_ = 8; }

 private:
  PacketReader& reader_;
  int current_ = 0;
  int position_ = 8;
};

}  // namespace velmar
