/*
 * Shows a full menu screen: a header with an optional back button, an optional subtitle, a
 * scrolling list of entries and a block of bottom buttons. The constructor sorts the bottom
 * entries into back, sliders and buttons, and buildPanel() turns these stored lists into widgets,
 * so it can run again when the orientation changes. Small listeners tie the widgets to their
 * entries. The panel sits in a container that outlives it and carries the slide animations, which
 * advance only while render() is being called.
 */
#include "ui/MenuScreen.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "ui/ClientUtilsUi.h"
#include "framework/core/Application.h"
#include "framework/core/Numbers.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "ui/MenuEntry.h"
#include "ui/ScaledScreenViewport.h"
#include "ui/SliderEntry.h"
#include "ui/ToggleMenuEntry.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

constexpr int kSoundOpen = 1;
constexpr int kSoundClose = 2;
constexpr int kSoundClick = 3;
constexpr int kSoundToggle = 4;

// Compares by Unicode case folding, so labels with letters outside ASCII match as well, such as
// "Ä" and "ä".
bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  return icu::UnicodeString::fromUTF8(a).caseCompare(icu::UnicodeString::fromUTF8(b), U_FOLD_CASE_DEFAULT) == 0;
}

// Shows a fraction as a whole percentage, with halves going up: 0.125 becomes 12.5 and then "13%".
std::string percentText(float value) {
  return std::to_string(fw::Numbers::roundHalfUp(static_cast<double>(value) * 100.0)) + "%";
}

// A missing texture gives a null drawable, which leaves that slot of a button style empty.
std::shared_ptr<fw::TextureRegionDrawable> drawableOf(const std::shared_ptr<fw::Texture>& texture) {
  return texture ? std::make_shared<fw::TextureRegionDrawable>(texture) : nullptr;
}

// Slides the panel out first and runs the entry's action when the slide has ended. The screen is
// held by reference, so it has to outlive the button.
class MenuBackButtonListener : public fw::ChangeListener {
 public:
  MenuBackButtonListener(MenuScreen& screen, std::shared_ptr<MenuEntry> entry)
      : screen_(screen), entry_(std::move(entry)) {}
  void changed(fw::ChangeEvent&, fw::Actor*) override {
    UiAssets::playUiSound(kSoundClick);
    // The lambda holds the entry itself rather than this listener, because resize() may rebuild
    // the panel and drop the listener while the slide is still running.
    auto entry = entry_;
    screen_.slideOut([entry] {
      if (entry->getAction()) entry->getAction()();
    });
  }

 private:
  MenuScreen& screen_;
  std::shared_ptr<MenuEntry> entry_;
};

// Plain list entries and bottom buttons: the action at once, no slide.
class MenuEntryButtonListener : public fw::ChangeListener {
 public:
  explicit MenuEntryButtonListener(std::shared_ptr<MenuEntry> entry) : entry_(std::move(entry)) {}
  void changed(fw::ChangeEvent&, fw::Actor*) override {
    UiAssets::playUiSound(kSoundClick);
    if (entry_->getAction()) entry_->getAction()();
  }

 private:
  std::shared_ptr<MenuEntry> entry_;
};
using MenuBottomButtonListener = MenuEntryButtonListener;

class MenuToggleListener : public fw::ChangeListener {
 public:
  explicit MenuToggleListener(std::shared_ptr<ToggleMenuEntry> entry) : entry_(std::move(entry)) {}
  void changed(fw::ChangeEvent&, fw::Actor* actor) override {
    entry_->toggle();
    UiAssets::playUiSound(kSoundToggle);
    // The checkbox shows the entry's state, whatever its own toggling did.
    if (auto* box = dynamic_cast<fw::Button*>(actor)) box->setChecked(entry_->isOn());
  }

 private:
  std::shared_ptr<ToggleMenuEntry> entry_;
};

