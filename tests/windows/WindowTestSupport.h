/*
 * Finds widgets in a scene tree by the text of their labels and presses them through the stage's
 * own input. A test goes from a text to its label, from there up the parents to the actor that
 * takes the touch, and then taps that actor's centre.
 */
#pragma once

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "framework/graphics/Vector2.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"

namespace velmar::windowtest {

using menutest::all;

inline std::vector<std::string> labelTexts(fw::Actor* actor) {
  std::vector<std::string> texts;
  for (fw::Label* label : all<fw::Label>(actor)) texts.push_back(label->getText());
  return texts;
}

inline fw::Label* labelWithText(fw::Actor* actor, const std::string& text) { return menutest::labelOf(actor, text); }

// The nearest touchable ancestor with listeners of the label with that text.
inline fw::Actor* pressable(fw::Actor* actor, const std::string& text) {
  // A text that no label carries gives null here, so the loop does not run and the result is null
  // too.
  fw::Label* label = labelWithText(actor, text);
  for (fw::Actor* a = label; a != nullptr; a = a->getParent()) {
    if (a->isTouchable() && !a->getListeners().empty()) return a;
  }
  return nullptr;
}

inline fw::Vector2 stageCentre(fw::Actor& actor) {
  return actor.localToStageCoordinates(fw::Vector2(actor.getWidth() / 2, actor.getHeight() / 2));
}

// A press and release at the actor's centre, through the stage's input.
inline void tapOn(fw::Stage& stage, fw::Actor& actor) {
  // Drawing comes before the centre is worked out, so any layout done while drawing is already in
  // the coordinates.
  stage.draw();
  fw::Vector2 pixel = stage.stageToScreenCoordinates(stageCentre(actor));
  stage.touchDown(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
  stage.touchUp(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0, 0);
}

}  // namespace velmar::windowtest
