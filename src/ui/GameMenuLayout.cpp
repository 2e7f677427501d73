/*
 * Turns stage size, platform, menu description and patch heights into one set of measures. compute
 * must run first, because the section, panel and cell methods derive their results from the fields
 * it fills. The static helpers classify menus and rows without those fields.
 */
#include "ui/GameMenuLayout.h"

#include <algorithm>

#include "net/menus/GameMenuSpec.h"

namespace velmar {

GameMenuLayout GameMenuLayout::compute(float stageWidth, float stageHeight, fw::ApplicationType type,
                                       const GameMenuSpec& spec, PatchHeights patches, float compactUiSize) {
  GameMenuLayout l;
  l.compact = fw::isMobile(type) || stageHeight > stageWidth;
  l.fontScale = l.compact ? 1.3f : 1.0f;
  l.sidePadding = l.compact ? 12.0f : 8.0f;
  l.baseRowHeight = l.compact ? std::max(spec.rowHeight, 68.0f) : spec.rowHeight;
  // Without a patch the header is 0.7 of the base row, at least 24: a base row of 40 gives 28, one
  // of 30 gives 24.
  const float listHeader = patches.listHeader.value_or(std::max(24.0f, 0.7f * l.baseRowHeight));
  if (l.compact) {
    l.rowHeight = l.baseRowHeight;
    l.buttonHeight = 70;
    l.panelPad = 8;
    l.panelWidth = 0.85f * stageWidth;
    l.maxPanelHeight = 0.8f * stageHeight;
    l.headerHeight = 95;
    l.smallPanelMinWidth = 0.9f * stageWidth;
    l.smallPanelMinHeight = 300;
    l.scrollBarMinWidth = 35;
    l.captionHeight = 50;
    l.descriptionHeight = 45;
  } else {
    // Only the regular layout lets the patch override the described row height; the compact one
    // keeps its floor of 68.
    l.rowHeight = patches.listItem.value_or(l.baseRowHeight);
    l.buttonHeight = l.rowHeight + 16;
    l.panelPad = 10;
    l.panelWidth = std::min(700.0f, std::max(320.0f, 0.7f * stageWidth));
    l.maxPanelHeight = std::min(800.0f, std::max(220.0f, 0.9f * stageHeight));
    l.headerHeight = compactUiSize;
    l.smallPanelMinWidth = 320;
    l.smallPanelMinHeight = 180;
    l.scrollBarMinWidth = 10;
    l.captionHeight = listHeader;
    l.descriptionHeight = listHeader;
  }
  return l;
}

float GameMenuLayout::upperTextHeight() const {
  // Half the panel is the final cap, even when a single row is taller.
  return std::min(std::max(rowHeight, 8 * buttonHeight), 0.5f * maxPanelHeight);
}

float GameMenuLayout::footerListHeight(int options) const {
  // With a panel limit of 648 and buttons of 56, five options want 280 but get 168, the
  // three-button cap.
  return std::min(static_cast<float>(options) * buttonHeight, std::min(0.35f * maxPanelHeight, 3 * buttonHeight));
}

float GameMenuLayout::lowerTextHeight() const {
  // Here the row height is applied last, so one row fits even where it exceeds the share of the
  // panel.
  return std::max(rowHeight, std::min(0.35f * maxPanelHeight, 4 * buttonHeight));
}

float GameMenuLayout::inputButtonHeight() const { return std::max(0.8f * rowHeight, compact ? 55.0f : 38.0f); }

bool GameMenuLayout::isSmallPanel(const GameMenuSpec& spec) {
  if (!spec.input || spec.input->hasField) return false;
  if (!spec.textLines.empty() || !spec.secondaryTextLines.empty() || !spec.rows.empty()) return false;
  if (spec.description && !spec.description->empty()) return false;
  // An unselected footer option makes the menu full size; selected ones do not.
  return std::none_of(spec.footerOptions.begin(), spec.footerOptions.end(),
                      [](const MenuFooterOption& o) { return !o.selected; });
}

float GameMenuLayout::panelWidthFor(const GameMenuSpec& spec, float prefWidth) const {
  // panelWidth is the last limit. In the compact layout it is 0.85 of the stage, below the 0.9
  // minimum, so the width stays panelWidth.
  return isSmallPanel(spec) ? std::min(panelWidth, std::max(smallPanelMinWidth, prefWidth)) : panelWidth;
}

float GameMenuLayout::panelHeightFor(const GameMenuSpec& spec, float prefHeight) const {
  return isSmallPanel(spec) ? std::min(maxPanelHeight, std::max(smallPanelMinHeight, prefHeight)) : maxPanelHeight;
}

bool GameMenuLayout::isStripEntry(const MenuItemSpec& row) { return row.id >= kStripIdFloor; }

int GameMenuLayout::stripPerLine(int entries, bool grid) {
  // An empty grid gives 0 here, which stripCellSize raises to 1 before dividing.
  return grid ? std::min(entries, 6) : std::max(1, std::min(entries, 8));
}

float GameMenuLayout::stripCellSize(int perLine, bool grid) const {
  return panelWidth / static_cast<float>(std::max(1, perLine)) * (grid ? 0.52f : 0.34f);
}

float GameMenuLayout::gridCellSize(int columns, bool withStrip) const {
  // A panel of 700 with five columns gives 84, which is cut to 72 when there is no strip.
  const float size = panelWidth / static_cast<float>(std::max(1, columns)) * 0.6f;
  return withStrip ? size : std::min(size, 72.0f);
}

float GameMenuLayout::dragThreshold(float rowHeight) { return std::max(10.0f, 0.25f * rowHeight); }

}  // namespace velmar
