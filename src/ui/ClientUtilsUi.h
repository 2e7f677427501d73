#pragma once

#include <memory>
#include <optional>
#include <string>

namespace fw {
class Label;
class TextButton;
struct Color;
}  // namespace fw

namespace velmar {

class ScaledScreenViewport;

// The client's widget helpers that need the UI toolkit and the asset
// catalogue; the rest of the client utilities live in core.
class ClientUtilsUi {
 public:
  ClientUtilsUi() = delete;

  // A label in the font for the text's script, not touchable.
  static std::shared_ptr<fw::Label> newLabel(const std::optional<std::string>& text, const fw::Color& color, bool wrap,
                                             int alignment);
  // Sets the text, first giving the button a style with the font for the
  // text's script when its own font differs. No button, nothing.
  static void setButtonText(fw::TextButton* button, const std::optional<std::string>& text);
  // The viewport every screen's stage is built on.
  static std::shared_ptr<ScaledScreenViewport> newScreenViewport();
};

}  // namespace velmar
