#include "screens/AddCharacterScreen.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/NameCase.h"
#include "framework/core/TextUtil.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "screens/ChangeActionListener.h"
#include "screens/ConnectingScreen.h"
#include "screens/EnterKeySubmitListener.h"
#include "screens/EnterTypedSubmitListener.h"
#include "screens/FieldFocusStyler.h"
#include "screens/FieldRowTapListener.h"
#include "screens/FormFields.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "screens/LoginStart.h"
#include "screens/NameCharFilter.h"
#include "screens/PasswordCharFilter.h"
#include "screens/PasswordRevealListener.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

int characterCount(const std::string& text) { return static_cast<int>(fw::TextUtil::toUtf16(text).size()); }

}  // namespace

std::shared_ptr<AddCharacterScreen> AddCharacterScreen::create(FrontEndHost& host) {
  std::shared_ptr<AddCharacterScreen> screen(new AddCharacterScreen(host));
  screen->buildForm();
  return screen;
}

AddCharacterScreen::AddCharacterScreen(FrontEndHost& host) : FormScreen(host) {}

int AddCharacterScreen::chooseWorld(int world, int defaultWorld) {
  if (world > 0) return world;
  return std::max(defaultWorld, 1);
}

std::shared_ptr<fw::Table> AddCharacterScreen::buildContent() {
  const bool portrait = isPortrait();
  const std::string nameHint = textOr("id_name", "Character Name");
  const std::string passwordHint = textOr("id_password", "Password");
  FormFields::StyleParameters parameters;
  parameters.hints = {nameHint, passwordHint};
  parameters.scale = portrait ? 1.3f : 1.0f;
  parameters.cursorMinHeight = 2;
  parameters.selectionSize = 2;
  parameters.selectionAlpha = 0.3f;
  const fw::TextFieldStyle style = formTextStyle(parameters);
  const float padding = portrait ? 12.0f : 6.0f;
  const float rowHeight = portrait ? 80.0f : 40.0f;

  nameField_ = FormFields::newField(style, nameHint, false);
  nameField_->setName("name");
  nameField_->setTextFieldFilter(std::make_shared<NameCharFilter>());
  auto nameRow = FormFields::newRow(nameField_, padding, nullptr, 0);
  nameRow->addListener(std::make_shared<FieldRowTapListener>(nameField_));
  nameField_->addListener(std::make_shared<FieldFocusStyler>(nameRow, style, style));

  passwordField_ = FormFields::newField(style, passwordHint, true);
  passwordField_->setName("password");
  passwordField_->setTextFieldFilter(std::make_shared<PasswordCharFilter>());
  revealButton_ = FormFields::newRevealButton(portrait);
  revealButton_->addListener(std::make_shared<PasswordRevealListener>(passwordField_));
  auto passwordRow = FormFields::newRow(passwordField_, padding, revealButton_, portrait ? 50.0f : 28.0f);
  passwordRow->addListener(std::make_shared<FieldRowTapListener>(passwordField_));
  passwordField_->addListener(std::make_shared<FieldFocusStyler>(passwordRow, style, style));
  passwordField_->addListener(std::make_shared<EnterKeySubmitListener>([this] { submit(); }));
  passwordField_->setTextFieldListener(std::make_shared<EnterTypedSubmitListener>([this] { submit(); }));

  loginButton_ = UiStyles::newSecondaryButton(textOr("id_login", "Login"));
  loginButton_->setName("login");
  loginButton_->addListener(std::make_shared<ChangeActionListener>([this] { submit(); }));

  auto root = std::make_shared<fw::Table>();
  root->top().left();
  auto& headerCell = root->add(header(textOr("id_add_character_header", "Add Character"))).growX();
  headerCell.height(portrait ? 80 : 36);
  if (portrait) headerCell.padBottom(12);
  root->row();

  auto form = std::make_shared<fw::Table>();
  form->defaults().pad(portrait ? 12 : 10).growX();
  if (portrait) form->defaults().space(8);
  form->add(FrontEndWidgets::divider()).height(12).padBottom(portrait ? 10 : 8);
  form->row();
  form->add(nameRow).height(rowHeight);
  form->row();
  form->add(passwordRow).height(rowHeight);
  root->add(form).growX();
  root->row();
  root->add(FrontEndWidgets::divider()).growX().height(12).pad(portrait ? 8 : 4, 0, portrait ? 8 : 4, 0);
  root->row();

  auto bottom = std::make_shared<fw::Table>();
  if (portrait) {
    loginButton_->getLabel().setFontScale(1.3f);
    bottom->add(loginButton_).growX().height(80).pad(10);
    root->add(bottom).growX().padBottom(10);
  } else {
    bottom->pad(4);
    bottom->add().expandX().height(36);
    bottom->add(loginButton_).height(36).width(160).right();
    root->add(bottom).growX();
  }
  return root;
}

void AddCharacterScreen::submit() {
  if (submitted_) return;
  const std::string name = fw::TextUtil::trim(nameField_->getText());
  const std::string password = fw::TextUtil::trim(passwordField_->getText());
  std::string problem;
  if (name.empty()) {
    problem = text("id_name_empty");
  } else if (characterCount(name) < 3) {
    problem = textOr("id_name_not_available", "Name must be at least 3 characters.");
  } else if (password.empty()) {
    problem = textOr("id_password_empty", "Please enter a password.");
  }
  if (!problem.empty()) {
    PopupMessageOverlay::show(*stage_, problem);
    return;
  }
  submitted_ = true;
  ClientSettings& settings = host_.getSettings();
  const int world = chooseWorld(settings.getWorldNumber(), settings.getDefaultWorldNumber());
  const std::string capitalised = ClientUtils::capitalizeFirst(name);
  const std::string scrambled = ClientUtils::scramble(password);
  const std::string stored = ClientUtils::encodeStoredPassword(password);

  bool replaced = false;
  settings.editSavedCharacters([&](std::vector<SavedCharacter>& list) {
    for (SavedCharacter& entry : list) {
      if (entry.getWorldNumber() == world && NameCase::equalsIgnoreCase(entry.getName(), capitalised)) {
        entry = SavedCharacter(entry.getVersion(), entry.getName(), stored, entry.getWorldNumber(), entry.getLevel(),
                               entry.getLastLogin(), entry.getVocation(), entry.getGender(), "always");
        replaced = true;
        break;
      }
    }
  });
  if (!replaced) {
    settings.addSavedCharacter(SavedCharacter("1.6", capitalised, stored, world, 1, "0", "none", "none", "always"));
  }
  ConfigManager::save(settings);
  settings.setCharacterName(capitalised);
  settings.setPassword(scrambled);
  settings.setWorldNumber(world);
  UiAssets::playUiSound(kSoundClick);

  auto connecting = ConnectingScreen::showFor(host_, capitalised, world);
  LoginStart::begin(host_, shared_from_this(), connecting);
}

}  // namespace velmar
