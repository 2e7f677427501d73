/*
 * Draws one frame's creatures and the player in depth order. Each frame sets visibility, works out
 * whether the player is moving, drops ended steps and sorts pooled entries into a walking and a
 * standing list. Then come the auras, lower effects, dying creatures, walkers, the standing
 * figures with the player slotted in, and the upper effects. On a timer it also counts who shares
 * a tile and sets the stack markers. Visibility has to be set first, because both the lists and
 * the marker count skip invisible creatures.
 */
#include "render/CreaturePass.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/ClientSettings.h"
#include "core/ViewWindow.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/OrthographicCamera.h"
#include "render/AuraRenderer.h"
#include "render/CreatureRenderer.h"
#include "render/PlayerAvatar.h"
#include "render/SpellEffects.h"
#include "world/Creature.h"
#include "world/CreaturePassPools.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

int64_t nowMillis() { return fw::Time::nanoTime() / 1'000'000; }

// Compares instead of subtracting: a difference of 0.5 would be cut to 0 as an int, and a
// difference of 64-bit times might not fit.
template <typename T>
int threeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Shortest form, always with a decimal point (320.0, 12.5).
std::string decimal(float value) {
  // to_chars writes no terminating zero, so the string is built up to the end pointer it returns.
  char text[32];
  auto result = std::to_chars(text, text + sizeof(text), value);
  std::string out(text, result.ptr);
  // An exponent, inf or nan contains an e or n and gets no suffix: 1e+20 stays as it is.
  if (out.find_first_of(".en") == std::string::npos) out += ".0";
  return out;
}

}  // namespace

CreaturePass::CreaturePass(WorldState& world, CreaturePassPools& pools, PlayerAvatar& avatar,
                           const ClientSettings& settings)
    : world_(world), pools_(pools), avatar_(avatar), settings_(settings) {}

// Arrival plays no part among walkers: on the same tile the lower id is drawn first.
int CreaturePass::compareMovingCreatures(const CreatureSortEntry& a, const CreatureSortEntry& b) {
  if (int c = threeWay(a.pixelY, b.pixelY)) return c;
  if (int c = threeWay(a.pixelX, b.pixelX)) return c;
  return threeWay(a.creatureId, b.creatureId);
}

int CreaturePass::compareSettledCreatures(const CreatureSortEntry& a, const CreatureSortEntry& b) {
  if (int c = threeWay(a.pixelY, b.pixelY)) return c;
  if (int c = threeWay(a.pixelX, b.pixelX)) return c;
  // The later arrival goes first, under the one that came before it.
  if (int c = threeWay(b.arrival, a.arrival)) return c;
  return threeWay(a.creatureId, b.creatureId);
}

void CreaturePass::updateCreatureVisibility(const ViewWindow& view) {
  for (auto& [id, creature] : world_.creatures()) creature->setVisible(view.isInView(creature->getPosition()));
}

void CreaturePass::draw(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta,
                        const PlayerMotion& motion) {
  const ViewWindow view = ViewWindow::fromSettings(settings_);
  updateCreatureVisibility(view);
  const int tileSize = settings_.getTileSize();
  const int64_t now = nowMillis();

  bool walking = false, moving = false;
  updatePlayerMotion(now, motion, walking, moving);

  // The timer starts at 0, so the first frame checks at once. It restarts at the full interval
  // without carrying over the overshoot, so checks lie at least 0.1 s of delta apart.
  stackCheckTimer_ -= delta;
  if (stackCheckTimer_ <= 0) {
    stackCheckTimer_ = kStackCheckSeconds;
    updateStackMarkers(now, walking, motion.stepDestination);
  }

  pruneFinishedSteps(now);
  collectSortEntries(now, tileSize);

  // All these auras are drawn before any body; drawn together with its figure, an aura could cover
  // a neighbour drawn earlier.
  for (std::vector<CreatureSortEntry*>* list : {&pools_.movingEntries(), &pools_.settledEntries()}) {
    for (const CreatureSortEntry* entry : *list) {
      const Creature& creature = *entry->creature;
      if (creature.getAuraId() > 0) {
        AuraRenderer::drawBehind(batch, creature.getAuraId(), creature.getPixelX(), creature.getPixelY());
      }
    }
  }
  avatar_.drawBehindAura(batch, camera);
  SpellEffects::drawBelow(batch, static_cast<float>(tileSize));

  drawDying(batch, camera, delta, view);
  // Walkers are drawn before all standing figures, whatever their rows; a moving player follows
  // right after them.
  for (CreatureSortEntry* entry : pools_.movingEntries()) {
    CreatureRenderer::draw(*entry->creature, batch, camera, settings_, delta);
  }
  drawStanding(batch, camera, delta, moving, tileSize);

  logSpellEffects(now, camera);
  SpellEffects::drawAbove(batch, static_cast<float>(tileSize));
}

