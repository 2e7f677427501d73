#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/TilePosition.h"
#include "world/WorldMaps.h"
#include "world/CatalogueSpriteFlags.h"
#include "world/SpriteFlagLookup.h"
#include "world/StepGrid.h"

namespace velmar {

class WorldState;

// The client's own answer to "may a step start here", from the sprites of
// the screen's tile map and their flags. The server stays the authority: a
// wrong answer only costs a refused or delayed step. Render thread only.
class WalkabilityChecker {
 public:
  static constexpr const char* kTag = "WalkabilityChecker";
  // Unknown ground ids reported at most (one more than this, the check
  // comes before the insert).
  static constexpr size_t kReportLimit = 200;

  // Keeps references to both; the tile map is the screen's, never copied.
  explicit WalkabilityChecker(const WorldTileMap& tileMap,
                              const SpriteFlagLookup& flags = CatalogueSpriteFlags::instance());
  // Over the world's tile map; its revision and the flags' source tell when
  // the step grid must be built again.
  explicit WalkabilityChecker(const WorldState& world,
                              const SpriteFlagLookup& flags = CatalogueSpriteFlags::instance());

  // A step from `from` in the direction may start: the destination is known,
  // and a usable or fo sprite opens it, else no sprite (outside the areas
  // that lift it) blocks it and its ground sprite is one the catalogue knows.
  bool canStep(const TilePosition& from, int direction) const;
  // canStep together with what hasUsableAhead and hasFoSpriteAhead say, from
  // one look-up of the tile and one pass over its ids.
  struct StepView {
    bool open = false;
    bool usable = false;
    bool fo = false;
  };
  StepView stepView(const TilePosition& from, int direction) const;
  // stepView for every known tile of the floor, as a grid; built when first
  // asked after the world's tile map or the flags' source changed. Null
  // without a world to tell the changes (a bare tile map) or when the
  // floor's tiles lie too far apart for one window.
  const StepGrid* stepGrid(int32_t floor) const;
  // A line of sight through the tile is cut (no tile, or a blocking sprite
  // that no usable or fo sprite outweighs).
  bool isBlocked(const TilePosition& position) const;
  bool hasUsableAhead(const TilePosition& from, int direction) const;
  bool hasFoSpriteAhead(const TilePosition& from, int direction) const;
  // Some sprite of the tile is usable; false for a tile not loaded.
  bool hasUsableSprite(const TilePosition& position) const;
  bool hasTile(const TilePosition& position) const { return tileMap_.count(position) != 0; }

  // Places on floor 7 where particular sprites do not block.
  static bool isExcepted(const TilePosition& position, int32_t spriteId);
  size_t reportedUnknownGroundCount() const { return reportedUnknownGroundIds_.size(); }

 private:
  bool anyFlag(const TilePosition& position, bool SpriteFlags::*flag) const;
  // What a step into the tile (at target) meets, with the sprites' flags
  // from flagsOf (int32_t id -> std::optional<SpriteFlags>).
  template <typename FlagsOf>
  StepView viewOf(const TilePosition& target, const MapTile& tile, FlagsOf flagsOf) const;
  void buildGrid(int32_t floor, const std::shared_ptr<const void>& source) const;
  void reportUnknownGround(int32_t groundId) const;

  const WorldTileMap& tileMap_;
  const SpriteFlagLookup& flags_;
  // Each stale ground id is logged once per screen.
  mutable std::unordered_set<int32_t> reportedUnknownGroundIds_;

  // The step grid and what it was built from. No world: never built.
  const WorldState* world_ = nullptr;
  mutable StepGrid grid_;
  mutable bool gridBuilt_ = false;
  mutable bool gridUsable_ = false;
  mutable uint64_t gridRevision_ = 0;
  mutable int32_t gridFloor_ = 0;
  // Watched, not kept alive: an expired source is a changed one.
  mutable std::weak_ptr<const void> gridSource_;
  mutable const void* gridSourceAddress_ = nullptr;
  // While a grid is built: the flags of each 16-bit sprite id, asked once.
  mutable std::vector<uint8_t> flagMemo_;
};

}  // namespace velmar
