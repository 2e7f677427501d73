/*
 * Builds the outfit shop as a modal panel and runs it. show creates the window and calls build,
 * which sets up the state, chooses the layout, assembles the panel and fills the first parts grid.
 * A clicked cell passes its index to pickPart or pickColour, which look the offer up again by
 * shownSlot_ and colourTab_, update the state, redraw the preview and switch the grid. Save, leave
 * and marketplace send requests through the client, which may be null. close starts the slide-out,
 * and finish then releases the scene objects and pictures.
 */
#include "windows/OutfitShopWindow.h"

#include <algorithm>
#include <iostream>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Interpolation.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Button.h"
#include "framework/scene/ButtonGroup.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "net/game/GameClient.h"
#include "render/OutfitPortrait.h"
#include "render/WhitePixel.h"
#include "ui/BackdropTouchBlocker.h"
#include "ui/ClientUtilsUi.h"
#include "ui/MenuButtonClickListener.h"
#include "ui/MenuKeyListener.h"
#include "ui/UiAssets.h"
#include "windows/DragTolerantClickListener.h"
#include "windows/OutfitShopDump.h"
#include "windows/OutfitShopSaveListener.h"
#include "windows/WindowDrawables.h"
#include "windows/WindowFrame.h"

namespace velmar {

namespace {

constexpr const char* kTag = "OutfitShop";
const fw::Color kWhite(1, 1, 1, 1);

std::shared_ptr<fw::Texture> portrait(const ClientSettings& settings, const std::array<int, 11>& o) {
  // Hosts without a GL context (headless tools) run the shop without pictures.
  if (!fw::GlContext::isCurrent()) return nullptr;
  OutfitPortrait picture(settings);
  picture.setOutfit(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10]);
  return picture.renderToTexture();
}

// Falls through from the texture to the fallback to a white pixel, so the result is never null and
// a button can be built without its art.
std::shared_ptr<fw::Drawable> textureOr(const std::shared_ptr<fw::Texture>& texture,
                                        const std::shared_ptr<fw::Texture>& fallback) {
  if (texture) return std::make_shared<fw::TextureRegionDrawable>(texture);
  if (fallback) return std::make_shared<fw::TextureRegionDrawable>(fallback);
  return std::make_shared<fw::TextureRegionDrawable>(WhitePixel::region());
}

// A failed lookup and an empty translation both give the fallback, so a missing text cannot stop
// the window from being built.
std::string translated(const ClientSettings& settings, const std::string& key, const std::string& fallback) {
  try {
    std::string text = Assets::translate(settings.getLanguage(), key);
    return text.empty() ? fallback : text;
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

OutfitShopWindow::OutfitShopWindow(const ClientSettings& settings, GameClient* client, Options options)
    : settings_(settings), client_(client), options_(std::move(options)) {
  // With this default in place drawOutfit can call the renderer without testing it; a caller's own
  // renderer takes precedence.
  if (!options_.renderer) options_.renderer = portrait;
}

OutfitShopWindow::~OutfitShopWindow() {
  // Covers a window dropped while still on the stage. After finish root_ is null and nothing is
  // left to remove.
  if (root_) root_->remove();
}

std::shared_ptr<OutfitShopWindow> OutfitShopWindow::show(fw::Stage& stage, const ClientSettings& settings,
                                                         const std::string& title, const std::array<int, 11>& outfit,
                                                         std::vector<std::vector<int>> partOffers,
                                                         std::vector<std::vector<int>> colourOffers,
                                                         GameClient* client, Options options) {
  // The window must belong to a shared_ptr before build runs, because build uses shared_from_this
  // and weak_from_this. The caller has to keep the returned pointer: the listeners hold only weak
  // ones, so dropping it destroys the window and takes it off the stage.
  auto window = std::make_shared<OutfitShopWindow>(settings, client, std::move(options));
  const std::string shown = title.empty() ? "Outfit Shop" : title;
  window->build(stage, shown,
                std::make_unique<OutfitShopState>(settings, outfit, std::move(partOffers), std::move(colourOffers)));
  // Printed after build, since the state was moved into the window; the lines of the first parts
  // tab therefore come before these.
  window->print(OutfitShopDump::opening(shown, window->state()));
  return window;
}

void OutfitShopWindow::print(const std::string& line) const {
  std::ostream& out = options_.dump != nullptr ? *options_.dump : std::cout;
  out << line << '\n';
}

void OutfitShopWindow::print(const std::vector<std::string>& lines) const {
  for (const std::string& line : lines) print(line);
}

std::shared_ptr<fw::TextButton> OutfitShopWindow::newTextButton(const std::string& text, bool saveStyle) {
  fw::TextButtonStyle style;
  style.font = Assets::fontFor(text);
  auto idle = UiAssets::buttonIdlePatch();
  // Missing art degrades step by step: the idle patch falls back to the list item patch, the
  // active patch to whatever idle became.
  if (!idle) idle = UiAssets::listItemPatch();
  auto active = UiAssets::buttonActivePatch();
  if (!active) active = idle;
  style.up = style.over = WindowDrawables::patch(idle);
  style.down = WindowDrawables::patch(active);
  // A checked tab keeps the pressed look to mark the open tab, while a checked save button looks
  // the same as an idle one.
  style.checked = saveStyle ? style.up : style.down;
  style.fontColor = kWhite;
  auto button = std::make_shared<fw::TextButton>(text, style);
  // Save is the wider button; both grow on touch screens.
  const bool mobile = layout_.mobile;
  const float padY = mobile ? (saveStyle ? 20.0f : 15.0f) : 6.0f;
  const float padX = mobile ? (saveStyle ? 60.0f : 30.0f) : (saveStyle ? 16.0f : 12.0f);
  button->pad(padY, padX, padY, padX);
  // On a touch layout save gets 1.3 * 1.25 = 1.625 and a tab 1.3 * 1.15 = 1.495; otherwise they
  // get 1.0 and 1.15.
  button->getLabel().setFontScale(layout_.uiScale * (saveStyle ? (mobile ? 1.25f : 1.0f) : 1.15f));
  return button;
}

std::shared_ptr<fw::Table> OutfitShopWindow::buildTitleBar(const std::string& title) {
  const float h = layout_.titleHeight;
  const float edge = layout_.mobile ? 5.0f : 10.0f;
  auto bar = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  // An untouchable spacer as wide as the close button, with the mirrored edge padding, keeps the
  // title centred in the bar.
  auto spacer = std::make_shared<fw::Actor>();
  spacer->setTouchable(fw::Touchable::disabled);
  bar->add(spacer).size(h, h).left().padLeft(-edge / 2);
  auto label = ClientUtilsUi::newLabel(title, kWhite, false, fw::Align::center);
  label->setFontScale(layout_.uiScale * 1.1f);
  bar->add(label).expandX().fillX().height(h);
  auto close = std::make_shared<fw::ImageButton>(textureOr(UiAssets::closeButtonTexture(), nullptr));
  close->getImage().setScaling(fw::Scaling::fit);
  close->getImageCell().size(0.9f * h).pad(0);
  // The listener belongs to an actor that the window owns, so a shared pointer here would form a
  // cycle and keep the window alive for good. The other listeners hold weak pointers for the same
  // reason.
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();
  close->addListener(std::make_shared<MenuButtonClickListener>([self] {
    if (auto window = self.lock()) window->leave();
  }));
  bar->add(close).size(h, h).right().padRight(-edge / 2);
  bar->setHeight(h);
  return bar;
}

std::shared_ptr<fw::Table> OutfitShopWindow::buildTabBar() {
  const float c = layout_.mobile ? 8.0f : 4.0f;
  auto bar = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::listHeaderPatch()));
  bar->top().left();
  bar->pad(c, 2 * c, c, 2 * c);
  tabGroup_ = std::make_unique<fw::ButtonGroup>();
  // A minimum and maximum of one make the tabs exclusive: clicking the checked tab cannot uncheck
  // it.
  tabGroup_->setMinCheckCount(1);
  tabGroup_->setMaxCheckCount(1);
  // The order is that of the part slots, since the loop index serves as slot number. Entry 1 reads
  // "Head" although OutfitShopState names that slot skin.
  const std::pair<const char*, const char*> labels[] = {
      {"id_hair", "Hair"}, {"id_head", "Head"}, {"id_body", "Body"}, {"id_extras", "Misc"}};
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();
  tabs_.clear();
  for (int slot = 0; slot < OutfitShopState::kPartSlots; ++slot) {
    auto tab = newTextButton(translated(settings_, labels[slot].first, labels[slot].second), false);
    tab->addListener(std::make_shared<MenuButtonClickListener>([self, slot] {
      if (auto window = self.lock()) {
        // currentSlot remembers the tab the player chose, and pickColour returns to it after the
        // colour steps; shownSlot_ cannot serve for this because it also takes colour slots.
        window->state().currentSlot = slot;
        window->showPartsTab(slot);
      }
    }));
    tabGroup_->add(*tab);
    auto& cell = bar->add(tab);
    if (slot + 1 < OutfitShopState::kPartSlots) cell.padRight(layout_.mobile ? 15.0f : 6.0f);
    tabs_.push_back(tab);
  }
  return bar;
}

void OutfitShopWindow::chooseLayout(float width, float height) {
  // A stage taller than wide gets the touch layout on any platform. hasCurrent is tested first, so
  // the window can also be built without a running application.
  const bool mobile =
      (fw::Application::hasCurrent() && fw::isMobile(fw::Application::current().getType())) || height > width;
  Layout& l = layout_;
  l.mobile = mobile;
  l.uiScale = mobile ? 1.3f : 1.0f;
  const float base = ClientUtils::baseUiSize(&settings_);
  l.cellSize = base * (mobile ? 2.1f : 1.0f);
  l.gap = ClientUtils::borderWidthOf(base);
  l.columns = mobile ? 3 : 4;
  l.padding = mobile ? 12.0f : 10.0f;
  l.titleHeight = mobile ? 80.0f : ClientUtils::compactUiSize(&settings_);
  l.imageFactor = mobile ? 1.0f : 0.92f;
  l.strips = mobile ? 4 : 6;
}

std::shared_ptr<fw::Table> OutfitShopWindow::buildPreviewColumn() {
  const float cell = layout_.cellSize;
  auto column = std::make_shared<fw::Table>();
  auto previewButton = std::make_shared<fw::Button>(fw::ButtonStyle(WindowDrawables::gridCell(false),
                                                                    WindowDrawables::gridCell(false),
                                                                    WindowDrawables::gridCell(false)));
  previewButton->setDisabled(true);
  previewButton->setTouchable(fw::Touchable::disabled);
  // The image starts without a drawable; redrawPreview supplies the first one at the end of build.
  preview_ = std::make_shared<fw::Image>(std::shared_ptr<fw::Drawable>(), fw::Scaling::fit);
  previewButton->add(preview_).size(cell * layout_.imageFactor).center();
  column->add(previewButton).size(cell);
  column->row();
  fw::ImageButtonStyle marketStyle;
  marketStyle.up = marketStyle.down = WindowDrawables::gridCell(false);
  marketStyle.imageUp = textureOr(Assets::getMarketplaceButtonIdle(), nullptr);
  // If the active picture is missing the idle one is used, and the white pixel only if both are.
  marketStyle.imageDown = textureOr(Assets::getMarketplaceButtonActive(), Assets::getMarketplaceButtonIdle());
  auto market = std::make_shared<fw::ImageButton>(marketStyle);
  market->getImage().setScaling(fw::Scaling::fit);
  market->getImageCell().size(cell * layout_.imageFactor);
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();
  market->addListener(std::make_shared<MenuButtonClickListener>([self] {
    if (auto window = self.lock()) window->marketplace();
  }));
  column->add(market).size(cell).padTop(layout_.gap);
  return column;
}

void OutfitShopWindow::build(fw::Stage& stage, const std::string& title, std::unique_ptr<OutfitShopState> state) {
  close();
  // The new panel starts as not closing, whatever the close above left in the flag.
  closing_ = false;
  state_ = std::move(state);
  float width = stage.getWidth();
  float height = stage.getHeight();
  // A stage without a usable size falls back to the application's size, or to zero when there is
  // no application.
  if (width <= 0 || height <= 0) {
    width = fw::Application::hasCurrent() ? static_cast<float>(fw::Application::current().getWidth()) : 0;
    height = fw::Application::hasCurrent() ? static_cast<float>(fw::Application::current().getHeight()) : 0;
  }
  // Has to come before any widget is built: the button, bar, column and grid builders all read
  // layout_.
  chooseLayout(width, height);
  Layout& l = layout_;
  const bool mobile = l.mobile;

  root_ = std::make_shared<fw::Group>();
  root_->setSize(width, height);
  root_->setPosition(0, 0);
  root_->setTouchable(fw::Touchable::enabled);
  stage.addActor(root_);
  root_->toFront();
  // Comes after root_->toFront, which would otherwise put the new root above the pinned popup
  // again.
  ItemDiscoveredPopup::bringPinnedToFront();

  backdrop_ = WindowFrame::addBackdrop(*root_, width, height);

  // Tab bar and save button first: they size the panel.
  auto tabBar = buildTabBar();
  tabBar->pack();
  const auto listHeader = UiAssets::listHeaderPatch();
  // Without header art the height follows the title: on a touch layout 80 * 0.6 = 48, elsewhere
  // 0.7 of the title height but at least 24.
  const float headerHeight =
      listHeader ? listHeader->getTotalHeight() : std::max(24.0f, l.titleHeight * (mobile ? 0.6f : 0.7f));
  // The taller of header art and tabs wins, so the tabs are not squeezed into a low header.
  const float tabHeight = std::max(headerHeight, tabBar->getPrefHeight());
  auto saveButton = newTextButton(translated(settings_, "id_save", "Salvar"), true);
  saveButton->pack();

  const float cell = l.cellSize;
  // n columns have n - 1 gaps between them: three cells and two gaps on a touch layout, four and
  // three otherwise.
  const float gridWidth = static_cast<float>(l.columns) * cell + static_cast<float>(l.columns - 1) * l.gap;
  // The widest of grid, tabs and save button, plus the padding of both sides, the preview column
  // and the 15 that separates it from the grid. The 15 must match the padRight of leftColumn
  // below.
  l.neededWidth = std::max({gridWidth, tabBar->getPrefWidth(), saveButton->getPrefWidth()}) + 2 * l.padding + cell + 15;
  // Adds up the rows from top to bottom; the two 10s are the padTop of the content and of the save
  // bar. The middle row is the taller of the preview column (two cells and a gap) and the planned
  // number of grid rows.
  l.neededHeight = 2 * l.padding + l.titleHeight + tabHeight + 10 +
                   std::max(2 * cell + l.gap, static_cast<float>(l.strips) * cell +
                                                   static_cast<float>(l.strips - 1) * l.gap) +
                   10 + saveButton->getPrefHeight();
  l.widthLimit = width * (mobile ? 0.75f : 0.7f);
  l.heightLimit = height * 0.9f;
  // The share of the stage caps the needed width, but the cap never drops below 320. On a stage
  // 1000 wide the desktop cap is 700, so a need of 600 stays 600 and 900 becomes 700; at 400 wide
  // the cap is 320, not 280.
  float panelWidth = std::min(l.neededWidth, std::max(320.0f, l.widthLimit));
  const float panelHeight = std::min(l.neededHeight, std::max(220.0f, l.heightLimit));
  // A touch layout also widens a narrow panel to three quarters of the stage: at 1000 wide, a need
  // of 500 becomes 750.
  if (mobile) panelWidth = std::max(panelWidth, l.widthLimit);

  panel_ = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::menuPanelPatch()));
  panel_->top();
  panel_->pad(l.padding);
  panel_->setTouchable(fw::Touchable::enabled);
  root_->addActor(panel_);

  panel_->add(buildTitleBar(title)).growX().height(l.titleHeight);
  panel_->row();
  auto tabArea = std::make_shared<fw::Table>(WindowDrawables::patch(listHeader));
  tabArea->pad(4, 8, 4, 8);
  tabArea->add(tabBar).expand().top().left();
  panel_->add(tabArea).growX().height(tabHeight);
  panel_->row();

  auto leftColumn = buildPreviewColumn();
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();

  grid_ = std::make_shared<fw::Table>();
  grid_->top().left();
  auto gridBox = std::make_shared<fw::Table>();
  // The grid scrolls in a pane of its own, inside the pane that holds the preview column and the
  // grid together.
  gridBox->add(WindowFrame::scrollPane(grid_, false)).expand().fill().top().left();

  auto content = std::make_shared<fw::Table>();
  content->top().left();
  content->add(leftColumn).width(cell).height(2 * cell + l.gap).top().left().padRight(15);
  content->add(gridBox).expand().fill().top().left();
  panel_->add(WindowFrame::scrollPane(content, true)).grow().padTop(10);
  panel_->row();

  auto saveBar = std::make_shared<fw::Table>();
  saveBar->right();
  saveButton->addListener(std::make_shared<OutfitShopSaveListener>([self] {
    if (auto window = self.lock()) window->save();
  }));
  saveBar->add(saveButton).right().padBottom(10).padRight(10);
  panel_->add(saveBar).growX().right().padTop(10);

  // The ids are matched first, so that saving without a pick sends those of the current outfit.
  // The next two calls need grid_ and preview_, and return without effect while these are null.
  state_->initialSelection();
  showPartsTab(state_->currentSlot);
  redrawPreview();

  panel_->setSize(panelWidth, panelHeight);
  panel_->invalidateHierarchy();
  // The layout is settled at the final size before the slide starts.
  panel_->validate();
  WindowFrame::slideIn(*panel_, width, height);

  root_->addListener(std::make_shared<MenuKeyListener>([self] {
    if (auto window = self.lock()) window->leave();
  }));
  // Keyboard focus goes to the root because the key listener that leaves the shop is attached
  // there.
  stage.setKeyboardFocus(root_.get());
}

