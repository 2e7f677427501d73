#include "assets/LocalMapCache.h"

namespace velmar {

int64_t LocalMapCache::packKey(int32_t x, int32_t y, int32_t floor) {
  // Shifted as unsigned so that negative values and the floor's lost high
  // bits are defined.
  uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(y)) | (static_cast<uint64_t>(static_cast<int64_t>(x)) << 30) |
                 (static_cast<uint64_t>(static_cast<int64_t>(floor)) << 60);
  return static_cast<int64_t>(key);
}

void LocalMapCache::put(int32_t x, int32_t y, int32_t floor, std::vector<int16_t> ids) {
  int64_t key = packKey(x, y, floor);
  if (ids.empty()) {
    entries_.erase(key);
  } else {
    entries_[key] = std::move(ids);
  }
}

const std::vector<int16_t>* LocalMapCache::get(int32_t x, int32_t y, int32_t floor) const {
  auto it = entries_.find(packKey(x, y, floor));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace velmar
