#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmar::mapgen {

// Writes server-to-client message fields (little-endian; colours highest
// byte first; texts as a length byte, or 255 and a u16, then the bytes).
class MessageBytes {
 public:
  MessageBytes& u8(int v);
  MessageBytes& u16(int v);
  MessageBytes& i32(int32_t v);
  MessageBytes& i64(int64_t v);
  MessageBytes& colour(int rgb);
  MessageBytes& text(const std::string& s);
  MessageBytes& bytes(const std::vector<uint8_t>& b);
  // The outfit block: parts 1 to 4, colours 1 to 5.
  MessageBytes& outfit(const std::vector<int>& parts, const std::vector<int>& colours);

  const std::vector<uint8_t>& data() const { return data_; }
  operator const std::vector<uint8_t>&() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// A server frame: the u16 length, then the messages one after another.
std::vector<uint8_t> frameOf(const std::vector<std::vector<uint8_t>>& messages);
// The payload alone.
std::vector<uint8_t> payloadOf(const std::vector<std::vector<uint8_t>>& messages);

// A position map of message 203: version, zigzag count, gzip of the entries
// (delta floor, delta x, delta y, value as zigzag varints).
struct PositionEntry {
  int x = 0;
  int y = 0;
  int floor = 0;
  int value = 0;
};
std::vector<uint8_t> zigzagVarint(int32_t value);
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& raw);
std::vector<uint8_t> positionMap(const std::vector<PositionEntry>& entries, int version = 2,
                                 int64_t announcedCount = -1);
// Message 203 frames carrying the map in chunks of at most chunkSize bytes.
std::vector<std::vector<uint8_t>> positionMapChunks(const std::vector<uint8_t>& map, size_t chunkSize);

}  // namespace velmar::mapgen
