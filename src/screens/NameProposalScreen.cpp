/*
 * Shows a list of name buttons and leads back to the form that waits behind it. create()
 * constructs the screen and then runs build(), which wraps the content table in a panel, lays it
 * out and adds the back-key listener. A press on a name goes through pick(), Back through
 * goBack(); both set leaving_, close the panel and end in returnToWaiting(). A change of
 * orientation replaces the content but keeps the panel.
 */
#include "screens/NameProposalScreen.h"

#include "framework/graphics/Align.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "screens/BackKeyListener.h"
#include "screens/ChangeActionListener.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

std::shared_ptr<NameProposalScreen> NameProposalScreen::create(FrontEndHost& host,
                                                               std::shared_ptr<CreateCharacterScreen> waiting,
                                                               std::vector<std::string> names) {
  // The constructor is protected, so std::make_shared could not call it; this static member can.
  std::shared_ptr<NameProposalScreen> screen(new NameProposalScreen(host, std::move(waiting), std::move(names)));
  screen->build();
  return screen;
}

NameProposalScreen::NameProposalScreen(FrontEndHost& host, std::shared_ptr<CreateCharacterScreen> waiting,
                                       std::vector<std::string> names)
    : FrontEndScreen(host, {FrontEndPanelFrame::formSize, fw::Interpolation::smooth, false}),
      waiting_(std::move(waiting)),
      names_(std::move(names)) {}

void NameProposalScreen::build() {
  // The stage takes the input when the screen is shown.
  UiStyles::createStyles();
  // Comes before buildContent(), which picks its sizes by isPortrait().
  frame_.updateOrientation();
  frame_.addBackdrop();
  content_ = buildContent();
  panel_ = newPanel(content_);
  frame_.setPanel(panel_);
  frame_.layout(true);
  UiAssets::playUiSound(kSoundOpen);
  stage_->addListener(std::make_shared<BackKeyListener>([this] { goBack(); }));
}

void NameProposalScreen::rebuildForOrientation() {
  // The old table was sized for the other orientation. The panel object stays, so the one handed
  // to frame_ remains the one on show.
  panel_->setActor(nullptr);
  content_ = buildContent();
  panel_->setActor(content_);
}

std::shared_ptr<fw::Table> NameProposalScreen::buildContent() {
  const bool portrait = isPortrait();
  auto root = std::make_shared<fw::Table>();
  root->top().left();
  auto back = FrontEndWidgets::backButton(false);
  back->addListener(std::make_shared<ChangeActionListener>([this] { goBack(); }));
  auto header = FrontEndWidgets::formHeader(text("id_random_name_proposals"), portrait ? 56.0f : 36.0f,
                                            portrait ? 1.4f : 1.0f, portrait, back);
  auto& headerCell = root->add(header).growX().height(portrait ? 80.0f : 36.0f);
  if (portrait) headerCell.padBottom(10);
  root->row();

  // This also runs on a change of orientation; without the clear, getNameButtons() would still
  // list the buttons of the replaced table.
  nameButtons_.clear();
  auto list = std::make_shared<fw::Table>();
  list->top();
  list->defaults().growX().space(portrait ? 4.0f : 3.0f);
  for (const std::string& name : names_) {
    // Shown and written back exactly as the server sent it.
    auto button = UiStyles::newPrimaryButton(name);
    button->setName("proposal");
    button->getLabel().setAlignment(fw::Align::center);
    if (portrait) button->getLabel().setFontScale(1.3f);
    // Each listener owns a copy of its name. It holds the screen as a plain pointer, because the
    // screen owns the buttons and a shared_ptr here would close an ownership cycle.
    button->addListener(std::make_shared<ChangeActionListener>([this, name] { pick(name); }));
    list->add(button).height(portrait ? 80.0f : 44.0f);
    list->row();
    nameButtons_.push_back(button);
  }
  auto scroll = std::make_shared<fw::ScrollPane>(list);
  scroll->setFadeScrollBars(false);
  scroll->setScrollingDisabled(true, false);
  scroll->setOverscroll(false, false);
  scroll->setFlickScroll(true);
  scroll->setTouchable(fw::Touchable::enabled);
  auto wrapper = std::make_shared<fw::Table>();
  wrapper->defaults().pad(portrait ? 10.0f : 8.0f).growX();
  wrapper->add(scroll).expand().fill();
  root->add(wrapper).grow();
  return root;
}

void NameProposalScreen::pick(const std::string& name) {
  // The first press wins: more presses can arrive while the panel is closing, and they must not
  // change the name or start a second close.
  if (leaving_) return;
  leaving_ = true;
  UiAssets::playUiSound(kSoundClick);
  // Set before the close begins, so the form already holds the name when it is shown again.
  if (waiting_) waiting_->setProposedName(name);
  closeAnimated([this] { returnToWaiting(); });
}

void NameProposalScreen::goBack() {
  if (leaving_) return;
  leaving_ = true;
  UiAssets::playUiSound(kSoundClick);
  closeAnimated([this] { returnToWaiting(); });
}

void NameProposalScreen::returnToWaiting() {
  // With no form to return to, the main menu is the way out.
  if (waiting_) {
    host_.showScreen(waiting_);
  } else {
    showMainMenu();
  }
}

void NameProposalScreen::closeAnimated(std::function<void()> then) { frame_.close(std::move(then)); }

}  // namespace velmar
