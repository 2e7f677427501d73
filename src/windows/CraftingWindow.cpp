/*
 * Draws the recipe shelf and the single-recipe view in one panel that is emptied and refilled for
 * each view. Both show methods start with beginView, add their rows and end with placePanel, which
 * lays the panel out and shows it. The shelf is kept as parallel vectors joined by index, so
 * choosing a tab can rebuild the list from them, while the recipe view is built from its arguments
 * alone. Sizes are worked out from the stage at each build, so a resized stage takes effect at the
 * next one.
 */
#include "windows/CraftingWindow.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "assets/Assets.h"
#include "render/WhitePixel.h"
#include "ui/ClientUtilsUi.h"
#include "ui/UiAssets.h"
#include "windows/CraftingBackListener.h"
#include "windows/CraftingBrewListener.h"
#include "windows/CraftingCloseListener.h"
#include "windows/CraftingFavouriteListener.h"
#include "windows/CraftingFilterTabListener.h"
#include "windows/CraftingRecipeClickListener.h"
#include "windows/CraftingWindowListener.h"
#include "windows/ItemPicture.h"
#include "windows/WindowDrawables.h"
#include "windows/WindowLayout.h"

namespace velmar {

namespace {

const fw::Color kWhite(1, 1, 1, 1);
const fw::Color kStar(1, 0.84f, 0.35f, 1);
const fw::Color kGreen(0.45f, 0.95f, 0.45f, 1);
const fw::Color kRed(1, 0.45f, 0.4f, 1);
const fw::Color kPink(1, 0.78f, 0.72f, 1);

std::shared_ptr<fw::Image> picture(int itemId) {
  auto region = ItemPicture::of(itemId);
  return region ? std::make_shared<fw::Image>(*region, fw::Scaling::fit) : nullptr;
}

}  // namespace

CraftingWindow::CraftingWindow(fw::Stage& stage, std::unique_ptr<CraftingWindowListener> listener)
    : stage_(stage), listener_(std::move(listener)) {}

// The recipe cells' click listeners keep a reference to the listener this window owns, so the tree
// leaves the stage before that listener is destroyed.
CraftingWindow::~CraftingWindow() {
  if (root_) root_->remove();
}

fw::Actor* CraftingWindow::root() const { return root_.get(); }

// The panel's width relative to 620 sets the text size, held within 0.85 and 2.6 before the factor
// is applied. A panel 700 wide gives about 1.13, so a factor of 1.05 ends near 1.19; one 400 wide
// would give 0.65 and is raised to 0.85.
float CraftingWindow::fontScale(float panelWidth, float factor) {
  return std::clamp(panelWidth / 620.0f, 0.85f, 2.6f) * factor;
}

float CraftingWindow::panelWidth() const {
  const float width = 0.85f * stage_.getWidth();
  return WindowLayout::isCompact() ? width : std::min(width, 700.0f);
}

float CraftingWindow::heightLimit() const {
  const float height = 0.8f * stage_.getHeight();
  return WindowLayout::isCompact() ? height : std::min(height, 800.0f);
}

// Each vector is checked against its own length, so a flag or category list shorter than the shelf
// means no match rather than a read past the end. The two negative filters are tested first,
// because what remains is compared as a category number.
bool CraftingWindow::passesFilter(size_t index, int filter) const {
  if (filter == kAll) return index < ids_.size();
  if (filter == kFavourites) return index < favourites_.size() && favourites_[index];
  return index < categories_.size() && categories_[index] == filter;
}

int CraftingWindow::countMatching(int filter) const {
  int n = 0;
  for (size_t i = 0; i < ids_.size(); ++i) n += passesFilter(i, filter) ? 1 : 0;
  return n;
}

std::shared_ptr<fw::Label> CraftingWindow::makeLabel(const std::string& text, const fw::Color& colour,
                                                     float scale) const {
  auto label = ClientUtilsUi::newLabel(text, colour, false, fw::Align::center);
  label->setFontScale(scale);
  return label;
}

std::shared_ptr<fw::Table> CraftingWindow::makeButton(float panel, const std::string& text,
                                                      const fw::Color& colour) const {
  auto button = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  button->add(makeLabel(text, colour, fontScale(panel, 0.86f)));
  const float padY = std::max(10.0f, 0.018f * panel);
  const float padX = std::max(20.0f, 0.04f * panel);
  button->pad(padY, padX, padY, padX);
  button->setTouchable(fw::Touchable::enabled);
  return button;
}

std::shared_ptr<fw::ScrollPane> CraftingWindow::makeScrollPane(std::shared_ptr<fw::Table> table) const {
  fw::ScrollPaneStyle style;
  const fw::TextureRegionDrawable white(WhitePixel::region());
  style.vScroll = white.tint(fw::Color(0, 0, 0, 0.22f));
  style.vScroll->setMinWidth(5);
  style.vScroll->setMinHeight(5);
  style.vScrollKnob = white.tint(fw::Color(0.62f, 0.55f, 0.38f, 0.95f));
  style.vScrollKnob->setMinWidth(5);
  style.vScrollKnob->setMinHeight(25);
  auto pane = std::make_shared<fw::ScrollPane>(std::move(table), style);
  pane->setScrollingDisabled(true, false);
  pane->setOverscroll(false, false);
  pane->setFlickScroll(true);
  pane->setFadeScrollBars(false);
  // The bar takes its own strip beside the content, which is why callers make the pane a little
  // wider than their inner width.
  pane->setScrollbarsOnTop(false);
  pane->setScrollBarPositions(true, true);
  return pane;
}

// Root and panel are made once, at the first view; later calls only empty the panel. The open flag
// is set here, so isOpen holds for the recipe view as well as for the list.
void CraftingWindow::beginView() {
  if (!root_) {
    root_ = std::make_shared<fw::Group>();
    root_->setTouchable(fw::Touchable::childrenOnly);
    panel_ = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::menuPanelPatch()));
    panel_->setTouchable(fw::Touchable::enabled);
    root_->addActor(panel_);
  }
  panel_->clearChildren();
  open_ = true;
}

