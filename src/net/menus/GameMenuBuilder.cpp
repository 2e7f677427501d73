/*
 * Collects the parts of a menu in one spec and hands out finished copies of it. Setters overwrite
 * a value, add methods append to a list, and each returns the builder so that calls can be
 * chained. The row helpers end in addRow, and some build on a simpler helper and then adjust the
 * row it has just appended. The column flags, the row height and, where needed, a blank header are
 * worked out in build, on the copy, so the builder can be changed and built again.
 */
#include "net/menus/GameMenuBuilder.h"

#include <algorithm>
#include <utility>

#include "core/ClientSettings.h"

namespace velmar {

namespace {

// A missing text and an empty one both count as no text, which decides the columns and the button
// captions below.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// The settings may be null, in which case build falls back to a tile size. Otherwise build reads
// them through this pointer, so they must still exist by then.
GameMenuBuilder::GameMenuBuilder(const ClientSettings* settings) {
  spec_.settings = settings;
  spec_.title = "Menu";
}

GameMenuBuilder& GameMenuBuilder::setTitle(Text title) {
  spec_.title = std::move(title);
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setDescription(Text description) {
  spec_.description = std::move(description);
  return *this;
}

// A header set here is kept by build even if its captions are empty; the second and third captions
// can turn on their columns without any row text.
GameMenuBuilder& GameMenuBuilder::setHeader(Text first, Text second, Text third) {
  spec_.header = MenuHeader{std::move(first), std::move(second), std::move(third)};
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setGridLayout(bool grid) {
  spec_.gridLayout = grid;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setColumns(int columns) {
  spec_.columns = columns;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setTopStrip(bool topStrip) {
  spec_.topStrip = topStrip;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setBackdropAlpha(float alpha) {
  spec_.backdropAlpha = alpha;
  return *this;
}

// Kept in the spec under another name, showAllSelectedFooters.
GameMenuBuilder& GameMenuBuilder::setRowActionsForAllRows(bool allRows) {
  spec_.showAllSelectedFooters = allRows;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setOnBack(Action action) {
  spec_.onBack = std::move(action);
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setOnClose(Action action) {
  spec_.onClose = std::move(action);
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setCloseButtonVisible(bool visible) {
  spec_.closeButtonVisible = visible;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::hideCloseButton() { return setCloseButtonVisible(false); }

GameMenuBuilder& GameMenuBuilder::addTextLine(Text text, int style) {
  spec_.textLines.push_back(MenuTextLine{std::move(text), style});
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addSecondaryTextLine(Text text, int style) {
  spec_.secondaryTextLines.push_back(MenuTextLine{std::move(text), style});
  return *this;
}

// Appends at the end, which the helpers rely on when they reach their new row through rows.back().
GameMenuBuilder& GameMenuBuilder::addRow(MenuItemSpec row) {
  spec_.rows.push_back(std::move(row));
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addIconRow(int id, int kind, Text text, int iconType, int iconId, Action action) {
  MenuItemSpec row;
  row.id = id;
  row.kind = kind;
  row.text1 = std::move(text);
  row.iconType = iconType;
  row.iconId = iconId;
  row.action = std::move(action);
  // Set by the icon and text helpers; the KeepOpen variants turn it off again afterwards.
  row.closeOnSelect = true;
  return addRow(std::move(row));
}

GameMenuBuilder& GameMenuBuilder::addIconRowKeepOpen(int id, int kind, Text text, int iconType, int iconId,
                                                     Action action) {
  addIconRow(id, kind, std::move(text), iconType, iconId, std::move(action));
  // The row just appended is the last one, so this must directly follow the call that added it.
  spec_.rows.back().closeOnSelect = false;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addTextRow(int id, int kind, Text text1, Text text2, Text text3, Action action) {
  MenuItemSpec row;
  row.id = id;
  row.kind = kind;
  row.text1 = std::move(text1);
  row.text2 = std::move(text2);
  row.text3 = std::move(text3);
  row.action = std::move(action);
  row.closeOnSelect = true;
  return addRow(std::move(row));
}

GameMenuBuilder& GameMenuBuilder::addIconTextRow(int id, int kind, Text text1, Text text2, Text text3, int iconType,
                                                 int iconId, Action action) {
  // The text helper fills the row except for its icon, which is added to the last row below.
  addTextRow(id, kind, std::move(text1), std::move(text2), std::move(text3), std::move(action));
  spec_.rows.back().iconType = iconType;
  spec_.rows.back().iconId = iconId;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addIconTextRowKeepOpen(int id, int kind, Text text1, Text text2, Text text3,
                                                         int iconType, int iconId, Action action) {
  // Goes through two helpers, addIconTextRow and addTextRow, but only one row is appended.
  addIconTextRow(id, kind, std::move(text1), std::move(text2), std::move(text3), iconType, iconId, std::move(action));
  spec_.rows.back().closeOnSelect = false;
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addCreatureIconRow(int id, int kind, Text text1, Text text2, Text text3,
                                                     const CreatureIconSpec& icon, Action action) {
  // Like an icon and text row, but the picture goes into creatureIcon, and iconType and iconId
  // keep their defaults.
  addTextRow(id, kind, std::move(text1), std::move(text2), std::move(text3), std::move(action));
  spec_.rows.back().creatureIcon = icon;
  return *this;
}

// The state is a plain value fixed when the row is added, unlike a slider's, which comes from a
// supplier. Neither action nor closeOnSelect is set here, so both keep the defaults of
// MenuItemSpec.
GameMenuBuilder& GameMenuBuilder::addToggleRow(int id, Text text, bool state, Consumer<bool> onToggle) {
  MenuItemSpec row;
  row.id = id;
  row.kind = MenuItemSpec::kToggle;
  row.text1 = std::move(text);
  row.toggleState = state;
  row.onToggle = std::move(onToggle);
  return addRow(std::move(row));
}

// The value is handed over as a function, so the current one can be asked for after the menu is
// built. onChange receives a float, while onRelease is kept apart as the commit action and gets no
// value.
GameMenuBuilder& GameMenuBuilder::addSliderRow(int id, Text text, float min, float max, float step,
                                               Supplier<float> value, Consumer<float> onChange, Action onRelease) {
  MenuItemSpec row;
  row.id = id;
  row.kind = MenuItemSpec::kSlider;
  row.text1 = std::move(text);
  row.sliderMin = min;
  row.sliderMax = max;
  row.sliderStep = step;
  row.sliderValue = std::move(value);
  row.onSliderChange = std::move(onChange);
  row.onSliderCommit = std::move(onRelease);
  return addRow(std::move(row));
}

GameMenuBuilder& GameMenuBuilder::addFooterOption(int id, Text label, Action action) {
  // Shares one list with addRowAction; only the last flag, false here and true there, tells the
  // two kinds apart.
  spec_.footerOptions.push_back(MenuFooterOption{id, std::move(label), std::move(action), true, false});
  return *this;
}

GameMenuBuilder& GameMenuBuilder::addRowAction(int id, Text label, Action action) {
  spec_.footerOptions.push_back(MenuFooterOption{id, std::move(label), std::move(action), true, true});
  return *this;
}

// Fills the same input slot as setConfirmButtons, so the later of the two calls replaces all that
// the earlier one set. No cancel text or cancel action is set here.
GameMenuBuilder& GameMenuBuilder::setInputField(Text label, int tag, int maxLength, bool password, bool multiLine,
                                                Text defaultText, Action onSubmit) {
  MenuInputSpec input;
  input.label = std::move(label);
  input.inputTag = tag;
  input.maxLength = maxLength;
  input.password = password;
  input.multiLine = multiLine;
  input.defaultText = std::move(defaultText);
  input.onSubmit = std::move(onSubmit);
  input.submitText = "Ok";
  input.hasField = true;
  spec_.input = std::move(input);
  return *this;
}

GameMenuBuilder& GameMenuBuilder::setConfirmButtons(Text confirmText, Text cancelText, Action onConfirm,
                                                    Action onCancel) {
  MenuInputSpec input;
  input.label = "";
  input.defaultText = "";
  input.onSubmit = std::move(onConfirm);
  // A missing or empty caption becomes "Ok", so the confirm button has a text either way.
  input.submitText = hasText(confirmText) ? *confirmText : "Ok";
  // Without a caption cancelText keeps its default, though onCancel is stored all the same.
  if (hasText(cancelText)) input.cancelText = *cancelText;
  input.onCancel = std::move(onCancel);
  // Marks the input as buttons only, where setInputField sets true.
  input.hasField = false;
  spec_.input = std::move(input);
  return *this;
}

std::shared_ptr<const GameMenuSpec> GameMenuBuilder::build() const {
  // The work goes on in a copy, so later calls on the builder don't alter a spec already handed
  // out.
  auto spec = std::make_shared<GameMenuSpec>(spec_);
  const int tileSize = spec->settings != nullptr ? spec->settings->getTileSize() : 64;
  // One and a half tiles high, but not below kMinRowHeight: a tile size of 64 gives 96 unless the
  // minimum is larger.
  spec->rowHeight = std::max(static_cast<float>(tileSize) * 1.5f, kMinRowHeight);
  bool rowSecond = false;
  bool rowThird = false;
  // One row with a second or third text is enough to give the whole menu that column, so the
  // search stops once both are found.
  for (const MenuItemSpec& row : spec->rows) {
    rowSecond = rowSecond || hasText(row.text2);
    rowThird = rowThird || hasText(row.text3);
    if (rowSecond && rowThird) break;
  }
  // A header caption or a row text is each enough on its own. Both flags must be known before the
  // blank header is considered.
  spec->hasSecondColumn = (spec->header && spec->header->hasSecondCaption()) || rowSecond;
  spec->hasThirdColumn = (spec->header && spec->header->hasThirdCaption()) || rowThird;
  // A menu with extra columns thus has a header in any case: rows with a second text but no call
  // to setHeader get three empty captions.
  if (!spec->header && (spec->hasSecondColumn || spec->hasThirdColumn)) {
    spec->header = MenuHeader{std::string(), std::string(), std::string()};
  }
  return spec;
}

}  // namespace velmar
