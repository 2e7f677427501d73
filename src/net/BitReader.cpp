/*
 * Fetches a byte only once the previous eight bits are used.
 */
#include "net/BitReader.h"

#include "net/PacketReader.h"

namespace velmar {

int BitReader::readBit() {
  if (position_ == 8) {
    current_ = reader_.readU8();
    position_ = 0;
  }
  return (current_ >> position_++) & 1;
}

}  // namespace velmar
