/*
 * Lays out the account form for a new character in landscape or portrait, checks what was typed,
 * and starts the game connection with it. Both layouts set the row sizes first, then share the
 * builders for header, fields, picture and caption, which leave the fields and the Start button in
 * members. submit() reads those fields, lets firstProblem() stop it with a popup, stores the
 * entries, and then either connects or asks the login server for the world's game server.
 * attemptPending_ blocks a second Start during a connection, and attempt_ numbers the connections
 * so that a late failure is matched to its own.
 */
#include "screens/CreateCharacterScreen.h"

#include <exception>
#include <regex>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/NameCase.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Viewport.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "framework/scene/Value.h"
#include "net/game/GameClient.h"
#include "net/login/LoginClient.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ChangeActionListener.h"
#include "screens/EmailCharFilter.h"
#include "screens/FieldFocusStyler.h"
#include "screens/FieldRowTapListener.h"
#include "screens/FormFields.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "screens/GameAttemptListener.h"
#include "screens/NameCharFilter.h"
#include "screens/PasswordCharFilter.h"
#include "screens/VocationSelectScreen.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

constexpr const char* kTag = "CreateCharacter";

// Counts UTF-16 units rather than bytes, so an accented letter such as é counts as 1, while a
// character outside the basic plane counts as 2.
int characterCount(const std::string& text) { return static_cast<int>(fw::TextUtil::toUtf16(text).size()); }

const std::regex& emailPattern() {
  static const std::regex pattern(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$)");
  return pattern;
}

// The two sets below are filled by position, so a field added or moved here must be added or moved
// in both of them too.
struct LandscapeMetrics {
  float rowHeight, rowPadding, headerHeight, cellPadding, previewShare, captionScale, captionPadding, startHeight,
      startWidth, startScale;
};

constexpr LandscapeMetrics kNormal{40, 3, 36, 6, 0.38f, 1.0f, 10, 38, 200, 1.0f};
constexpr LandscapeMetrics kCompact{32, 4, 32, 4, 0.34f, 0.95f, 8, 34, 176, 0.95f};

}  // namespace

std::shared_ptr<CreateCharacterScreen> CreateCharacterScreen::create(FrontEndHost& host, int vocationId,
                                                                     int genderId) {
  // The constructor is protected, hence new instead of make_shared. The form is built as a second
  // step, once a shared_ptr owns the screen, because weak_from_this() has nothing to point to
  // during construction.
  std::shared_ptr<CreateCharacterScreen> screen(new CreateCharacterScreen(host, vocationId, genderId));
  screen->buildForm();
  return screen;
}

CreateCharacterScreen::CreateCharacterScreen(FrontEndHost& host, int vocationId, int genderId)
    : FormScreen(host), vocationId_(vocationId), genderId_(genderId) {
  frame_.setSizeRule(FrontEndPanelFrame::formSize);
}

void CreateCharacterScreen::showBackTarget() { host_.showScreen(VocationSelectScreen::create(host_)); }

std::string CreateCharacterScreen::previewKeyFor(int vocationId, int genderId) {
  // Only 1 means male; any other gender number takes the female text.
  const bool male = genderId == 1;
  switch (vocationId) {
    case 3: return male ? "id_hunter_male" : "id_hunter_female";
    case 2: return male ? "id_wizard_male" : "id_wizard_female";
    case 1: return male ? "id_warrior_male" : "id_warrior_female";
    // An unknown vocation still needs a caption, so it gets this one whatever the gender.
    default: return "id_warrior_male";
  }
}

// The result picks the backdrop in buildPicture(). Vocation 2 with gender 1 gives 2 and with
// another gender 3; vocation 3 has a caption of its own but gives -1 here.
int CreateCharacterScreen::previewPortraitIndex(int vocationId, int genderId) {
  if (vocationId == 2) return genderId == 1 ? 2 : 3;
  if (vocationId == 1) return genderId == 1 ? 0 : 1;
  return -1;
}

// The whole string must match and nothing is trimmed here, so a blank at either end fails.
// firstProblem() passes the address already trimmed.
bool CreateCharacterScreen::isValidEmail(const std::string& email) { return std::regex_match(email, emailPattern()); }

