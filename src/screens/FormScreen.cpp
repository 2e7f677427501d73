/*
 * Takes a form from building through orientation changes to its single exit. A subclass supplies
 * the content table; the panel around it stays while the content is replaced. The shared field
 * font is borrowed: the form's scale is on it while the form is in use, and hide or dispose puts
 * the former scale back. The flag scaleApplied_ keeps each apply paired with one restore.
 */
#include "screens/FormScreen.h"

#include "assets/Assets.h"
#include "core/KeyboardAutoHide.h"
#include "framework/core/Keys.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "screens/BackKeyListener.h"
#include "screens/ChangeActionListener.h"
#include "screens/FormBackgroundTapListener.h"
#include "screens/FrontEndWidgets.h"
#include "screens/KeyboardHideClickListener.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

FormScreen::FormScreen(FrontEndHost& host)
    : FrontEndScreen(host, {FrontEndPanelFrame::standardSize, fw::Interpolation::smooth, true}) {}

// Calls the pure virtual buildContent, so it must run from the subclass's constructor or later,
// not from this class's. startFrame comes first because it creates the backdrop used next, and the
// panel is set before the layout, which without one returns before the slide.
void FormScreen::buildForm() {
  KeyboardAutoHide::install(stage_.get());
  startFrame();
  frame_.getBackdrop()->addListener(std::make_shared<KeyboardHideClickListener>());
  content_ = buildContent();
  content_->setTouchable(fw::Touchable::enabled);
  content_->addListener(std::make_shared<FormBackgroundTapListener>());
  panel_ = newPanel(content_);
  panel_->setTouchable(fw::Touchable::enabled);
  panel_->addListener(std::make_shared<FormBackgroundTapListener>());
  frame_.setPanel(panel_);
  frame_.layout(true);
  UiAssets::playUiSound(kSoundOpen);
  stage_->addListener(std::make_shared<BackKeyListener>([this] { goBack(); }));
}

// The new table needs its own touch setting and tap listener; the panel keeps those it has. The
// resize that calls this lays the frame out afterwards.
void FormScreen::rebuildForOrientation() {
  panel_->setActor(nullptr);
  content_ = buildContent();
  content_->setTouchable(fw::Touchable::enabled);
  content_->addListener(std::make_shared<FormBackgroundTapListener>());
  panel_->setActor(content_);
}

std::shared_ptr<fw::Table> FormScreen::header(const std::string& title) {
  const bool portrait = isPortrait();
  auto back = FrontEndWidgets::backButton(false);
  back->addListener(std::make_shared<ChangeActionListener>([this] { goBack(); }));
  return FrontEndWidgets::formHeader(title, portrait ? 56.0f : 36.0f, portrait ? 1.4f : 1.0f, portrait, back);
}

void FormScreen::goBack() {
  // The flag is never cleared, so a second Back during the slide makes no sound and opens no
  // second menu.
  if (leaving_) return;
  leaving_ = true;
  UiAssets::playUiSound(kSoundClick);
  closeAnimated([this] { showBackTarget(); });
}

void FormScreen::closeAnimated(std::function<void()> then) { frame_.close(std::move(then)); }

fw::TextFieldStyle FormScreen::formTextStyle(const FormFields::StyleParameters& parameters) {
  std::string joined;
  for (const std::string& hint : parameters.hints) joined += hint;
  auto font = Assets::fontFor(joined);
  // The scale is saved only once, before textStyle overwrites it. With a font at 1 and a form
  // scale of 1.5, a rebuild would otherwise save 1.5 and the restore would leave the form's scale
  // on.
  if (font && !scaleApplied_) {
    fontScaleBefore_ = font->getData().getScaleX();
    scaleApplied_ = true;
  }
  formFont_ = font;
  formScale_ = parameters.scale;
  return FormFields::textStyle(parameters);
}

// Does nothing before a style was made or while the scale is already on, so the first show after
// building changes nothing and a show after hide puts the scale back.
void FormScreen::applyFontScale() {
  if (!formFont_ || scaleApplied_) return;
  fontScaleBefore_ = formFont_->getData().getScaleX();
  formFont_->getData().setScale(formScale_);
  scaleApplied_ = true;
}

void FormScreen::restoreFontScale() {
  if (!formFont_ || !scaleApplied_) return;
  formFont_->getData().setScale(fontScaleBefore_);
  scaleApplied_ = false;
}

void FormScreen::show() {
  applyFontScale();
  takeInput();
}

void FormScreen::hide() { restoreFontScale(); }

// After a hide the flag is already off, so the scale is not restored twice.
void FormScreen::dispose() {
  restoreFontScale();
  FrontEndScreen::dispose();
}

}  // namespace velmar