// Draws an outfit for the preview or a grid cell. Null means no picture, which callers accept: the
// preview keeps its old one and a cell stays blank. Enlarged sprites and outfits with all four
// parts at zero are not drawn.
std::shared_ptr<fw::Texture> OutfitShopWindow::drawOutfit(const std::array<int, 11>& outfit) {
  if (ClientUtils::isEnlargedSprite(outfit[1])) return nullptr;
  if (outfit[2] == 0 && outfit[3] == 0 && outfit[4] == 0 && outfit[5] == 0) return nullptr;
  std::array<int, 11> drawn = outfit;
  // Works on the copy, so the state keeps its values. The top byte is dropped and an unset colour
  // is drawn white: 0xFF112233 becomes 0x112233, and 0 becomes 0xFFFFFF.
  for (size_t i = OutfitShopState::kFirstColour; i < drawn.size(); ++i) {
    const int colour = drawn[i] & 0xFFFFFF;
    drawn[i] = colour == 0 ? 0xFFFFFF : colour;
  }
  try {
    return options_.renderer(settings_, drawn);
  } catch (const std::exception& failure) {
    // One failed picture is logged and left out, so the rest of the grid still gets filled.
    fw::Log::error(kTag, "Preview render failed", failure);
    return nullptr;
  }
}