std::optional<std::string> CreateCharacterScreen::firstProblem(const Entries& entries) const {
  // Both passwords are trimmed, as the login trims what it sends; a blank
  // at either end must not make equal entries differ.
  const std::string name = fw::TextUtil::trim(entries.name);
  const std::string password = fw::TextUtil::trim(entries.password);
  const std::string repeat = fw::TextUtil::trim(entries.repeatPassword);
  const std::string email = fw::TextUtil::trim(entries.email);
  const std::string repeatEmail = fw::TextUtil::trim(entries.repeatEmail);
  // The order decides which single message the player sees, so an empty form reports the name and
  // nothing else.
  if (name.empty()) return text("id_name_empty");
  // At least three characters are needed: "Al" is refused, "Ali" goes on to the next check.
  if (characterCount(name) <= 2) return text("id_name_not_available");
  if (characterCount(password) < kMinPasswordLength) return std::string(kPasswordTooShort);
  if (password != repeat) return text("id_password_not_equal");
  if (email.empty()) return std::string(kEmailMissing);
  if (!isValidEmail(email)) return std::string(kEmailInvalid);
  if (!NameCase::equalsIgnoreCase(email, repeatEmail)) return std::string(kEmailsDiffer);
  return std::nullopt;
}

void CreateCharacterScreen::setProposedName(const std::string& name) {
  // The field exists only after buildFields() has run; before that the proposal is dropped.
  if (!nameField_) return;
  // The server's name as sent, even beyond what may be typed; typing stays
  // limited by the filter.
  nameField_->setMaxLength(0);
  nameField_->setText(name);
}

// Each build puts new widgets into the members, so a reference taken from a getter must not be
// kept across a rebuild.
std::shared_ptr<fw::Table> CreateCharacterScreen::buildContent() {
  return isPortrait() ? buildPortraitContent() : buildLandscapeContent();
}

std::shared_ptr<fw::Table> CreateCharacterScreen::buildCreateHeader(bool large) {
  auto back = FrontEndWidgets::backButton(false);
  // The listener holds a plain this, so the button must not outlive the screen. A shared_ptr here
  // would let the screen keep itself alive through its own button.
  back->addListener(std::make_shared<ChangeActionListener>([this] { goBack(); }));
  const float titleScale = compact_ ? 0.92f : (large ? 1.4f : 1.0f);
  return FrontEndWidgets::formHeader(text("id_new_game"), large ? 56.0f : 36.0f, titleScale, large, back);
}

// Takes its height and gap from the table's defaults and ends the table row after itself, so the
// fields stand in the order of the calls.
std::shared_ptr<fw::TextField> CreateCharacterScreen::addFieldRow(fw::Table& form, const fw::TextFieldStyle& style,
                                                                  const std::string& hint, bool password,
                                                                  float padding) {
  auto field = FormFields::newField(style, hint, password);
  auto row = FormFields::newRow(field, padding, nullptr, 0);
  row->addListener(std::make_shared<FieldRowTapListener>(field));
  field->addListener(std::make_shared<FieldFocusStyler>(row, style, style));
  form.add(row);
  form.row();
  return field;
}

// Reads fieldRowHeight_ and fieldRowPadding_, so the calling layout must have set both before.
std::shared_ptr<fw::Table> CreateCharacterScreen::buildFields(float scale, bool large) {
  const std::string nameHint = text("id_name");
  const std::string passwordHint = text("id_password");
  const std::string repeatHint = text("id_repeat_password");
  FormFields::StyleParameters parameters;
  parameters.hints = {nameHint, passwordHint, repeatHint};
  parameters.scale = scale;
  parameters.cursorMinHeight = 2;
  parameters.selectionSize = 2;
  parameters.selectionAlpha = 0.25f;
  const fw::TextFieldStyle style = formTextStyle(parameters);
  const float padding = large ? 12.0f : 5.0f;

  auto form = std::make_shared<fw::Table>();
  // Defaults reach only cells added later, so this has to come before the first addFieldRow().
  form->defaults().growX().height(fieldRowHeight_).pad(fieldRowPadding_);
  nameField_ = addFieldRow(*form, style, nameHint, false, padding);
  nameField_->setName("name");
  nameField_->setTextFieldFilter(std::make_shared<NameCharFilter>());
  passwordField_ = addFieldRow(*form, style, passwordHint, true, padding);
  passwordField_->setName("password");
  passwordField_->setTextFieldFilter(std::make_shared<PasswordCharFilter>());
  repeatPasswordField_ = addFieldRow(*form, style, repeatHint, true, padding);
  repeatPasswordField_->setName("repeatPassword");
  repeatPasswordField_->setTextFieldFilter(std::make_shared<PasswordCharFilter>());
  emailField_ = addFieldRow(*form, style, "Email", false, padding);
  emailField_->setName("email");
  repeatEmailField_ = addFieldRow(*form, style, "Repeat email", false, padding);
  repeatEmailField_->setName("repeatEmail");
  // Both address fields get the same limit and the same kind of filter, so what fits in one can be
  // repeated in the other.
  for (const auto& field : {emailField_, repeatEmailField_}) {
    field->setMaxLength(EmailCharFilter::kMaxLength);
    field->setTextFieldFilter(std::make_shared<EmailCharFilter>());
  }
  return form;
}

