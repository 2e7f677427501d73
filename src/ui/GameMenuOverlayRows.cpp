// The rows of a game menu (list, grid, strip, toggles, sliders), picking a
// row and the row-action pane.
#include <algorithm>

#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/ClientUtilsUi.h"
#include "ui/GameMenuOverlay.h"
#include "ui/MenuRowClickListener.h"
#include "ui/SliderChangeListener.h"
#include "ui/SliderReleaseListener.h"
#include "ui/ToggleRowClickListener.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

// Turns the rows of a GameMenuSpec into widgets and decides what picking a row does. buildRowArea
// stacks two panes, the row list and an initially hidden row-action pane, and chooses the widget
// for each row. Picks on cells, plain rows and column rows reach onRowClicked, which runs the
// row's own action, runs the single matching footer option, or fills the action pane and swaps it
// in. Listeners point into the spec and hold currentSpec to keep it alive, so currentSpec must
// already be the menu being built.
constexpr int kLeft = 8;
// Like its neighbours, an alignment value for buildRichText and newLabel.
constexpr int kCentre = 1;
constexpr int kRight = 16;
// Icons of this type are drawn at half size in addIcon.
constexpr int kStatusSymbolIcon = 8;

// The compact value comes first: regularOr(2, 0) gives 2 in the compact layout and 0 in the
// regular one. The flag is read on each call, so it must be set before the rows are built.
float regularOr(float compact, float regular) { return GameMenuOverlay::compactLayout ? compact : regular; }

// A null patch gives a null drawable, so callers must test the result before setting sizes on it.
std::shared_ptr<fw::Drawable> patchDrawable(const std::shared_ptr<fw::NinePatch>& patch) {
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Leaves an actor that is not itself a Label, or a null one, unscaled.
void scaleLabel(const std::shared_ptr<fw::Actor>& actor, float scale) {
  if (auto* label = dynamic_cast<fw::Label*>(actor.get())) label->setFontScale(scale);
}

// A creature icon takes precedence over iconType and iconId. The result can be null, which callers
// treat as a row without an icon.
std::shared_ptr<fw::Image> rowIcon(const MenuItemSpec& row) {
  if (row.creatureIcon) return GameMenuOverlay::buildCreatureIcon(&*row.creatureIcon);
  return GameMenuOverlay::resolveIcon(row.iconType, row.iconId);
}

// Adds the row's icon; returns the minimum height of the row's text.
float addIcon(fw::Table& table, const MenuItemSpec& row, float rowHeight, bool& hasIcon) {
  std::shared_ptr<fw::Image> icon = rowIcon(row);
  // Noted before the icon is moved into the table; callers use it to drop the left padding beside
  // an icon.
  hasIcon = icon != nullptr;
  if (!icon) return rowHeight;
  float size = GameMenuOverlay::iconSizeFor(rowHeight);
  if (row.iconType == kStatusSymbolIcon) size /= 2;
  GameMenuOverlay::addRowIcon(table, std::move(icon), size);
  // The text is at least as tall as the row: with a row height of 40, an icon of 48 gives 48, but
  // the same icon halved to 24 gives 40.
  return std::max(rowHeight, size);
}

std::shared_ptr<MenuRowClickListener> pickListener(const MenuItemSpec& row, fw::Table& table, float rowHeight) {
  // keep is not used in the body; it holds the spec that contains the row, so that the raw pointer
  // picked stays valid as long as the listener. This works only for rows that belong to
  // currentSpec.
  auto action = [keep = GameMenuOverlay::currentSpec, picked = &row] { GameMenuOverlay::onRowClicked(*picked); };
  return std::make_shared<MenuRowClickListener>(action, table, row.kind, GameMenuLayout::dragThreshold(rowHeight));
}

std::shared_ptr<fw::Table> rowTable(const MenuItemSpec& row) {
  auto table = std::make_shared<fw::Table>();
  table->setTouchable(fw::Touchable::enabled);
  GameMenuOverlay::applyRowBackground(*table, row.kind, false);
  // Compact rows get no side padding here because buildRow and buildColumnRow add sidePadding
  // around the text themselves.
  if (GameMenuOverlay::compactLayout) {
    table->pad(2, 0, 2, 0);
  } else {
    table->pad(8);
  }
  return table;
}

std::shared_ptr<fw::Image> separator() {
  // The texture is shared and made on demand, so this must come before the image takes it.
  GameMenuOverlay::ensureWhiteTexture();
  auto line = std::make_shared<fw::Image>(GameMenuOverlay::whiteTexture);
  line->setColor(1, 1, 1, 0.28f);
  return line;
}

// Cells in lines of perLine, uniform and filling.
std::shared_ptr<fw::Table> cellTable(const std::vector<const MenuItemSpec*>& rows, int perLine, float rowHeight,
                                     float cellSize, float pad) {
  auto table = std::make_shared<fw::Table>();
  int inLine = 0;
  for (const MenuItemSpec* row : rows) {
    table->add(GameMenuOverlay::buildGridCell(*row, rowHeight, cellSize)).uniform().fill().expandX().pad(pad);
    // Seven cells with a perLine of 3 break after the third and the sixth and leave one cell in
    // the last line. perLine must be at least 1, or no line would ever break.
    if (++inLine == perLine) {
      table->row();
      inLine = 0;
    }
  }
  return table;
}

void addSeparator(fw::Table& list) {
  // With the line's own height of 2, a separator takes 10 units in the compact layout and 14 in
  // the regular one.
  const float gap = regularOr(4, 6);
  list.add(separator()).growX().height(2).padTop(gap).padBottom(gap);
  list.row();
}

// Decides whether a footer option is an action of this row. An option without selected is not one,
// whatever its id; a selected option with id 3 fits row 3, and also row 5 if
// showAllSelectedFooters is set. countRowActionsFor applies the same rule in its own code, so the
// two must change together.
bool matches(const GameMenuSpec& spec, const MenuFooterOption& option, int rowId) {
  return option.selected && (spec.showAllSelectedFooters || option.id == rowId);
}

}  // namespace