void CraftingWindow::placePanel(float width, float height) {
  panel_->setSize(width, height);
  panel_->setPosition((stage_.getWidth() - width) / 2, (stage_.getHeight() - height) / 2);
  panel_->invalidateHierarchy();
  panel_->validate();
  // The root is added only when it is not on this stage already, since hide leaves it there
  // invisible; later views just show it again and lift it over the other actors.
  if (root_->getStage() != &stage_) stage_.addActor(root_);
  root_->setSize(stage_.getWidth(), stage_.getHeight());
  root_->setVisible(true);
  root_->toFront();
}

// The shelf and the chosen filter survive, so the next list opens on the same tab. The null checks
// allow a call before anything was shown.
void CraftingWindow::hide() {
  open_ = false;
  if (root_) root_->setVisible(false);
  if (panel_) panel_->clearChildren();
}

void CraftingWindow::closeByPlayer() {
  hide();
  if (listener_) listener_->onClose();
}

void CraftingWindow::selectFilter(int filter) {
  filter_ = filter;
  buildList();
}

void CraftingWindow::showRecipeList(const std::string& title, const std::vector<int>& itemIds,
                                    const std::vector<std::string>& names, const std::vector<bool>& ready,
                                    const std::vector<int>& categories, const std::vector<bool>& favourites) {
  title_ = title;
  ids_ = itemIds;
  names_ = names;
  ready_ = ready;
  categories_ = categories;
  favourites_ = favourites;
  // A Favourites tab without entries falls back to All, while a category tab stays chosen even
  // when nothing matches. The new vectors must be in place first, as countMatching reads them.
  if (filter_ == kFavourites && countMatching(kFavourites) == 0) filter_ = kAll;
  buildList();
}

std::shared_ptr<fw::Table> CraftingWindow::tab(int filter, float panel, float tabWidth) {
  const bool selected = filter == filter_;
  auto cell = std::make_shared<fw::Table>(WindowDrawables::gridCell(selected));
  cell->pad(2);
  const float icon = 0.54f * tabWidth;
  std::shared_ptr<fw::Actor> face;
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (!passesFilter(i, filter)) continue;
    if (auto image = picture(ids_[i])) {
      if (!selected) image->getColor().a = 0.5f;
      face = image;
    }
    // Only the first match is tried: if it has no picture, the tab shows a sign instead of
    // searching on.
    break;
  }
  if (!face) {
    face = filter == kFavourites ? makeLabel("+", kStar, fontScale(panel, 1.4f))
                                 : makeLabel("?", fw::Color::GRAY, fontScale(panel, 1.4f));
  }
  cell->add(face).size(icon).pad(4);
  cell->row();
  cell->add(makeLabel(std::to_string(countMatching(filter)), selected ? kWhite : fw::Color::GRAY,
                      fontScale(panel, 0.72f)))
      .padBottom(2);
  cell->setTouchable(fw::Touchable::enabled);
  cell->addListener(std::make_shared<CraftingFilterTabListener>(*this, filter));
  return cell;
}

