#pragma once

#include <memory>
#include <string>

namespace fw {
class Container;
class ImageButton;
class Label;
class ScrollPane;
class Stack;
class Stage;
}  // namespace fw

namespace velmar {

class GameUI;

// The framed, scrollable text box of the HUD whose text the server and the
// go-to target set; a tap anywhere on it asks the server for the text-box
// menu. Render thread only.
class InfoTextBox {
 public:
  static constexpr int kTextBoxChoice = 18;

  InfoTextBox(GameUI& hud, fw::Stage& stage);
  ~InfoTextBox();
  InfoTextBox(const InfoTextBox&) = delete;
  InfoTextBox& operator=(const InfoTextBox&) = delete;

  // Black text in the font of its script, shown from its beginning.
  void setText(const std::string& text);

  fw::Stack* box() const { return box_.get(); }
  fw::ImageButton* background() const { return background_.get(); }
  fw::Label* label() const { return label_.get(); }
  fw::ScrollPane* pane() const { return pane_.get(); }
  fw::Container* container() const { return container_.get(); }

 private:
  std::shared_ptr<fw::Stack> box_;
  std::shared_ptr<fw::ImageButton> background_;
  std::shared_ptr<fw::Label> label_;
  std::shared_ptr<fw::ScrollPane> pane_;
  std::shared_ptr<fw::Container> container_;
};

}  // namespace velmar
