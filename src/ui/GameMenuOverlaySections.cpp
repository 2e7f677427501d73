// The sections of a game menu besides the rows: column captions, input,
// text blocks, description, footer buttons and the input's buttons.
#include <algorithm>

#include "assets/Assets.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextArea.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "framework/scene/Value.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"
#include "ui/InputCtrlEnterListener.h"
#include "ui/InputEnterListener.h"
#include "ui/MenuButtonClickListener.h"
#include "ui/MenuRowClickListener.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

// Builds the sections of the menu panel from top to bottom and routes the actions of its buttons.
// buildSections adds the header bar, then the captions, input field, text and rows that the spec
// calls for, and gathers the rest in a bottom block. Whether there are rows decides if the text
// and footer lists grow or get a limited height. Footer options, submit and cancel all end in
// runThenClose, which ignores them during a close. The panel, layout, currentSpec and compact
// settings are shared state that must be set before building starts.
constexpr int kLeft = 8;
constexpr int kCentre = 1;
constexpr int kRight = 16;
constexpr char kDescriptionSplit = '\x01';

// Passes a missing patch on as a null drawable; newTextButton relies on this for its fallback.
std::shared_ptr<fw::Drawable> patchDrawable(const std::shared_ptr<fw::NinePatch>& patch) {
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

// The first argument is the compact value, the second the regular one.
float regularOr(float compact, float regular) { return GameMenuOverlay::compactLayout ? compact : regular; }

// Options with selected set are left out because they are offered when a row is picked. The
// pointers refer into spec.footerOptions, so the spec must outlive the list.
std::vector<const MenuFooterOption*> plainOptions(const GameMenuSpec& spec) {
  std::vector<const MenuFooterOption*> plain;
  for (const MenuFooterOption& o : spec.footerOptions) {
    if (!o.selected) plain.push_back(&o);
  }
  return plain;
}

// Treats empty text like missing text, so an empty description produces no section.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A block of lines that scrolls, inside a wrapper in which the pane grows.
std::shared_ptr<fw::Table> scrollingBlock(std::shared_ptr<fw::Table> content) {
  auto wrapper = std::make_shared<fw::Table>();
  wrapper->add(GameMenuOverlay::newScrollPane(std::move(content))).grow();
  return wrapper;
}

std::shared_ptr<fw::Table> lineTable(const std::vector<MenuTextLine>& lines, float spacing, bool secondary) {
  auto table = std::make_shared<fw::Table>();
  table->top();
  table->defaults().growX();
  table->pad(0);
  for (const MenuTextLine& line : lines) {
    auto built = secondary ? GameMenuOverlay::buildSecondaryTextLine(line.text, line.style)
                           : GameMenuOverlay::buildTextLine(line.text, line.style);
    // The spacing also follows the last line: three lines with a spacing of 6 add 18.
    table->add(built).spaceBottom(spacing);
    table->row();
  }
  return table;
}

std::shared_ptr<fw::Table> footerTable(const std::vector<const MenuFooterOption*>& options, float spacing) {
  const GameMenuLayout& l = GameMenuOverlay::layout;
  auto table = std::make_shared<fw::Table>();
  table->top();
  table->defaults().growX();
  table->pad(0);
  for (const MenuFooterOption* option : options) {
    table->add(GameMenuOverlay::buildFooterButton(*option, l.rowHeight)).height(l.buttonHeight).spaceBottom(spacing);
    table->row();
  }
  return table;
}

// The spec must have a header, which the caller checks. The column flags are the same ones
// buildColumnRow gets, so captions and row texts have matching columns.
std::shared_ptr<fw::Table> buildColumnCaptions(const GameMenuSpec& spec) {
  const MenuHeader& header = *spec.header;
  auto table = std::make_shared<fw::Table>(patchDrawable(UiAssets::listHeaderPatch()));
  const float side = regularOr(GameMenuOverlay::sidePadding, 8);
  table->pad(4, side, 4, side);
  table->add(GameMenuOverlay::buildCaption(header.firstCaption, kLeft)).expandX().fillX().left();
  if (spec.hasSecondColumn) {
    table->add(GameMenuOverlay::buildCaption(header.secondCaption, kCentre)).expandX().fillX().center();
  }
  if (spec.hasThirdColumn) {
    table->add(GameMenuOverlay::buildCaption(header.thirdCaption, kRight)).expandX().fillX().right();
  }
  return table;
}

}  // namespace