std::shared_ptr<fw::Table> CreateCharacterScreen::buildPicture(float side) {
  std::shared_ptr<fw::Drawable> drawable;
  std::optional<fw::TextureRegion> region;
  switch (previewPortraitIndex(vocationId_, genderId_)) {
    case 0: region = Assets::getSpriteBackdrop0(); break;
    case 1: region = Assets::getSpriteBackdrop1(); break;
    case 2: region = Assets::getSpriteBackdrop2(); break;
    case 3: region = Assets::getSpriteBackdrop3(); break;
    default: break;
  }
  // Index -1 leaves the region empty, so vocation 3 shows the add-character icon. If that is
  // absent too, the drawable stays null and the frame is built without a picture.
  if (region) {
    drawable = std::make_shared<fw::TextureRegionDrawable>(*region);
  } else if (auto add = Assets::getCharacterAddIcon()) {
    drawable = std::make_shared<fw::TextureRegionDrawable>(add);
  }
  auto picture = std::make_shared<fw::Image>(drawable, fw::Scaling::fit);
  picture->setName("preview");
  auto holder = std::make_shared<fw::Container>(picture);
  holder->fill();
  // Equal minimum, preferred and maximum sizes pin the square, so the artwork is scaled to fit it
  // and cannot stretch the layout.
  holder->minSize(side, side);
  holder->prefSize(side, side);
  holder->maxSize(side, side);
  auto idle = Assets::getVocationBackgroundIdle();
  auto frame = std::make_shared<fw::Table>(idle ? std::make_shared<fw::NinePatchDrawable>(idle) : nullptr);
  frame->add(holder).size(side, side).center();
  return frame;
}

std::shared_ptr<fw::Table> CreateCharacterScreen::buildCaption(float fontScale, float padding) {
  previewCaption_ = std::make_shared<fw::Label>(text(previewKeyFor(vocationId_, genderId_)), UiStyles::bodyTextStyle);
  previewCaption_->setName("caption");
  previewCaption_->setWrap(true);
  previewCaption_->setFontScale(fontScale);
  auto box = std::make_shared<fw::Table>(UiStyles::messageBoxBackground);
  // The label wraps, so it needs the width this growing cell gives it to know where to break its
  // lines.
  box->add(previewCaption_).growX().pad(padding);
  return box;
}

// Only the scrolling body is placed here. It takes the spare height, and the root row is closed
// after it, so the row the caller adds with startButton_ stays below the scroll area and in view.
void CreateCharacterScreen::addBodyAndStart(fw::Table& root, std::shared_ptr<fw::Table> body, float startScale) {
  auto scroll = std::make_shared<fw::ScrollPane>(std::move(body));
  FrontEndWidgets::configureVerticalScroll(*scroll);
  root.add(scroll).grow();
  root.row();
  startButton_ = UiStyles::newSecondaryButton(text("id_start_game"));
  startButton_->setName("start");
  startButton_->getLabel().setFontScale(startScale);
  startButton_->addListener(std::make_shared<ChangeActionListener>([this] { submit(); }));
}

std::shared_ptr<fw::Table> CreateCharacterScreen::buildLandscapeContent() {
  // Must be set before buildCreateHeader(), which reads it for the title size. A world width of
  // 600 is below 620 and picks kCompact; 620 itself picks kNormal.
  compact_ = stage_->getViewport().getWorldWidth() < kCompactWidth;
  const LandscapeMetrics& m = compact_ ? kCompact : kNormal;
  fieldRowHeight_ = m.rowHeight;
  fieldRowPadding_ = m.rowPadding;
  auto root = std::make_shared<fw::Table>();
  root->top().left();
  root->add(buildCreateHeader(false)).growX().height(m.headerHeight);
  root->row();

  auto body = std::make_shared<fw::Table>();
  body->defaults().pad(m.cellPadding).space(0).growX();
  auto formRow = std::make_shared<fw::Table>();
  formRow->add(buildFields(1.0f, false)).expand().fill().left();
  // The picture is as tall as one field row with its padding: 40 + 2 * 3 = 46 normally, 32 + 2 * 4
  // = 40 when compact. The floor of 26 would matter only for smaller metrics.
  const float side = std::max(26.0f, fieldRowHeight_ + 2 * fieldRowPadding_);
  auto preview = std::make_shared<fw::Table>();
  preview->top().left();
  preview->defaults().pad(m.cellPadding).growX();
  preview->add(buildPicture(side)).left();
  preview->row();
  preview->add(buildCaption(m.captionScale, m.captionPadding)).growX();
  // The preview column takes its share of the form row's width.
  formRow->add(preview).width(fw::Value::percentWidth(m.previewShare, formRow.get())).top().right();
  body->add(formRow);
  addBodyAndStart(*root, body, m.startScale);
  auto buttons = std::make_shared<fw::Table>();
  // This empty cell takes the spare width and so pushes the fixed-width Start button to the right
  // edge.
  buttons->add().expandX().height(m.startHeight);
  buttons->add(startButton_).height(m.startHeight).width(m.startWidth).right();
  root->add(buttons).growX();
  return root;
}

