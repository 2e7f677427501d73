/*
 * Fills the history table with one label per chat line and adapts existing rows to a new width.
 * rebuild() replaces the rows and decides whether the view stays at the newest line; rewrap() only
 * touches the labels and cells already there. Both go through styleRow() and shapeCell() with the
 * pane width less the scroll bar's room, so rows look alike whichever ran last.
 */
#include "hud/touch/TouchChatRows.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/Align.h"
#include "framework/graphics/Color.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Table.h"
#include "hud/touch/TouchHudStatics.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

namespace {

void styleRow(fw::Label& label, float width) {
  label.setFontScale(TouchChatRows::kFontScale);
  label.setWrap(true);
  label.setAlignment(fw::Align::left);
  // Neither the labels nor their table take touches, which leaves a drag over the text to the
  // scroll pane.
  label.setTouchable(fw::Touchable::disabled);
  label.setWidth(width);
}

void shapeCell(fw::Cell& cell, float width) { cell.width(width).expandX().fillX().left(); }

}  // namespace

bool TouchChatRows::isFollowing(const fw::ScrollPane& pane) {
  // With a scroll range of 1000, a position of 970 or more counts as following.
  return pane.getMaxY() <= 0 || pane.getScrollPercentY() >= kFollowThreshold;
}

void TouchChatRows::rebuild(fw::ScrollPane& pane, fw::Table& table, const std::deque<std::string>& lines,
                            bool scrollToBottom) {
  pane.setTouchable(fw::Touchable::enabled);
  pane.setFlickScroll(true);
  pane.setScrollingDisabled(true, false);
  pane.setFadeScrollBars(false);
  const float width = std::max(0.0f, pane.getWidth() - kBarRoom);
  // Read before the rows are cleared, because the new content changes the range the percentage
  // refers to.
  const bool follow = scrollToBottom || isFollowing(pane);

  table.clearChildren();
  table.setTouchable(fw::Touchable::disabled);
  table.align(fw::Align::topLeft);
  table.pad(kPadding);
  table.defaults().expandX().fillX().left();
  for (const std::string& line : lines) {
    std::shared_ptr<fw::Label> label = ClientUtilsUi::newLabel(line, fw::Color(1, 1, 1, 1), true, fw::Align::left);
    // The tags are the chat's own colours; a speaker's brackets were
    // escaped when the line was stored.
    label->setMarkup(true);
    label->setText(line);
    styleRow(*label, width);
    shapeCell(table.add(label), width);
    table.row();
  }
  table.invalidateHierarchy();
  table.pack();
  // The pane has to know the new content height before the scroll position is set to its end.
  pane.layout();
  if (follow) {
    pane.setScrollPercentY(1);
    pane.updateVisualScroll();
  }
}

void TouchChatRows::rewrap(fw::Table& table, float paneWidth) {
  // A pane 300 wide gives rows of 268; one narrower than the bar's room gives 0, not a negative
  // width.
  const float width = std::max(0.0f, paneWidth - kBarRoom);
  for (const auto& child : table.getChildren()) {
    auto* label = dynamic_cast<fw::Label*>(child.get());
    if (label == nullptr) continue;
    styleRow(*label, width);
    // The cell holds a width of its own, so changing the label alone would not be enough.
    if (fw::Cell* cell = table.getCell(label)) shapeCell(*cell, width);
  }
  table.invalidateHierarchy();
}

void TouchChatRows::applyScrollStyle(fw::ScrollPane& pane) {
  pane.setStyle(TouchHudStatics::chatScrollStyle());
  pane.setFadeScrollBars(false);
  pane.setScrollingDisabled(true, false);
  pane.setFlickScroll(true);
  pane.setTouchable(fw::Touchable::enabled);
  pane.setScrollBarPositions(false, true);
  pane.setForceScroll(false, true);
}

}  // namespace velmar
