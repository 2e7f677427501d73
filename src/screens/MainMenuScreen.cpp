/*
 * Builds the main menu and leads from it to the other front-end screens. The saved characters are
 * loaded once in build; rows, selection and the play button then refer to them by index. The panel
 * content can be thrown away and built again for a new orientation or language, while the corner
 * buttons sit directly on the stage and stay. The selection lives in selectedIndex_, outside the
 * widgets, so it survives such a rebuild. Actions play a click sound and then show another screen
 * through the host.
 */
#include "screens/MainMenuScreen.h"

#include <unicode/unistr.h>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "core/KeyboardAutoHide.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "net/game/GameClient.h"
#include "net/login/LoginClient.h"
#include "screens/AddCharacterScreen.h"
#include "screens/BackKeyListener.h"
#include "screens/ChangeActionListener.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "screens/MainMenuSettingsListener.h"
#include "screens/OptionsMenus.h"
#include "ui/MenuScreen.h"
#include "screens/VocationSelectScreen.h"
#include "screens/PasswordScreen.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

constexpr const char* kTag = "MainMenu";

// Lowers UTF-8 text through ICU, so letters outside ASCII are handled as well.
std::string lower(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
  return out;
}

class SavedCharacterSelectListener : public fw::ClickListener {
 public:
  // The index is the row's place in characters_ when the row was built. Rows are built again
  // together with their listeners, so the two stay in step.
  SavedCharacterSelectListener(MainMenuScreen& screen, int index) : screen_(screen), index_(index) {}
  void clicked(fw::InputEvent&, float, float) override { screen_.selectRow(index_); }

 private:
  MainMenuScreen& screen_;
  int index_;
};

// On touch down, and stopped there, so the row under it is not clicked.
class SavedCharacterRemoveListener : public fw::InputListener {
 public:
  SavedCharacterRemoveListener(MainMenuScreen& screen, int index) : screen_(screen), index_(index) {}
  bool touchDown(fw::InputEvent& event, float, float, int, int) override {
    event.stop();
    screen_.askToRemove(index_);
    return true;
  }

 private:
  MainMenuScreen& screen_;
  int index_;
};

