/*
 * Routes an input event to the virtual method for its type and turns the outcome into the handled
 * result. Key events are dispatched first because they need no position; the others get the stage
 * position converted to the listener actor's coordinates. Events of other classes are declined.
 */
#include "framework/scene/InputListener.h"

#include "framework/scene/Actor.h"
#include "framework/scene/InputEvent.h"

namespace fw {

bool InputListener::handle(Event& e) {
  auto* event = dynamic_cast<InputEvent*>(&e);
  if (!event) return false;

  switch (event->getType()) {
    case InputEvent::Type::keyDown:
      return keyDown(*event, event->getKeyCode());
    case InputEvent::Type::keyUp:
      return keyUp(*event, event->getKeyCode());
    case InputEvent::Type::keyTyped:
      return keyTyped(*event, event->getCharacter());
    default:
      break;
  }

  // With no listener actor set, the methods receive plain stage coordinates.
  Vector2 p = event->getListenerActor() ? event->toCoordinates(*event->getListenerActor())
                                        : Vector2(event->getStageX(), event->getStageY());
  switch (event->getType()) {
    case InputEvent::Type::touchDown:
      return touchDown(*event, p.x, p.y, event->getPointer(), event->getButton());
    case InputEvent::Type::touchUp:
      // Touch-up and drag methods return nothing, so both count as handled.
      touchUp(*event, p.x, p.y, event->getPointer(), event->getButton());
      return true;
    case InputEvent::Type::touchDragged:
      touchDragged(*event, p.x, p.y, event->getPointer());
      return true;
    case InputEvent::Type::mouseMoved:
      return mouseMoved(*event, p.x, p.y);
    case InputEvent::Type::scrolled:
      return scrolled(*event, p.x, p.y, event->getScrollAmountX(), event->getScrollAmountY());
    case InputEvent::Type::enter:
      enter(*event, p.x, p.y, event->getPointer(), event->getRelatedActor());
      // Enter and exit report unhandled whatever the method did.
      return false;
    case InputEvent::Type::exit:
      exit(*event, p.x, p.y, event->getPointer(), event->getRelatedActor());
      return false;
    default:
      return false;
  }
}

}  // namespace fw
