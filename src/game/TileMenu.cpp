/*
 * Builds the menu for a tapped tile out of two stage actors, a highlight on the tile and a row of
 * buttons chosen by the flags given to open(). open() first closes the previous menu, so one is
 * current at a time. close() drops the pointers at once but leaves the old actors on the stage to
 * fade out and remove themselves, which is why isOpen() can be false while a menu is still
 * visible.
 */
#include "game/TileMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stage.h"
#include "game/GameScreen.h"
#include "world/Creature.h"

namespace velmar {

namespace {

// A button's click: its action, then the menu closes.
class TileButtonListener : public fw::ClickListener {
 public:
  explicit TileButtonListener(std::function<void()> action) : action_(std::move(action)) {}
  void clicked(fw::InputEvent&, float, float) override { action_(); }

 private:
  std::function<void()> action_;
};

// A button keeps its frame when its icon is missing from the packs.
std::shared_ptr<fw::Texture> iconTexture(const char* fileName) {
  try {
    // A throwing load becomes a null texture, so one missing icon does not stop the whole menu
    // from opening.
    return Assets::getTexture(fileName);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void fadeOutAndRemove(const std::shared_ptr<fw::Actor>& actor) {
  if (!actor) return;
  actor->addAction(fw::Actions::sequence(fw::Actions::fadeOut(TileMenu::kFadeSeconds), fw::Actions::removeActor()));
}

}  // namespace

void TileMenu::open(const TilePosition& tile, bool reachable, bool hasItem, bool known, const Creature* talkTo,
                    float stageX, float stageY, float size) {
  close();
  std::shared_ptr<fw::NinePatch> frame = Assets::getTargetFrameWhite();
  highlight_ = std::make_shared<fw::Image>(frame ? std::make_shared<fw::NinePatchDrawable>(frame) : nullptr);
  highlight_->setSize(size, size);
  highlight_->setPosition(stageX - size / 2, stageY - size / 2);
  // Lets touches pass through to what lies under the highlight.
  highlight_->setTouchable(fw::Touchable::disabled);
  stage_.addActor(highlight_);
  highlight_->toBack();

  struct Button {
    const char* texture;
    std::function<void()> action;
  };
  std::vector<Button> buttons;
  // The order of these checks is the order of the buttons from left to right.
  if (hasItem) buttons.push_back({"pack1/tile_button_contextmenu_take_175.png", [this, tile] { actions_.take(tile); }});
  if (reachable) buttons.push_back({"pack1/tile_button_contextmenu_go_175.png", [this, tile] { actions_.go(tile); }});
  if (known) {
    buttons.push_back({"pack1/tile_button_contextmenu_lookmagnifier_175.png", [this, tile] { actions_.look(tile); }});
  }
  if (talkTo != nullptr && talkTo->getKind() == 1) {
    // Copies the id, as the creature may be gone by the time the button is clicked.
    const int id = talkTo->getId();
    buttons.push_back({"pack1/tile_button_contextmenu_talk_175.png", [this, id] { actions_.talk(id); }});
  }

  group_ = std::make_shared<fw::Group>();
  float offset = 0;
  for (const Button& b : buttons) {
    auto button = GameScreen::makeIconButton(size, iconTexture(b.texture));
    button->setPosition(offset, 0);
    // Copied because the button list ends with this method while the listener lives on.
    std::function<void()> action = b.action;
    button->addListener(std::make_shared<TileButtonListener>([this, action] {
      action();
      // Runs after the action, so a menu opened by the action would be closed as well.
      close();
    }));
    group_->addActor(button);
    offset += size;
  }
  const float width = offset;
  group_->setSize(width, size);
  // Centres the row on the tile and keeps it on the stage: 192 wide at stageX 50 would start at
  // -46 and is moved to 0. The inner max keeps the upper bound from falling below the lower one
  // when the row is wider than the stage.
  const float x = std::clamp(stageX - width / 2, 0.0f, std::max(0.0f, stage_.getWidth() - width));
  float y = stageY + size / 2 + kGap;
  // Below the tile when the row would leave the stage at the top.
  if (stage_.getHeight() < y + size) y = stageY - size / 2 - size - kGap;
  group_->setPosition(x, y);
  // Starts transparent so that the fade-in has something to raise.
  group_->getColor().a = 0;
  stage_.addActor(group_);
  group_->toFront();
  group_->addAction(fw::Actions::fadeIn(kFadeSeconds));
}

void TileMenu::close() {
  if (group_) {
    fadeOutAndRemove(group_);
    group_.reset();
  }
  if (highlight_) {
    fadeOutAndRemove(highlight_);
    highlight_.reset();
  }
}

}  // namespace velmar
