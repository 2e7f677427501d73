/*
 * Takes map data and world events and applies them to the world, the avatar and the HUD on the
 * render thread. Most handlers copy their arguments into a closure and hand it to post, so state
 * is changed in one place and in the order queued. Tile indices depend on the view, so they are
 * turned into map positions before posting, while creatures are looked up only when the closure
 * runs. Map windows take a separate path through mapSlot_, from which applyPendingMapWindow
 * fetches them.
 */
#include "game/GameScreen.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/NameCase.h"
#include "core/ViewWindow.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "game/Movement.h"
#include "game/NavigationGuide.h"
#include "render/FloatingTextLayer.h"
#include "render/PlayerAvatar.h"
#include "world/Creature.h"
#include "world/GameUiPort.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"

namespace velmar {

// ---------------------------------------------------------------- map streaming

void GameScreen::onMapReplaced(MapWindow tiles) {
  // An apply is queued only when offer returns true; otherwise the tiles are left to the slot and
  // no further closure is posted.
  if (mapSlot_.offer(std::move(tiles), view())) post([](GameScreen& s) { s.applyPendingMapWindow(); });
}

void GameScreen::applyPendingMapWindow() {
  WorldMapUpdater::Applied applied;
  // The original exception stays nested inside the new one, so a handler further up can report
  // both the failing stage and its cause.
  try {
    // The view read after the take: never older than the newest strip taken.
    PendingMapWindow pending = mapSlot_.take();
    applied = mapUpdater_->apply(std::move(pending), view());
  } catch (...) {
    std::throw_with_nested(std::runtime_error("applying a map window failed"));
  }
  // An unchanged map skips the exploring and the guide as well as the reset.
  if (!applied.changed) return;
  // After a teleport the running glide, the chosen target and the route all refer to the old
  // place, so each is dropped before the new surroundings are explored. Without this the camera
  // would go on gliding toward a pixel position near the old tile.
  if (applied.teleported) {
    walk().gliding = false;
    walk().stepCooldown = walk().glideRemaining = walk().glideSpeedX = walk().glideSpeedY = walk().glideCarryX = walk().glideCarryY = 0;
    avatar_->stopWalking();
    walk().stepLocked = false;
    endShopEntry();
    clearTarget();
    clearWalkQueue();
  }
  exploreAroundPlayer();
  movement_->guide().onMapWindowApplied();
}

void GameScreen::exploreAroundPlayer() {
  if (hud_) hud_->exploreAroundPlayer(std::as_const(*world_).tileMap());
}

void GameScreen::setTileIds(int x, int y, int floor, const std::vector<int>& ids) {
  // The ids are captured by value because the caller's vector may be gone by the time the closure
  // runs.
  post([x, y, floor, ids](GameScreen& s) {
    s.mapUpdater_->storeCell(x, y, floor, ids);
    s.exploreAroundPlayer();
  });
}

void GameScreen::reloadTilesAround(int x, int y, int floor) {
  post([x, y, floor](GameScreen& s) {
    // The view is read inside the closure, so the reload uses the one current when it runs, not
    // when it was requested.
    s.mapUpdater_->reloadAround(x, y, floor, s.view());
    s.exploreAroundPlayer();
  });
}

void GameScreen::fillMissingCellsAround(int x, int y, int floor) {
  // Runs at once on the calling thread instead of being posted, so the cells are filled by the
  // time the caller goes on.
  if (Assets::getClientMapCache()) mapUpdater_->fillMissingAround(x, y, floor, view());
  // Every step explores, with or without a cache to fill from.
  exploreAroundPlayer();
}

void GameScreen::mergeServerMinimapTiles(const PositionMap& tiles) {
  // Also runs directly. A failed merge is only printed, since the game can go on without these
  // minimap tiles.
  if (tiles.empty() || !hud_) return;
  try {
    int added = hud_->mergeServerMinimapTiles(tiles);
    std::cout << "[Minimap] server sent " << tiles.size() << " tile(s), " << added << " new to this device"
              << std::endl;
  } catch (const std::exception& failure) {
    std::cout << "[Minimap] merge failed: " << failure.what() << std::endl;
  }
}

// ---------------------------------------------------------------- world events

void GameScreen::onGroundItemSet(int tileIndex, int itemId, int tier) {
  // The index is resolved now: if the view moved before the closure ran, the same index would mean
  // another cell.
  TilePosition cell = cellOf(tileIndex);
  post([cell, itemId, tier](GameScreen& s) { s.world_->setGroundItem(cell, itemId, tier, s.view()); });
}

void GameScreen::onGroundItemRemoved(int tileIndex) {
  TilePosition cell = cellOf(tileIndex);
  post([cell](GameScreen& s) { s.world_->removeGroundItem(cell); });
}

void GameScreen::onTileEffect(int tileIndex, int effectId) {
  const ViewWindow v = view();
  // The floor of 1 keeps the division and remainder defined when the view has no width.
  const int w = std::max(1, v.width());
  if (tileIndex % w < 0 || tileIndex / w >= v.height()) return;
  TilePosition cell = v.viewIndexToPosition(tileIndex);
  // The effect starts at the screen clock of the frame that adds it, so time spent in the queue
  // does not shorten it.
  post([cell, effectId](GameScreen& s) { s.world_->addTileEffect(cell, effectId, s.clockSeconds_); });
}

void GameScreen::onFloatingText(int tileIndex, int colourKind, const std::string& text) {
  const ViewWindow v = view();
  const int w = std::max(1, v.width());
  // In a view 20 wide and 10 high, index 43 is column 3 of row 2. Index 200 gives row 10 and is
  // dropped, as are -1 (column -1) and -20 (row -1).
  const int column = tileIndex % w, row = tileIndex / w;
  if (column < 0 || column >= w || row < 0 || row >= v.height()) return;
  TilePosition cell = v.viewIndexToPosition(tileIndex);
  post([cell, colourKind, text](GameScreen& s) {
    const float tileSize = static_cast<float>(s.settings_.getTileSize());
    // The text is placed at the middle of the cell's width and 10 pixels below its top edge: with
    // 32-pixel tiles, cell (3, 2) gives x 112 and y 74.
    s.showFloatingText(static_cast<float>(cell.getX()) * tileSize + tileSize * 0.5f,
                       static_cast<float>(cell.getY()) * tileSize + 10.0f, colourKind, text);
  });
}

void GameScreen::showFloatingText(float x, float y, int kind, const std::string& text) {
  // Coordinates are world pixels, not tiles, and the text is stamped with the current screen
  // clock.
  if (floatingTexts_) floatingTexts_->addText(x, y, kind, text, clockSeconds_);
}

void GameScreen::onResetMovement(bool positionChanged) {
  // A changed position also ends any shop entry, closing its window and freeing the HUD; an
  // unchanged one only stops the walk and recentres.
  auto apply = [positionChanged](GameScreen& s) {
    s.walk().shopEntryGlide = false;
    if (positionChanged) {
      s.endShopEntry();
    } else {
      s.stopWalkingAndRecenter();
    }
  };
  // The connection already hands this one over on the render thread.
  if (app_->isRenderThread()) {
    // The direct path bypasses the queue, so it has to test disposed_ itself.
    if (!disposed_) apply(*this);
  } else {
    post(apply);
  }
}

void GameScreen::onPlayerAction(int action) {
  post([action](GameScreen& s) { s.avatar_->playAction(action); });
}

void GameScreen::onPlayerFacing(int direction) {
  post([direction](GameScreen& s) { s.avatar_->setFacing(direction); });
}

void GameScreen::onCreatureStepDuration(int creatureId, int millis) {
  post([creatureId, millis](GameScreen& s) {
    // The creature may have been removed by an event queued earlier, so it is looked up here and
    // an unknown id is ignored. The other creature setters below follow the same rule.
    if (Creature* c = s.world_->findCreature(creatureId)) c->setStepDuration(millis);
  });
}

void GameScreen::onPlayerOutfitChanged(int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                       int colour1, int colour2, int colour3, int colour4, int colour5) {
  fw::Log::info("PLAYER_DBG", ">>> onPlayerOutfitChanged called! lookType=" + std::to_string(lookType) +
                                  " body=" + std::to_string(body) + " skin=" + std::to_string(skin) +
                                  " hair=" + std::to_string(hair) + " misc=" + std::to_string(misc) +
                                  " subOutfit=" + std::to_string(subOutfit));
  post([=](GameScreen& s) {
    // Records that an outfit has arrived, then gives the same values to the avatar on the map and
    // to the figure in the HUD, which must stay alike.
    s.world_->player().outfitReceived = true;
    s.avatar_->setOutfit(subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3, colour4, colour5);
    if (s.hud_) {
      s.hud_->setPlayerOutfit(subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3, colour4,
                              colour5);
      s.hud_->setPlayerLookType(lookType);
    }
  });
}

void GameScreen::onCreatureAppeared(int creatureId, int tileIndex, int facing, const std::string& name, int kind,
                                    int lookType, int subOutfit, int hair, int skin, int body, int misc, int colour1,
                                    int colour2, int colour3, int colour4, int colour5, int level, int nameIconId) {
  TilePosition cell = cellOf(tileIndex);
  // Capturing by value copies the name string as well, although the parameter is a reference.
  post([=](GameScreen& s) {
    s.world_->addCreature(creatureId, cell, facing, name, kind, lookType, subOutfit, hair, skin, body, misc, colour1,
                          colour2, colour3, colour4, colour5, level, nameIconId, s.settings_.getTileSize());
    const std::string own = s.settings_.getCharacterName();
    // The player's own character is recognised by name, ignoring case; an empty name never
    // matches.
    if (!name.empty() && NameCase::equalsIgnoreCase(name, own)) {
      ClientUtils::applyLookType(lookType, &s.settings_);
      // Look types 2562 and 2564 set the flag, 2561 and 2563 clear it, and any other look type
      // leaves it as it was.
      if (lookType >= 2561 && lookType <= 2564) s.world_->player().isWizard = lookType == 2562 || lookType == 2564;
    }
  });
}

void GameScreen::onCreatureRemoved(int creatureId) {
  post([creatureId](GameScreen& s) { s.world_->removeCreature(creatureId); });
}

void GameScreen::onCreatureLevel(int creatureId, int level) {
  post([creatureId, level](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setLevel(level);
  });
}

void GameScreen::onCreatureAura(int creatureId, int auraId) {
  post([creatureId, auraId](GameScreen& s) {
    // Id 0 stands for the player.
    if (creatureId == 0) {
      s.avatar_->setAura(auraId);
    } else if (Creature* c = s.world_->findCreature(creatureId)) {
      c->setAuraId(auraId);
    }
  });
}

void GameScreen::onCreatureNameIcon(int creatureId, int iconId) {
  post([creatureId, iconId](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setNameIconId(iconId);
  });
}

void GameScreen::onCreatureStep(int creatureId, int direction) {
  // Stamped on arrival, before queueing, so the wait for the render thread is not counted as part
  // of the step's start time.
  const int64_t arrived = monotonicMillis();
  post([creatureId, direction, arrived](GameScreen& s) {
    s.world_->stepCreature(creatureId, direction, arrived, s.settings_.getTileSize());
  });
}

void GameScreen::onCreaturePlaced(int creatureId, int tileIndex, int8_t facing) {
  const int64_t arrived = monotonicMillis();
  TilePosition cell = cellOf(tileIndex);
  // Widening to int keeps the sign, so a facing of -1 is still -1 in the closure.
  const int facingIndex = facing;
  post([creatureId, cell, facingIndex, arrived](GameScreen& s) {
    s.world_->placeCreature(creatureId, cell, facingIndex, arrived, s.settings_.getTileSize());
  });
}

void GameScreen::onCreatureFacing(int creatureId, int direction) {
  post([creatureId, direction](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setFacing(direction);
  });
}

void GameScreen::onCreatureAnimation(int creatureId, int animation) {
  post([creatureId, animation](GameScreen& s) { s.world_->animateCreature(creatureId, animation); });
}

void GameScreen::onCreatureOutfit(int creatureId, int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                  int colour1, int colour2, int colour3, int colour4, int colour5) {
  post([=](GameScreen& s) {
    s.world_->setCreatureOutfit(creatureId, subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3,
                                colour4, colour5);
  });
}

void GameScreen::onCreatureSpeech(int creatureId, const std::string& text) {
  post([creatureId, text](GameScreen& s) {
    Creature* c = s.world_->findCreature(creatureId);
    // A creature outside the view says nothing.
    if (c == nullptr || !c->isVisible()) return;
    c->setSpeech(text);
    // The chat line repeats the bubble with the speaker in front, as in "Name: text".
    if (s.hud_) s.hud_->addLocalChatLine(c->getName() + ": " + text);
  });
}

}  // namespace velmar
