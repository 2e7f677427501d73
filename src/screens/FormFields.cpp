/*
 * Builds the parts a form row is made of and clears the focus for the submit and background
 * listeners. A text style is made first, since a new field needs one, and the field then goes into
 * a row with an optional reveal button. Nothing is kept here between calls, but the scale set on
 * the shared font outlasts the call.
 */
#include "screens/FormFields.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/core/Application.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Stage.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

// Makes a new texture on each call, so one text style costs two: the cursor and the selection.
std::shared_ptr<fw::TextureRegionDrawable> filled(int width, int height, const fw::Color& color) {
  fw::Pixmap pixmap(width, height);
  pixmap.setColor(color);
  pixmap.fill();
  return std::make_shared<fw::TextureRegionDrawable>(std::make_shared<fw::Texture>(pixmap));
}

// A missing texture gives a null drawable instead of one wrapped around null.
std::shared_ptr<fw::TextureRegionDrawable> drawableOf(std::shared_ptr<fw::Texture> texture) {
  return texture ? std::make_shared<fw::TextureRegionDrawable>(std::move(texture)) : nullptr;
}

}  // namespace

fw::TextFieldStyle FormFields::textStyle(const StyleParameters& parameters) {
  std::string joined;
  for (const std::string& hint : parameters.hints) joined += hint;
  // One font serves all the hints, so they are joined before the lookup: "Name" and "Mail" are
  // looked up as "NameMail".
  std::shared_ptr<fw::BitmapFont> font = Assets::fontFor(joined);
  fw::TextFieldStyle style;
  style.font = font;
  style.fontColor = UiStyles::colorInk;
  style.messageFontColor = UiStyles::colorInkFaded;
  float capHeight = 0;
  if (font) {
    // The scale goes on before the cap height is read for the cursor. It stays on the font
    // afterwards; FormScreen puts the former scale back.
    font->getData().setScale(parameters.scale);
    capHeight = font->getData().getCapHeight();
  }
  // The fraction is cut off: a minimum of 2 and a cap height of 7.6 give 7. Without a font the
  // minimum alone counts, and the max below keeps the image at least 1 pixel high.
  const int cursorHeight = static_cast<int>(std::max(parameters.cursorMinHeight, capHeight));
  style.cursor = filled(2, std::max(1, cursorHeight), UiStyles::colorInk);
  // A copy, so the new alpha does not reach the shared gold.
  fw::Color tint = UiStyles::colorGold;
  tint.a = parameters.selectionAlpha;
  style.selection = filled(parameters.selectionSize, parameters.selectionSize, tint);
  return style;
}

std::shared_ptr<fw::TextField> FormFields::newField(const fw::TextFieldStyle& style, const std::string& hint,
                                                    bool password) {
  auto field = std::make_shared<fw::TextField>("", style);
  field->setMessageText(hint);
  field->setBlinkTime(0.5f);
  field->setMaxLength(kMaxLength);
  if (password) {
    field->setPasswordCharacter(U'*');
    field->setPasswordMode(true);
  }
  return field;
}

std::shared_ptr<fw::Table> FormFields::newRow(const std::shared_ptr<fw::TextField>& field, float padding,
                                              const std::shared_ptr<fw::ImageButton>& reveal, float revealSide) {
  auto row = std::make_shared<fw::Table>(UiStyles::inputRowBackground);
  row->setName(kRowName);
  row->setTouchable(fw::Touchable::enabled);
  row->add(field).expandX().fillX().pad(padding);
  // Padded at the right only, because the field's own padding already makes the gap: with 8, field
  // and button are 8 apart, not 16.
  if (reveal) row->add(reveal).size(revealSide, revealSide).padRight(padding);
  return row;
}

// The two steps are independent: a null stage, as from a field that is on none, still hides the
// keyboard.
void FormFields::dropFocus(fw::Stage* stage) {
  if (stage) stage->setKeyboardFocus(nullptr);
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setOnscreenKeyboardVisible(false);
}

std::shared_ptr<fw::ImageButton> FormFields::newRevealButton(bool imageFills) {
  fw::ImageButtonStyle style;
  style.imageUp = drawableOf(Assets::getPasswordHideIdle());
  style.imageDown = drawableOf(Assets::getPasswordHideActive());
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setName("reveal");
  if (imageFills) button->getImageCell().expand().fill();
  return button;
}

}  // namespace velmar
