/*
 * Converts an event's stage position into a given actor's local coordinates.
 */
#include "framework/scene/InputEvent.h"

#include "framework/scene/Actor.h"

namespace fw {

Vector2 InputEvent::toCoordinates(const Actor& actor) const {
  return actor.stageToLocalCoordinates(Vector2(stageX_, stageY_));
}

}  // namespace fw
