/*
 * Turns the stage size, tile, zoom and title width into the window's box and the places of its
 * parts. The cell size comes first, because the header, buttons and row count follow from it. The
 * box is then sized and centred, and the parts are measured inwards from its edges, with y growing
 * upwards.
 */
#include "hud/shop/ShopWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace velmar {

ShopWindowLayout ShopWindowLayout::compute(const Inputs& in) {
  ShopWindowLayout l;
  const float a = in.stageWidth;
  const float b = in.stageHeight;
  l.compact = in.touch || a < b;
  const bool wideTouch = in.touch && a > b;
  l.cell = in.tile * (l.compact ? in.zoom : 1.0f) * (wideTouch ? 1.35f : 1.0f);
  const float g = l.cell;
  l.header = std::max(0.6f * g, l.compact ? 90.0f : 32.0f);
  l.margin = l.compact ? 30.0f : 8.0f;
  l.button = 0.9f * l.header;
  l.scrollBar = l.compact ? 26.0f : 16.0f;
  const float share = wideTouch ? 0.82f : (l.compact ? 0.65f : 0.6f);
  // A wide touch stage 1080 high with tile 64 and zoom 1.4 has a cell of 120.96; 885.6 / 120.96
  // gives 7 rows, within the limits 3 and 10.
  l.visibleRows = std::max(l.compact ? 3 : 6, std::min(10, static_cast<int>(std::floor(b * share / g))));

  const float p = l.margin, H = l.header, i = l.button, B = l.scrollBar;
  float W = std::max(7 * g + B + 2 * p, in.titleWidth + 2 * (i + 8));
  float K = 2 * H + 12 + static_cast<float>(l.visibleRows) * g + 2 * p;
  if (l.compact) {
    W = std::min(W, 0.95f * a);
    K = std::min(K, b * (wideTouch ? 0.9f : 0.5f));
    // Below the stage cap a long title no longer widens a compact window: the seven columns
    // decide, with 5 % slack.
    if (W < 0.95f * a) W = std::min(7 * g * 1.05f + B + 2 * p, 0.95f * a);
  }
  l.width = W;
  l.height = K;
  l.x = (a - W) / 2;
  l.y = (b - K) / 2 + (l.compact ? 30.0f : 0.0f);

  l.headerX = p;
  l.headerY = K - p - H;
  l.headerWidth = W - 2 * p;
  l.closeX = W - p - i - 4;
  l.closeY = K - p - H + (H - i) / 2;
  l.titleWidth = std::max(40.0f, std::min(in.titleWidth, W - 2 * p - 2 * (i + 6)));
  l.titleX = (W - l.titleWidth) / 2;

  l.pageWidth = 2 * i;
  l.previousX = p;
  l.nextX = W - p - 2 * i;
  l.pageY = p;

  l.paneWidth = std::min(7 * g + B, W - 2 * p);
  l.paneX = W - 2 * p > l.paneWidth ? p + (W - 2 * p - l.paneWidth) / 2 : p;
  l.paneY = p + H + 6;
  l.paneHeight = K - 2 * p - 2 * H - 12;
  return l;
}

}  // namespace velmar
