/*
 * Turns touches, keys and typed characters into edits of model_ and draws the result with the
 * style's font and drawables. User edits and programmatic text changes follow one pattern: copy
 * the model, change it, then call commitChange, which fires the change event and puts the copy
 * back if the event is cancelled. measure turns the shown text into the x positions that cursorAt,
 * the scrolling, the selection and the cursor share. drawContent updates textOffset_, and cursorAt
 * reads it to map a touch onto scrolled text. act runs the blinking, which showCursor restarts.
 */
#include "framework/scene/TextField.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Drawable.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/Stage.h"

namespace fw {

// Touches place the cursor and drag out a selection; keys and typed
// characters go to the field while it holds the keyboard focus.
class TextField::Input : public ClickListener {
 public:
  explicit Input(TextField& field) : field_(field) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override {
    // Only the primary button (the click listener's default) gets here.
    if (!ClickListener::touchDown(event, x, y, pointer, button)) return false;
    // A disabled field still reports the touch as handled, but its cursor, the focus and the
    // keyboard stay as they are.
    if (field_.disabled_) return true;
    field_.model_.setCursor(field_.cursorAt(x, y));
    // Read back from the model, so the anchor is the clamped position.
    field_.touchAnchor_ = field_.model_.getCursor();
    if (Stage* stage = field_.getStage()) stage->setKeyboardFocus(&field_);
    field_.showKeyboard();
    field_.showCursor();
    return true;
  }

  void touchDragged(InputEvent& event, float x, float y, int pointer) override {
    ClickListener::touchDragged(event, x, y, pointer);
    if (field_.disabled_ || pointer != getPressedPointer()) return;
    // Each drag rebuilds the selection from the touch-down position: a touch at 5 dragged to 8 and
    // then to 2 ends with 2 to 5 selected.
    field_.model_.setCursor(field_.touchAnchor_);
    field_.model_.moveCursor(field_.cursorAt(x, y), true);
    field_.showCursor();
  }

  bool keyDown(InputEvent& event, int keycode) override {
    if (field_.disabled_ || !field_.hasKeyboardFocus()) return false;
    return field_.handleKeyDown(keycode);
  }

  bool keyTyped(InputEvent& event, char32_t character) override {
    if (field_.disabled_ || !field_.hasKeyboardFocus()) return false;
    return field_.handleKeyTyped(character);
  }