// Called for each change while the knob moves: updates the percentage beside the slider, then
// passes the value to the entry's setter. The label is a raw pointer, which works because label
// and slider belong to the same row.
class MenuSliderChangeListener : public fw::ChangeListener {
 public:
  MenuSliderChangeListener(std::shared_ptr<SliderEntry> entry, fw::Label* valueLabel)
      : entry_(std::move(entry)), valueLabel_(valueLabel) {}
  void changed(fw::ChangeEvent&, fw::Actor* actor) override {
    auto* slider = dynamic_cast<fw::Slider*>(actor);
    if (!slider) return;
    const float v = slider->getValue();
    valueLabel_->setText(percentText(v));
    if (entry_->getValueSetter()) entry_->getValueSetter()(v);
  }

 private:
  std::shared_ptr<SliderEntry> entry_;
  fw::Label* valueLabel_;
};

// Runs the entry's onRelease once when the knob is let go, for work that should not be repeated
// with each step of a drag.
class MenuSliderReleaseListener : public fw::InputListener {
 public:
  explicit MenuSliderReleaseListener(std::shared_ptr<SliderEntry> entry) : entry_(std::move(entry)) {}
  // Only a listener that returns true here is sent the matching touchUp.
  bool touchDown(fw::InputEvent&, float, float, int, int) override { return true; }
  void touchUp(fw::InputEvent&, float, float, int, int) override {
    if (entry_->getOnRelease()) entry_->getOnRelease()();
  }

 private:
  std::shared_ptr<SliderEntry> entry_;
};

}  // namespace

// Passes no batch, so the other constructor creates a SpriteBatch of its own.
MenuScreen::MenuScreen(ClientSettings& settings, std::string title, std::optional<std::string> subtitle,
                       std::vector<std::shared_ptr<MenuEntry>> entries,
                       std::vector<std::shared_ptr<MenuEntry>> bottomEntries, int alignment)
    : MenuScreen(settings, std::move(title), std::move(subtitle), std::move(entries), std::move(bottomEntries), alignment,
                 nullptr) {}

// The steps depend on each other: the viewport needs its size before the orientation is read, and
// the styles, the sorted entries and the orientation must all be there before buildPanel() uses
// them.
MenuScreen::MenuScreen(ClientSettings& settings, std::string title, std::optional<std::string> subtitle,
                       std::vector<std::shared_ptr<MenuEntry>> entries,
                       std::vector<std::shared_ptr<MenuEntry>> bottomEntries, int alignment,
                       std::shared_ptr<fw::Batch> batch)
    : settings_(settings),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      entries_(std::move(entries)),
      alignment_(alignment),
      batch_(batch ? std::move(batch) : std::make_shared<fw::SpriteBatch>()) {
  stage_ = std::make_unique<fw::Stage>(ClientUtilsUi::newScreenViewport(), batch_);
  if (fw::Application::hasCurrent()) {
    fw::Application& app = fw::Application::current();
    stage_->getViewport().update(app.getWidth(), app.getHeight(), true);
    // The stage receives input from here on, before the first render().
    app.getInput().setInputProcessor(stage_.get());
  }
  UiStyles::createStyles();

  const std::string back = Assets::translate(language(), "id_back");
  for (auto& entry : bottomEntries) {
    if (!entry) continue;
    // The back entry is known only by its label, compared with the translation of "id_back" in the
    // current language. It goes to the header and not among the bottom buttons, so a label that
    // differs from the translation ends up as an ordinary button.
    if (equalsIgnoreCase(entry->getLabel(), back)) {
      backEntry_ = entry;
    } else if (auto slider = std::dynamic_pointer_cast<SliderEntry>(entry)) {
      sliderEntries_.push_back(slider);
    } else {
      buttonEntries_.push_back(entry);
    }
  }

  updateOrientation();
  panel_ = buildPanel();
  panel_->pack();
  // The container keeps its place on the stage when resize() swaps the panel inside it, so a
  // running slide is not lost.
  container_ = std::make_shared<fw::Container>(panel_);
  container_->setBackground(UiStyles::panelBackground);
  container_->fill();
  stage_->addActor(container_);
  layoutPanel(true);
  UiAssets::playUiSound(kSoundOpen);
}

