/*
 * Guides the player towards a target tile with top messages, HUD marks and a route preview. The
 * guide holds no progress of its own: target, text, last distance and preview live in the
 * NavigationState owned by Movement, so its methods meet through that state. Setting a target
 * records the starting distance; steps compare against it to decide when a new message is due, and
 * a message near the target on its floor ends the guidance. The preview runs separately, once a
 * frame, and searches again when either end of the route has changed.
 */
#include "game/NavigationGuide.h"

#include <array>
#include <cstdlib>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/PlaceholderFormatter.h"
#include "game/Movement.h"
#include "world/GameUiPort.h"

namespace velmar {

std::string NavigationGuide::text(const std::string& key) const {
  return Assets::translate(movement_.context().settings.getLanguage(), key);
}

// An absent tile and the tile (0, 0, 0) both mean "no target" and end the guidance. Without a text
// the target is still stored and marked, but hints and preview stay off, since both need a text.
void NavigationGuide::setNavigationTarget(const std::optional<TilePosition>& tile,
                                          const std::optional<std::string>& text) {
  if (!tile || *tile == TilePosition(0, 0, 0)) {
    clearNavigationTarget();
    return;
  }
  NavigationState& nav = movement_.navigation();
  nav.navigationTarget = tile;
  nav.navigationText = text;
  if (text) {
    // Keeps the first line alone: "Inn\nupstairs" becomes "Inn".
    size_t lineFeed = text->find('\n');
    if (lineFeed != std::string::npos) nav.navigationText = text->substr(0, lineFeed);
  }
  const TilePosition p = movement_.context().settings.getPlayerPosition();
  // Starting from the present distance keeps marks already behind the player quiet: a target set
  // at 60 first reports at 50, not at 100.
  nav.lastNavigationDistance = distanceToNavigationTarget(p.getX(), p.getY());
  // Makes the comparison in updateNavigationPath fail, so the next frame searches afresh even if
  // both ends are unchanged.
  nav.plannedFromX = INT32_MIN;
  nav.navigationPath.clear();
  if (GameUiPort* hud = movement_.hud()) {
    hud->setNavigationMarker(tile);
    hud->setInfoText(nav.navigationText.value_or(""));
  }
}

void NavigationGuide::clearNavigationTarget() {
  NavigationState& nav = movement_.navigation();
  nav.navigationTarget.reset();
  nav.navigationText.reset();
  nav.lastNavigationDistance = INT32_MAX;
  nav.floorChangePending = false;
  nav.navigationPath.clear();
  if (GameUiPort* hud = movement_.hud()) {
    hud->setNavigationMarker(std::nullopt);
    hud->setInfoText("");
  }
}

// Both floors are passed as 0, so this is the flat distance; callers compare floors themselves.
// INT32_MAX stands for no target.
int32_t NavigationGuide::distanceToNavigationTarget(int32_t x, int32_t y) const {
  const NavigationState& nav = movement_.navigation();
  if (!nav.navigationTarget) return INT32_MAX;
  return Directions::manhattanDistance(TilePosition(x, y, 0),
                                       TilePosition(nav.navigationTarget->getX(), nav.navigationTarget->getY(), 0));
}

void NavigationGuide::updateNavigationHint() {
  NavigationState& nav = movement_.navigation();
  if (!nav.navigationTarget || !nav.navigationText) return;
  const TilePosition p = movement_.context().settings.getPlayerPosition();
  const TilePosition t = *nav.navigationTarget;
  const int32_t d = distanceToNavigationTarget(p.getX(), p.getY());
  auto show = [&](const std::string& message) {
    if (movement_.context().showTopMessage) movement_.context().showTopMessage(message);
  };
  if (d <= kReachedDistance && p.getFloor() == t.getFloor()) {
    show(PlaceholderFormatter::fill(text("id_target_reached"), {}));
    clearNavigationTargetIfReached(d, p.getFloor(), t.getFloor());
    return;
  }
  // Translations may be downloaded: filled as texts, never as format strings.
  std::string message = PlaceholderFormatter::fill(text("id_go_to_text_s"), {*nav.navigationText});
  // Lower floor numbers are higher up: from floor 7 to floor 5 the message says 2 levels and up.
  if (p.getFloor() != t.getFloor()) {
    const int64_t floors = std::llabs(static_cast<int64_t>(t.getFloor()) - p.getFloor());
    const std::string way = text(t.getFloor() < p.getFloor() ? "id_floor_up" : "id_floor_down");
    message.append("\n").append(PlaceholderFormatter::fill(text("id_go_number_d_levels_direction_s"), {floors, way}));
  }
  message.append("\n").append(
      PlaceholderFormatter::fill(text("id_you_are_distance_d_steps_away"), {static_cast<int64_t>(d) - 1}));
  show(message);
  nav.lastNavigationDistance = d;
}

void NavigationGuide::clearNavigationTargetIfReached(int32_t distance, int32_t playerFloor, int32_t targetFloor) {
  NavigationState& nav = movement_.navigation();
  if (!nav.navigationTarget || playerFloor != targetFloor || distance > kReachedDistance) return;
  // The HUD keeps its marker and label until the server clears the target.
  nav.navigationTarget.reset();
  nav.navigationText.reset();
  nav.lastNavigationDistance = INT32_MAX;
}

// Takes the stepped-on tile, while the hint it triggers measures from the position in the
// settings; the two may differ.
void NavigationGuide::onPlayerStepped(const TilePosition& tile) {
  NavigationState& nav = movement_.navigation();
  if (!nav.navigationTarget || !nav.navigationText) return;
  const TilePosition t = *nav.navigationTarget;
  if (tile.getFloor() == t.getFloor() &&
      Directions::manhattanDistance(tile, t) <= kReachedDistance) {
    updateNavigationHint();
    // If the hint measured a larger distance and kept the target, 0 stops the next step from
    // announcing a mark, as no threshold lies below it.
    nav.lastNavigationDistance = 0;
    return;
  }
  const int32_t f = distanceToNavigationTarget(tile.getX(), tile.getY());
  for (int32_t threshold : {100, 50, 30, 10}) {
    // A mark fires when a step crosses it inwards: from 51 to 50 reports 50. The break limits a
    // jump from 120 to 8 to one message. Walking away raises the stored distance, so a mark can
    // fire again on the way back.
    if (threshold < nav.lastNavigationDistance && threshold >= f) {
      updateNavigationHint();
      break;
    }
  }
  nav.lastNavigationDistance = f;
}

void NavigationGuide::updateNavigationPath() {
  NavigationState& nav = movement_.navigation();
  if (!nav.navigationHintOn || !nav.navigationTarget || !nav.navigationText) {
    nav.navigationPath.clear();
    nav.navigationPathShown = false;
    return;
  }
  const TilePosition p = movement_.context().settings.getPlayerPosition();
  const TilePosition t = *nav.navigationTarget;
  const int32_t n = distanceToNavigationTarget(p.getX(), p.getY());
  nav.navigationPathShown = p.getFloor() == t.getFloor() && n < kPreviewDistance;
  if (!nav.navigationPathShown) {
    nav.navigationPath.clear();
    return;
  }
  if (nav.plannedFromX == p.getX() && nav.plannedFromY == p.getY() && nav.plannedFromFloor == p.getFloor() &&
      nav.plannedToX == t.getX() && nav.plannedToY == t.getY() && nav.plannedToFloor == t.getFloor()) {
    return;
  }
  // Stored before the search, so a failed search is not repeated each frame while both ends stay
  // put.
  nav.plannedFromX = p.getX();
  nav.plannedFromY = p.getY();
  nav.plannedFromFloor = p.getFloor();
  nav.plannedToX = t.getX();
  nav.plannedToY = t.getY();
  nav.plannedToFloor = t.getFloor();
  nav.navigationPath.clear();
  std::optional<Path> route = movement_.paths().findPath(p, t, false);
  if (!route) return;
  TilePosition at = p;
  for (int8_t code : *route) {
    // The target may be under 21 tiles off yet need a longer detour; the preview then shows the
    // first 20 tiles. The player's own tile is not included.
    if (nav.navigationPath.size() >= kPreviewTiles) break;
    at = Directions::neighbourPosition(at, code);
    nav.navigationPath.push_back(at);
  }
}

void NavigationGuide::onMapWindowApplied() {
  NavigationState& nav = movement_.navigation();
  if (!nav.floorChangePending) return;
  // Cleared first, so one floor change gives one refresh however many map windows follow.
  nav.floorChangePending = false;
  const TilePosition p = movement_.context().settings.getPlayerPosition();
  nav.lastNavigationDistance = distanceToNavigationTarget(p.getX(), p.getY());
  updateNavigationHint();
}

}  // namespace velmar