std::shared_ptr<fw::Table> CreateCharacterScreen::buildPortraitContent() {
  // Set before buildFields() below, which sizes its rows from these two.
  fieldRowHeight_ = 80;
  fieldRowPadding_ = 8;
  auto root = std::make_shared<fw::Table>();
  root->top().left();
  root->add(buildCreateHeader(true)).growX().height(80).padBottom(12);
  root->row();

  auto body = std::make_shared<fw::Table>();
  body->defaults().pad(10).space(0).growX();
  body->add(buildPicture(100)).center().padBottom(8);
  body->row();
  body->add(buildCaption(1.2f, 12)).growX().padBottom(12);
  body->row();
  body->add(buildFields(1.3f, true)).growX();
  addBodyAndStart(*root, body, 1.3f);
  auto buttons = std::make_shared<fw::Table>();
  buttons->defaults().growX().height(80);
  buttons->add(startButton_).pad(10);
  root->add(buttons).growX().padBottom(10);
  return root;
}

void CreateCharacterScreen::submit() {
  // Keeps a repeated press from opening a second connection. answerArrived() or a matching
  // attemptFailed() clears the flag.
  if (attemptPending_) return;
  try {
    const Entries entries{nameField_->getText(), passwordField_->getText(), repeatPasswordField_->getText(),
                          emailField_ ? emailField_->getText() : std::string(),
                          repeatEmailField_ ? repeatEmailField_->getText() : std::string()};
    // Returning here leaves the settings and the pending account untouched, so a refused form
    // changes nothing that was stored.
    if (auto problem = firstProblem(entries)) {
      PopupMessageOverlay::show(*stage_, *problem);
      return;
    }
    ClientSettings& settings = host_.getSettings();
    const int world = AddCharacterScreen::chooseWorld(settings.getWorldNumber(), settings.getDefaultWorldNumber());
    const std::string displayName = ClientUtils::capitalizeFirst(fw::TextUtil::trim(entries.name));
    settings.setCharacterName(displayName);
    // Either password entry would do, since firstProblem() has found the two equal after trimming.
    settings.setPassword(ClientUtils::scramble(fw::TextUtil::trim(entries.repeatPassword)));
    settings.setWorldNumber(world);
    // Handed over before connectGame(), because connect() itself is given just a host and a port.
    // It gets the same capitalized name as the settings.
    GameClient::setPendingAccount(displayName, fw::TextUtil::trim(entries.email));
    // Only this branch sets attemptPending_. With default world 1 and chosen world 3, the other
    // branch runs and Start stays usable.
    if (world == settings.getDefaultWorldNumber()) {
      connectGame();
    } else {
      // Asking for the world's game server is no attempt: the answer only
      // records it, and Start is pressed again.
      host_.getLoginClient().requestGameServer(world);
    }
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Starting the new character failed", failure);
  }
}

void CreateCharacterScreen::connectGame() {
  ClientSettings& settings = host_.getSettings();
  attemptPending_ = true;
  // Flag and number are set before connect(), so even a failure reported during that call finds
  // its attempt current.
  const uint64_t attempt = ++attempt_;
  // The host holds the listener, so a strong pointer in it would keep a closed screen alive.
  std::weak_ptr<FrontEndScreen> weak = weak_from_this();
  host_.setGameAttemptListener(std::make_shared<GameAttemptListener>([weak, attempt](const std::string& failure) {
    if (!fw::Application::hasCurrent()) return;
    // The failure is handled in a posted task, not inside the connection's callback. The weak
    // pointer is locked only when that task runs, so a screen destroyed in between is skipped.
    fw::Application::current().postRunnable([weak, attempt, failure] {
      if (auto screen = std::static_pointer_cast<CreateCharacterScreen>(weak.lock())) {
        screen->attemptFailed(attempt, failure);
      }
    });
  }));
  // Comes after the listener is set, otherwise an early failure could go unreported.
  host_.getGameClient().connect(settings.getGameHost(), settings.getGamePort());
}

void CreateCharacterScreen::attemptFailed(uint64_t attempt, const std::string& failure) {
  // Ignores a report from an older attempt. If attempt 1 was answered and Start then began attempt
  // 2, a late failure of 1 must not unblock Start or show a popup.
  if (attempt != attempt_) return;
  attemptPending_ = false;
  // The flag above is cleared even when the screen is not showing, so Start works on return. The
  // popup needs a screen that is undisposed and current, or it would land on a stage the player is
  // not looking at.
  if (!disposed_ && host_.currentScreen() == this) PopupMessageOverlay::show(*stage_, failure);
}

}  // namespace velmar
