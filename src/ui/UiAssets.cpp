/*
 * Answers each request for a picture or sound from one shared set of replacements, and turns to
 * Assets when that entry is empty. The set is looked up anew on each call, so replace and restore
 * take effect with the next request, while shared pointers handed out earlier stay as they were.
 * Access takes no lock, which is why callers keep to one thread.
 */
#include "ui/UiAssets.h"

#include "assets/Assets.h"

namespace velmar {

// A function-local static is built on first use, so a replacement can be put in whatever the order
// in which other static objects are made.
UiAssets::Replacements& UiAssets::replacements() {
  static Replacements r;
  return r;
}

// Swaps the whole set: an entry left empty in r goes back to Assets even if an earlier call had
// filled it.
void UiAssets::replace(Replacements r) { replacements() = std::move(r); }
void UiAssets::restore() { replacements() = Replacements(); }

std::shared_ptr<fw::NinePatch> UiAssets::smallBoxPatch() {
  auto& r = replacements().smallBoxPatch;
  // Tests whether the optional is filled, not the pointer inside it: a replacement holding null is
  // returned as null and Assets is not asked. The getters below work the same way.
  return r ? *r : Assets::getSmallBoxBackdrop();
}
std::shared_ptr<fw::NinePatch> UiAssets::listItemPatch() {
  auto& r = replacements().listItemPatch;
  return r ? *r : Assets::getListItemIdle();
}
std::shared_ptr<fw::NinePatch> UiAssets::listItemActivePatch() {
  auto& r = replacements().listItemActivePatch;
  return r ? *r : Assets::getListItemActive();
}
std::shared_ptr<fw::NinePatch> UiAssets::listItemHighlightedPatch() {
  auto& r = replacements().listItemHighlightedPatch;
  return r ? *r : Assets::getListItemHighlightedIdle();
}
std::shared_ptr<fw::NinePatch> UiAssets::listItemHighlightedActivePatch() {
  auto& r = replacements().listItemHighlightedActivePatch;
  return r ? *r : Assets::getListItemHighlightedActive();
}
std::shared_ptr<fw::NinePatch> UiAssets::menuPanelPatch() {
  auto& r = replacements().menuPanelPatch;
  return r ? *r : Assets::getMainMenuBackdrop();
}
std::shared_ptr<fw::NinePatch> UiAssets::headerPatch() {
  auto& r = replacements().headerPatch;
  return r ? *r : Assets::getHeaderBackdrop();
}
std::shared_ptr<fw::NinePatch> UiAssets::listHeaderPatch() {
  auto& r = replacements().listHeaderPatch;
  return r ? *r : Assets::getListHeaderBackdrop();
}
std::shared_ptr<fw::NinePatch> UiAssets::buttonIdlePatch() {
  auto& r = replacements().buttonIdlePatch;
  return r ? *r : Assets::getDefaultButtonIdle();
}
std::shared_ptr<fw::NinePatch> UiAssets::buttonActivePatch() {
  auto& r = replacements().buttonActivePatch;
  return r ? *r : Assets::getDefaultButtonActive();
}
// With a replacement in force the reference points into the shared set, so it must not be kept
// across replace or restore.
const std::vector<fw::TextureRegion>& UiAssets::symbolIcons() {
  auto& r = replacements().symbolIcons;
  return r ? *r : Assets::getSymbolIcons();
}
const std::vector<fw::TextureRegion>& UiAssets::skillIcons() {
  auto& r = replacements().skillIcons;
  return r ? *r : Assets::getSkillIconCells();
}
const std::vector<fw::TextureRegion>& UiAssets::statusSymbolIcons() {
  auto& r = replacements().statusSymbolIcons;
  return r ? *r : Assets::getStatusSymbolIcons();
}
const std::map<int, fw::TextureRegion>& UiAssets::skillIconsById() {
  auto& r = replacements().skillIconsById;
  return r ? *r : Assets::getSkillIconsById();
}
std::shared_ptr<fw::Texture> UiAssets::backButtonTexture() {
  auto& r = replacements().backButtonTexture;
  return r ? *r : Assets::getBackButtonIdle();
}
std::shared_ptr<fw::Texture> UiAssets::closeButtonTexture() {
  auto& r = replacements().closeButtonTexture;
  return r ? *r : Assets::getCloseButtonIdle();
}
std::shared_ptr<fw::Drawable> UiAssets::textCursor() {
  auto& r = replacements().textCursor;
  return r ? *r : Assets::getTextCursor();
}
std::shared_ptr<fw::Texture> UiAssets::checkboxIdleTexture() {
  auto& r = replacements().checkboxIdleTexture;
  return r ? *r : Assets::getCheckboxIdle();
}
std::shared_ptr<fw::Texture> UiAssets::checkboxActiveTexture() {
  auto& r = replacements().checkboxActiveTexture;
  return r ? *r : Assets::getCheckboxActive();
}
void UiAssets::playUiSound(int id) {
  auto& r = replacements().playUiSound;
  // An empty std::function tests false, which is why this entry needs no optional around it.
  if (r) {
    r(id);
    return;
  }
  Assets::playUiSound(id);
}

}  // namespace velmar