// Corner buttons act on touch down.
class MainMenuCornerListener : public fw::InputListener {
 public:
  // The action is called without a check and must not be empty.
  explicit MainMenuCornerListener(std::function<void()> action) : action_(std::move(action)) {}
  bool touchDown(fw::InputEvent&, float, float, int, int) override {
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

std::shared_ptr<fw::Drawable> portraitDrawable(MainMenuScreen::Portrait portrait) {
  // Stays empty for Generic, which then takes the add-character icon. Without that icon the result
  // is null and the portrait has no drawable.
  std::optional<fw::TextureRegion> region;
  switch (portrait) {
    case MainMenuScreen::Portrait::WarriorMale: region = Assets::getSpriteBackdrop0(); break;
    case MainMenuScreen::Portrait::WarriorFemale: region = Assets::getSpriteBackdrop1(); break;
    case MainMenuScreen::Portrait::WizardMale: region = Assets::getSpriteBackdrop2(); break;
    case MainMenuScreen::Portrait::WizardFemale: region = Assets::getSpriteBackdrop3(); break;
    case MainMenuScreen::Portrait::Generic: break;
  }
  if (region) return std::make_shared<fw::TextureRegionDrawable>(*region);
  if (auto generic = Assets::getCharacterAddIcon()) return std::make_shared<fw::TextureRegionDrawable>(generic);
  return nullptr;
}

}  // namespace

// Construction and build are separate steps, because the community button takes weak_from_this,
// which needs a screen already owned by a shared_ptr.
std::shared_ptr<MainMenuScreen> MainMenuScreen::create(FrontEndHost& host) {
  std::shared_ptr<MainMenuScreen> screen(new MainMenuScreen(host));
  screen->build();
  return screen;
}

MainMenuScreen::MainMenuScreen(FrontEndHost& host)
    : FrontEndScreen(host, {FrontEndPanelFrame::standardSize, fw::Interpolation::linear, false}),
      loginClient_(host.getLoginClient()),
      gameClient_(host.getGameClient()) {}

void MainMenuScreen::build() {
  KeyboardAutoHide::install(stage_.get());
  // No connecting screen listens any more.
  loginClient_.setProgressListener(nullptr);
  gameClient_.setLoadingListener(nullptr);
  loginClient_.setGameClient(&gameClient_);
  takeInput();
  characters_ = host_.getSettings().getSavedCharacters();
  // The styles and the orientation come before the builders below, which read UiStyles drawables
  // and choose their sizes by isPortrait.
  UiStyles::createStyles();
  frame_.updateOrientation();
  buildCornerButtons();
  content_ = buildContent();
  frame_.addBackdrop();
  panel_ = std::make_shared<fw::Table>(UiStyles::panelBackground);
  panel_->pad(16, 20, 16, 20);
  panel_->add(content_).grow();
  frame_.setPanel(panel_);
  // Needs both the list and the play button, so it follows buildContent.
  updatePlayButton();
  layout(true);
  UiAssets::playUiSound(kSoundOpen);
  stage_->addListener(std::make_shared<BackKeyListener>([this] {
    // The application exits from the callback given to the closing frame, not directly in the key
    // listener.
    closeAnimated([] {
      if (fw::Application::hasCurrent()) fw::Application::current().exit();
    });
  }));
}

void MainMenuScreen::layout(bool animate) {
  frame_.layout(animate);
  // The corner buttons are outside the panel, so the frame's layout does not place them.
  layoutCornerButtons();
}

void MainMenuScreen::resize(int width, int height) {
  FrontEndScreen::resize(width, height);
  // Placing the buttons reads the stage, so a disposed screen skips it.
  if (!disposed_) layoutCornerButtons();
}

void MainMenuScreen::rebuildForOrientation() { rebuildContent(); }

// Replaces what is inside the panel and keeps the panel itself. buildContent also renews
// playButton_, rowButtons_ and newsBody_, so the play button's state has to be applied again
// afterwards. The layout is not animated, as the menu is already open.
void MainMenuScreen::rebuildContent() {
  panel_->clearChildren();
  content_ = buildContent();
  panel_->add(content_).grow();
  updatePlayButton();
  layout(false);
}

// Portrait stacks everything in one column. Landscape puts characters and buttons at the left and
// the news at the right, with both titles in a row of their own above.
std::shared_ptr<fw::Table> MainMenuScreen::buildContent() {
  auto content = std::make_shared<fw::Table>();
  auto characterList = buildCharacterList();
  if (isPortrait()) {
    content->add(FrontEndWidgets::headerBar(text("id_new_game_vocation"), 1.4f)).growX().height(70).padBottom(8);
    content->row();
    content->add(characterList).grow().padBottom(8);
    content->row();
    content->add(FrontEndWidgets::divider()).growX().height(12).padBottom(8);
    content->row();
    content->add(buildButtons(true)).growX().padBottom(8);
    content->row();
    auto news = buildNewsPanel(true);
    // A fifth of the content's height: 120 of 600. The value measures the table through a raw
    // pointer, which holds because the cell belongs to that same table.
    content->add(news).growX().height(fw::Value::percentHeight(0.2f, content.get()));
  } else {
    auto headers = std::make_shared<fw::Table>();
    headers->defaults().space(6);
    headers->add(FrontEndWidgets::headerBar(text("id_new_game_vocation"), 1.0f))
        .width(fw::Value::percentWidth(0.55f, headers.get()))
        .height(36);
    std::string newsTitle = text("id_news");
    headers->add(FrontEndWidgets::headerBar(newsTitle, 1.0f))
        .width(fw::Value::percentWidth(0.45f, headers.get()))
        .height(36);
    content->add(headers).growX();
    content->row();
    auto body = std::make_shared<fw::Table>();
    auto left = std::make_shared<fw::Table>();
    left->add(characterList).grow();
    left->row();
    left->add(FrontEndWidgets::divider()).growX().height(12).pad(6, 0, 6, 0);
    left->row();
    left->add(buildButtons(false)).growX();
    body->add(left).width(fw::Value::percentWidth(0.55f, body.get())).growY();
    body->add(buildNewsPanel(false)).width(fw::Value::percentWidth(0.45f, body.get())).growY();
    content->add(body).grow();
  }
  return content;
}

std::shared_ptr<fw::Table> MainMenuScreen::buildCharacterList() {
  auto wrapper = std::make_shared<fw::Table>();
  auto rows = std::make_shared<fw::Table>();
  rows->top();
  rows->defaults().space(3);
  // Cleared before the rows are added again, so that position i in rowButtons_ is always the row
  // of characters_[i].
  rowButtons_.clear();
  const float rowHeight = isPortrait() ? 95.0f : 50.0f;
  if (characters_.empty()) {
    // The placeholder is a plain table without a listener, and it is not put in rowButtons_, so it
    // cannot be selected.
    auto placeholder = std::make_shared<fw::Table>(UiStyles::rowBackground);
    placeholder->setName("placeholder");
    placeholder->pad(10);
    auto label = std::make_shared<fw::Label>(text("id_new_game"), UiStyles::darkTextStyle);
    label->setAlignment(fw::Align::center);
    label->setWrap(true);
    if (isPortrait()) label->setFontScale(1.2f);
    placeholder->add(label).growX();
    rows->add(placeholder).growX().height(rowHeight);
    rows->row();
  } else {
    for (size_t i = 0; i < characters_.size(); ++i) {
      rows->add(buildCharacterRow(characters_[i], static_cast<int>(i), rowHeight)).growX().height(rowHeight);
      rows->row();
    }
  }
  charactersScroll_ = std::make_shared<fw::ScrollPane>(rows);
  FrontEndWidgets::configureVerticalScroll(*charactersScroll_);
  wrapper->add(charactersScroll_).grow();
  return wrapper;
}

std::shared_ptr<fw::Button> MainMenuScreen::buildCharacterRow(const SavedCharacter& character, int index,
                                                              float rowHeight) {
  fw::ButtonStyle style;
  style.up = UiStyles::rowBackground;
  // Pressed, hovered and checked look the same, so the chosen row keeps the highlight after the
  // pointer leaves it.
  style.down = UiStyles::rowFocusedBackground;
  style.over = UiStyles::rowFocusedBackground;
  style.checked = UiStyles::rowFocusedBackground;
  auto row = std::make_shared<fw::Button>(style);
  row->setName("character:" + character.getName());
  // setChecked is called from code here and in selectRow, and neither call should count as a
  // change made by the player.
  row->setProgrammaticChangeEvents(false);
  row->pad(6, 10, 6, 10);
  // Restores the highlight after a rebuild.
  row->setChecked(index == selectedIndex_);

  // The portrait is 14 less than the row's height: 81 for a row of 95 and 36 for one of 50. The
  // floor of 28 matters only for rows lower than 42.
  const float side = std::max(28.0f, rowHeight - 14);
  auto portrait = std::make_shared<fw::Image>(portraitDrawable(portraitFor(character)), fw::Scaling::fit);
  row->add(portrait).size(side, side).padRight(10);

  auto name = std::make_shared<fw::Label>(character.getName(), UiStyles::darkTextStyle);
  name->setEllipsis(true);
  if (isPortrait()) name->setFontScale(1.3f);
  // With a minimum width of 0 a long name is cut with an ellipsis instead of pushing the remove
  // button out of the row.
  row->add(name).growX().minWidth(0).left();

  auto remove = UiStyles::newImageButton(Assets::getDeleteButtonIdle());
  remove->setName("remove:" + character.getName());
  // Never larger than the portrait: 70 in portrait orientation, where side is 81, and 32 in
  // landscape, where it is 36.
  const float removeSide = std::min(side, isPortrait() ? 70.0f : 32.0f);
  row->add(remove).size(removeSide, removeSide).right().padLeft(6);

  row->addListener(std::make_shared<SavedCharacterSelectListener>(*this, index));
  remove->addListener(std::make_shared<SavedCharacterRemoveListener>(*this, index));
  rowButtons_.push_back(row);
  return row;
}

// The large form is used in portrait orientation. The order of the list in the loop is the order
// on screen, from the top down.
std::shared_ptr<fw::Table> MainMenuScreen::buildButtons(bool large) {
  auto buttons = std::make_shared<fw::Table>();
  buttons->top();
  buttons->defaults().space(5);
  const float scale = large ? 1.3f : 1.0f;
  const float height = large ? 80.0f : 38.0f;
  std::string playText = text("id_start_game");
  // An empty text for the first key falls back to the second.
  if (playText.empty()) playText = text("id_play");
  playButton_ = UiStyles::newSecondaryButton(playText);
  playButton_->setName("play");
  createButton_ = UiStyles::newPrimaryButton(textOr("id_create_character", "Create Character"));
  createButton_->setName("create");
  addButton_ = UiStyles::newPrimaryButton(textOr("id_add_character_name", "Add existing?"));
  addButton_->setName("add");
  communityButton_ = UiStyles::newPrimaryButton("Join Community");
  communityButton_->setName("community");
  for (const auto& button : {playButton_, createButton_, addButton_, communityButton_}) {
    button->getLabel().setFontScale(scale);
    button->getLabel().setAlignment(fw::Align::center);
    buttons->add(button).growX().height(height);
    buttons->row();
  }
  playButton_->addListener(std::make_shared<ChangeActionListener>([this] { play(); }));
  createButton_->addListener(std::make_shared<ChangeActionListener>([this] { createCharacter(); }));
  addButton_->addListener(std::make_shared<ChangeActionListener>([this] { addExistingCharacter(); }));
  communityButton_->addListener(std::make_shared<ChangeActionListener>([this] {
    UiAssets::playUiSound(kSoundClick);
    if (!fw::Application::hasCurrent()) return;
    // A later frame opens it: the press finishes first.
    std::weak_ptr<FrontEndScreen> weak = weak_from_this();
    fw::Application::current().postRunnable([weak] {
      if (auto screen = std::static_pointer_cast<MainMenuScreen>(weak.lock())) screen->openCommunityLink();
    });
  }));
  return buttons;
}

// The header is for portrait only; in landscape buildContent places the news title above the
// panel.
std::shared_ptr<fw::Table> MainMenuScreen::buildNewsPanel(bool withHeader) {
  auto panel = std::make_shared<fw::Table>(UiStyles::messageBoxBackground);
  panel->top();
  panel->pad(10);
  if (withHeader) {
    panel->add(FrontEndWidgets::headerBar(text("id_news"), 1.0f)).growX().height(32).padBottom(8);
    panel->row();
  }
  auto inner = std::make_shared<fw::Table>(UiStyles::rowBackground);
  inner->top();
  inner->pad(12, 14, 12, 14);
  const bool portrait = isPortrait();
  auto caption = std::make_shared<fw::Label>("CHRONICLE", UiStyles::goldTextStyle);
  caption->setFontScale(portrait ? 1.0f : 0.75f);
  inner->add(caption).left().padBottom(4);
  inner->row();
  std::string stored = ConfigManager::getLastNewsText();
  // Trimming only decides whether the stored news is blank. Text of spaces and line breaks gives
  // the lore text, while real news is shown as stored, untrimmed.
  std::string body = fw::TextUtil::trim(stored).empty() ? std::string(kLoreText) : stored;
  auto bodyLabel = std::make_shared<fw::Label>(body, UiStyles::bodyTextStyle);
  bodyLabel->setName("news");
  bodyLabel->setWrap(true);
  bodyLabel->setAlignment(fw::Align::topLeft);
  if (portrait) bodyLabel->setFontScale(1.2f);
  // A plain pointer into the label tree, which owns the label. Each rebuild sets it again.
  newsBody_ = bodyLabel.get();
  inner->add(bodyLabel).growX().left().top();
  inner->row();
  auto signature = std::make_shared<fw::Label>(kLoreSignature, UiStyles::mutedTextStyle);
  signature->setName("signature");
  // In a font made at the small size: the UI font shrunk runs the words together.
  Assets::fonts().applyTextScale(*signature, portrait ? 0.9f : 0.7f);
  inner->add(signature).right().padTop(8);
  auto pane = std::make_shared<fw::ScrollPane>(inner);
  // Set by hand rather than through configureVerticalScroll, so overscroll and smooth scrolling
  // keep the pane's defaults.
  pane->setScrollingDisabled(true, false);
  pane->setFlickScroll(true);
  pane->setFadeScrollBars(false);
  panel->add(pane).grow();
  return panel;
}

std::string MainMenuScreen::getNewsText() const { return newsBody_ ? newsBody_->getText() : std::string(); }

// Called once from build. Because rebuildContent does not touch these buttons, cycleLanguage has
// to change the flag itself.
void MainMenuScreen::buildCornerButtons() {
  settingsButton_ = FrontEndWidgets::smallImageButton(Assets::getSettingsButtonIdle());
  settingsButton_->setName("settings");
  settingsButton_->getImageCell().expand().fill();
  languageButton_ = FrontEndWidgets::smallImageButton(Assets::getFlagTexture(language()));
  languageButton_->setName("language");
  languageButton_->getImageCell().expand().fill();
  languageButton_->addListener(std::make_shared<MainMenuCornerListener>([this] { cycleLanguage(); }));
  settingsButton_->addListener(std::make_shared<MainMenuSettingsListener>([this] { openOptions(); }));
  stage_->addActor(settingsButton_);
  stage_->addActor(languageButton_);
}

// Puts settings in the top right corner and language to its left, 16 from the edges and 10 apart.
// Both take the size of the settings button, so they match whatever size the flag has.
void MainMenuScreen::layoutCornerButtons() {
  const float w = stage_->getViewport().getWorldWidth();
  const float h = stage_->getViewport().getWorldHeight();
  // In landscape the buttons shrink below a width of 1000 and do not grow above it. At width 800
  // the scale is 0.8, so a preferred width of 50 becomes 40, with settings at x 744 and language
  // at 694.
  const float scale = isPortrait() ? 1.8f : std::min(w / 1000.0f, 1.0f);
  const float bw = settingsButton_->getPrefWidth() * scale;
  const float bh = settingsButton_->getPrefHeight() * scale;
  settingsButton_->setBounds(w - bw - 16, h - bh - 16, bw, bh);
  languageButton_->setBounds(settingsButton_->getX() - 10 - bw, h - bh - 16, bw, bh);
}

void MainMenuScreen::updatePlayButton() {
  if (!playButton_) return;
  // An index outside the list counts as no selection, so an empty list keeps the button disabled
  // and half transparent.
  const bool selected = selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(characters_.size());
  playButton_->setDisabled(!selected);
  playButton_->getColor().a = selected ? 1.0f : 0.5f;
}

void MainMenuScreen::selectRow(int index) {
  selectedIndex_ = index;
  UiAssets::playUiSound(kSoundClick);
  // Writing the state of every row clears the old highlight, so at most one row stays checked.
  for (size_t i = 0; i < rowButtons_.size(); ++i) rowButtons_[i]->setChecked(static_cast<int>(i) == selectedIndex_);
  updatePlayButton();
}

// The index must be valid for characters_, as it is used unchecked. Only the settings are edited
// in the callback; characters_ keeps the entry until a menu is built again.
void MainMenuScreen::askToRemove(int index) {
  UiAssets::playUiSound(kSoundClick);
  FrontEndHost& host = host_;
  const SavedCharacter target = characters_[static_cast<size_t>(index)];
  // Captures the host and a copy of the entry but not this screen, so the callback does not depend
  // on the menu still existing.
  host_.showScreen(OptionsMenus::createDeleteCharacterDialog(host, [&host, index, target] {
    ClientSettings& settings = host.getSettings();
    settings.editSavedCharacters([&](std::vector<SavedCharacter>& list) {
      // The row's index, as long as it still names the same entry.
      if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)] == target) {
        list.erase(list.begin() + index);
      }
    });
    ConfigManager::save(settings);
  }));
}

