#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/TilePosition.h"
#include "render/MovingCreatureComparator.h"
#include "render/SettledCreatureComparator.h"

namespace fw {
class Batch;
class OrthographicCamera;
}  // namespace fw

namespace velmar {

class ClientSettings;
class CreaturePassPools;
class PlayerAvatar;
class ViewWindow;
class WorldState;

// Draws the figures between the ground items and the top sprites: north
// before south, west before east and, on a shared tile, the later arrival
// first so that the first to arrive stands on top. Walking figures are
// ordered apart from standing ones; the player is slotted among the
// standing. Ten times a second it decides who carries the stack marker.
// Times are monotonic milliseconds (fw::Time). Render thread only.
class CreaturePass {
 public:
  // The player keeps counting as moving this long after its last step.
  static constexpr int64_t kMovingGraceMillis = 140;
  static constexpr float kStackCheckSeconds = 0.1f;
  static constexpr int64_t kSpellFxLogMillis = 2000;
  // The two orders the pass sorts with; shared, they hold nothing.
  static constexpr MovingCreatureComparator kMovingOrder{};
  static constexpr SettledCreatureComparator kSettledOrder{};

  // What the walking code says about the player this frame.
  struct PlayerMotion {
    bool gliding = false;
    float stepCooldown = 0;
    std::optional<TilePosition> stepDestination;
  };

  CreaturePass(WorldState& world, CreaturePassPools& pools, PlayerAvatar& avatar, const ClientSettings& settings);

  // The whole pass into a drawing batch under the world camera.
  void draw(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta, const PlayerMotion& motion);
  // The occupancy check: who carries the stack marker.
  void updateStackMarkers(int64_t now, bool playerWalking, const std::optional<TilePosition>& playerStepDestination);
  // Every creature visible exactly when its tile is in the view.
  void updateCreatureVisibility(const ViewWindow& view);

  // Three-way orders of the sort entries (negative: a first).
  static int compareMovingCreatures(const CreatureSortEntry& a, const CreatureSortEntry& b);
  static int compareSettledCreatures(const CreatureSortEntry& a, const CreatureSortEntry& b);

  int64_t playerSettledSince() const { return playerSettledSince_; }
  int64_t playerArrival() const { return playerArrival_; }

 private:
  void updatePlayerMotion(int64_t now, const PlayerMotion& motion, bool& walking, bool& moving);
  void pruneFinishedSteps(int64_t now);
  void collectSortEntries(int64_t now, int tileSize);
  void drawDying(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta, const ViewWindow& view);
  void drawStanding(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta, bool playerMoving,
                    int tileSize);
  bool playerPrecedes(const CreatureSortEntry& entry, int tileSize) const;
  void logSpellEffects(int64_t now, const fw::OrthographicCamera& camera);

  WorldState& world_;
  CreaturePassPools& pools_;
  PlayerAvatar& avatar_;
  const ClientSettings& settings_;
  int64_t playerMovingUntil_ = 0;
  int64_t playerSettledSince_ = 0;
  int64_t playerArrival_ = 0;
  bool playerWasMoving_ = false;
  bool playerWasWalking_ = false;
  float stackCheckTimer_ = 0;
  int64_t spellFxLogAt_ = 0;
  std::vector<int> markedCreatures_;
};

}  // namespace velmar
