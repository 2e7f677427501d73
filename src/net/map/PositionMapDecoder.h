#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/dispatch/GameScreenPort.h"

namespace velmar {

// A position map of message 203: version byte 2, the entry count as a
// varint, then a gzip stream of entries (four zigzag varints each: delta
// floor, delta x, delta y, value). Any fault gives no map.
class PositionMapDecoder {
 public:
  static constexpr int kVersion = 2;
  static constexpr uint32_t kMaxEntries = 4000000;
  // Four varints of at most six bytes: more inflated data than this per
  // announced entry is not a position map.
  static constexpr size_t kMaxBytesPerEntry = 24;
  // Room reserved up front, whatever the server announces.
  static constexpr size_t kReserveCap = 65536;

  static std::optional<PositionMap> decode(const std::vector<uint8_t>& bytes);
  // One zigzag varint at pos (advanced); stops at the end of the data.
  static int32_t readVarint(const uint8_t* data, size_t size, size_t& pos);
  // The inflated gzip stream, or none for a broken or cut stream or one
  // longer than maxOutput bytes.
  static std::optional<std::vector<uint8_t>> inflateGzip(const uint8_t* data, size_t size, size_t maxOutput,
                                                         size_t initialCapacity);
};

}  // namespace velmar