void OutfitShopWindow::redrawPreview() {
  if (!preview_ || !state_) return;
  auto texture = drawOutfit(state_->outfit());
  // A failed drawing keeps the picture shown.
  if (!texture) return;
  // The image gets its new drawable before previewTexture_ lets go of the previous texture, so it
  // does not go on showing one that may have lost its last owner.
  preview_->setDrawable(std::make_shared<fw::TextureRegionDrawable>(texture));
  previewTexture_ = std::move(texture);
  preview_->invalidateHierarchy();
}

void OutfitShopWindow::clearGrid() {
  grid_->clearChildren();
  // The cells are gone: their pictures go with them.
  gridTextures_.clear();
  grid_->top().left();
}

// Makes one clickable grid cell. The window shares ownership of the picture through gridTextures_
// until clearGrid or finish; a null picture still gives a cell that can be picked.
std::shared_ptr<fw::Actor> OutfitShopWindow::cell(std::shared_ptr<fw::Texture> picture, std::function<void()> pick) {
  fw::ButtonStyle style(WindowDrawables::gridCell(false), WindowDrawables::gridCell(true),
                        WindowDrawables::gridCell(true));
  style.over = style.up;
  auto button = std::make_shared<fw::Button>(style);
  if (picture) {
    button->add(std::make_shared<fw::Image>(std::make_shared<fw::TextureRegionDrawable>(picture), fw::Scaling::fit))
        .size(layout_.cellSize * layout_.imageFactor)
        .center();
    gridTextures_.push_back(std::move(picture));
  } else {
    // An empty slot of the picture's size keeps the cell's layout the same as that of its
    // neighbours.
    button->add().size(layout_.cellSize * layout_.imageFactor);
  }
  button->setSize(layout_.cellSize, layout_.cellSize);
  button->addListener(std::make_shared<DragTolerantClickListener>(std::move(pick)));
  return button;
}

