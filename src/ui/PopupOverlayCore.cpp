/*
 * Shows one popup per slot: show builds a panel inside the slot's host group and gives it actions
 * that fade it in, hold it, fade it out and remove it. A further show on the same stage fades the
 * current panel out early and then comes back through showAfterFadeOut to build the next. The slot
 * carries the state between these steps, and the actions hold its address, so it must outlive
 * them.
 */
#include "ui/PopupOverlayCore.h"

#include "assets/Assets.h"
#include "framework/core/Application.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "ui/PopupText.h"
#include "ui/TopmostGroup.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

void raise(fw::Actor& actor) {
  actor.toFront();
  if (fw::Group* parent = actor.getParent()) actor.setZIndex(static_cast<int>(parent->getChildren().size()) - 1);
}

}  // namespace

PopupLayout PopupOverlayCore::layoutFor(const Slot& slot, const fw::Stage& stage) {
  // Without an application the desktop type makes the zero pixel sizes harmless, as only mobile
  // layouts read them.
  fw::ApplicationType type = fw::ApplicationType::Desktop;
  int width = 0, height = 0;
  if (fw::Application::hasCurrent()) {
    const fw::Application& app = fw::Application::current();
    type = app.getType();
    width = app.getWidth();
    height = app.getHeight();
  }
  return PopupLayout::compute(slot.placement, type, width, height, stage.getWidth(), stage.getHeight());
}

void PopupOverlayCore::ensureOverlayGroup(Slot& slot, fw::Stage& stage) {
  // A group that was detached, or sits on another stage, is replaced by a new one on this stage.
  if (!slot.overlayGroup || slot.overlayGroup->getStage() != &stage) {
    if (slot.overlayGroup) slot.overlayGroup->remove();
    slot.overlayGroup = slot.topmostGroup ? std::make_shared<TopmostGroup>() : std::make_shared<fw::Group>();
    slot.overlayGroup->setName(slot.groupName);
    slot.overlayGroup->setTransform(false);
    // Keeps the message from taking touches meant for the actors beneath it.
    slot.overlayGroup->setTouchable(fw::Touchable::disabled);
    stage.addActor(slot.overlayGroup);
  }
  raise(*slot.overlayGroup);
}

void PopupOverlayCore::show(Slot& slot, fw::Stage& stage, const std::string& text) {
  // A popup left on another stage, or already detached, is dropped at once without a fade.
  if (slot.currentPopup && slot.currentPopup->getStage() != &stage) {
    slot.currentPopup->remove();
    slot.currentPopup.reset();
  }
  if (slot.currentPopup) {
    // Only the newest text is shown: the one on screen fades out first.
    fw::Stage* target = &stage;
    Slot* s = &slot;
    // Drops the pending hold and removal, and also any text queued by an earlier call: if B and
    // then C arrive while A shows, only C follows.
    slot.currentPopup->clearActions();
    slot.currentPopup->addAction(fw::Actions::sequence(
        fw::Actions::fadeOut(kFadeSeconds), fw::Actions::run([s, target, text] { showAfterFadeOut(*s, *target, text); })));
    return;
  }
  ensureOverlayGroup(slot, stage);

  const PopupLayout layout = layoutFor(slot, stage);
  // The font is chosen from the text without its icon codes, since those are drawn as symbols and
  // not as letters.
  fw::LabelStyle style(Assets::fontFor(PopupText::stripIconCodes(text)), fw::Color(1, 1, 1, 1));
  auto content = PopupText::buildContent(text, style, layout.maxLineWidth);
  content->pack();
  content->align(1);

  auto panel = std::make_shared<fw::Table>();
  if (auto patch = UiAssets::smallBoxPatch()) panel->setBackground(std::make_shared<fw::NinePatchDrawable>(patch));
  panel->defaults().center();
  panel->setClip(true);
  panel->pad(2);
  panel->add(content).center().pad(2);
  panel->row();
  // Packing must come before positioning, which needs the final width and height.
  panel->pack();

  const fw::Vector2 at =
      layout.position(slot.placement, stage.getWidth(), stage.getHeight(), panel->getWidth(), panel->getHeight());
  panel->setPosition(at.x, at.y);
  if (layout.mobile) {
    panel->setTransform(true);
    // Scaling from the lower-left corner keeps that corner at the computed position, which already
    // allows for the scaled size.
    panel->setOrigin(0, 0);
    panel->setScale(layout.scale);
  }

  // Starts invisible so that the fade-in has something to raise.
  panel->getColor().a = 0;
  slot.overlayGroup->addActor(panel);
  slot.overlayGroup->toFront();
  raise(*panel);
  slot.currentPopup = panel;

  Slot* s = &slot;
  fw::Table* raw = panel.get();
  // The endless branch keeps the parallel from finishing by itself; removing the panel or clearing
  // its actions ends it.
  panel->addAction(fw::Actions::parallel(
      fw::Actions::sequence(fw::Actions::fadeIn(kFadeSeconds), fw::Actions::delay(kHoldSeconds),
                            fw::Actions::fadeOut(kFadeSeconds), fw::Actions::run([s, raw] { removePopup(*s, raw); })),
      fw::Actions::forever(fw::Actions::run([s, raw] { keepOnTop(*s, raw); }))));
}

void PopupOverlayCore::showAfterFadeOut(Slot& slot, fw::Stage& stage, const std::string& text) {
  if (slot.currentPopup) slot.currentPopup->remove();
  // The slot must be empty before show runs, or it would find a current popup and start another
  // fade instead of building the panel.
  slot.currentPopup.reset();
  show(slot, stage, text);
}

void PopupOverlayCore::removePopup(Slot& slot, fw::Table* panel) {
  // The field may hold the last reference: keep the panel alive until done.
  std::shared_ptr<fw::Table> keep = slot.currentPopup.get() == panel ? slot.currentPopup : nullptr;
  panel->remove();
  // Cleared only if it still names this panel, so a newer popup is not forgotten.
  if (slot.currentPopup.get() == panel) slot.currentPopup.reset();
}

void PopupOverlayCore::keepOnTop(Slot& slot, fw::Table* panel) {
  if (slot.overlayGroup && slot.overlayGroup->getStage()) {
    fw::Stage* stage = slot.overlayGroup->getStage();
    slot.overlayGroup->toFront();
    // Repeated while the panel runs its actions, so actors added to the stage later do not stay
    // above it.
    slot.overlayGroup->setZIndex(static_cast<int>(stage->getRoot()->getChildren().size()) - 1);
  }
  if (panel->getParent()) raise(*panel);
}

}  // namespace velmar