// walking follows the motion directly, while moving outlasts it by the grace time, so a short gap
// between steps does not settle the player. If the last walking frame is at 1000, moving holds
// until 1139, and playerSettledSince_ is set by the first frame at 1140 or later.
void CreaturePass::updatePlayerMotion(int64_t now, const PlayerMotion& motion, bool& walking, bool& moving) {
  if (motion.gliding || motion.stepCooldown > 0) {
    playerMovingUntil_ = now + kMovingGraceMillis;
    moving = true;
    walking = true;
  } else {
    walking = false;
    moving = now < playerMovingUntil_;
    if (!moving && playerWasMoving_) playerSettledSince_ = now;
  }
  // Zero means not yet set, so the first frame gives a time even to a player who is already
  // moving.
  if (playerSettledSince_ == 0) playerSettledSince_ = now;
  playerWasMoving_ = moving;
}

void CreaturePass::pruneFinishedSteps(int64_t now) {
  CreatureTimeMap& busy = world_.busyUntil();
  for (auto it = busy.begin(); it != busy.end();) {
    if (it->second <= now) {
      // Done before the busy entry is erased, because the id is read from that entry.
      world_.stepDestinations().erase(it->first);
      it = busy.erase(it);
    } else {
      ++it;
    }
  }
}

void CreaturePass::collectSortEntries(int64_t now, int tileSize) {
  std::vector<CreatureSortEntry*>& moving = pools_.movingEntries();
  std::vector<CreatureSortEntry*>& settled = pools_.settledEntries();
  // The entries go back to the pool before the lists are cleared, since clearing drops the
  // pointers to them.
  pools_.recycleSortEntries(moving);
  pools_.recycleSortEntries(settled);
  moving.clear();
  settled.clear();
  const float ts = static_cast<float>(tileSize);
  for (auto& [id, creature] : world_.creatures()) {
    if (!creature->isVisible()) continue;
    CreatureSortEntry* entry = pools_.obtainSortEntry();
    auto arrival = world_.arrivalTimes().find(id);
    entry->creature = creature.get();
    // Without a recorded arrival a creature counts as arriving now, so on a shared tile it goes
    // under those with earlier times.
    entry->arrival = arrival != world_.arrivalTimes().end() ? arrival->second : now;
    // Depth comes from the tile, not from the creature's pixel position: column 10 with tiles of
    // 32 gives 320.
    entry->pixelX = static_cast<float>(creature->getPosition().getX()) * ts;
    entry->pixelY = static_cast<float>(creature->getPosition().getY()) * ts;
    entry->creatureId = id;
    // A step ending exactly now counts as settled, the same limit that pruneFinishedSteps uses.
    auto busy = world_.busyUntil().find(id);
    (busy != world_.busyUntil().end() && busy->second > now ? moving : settled).push_back(entry);
  }
  // Both orders end on the (unique) creature id, so they are total and an
  // in-place sort gives what a stable one would, without the stable sort's
  // buffer being allocated every frame.
  std::sort(moving.begin(), moving.end(), kMovingOrder);
  std::sort(settled.begin(), settled.end(), kSettledOrder);
}