MenuScreen::~MenuScreen() = default;

std::string MenuScreen::language() const { return settings_.getLanguage(); }

// A square screen counts as landscape: 600 by 600 is not portrait, 600 by 601 is.
void MenuScreen::updateOrientation() {
  portrait_ = stage_->getViewport().getWorldHeight() > stage_->getViewport().getWorldWidth();
}

// Matches the label against the translated "id_ok" and "id_save"; buildPanel() gives such entries
// the secondary button style.
bool MenuScreen::isConfirmEntry(const MenuEntry& entry) const {
  const std::string lang = language();
  return equalsIgnoreCase(entry.getLabel(), Assets::translate(lang, "id_ok")) ||
         equalsIgnoreCase(entry.getLabel(), Assets::translate(lang, "id_save"));
}

// Builds a fresh panel from the stored entries and the current orientation, top to bottom: header,
// subtitle, list, bottom buttons. It changes no entry, so it may be called again at any time after
// the constructor has sorted them.
std::shared_ptr<fw::Table> MenuScreen::buildPanel() {
  const MenuScreenLayout m = MenuScreenLayout::forOrientation(portrait_);
  auto panel = std::make_shared<fw::Table>();
  panel->align(fw::Align::topLeft);

  auto header = std::make_shared<fw::Table>(UiStyles::headerBackground);
  if (backEntry_) {
    fw::ImageButtonStyle style;
    style.up = UiStyles::buttonUp;
    style.down = UiStyles::buttonDown;
    auto image = drawableOf(UiAssets::backButtonTexture());
    style.imageUp = image;
    style.imageDown = image;
    auto backButton = std::make_shared<fw::ImageButton>(style);
    if (portrait_) backButton->getImageCell().expand().fill();
    backButton->addListener(std::make_shared<MenuBackButtonListener>(*this, backEntry_));
    // Slightly smaller than the header: a headerHeight of 50 gives a button of 45. The negative
    // padding moves it 4 units past the left edge of its cell.
    header->add(backButton).size(0.9f * m.headerHeight).left().padLeft(-4);
  }
  auto title = std::make_shared<fw::Label>(title_, UiStyles::titleLabelStyle);
  title->setAlignment(fw::Align::center);
  title->setFontScale(m.fontScale);
  header->add(title).expandX().center();
  panel->add(header).growX().height(m.headerHeight);
  panel->row();

  if (subtitle_ && !subtitle_->empty()) {
    auto strip = std::make_shared<fw::Table>(UiStyles::headerBackground);
    auto subtitle = std::make_shared<fw::Label>(*subtitle_, UiStyles::subtitleLabelStyle);
    subtitle->setAlignment(fw::Align::left);
    subtitle->setFontScale(m.fontScale * 0.9f);
    strip->add(subtitle).expandX().left().pad(4, 12, 4, 12);
    panel->add(strip).growX();
    panel->row();
  }

  auto list = std::make_shared<fw::Table>();
  list->top();
  list->defaults().growX().space(3);
  for (const auto& entry : entries_) {
    // Toggles get a row with a label and a checkbox; any other entry becomes a full-width button.
    if (auto toggle = std::dynamic_pointer_cast<ToggleMenuEntry>(entry)) {
      auto row = std::make_shared<fw::Table>(UiStyles::rowBackground);
      row->pad(6, 12, 6, 12);
      auto label = std::make_shared<fw::Label>(toggle->getLabel(), UiStyles::rowLabelStyle);
      label->setFontScale(m.fontScale);
      row->add(label).expandX().align(alignment_);
      fw::ImageButtonStyle style;
      style.imageUp = drawableOf(UiAssets::checkboxIdleTexture());
      style.imageChecked = drawableOf(UiAssets::checkboxActiveTexture());
      auto box = std::make_shared<fw::ImageButton>(style);
      // Has to be off before setChecked() is called, here and in MenuToggleListener. Otherwise
      // setting the state from code would raise a change event and toggle the entry again.
      box->setProgrammaticChangeEvents(false);
      box->setChecked(toggle->isOn());
      box->getImage().setScaling(fw::Scaling::fit);
      box->getImageCell().grow();
      box->addListener(std::make_shared<MenuToggleListener>(toggle));
      row->add(box).size(m.toggleRowHeight, m.toggleRowHeight).right();
      list->add(row).growX().height(m.toggleRowHeight);
      list->row();
    } else {
      auto button = UiStyles::newPrimaryButton(entry->getLabel());
      button->getLabel().setFontScale(m.fontScale);
      button->getLabel().setAlignment(alignment_);
      // Long labels break into several lines, and as the row has no fixed height the button grows
      // with them.
      button->getLabel().setWrap(true);
      button->addListener(std::make_shared<MenuEntryButtonListener>(entry));
      list->add(button).growX();
      list->row();
    }
  }
  // An empty row of height 4 sets the sliders apart from the entries above.
  if (!sliderEntries_.empty()) {
    list->add().height(4);
    list->row();
    for (const auto& slider : sliderEntries_) {
      list->add(buildSliderRow(slider, m)).growX();
      list->row();
    }
  }

  auto pane = std::make_shared<fw::ScrollPane>(list);
  pane->setScrollingDisabled(true, false);
  pane->setFadeScrollBars(false);
  pane->setFlickScroll(true);
  // The only row that grows vertically, so it takes the height left over and scrolls, while the
  // header and the bottom buttons stay in view.
  panel->add(pane).grow();
  panel->row();

  if (!buttonEntries_.empty()) {
    auto buttons = std::make_shared<fw::Table>();
    buttons->defaults().growX().space(4);
    for (const auto& entry : buttonEntries_) {
      auto button = isConfirmEntry(*entry) ? UiStyles::newSecondaryButton(entry->getLabel())
                                           : UiStyles::newPrimaryButton(entry->getLabel());
      button->getLabel().setFontScale(m.fontScale);
      button->addListener(std::make_shared<MenuBottomButtonListener>(entry));
      buttons->add(button).height(m.bottomButtonHeight);
      buttons->row();
    }
    panel->add(buttons).growX().padBottom(4);
    panel->row();
  }
  return panel;
}