void OutfitShopWindow::fillGrid(size_t count, const CellFactory& factory) {
  auto cells = std::make_shared<fw::Table>();
  cells->top().left();
  cells->defaults().size(layout_.cellSize).space(layout_.gap).top().left();
  for (size_t i = 0; i < count; ++i) {
    cells->add(factory(i));
    // Ends the row after the last column: with 4 columns, 6 offers give a row of four and a row of
    // two.
    if ((i + 1) % static_cast<size_t>(layout_.columns) == 0) cells->row();
  }
  const float width =
      static_cast<float>(layout_.columns) * layout_.cellSize + static_cast<float>(layout_.columns - 1) * layout_.gap;
  // The full width is set even for a single short row, so the grid takes the same width whatever
  // the number of offers.
  grid_->add(cells).top().left().width(width);
  grid_->invalidateHierarchy();
}

void OutfitShopWindow::showEmpty(const std::string& text) {
  auto label = ClientUtilsUi::newLabel(text, kWhite, false, fw::Align::left);
  if (layout_.mobile) label->setFontScale(layout_.uiScale);
  grid_->add(label).top().left();
}

void OutfitShopWindow::showPartsTab(int slot) {
  if (!grid_) return;
  clearGrid();
  // Mode and slot are set even when there are no offers: they tell pickPart and pickColour which
  // list an index refers to, and must match the cells on show.
  colourTab_ = false;
  shownSlot_ = slot;
  const std::vector<int>* offers = state_->partOffers(slot);
  print(OutfitShopDump::partsTab(slot, offers));
  if (offers == nullptr) {
    showEmpty("No items.");
    return;
  }
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();
  // The factory may capture locals by reference because fillGrid calls it only before returning.
  // The click handler inside lives on with its cell, so it copies its weak pointer and index.
  fillGrid(offers->size() / 3, [&](size_t i) {
    const int serverId = (*offers)[3 * i];
    const int visual = (*offers)[3 * i + 2];
    print(OutfitShopDump::partCell(i, serverId, visual));
    return cell(drawOutfit(state_->withPart(slot, visual)), [self, i] {
      if (auto window = self.lock()) window->pickPart(i);
    });
  });
}

