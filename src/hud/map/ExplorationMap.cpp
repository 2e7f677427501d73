#include "hud/map/ExplorationMap.h"

#include <algorithm>
#include <array>
#include <exception>

#include "assets/Assets.h"
#include "assets/TileLoader.h"
#include "assets/TileSprite.h"

namespace velmar {

ExplorationMap::ExplorationMap(ColourLookup lookup) : lookup_(std::move(lookup)) {}

uint32_t ExplorationMap::hashOf(const TilePosition& position) {
  // x and y side by side, the floor spread over both, then mixed so every
  // bit of the slot number depends on all of them.
  uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(position.getX())) << 32) |
               static_cast<uint32_t>(position.getY());
  k ^= static_cast<uint64_t>(static_cast<uint32_t>(position.getFloor())) * 0x9E3779B97F4A7C15ull;
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  k *= 0xC4CEB9FE1A85EC53ull;
  k ^= k >> 33;
  return static_cast<uint32_t>(k);
}

size_t ExplorationMap::find(const TilePosition& position) const {
  if (slots_.empty()) return kNone;
  const uint32_t hash = hashOf(position);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == 0) return kNone;
    if (slot.hash == hash && entries_[slot.entry - 1].position == position) return slot.entry - 1;
  }
}

void ExplorationMap::place(uint32_t hash, uint32_t entryNumber) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, entryNumber + 1};
}

void ExplorationMap::growFor(size_t count) {
  if (count * 2 <= slots_.size()) return;
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (count * 2 > size) size *= 2;
  slots_.assign(size, Slot{});
  for (size_t e = 0; e < entries_.size(); ++e) place(hashOf(entries_[e].position), static_cast<uint32_t>(e));
}

void ExplorationMap::reserve(size_t count) {
  entries_.reserve(count);
  growFor(count);
}

int ExplorationMap::colourOf(int spriteId) const {
  if (lookup_) return lookup_(spriteId);
  std::shared_ptr<TileLoader> loader = Assets::getTileLoader();
  if (!loader) return -1;
  const TileSprite* sprite = loader->getTileSprite(spriteId);
  return sprite ? sprite->getMinimapColor() : -1;
}

int ExplorationMap::paletteIndexForTile(const MapTile& tile) const {
  // Walked without building the id list: the last id is the top-most.
  for (size_t i = tile.idCount(); i-- > 0;) {
    const int colour = colourOf(tile.idAt(i));
    if (colour != -1) return colour;
  }
  return 0;
}

int ExplorationMap::paletteIndexForSprite(int spriteId) const {
  if (spriteId <= 0) return 0;
  try {
    const int colour = colourOf(spriteId);
    return colour == -1 ? 0 : colour;
  } catch (const std::exception&) {
    return 0;
  }
}

int ExplorationMap::exploreAround(const WorldTileMap& tiles, int playerX, int playerY, int floor, int radius) {
  if (tiles.empty()) return 0;
  int recorded = 0;
  for (int dx = -radius; dx <= radius; ++dx) {
    for (int dy = -radius; dy <= radius; ++dy) {
      const TilePosition at(playerX + dx, playerY + dy, floor);
      if (find(at) != kNone) continue;
      auto tile = tiles.find(at);
      if (tile == tiles.end()) continue;
      record(at, paletteIndexForTile(tile->second));
      ++recorded;
    }
  }
  if (recorded > 0) ++generation_;
  return recorded;
}

int ExplorationMap::merge(const PositionMap& tiles) {
  int recorded = 0;
  for (const auto& [position, spriteId] : tiles) {
    if (find(position) != kNone) continue;
    record(position, paletteIndexForSprite(spriteId));
    ++recorded;
  }
  if (recorded > 0) ++generation_;
  return recorded;
}

std::optional<int> ExplorationMap::indexAt(int x, int y, int floor) const {
  const size_t found = find(TilePosition(x, y, floor));
  if (found == kNone) return std::nullopt;
  return entries_[found].index;
}

bool ExplorationMap::insert(const TilePosition& position, int index, uint32_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  for (; slots_[i].entry != 0; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && entries_[slots_[i].entry - 1].position == position) return false;
  }
  slots_[i] = Slot{hash, static_cast<uint32_t>(entries_.size() + 1)};
  entries_.push_back(Entry{position, index});
  return true;
}

bool ExplorationMap::record(const TilePosition& position, int index) {
  growFor(entries_.size() + 1);
  if (!insert(position, index, hashOf(position))) return false;
  ++generation_;
  return true;
}

size_t ExplorationMap::recordAll(const Entry* entries, size_t count) {
  if (count == 0) return 0;
  growFor(entries_.size() + count);
  const size_t first = entries_.size();
  entries_.insert(entries_.end(), entries, entries + count);
  return indexFrom(first);
}

void ExplorationMap::growTableFor(size_t count) {
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (count * 2 > size) size *= 2;
  if (size != slots_.size()) slots_.assign(size, Slot{});
}

size_t ExplorationMap::indexFrom(size_t first) {
  const size_t count = entries_.size();
  if (first == count) return 0;
  // Each position lands in a random slot of a table larger than the caches:
  // the slots of the next few are fetched while this one is placed.
  constexpr size_t kAhead = 16;
  const size_t mask = slots_.size() - 1;
  std::array<uint32_t, kAhead> hashes{};
  auto fetch = [&](size_t n) {
    hashes[n % kAhead] = hashOf(entries_[n].position);
    __builtin_prefetch(&slots_[hashes[n % kAhead] & mask], 1);
  };
  for (size_t n = first; n < count && n < first + kAhead; ++n) fetch(n);
  // Kept entries move down over dropped ones; an entry ahead is read
  // before anything is written over it.
  size_t kept = first;
  for (size_t n = first; n < count; ++n) {
    const uint32_t hash = hashes[n % kAhead];
    if (n + kAhead < count) fetch(n + kAhead);
    const Entry entry = entries_[n];
    size_t i = hash & mask;
    bool known = false;
    for (; slots_[i].entry != 0; i = (i + 1) & mask) {
      if (slots_[i].hash == hash && entries_[slots_[i].entry - 1].position == entry.position) {
        known = true;
        break;
      }
    }
    if (known) continue;
    slots_[i] = Slot{hash, static_cast<uint32_t>(kept + 1)};
    entries_[kept++] = entry;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  const size_t recorded = kept - first;
  if (recorded > 0) ++generation_;
  return recorded;
}

void ExplorationMap::clear() {
  // The table keeps its size: a map read again is as large as before.
  entries_.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
  ++generation_;
}

}  // namespace velmar
