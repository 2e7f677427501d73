/*
 * Builds labels and restyles buttons so that each text gets the font Assets picks for it; an
 * absent text is handled as an empty one.
 */
#include "ui/ClientUtilsUi.h"

#include "assets/Assets.h"
#include "core/ClientUtils.h"
#include "framework/graphics/Color.h"
#include "framework/scene/Label.h"
#include "framework/scene/TextButton.h"
#include "ui/ScaledScreenViewport.h"

namespace velmar {

std::shared_ptr<fw::Label> ClientUtilsUi::newLabel(const std::optional<std::string>& text, const fw::Color& color,
                                                 bool wrap, int alignment) {
  const std::string shown = text.value_or("");
  auto label = std::make_shared<fw::Label>(shown, fw::LabelStyle(Assets::fontFor(shown), color));
  label->setWrap(wrap);
  label->setAlignment(alignment);
  label->setTouchable(fw::Touchable::disabled);
  return label;
}

void ClientUtilsUi::setButtonText(fw::TextButton* button, const std::optional<std::string>& text) {
  if (!button) return;
  const std::string shown = text.value_or("");
  auto font = Assets::fontFor(shown);
  // With no font found the button keeps its own. The style is copied before the font changes, so
  // the edit goes through setStyle rather than into the style the button holds, and an unchanged
  // font skips that work.
  if (font && font != button->getStyle().font) {
    fw::TextButtonStyle style = button->getStyle();
    style.font = font;
    button->setStyle(style);
  }
  button->setText(shown);
}

std::shared_ptr<ScaledScreenViewport> ClientUtilsUi::newScreenViewport() { return std::make_shared<ScaledScreenViewport>(); }

}  // namespace velmar