// One row with label, slider and percentage. The starting value comes from the entry's getter; a
// missing getter, an empty result or an exception all count as 0.
std::shared_ptr<fw::Table> MenuScreen::buildSliderRow(const std::shared_ptr<SliderEntry>& entry,
                                                      const MenuScreenLayout& m) {
  auto row = std::make_shared<fw::Table>(UiStyles::rowBackground);
  row->pad(8, 14, 8, 14);
  auto label = std::make_shared<fw::Label>(entry->getLabel(), UiStyles::rowLabelStyle);
  label->setFontScale(m.fontScale);
  row->add(label).expandX().fillX().left().padRight(10);

  // Shared by every slider: the last built sets the knob size for all.
  UiStyles::sliderKnob->setMinWidth(m.knobSize);
  UiStyles::sliderKnob->setMinHeight(m.knobSize);
  auto slider = std::make_shared<fw::Slider>(entry->getMin(), entry->getMax(), entry->getStep(),
                                             fw::SliderStyle(UiStyles::sliderBackground, UiStyles::sliderKnob));
  float start = 0;
  if (entry->getValueGetter()) {
    try {
      start = entry->getValueGetter()().value_or(0.0f);
    } catch (...) {
      // A setting that cannot be read shows as the slider's start.
      start = 0;
    }
  }
  // Showing the stored value is not a change made by the user, so no event may come of it. The
  // listeners are also added only after this, which keeps the setter from being called while the
  // row is built.
  slider->setProgrammaticChangeEvents(false);
  slider->setValue(start);
  slider->setProgrammaticChangeEvents(true);
  row->add(slider).size(m.sliderWidth, m.sliderHeight).padRight(12);

  // Read back from the slider and not from start, so the text agrees with the knob even if the
  // slider adjusted the value.
  auto value = std::make_shared<fw::Label>(percentText(slider->getValue()), UiStyles::valueLabelStyle);
  value->setFontScale(m.fontScale);
  row->add(value).width(50).right();

  slider->addListener(std::make_shared<MenuSliderChangeListener>(entry, value.get()));
  slider->addListener(std::make_shared<MenuSliderReleaseListener>(entry));
  return row;
}