// Besides returning the stack, this replaces the shared panes and the scroll pane that
// showRowActions, hideRowActions and fillRowActions work on later.
std::shared_ptr<fw::Stack> GameMenuOverlay::buildRowArea(const GameMenuSpec& spec) {
  const GameMenuLayout& l = layout;
  const float r = l.rowHeight;
  auto list = std::make_shared<fw::Table>();
  list->top();
  list->defaults().growX();
  list->pad(0);
  const float spacing = regularOr(2, 0);

  std::vector<const MenuItemSpec*> strip;
  std::vector<const MenuItemSpec*> others;
  // Splits the rows into two lists of pointers into spec.rows, keeping their order within each
  // list.
  for (const MenuItemSpec& row : spec.rows) (GameMenuLayout::isStripEntry(row) ? strip : others).push_back(&row);
  const float stripPad = regularOr(2, 3);

  if (spec.gridLayout) {
    // A column count of zero or less becomes 1, because cellTable needs a positive line length and
    // the cell size is computed from the same number.
    const int columns = std::max(1, spec.columns);
    if (strip.empty()) {
      list->add(cellTable(others, columns, r, l.gridCellSize(columns, false), regularOr(3, 5)));
      list->row();
    } else {
      const int perLine = GameMenuLayout::stripPerLine(static_cast<int>(strip.size()), true);
      list->add(cellTable(strip, perLine, r, l.stripCellSize(perLine, true), stripPad));
      list->row();
      addSeparator(*list);
      list->add(cellTable(others, columns, r, l.gridCellSize(columns, true), stripPad));
      list->row();
    }
  } else {
    // Without topStrip, strip entries are not pulled out and keep their places among the other
    // rows below.
    const bool withStrip = spec.topStrip && !strip.empty();
    if (withStrip) {
      const int perLine = GameMenuLayout::stripPerLine(static_cast<int>(strip.size()), false);
      list->add(cellTable(strip, perLine, r, l.stripCellSize(perLine, false), stripPad));
      list->row();
      addSeparator(*list);
    }
    for (const MenuItemSpec& row : spec.rows) {
      // What is skipped here has already been drawn above, since a single strip entry is enough to
      // make withStrip true.
      if (spec.topStrip && GameMenuLayout::isStripEntry(row)) continue;
      // Sliders and toggles are tested before the header, so they keep their own form in a menu
      // with columns.
      if (row.kind == MenuItemSpec::kSlider) {
        list->add(buildSliderRow(row, r)).minHeight(regularOr(1.5f * r, r)).spaceBottom(spacing);
      } else if (row.kind == MenuItemSpec::kToggle) {
        // A row height of 40 gives 60 in the compact layout and 140 in the regular one. The height
        // is fixed, not a minimum, because buildToggleRow sizes its checkbox from the same number.
        const float h = regularOr(1.5f * r, 3.5f * r);
        list->add(buildToggleRow(row, h)).height(h).spaceBottom(spacing);
      } else if (spec.header) {
        list->add(buildColumnRow(row, r, spec.hasSecondColumn, spec.hasThirdColumn)).minHeight(r).spaceBottom(spacing);
      } else {
        list->add(buildRow(row, r)).minHeight(r).spaceBottom(spacing);
      }
      list->row();
    }
  }

  rowListScroll = newScrollPane(list);
  rowListPane = std::make_shared<fw::Table>();
  rowListPane->add(rowListScroll).grow();

  rowActionTable = std::make_shared<fw::Table>();
  rowActionTable->top();
  rowActionTable->defaults().growX();
  rowActionTable->pad(0);
  rowActionPane = std::make_shared<fw::Table>();
  rowActionPane->add(newScrollPane(rowActionTable)).grow();
  // Both panes occupy the same place in the stack, so one of them has to be hidden; showRowActions
  // and hideRowActions swap them.
  rowActionPane->setVisible(false);

  auto stack = std::make_shared<fw::Stack>();
  stack->add(rowListPane);
  stack->add(rowActionPane);
  return stack;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildRow(const MenuItemSpec& row, float rowHeight) {
  auto table = rowTable(row);
  bool hasIcon = false;
  const float minHeight = addIcon(*table, row, rowHeight, hasIcon);
  // Applied on the right in either case, but on the left only where no icon already separates the
  // text from the edge.
  const float p = regularOr(sidePadding, 8);
  table->add(buildRichText(row.text1, kLeft, true))
      .expandX()
      .fillX()
      .left()
      .minHeight(minHeight)
      .padRight(p)
      .padLeft(hasIcon ? 0 : p);
  table->addListener(pickListener(row, *table, rowHeight));
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildColumnRow(const MenuItemSpec& row, float rowHeight,
                                                           bool secondColumn, bool thirdColumn) {
  auto table = rowTable(row);
  bool hasIcon = false;
  const float minHeight = addIcon(*table, row, rowHeight, hasIcon);
  auto texts = std::make_shared<fw::Table>();
  // Touches should land on the row's table, which carries the listener, and not on the texts
  // inside it.
  texts->setTouchable(fw::Touchable::disabled);
  texts->add(buildRichText(row.text1.value_or(""), kLeft, true)).expandX().fillX().left();
  // Whether a column exists depends on the menu, not on this row. A row without the text still
  // gets an empty cell, which keeps the columns lined up with the captions.
  if (secondColumn) texts->add(buildRichText(row.text2.value_or(""), kCentre, false)).expandX().fillX().center();
  if (thirdColumn) texts->add(buildRichText(row.text3.value_or(""), kRight, false)).expandX().fillX().right();
  if (compactLayout) {
    texts->padLeft(hasIcon ? 0 : sidePadding);
    texts->padRight(sidePadding);
  }
  table->add(texts).expand().fill().minHeight(minHeight);
  table->addListener(pickListener(row, *table, rowHeight));
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildGridCell(const MenuItemSpec& row, float rowHeight, float cellSize) {
  auto table = std::make_shared<fw::Table>();
  table->top();
  // An inert strip entry gets a gold background in place of the usual look for its kind.
  const bool goldEntry = GameMenuLayout::isStripEntry(row) && row.kind == MenuItemSpec::kInert;
  if (goldEntry) {
    applyRowBackground(*table, 0, true);
    // Comes after applyRowBackground so that the gold tint is the background that remains.
    table->setBackground(
        std::make_shared<fw::TextureRegionDrawable>(regionOf(whiteTexture))->tint(fw::Color(1, 0.8f, 0.12f, 0.6f)));
  } else {
    applyRowBackground(*table, row.kind, false);
  }
  table->setTouchable(fw::Touchable::enabled);
  table->pad(regularOr(4, 6));

  if (std::shared_ptr<fw::Image> icon = rowIcon(row)) {
    icon->setScaling(fw::Scaling::fit);
    icon->setTouchable(fw::Touchable::disabled);
    if (row.text1 && row.text1->rfind("???", 0) == 0) icon->setColor(0, 0, 0, 1);
    auto box = std::make_shared<fw::Container>(icon);
    box->size(cellSize).fill();
    table->add(box).size(cellSize).center();
  } else {
    // An empty cell of the icon's size keeps the name at the same height as in neighbouring cells.
    table->add().size(cellSize);
  }
  table->row();
  auto name = buildRichText(row.text1, kCentre, true);
  scaleLabel(name, fontScale * 0.72f);
  table->add(name).fillX().center().padTop(3);
  table->row();
  // Missing or empty texts take no line, so cells can differ in height until the uniform setting
  // in cellTable evens them out.
  for (const auto* extra : {&row.text2, &row.text3}) {
    if (!hasText(*extra)) continue;
    table->add(buildRichText(*extra, kCentre, false)).fillX().center().padTop(1);
    table->row();
  }
  auto listener = pickListener(row, *table, rowHeight);
  // Passes on the background and color as they are now, so it has to follow the gold setBackground
  // above.
  if (goldEntry) listener->keepRestingLook(table->getBackground(), table->getColor());
  table->addListener(listener);
  table->pack();
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildToggleRow(const MenuItemSpec& row, float height) {
  auto table = std::make_shared<fw::Table>();
  table->setTouchable(fw::Touchable::enabled);
  applyRowBackground(*table, 0, false);
  const float p = regularOr(sidePadding, 8);
  table->pad(0, p, 0, p);
  auto text = buildRichText(row.text1, kLeft, true);
  if (compactLayout) scaleLabel(text, fontScale * 1.2f);
  table->add(text).expandX().fillX().left().padRight(10);

  auto idle = std::make_shared<fw::TextureRegionDrawable>(regionOf(UiAssets::checkboxIdleTexture()));
  auto active = std::make_shared<fw::TextureRegionDrawable>(regionOf(UiAssets::checkboxActiveTexture()));
  // For a height of 60 the drawables ask for 90 by 54 while the cell below is 54 square; fit
  // scaling keeps the proportions, which gives an image of 54 by 32.4.
  for (auto* d : {idle.get(), active.get()}) d->setMinSize(1.5f * height, 0.9f * height);
  fw::ImageButtonStyle style;
  style.imageUp = idle;
  style.imageChecked = active;
  auto box = std::make_shared<fw::ImageButton>(style);
  box->setChecked(row.toggleState);
  box->getImage().setScaling(fw::Scaling::fit);
  box->getImageCell().grow();
  // The whole row is the touch target: its listener receives the box, and the box itself takes no
  // touches.
  box->setTouchable(fw::Touchable::disabled);
  table->add(box).size(0.9f * height, 0.9f * height).right();
  table->addListener(std::make_shared<ToggleRowClickListener>(*box, currentSpec, row));
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildSliderRow(const MenuItemSpec& row, float rowHeight) {
  auto table = std::make_shared<fw::Table>();
  applyRowBackground(*table, 0, false);
  const float vertical = regularOr(15, 8);
  const float p = regularOr(sidePadding, 8);
  table->pad(vertical, p, vertical, p);
  auto text = buildRichText(row.text1, kLeft, false);
  if (compactLayout) scaleLabel(text, fontScale * 1.1f);
  table->add(text).expandX().fillX().left().padRight(10);

  fw::SliderStyle style;
  auto track = UiAssets::listHeaderPatch();
  // Either patch may be missing even after its fallback, which is why the size settings below test
  // the drawables first.
  if (!track) track = UiAssets::listItemPatch();
  auto knob = UiAssets::buttonIdlePatch();
  if (!knob) knob = UiAssets::listItemPatch();
  style.background = patchDrawable(track);
  style.knob = patchDrawable(knob);
  if (style.background) style.background->setMinHeight(regularOr(18, 10));
  if (style.knob) {
    style.knob->setMinWidth(regularOr(50, 20));
    style.knob->setMinHeight(regularOr(50, 20));
  }
  auto slider = std::make_shared<fw::Slider>(row.sliderMin, row.sliderMax, row.sliderStep, style);
  float start = 0;
  if (row.sliderValue) {
    // The value comes from a function stored in the spec. If it throws, the slider starts from 0
    // and the rest of the menu is still built.
    try {
      start = row.sliderValue();
    } catch (...) {
      start = 0;
    }
  }
  slider->setValue(start);
  table->add(slider).size(regularOr(250, 120), regularOr(60, 32)).padRight(12);

  // Reads the value back from the slider, not from start, so the label agrees with what the slider
  // holds.
  auto percent = ClientUtilsUi::newLabel(SliderChangeListener::percentText(slider->getValue()),
                                         fw::Color(1, 1, 1, 1), false, kRight);
  if (compactLayout) percent->setFontScale(fontScale * 1.1f);
  table->add(percent).minWidth(50).right();

  // Attached after setValue, so that setting the start value does not reach the listeners as a
  // change by the player.
  slider->addListener(std::make_shared<SliderChangeListener>(*slider, *percent, currentSpec, row));
  slider->addListener(std::make_shared<SliderReleaseListener>(currentSpec, row));
  return table;
}

// Counts the options meant for rows without regard to which row they name.
int GameMenuOverlay::countRowActions(const std::vector<MenuFooterOption>& options) {
  return static_cast<int>(
      std::count_if(options.begin(), options.end(), [](const MenuFooterOption& o) { return o.selected; }));
}

int GameMenuOverlay::countRowActionsFor(const std::vector<MenuFooterOption>& options, int rowId) {
  // A result of 0 sends onRowClicked to the row's own action.
  if (options.empty() || !currentSpec) return 0;
  if (currentSpec->showAllSelectedFooters) return countRowActions(options);
  return static_cast<int>(std::count_if(options.begin(), options.end(), [rowId](const MenuFooterOption& o) {
    return o.selected && o.id == rowId;
  }));
}

// Returns an option only when exactly one fits the row; no match and several matches both give
// null.
const MenuFooterOption* GameMenuOverlay::findRowAction(const std::vector<MenuFooterOption>& options, int rowId) {
  if (!currentSpec) return nullptr;
  const MenuFooterOption* found = nullptr;
  for (const MenuFooterOption& option : options) {
    if (!matches(*currentSpec, option, rowId)) continue;
    if (found) return nullptr;
    found = &option;
  }
  return found;
}

// Suppose two selected options have id 3 and one has id 5, and showAllSelectedFooters is off. Row
// 3 then opens the action pane with two buttons, row 5 runs its option at once, and row 7 falls
// back to its own action.
void GameMenuOverlay::onRowClicked(const MenuItemSpec& row) {
  if (row.kind == MenuItemSpec::kInert) return;
  // Keeps the row and the options alive while their actions run.
  std::shared_ptr<const GameMenuSpec> spec = currentSpec;
  const int n = spec ? countRowActionsFor(spec->footerOptions, row.id) : 0;
  // The row's own action counts only here; as soon as one option applies, it is ignored.
  if (n == 0) {
    if (row.action) runThenClose(row.action, row.closeOnSelect);
    return;
  }
  if (n == 1) {
    const MenuFooterOption* option = findRowAction(spec->footerOptions, row.id);
    if (!option) return;
    // Set before the option runs, so that its action already finds the picked row.
    selectedRowId = row.id;
    runThenClose(option->action, option->closesMenu);
    return;
  }
  showRowActions(row.id);
}

void GameMenuOverlay::fillRowActions(int rowId) {
  if (!rowActionTable || !currentSpec) return;
  selectedRowId = rowId;
  // Clearing first means that another call replaces the buttons and does not append to them.
  rowActionTable->clearChildren();
  for (const MenuFooterOption& option : currentSpec->footerOptions) {
    if (!matches(*currentSpec, option, rowId)) continue;
    // Uses the stored heights because the buttons are made on a pick, after the menu itself has
    // been built.
    rowActionTable->add(buildFooterButton(option, lastRowHeight)).growX().height(lastButtonHeight);
    rowActionTable->row();
  }
}

// The captions and the bottom block belong to the list, so they disappear with it; hideRowActions
// restores them.
void GameMenuOverlay::showRowActions(int rowId) {
  fillRowActions(rowId);
  if (rowListPane) rowListPane->setVisible(false);
  if (rowActionPane) rowActionPane->setVisible(true);
  if (columnHeader) columnHeader->setVisible(false);
  if (bottomBlock) bottomBlock->setVisible(false);
  // With an onBack the back button's visibility is left alone. Without one, the button is shown
  // just for the action pane, as the way back to the list, and is hidden again afterwards.
  if (currentSpec && !currentSpec->onBack && backButton) backButton->setVisible(true);
  if (panel) panel->invalidate();
}

void GameMenuOverlay::hideRowActions() {
  if (rowListPane) rowListPane->setVisible(true);
  if (rowActionPane) rowActionPane->setVisible(false);
  if (columnHeader) columnHeader->setVisible(true);
  if (bottomBlock) bottomBlock->setVisible(true);
  // Here -1 means that no row is picked.
  selectedRowId = -1;
  if (currentSpec && !currentSpec->onBack && backButton) backButton->setVisible(false);
  if (panel) panel->invalidate();
}

// A pane that has not been built counts as not shown.
bool GameMenuOverlay::isRowActionPaneShown() { return rowActionPane && rowActionPane->isVisible(); }

}  // namespace velmar
