#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/FormFields.h"
#include "screens/FrontEndScreen.h"

namespace fw {
class BitmapFont;
class Container;
class ImageButton;
class Table;
}  // namespace fw

namespace velmar {

// A form before the world (adding a character, the password): the panel is
// a container around the layout, taps on the backdrop and on empty space
// hide the keyboard, and the back button, Back and Escape slide out to a
// new main menu.
class FormScreen : public FrontEndScreen {
 public:
  // A form shown again (back from the name proposals) puts its scale back
  // on the shared field font, which hide took off.
  void show() override;
  void hide() override;
  void dispose() override;

  void closeAnimated(std::function<void()> then);
  // Back button, Back and Escape.
  void goBack();
  fw::Container& getPanel() const { return *panel_; }
  fw::Table& getContent() const { return *content_; }

 protected:
  explicit FormScreen(FrontEndHost& host);

  // Frame, panel around `content`, slide-in, open sound, back key.
  void buildForm();
  virtual std::shared_ptr<fw::Table> buildContent() = 0;
  // Where Back leads once the panel is out.
  virtual void showBackTarget() { showMainMenu(); }
  void rebuildForOrientation() override;
  // The header with the back button wired to goBack.
  std::shared_ptr<fw::Table> header(const std::string& title);
  // The form's text style; the scale it puts on the shared field font is
  // taken off again when the form is left, so later screens draw at theirs.
  fw::TextFieldStyle formTextStyle(const FormFields::StyleParameters& parameters);

 private:
  void applyFontScale();
  void restoreFontScale();

  std::shared_ptr<fw::Container> panel_;
  std::shared_ptr<fw::Table> content_;
  // The field font of the current layout and the scale the form puts on it.
  std::shared_ptr<fw::BitmapFont> formFont_;
  float formScale_ = 1;
  // Set while the form's scale is on the font; the scale it replaced.
  bool scaleApplied_ = false;
  float fontScaleBefore_ = 1;
  bool leaving_ = false;
};

}  // namespace velmar
