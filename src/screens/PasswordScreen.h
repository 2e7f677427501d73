#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/SavedCharacter.h"

#include "screens/FormScreen.h"

namespace fw {
class ImageButton;
class TextButton;
class TextField;
}  // namespace fw

namespace velmar {

// Asks for a saved character's password, then logs in. A remembered
// password is never put into the field: the field shows a fixed
// placeholder, and while the player leaves it untouched the remembered
// secret is used; revealing shows only what was typed here.
class PasswordScreen : public FormScreen {
 public:
  // What the field shows for a remembered password; not the password.
  static constexpr const char* kRememberedPlaceholder = "********";

  static std::shared_ptr<PasswordScreen> create(FrontEndHost& host, std::string name, int world);

  void submit();
  void toggleRemember();

  bool isRemembering() const { return remember_; }
  // True while the field still shows the remembered placeholder.
  bool usesRememberedPassword() const { return !rememberedStored_.empty() && untouched_; }
  fw::TextField& getPasswordField() const { return *passwordField_; }
  fw::ImageButton& getRevealButton() const { return *revealButton_; }
  fw::TextButton& getRememberButton() const { return *rememberButton_; }
  fw::TextButton& getOkButton() const { return *okButton_; }
  const std::string& getName() const { return name_; }
  // The player's edit of the field: the placeholder goes first.
  void onFieldChanged();
  // Render thread: the credential store answered for this character after
  // the layout was built; a remembered password fills the field unless the
  // player typed or confirmed meanwhile.
  void rememberedPasswordLoaded();

 protected:
  PasswordScreen(FrontEndHost& host, std::string name, int world);
  std::shared_ptr<fw::Table> buildContent() override;

 private:
  void loadRememberedPassword();
  // The field shows the placeholder for the entry's remembered password.
  void useRememberedPassword(const SavedCharacter& entry);
  const SavedCharacter* findEntry(const std::vector<SavedCharacter>& list) const;
  // Asks to hear when the store answers, if it has not yet.
  void awaitRememberedPassword();
  std::string rememberText() const;

  std::string name_;
  int world_;
  bool remember_ = false;
  // The remembered stored form; empty when none is used.
  std::string rememberedStored_;
  bool untouched_ = true;
  bool replacingPlaceholder_ = false;
  bool submitted_ = false;
  std::shared_ptr<fw::TextField> passwordField_;
  std::shared_ptr<fw::ImageButton> revealButton_;
  std::shared_ptr<fw::TextButton> rememberButton_;
  std::shared_ptr<fw::TextButton> okButton_;
};

}  // namespace velmar
