// Showing a game menu: the frame (backdrop, panel, header bar), the order of
// the sections, the size and the slide-in.
#include <algorithm>

#include "core/ClientUtils.h"
#include "framework/core/Application.h"
#include "framework/graphics/Interpolation.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "net/menus/GameMenuBuilder.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/BackdropTouchBlocker.h"
#include "ui/GameMenuOverlay.h"
#include "ui/MenuBackClickListener.h"
#include "ui/MenuCloseClickListener.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

// Without a running application the layout is computed as for Desktop.
fw::ApplicationType applicationType() {
  return fw::Application::hasCurrent() ? fw::Application::current().getType() : fw::ApplicationType::Desktop;
}

// The whole height of the patch (borders and middle): a row is as tall as
// its background picture.
std::optional<float> totalHeight(const std::shared_ptr<fw::NinePatch>& patch) {
  // No patch gives nullopt, which the layout can tell apart from a picture of height 0.
  if (!patch) return std::nullopt;
  return patch->getTotalHeight();
}

// An empty square that fills a header cell in place of a button. Touch is disabled so that it
// never becomes the target of a tap.
std::shared_ptr<fw::Actor> spacer(float size) {
  auto gap = std::make_shared<fw::Actor>();
  gap->setSize(size, size);
  gap->setTouchable(fw::Touchable::disabled);
  return gap;
}

bool hasRowActions(const GameMenuSpec& spec) {
  return std::any_of(spec.footerOptions.begin(), spec.footerOptions.end(),
                     [](const MenuFooterOption& o) { return o.selected; });
}

// Uses the nine-patch if it is there, else a single dark grey pixel that is stretched over the
// whole panel.
std::shared_ptr<fw::Drawable> panelBackground() {
  if (auto patch = UiAssets::menuPanelPatch()) return std::make_shared<fw::NinePatchDrawable>(patch);
  // Tracked, so it goes with the menu.
  fw::Pixmap grey(1, 1);
  grey.setColor(0.2f, 0.2f, 0.2f, 1);
  grey.fill();
  auto texture = std::make_shared<fw::Texture>(grey);
  GameMenuOverlay::trackTexture(texture);
  return std::make_shared<fw::TextureRegionDrawable>(texture);
}

// Three cells in a row: back button or spacer, title, close button or spacer. The title cell takes
// all the spare width, and the spacers keep the title from moving far to one side when a button is
// absent. With a headerHeight of 50 a button is 50 wide and a spacer 40.
std::shared_ptr<fw::Table> buildHeaderBar(const std::shared_ptr<const GameMenuSpec>& spec) {
  const GameMenuLayout& l = GameMenuOverlay::layout;
  const float bar = l.headerHeight;
  auto header = std::make_shared<fw::Table>();
  if (auto patch = UiAssets::headerPatch()) header->setBackground(std::make_shared<fw::NinePatchDrawable>(patch));

  // Row actions need a way back from their pane even if the menu has no onBack. The button is then
  // built but starts hidden, and backButton keeps it reachable so that it can be shown later.
  if (hasRowActions(*spec) || spec->onBack) {
    auto back = GameMenuOverlay::newImageButton(GameMenuOverlay::regionOf(UiAssets::backButtonTexture()));
    back->addListener(std::make_shared<MenuBackClickListener>(spec));
    back->setVisible(static_cast<bool>(spec->onBack));
    GameMenuOverlay::backButton = back;
    // The negative padding pulls the button half a panelPad into the panel's border: a panelPad of
    // 20 moves it 10 to the left.
    header->add(back).size(bar, bar).left().padLeft(-l.panelPad / 2);
  } else {
    header->add(spacer(0.8f * bar)).size(0.8f * bar).left();
  }

  auto title = GameMenuOverlay::buildRichText(spec->title, 1, false);
  // The cast fails when the rich text is not a plain label; such a title keeps the scale it was
  // built with, also in the compact layout.
  if (auto* label = dynamic_cast<fw::Label*>(title.get()); label && l.compact) {
    label->setFontScale(GameMenuOverlay::fontScale * 1.1f);
  }
  header->add(title).expandX().fillX().center();

  if (spec->closeButtonVisible) {
    auto close = GameMenuOverlay::newImageButton(GameMenuOverlay::regionOf(UiAssets::closeButtonTexture()));
    close->addListener(std::make_shared<MenuCloseClickListener>(spec));
    header->add(close).size(bar, bar).right().padRight(-l.panelPad / 2);
  } else {
    header->add(spacer(0.8f * bar)).size(0.8f * bar).right();
  }
  return header;
}

}  // namespace