void OutfitShopWindow::showColourTab(int slot, bool returnToParts) {
  if (!grid_) return;
  clearGrid();
  colourTab_ = true;
  // Kept for pickColour, which needs it to decide where a pick leads.
  returnToParts_ = returnToParts;
  shownSlot_ = slot;
  const std::vector<int>* offers = state_->colourOffers(slot);
  print(OutfitShopDump::colourTab(slot, returnToParts, offers));
  // Without offers the grid shows just this text, and the player goes on by choosing a tab.
  if (offers == nullptr) {
    showEmpty("No colors.");
    return;
  }
  std::weak_ptr<OutfitShopWindow> self = weak_from_this();
  fillGrid(offers->size() / 2, [&](size_t i) {
    const int serverId = (*offers)[2 * i];
    const int packed = (*offers)[2 * i + 1];
    print(OutfitShopDump::colourCell(i, serverId, packed));
    // The cell is drawn with the resolved colour, the same value that pickColour stores.
    return cell(drawOutfit(state_->withColour(slot, OutfitShopState::resolveColour(packed))), [self, i] {
      if (auto window = self.lock()) window->pickColour(i);
    });
  });
}

void OutfitShopWindow::pickPart(size_t index) {
  // An index from a parts cell means nothing while the grid shows colours, so such a pick is
  // ignored.
  if (colourTab_) return;
  const int slot = shownSlot_;
  const std::vector<int>* offers = state_->partOffers(slot);
  // All three values of the offer must exist: index 2 reads entries 6 to 8 and needs a list of at
  // least 9.
  if (offers == nullptr || 3 * index + 2 >= offers->size()) return;
  const int serverId = (*offers)[3 * index];
  const int visual = (*offers)[3 * index + 2];
  // Stored before printing and drawing, because both read the new part from the state.
  state_->pickPart(slot, serverId, visual);
  print(OutfitShopDump::pickedPart(slot, serverId, visual, *state_));
  redrawPreview();
  // Maps a part slot to its first colour slot. Misc goes to 4, not 3, because slot 3 is the second
  // body colour, which pickColour opens after the first.
  static constexpr int kColourOfPart[] = {0, 1, 2, 4};
  showColourTab(slot >= 0 && slot < 4 ? kColourOfPart[slot] : 2, false);
}

