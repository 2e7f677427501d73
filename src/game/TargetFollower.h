#pragma once

#include "core/TilePosition.h"

namespace velmar {

class Creature;
class Movement;

// A tapped creature becomes the target: the player walks toward it,
// re-planning while it moves, and once it is in reach turns to it and looks
// at it once (for an NPC, then opens the conversation); then the target is
// forgotten. Wizards act from four tiles along a free straight line.
class TargetFollower {
 public:
  static constexpr int64_t kDoubleTapMillis = 350;
  static constexpr float kReplanSeconds = 0.12f;
  static constexpr int kWizardReach = 4;

  explicit TargetFollower(Movement& movement) : movement_(movement) {}

  void onCreatureTapped(const Creature& creature);
  void setTarget(const Creature& creature);
  void clearTarget();
  void updateFollowTarget(float delta);
  // A straight (Bresenham) line of at most range tiles that no blocked tile
  // cuts; the end tiles are not tested.
  bool hasLineOfSight(const TilePosition& from, const TilePosition& to, int range) const;
  bool isWizardCharacter() const;
  bool hasWizardMeleeWeapon() const;
  void lookAtCreature(int id);
  void talkToNpc(int id);
  void showNpcTalkFrame(int id);
  void hideNpcTalkFrame();
  // Keeps the NPC frame over its creature while it is in view.
  void updateNpcTalkFrame();

 private:
  Movement& movement_;
};

}  // namespace velmar