GameMenuBuilder GameMenuOverlay::newBuilder(const ClientSettings* settings) { return GameMenuBuilder(settings); }

bool GameMenuOverlay::isShowing() { return root != nullptr; }

void GameMenuOverlay::bringToFront() {
  if (root) root->toFront();
}

std::string GameMenuOverlay::getInputText() { return inputField ? inputField->getText() : std::string(); }

// The static lives inside the function, so it is constructed on first use and can be set from
// another file's static initialisation. The reference lets setPinnedPopupHook() write to the same
// object that show() reads.
std::function<void()>& GameMenuOverlay::pinnedPopupHook() {
  static std::function<void()> hook;
  return hook;
}

void GameMenuOverlay::setPinnedPopupHook(std::function<void()> hook) { pinnedPopupHook() = std::move(hook); }

// Drops the menu and the remembered stage when that stage goes away. The argument is only
// compared, never dereferenced, and a stage that has nothing to do with the menu changes nothing.
void GameMenuOverlay::forgetStage(const fw::Stage* gone) {
  if (gone == nullptr) return;
  const bool menuOnIt = root && root->getStage() == gone;
  if (menuOnIt || stage == gone) {
    clear();
    stage = nullptr;
  }
}

// Creates the two one-pixel textures and the style once, then reuses them for later menus; only
// the bar width is set again on each call.
void GameMenuOverlay::ensureScrollStyle() {
  if (!scrollTrackTexture) {
    fw::Pixmap track(1, 1);
    track.setColor(0, 0, 0, 0.3f);
    track.fill();
    scrollTrackTexture = std::make_shared<fw::Texture>(track);
  }
  if (!scrollKnobTexture) {
    fw::Pixmap knob(1, 1);
    knob.setColor(1, 1, 1, 0.5f);
    knob.fill();
    scrollKnobTexture = std::make_shared<fw::Texture>(knob);
  }
  if (!scrollPaneStyle) {
    scrollPaneStyle = std::make_shared<fw::ScrollPaneStyle>();
    scrollPaneStyle->vScroll = std::make_shared<fw::TextureRegionDrawable>(scrollTrackTexture);
    scrollPaneStyle->vScrollKnob = std::make_shared<fw::TextureRegionDrawable>(scrollKnobTexture);
  }
  // Every show: the layout may have changed.
  const float width = compactLayout ? 35.0f : 10.0f;
  scrollPaneStyle->vScroll->setMinWidth(width);
  scrollPaneStyle->vScrollKnob->setMinWidth(width);
}

// A pane that scrolls vertically only: the horizontal axis is disabled and overscroll is allowed
// just up and down. The bars do not fade out.
std::shared_ptr<fw::ScrollPane> GameMenuOverlay::newScrollPane(std::shared_ptr<fw::Actor> content) {
  ensureScrollStyle();
  auto pane = std::make_shared<fw::ScrollPane>(std::move(content), *scrollPaneStyle);
  pane->setScrollingDisabled(true, false);
  pane->setFadeScrollBars(false);
  pane->setForceScroll(false, false);
  pane->setFlickScroll(true);
  // A row under the finger keeps the touch, so its drag threshold sees the scroll.
  pane->setCancelTouchFocus(false);
  pane->setOverscroll(false, true);
  return pane;
}