void CraftingWindow::buildList() {
  beginView();
  const bool compact = WindowLayout::isCompact();
  const float panel = panelWidth();
  const float limit = heightLimit();
  const float inner = panel - 35;
  // The column count is the inner width divided by a target cell width, rounded to the nearest
  // whole by adding 0.5 before floor, then held within 2 and 12. For a panel 700 wide that is not
  // compact, inner is 665, 665 / 104 is 6.39, and 6 columns of about 110.8 come out.
  const int columns = std::clamp(static_cast<int>(std::floor(inner / (compact ? 158.0f : 104.0f) + 0.5f)), 2, 12);
  const float cellWidth = inner / static_cast<float>(columns);
  const float labelScale = fontScale(panel, 0.66f);
  const int matching = countMatching(filter_);
  // Rounds up: 13 recipes in 6 columns give 18 / 6 = 3 rows. An empty shelf still counts as one
  // row, which holds the message.
  const int rows = std::max(1, (matching + columns - 1) / columns);

  auto title = ClientUtilsUi::newLabel(title_, kWhite, true, fw::Align::center);
  title->setFontScale(fontScale(panel, 1.05f));
  panel_->add(title).colspan(columns).width(panel - 28).padTop(10).padBottom(4);
  panel_->row();

  auto tabs = std::make_shared<fw::Table>();
  // Dividing by 5.4 instead of 5 leaves room for the gaps between the five tabs: a panel 700 wide
  // gives tabs of about 123, together 617 of 666.
  const float tabWidth = (panel - 34) / 5.4f;
  for (int filter : kFilters) tabs->add(tab(filter, panel, tabWidth)).width(tabWidth).space(3);
  panel_->add(tabs).colspan(columns).padBottom(6);
  panel_->row();
  const float tabsHeight = tabs->getPrefHeight();

  auto grid = std::make_shared<fw::Table>();
  grid->top().left();
  float rowHeight = 0;
  int made = 0;
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (!passesFilter(i, filter_)) continue;
    auto cell = std::make_shared<fw::Table>(WindowDrawables::gridCell(false));
    cell->pad(2);
    const float icon = 0.56f * cellWidth;
    if (auto image = picture(ids_[i])) {
      // A missing ready flag counts as not ready; such recipes are dimmed but can still be
      // clicked.
      if (i >= ready_.size() || !ready_[i]) image->getColor().a = 0.72f;
      cell->add(image).size(icon).pad(3);
    } else {
      cell->add(makeLabel("?", fw::Color::GRAY, fontScale(panel, 0.9f))).size(icon).pad(3);
    }
    cell->row();
    const bool favourite = i < favourites_.size() && favourites_[i];
    const std::string name = i < names_.size() ? names_[i] : std::string();
    auto label = ClientUtilsUi::newLabel((favourite ? "+ " : "") + name, kWhite, true, fw::Align::center);
    label->setFontScale(labelScale);
    label->setEllipsis(true);
    cell->add(label).width(cellWidth - 12).height(34 * labelScale).padBottom(2);
    cell->setTouchable(fw::Touchable::enabled);
    // The index is the place in the whole shelf, not among the filtered cells, because the
    // listener expects shelf indices. If only recipes 1 and 4 pass, the second cell reports 4.
    cell->addListener(std::make_shared<CraftingRecipeClickListener>(*listener_, static_cast<int>(i)));
    // Icon and label have fixed sizes in every cell, so the first one measures the row for all.
    // The 6 is the padding of 3 above and below.
    if (made == 0) rowHeight = cell->getPrefHeight() + 6;
    grid->add(cell).width(cellWidth - 6).pad(3);
    if (++made % columns == 0) grid->row();
  }
  if (made == 0) {
    grid->add(makeLabel("Nothing on this shelf.", fw::Color::LIGHT_GRAY, 0.85f)).pad(24);
    // No cell was measured, so the row height is estimated from the same icon and label sizes;
    // left at 0 it would shrink the pane to 10 units at most.
    rowHeight = 0.56f * cellWidth + 34 * labelScale + 20;
  }

  const float reserved = fontScale(panel, 16) + tabsHeight + 168;
  const float content = rowHeight * static_cast<float>(rows) + 10;
  // The pane takes its content's height up to what the limit leaves, but at least 1.6 rows. With
  // rows of 120, three rows need 370; if the limit leaves 300, the pane gets 300 and scrolls,
  // while a single row needs 130 and gets 192.
  const float paneHeight = std::max(1.6f * rowHeight, std::min(content, limit - reserved));
  auto pane = makeScrollPane(grid);
  panel_->add(pane).colspan(columns).width(inner + 11).height(paneHeight);
  panel_->row();
  stage_.setScrollFocus(pane.get());

  if (content > paneHeight) {
    auto note = makeLabel(std::to_string(matching) + " recipes \xE2\x80\x94 scroll for more", fw::Color::LIGHT_GRAY,
                          fontScale(panel, 0.66f));
    panel_->add(note).colspan(columns).width(panel - 28).padTop(2);
    panel_->row();
  }

  auto close = makeButton(panel, "Close", kWhite);
  close->addListener(std::make_shared<CraftingCloseListener>(*this));
  panel_->add(close).colspan(columns).pad(10).padTop(10);
  panel_->row();

  listLayout_ = ListLayout{panel, inner, columns, cellWidth, matching, rows, paneHeight};
  placePanel(panel, std::min(paneHeight + reserved, limit));
}

