/*
 * Answers clip length queries from two in-memory maps that a test fills through the setters. Both
 * maps share one key shape, a pair of ints, and one search helper, but stay separate, so a look
 * type and a part id with the same number do not clash.
 */
#pragma once

#include <map>
#include <utility>

#include "world/CreatureAnimationLookup.h"

namespace velmar::test {

// Clip lengths kept in memory: sprites by (look type, key), outfit parts by
// (part id, key).
class MapAnimationLookup : public CreatureAnimationLookup {
 public:
  void setSprite(int lookType, int key, float seconds) { sprites_[{lookType, key}] = seconds; }
  void setOutfit(int partId, int key, float seconds) { outfits_[{partId, key}] = seconds; }

  std::optional<float> spriteClipSeconds(int lookType, int key) const override { return find(sprites_, lookType, key); }
  std::optional<float> outfitClipSeconds(int partId, int key) const override { return find(outfits_, partId, key); }

 private:
  using Table = std::map<std::pair<int, int>, float>;
  // An absent pair gives nullopt, which differs from a stored length of 0; setting a pair again
  // replaces its length.
  static std::optional<float> find(const Table& table, int id, int key) {
    auto it = table.find({id, key});
    if (it == table.end()) return std::nullopt;
    return it->second;
  }
  Table sprites_;
  Table outfits_;
};

}  // namespace velmar::test