void OutfitShopWindow::pickColour(size_t index) {
  if (!colourTab_) return;
  const int slot = shownSlot_;
  const std::vector<int>* offers = state_->colourOffers(slot);
  if (offers == nullptr || 2 * index + 1 >= offers->size()) return;
  const int serverId = (*offers)[2 * index];
  const int colour = OutfitShopState::resolveColour((*offers)[2 * index + 1]);
  state_->pickColour(slot, serverId, colour);
  print(OutfitShopDump::pickedColour(slot, serverId, colour, *state_));
  redrawPreview();
  // The first body colour leads on to the second: body part, colour slot 2, colour slot 3 with
  // returnToParts_ set, then back to the parts tab. Every other colour pick returns there at once.
  if (slot == 2 && !returnToParts_) {
    showColourTab(3, true);
  } else {
    showPartsTab(state_->currentSlot);
  }
}

void OutfitShopWindow::save() {
  print(OutfitShopDump::saving(*state_));
  // Without a client the save ends with the printed lines.
  if (client_ == nullptr) return;
  try {
    // The chosen ids go out before the leave request. If sending them throws, the two calls after
    // it are skipped and the failure is logged.
    client_->requestSetOutfit(state_->savedIds());
    client_->markLeavingShop();
    client_->requestLeaveShop();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed to send RequestSetOutfit", failure);
  }
}

