/*
 * Builds test messages from the server's side, from single fields up to whole frames. MessageBytes
 * appends fields and returns itself for chaining; finished messages are joined by payloadOf, and
 * frameOf puts the length in front. Position maps take a longer path: entries become deltas, then
 * varints, then gzip data, which is cut into numbered messages that can go through the same
 * framing.
 */
#include "mapgen/ServerMessages.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace velmar::mapgen {

MessageBytes& MessageBytes::u8(int v) {
  data_.push_back(static_cast<uint8_t>(v & 0xFF));
  return *this;
}

MessageBytes& MessageBytes::u16(int v) { return u8(v).u8(v >> 8); }

MessageBytes& MessageBytes::i32(int32_t v) {
  // Shifting the unsigned copy gives the two's complement bytes: -2 is written FE FF FF FF.
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) u8(static_cast<int>((u >> (8 * i)) & 0xFF));
  return *this;
}

MessageBytes& MessageBytes::i64(int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) u8(static_cast<int>((u >> (8 * i)) & 0xFF));
  return *this;
}

MessageBytes& MessageBytes::colour(int rgb) { return u8(rgb >> 16).u8(rgb >> 8).u8(rgb); }

MessageBytes& MessageBytes::text(const std::string& s) {
  // 255 marks the long form, so a text of exactly 255 bytes already needs it. A text of 300 bytes
  // starts FF 2C 01.
  if (s.size() <= 254) {
    u8(static_cast<int>(s.size()));
  } else {
    u8(255).u16(static_cast<int>(s.size()));
  }
  data_.insert(data_.end(), s.begin(), s.end());
  return *this;
}

MessageBytes& MessageBytes::bytes(const std::vector<uint8_t>& b) {
  data_.insert(data_.end(), b.begin(), b.end());
  return *this;
}

MessageBytes& MessageBytes::outfit(const std::vector<int>& parts, const std::vector<int>& colours) {
  for (int p : parts) u16(p);
  for (int c : colours) colour(c);
  return *this;
}

std::vector<uint8_t> payloadOf(const std::vector<std::vector<uint8_t>>& messages) {
  std::vector<uint8_t> payload;
  for (const auto& m : messages) payload.insert(payload.end(), m.begin(), m.end());
  return payload;
}

std::vector<uint8_t> frameOf(const std::vector<std::vector<uint8_t>>& messages) {
  std::vector<uint8_t> payload = payloadOf(messages);
  std::vector<uint8_t> frame;
  frame.reserve(2 + payload.size());
  // The length leaves out its own two bytes, and as a u16 it can describe at most 65535 bytes of
  // payload.
  frame.push_back(static_cast<uint8_t>(payload.size() & 0xFF));
  frame.push_back(static_cast<uint8_t>(payload.size() >> 8));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

std::vector<uint8_t> zigzagVarint(int32_t value) {
  // Zigzag folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  uint32_t n = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
  std::vector<uint8_t> out;
  // Seven bits a byte, lowest first, the top bit set while more follow: 150 becomes 300 after
  // zigzag and is written AC 02. The loop runs at least once, so zero still gives one byte.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out.push_back(b);
  } while (n != 0);
  return out;
}

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& raw) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // One call is enough because the buffer is sized from deflateBound. The status is checked after
  // deflateEnd, so the stream is freed before a throw.
  int status = deflate(&z, Z_FINISH);
  size_t produced = out.size() - z.avail_out;
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(produced);
  return out;
}

std::vector<uint8_t> positionMap(const std::vector<PositionEntry>& entries, int version, int64_t announcedCount) {
  std::vector<uint8_t> raw;
  int fx = 0, px = 0, py = 0;
  for (const PositionEntry& e : entries) {
    // Floor, x and y are differences from the previous entry, the first from zero, while the value
    // is written whole. Positions (10, 20) and (12, 19), both on floor 7, give 7, 10, 20 and then
    // 0, 2, -1.
    for (int32_t v : {e.floor - fx, e.x - px, e.y - py, e.value}) {
      auto b = zigzagVarint(v);
      raw.insert(raw.end(), b.begin(), b.end());
    }
    fx = e.floor;
    px = e.x;
    py = e.y;
  }
  std::vector<uint8_t> out{static_cast<uint8_t>(version)};
  // A negative announcedCount means the real number of entries; zero or more is written as given,
  // so a test can announce a count that doesn't match.
  auto count = zigzagVarint(static_cast<int32_t>(announcedCount >= 0 ? announcedCount
                                                                     : static_cast<int64_t>(entries.size())));
  out.insert(out.end(), count.begin(), count.end());
  auto gz = gzipBytes(raw);
  out.insert(out.end(), gz.begin(), gz.end());
  return out;
}

std::vector<std::vector<uint8_t>> positionMapChunks(const std::vector<uint8_t>& map, size_t chunkSize) {
  // Rounds up: 2500 bytes in chunks of 1000 make three messages of 1000, 1000 and 500. An empty
  // map makes none, and chunkSize must not be zero.
  size_t count = (map.size() + chunkSize - 1) / chunkSize;
  std::vector<std::vector<uint8_t>> messages;
  for (size_t i = 0; i < count; ++i) {
    size_t from = i * chunkSize;
    size_t n = std::min(chunkSize, map.size() - from);
    MessageBytes m;
    m.u8(203).u16(static_cast<int>(i)).u16(static_cast<int>(count)).u16(static_cast<int>(n));
    m.bytes(std::vector<uint8_t>(map.begin() + static_cast<long>(from), map.begin() + static_cast<long>(from + n)));
    messages.push_back(m.data());
  }
  return messages;
}

}  // namespace velmar::mapgen