void MainMenuScreen::cycleLanguage() {
  const std::string next = Assets::nextLanguageCode(language());
  // Set before the rebuild, so that the new content is made with the new language.
  host_.getSettings().setLanguage(next);
  auto flag = Assets::getFlagTexture(next);
  // Without a flag the image is null, which removes the old flag instead of leaving the wrong one.
  auto image = flag ? std::make_shared<fw::TextureRegionDrawable>(flag) : nullptr;
  // Starts from the current style, so the backgrounds stay and only the images change.
  fw::ImageButtonStyle style = languageButton_->getStyle();
  style.imageUp = image;
  style.imageDown = image;
  languageButton_->setStyle(style);
  UiAssets::playUiSound(kSoundClick);
  rebuildContent();
}

void MainMenuScreen::openCommunityLink() {
  try {
    if (fw::Application::hasCurrent()) fw::Application::current().openUri(kCommunityLink);
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Failed to open the community link", e);
  }
}

void MainMenuScreen::closeAnimated(std::function<void()> then) { frame_.close(std::move(then)); }

void MainMenuScreen::play() {
  // Checked here as well as in updatePlayButton, so the lookup below does not rely on the button
  // being disabled.
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(characters_.size())) return;
  UiAssets::playUiSound(kSoundClick);
  const SavedCharacter& character = characters_[static_cast<size_t>(selectedIndex_)];
  host_.showScreen(PasswordScreen::create(host_, character.getName(), character.getWorldNumber()));
}

void MainMenuScreen::openOptions() {
  UiAssets::playUiSound(kSoundClick);
  host_.showScreen(OptionsMenus::createOptionsMenu(host_));
}

void MainMenuScreen::createCharacter() {
  UiAssets::playUiSound(kSoundClick);
  host_.showScreen(VocationSelectScreen::create(host_));
}

void MainMenuScreen::addExistingCharacter() {
  UiAssets::playUiSound(kSoundClick);
  host_.showScreen(AddCharacterScreen::create(host_));
}

// Letter case does not matter: "Wizard" with "FEMALE" gives WizardFemale. A gender other than
// female, even an empty one, takes the male picture, and a vocation other than the two named here
// gives Generic whatever the gender.
MainMenuScreen::Portrait MainMenuScreen::portraitFor(const SavedCharacter& character) {
  const std::string vocation = lower(character.getVocation());
  const bool female = lower(character.getGender()) == "female";
  if (vocation == "warrior") return female ? Portrait::WarriorFemale : Portrait::WarriorMale;
  if (vocation == "wizard") return female ? Portrait::WizardFemale : Portrait::WizardMale;
  return Portrait::Generic;
}

}  // namespace velmar