void OutfitShopWindow::leave() {
  // The close button and the key listener both end up here; the flag lets only the first call send
  // the leave request and start the closing.
  if (left_) return;
  left_ = true;
  if (client_ != nullptr) {
    try {
      client_->markLeavingShop();
      client_->requestLeaveShop();
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "Failed to send RequestLeaveShop", failure);
    }
  }
  // Runs even when the request failed or there is no client, so the player is never held in the
  // window.
  close();
}

void OutfitShopWindow::marketplace() {
  if (client_ == nullptr) return;
  // Two separate try blocks: a failed leave request is logged and the marketplace choice is still
  // sent.
  try {
    client_->requestLeaveShop();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "leave request before the marketplace failed", failure);
  }
  try {
    client_->sendMenuFooterChoice(0, kMarketplaceChoice);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "marketplace request failed", failure);
  }
}

// Needs a living shared_ptr owner, so it cannot run from the destructor, which removes root_
// directly instead.
void OutfitShopWindow::close() {
  // The window stays alive, and its backdrop keeps the touches, until the slide ends.
  auto self = shared_from_this();
  WindowFrame::close(root_.get(), panel_.get(), closing_, [self] { self->finish(); });
}

// Runs through the callback that close hands over. The null tests cover a window that was never
// built. Cells and drawable are detached before their textures are released, and resetting root_
// leaves the destructor nothing to do.
void OutfitShopWindow::finish() {
  if (root_) root_->remove();
  if (grid_) grid_->clearChildren();
  if (preview_) preview_->setDrawable(nullptr);
  gridTextures_.clear();
  previewTexture_.reset();
  root_.reset();
  panel_.reset();
  backdrop_.reset();
}

}  // namespace velmar