// Takes the action by value, so the function stays alive even if running it replaces the menu
// whose spec held the original.
void GameMenuOverlay::runThenClose(std::function<void()> action, bool closes) {
  // A menu on its way out answers nothing more (a second ENTER, a double tap).
  if (closing) return;
  const uint64_t shownMenu = showCount;
  if (action) action();
  // If the action showed another menu, the count differs and the close is skipped, as close()
  // would otherwise hit the new menu. If the action itself began a close, this second one is
  // refused by the closing flag.
  if (closes && showCount == shownMenu) close();
}

// Needs panel to exist. It stores columnHeader, rowStack and bottomBlock in shared members, so
// that showing the row actions can later hide what surrounds the list.
void GameMenuOverlay::buildSections(const GameMenuSpec& spec, std::shared_ptr<fw::Table> headerBar) {
  const GameMenuLayout& l = layout;
  const std::vector<const MenuFooterOption*> plain = plainOptions(spec);
  const bool hasRows = !spec.rows.empty();
  // plain holds the options without selected, so a difference in size means that at least one
  // belongs to rows: with 5 options and 3 plain ones, 2 do.
  const bool anyRowAction = plain.size() != spec.footerOptions.size();
  const bool hasDescription = hasText(spec.description);
  // Only secondary lines: they take the upper block and no lower one is built.
  const bool secondaryOnTop = spec.textLines.empty() && !spec.secondaryTextLines.empty();
  const std::vector<MenuTextLine>& upperLines = secondaryOnTop ? spec.secondaryTextLines : spec.textLines;
  const bool lowerLines = !secondaryOnTop && !spec.secondaryTextLines.empty();
  // Rows do not rule this out. A menu with rows and nothing else but plain options gets its footer
  // list above the rows and no bottom block.
  const bool footerOnly = spec.textLines.empty() && spec.secondaryTextLines.empty() && !hasDescription &&
                          !anyRowAction && !spec.input && !plain.empty();

  panel->add(headerBar).growX().height(l.headerHeight);
  panel->row();

  // A grid has no text columns to put captions over.
  if (spec.header && !spec.gridLayout) {
    columnHeader = buildColumnCaptions(spec);
    panel->add(columnHeader).growX().height(l.captionHeight);
    panel->row();
  }

  if (spec.input && spec.input->hasField) {
    auto field = buildInputField(spec, l.rowHeight);
    fw::Cell& cell = panel->add(field).growX();
    // Only a text area gets the taller cell. A password field stays on one line even with
    // multiLine set, by the same test as in buildInputField.
    if (spec.input->multiLine && !spec.input->password) cell.height(l.multiLineInputHeight());
    panel->row();
  }

  if (!upperLines.empty()) {
    auto block = scrollingBlock(lineTable(upperLines, regularOr(4, 6), false));
    if (hasRows) {
      // As tall as its lines up to the cap (beyond it they scroll): a fixed
      // cap would leave a few lines in an empty box and squeeze the rows out.
      const float cap = l.upperTextHeight();
      // With a cap of 200, lines that need 120 get 120 and lines that need 500 get 200. The cap is
      // captured by copy because the function is kept by the cell after this method has returned.
      panel->add(block).growX().height(
          fw::Value::of([cap](const fw::Actor* a) { return std::min(cap, fw::Value::prefHeight().get(a)); }));
    } else {
      // Without rows nothing else claims the free height, so the text takes it.
      panel->add(block).grow();
    }
    panel->row();
  }

  if (footerOnly) {
    auto block = scrollingBlock(footerTable(plain, 0));
    if (hasRows) {
      // With rows below, the list is held to a height derived from the number of options, which
      // leaves the remainder to the rows.
      panel->add(block).growX().height(l.footerListHeight(static_cast<int>(plain.size())));
    } else {
      panel->add(block).grow();
    }
    panel->row();
  }

  if (hasRows) {
    rowStack = buildRowArea(spec);
    panel->add(rowStack).grow();
    panel->row();
  }

  // A footer-only menu has its options in the panel already; going on would add them a second
  // time.
  if (footerOnly || !(hasDescription || lowerLines || !plain.empty() || spec.input)) return;
  bottomBlock = std::make_shared<fw::Table>();
  bottomBlock->top();
  bottomBlock->defaults().growX();
  bottomBlock->pad(0);
  if (hasDescription) {
    bottomBlock->add(buildDescription(spec.description, l.descriptionHeight)).height(l.descriptionHeight);
    bottomBlock->row();
  }
  if (lowerLines) {
    // The height is fixed, so longer text scrolls inside the block and does not push the rows
    // away.
    bottomBlock->add(scrollingBlock(lineTable(spec.secondaryTextLines, 0, true))).height(l.lowerTextHeight());
    bottomBlock->row();
  }
  if (!plain.empty()) {
    bottomBlock->add(scrollingBlock(footerTable(plain, regularOr(2, 0))))
        .height(l.footerListHeight(static_cast<int>(plain.size())));
    bottomBlock->row();
  }
  // Does not depend on hasField: an input without a text field still gets its buttons.
  if (spec.input) {
    bottomBlock->add(buildInputButtons(*spec.input, l.rowHeight));
    bottomBlock->row();
  }
  // Grows in width only, leaving the spare height to the sections above.
  panel->add(bottomBlock).growX();
  panel->row();
}

