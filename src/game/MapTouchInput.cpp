/*
 * Turns presses, drags and releases on the map into walking, targeting and the tile menu.
 * touchDown first lets the HUD and an open menu have the press, then only records a primary press
 * in the shared WalkState; touchDragged may turn it into a held direction, and touchUp settles it
 * as a tap or ends the drag. Returning true consumes the event, while false leaves it to other
 * input handlers. tileUnder supplies the map tile for both press and release.
 */
#include "game/MapTouchInput.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/Vector2.h"
#include "framework/graphics/Vector3.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "game/GameScreen.h"
#include "game/Movement.h"
#include "game/TargetFollower.h"
#include "game/TileMenu.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// Converting a double outside the int32 range is undefined in C++, so values are clamped first:
// 3e9 becomes 2147483647. NaN passes neither comparison and is therefore caught separately.
int32_t saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

TilePosition MapTouchInput::tileUnder(int screenX, int screenY) const {
  fw::ScalingViewport& viewport = screen_.worldViewport();
  // unproject rewrites point in place from screen pixels to world pixels, using the viewport's
  // rectangle because the map need not fill the window.
  fw::Vector3 point(static_cast<float>(screenX), static_cast<float>(screenY), 0);
  screen_.worldCamera().unproject(point, static_cast<float>(viewport.getScreenX()),
                                  static_cast<float>(viewport.getScreenY()),
                                  static_cast<float>(viewport.getScreenWidth()),
                                  static_cast<float>(viewport.getScreenHeight()),
                                  static_cast<float>(fw::Application::current().getHeight()));
  const double tileSize = settings_.getTileSize();
  // Floor rather than truncation keeps tiles left of zero apart: with 32-pixel tiles, x 70 is tile
  // 2 and x -5 is tile -1, not 0.
  return TilePosition(saturate(std::floor(point.x / tileSize)), saturate(std::floor(point.y / tileSize)),
                      settings_.getPlayerFloor());
}

bool MapTouchInput::touchDown(int screenX, int screenY, int pointer, int button) {
  Movement& movement = screen_.movement();
  // A blocked press is consumed, so it leaves no tap for the release to act on.
  if (movement.isInputBlocked()) return true;
  if (GameUiPort* hud = screen_.hud()) hud->closeChatInput();
  fw::Stage& stage = screen_.getStage();
  fw::Vector2 p = stage.screenToStageCoordinates(fw::Vector2(static_cast<float>(screenX), static_cast<float>(screenY)));
  TileMenu& menu = screen_.tileMenu();
  if (p.x < 0 || p.y < 0 || p.x >= stage.getWidth() || p.y >= stage.getHeight()) {
    menu.close();
    return true;
  }
  fw::Actor* hit = stage.hit(p.x, p.y, true);
  // An actor outside the menu's group takes the press itself; one inside the group is dealt with
  // by the open-menu test below.
  if (hit != nullptr && (menu.group() == nullptr || (hit != menu.group() && !menu.group()->isAscendantOf(hit)))) {
    return false;  // a HUD actor's press
  }
  if (menu.isOpen()) {
    fw::Group* group = menu.group();
    // hit expects the group's own coordinates, hence the subtraction. A press beside the menu
    // closes it and is consumed, so dismissing the menu does not also make the player walk.
    if (group->hit(p.x - group->getX(), p.y - group->getY(), true) != nullptr) return false;
    menu.close();
    return true;
  }

  const TilePosition tile = tileUnder(screenX, screenY);
  if (button == 1) {
    const TilePosition player = settings_.getPlayerPosition();
    std::optional<Path> route = movement.paths().findPath(player, tile, true);
    // A route may stop short of the tile, so it counts as reachable only if its last step lands
    // exactly there.
    const bool reachable = route && PathFinder::pathEnd(player, *route) == tile;
    const bool hasItem = screen_.world().groundItems().count(tile) != 0;
    const bool known = std::as_const(screen_.world()).tileMap().count(tile) != 0;
    if (reachable || hasItem || known) screen_.openTileMenu(tile, reachable, hasItem, known);
    return true;
  }
  if (button == 0) {
    WalkState& walk = movement.walk();
    walk.tapPending = true;
    walk.dragging = false;
    walk.tapStartX = screenX;
    walk.tapStartY = screenY;
    walk.tapPointer = pointer;
    return true;
  }
  movement.walkToTappedTile(tile);
  return true;
}

bool MapTouchInput::touchDragged(int screenX, int screenY, int pointer) {
  Movement& movement = screen_.movement();
  WalkState& walk = movement.walk();
  if (!walk.tapPending) return false;
  // Only the finger that pressed steers: another one's drag would start a
  // held direction that no release stops.
  if (pointer != walk.tapPointer) return false;
  if (movement.isInputBlocked()) return true;
  // With 32-pixel tiles the fraction gives 11.2, so the minimum of 12 applies; with 64-pixel tiles
  // the threshold is 22.4.
  const float threshold =
      std::max(kMinDragPixels, kDragTileFraction * static_cast<float>(settings_.getTileSize()));
  const int dx = screenX - walk.tapStartX;
  const int dy = screenY - walk.tapStartY;
  const int8_t direction = Directions::dragDirection(static_cast<float>(dx), static_cast<float>(dy));
  // Once dragging, the threshold no longer applies: the direction is still measured from the press
  // point, and the next step picks it up.
  if (walk.dragging) {
    walk.heldDirection = direction;
    return true;
  }
  if (std::abs(dx) < threshold && std::abs(dy) < threshold) return true;
  walk.dragging = true;
  movement.startHeldDirection(pointer, direction);
  return true;
}

bool MapTouchInput::touchUp(int screenX, int screenY, int pointer, int button) {
  Movement& movement = screen_.movement();
  WalkState& walk = movement.walk();
  if (!walk.tapPending || pointer != walk.tapPointer) return false;
  // Cleared before anything else can return, so a release under blocked input does not leave a tap
  // waiting.
  walk.tapPending = false;
  // The held direction is stopped even when input is blocked, or the player would keep walking
  // after the finger is lifted.
  if (walk.dragging) {
    walk.dragging = false;
    movement.stopHeldDirection(pointer);
    return true;
  }
  if (movement.isInputBlocked()) return true;
  const TilePosition tile = tileUnder(screenX, screenY);
  if (const Creature* creature = movement.occupancy().creatureOnTile(tile)) {
    movement.follower().onCreatureTapped(*creature);
  } else {
    movement.walkToTappedTile(tile);
  }
  return true;
}

}  // namespace velmar
