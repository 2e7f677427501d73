#include "net/map/PositionMapDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace velmar {

int32_t PositionMapDecoder::readVarint(const uint8_t* data, size_t size, size_t& pos) {
  uint32_t value = 0;
  int shift = 0;
  while (pos < size) {
    uint8_t b = data[pos++];
    value |= static_cast<uint32_t>(b & 0x7F) << (shift % 32);
    if ((b & 0x80) == 0 || shift >= 35) break;
    shift += 7;
  }
  return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

std::optional<std::vector<uint8_t>> PositionMapDecoder::inflateGzip(const uint8_t* data, size_t size,
                                                                    size_t maxOutput, size_t initialCapacity) {
  if (size > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  std::vector<uint8_t> out;
  // The capacity asked for comes from a count the server sent: reserve only a
  // little of it up front, the rest grows with what really inflates.
  constexpr size_t kInflateReserveCap = 1u << 20;
  out.reserve(std::min({initialCapacity, maxOutput, kInflateReserveCap}));
  uint8_t buffer[8192];
  int status = Z_OK;
  bool tooLong = false;
  while (status == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    size_t produced = sizeof buffer - stream.avail_out;
    if (out.size() + produced > maxOutput) {
      tooLong = true;
      break;
    }
    out.insert(out.end(), buffer, buffer + produced);
    // Input used up without the end of the stream: the stream was cut.
    if (status == Z_OK && stream.avail_in == 0 && produced == 0) break;
  }
  inflateEnd(&stream);
  if (tooLong || status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<PositionMap> PositionMapDecoder::decode(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 3) return std::nullopt;
  if (bytes[0] != kVersion) return std::nullopt;
  size_t pos = 1;
  // The count is read as the raw varint groups, then zigzag-decoded like the entries.
  int32_t count = readVarint(bytes.data(), bytes.size(), pos);
  if (count < 1 || static_cast<uint32_t>(count) > kMaxEntries) return std::nullopt;
  const size_t entries = static_cast<size_t>(count);
  std::optional<std::vector<uint8_t>> inflated =
      inflateGzip(bytes.data() + pos, bytes.size() - pos, entries * kMaxBytesPerEntry, entries * 4);
  if (!inflated) return std::nullopt;
  const uint8_t* data = inflated->data();
  const size_t size = inflated->size();
  PositionMap map;
  map.reserve(std::min(entries * 2, kReserveCap));
  size_t at = 0;
  // Running sums wrap like 32-bit integers.
  uint32_t floor = 0, x = 0, y = 0;
  for (size_t i = 0; i < entries; ++i) {
    if (at >= size) break;
    floor += static_cast<uint32_t>(readVarint(data, size, at));
    x += static_cast<uint32_t>(readVarint(data, size, at));
    y += static_cast<uint32_t>(readVarint(data, size, at));
    if (at >= size) break;
    int32_t value = readVarint(data, size, at);
    map.insert_or_assign(
        TilePosition(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(floor)), value);
  }
  if (map.empty()) return std::nullopt;
  return map;
}

}  // namespace velmar