 private:
  TextField& field_;
};

// The style comes first because it rejects a missing font, which the accept function and the size
// calculation dereference. The accept function captures this field; copies of the model carry it
// along, so restoring one in commitChange keeps the filter working.
TextField::TextField(std::string_view text, TextFieldStyle style) {
  setStyle(std::move(style));
  model_.setAcceptFn([this](char32_t c) {
    // Line breaks skip the glyph test, as a font need not have a glyph for them; the model's
    // multi-line setting decides about them.
    if (onlyFontChars_ && c != U'\n') {
      const Glyph* glyph = style_.font->getGlyph(static_cast<uint32_t>(c));
      // The font's box for missing characters does not count.
      if (!glyph || glyph->id != static_cast<uint32_t>(c)) return false;
    }
    return !filter_ || filter_->acceptChar(*this, c);
  });
  model_.setText(text);
  input_ = std::make_shared<Input>(*this);
  addListener(input_);
  setSize(getPrefWidth(), getPrefHeight());
}

TextField::~TextField() = default;

// The check runs before the assignment, so a rejected style leaves the old one in place. The other
// methods rely on style_.font being set.
void TextField::setStyle(TextFieldStyle style) {
  if (!style.font) throw std::invalid_argument("TextField style without a font");
  style_ = std::move(style);
  invalidateHierarchy();
}

void TextField::setTextFieldFilter(TextFieldFilter::AcceptFn accept) {
  filter_ = accept ? std::make_shared<TextFieldFilter>(std::move(accept)) : nullptr;
}

void TextField::setTextFieldListener(TextFieldListener::TypedFn onTyped) {
  listener_ = onTyped ? std::make_shared<TextFieldListener>(std::move(onTyped)) : nullptr;
}

void TextField::setPasswordMode(bool on) {
  model_.setPasswordMode(on);
  // The mask changes the glyph widths, so the measured positions no longer hold.
  invalidate();
}

void TextField::setPasswordCharacter(char32_t character) {
  model_.setPasswordCharacter(character);
  invalidate();
}

void TextField::setText(std::string_view text) {
  // Setting the same text again keeps the cursor and selection and fires nothing.
  if (model_.getText() == text) return;
  TextEditModel before = model_;
  model_.setText(text);
  commitChange(before, programmaticChangeEvents_);
}

// Unlike setText, this inserts character by character, so the filter applies as well as the
// maximum length. The selection is cleared first, or the insertion would replace it.
void TextField::appendText(std::string_view text) {
  TextEditModel before = model_;
  model_.clearSelection();
  model_.setCursor(model_.length());
  if (model_.insertUtf8(text)) commitChange(before, programmaticChangeEvents_);
}

void TextField::setCursorPosition(int position) {
  model_.setCursor(position);
  showCursor();
}

// Returns true only when the text differs and the change stands. A mere cursor move fires no event
// but still restarts the blinking.
bool TextField::commitChange(const TextEditModel& before, bool fire) {
  showCursor();
  if (before.text() == model_.text()) return false;
  invalidate();
  if (!fire) return true;
  ChangeEvent event;
  // fire returns true when the event was cancelled. Restoring the whole model brings back the
  // cursor and selection too, and discards whatever a listener changed in it meanwhile.
  if (this->fire(event)) {
    model_ = before;
    return false;
  }
  return true;
}

void TextField::copy() {
  if (auto text = model_.copyText(); text && Application::hasCurrent()) {
    Application::current().getClipboard().setContents(*text);
  }
}

void TextField::cut() {
  if (disabled_ || model_.isPasswordMode() || !model_.hasSelection()) return;
  TextEditModel before = model_;
  // The copy has to come first, since model_.cut removes the selection that it reads. If the
  // change is cancelled, the text returns but the clipboard keeps the copy.
  copy();
  model_.cut();
  commitChange(before);
}

void TextField::paste() {
  if (disabled_ || !Application::hasCurrent()) return;
  std::string contents = Application::current().getClipboard().getContents();
  // An empty clipboard leaves the selection alone.
  if (contents.empty()) return;
  TextEditModel before = model_;
  model_.insertUtf8(contents);
  commitChange(before);
}

bool TextField::ctrlPressed() {
  if (!Application::hasCurrent()) return false;
  // The fw:: prefix is needed because the nested TextField::Input hides the framework's Input
  // class here.
  const fw::Input& input = Application::current().getInput();
  return input.isKeyPressed(Keys::CONTROL_LEFT) || input.isKeyPressed(Keys::CONTROL_RIGHT);
}

bool TextField::shiftPressed() {
  if (!Application::hasCurrent()) return false;
  const fw::Input& input = Application::current().getInput();
  return input.isKeyPressed(Keys::SHIFT_LEFT) || input.isKeyPressed(Keys::SHIFT_RIGHT);
}

void TextField::showKeyboard() {
  if (!Application::hasCurrent()) return;
  Application& app = Application::current();
  if (app.isMobile()) app.getInput().setOnscreenKeyboardVisible(true);
}

void TextField::showCursor() {
  cursorOn_ = true;
  blinkTimer_ = 0;
}

// Shortcuts are tried before movement, and Ctrl before Shift, so Ctrl+Shift+Insert copies. A key
// that is no shortcut falls through, which lets Ctrl+Shift+Left extend the selection by a word.
// Backspace and forward delete edit in handleKeyTyped, where they arrive as characters.
bool TextField::handleKeyDown(int keycode) {
  bool ctrl = ctrlPressed();
  bool shift = shiftPressed();
  if (ctrl) {
    switch (keycode) {
      case Keys::V: paste(); return true;
      case Keys::C:
      case Keys::INSERT: copy(); return true;
      case Keys::X: cut(); return true;
      case Keys::A: model_.selectAll(); return true;
      default: break;
    }
  }
  if (shift) {
    if (keycode == Keys::INSERT) {
      paste();
      return true;
    }
    if (keycode == Keys::FORWARD_DEL) {
      cut();
      return true;
    }
  }
  switch (keycode) {
    case Keys::LEFT: model_.left(shift, ctrl); break;
    case Keys::RIGHT: model_.right(shift, ctrl); break;
    case Keys::HOME: model_.home(shift); break;
    case Keys::END: model_.end(shift); break;
    default: break;
  }
  showCursor();
  // Every key is the field's while it has the focus, so nothing under it
  // (the map's own key handling) acts on what is being typed.
  return true;
}

// One key press can reach both handlers, so printable characters are ignored while Ctrl is down;
// otherwise Ctrl+V would paste and also type a letter. With focus traversal off, a tab enters the
// editing branch but matches no case there.
bool TextField::handleKeyTyped(char32_t character) {
  if (character == U'\t' && focusTraversal_) {
    next(shiftPressed());
  } else {
    TextEditModel before = model_;
    bool ctrl = ctrlPressed();
    if (character == U'\b') {
      model_.deleteBackward(ctrl);
    } else if (character == 0x7F) {
      model_.deleteForward(ctrl);
    } else if (character == U'\r' || character == U'\n') {
      // Ctrl+Enter is left to the form (it submits a multi-line input).
      if (model_.isMultiLine() && !ctrl) model_.type(U'\n');
    } else if (character >= 0x20 && !ctrl) {
      model_.type(character);
    }
    commitChange(before);
  }
  // The listener runs after the commit and so sees the final text. It is told about refused
  // characters and traversal tabs as well.
  if (listener_) listener_->keyTyped(*this, character);
  return true;
}

// Visits fields in reading order, by their top left corners in stage coordinates: higher y first,
// then smaller x. Two fields share a row only when their tops are exactly equal.
void TextField::next(bool up) {
  Stage* stage = getStage();
  if (!stage) return;
  std::vector<std::pair<Vector2, TextField*>> fields;
  // The lambda receives itself as a parameter because it cannot name itself to recurse. A hidden
  // group ends the walk, so fields inside it are skipped. This field is collected even when
  // disabled, as its own index is needed below.
  auto collect = [&](auto&& self, Actor& actor) -> void {
    if (!actor.isVisible()) return;
    if (auto* field = dynamic_cast<TextField*>(&actor); field && (field == this || !field->disabled_)) {
      fields.emplace_back(field->localToStageCoordinates(Vector2(0, field->getHeight())), field);
    }
    if (auto* group = dynamic_cast<Group*>(&actor)) {
      for (auto& child : group->getChildren()) self(self, *child);
    }
  };
  collect(collect, *stage->getRoot());
  if (fields.size() < 2) return;
  std::stable_sort(fields.begin(), fields.end(), [](auto& a, auto& b) {
    if (a.first.y != b.first.y) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  auto self = std::find_if(fields.begin(), fields.end(), [this](auto& f) { return f.second == this; });
  auto index = static_cast<long>(self - fields.begin());
  auto count = static_cast<long>(fields.size());
  // Adding count before the second remainder keeps the result from going negative: of 3 fields,
  // going up from 0 gives (-1 + 3) % 3 = 2, and going down from 2 gives 0.
  long target = ((up ? index - 1 : index + 1) % count + count) % count;
  TextField* field = fields[static_cast<size_t>(target)].second;
  stage->setKeyboardFocus(field);
  field->selectAll();
}

void TextField::act(float delta) {
  Widget::act(delta);
  bool focused = hasKeyboardFocus();
  // Focus can also be set directly on the stage, so gaining it is noticed here by comparing with
  // the last call.
  if (focused && !wasFocused_) showCursor();
  wasFocused_ = focused;
  // A blink time of 0 or less means a steady cursor, and returning here also keeps the loop below
  // from running forever.
  if (!focused || blinkTime_ <= 0) {
    cursorOn_ = true;
    return;
  }
  blinkTimer_ += delta;
  // A long frame may span several phases: with a blink time of 0.5 and a delta of 1.2 from zero,
  // the cursor toggles twice and 0.2 is left over.
  while (blinkTimer_ >= blinkTime_) {
    blinkTimer_ -= blinkTime_;
    cursorOn_ = !cursorOn_;
  }
}

BitmapFont& TextField::currentFont() const { return *style_.font; }

Color TextField::currentFontColor() const {
  if (disabled_ && style_.disabledFontColor) return *style_.disabledFontColor;
  if (!disabled_ && hasKeyboardFocus() && style_.focusedFontColor) return *style_.focusedFontColor;
  return style_.fontColor;
}

// Returns one more entry than there are code points, so a cursor position is a direct index and
// the last entry is the total width. Kerning moves the later glyph: advances 10 and 12 with
// kerning -1 give 0, 10, 21. A code point without a glyph adds no advance.
std::vector<float> TextField::measure(std::u32string_view text) const {
  BitmapFont& font = currentFont();
  std::vector<float> positions;
  positions.reserve(text.size() + 1);
  float x = 0;
  positions.push_back(0);
  uint32_t previous = 0;
  for (char32_t c : text) {
    auto cp = static_cast<uint32_t>(c);
    if (previous) x += static_cast<float>(font.getKerning(previous, cp)) * font.getScaleX();
    const Glyph* glyph = font.getGlyph(cp);
    x += glyph ? static_cast<float>(glyph->xadvance) * font.getScaleX() : 0;
    positions.push_back(x);
    previous = cp;
  }
  return positions;
}

void TextField::drawRun(Batch& batch, std::u32string_view text, float x, float capTop, const Color& color) const {
  if (text.empty()) return;
  GlyphLayout layout;
  layout.setText(currentFont(), TextEditModel::toUtf8(text), color, 0, Align::left, false);
  currentFont().draw(batch, layout, x, capTop);
}

float TextField::textBlockHeight() const { return currentFont().getCapHeight() - currentFont().getDescent(); }

// Centres the text block and rounds down to a whole unit: a block of 13 in a height of 20 starting
// at 4 gives 7.5, so 7.
float TextField::blockBottom(float innerY, float innerHeight) const {
  return std::floor(innerY + (innerHeight - textBlockHeight()) / 2);
}

float TextField::getPrefHeight() {
  float top = 0, bottom = 0, minHeight = 0;
  if (const auto& bg = style_.background) {
    top = bg->getTopHeight();
    bottom = bg->getBottomHeight();
    minHeight = bg->getMinHeight();
  }
  // The background's minimum height is a floor, not an addition: a block of 13 with borders of 4
  // and 4 needs 21, but a minimum of 24 wins.
  return std::max(minHeight, std::ceil(textBlockHeight()) + top + bottom);
}

void TextField::layout() { positions_ = measure(model_.displayText()); }

// Picks the boundary between characters nearest to x. With positions 0, 10, 21 a local x of 16
// gives 2, while 5 is a tie and keeps the earlier 0. The text is measured anew because it may have
// changed since the last layout or draw.
int TextField::cursorAt(float x, float y) {
  positions_ = measure(model_.displayText());
  float left = style_.background ? style_.background->getLeftWidth() : 0;
  float local = x - left + textOffset_;
  int best = 0;
  for (size_t i = 1; i < positions_.size(); ++i) {
    if (std::abs(positions_[i] - local) < std::abs(positions_[static_cast<size_t>(best)] - local)) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

void TextField::draw(Batch& batch, float parentAlpha) {
  validate();
  bool focused = hasKeyboardFocus();
  const Color& color = getColor();
  Color tint(color.r, color.g, color.b, color.a * parentAlpha);

  std::shared_ptr<Drawable> background = style_.background;
  if (focused && !disabled_ && style_.focusedBackground) background = style_.focusedBackground;
  float innerX = 0, innerY = 0, innerWidth = getWidth(), innerHeight = getHeight();
  // Kept so that the tints set while drawing do not leak into whatever the batch draws next.
  Color saved = batch.getColor();
  if (background) {
    batch.setColor(tint);
    background->draw(batch, getX(), getY(), getWidth(), getHeight());
    batch.setColor(saved);
    innerX = background->getLeftWidth();
    innerY = background->getBottomHeight();
    innerWidth -= background->getLeftWidth() + background->getRightWidth();
    innerHeight -= background->getBottomHeight() + background->getTopHeight();
  }
  drawContent(batch, tint, getX() + innerX, getY() + innerY, innerWidth, innerHeight);
  batch.setColor(saved);
}

// The order matters: the scroll offset is settled first, as the visible run, the selection and the
// cursor all subtract it, and the selection is drawn before the text so that it lies beneath.
void TextField::drawContent(Batch& batch, const Color& tint, float innerX, float innerY, float innerWidth,
                            float innerHeight) {
  bool focused = hasKeyboardFocus();
  std::u32string shown = model_.displayText();
  positions_ = measure(shown);
  BitmapFont& font = currentFont();
  float bottom = blockBottom(innerY, innerHeight);
  float capTop = bottom - font.getDescent() + font.getCapHeight();

  if (shown.empty()) {
    if ((!focused || disabled_) && !messageText_.empty()) {
      BitmapFont& messageFont = style_.messageFont ? *style_.messageFont : font;
      Color c = style_.messageFontColor.value_or(Color(0.7f, 0.7f, 0.7f, 1));
      c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
      GlyphLayout layout;
      layout.setText(messageFont, messageText_, c, innerWidth, Align::left, false, std::string_view("..."));
      float messageTop = std::floor(innerY + (innerHeight + messageFont.getCapHeight() - messageFont.getDescent()) / 2);
      messageFont.draw(batch, layout, innerX, messageTop);
    }
    // There is no return here, because a focused empty field still shows its cursor; positions_
    // then holds the single entry 0.
    textOffset_ = 0;
  }

  // Keep the cursor in view: scroll the text under the field.
  float cursorPos = positions_[static_cast<size_t>(model_.getCursor())];
  float total = positions_.back();
  if (total <= innerWidth) {
    textOffset_ = 0;
  } else {
    // Scrolls just far enough: at width 100, a cursor at 130 moves the offset from 0 to 30, and a
    // later cursor at 10 moves it to 10. The clamp pulls the text back after deletions so that no
    // gap opens on the right.
    if (cursorPos - textOffset_ > innerWidth) textOffset_ = cursorPos - innerWidth;
    if (cursorPos < textOffset_) textOffset_ = cursorPos;
    textOffset_ = std::clamp(textOffset_, 0.0f, total - innerWidth);
  }
  // Only glyphs that fit whole are drawn. With positions 0, 40, 80, 120, width 100 and offset 20,
  // first is 1 and last is 3, and the run starts 20 to the right of innerX. The small tolerance
  // keeps rounding from dropping a glyph that just fits.
  size_t first = 0, last = shown.size();
  while (first < shown.size() && positions_[first] < textOffset_ - 0.001f) ++first;
  while (last > first && positions_[last] > textOffset_ + innerWidth + 0.001f) --last;
  float runX = innerX + positions_[first] - textOffset_;

  if (focused && model_.hasSelection() && style_.selection) {
    // Both ends are cut to the inner width, so a selection reaching into scrolled-out text does
    // not spill over the border.
    float from = std::max(positions_[static_cast<size_t>(model_.getSelectionStart())] - textOffset_, 0.0f);
    float to = std::min(positions_[static_cast<size_t>(model_.getSelectionEnd())] - textOffset_, innerWidth);
    if (to > from) {
      batch.setColor(tint);
      style_.selection->draw(batch, innerX + from, bottom, to - from, std::ceil(textBlockHeight()));
    }
  }

  Color fc = currentFontColor();
  drawRun(batch, std::u32string_view(shown).substr(first, last - first), std::floor(runX), capTop,
          Color(fc.r * tint.r, fc.g * tint.g, fc.b * tint.b, fc.a * tint.a));

  // Drawn last, on top of the text, and only in the visible phase of the blinking.
  if (focused && !disabled_ && cursorOn_ && style_.cursor) {
    batch.setColor(tint);
    style_.cursor->draw(batch, std::floor(innerX + cursorPos - textOffset_), bottom, style_.cursor->getMinWidth(),
                        std::ceil(textBlockHeight()));
  }
}

}  // namespace fw
