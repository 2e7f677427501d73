// Reads arbitrary bytes as message fields. The first byte picks the order
// of field kinds; every read either succeeds or throws a decoding error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/wire/PacketErrors.h"
#include "net/wire/PacketReader.h"

// Walks through the field kinds in a fixed cycle from a start the first byte sets: a plan of 9
// reads kinds 9, 10, 0, 1 and so on. The reader starts at offset 1, past that byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t plan = data[0];
  velmar::PacketReader reader(data, size, 1);
  try {
    for (int step = 0; reader.remaining() > 0 && step < 4096; ++step) {
      size_t before = reader.position();
      switch ((plan + step) % 11) {
        case 0:
          reader.readU8();
          break;
        case 1:
          reader.readU16();
          break;
        case 2:
          reader.readU16Bytes();
          break;
        case 3:
          reader.readI32();
          break;
        case 4:
          reader.readI64();
          break;
        case 5:
          reader.readColor();
          break;
        case 6:
          // The cycle length is odd, so the flag alternates between visits: with plan 0 this case
          // comes at step 6 (false), then step 17 (true).
          reader.readViewIndex(29, (step & 1) != 0);
          break;
        case 7: {
          std::string s = reader.readString();
          (void)s;
          break;
        }
        case 8: {
          std::string t = reader.readText();
          (void)t;
          break;
        }
        case 9:
          // Peeks at the next byte for a count of 0 to 7 without consuming it. A count of 0 moves
          // nothing, but the step still advances.
          reader.readBytes(reader.remaining() > 0 ? data[reader.position()] % 8 : 0);
          break;
        default:
          (void)velmar::PacketReader::decodeLenient(data + reader.position(), reader.remaining());
          reader.readU8();
          break;
      }
      // Equality is allowed on both sides, since a read may take zero bytes or end exactly at the
      // end.
      if (reader.position() < before || reader.position() > size) __builtin_trap();
    }
  } catch (const velmar::BufferUnderflowError&) {
  }
  return 0;
}