// A missing caption becomes empty text, so its column keeps a cell.
std::shared_ptr<fw::Actor> GameMenuOverlay::buildCaption(const std::optional<std::string>& text, int alignment) {
  return buildRichText(text.value_or(""), alignment, false);
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildTextLine(const std::optional<std::string>& text, int style) {
  auto table = std::make_shared<fw::Table>();
  applyRowBackground(*table, style, false);
  table->setTouchable(fw::Touchable::disabled);
  const float vertical = regularOr(12, 8);
  const float side = regularOr(sidePadding, 8);
  table->pad(vertical, side, vertical, side);
  table->add(buildRichText(text, kLeft, true)).growX().top().left();
  return table;
}

// Differs from buildTextLine only in being packed before it joins a table.
std::shared_ptr<fw::Table> GameMenuOverlay::buildSecondaryTextLine(const std::optional<std::string>& text,
                                                                   int style) {
  auto table = buildTextLine(text, style);
  table->pack();
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildDescription(const std::optional<std::string>& text, float height) {
  auto table = std::make_shared<fw::Table>(patchDrawable(UiAssets::listHeaderPatch()));
  const float vertical = regularOr(10, 4);
  const float side = regularOr(sidePadding, 8);
  table->pad(vertical, side, vertical, side);
  const std::string whole = text.value_or("");
  // Only the first separator counts. "Gold\x01250" puts "Gold" on the left and "250" on the right,
  // and a separator at the very end gives an empty right part. Without one, the whole text is
  // centred.
  const size_t split = whole.find(kDescriptionSplit);
  if (split != std::string::npos) {
    table->add(buildRichText(whole.substr(0, split), kLeft, false)).left().expandX();
    table->add(buildRichText(whole.substr(split + 1), kRight, false)).right();
  } else {
    table->add(buildRichText(whole, kCentre, false)).expandX().fillX();
  }
  table->setHeight(height);
  return table;
}

// Serves both the footer lists and the row-action pane, which passes the stored row height instead
// of the current layout's.
std::shared_ptr<fw::Table> GameMenuOverlay::buildFooterButton(const MenuFooterOption& option, float rowHeight) {
  auto table = std::make_shared<fw::Table>();
  table->setTouchable(fw::Touchable::enabled);
  applyRowBackground(*table, 0, false);
  if (compactLayout) {
    table->pad(2, 0, 2, 0);
  } else {
    table->pad(8);
  }
  table->add(buildRichText(option.label, kCentre, true)).expandX().fillX().center().minHeight(rowHeight);
  // The menu description keeps the option alive while its action runs.
  auto action = [keep = currentSpec, picked = &option] { runFooterOption(*picked); };
  // The 0 is the same style that applyRowBackground got above; keep the two equal, as the row
  // listeners do with row.kind.
  table->addListener(
      std::make_shared<MenuRowClickListener>(action, *table, 0, GameMenuLayout::dragThreshold(rowHeight)));
  return table;
}

// The spec must have an input. It should also be the one in currentSpec, since the listeners
// receive that pointer together with a reference into the spec.
std::shared_ptr<fw::Table> GameMenuOverlay::buildInputField(const GameMenuSpec& spec, float rowHeight) {
  const MenuInputSpec& input = *spec.input;
  auto table = std::make_shared<fw::Table>();
  applyRowBackground(*table, 0, false);
  const float vertical = regularOr(12, 6);
  const float side = regularOr(sidePadding, 8);
  table->pad(vertical, side, vertical, side);

  auto label = buildRichText(input.label, kLeft, false);
  label->setTouchable(fw::Touchable::disabled);

  fw::TextFieldStyle style;
  // The font is chosen from the default text, before the player has typed anything.
  style.font = Assets::fontFor(input.defaultText);
  style.fontColor = fw::Color(1, 1, 1, 1);
  style.background = patchDrawable(UiAssets::listItemPatch());
  style.cursor = UiAssets::textCursor();
  // Without a cursor image the style still gets a drawable and not a null pointer.
  if (!style.cursor) style.cursor = std::make_shared<fw::TextureRegionDrawable>(regionOf(nullptr));
  style.selection = style.background;

  const std::string text = input.defaultText.value_or("");
  std::shared_ptr<fw::TextField> field;
  // password wins over multiLine, so hidden text is entered in a single-line field.
  if (input.multiLine && !input.password) {
    auto area = std::make_shared<fw::TextArea>(text, style);
    area->setPrefRows(6);
    area->addListener(std::make_shared<InputCtrlEnterListener>(currentSpec, input));
    field = area;
  } else {
    field = std::make_shared<fw::TextField>(text, style);
    field->addListener(std::make_shared<InputEnterListener>(currentSpec, input));
  }
  if (input.password) {
    field->setPasswordMode(true);
    field->setPasswordCharacter(U'*');
  }
  // A limit of zero or less means that none is set.
  if (input.maxLength > 0) field->setMaxLength(input.maxLength);
  // Shared so that the field can be reached while the menu is open; clear() lets go of it.
  inputField = field;

  table->add(label).left().padRight(6);
  table->add(field).grow().minHeight(0.9f * rowHeight);
  table->pack();
  return table;
}

std::shared_ptr<fw::Table> GameMenuOverlay::buildInputButtons(const MenuInputSpec& input, float rowHeight) {
  auto table = std::make_shared<fw::Table>();
  table->pad(regularOr(12, 10));
  // A row height of 40 gives 32, which is raised to 55 in the compact layout and to 38 in the
  // regular one. At 60 the result is 48, which the regular layout keeps and the compact one still
  // raises to 55.
  const float h = std::max(0.8f * rowHeight, regularOr(55, 38));
  const float minWidth = layout.inputButtonMinWidth();
  if (input.cancelText) {
    // in points into the menu description, and keep holds that description for as long as the
    // button keeps its handler.
    auto cancel = newTextButton(input.cancelText, [keep = currentSpec, in = &input] { cancelInput(*in); });
    table->add(cancel).left().height(h).minWidth(minWidth).padRight(10);
  } else {
    // An empty cell of the same size replaces the missing cancel button, so the submit button
    // stays where it would be beside one.
    table->add().left().height(h).minWidth(minWidth).padRight(10);
  }
  // This stretching cell pushes the two buttons to opposite edges.
  table->add().expandX().fillX().height(h);
  // An empty submit text falls back to a fixed label, so the button is not left blank.
  const std::string submit = input.submitText.empty() ? std::string("Ok") : input.submitText;
  auto ok = newTextButton(submit, [keep = currentSpec, in = &input] { submitInput(*in); });
  table->add(ok).right().height(h).minWidth(minWidth);
  return table;
}

std::shared_ptr<fw::TextButton> GameMenuOverlay::newTextButton(const std::optional<std::string>& text,
                                                               std::function<void()> onClick) {
  fw::TextButtonStyle style;
  style.font = Assets::fontFor(text);
  style.up = patchDrawable(UiAssets::buttonIdlePatch());
  style.down = patchDrawable(UiAssets::buttonActivePatch());
  // Without a pressed patch the button keeps its idle look; this has to come after up is set.
  if (!style.down) style.down = style.up;
  style.over = style.up;
  auto button = std::make_shared<fw::TextButton>(text.value_or(""), style);
  // Only the compact layout scales the label; the regular one keeps the font's own size and uses
  // narrower padding.
  if (compactLayout) {
    button->getLabel().setFontScale(fontScale);
    button->pad(12, 20, 12, 20);
  } else {
    button->pad(6, 14, 6, 14);
  }
  button->getLabel().setAlignment(kCentre);
  button->getLabel().setWrap(false);
  button->addListener(std::make_shared<MenuButtonClickListener>(std::move(onClick)));
  return button;
}

std::shared_ptr<fw::ImageButton> GameMenuOverlay::newImageButton(const fw::TextureRegion& region) {
  auto drawable = std::make_shared<fw::TextureRegionDrawable>(region);
  // The same drawable is passed twice, so both states share one picture.
  auto button = std::make_shared<fw::ImageButton>(drawable, drawable);
  button->getImage().setScaling(fw::Scaling::fit);
  button->getImageCell().pad(compactLayout ? 0 : 6);
  return button;
}

// Whether the menu closes afterwards is up to the option, unlike submit and cancel, which ask for
// it themselves.
void GameMenuOverlay::runFooterOption(const MenuFooterOption& option) {
  runThenClose(option.action, option.closesMenu);
}

// An empty onSubmit just closes the menu. One that shows another menu keeps that one open, through
// the count check in runThenClose.
void GameMenuOverlay::submitInput(const MenuInputSpec& input) { runThenClose(input.onSubmit, true); }

// Reached from the cancel button and also from the key handler made by onBackKey, so both behave
// alike.
void GameMenuOverlay::cancelInput(const MenuInputSpec& input) { runThenClose(input.onCancel, true); }

}  // namespace velmar