// Sizes the container from the current world size and puts it in place. The slide-in happens once
// in the life of the screen; later calls set the position directly.
void MenuScreen::layoutPanel(bool animate) {
  const float W = stage_->getViewport().getWorldWidth();
  const float H = stage_->getViewport().getWorldHeight();
  const auto bounds = MenuScreenLayout::panelBounds(W, H);
  container_->setSize(bounds.width, bounds.height);
  if (animate && !slidIn_) {
    // Starts with its left edge at the right border of the world, so nothing of the panel is
    // visible before the slide.
    container_->setPosition(W, bounds.y);
    container_->clearActions();
    container_->addAction(fw::Actions::moveTo(bounds.x, bounds.y, kSlideSeconds, fw::Interpolation::smooth));
    slidIn_ = true;
  } else {
    // A slide-in still running would carry the panel to the old centre; a
    // slide-out keeps going, as its end runs the next step.
    if (!closing_) container_->clearActions();
    container_->setPosition(bounds.x, bounds.y);
  }
}

// Only the first call counts: closing_ is never reset, so a second press during the slide is
// ignored and its callback dropped.
void MenuScreen::slideOut(std::function<void()> then) {
  if (closing_) return;
  closing_ = true;
  UiAssets::playUiSound(kSoundClose);
  const float W = stage_->getViewport().getWorldWidth();
  // The sequence runs the callback after the move has finished. That happens inside stage_->act()
  // in render(), which still draws the stage afterwards, so the screen must stay alive until
  // render() returns.
  container_->addAction(fw::Actions::sequence(
      fw::Actions::moveTo(W, container_->getY(), kSlideSeconds, fw::Interpolation::smooth),
      fw::Actions::run([then = std::move(then)] {
        if (then) then();
      })));
}

void MenuScreen::render(float delta) {
  const fw::Color& clear = UiStyles::menuClearColor;
  // Clearing is skipped when no GL context is current.
  if (fw::GlContext::isCurrent()) fw::GlContext::clear(clear.r, clear.g, clear.b, 1);
  fw::Viewport& viewport = stage_->getViewport();
  viewport.apply();
  // The backdrop is drawn in world units with the stage's camera. The colour is reset because a
  // tint left in the batch by earlier drawing would colour the picture.
  batch_->setProjectionMatrix(viewport.getCamera()->combined);
  batch_->setColor(1, 1, 1, 1);
  batch_->begin();
  if (UiStyles::menuBackdrop) {
    batch_->draw(*UiStyles::menuBackdrop, 0, 0, viewport.getWorldWidth(), viewport.getWorldHeight());
  }
  // Must be ended here, as the stage draws with the same batch and begins it itself.
  batch_->end();
  // Moves the animations on before drawing, so the frame shows their new positions.
  stage_->act(delta);
  stage_->draw();
}

// Rebuilds the widgets only if the orientation flips, as from 800 by 600 to 600 by 800, because
// the measures in MenuScreenLayout depend on it. Any other change of size only places the
// container again.
void MenuScreen::resize(int width, int height) {
  stage_->getViewport().update(width, height, true);
  const bool wasPortrait = portrait_;
  updateOrientation();
  if (portrait_ != wasPortrait) {
    container_->setActor(nullptr);
    panel_ = buildPanel();
    container_->setActor(panel_);
  }
  layoutPanel(false);
}

// The stage goes before the batch it draws with. A SpriteBatch is disposed even if the caller
// supplied it, so the caller must not use it afterwards; any other kind of batch is left to its
// owner.
void MenuScreen::dispose() {
  if (stage_) stage_->dispose();
  if (auto sprites = std::dynamic_pointer_cast<fw::SpriteBatch>(batch_)) sprites->dispose();
}

}  // namespace velmar
