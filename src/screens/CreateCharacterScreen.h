#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "screens/FormScreen.h"

namespace fw {
class Label;
class TextButton;
class TextField;
}  // namespace fw

namespace velmar {

// The account form of a new character: name, password twice, e-mail twice.
// Start checks them in order and shows the first failure; then the entries
// go to the settings and the game connection, which either connects to the
// known game server or asks the login server for the world's. Back and
// Escape slide out to a new vocation screen.
class CreateCharacterScreen : public FormScreen {
 public:
  static constexpr float kCompactWidth = 620;
  static constexpr int kMinPasswordLength = 6;
  static constexpr const char* kPasswordTooShort = "Password must be at least 6 characters long.";
  static constexpr const char* kEmailMissing = "Please enter your email address.";
  static constexpr const char* kEmailInvalid = "Please enter a valid email address.";
  static constexpr const char* kEmailsDiffer = "The email addresses do not match.";

  struct Entries {
    std::string name, password, repeatPassword, email, repeatEmail;
  };

  static std::shared_ptr<CreateCharacterScreen> create(FrontEndHost& host, int vocationId, int genderId);

  // Start. While a game connection it started is pending, ignored.
  void submit();
  // The name a proposal screen picked; nothing else changes.
  void setProposedName(const std::string& name);
  // The server answered the create request (with proposals): Start works again.
  void answerArrived() { attemptPending_ = false; }

  // The first failing check of the entries, as the popup text; none when all pass.
  std::optional<std::string> firstProblem(const Entries& entries) const;
  static bool isValidEmail(const std::string& email);
  static std::string previewKeyFor(int vocationId, int genderId);
  // Which portrait the preview shows: 0 to 3 as on the vocation strip, -1
  // for the add-character picture.
  static int previewPortraitIndex(int vocationId, int genderId);

  int getVocationId() const { return vocationId_; }
  int getGenderId() const { return genderId_; }
  bool isCompact() const { return compact_; }
  bool isAttemptPending() const { return attemptPending_; }
  float getFieldRowHeight() const { return fieldRowHeight_; }
  fw::TextField& getNameField() const { return *nameField_; }
  fw::TextField& getPasswordField() const { return *passwordField_; }
  fw::TextField& getRepeatPasswordField() const { return *repeatPasswordField_; }
  fw::TextField& getEmailField() const { return *emailField_; }
  fw::TextField& getRepeatEmailField() const { return *repeatEmailField_; }
  fw::TextButton& getStartButton() const { return *startButton_; }
  fw::Label& getPreviewCaption() const { return *previewCaption_; }

 protected:
  CreateCharacterScreen(FrontEndHost& host, int vocationId, int genderId);
  std::shared_ptr<fw::Table> buildContent() override;
  void showBackTarget() override;

 private:
  std::shared_ptr<fw::Table> buildLandscapeContent();
  std::shared_ptr<fw::Table> buildPortraitContent();
  std::shared_ptr<fw::Table> buildFields(float scale, bool large);
  std::shared_ptr<fw::Table> buildPicture(float side);
  std::shared_ptr<fw::Table> buildCaption(float fontScale, float padding);
  std::shared_ptr<fw::Table> buildCreateHeader(bool large);
  // The scrolling body, then the Start button (placed by the caller).
  void addBodyAndStart(fw::Table& root, std::shared_ptr<fw::Table> body, float startScale);
  std::shared_ptr<fw::TextField> addFieldRow(fw::Table& form, const fw::TextFieldStyle& style, const std::string& hint,
                                             bool password, float padding);
  void connectGame();
  void attemptFailed(uint64_t attempt, const std::string& text);

  int vocationId_;
  int genderId_;
  float fieldRowHeight_ = 40;
  float fieldRowPadding_ = 3;
  bool compact_ = false;
  bool attemptPending_ = false;
  uint64_t attempt_ = 0;
  std::shared_ptr<fw::TextField> nameField_;
  std::shared_ptr<fw::TextField> passwordField_;
  std::shared_ptr<fw::TextField> repeatPasswordField_;
  std::shared_ptr<fw::TextField> emailField_;
  std::shared_ptr<fw::TextField> repeatEmailField_;
  std::shared_ptr<fw::TextButton> startButton_;
  std::shared_ptr<fw::Label> previewCaption_;
};

}  // namespace velmar