// A dying creature that left the view is dropped: drawing skips invisible
// creatures, so its death clip would never advance and it would stay for
// good.
void CreaturePass::drawDying(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta,
                             const ViewWindow& view) {
  std::vector<std::shared_ptr<Creature>>& dying = world_.dyingCreatures();
  // i moves on only when nothing was erased, because erasing shifts the next creature into slot i.
  // After the erase the reference may dangle, so the loop goes on at once.
  for (size_t i = 0; i < dying.size();) {
    Creature& creature = *dying[i];
    const bool inView = view.isInView(creature.getPosition());
    // Set here because updateCreatureVisibility covers only world_.creatures(), and
    // CreatureRenderer::draw skips an invisible creature.
    creature.setVisible(inView);
    if (creature.isDeathAnimationOver() || !inView) {
      dying.erase(dying.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    CreatureRenderer::draw(creature, batch, camera, settings_, delta);
    ++i;
  }
}

// Tells whether the player is drawn before, and so under, this entry, in the same row, column and
// arrival order as compareSettledCreatures. On one tile, a player settled at 5000 goes under a
// creature that arrived at 4000 and over one that arrived at 6000; on equal times the player goes
// on top.
bool CreaturePass::playerPrecedes(const CreatureSortEntry& entry, int tileSize) const {
  const float playerX = static_cast<float>(settings_.getPlayerX() * tileSize);
  const float playerY = static_cast<float>(settings_.getPlayerY() * tileSize);
  if (playerY != entry.pixelY) return playerY < entry.pixelY;
  if (playerX != entry.pixelX) return playerX < entry.pixelX;
  return entry.arrival < playerSettledSince_;
}

// The player is drawn exactly once: before all standing figures while moving, otherwise before the
// first entry it precedes, or after the loop when there is no such entry or the list is empty.
void CreaturePass::drawStanding(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta,
                                bool playerMoving, int tileSize) {
  bool playerDrawn = false;
  if (playerMoving) {
    avatar_.draw(batch, camera, delta);
    playerDrawn = true;
  }
  for (CreatureSortEntry* entry : pools_.settledEntries()) {
    if (!playerDrawn && playerPrecedes(*entry, tileSize)) {
      avatar_.draw(batch, camera, delta);
      playerDrawn = true;
    }
    CreatureRenderer::draw(*entry->creature, batch, camera, settings_, delta);
  }
  if (!playerDrawn) avatar_.draw(batch, camera, delta);
}

void CreaturePass::logSpellEffects(int64_t now, const fw::OrthographicCamera& camera) {
  if (!SpellEffects::hasActiveEffects() || spellFxLogAt_ >= now) return;
  spellFxLogAt_ = now + kSpellFxLogMillis;
  // An info line like the effect registry's own: at most one every 2 s.
  fw::Log::info(SpellEffects::kTag, "player tile " + std::to_string(settings_.getPlayerX()) + "," +
                                        std::to_string(settings_.getPlayerY()) + " playerSprite px " +
                                        decimal(avatar_.getPixelX()) + "," + decimal(avatar_.getPixelY()) + " cam " +
                                        decimal(camera.position.x) + "," + decimal(camera.position.y));
}

// Counts the occupants of each tile and notes the earliest standing arrival, then marks that
// figure on tiles holding two or more. Walkers count on the tile they are heading for but cannot
// carry the marker, so a tile with walkers alone gets none. A creature standing since 400 takes
// the marker from a player standing since 900.
void CreaturePass::updateStackMarkers(int64_t now, bool playerWalking,
                                      const std::optional<TilePosition>& playerStepDestination) {
  // Unlike playerSettledSince_, this arrival has no grace time: it is set by the first check after
  // walking ends.
  if (!playerWalking && playerWasWalking_) playerArrival_ = now;
  if (playerArrival_ == 0) playerArrival_ = now;
  playerWasWalking_ = playerWalking;

  pools_.recycleTileStates();
  const TilePosition playerTile =
      playerWalking && playerStepDestination ? *playerStepDestination : settings_.getPlayerPosition();
  TileDrawState& own = pools_.getTileDrawState(playerTile);
  own.occupantCount += 1;
  if (!playerWalking) {
    own.hasStanding = true;
    if (playerArrival_ < own.firstArrival) {
      own.firstArrival = playerArrival_;
      own.firstIsPlayer = true;
      own.firstCreatureId = -1;
    }
  }

  for (auto& [id, creature] : world_.creatures()) {
    if (!creature->isVisible()) continue;
    auto busy = world_.busyUntil().find(id);
    const bool walking = busy != world_.busyUntil().end() && busy->second > now;
    TilePosition tile = creature->getPosition();
    if (walking) {
      auto destination = world_.stepDestinations().find(id);
      if (destination != world_.stepDestinations().end()) tile = destination->second;
    }
    TileDrawState& state = pools_.getTileDrawState(tile);
    state.occupantCount += 1;
    if (walking) continue;
    state.hasStanding = true;
    auto arrived = world_.arrivalTimes().find(id);
    const int64_t arrival = arrived != world_.arrivalTimes().end() ? arrived->second : now;
    // Strictly earlier, so on equal times the player, entered before the loop, keeps the place, as
    // does the creature met first.
    if (arrival < state.firstArrival) {
      state.firstArrival = arrival;
      state.firstIsPlayer = false;
      state.firstCreatureId = id;
    }
  }

  bool playerMarked = false;
  // A member, so that its capacity is reused from check to check.
  std::vector<int>& marked = markedCreatures_;
  marked.clear();
  for (const auto& [tile, state] : pools_.tileStates()) {
    if (state->occupantCount <= 1 || !state->hasStanding) continue;
    if (state->firstIsPlayer) {
      playerMarked = true;
    } else if (state->firstCreatureId != -1) {
      marked.push_back(state->firstCreatureId);
    }
  }
  avatar_.setStackMarker(playerMarked);
  // Set on every creature, invisible ones included, so that markers from the last check also go
  // off.
  for (auto& [id, creature] : world_.creatures()) {
    creature->setStackMarker(std::find(marked.begin(), marked.end(), id) != marked.end());
  }
}

}  // namespace velmar