void CraftingWindow::showRecipeDetail(const std::string& name, int itemId, const std::string& description,
                                      bool brewAllowed, const std::string& warning,
                                      const std::vector<int>& ingredientIds,
                                      const std::vector<std::string>& ingredientNames, const std::vector<int>& have,
                                      const std::vector<int>& need, bool favourite) {
  beginView();
  const bool compact = WindowLayout::isCompact();
  const float panel = panelWidth();
  const float limit = heightLimit();
  const float inner = panel - 40;
  const float image = std::min(0.3f * panel, 190.0f);
  const float icon = std::min(0.085f * panel, 64.0f);

  auto title = ClientUtilsUi::newLabel(name, kWhite, true, fw::Align::center);
  title->setFontScale(fontScale(panel, 1.05f));
  panel_->add(title).width(inner).padTop(10);
  panel_->row();
  if (auto item = picture(itemId)) {
    panel_->add(item).size(image).padTop(10).padBottom(6);
    panel_->row();
  }
  auto about = ClientUtilsUi::newLabel(description, kWhite, true, fw::Align::center);
  about->setFontScale(fontScale(panel, 1.05f));
  panel_->add(about).width(inner).padBottom(10);
  panel_->row();

  auto ingredients = std::make_shared<fw::Table>();
  for (size_t i = 0; i < ingredientIds.size(); ++i) {
    // A missing amount counts as 0, so an ingredient without a need entry reads 0 / 0 and is shown
    // in green.
    const int has = i < have.size() ? have[i] : 0;
    const int needs = i < need.size() ? need[i] : 0;
    const bool short_ = has < needs;
    if (auto item = picture(ingredientIds[i])) {
      ingredients->add(item).size(icon).pad(6);
    } else {
      ingredients->add(makeLabel(" ", fw::Color::GRAY, 0.9f)).size(icon).pad(6);
    }
    auto label = ClientUtilsUi::newLabel(i < ingredientNames.size() ? ingredientNames[i] : std::string(),
                                         short_ ? kPink : kWhite, true, fw::Align::left);
    label->setFontScale(fontScale(panel, 0.82f));
    ingredients->add(label).width(0.5f * inner).left().padLeft(8);
    auto count = makeLabel(std::to_string(has) + " / " + std::to_string(needs), short_ ? kRed : kGreen,
                           fontScale(panel, 0.9f));
    count->setAlignment(fw::Align::right);
    ingredients->add(count).width(0.26f * inner).right().padRight(10);
    ingredients->row();
  }
  const float count = static_cast<float>(ingredientIds.size());
  // Each ingredient is reckoned as its icon plus 14, and two such rows are the least the pane
  // gets, even above 42% of the limit. With icons of 59.5, three ingredients need 230.5; one needs
  // 83.5 and gets 147.
  const float listHeight = std::max(2 * (icon + 14), std::min(count * (icon + 14) + 10, 0.42f * limit));
  auto pane = makeScrollPane(ingredients);
  panel_->add(pane).width(inner + 16).height(listHeight);
  panel_->row();
  stage_.setScrollFocus(pane.get());

  if (!warning.empty()) {
    auto note = ClientUtilsUi::newLabel(warning, kRed, true, fw::Align::center);
    note->setFontScale(fontScale(panel, 0.78f));
    panel_->add(note).width(inner).padTop(6);
    panel_->row();
  }

  auto buttons = std::make_shared<fw::Table>();
  auto brew = makeButton(panel, "Brew", brewAllowed ? kGreen : fw::Color::GRAY);
  // When brewing is not allowed the button is drawn grey and gets no listener, so a press sends
  // nothing. The caller decides this; the ingredient counts are not consulted here.
  if (brewAllowed) brew->addListener(std::make_shared<CraftingBrewListener>(*listener_));
  buttons->add(brew).space(6);
  // The sign tells what a press asks for, so a favourite shows a minus. It changes only when the
  // view is shown again with a new flag.
  const std::string star = favourite ? (compact ? "-" : "- Favourite") : (compact ? "+" : "+ Favourite");
  auto toggle = makeButton(panel, star, favourite ? kStar : fw::Color::LIGHT_GRAY);
  toggle->addListener(std::make_shared<CraftingFavouriteListener>(*listener_));
  buttons->add(toggle).space(6);
  auto back = makeButton(panel, "Back", kWhite);
  back->addListener(std::make_shared<CraftingBackListener>(*listener_));
  buttons->add(back).space(6);
  panel_->add(buttons).padTop(6).padBottom(10);

  placePanel(panel, std::min(fontScale(panel, 190) + image + listHeight, limit));
}

}  // namespace velmar
