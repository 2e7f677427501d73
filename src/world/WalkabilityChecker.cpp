/*
 * Decides from a tile's sprite flags whether a step may enter it and whether it cuts a line of
 * sight. Single steps go through stepView, which finds the neighbour tile and hands it to viewOf;
 * stepGrid runs the same viewOf over a whole floor, so both give the same answers. The grid is
 * cached for one floor at a time and rebuilt when the floor, the map revision or the flags' source
 * differs. The grid, the flag memo and the set of reported ids are mutable state behind const
 * methods, which ties the object to one thread.
 */
#include "world/WalkabilityChecker.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Directions.h"
#include "framework/core/Log.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// Both ends of each range belong to the area: with minX 30926 and maxX 30944, x 30944 is still
// inside and 30945 is not.
struct ExceptionArea {
  int32_t minX, maxX, minY, maxY;
  std::array<int32_t, 2> ids;  // 0 fills an unused slot
};

constexpr int32_t kExceptionFloor = 7;
constexpr std::array<ExceptionArea, 5> kExceptionAreas{{
    {30926, 30944, 32384, 32401, {6059, 0}},
    {31406, 31431, 32432, 32452, {5435, 5752}},
    {30476, 30491, 32428, 32441, {5435, 0}},
    {29959, 29977, 32297, 32313, {5421, 0}},
    {30293, 30311, 32320, 32334, {5435, 6059}},
}};

}  // namespace

WalkabilityChecker::WalkabilityChecker(const WorldTileMap& tileMap, const SpriteFlagLookup& flags)
    : tileMap_(tileMap), flags_(flags) {}

// Only this constructor sets world_, and without it stepGrid returns null: a bare tile map has no
// revision that could show the grid to be out of date.
WalkabilityChecker::WalkabilityChecker(const WorldState& world, const SpriteFlagLookup& flags)
    : tileMap_(world.tileMap()), flags_(flags), world_(&world) {}

bool WalkabilityChecker::isExcepted(const TilePosition& position, int32_t spriteId) {
  // Sprite 0 must be turned away here, because it would match the 0 that fills an unused id slot
  // and be excepted in those areas.
  if (position.getFloor() != kExceptionFloor || spriteId == 0) return false;
  for (const ExceptionArea& area : kExceptionAreas) {
    if (position.getX() < area.minX || position.getX() > area.maxX || position.getY() < area.minY ||
        position.getY() > area.maxY) {
      continue;
    }
    if (area.ids[0] == spriteId || area.ids[1] == spriteId) return true;
  }
  return false;
}

bool WalkabilityChecker::canStep(const TilePosition& from, int direction) const {
  return stepView(from, direction).open;
}

WalkabilityChecker::StepView WalkabilityChecker::stepView(const TilePosition& from, int direction) const {
  TilePosition target = Directions::neighbourPosition(from, direction);
  auto found = tileMap_.find(target);
  // An unknown tile gives the default view, closed and with neither usable nor fo set.
  if (found == tileMap_.end()) return {};
  return viewOf(target, found->second, [this](int32_t id) { return flags_.flagsOf(id); });
}

// The flag lookup is a parameter so that a single step can ask the catalogue directly while a grid
// build reads its memo, with the rules written once.
template <typename FlagsOf>
WalkabilityChecker::StepView WalkabilityChecker::viewOf(const TilePosition& target, const MapTile& tile,
                                                        FlagsOf flagsOf) const {
  // One pass over the ids gives what the rules ask in turn: a usable or fo
  // sprite opens the tile whatever else lies there; otherwise any blocking
  // sprite that is not excepted here closes it.
  StepView view;
  bool blocks = false;
  for (size_t i = 0; i < tile.idCount(); ++i) {
    int32_t id = tile.idAt(i);
    std::optional<SpriteFlags> flags = flagsOf(id);
    // A sprite without flags neither opens nor blocks; it matters only if it turns out to be the
    // ground, which is checked below.
    if (!flags) continue;
    view.usable = view.usable || flags->sh;
    view.fo = view.fo || flags->fo;
    if (flags->up && !isExcepted(target, id)) blocks = true;
  }
  if (view.usable || view.fo) {
    view.open = true;
    return view;
  }
  if (blocks) return view;

  // Reached only when nothing opened or blocked the tile. A ground of -1 passes without a lookup;
  // any other ground must have flags, or the tile stays closed and the id is reported.
  int32_t ground = tile.getLayerTopId(0);
  if (ground == -1 || flagsOf(ground)) {
    view.open = true;
    return view;
  }
  reportUnknownGround(ground);
  return view;
}

const StepGrid* WalkabilityChecker::stepGrid(int32_t floor) const {
  if (!world_) return nullptr;
  std::shared_ptr<const void> source = flags_.source();
  // The address alone is not enough: a freed source can be followed by a new one at the same
  // address, and the expired weak pointer gives that away. A null source is exempt from the expiry
  // test, since an empty weak pointer always counts as expired and would force a build on every
  // call.
  const bool current = gridBuilt_ && gridRevision_ == world_->tileMapRevision() && gridFloor_ == floor &&
                       gridSourceAddress_ == source.get() && (!source || !gridSource_.expired());
  if (!current) buildGrid(floor, source);
  return gridUsable_ ? &grid_ : nullptr;
}

