#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "WidgetTestSupport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::menutest {

// A stage over a window of the given size with the toolkit's fixture
// assets; input goes to the stage. The overlay forgets the stage first.
class MenuStage {
 public:
  explicit MenuStage(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1280, int height = 720)
      : ui(width, height, type) {
  }
  ~MenuStage() { GameMenuOverlay::forgetStage(&stage()); }

  fw::Stage& stage() { return ui.stage(); }
  void show(const std::shared_ptr<const GameMenuSpec>& spec) { GameMenuOverlay::show(stage(), spec); }
  // Runs the stage for that many seconds in steps of 1/60 s.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) stage().act(1.0f / 60);
  }
  // Until the slide-in is over.
  void settle() { run(0.25f); }

  // The centre of an actor in stage coordinates.
  static fw::Vector2 centreOf(const fw::Actor& actor) {
    return actor.localToStageCoordinates(fw::Vector2(actor.getWidth() / 2, actor.getHeight() / 2));
  }
  // A frame's drawing lays out what changed, as before any real touch.
  void tap(const fw::Actor& actor) {
    stage().draw();
    fw::Vector2 at = centreOf(actor);
    ui.tap(at.x, at.y);
  }
  void key(int keycode) { ui.key(keycode); }

  test::ToolkitAssets assets;
  fw::widget_test::StageApp ui;
};

// Every actor of type T under the actor, depth first.
template <class T>
void collect(fw::Actor* actor, std::vector<T*>& out) {
  if (!actor) return;
  if (auto* t = dynamic_cast<T*>(actor)) out.push_back(t);
  if (auto* group = dynamic_cast<fw::Group*>(actor)) {
    for (const auto& child : group->getChildren()) collect(child.get(), out);
  }
}
template <class T>
std::vector<T*> all(fw::Actor* actor) {
  std::vector<T*> out;
  collect(actor, out);
  return out;
}

// The label showing exactly this text under the actor, or null.
inline fw::Label* labelOf(fw::Actor* actor, const std::string& text) {
  for (fw::Label* label : all<fw::Label>(actor)) {
    if (label->getText() == text) return label;
  }
  return nullptr;
}

// The nearest table holding the label of this text: the row or button it names.
inline fw::Table* rowOf(fw::Actor* actor, const std::string& text) {
  fw::Label* label = labelOf(actor, text);
  if (!label) return nullptr;
  for (fw::Actor* a = label->getParent(); a; a = a->getParent()) {
    auto* table = dynamic_cast<fw::Table*>(a);
    if (table && table->isTouchable() && !table->getListeners().empty()) return table;
  }
  return nullptr;
}

inline bool visibleOnScreen(const fw::Actor* actor) { return actor && actor->ancestorsVisible(); }

}  // namespace velmar::menutest
