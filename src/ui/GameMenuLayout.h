#pragma once

#include <optional>

#include "framework/core/ApplicationType.h"

namespace velmar {

struct GameMenuSpec;
struct MenuItemSpec;

// The sizes of one game menu for a stage, a platform and a description:
// the compact layout of phones, tablets and tall stages, or the regular
// one of desktop windows. Pure: the overlay and the tests compute it alike.
struct GameMenuLayout {
  // The nine-patch heights the regular layout reads; none when not loaded.
  struct PatchHeights {
    std::optional<float> listItem;
    std::optional<float> listHeader;
  };

  static constexpr int kStripIdFloor = 900000;

  static GameMenuLayout compute(float stageWidth, float stageHeight, fw::ApplicationType type,
                                const GameMenuSpec& spec, PatchHeights patches, float compactUiSize);

  bool compact = false;
  float fontScale = 1.0f;
  float sidePadding = 8;
  float baseRowHeight = 0;  // the description's row height, at least 68 when compact
  float rowHeight = 0;
  float buttonHeight = 0;
  float panelPad = 10;
  float panelWidth = 0;
  float maxPanelHeight = 0;
  float headerHeight = 0;
  float smallPanelMinWidth = 0;
  float smallPanelMinHeight = 0;
  float scrollBarMinWidth = 10;
  float captionHeight = 0;
  float descriptionHeight = 0;

  // Section heights.
  float upperTextHeight() const;
  float footerListHeight(int options) const;
  float lowerTextHeight() const;
  float multiLineInputHeight() const { return 0.4f * maxPanelHeight; }
  float inputButtonHeight() const;
  float inputButtonMinWidth() const { return compact ? 120.0f : 100.0f; }

  // A confirm dialog (buttons only and nothing else) shrinks to its
  // preferred size within the small-panel limits; any other menu is W x Hmax.
  static bool isSmallPanel(const GameMenuSpec& spec);
  float panelWidthFor(const GameMenuSpec& spec, float prefWidth) const;
  float panelHeightFor(const GameMenuSpec& spec, float prefHeight) const;

  static bool isStripEntry(const MenuItemSpec& row);
  // Strip entries per line: at most 6 in a grid, 8 in a list.
  static int stripPerLine(int entries, bool grid);
  float stripCellSize(int perLine, bool grid) const;
  // Grid cells: capped at 72 without a strip.
  float gridCellSize(int columns, bool withStrip) const;
  static float dragThreshold(float rowHeight);
};

}  // namespace velmar
