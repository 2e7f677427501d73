/*
 * Builds the password form for one saved character, matched by name and world, and turns what the
 * field stands for into a login. Building the form reads the saved entry; if the credential store
 * is still loading it, a callback fills the field later on the render thread. untouched_ tells
 * whether the field still stands for the stored secret, replacingPlaceholder_ marks text changes
 * made by the screen itself, and submitted_ lets one submit through. Submitting picks the stored
 * or the typed password, updates the saved entry, fills the login settings and then starts the
 * connection.
 */
#include "screens/PasswordScreen.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/NameCase.h"
#include "core/SavedPasswords.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/Align.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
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
#include "screens/PasswordCharFilter.h"
#include "screens/PasswordRevealListener.h"
#include "screens/SelectAllKeyListener.h"
#include "ui/ClientUtilsUi.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/UiStyles.h"

namespace velmar {

std::shared_ptr<PasswordScreen> PasswordScreen::create(FrontEndHost& host, std::string name, int world) {
  std::shared_ptr<PasswordScreen> screen(new PasswordScreen(host, std::move(name), world));
  // The form is built once a shared_ptr owns the screen: awaitRememberedPassword() needs
  // weak_from_this(), which would still be empty inside the constructor.
  screen->buildForm();
  return screen;
}

PasswordScreen::PasswordScreen(FrontEndHost& host, std::string name, int world)
    : FormScreen(host), name_(std::move(name)), world_(world) {}

std::string PasswordScreen::rememberText() const {
  return text(remember_ ? "id_setting_always" : "id_setting_never");
}

std::shared_ptr<fw::Table> PasswordScreen::buildContent() {
  const bool portrait = isPortrait();
  const std::string hint = text("id_enter_password");
  FormFields::StyleParameters parameters;
  parameters.hints = {hint};
  parameters.scale = portrait ? 1.5f : 1.0f;
  parameters.cursorMinHeight = 14;
  parameters.selectionSize = 1;
  parameters.selectionAlpha = 0.25f;
  const fw::TextFieldStyle style = formTextStyle(parameters);
  const float padding = portrait ? 12.0f : 5.0f;

  passwordField_ = FormFields::newField(style, hint, true);
  passwordField_->setName("password");
  passwordField_->setTextFieldFilter(std::make_shared<PasswordCharFilter>());
  revealButton_ = FormFields::newRevealButton(portrait);
  revealButton_->addListener(std::make_shared<PasswordRevealListener>(passwordField_));
  auto row = FormFields::newRow(passwordField_, padding, revealButton_, portrait ? 50.0f : 28.0f);
  row->addListener(std::make_shared<FieldRowTapListener>(passwordField_));
  passwordField_->addListener(std::make_shared<FieldFocusStyler>(row, style, style));
  // Enter can reach submit() through this listener and through the typed-character one below;
  // after one of them succeeds, submitted_ makes a further call return at once.
  passwordField_->addListener(std::make_shared<EnterKeySubmitListener>([this] { submit(); }));
  passwordField_->addListener(std::make_shared<SelectAllKeyListener>());
  passwordField_->setTextFieldListener(std::make_shared<EnterTypedSubmitListener>([this] { submit(); }));

  // A rebuilt layout reads the saved entry again: typed text and an
  // unsaved toggle are lost, as with a new visit.
  rememberedStored_.clear();
  untouched_ = true;
  // Load first, then wait: what the settings already hold is shown at once, and the callback is
  // for an entry whose password is still on its way.
  loadRememberedPassword();
  awaitRememberedPassword();
  // Attached after the load above, so putting in the placeholder there does not count as an edit
  // by the player.
  passwordField_->addListener(std::make_shared<ChangeActionListener>([this] { onFieldChanged(); }));

  rememberButton_ = UiStyles::newPrimaryButton(rememberText());
  rememberButton_->setName("remember");
  rememberButton_->addListener(std::make_shared<ChangeActionListener>([this] { toggleRemember(); }));
  okButton_ = UiStyles::newSecondaryButton(text("id_ok"));
  okButton_->setName("ok");
  okButton_->addListener(std::make_shared<ChangeActionListener>([this] { submit(); }));

  auto root = std::make_shared<fw::Table>();
  root->top().left();
  auto& headerCell = root->add(header(text("id_password"))).growX().height(portrait ? 80 : 36);
  if (portrait) headerCell.padBottom(12);
  root->row();

  auto body = std::make_shared<fw::Table>();
  body->top();
  body->defaults().pad(portrait ? 10 : 8).growX();
  if (portrait) body->defaults().space(10);
  auto nameLabel = std::make_shared<fw::Label>(name_, UiStyles::darkTextStyle);
  nameLabel->setAlignment(fw::Align::center);
  if (portrait) nameLabel->setFontScale(1.3f);
  body->add(nameLabel).center().padBottom(portrait ? 10 : 6);
  body->row();
  body->add(FrontEndWidgets::divider()).height(12);
  body->row();
  auto& rowCell = body->add(row);
  if (portrait) rowCell.height(80);
  body->row();
  if (portrait) rememberButton_->getLabel().setFontScale(1.3f);
  body->add(rememberButton_).height(portrait ? 80 : 36);
  auto pane = std::make_shared<fw::ScrollPane>(body);
  FrontEndWidgets::configureVerticalScroll(*pane);
  root->add(pane).grow();
  root->row();

  auto bottom = std::make_shared<fw::Table>();
  if (portrait) {
    okButton_->getLabel().setFontScale(1.3f);
    bottom->add(okButton_).growX().height(80).pad(10);
    root->add(bottom).growX().padBottom(10);
  } else {
    // The empty expanding cell takes the spare width and pushes the OK button to the right.
    bottom->add().expandX().height(36);
    bottom->add(okButton_).height(36).width(160).right();
    root->add(bottom).growX();
  }
  return root;
}

// The result points into the given list, so it is valid only while that vector lives unchanged;
// callers keep their own local list for this. Null means no entry has exactly this name, case
// included, and this world.
const SavedCharacter* PasswordScreen::findEntry(const std::vector<SavedCharacter>& list) const {
  for (const SavedCharacter& entry : list) {
    if (entry.getName() == name_ && entry.getWorldNumber() == world_) return &entry;
  }
  return nullptr;
}

void PasswordScreen::loadRememberedPassword() {
  const std::vector<SavedCharacter> list = host_.getSettings().getSavedCharacters();
  const SavedCharacter* entry = findEntry(list);
  // Without a saved entry remember_ keeps its value, which is false on a new screen.
  if (!entry) return;
  // "always" in any letter case turns remembering on; any other value, an empty one included,
  // turns it off.
  remember_ = NameCase::equalsIgnoreCase(entry->getSavePassword(), "always");
  if (remember_) useRememberedPassword(*entry);
}

void PasswordScreen::useRememberedPassword(const SavedCharacter& entry) {
  // With no password in the entry, rememberedStored_ stays empty, so usesRememberedPassword() is
  // false and submit() reads the field.
  if (entry.getPassword().empty()) return;
  rememberedStored_ = entry.getPassword();
  // The flag makes onFieldChanged() ignore this setText(); otherwise the placeholder would pass
  // for the first edit and clear untouched_.
  replacingPlaceholder_ = true;
  passwordField_->setText(kRememberedPlaceholder);
  replacingPlaceholder_ = false;
}

void PasswordScreen::awaitRememberedPassword() {
  std::shared_ptr<SavedPasswords> passwords = host_.getSettings().getSavedPasswords();
  if (!passwords || !passwords->isLoading(name_, world_)) return;
  // The answer comes on the store's thread; the field is filled on this one.
  std::weak_ptr<FrontEndScreen> weak = weak_from_this();
  passwords->whenLoaded(name_, world_, [weak] {
    if (!fw::Application::hasCurrent()) return;
    // The store's thread just passes the weak pointer on. It is locked on the render thread, so a
    // screen closed meanwhile is neither kept alive by the callback nor destroyed on the store's
    // thread.
    fw::Application::current().postRunnable([weak] {
      if (auto screen = std::static_pointer_cast<PasswordScreen>(weak.lock())) screen->rememberedPasswordLoaded();
    });
  });
}

void PasswordScreen::rememberedPasswordLoaded() {
  // A late answer is dropped once the player has confirmed or typed, the screen is disposed, or a
  // stored password is already in use.
  if (submitted_ || disposed_ || !rememberedStored_.empty() || !passwordField_->getText().empty()) return;
  // The choice shown is the player's now; only a remembered password is added.
  if (!remember_) return;
  const std::vector<SavedCharacter> list = host_.getSettings().getSavedCharacters();
  if (const SavedCharacter* entry = findEntry(list)) {
    // Together with a filled rememberedStored_ this makes usesRememberedPassword() true, so
    // submit() takes the stored form and not the asterisks.
    untouched_ = true;
    useRememberedPassword(*entry);
  }
}

void PasswordScreen::onFieldChanged() {
  // Acts on the first edit of a shown placeholder; later edits find untouched_ false and leave the
  // text alone.
  if (replacingPlaceholder_ || !untouched_ || rememberedStored_.empty()) return;
  untouched_ = false;
  // The first edit takes the placeholder away; what was typed after it stays.
  const std::string now = passwordField_->getText();
  const std::string placeholder = kRememberedPlaceholder;
  std::string typed;
  // Typing "a" at the end gives "********a", and the part from position 8 on, "a", is kept. A
  // backspace leaves seven asterisks, which match neither branch, so the field becomes empty.
  // Replacing a selected placeholder with "x" keeps "x".
  if (now.rfind(placeholder, 0) == 0) {
    typed = now.substr(placeholder.size());
  } else if (now.find_first_not_of('*') != std::string::npos) {
    typed = now;
  }
  replacingPlaceholder_ = true;
  passwordField_->setText(typed);
  replacingPlaceholder_ = false;
}

// Changes the flag and the caption only; the saved entry learns of the choice in submit().
void PasswordScreen::toggleRemember() {
  remember_ = !remember_;
  ClientUtilsUi::setButtonText(rememberButton_.get(), rememberText());
  if (isPortrait()) rememberButton_->getLabel().setFontScale(1.3f);
}

void PasswordScreen::submit() {
  if (submitted_) return;
  // Two forms of one password: scrambled goes into the settings for the login, stored into the
  // saved entry. If scrambled is still empty after the branches, there is nothing to log in with.
  std::string scrambled;
  std::string stored;
  if (usesRememberedPassword()) {
    try {
      scrambled = ClientUtils::scramble(ClientUtils::decodeStoredPassword(rememberedStored_));
      stored = rememberedStored_;
    } catch (const std::invalid_argument&) {
      // Both strings stay empty here, so the player gets the same message as for an empty field.
      // The placeholder remains in use until the field is edited, and only then does submit() read
      // typed text.
      fw::Log::error("Login", "The remembered password could not be read; it must be typed again.");
    }
  } else {
    // Trimming comes before the check, so a field of blanks counts as empty, and blanks around a
    // password are not part of it.
    const std::string password = fw::TextUtil::trim(passwordField_->getText());
    if (!password.empty()) {
      scrambled = ClientUtils::scramble(password);
      stored = ClientUtils::encodeStoredPassword(password);
    }
  }
  if (scrambled.empty()) {
    PopupMessageOverlay::show(*stage_, text("id_password_empty"));
    return;
  }
  // Set after the empty check, so a refused attempt can be repeated, and before the work below, so
  // a second Enter or press cannot start another login.
  submitted_ = true;
  ClientSettings& settings = host_.getSettings();
  settings.editSavedCharacters([&](std::vector<SavedCharacter>& list) {
    for (SavedCharacter& entry : list) {
      // Only the first entry with this name and world is replaced. The other values are carried
      // over; with remembering off, the stored password is blanked and the choice becomes "never".
      // Without a match the list stays as it is and the login still goes ahead.
      if (entry.getName() != name_ || entry.getWorldNumber() != world_) continue;
      entry = SavedCharacter(entry.getVersion(), entry.getName(), remember_ ? stored : std::string(),
                             entry.getWorldNumber(), entry.getLevel(), entry.getLastLogin(), entry.getVocation(),
                             entry.getGender(), remember_ ? "always" : "never");
      break;
    }
  });
  ConfigManager::save(settings);
  settings.setCharacterName(name_);
  settings.setPassword(scrambled);
  settings.setWorldNumber(world_);

  // Name, scrambled password and world are in the settings before the login begins, and the
  // connecting screen exists by then because begin() takes it as an argument.
  auto connecting = ConnectingScreen::showFor(host_, name_, world_);
  LoginStart::begin(host_, shared_from_this(), connecting);
}

}  // namespace velmar