void WalkabilityChecker::buildGrid(int32_t floor, const std::shared_ptr<const void>& source) const {
  // The key is stored before the outcome is known, so a floor that yields no usable grid is
  // remembered too and not scanned again until something changes.
  gridBuilt_ = true;
  gridRevision_ = world_->tileMapRevision();
  gridFloor_ = floor;
  gridSource_ = source;
  gridSourceAddress_ = source.get();

  bool any = false;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The first pass only finds the floor's bounds, which reset needs before a cell can be set; the
  // first tile seeds them, as starting from 0 would stretch the window to the origin.
  for (const auto& [position, tile] : tileMap_) {
    if (position.getFloor() != floor) continue;
    if (!any) {
      minX = maxX = position.getX();
      minY = maxY = position.getY();
      any = true;
      continue;
    }
    minX = std::min(minX, position.getX());
    maxX = std::max(maxX, position.getX());
    minY = std::min(minY, position.getY());
    maxY = std::max(maxY, position.getY());
  }
  gridUsable_ = any && grid_.reset(floor, minX, minY, maxX, maxY);
  if (!gridUsable_) return;

  // A map holds few distinct sprites: each id's flags are asked once per
  // build, then read from the memo.
  constexpr int32_t kMemoIds = 1 << 16;
  constexpr uint8_t kAsked = 1, kKnown = 2, kUp = 4, kSh = 8, kFo = 16;
  // Clears the answers of the previous build, which may have come from another flags' source.
  flagMemo_.assign(kMemoIds, 0);
  auto flagsOf = [this](int32_t id) -> std::optional<SpriteFlags> {
    // Ids outside 0 to 65535 have no memo slot and are looked up each time.
    if (id < 0 || id >= kMemoIds) return flags_.flagsOf(id);
    uint8_t& memo = flagMemo_[static_cast<size_t>(id)];
    if (!(memo & kAsked)) {
      std::optional<SpriteFlags> flags = flags_.flagsOf(id);
      // kAsked alone records that the id has no flags, so misses are not asked again either. A
      // sprite with up and fo set is stored as 1 + 2 + 4 + 16 = 23.
      memo = flags ? static_cast<uint8_t>(kAsked | kKnown | (flags->up ? kUp : 0) | (flags->sh ? kSh : 0) |
                                          (flags->fo ? kFo : 0))
                   : kAsked;
    }
    if (!(memo & kKnown)) return std::nullopt;
    return SpriteFlags{(memo & kUp) != 0, (memo & kSh) != 0, (memo & kFo) != 0};
  };
  for (const auto& [position, tile] : tileMap_) {
    if (position.getFloor() != floor) continue;
    StepView view = viewOf(position, tile, flagsOf);
    if (!view.open) continue;
    grid_.set(position, static_cast<uint8_t>(StepGrid::kOpen | (view.usable ? StepGrid::kUsable : 0) |
                                             (view.fo ? StepGrid::kFo : 0)));
  }
}

// Differs from viewOf in two ways: the excepted areas are not consulted and the ground need not be
// known. A tile can therefore be open to a step and still cut the line of sight.
bool WalkabilityChecker::isBlocked(const TilePosition& position) const {
  auto found = tileMap_.find(position);
  if (found == tileMap_.end()) return true;
  const MapTile& tile = found->second;
  bool blocks = false;
  for (size_t i = 0; i < tile.idCount(); ++i) {
    std::optional<SpriteFlags> flags = flags_.flagsOf(tile.idAt(i));
    if (!flags) continue;
    // Returning at once is right even after a blocking sprite was seen, because a usable or fo
    // sprite outweighs it in any order.
    if (flags->sh || flags->fo) return false;
    if (flags->up) blocks = true;
  }
  return blocks;
}

bool WalkabilityChecker::anyFlag(const TilePosition& position, bool SpriteFlags::*flag) const {
  auto found = tileMap_.find(position);
  if (found == tileMap_.end()) return false;
  const MapTile& tile = found->second;
  for (size_t i = 0; i < tile.idCount(); ++i) {
    std::optional<SpriteFlags> flags = flags_.flagsOf(tile.idAt(i));
    if (flags && (*flags).*flag) return true;
  }
  return false;
}

bool WalkabilityChecker::hasUsableAhead(const TilePosition& from, int direction) const {
  return anyFlag(Directions::neighbourPosition(from, direction), &SpriteFlags::sh);
}

bool WalkabilityChecker::hasFoSpriteAhead(const TilePosition& from, int direction) const {
  return anyFlag(Directions::neighbourPosition(from, direction), &SpriteFlags::fo);
}

bool WalkabilityChecker::hasUsableSprite(const TilePosition& position) const {
  return anyFlag(position, &SpriteFlags::sh);
}

void WalkabilityChecker::reportUnknownGround(int32_t groundId) const {
  if (reportedUnknownGroundIds_.size() > kReportLimit) return;
  // insert tells whether the id is new, so repeated steps and grid builds over the same ground log
  // it once.
  if (!reportedUnknownGroundIds_.insert(groundId).second) return;
  // The pack number is the id without its low eight bits: ground 5435 is reported with pack 21.
  fw::Log::error(kTag, "ground tile " + std::to_string(groundId) + " (pack " + std::to_string(groundId >> 8) +
                           ") has no sprite -- pack data is stale or failed to load; treating it as blocking");
}

}  // namespace velmar
