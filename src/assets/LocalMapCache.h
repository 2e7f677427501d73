#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velmar {

// An in-memory store of the sprite identifiers of map cells, keyed by the
// packed cell key. Render thread only.
class LocalMapCache {
 public:
  // y in bits 0-29, x in bits 30-59, the low 4 bits of the floor in 60-63
  // (both widened with their sign first).
  static int64_t packKey(int32_t x, int32_t y, int32_t floor);

  // An empty list removes the cell; any other replaces what it held. The
  // list is kept as given (moved in, not copied).
  void put(int32_t x, int32_t y, int32_t floor, std::vector<int16_t> ids);
  // The stored list, or nullptr. Valid until the cell is next put.
  const std::vector<int16_t>* get(int32_t x, int32_t y, int32_t floor) const;
  size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<int64_t, std::vector<int16_t>> entries_;
};

}  // namespace velmar
