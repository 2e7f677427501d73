#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fw {
class ImageButton;
class Label;
class ScrollPane;
class Table;
class Texture;
}  // namespace fw

namespace velmar {

// Pieces the screens before the world build alike. Render thread only.
class FrontEndWidgets {
 public:
  FrontEndWidgets() = delete;

  // Line, 9 x 9 ornament, line, with 10 units between them.
  static std::shared_ptr<fw::Table> divider();
  // A bar on the header background holding one centred title label.
  static std::shared_ptr<fw::Table> headerBar(const std::string& title, float fontScale);
  // The back button of a header: the back image on the small-button
  // backgrounds, the image filling the button when asked.
  static std::shared_ptr<fw::ImageButton> backButton(bool imageFills);
  // A form header: back button at the left, the title in the middle, an
  // empty cell of the button's side at the right.
  static std::shared_ptr<fw::Table> formHeader(const std::string& title, float side, float titleScale,
                                               bool imageFills, std::shared_ptr<fw::ImageButton> back);
  // Vertical scrolling only, bars that do not fade, no overscroll, flick
  // and smooth scrolling.
  static void configureVerticalScroll(fw::ScrollPane& pane);
  // An image button on the small-button backgrounds showing the texture.
  static std::shared_ptr<fw::ImageButton> smallImageButton(std::shared_ptr<fw::Texture> texture);
};

}  // namespace velmar