// Replaces whatever menu is up. The order matters: the layout comes first, then root, backdrop and
// panel, then the sections, and only when these are in place can the panel be measured, sized and
// slid in. A null spec returns before clear(), so the current menu stays.
void GameMenuOverlay::show(fw::Stage& target, std::shared_ptr<const GameMenuSpec> spec) {
  if (!spec) return;
  clear();
  stage = &target;
  currentSpec = spec;
  ++showCount;
  // These point into the previous menu. A section that the new menu lacks must read as null, as
  // rowListScroll does below when the scroll focus is set.
  columnHeader.reset();
  rowListPane.reset();
  rowActionPane.reset();
  rowStack.reset();
  rowActionTable.reset();
  rowListScroll.reset();
  bottomBlock.reset();

  const float stageWidth = target.getWidth();
  const float stageHeight = target.getHeight();
  layout = GameMenuLayout::compute(stageWidth, stageHeight, applicationType(), *spec,
                                   {totalHeight(UiAssets::listItemPatch()), totalHeight(UiAssets::listHeaderPatch())},
                                   ClientUtils::compactUiSize(spec->settings));
  compactLayout = layout.compact;
  fontScale = layout.fontScale;
  sidePadding = layout.sidePadding;
  // Has to come after compactLayout is assigned, because the bar width depends on it.
  ensureScrollStyle();

  root = std::make_shared<fw::Group>();
  root->setTouchable(fw::Touchable::enabled);
  target.addActor(root);
  root->toFront();
  // Runs after root has gone to the front, so anything the hook raises ends up above the menu.
  if (const auto& hook = pinnedPopupHook()) hook();

  ensureWhiteTexture();
  backdrop = std::make_shared<fw::Image>(whiteTexture);
  backdrop->setSize(stageWidth, stageHeight);
  backdrop->setColor(0, 0, 0, 0);
  backdrop->setTouchable(fw::Touchable::enabled);
  backdrop->addListener(std::make_shared<BackdropTouchBlocker>());
  // Added before the panel, so the panel is drawn over it and is the first to be hit by touches.
  root->addActor(backdrop);
  // Fades from fully transparent to the menu's own backdropAlpha in 0.12 seconds.
  backdrop->addAction(fw::Actions::color(fw::Color(0, 0, 0, spec->backdropAlpha), 0.12f, fw::Interpolation::smooth));

  panel = std::make_shared<fw::Table>(panelBackground());
  panel->top();
  panel->pad(layout.panelPad);
  root->addActor(panel);

  auto header = buildHeaderBar(spec);
  lastRowHeight = layout.rowHeight;
  lastButtonHeight = layout.buttonHeight;
  buildSections(*spec, header);

  // Packing lays the finished sections out once, so that the preferred and minimum sizes read
  // below are real.
  panel->pack();
  const float width = layout.panelWidthFor(*spec, panel->getPrefWidth());
  // Sections of fixed height that together pass the limit would spill out
  // of the panel (and off a short screen): the panel grows to hold them, up
  // to the stage's height.
  const float height =
      std::max(layout.panelHeightFor(*spec, panel->getPrefHeight()), std::min(panel->getMinHeight(), stageHeight));
  // For example, a layout height of 600, a minimum of 750 and a stage of 700 give max(600,
  // min(750, 700)) = 700.
  panel->setSize(width, height);
  panel->invalidateHierarchy();
  // Lays the children out at the final size now, before the slide begins.
  panel->validate();

  const float y = (stageHeight - height) / 2;
  // Starts just beyond the right edge and ends centred: on a stage 800 wide, a panel of 600 moves
  // from x = 800 to x = 100.
  panel->setPosition(stageWidth, y);
  UiAssets::playUiSound(1);
  panel->addAction(fw::Actions::moveTo((stageWidth - width) / 2, y, 0.18f, fw::Interpolation::smooth));
  closing = false;

  // Typing goes straight to the input field if there is one; otherwise root takes the focus so
  // that key presses still reach the menu.
  if (spec->input && inputField) {
    target.setKeyboardFocus(inputField.get());
  } else {
    target.setKeyboardFocus(root.get());
  }
  // Null when the menu has no row list, which leaves the stage without a scroll focus.
  target.setScrollFocus(rowListScroll.get());
  const bool hasCancel = spec->input && spec->input->cancelText.has_value();
  installKeyHandler(&target, root.get(), onBackKey(spec, hasCancel));
}

}  // namespace velmar
