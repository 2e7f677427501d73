/*
 * Builds small pieces of scene layout from the shared drawables and styles in UiStyles, and hands
 * each back as a new object that the caller places. The button pieces stack: backButton dresses a
 * smallImageButton, and formHeader takes a finished button as an argument. No state is kept
 * between calls, but the UiStyles members are read at call time, so the styles must exist first.
 */
#include "screens/FrontEndWidgets.h"

#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Table.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

// Both lines expand and so share the spare width equally, which keeps the ornament in the middle:
// at a width of 229, 9 and the two gaps of 10 leave 100 for each line.
std::shared_ptr<fw::Table> FrontEndWidgets::divider() {
  auto table = std::make_shared<fw::Table>();
  table->add(std::make_shared<fw::Image>(UiStyles::dividerLine)).expandX().fillX().height(1).padRight(10);
  table->add(std::make_shared<fw::Image>(UiStyles::dividerOrnament)).size(9, 9);
  table->add(std::make_shared<fw::Image>(UiStyles::dividerLine)).expandX().fillX().height(1).padLeft(10);
  return table;
}

std::shared_ptr<fw::Table> FrontEndWidgets::headerBar(const std::string& title, float fontScale) {
  auto bar = std::make_shared<fw::Table>(UiStyles::headerBackground);
  auto label = std::make_shared<fw::Label>(title, UiStyles::goldTextStyle);
  label->setAlignment(fw::Align::center);
  label->setFontScale(fontScale);
  // The cell expands but does not fill, so the label keeps its own width and is centred in the
  // bar.
  bar->add(label).expandX().center().pad(4, 12, 4, 12);
  return bar;
}

std::shared_ptr<fw::ImageButton> FrontEndWidgets::smallImageButton(std::shared_ptr<fw::Texture> texture) {
  fw::ImageButtonStyle style;
  style.up = UiStyles::backButtonUp;
  style.down = UiStyles::backButtonDown;
  // Without a texture the button still works and shows only its backgrounds.
  if (texture) {
    auto image = std::make_shared<fw::TextureRegionDrawable>(std::move(texture));
    style.imageUp = image;
    style.imageDown = image;
  }
  return std::make_shared<fw::ImageButton>(style);
}

std::shared_ptr<fw::ImageButton> FrontEndWidgets::backButton(bool imageFills) {
  auto button = smallImageButton(UiAssets::backButtonTexture());
  button->setName("back");
  if (imageFills) button->getImageCell().expand().fill();
  return button;
}

// The button must not be null when imageFills is set, since its image cell is used directly.
std::shared_ptr<fw::Table> FrontEndWidgets::formHeader(const std::string& title, float side, float titleScale,
                                                       bool imageFills, std::shared_ptr<fw::ImageButton> back) {
  auto header = std::make_shared<fw::Table>(UiStyles::headerBackground);
  if (imageFills) back->getImageCell().expand().fill();
  header->add(back).size(side, side).left().padLeft(-4);
  auto label = std::make_shared<fw::Label>(title, UiStyles::goldTextStyle);
  label->setAlignment(fw::Align::center);
  label->setFontScale(titleScale);
  header->add(label).expandX().fillX().center();
  // Balances the button, so the title is centred on the bar rather than on the space left beside
  // the button.
  header->add().size(side, side);
  return header;
}

void FrontEndWidgets::configureVerticalScroll(fw::ScrollPane& pane) {
  pane.setScrollingDisabled(true, false);
  pane.setFadeScrollBars(false);
  pane.setOverscroll(false, false);
  pane.setFlickScroll(true);
  pane.setSmoothScrolling(true);
}

}  // namespace velmar
