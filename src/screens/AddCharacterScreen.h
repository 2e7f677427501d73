#pragma once

#include <memory>
#include <string>

#include "screens/FormScreen.h"

namespace fw {
class ImageButton;
class TextButton;
class TextField;
}  // namespace fw

namespace velmar {

// Adds a character that exists on the server: name and password, then the
// entry is saved and the login starts at once. The password goes to the
// credential store with the entry, never into the settings document.
class AddCharacterScreen : public FormScreen {
 public:
  static std::shared_ptr<AddCharacterScreen> create(FrontEndHost& host);

  // Checks, stores, shows the connecting screen and starts the login.
  void submit();

  // The world a new entry gets: the settings' world, else the default
  // world, at least 1.
  static int chooseWorld(int world, int defaultWorld);

  fw::TextField& getNameField() const { return *nameField_; }
  fw::TextField& getPasswordField() const { return *passwordField_; }
  fw::ImageButton& getRevealButton() const { return *revealButton_; }
  fw::TextButton& getLoginButton() const { return *loginButton_; }

 protected:
  explicit AddCharacterScreen(FrontEndHost& host);
  std::shared_ptr<fw::Table> buildContent() override;

 private:
  std::shared_ptr<fw::TextField> nameField_;
  std::shared_ptr<fw::TextField> passwordField_;
  std::shared_ptr<fw::ImageButton> revealButton_;
  std::shared_ptr<fw::TextButton> loginButton_;
  bool submitted_ = false;
};

}  // namespace velmar
