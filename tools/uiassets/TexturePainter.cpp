/*
 * Paints a user-interface texture from a specification, using only filled shapes and lines, so no
 * image files are read. The paint method makes a pixmap of the requested size, picks a drawing
 * recipe by kind and returns the result. The recipes share helpers for shading, rounded boxes,
 * triangles and small symbols. These helpers draw with the colour and blending mode held by the
 * pixmap, so the order of colour changes and shapes matters: later shapes cover earlier ones.
 * Flags, quest sheets and icon sheets also take their look from parts of the file name.
 */
#include "TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmar::uiassets {

namespace {

// Splits a 0xRRGGBB value into channels and scales them. A factor above 1 lightens: 0x80 is about
// 0.50 and becomes 0.68 at 1.35. Channels that would pass 1 are held there, so a bright colour can
// shift in hue; alpha is not scaled.
fw::Color shade(uint32_t rgb, float factor, float alpha = 1.0f) {
  auto channel = [&](int shift) {
    float value = static_cast<float>((rgb >> shift) & 0xFF) / 255.0f * factor;
    return std::clamp(value, 0.0f, 1.0f);
  };
  return fw::Color(channel(16), channel(8), channel(0), alpha);
}

void fillRounded(fw::Pixmap& p, int x, int y, int w, int h, int r) {
  // The radius is limited to half the shorter side, so a 10 by 4 box asked for radius 6 gets 2.
  // Negative radii from callers become 0 and give a plain rectangle.
  r = std::max(0, std::min({r, w / 2, h / 2}));
  if (r == 0) {
    p.fillRectangle(x, y, w, h);
    return;
  }
  // One full-height middle block and two shorter side blocks leave the four corner squares empty
  // for the circles.
  p.fillRectangle(x + r, y, w - 2 * r, h);
  p.fillRectangle(x, y + r, r, h - 2 * r);
  p.fillRectangle(x + w - r, y + r, r, h - 2 * r);
  p.fillCircle(x + r, y + r, r);
  // The extra 1 puts the circle's outermost pixel on x + w - 1, the last column of the box; the
  // bottom circles do the same for the last row.
  p.fillCircle(x + w - r - 1, y + r, r);
  p.fillCircle(x + r, y + h - r - 1, r);
  p.fillCircle(x + w - r - 1, y + h - r - 1, r);
}

// Replacing, not blending, so overlapping corner circles keep one alpha.
void fillRoundedOpaque(fw::Pixmap& p, int x, int y, int w, int h, int r) {
  p.setBlending(fw::Pixmap::Blending::None);
  fillRounded(p, x, y, w, h, r);
  // Leaves SourceOver set whatever the mode was before, and the marks and shapes drawn afterwards
  // rely on that.
  p.setBlending(fw::Pixmap::Blending::SourceOver);
}

// Tests the pixels of the bounding box against the three edges and draws those inside, in the
// current colour. Corners may come in either winding order.
void fillTriangle(fw::Pixmap& p, float x0, float y0, float x1, float y1, float x2, float y2) {
  int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
  int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
  int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
  int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
  // The cross product is twice the signed area of the triangle a, b, p; its sign tells on which
  // side of the line from a to b the point lies.
  auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  float area = edge(x0, y0, x1, y1, x2, y2);
  // Corners on one line enclose nothing, and the divisions below would divide by zero.
  if (area == 0) return;
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      // Sampling at the pixel's centre keeps the shape balanced around its corners.
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // Dividing by the signed area cancels the winding order, so inside means that all three
      // weights are zero or more.
      float a = edge(x1, y1, x2, y2, px, py) / area;
      float b = edge(x2, y2, x0, y0, px, py) / area;
      float c = edge(x0, y0, x1, y1, px, py) / area;
      if (a >= 0 && b >= 0 && c >= 0) p.drawPixel(x, y);
    }
  }
}

// Repeats the line at each offset in a small square. Halving the integer makes the real width odd:
// thickness 2 and 3 both give three pixels, and 4 gives five.
void thickLine(fw::Pixmap& p, int x1, int y1, int x2, int y2, int thickness) {
  for (int dx = -thickness / 2; dx <= thickness / 2; ++dx) {
    for (int dy = -thickness / 2; dy <= thickness / 2; ++dy) p.drawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
  }
}

// Draws a symbol centred on cx, cy. Here s is the side of the box it is sized for; most shapes
// reach about s/3 from the centre and so fill two thirds of it. Some marks switch to colours of
// their own, so the pixmap's colour afterwards is not always ink.
void drawMark(fw::Pixmap& p, Mark mark, int cx, int cy, int s, const fw::Color& ink) {
  p.setColor(ink);
  // Stroke width follows the size but never drops below 2: s = 44 gives 7, and s = 8 gives 2.
  int t = std::max(2, s / 6);
  switch (mark) {
    case Mark::None:
      break;
    case Mark::Circle:
      p.fillCircle(cx, cy, s / 3);
      break;
    case Mark::Lock:
      p.fillRectangle(cx - s / 3, cy - s / 8, 2 * s / 3, s / 2);
      // The ring is centred on the top edge of the body, so its lower half merges into it and only
      // the shackle shows. The second circle thickens the outline.
      p.drawCircle(cx, cy - s / 8, s / 4);
      p.drawCircle(cx, cy - s / 8, s / 4 - 1);
      break;
    case Mark::Check:
      thickLine(p, cx - s / 3, cy, cx - s / 10, cy + s / 4, t);
      thickLine(p, cx - s / 10, cy + s / 4, cx + s / 3, cy - s / 4, t);
      break;
    case Mark::LeftArrow:
      fillTriangle(p, static_cast<float>(cx - s / 3), static_cast<float>(cy), static_cast<float>(cx + s / 6),
                   static_cast<float>(cy - s / 3), static_cast<float>(cx + s / 6), static_cast<float>(cy + s / 3));
      break;
    case Mark::Cross:
      thickLine(p, cx - s / 4, cy - s / 4, cx + s / 4, cy + s / 4, t);
      thickLine(p, cx - s / 4, cy + s / 4, cx + s / 4, cy - s / 4, t);
      break;
    case Mark::Gear:
      // Eight small discs at steps of 45 degrees form the teeth around the hub drawn after the
      // loop.
      for (int i = 0; i < 8; ++i) {
        double angle = i * 3.14159265 / 4;
        int x = cx + static_cast<int>(std::lround(std::cos(angle) * s / 3));
        int y = cy + static_cast<int>(std::lround(std::sin(angle) * s / 3));
        p.fillCircle(x, y, std::max(1, s / 10));
      }
      p.fillCircle(cx, cy, s / 4);
      break;
    case Mark::Plus:
      p.fillRectangle(cx - t / 2, cy - s / 3, t, 2 * s / 3);
      p.fillRectangle(cx - s / 3, cy - t / 2, 2 * s / 3, t);
      break;
    case Mark::Eye:
      p.fillCircle(cx, cy, s / 3);
      // The pupil has a fixed dark colour, since in ink it would vanish into the disc.
      p.setColor(0.1f, 0.1f, 0.15f, 1);
      p.fillCircle(cx, cy, s / 7);
      break;
    case Mark::Dice:
      p.drawRectangle(cx - s / 3, cy - s / 3, 2 * s / 3, 2 * s / 3);
      // Three pips run down the diagonal from upper left to lower right.
      for (int i = -1; i <= 1; ++i) p.fillCircle(cx + i * s / 6, cy + i * s / 6, std::max(1, s / 14));
      break;
    case Mark::Bubble:
      fillRounded(p, cx - s / 3, cy - s / 4, 2 * s / 3, s / 2 - 2, s / 8);
      // The tail starts about one row inside the bubble's lower edge, so no gap opens between
      // them.
      fillTriangle(p, static_cast<float>(cx - s / 6), static_cast<float>(cy + s / 4 - 3), static_cast<float>(cx),
                   static_cast<float>(cy + s / 4 - 3), static_cast<float>(cx - s / 5), static_cast<float>(cy + s / 3));
      break;
    case Mark::Star: {
      float r = static_cast<float>(s) / 3;
      // Two overlapping triangles give five points: the first supplies the top and both feet, the
      // second the two arms. The second one's lower tip stays hidden inside the first.
      fillTriangle(p, static_cast<float>(cx), cy - r, cx + r * 0.6f, cy + r * 0.8f, cx - r * 0.6f, cy + r * 0.8f);
      fillTriangle(p, cx - r, cy - r * 0.3f, cx + r, cy - r * 0.3f, static_cast<float>(cx), cy + r * 0.5f);
      break;
    }
    case Mark::Coin:
      // The coin is gold whatever ink was passed.
      p.setColor(0.95f, 0.78f, 0.25f, 1);
      p.fillCircle(cx, cy, s / 3);
      p.setColor(0.75f, 0.55f, 0.1f, 1);
      p.drawCircle(cx, cy, s / 4);
      break;
    case Mark::Bag:
      fillRounded(p, cx - s / 3, cy - s / 6, 2 * s / 3, s / 2, s / 8);
      p.drawCircle(cx, cy - s / 6, s / 6);
      break;
    case Mark::Lines:
      for (int i = -1; i <= 1; ++i) p.fillRectangle(cx - s / 3, cy + i * s / 5 - t / 2, 2 * s / 3, t);
      break;
    case Mark::Slot:
      p.drawRectangle(cx - s / 3, cy - s / 3, 2 * s / 3, 2 * s / 3);
      p.drawRectangle(cx - s / 3 + 1, cy - s / 3 + 1, 2 * s / 3 - 2, 2 * s / 3 - 2);
      break;
    case Mark::Speech:
      // A speech bubble with three dots: people talking nearby.
      drawMark(p, Mark::Bubble, cx, cy, s, ink);
      // Dots in ink would not show on the bubble, which the call above has just filled with it.
      p.setColor(0.15f, 0.2f, 0.3f, 1);
      for (int i = -1; i <= 1; ++i) p.fillCircle(cx + i * s / 6, cy - 1, std::max(1, s / 16));
      break;
    case Mark::Envelope: {
      const int left = cx - s / 3, top = cy - s / 4, width = 2 * s / 3, height = s / 2;
      // Nested outlines, each one pixel further in, make a border of t/2 + 1 pixels; the two lines
      // below then meet just under the centre as the flap.
      for (int i = 0; i < t / 2 + 1; ++i) p.drawRectangle(left + i, top + i, width - 2 * i, height - 2 * i);
      thickLine(p, left, top, cx, cy + s / 12, t / 2 + 1);
      thickLine(p, left + width - 1, top, cx, cy + s / 12, t / 2 + 1);
      break;
    }
    case Mark::Shield:
      p.fillRectangle(cx - s / 3, cy - s / 3, 2 * s / 3, s / 3);
      // The point starts on the row where the rectangle ends, so the two join into one outline.
      fillTriangle(p, static_cast<float>(cx - s / 3), static_cast<float>(cy), static_cast<float>(cx + s / 3),
                   static_cast<float>(cy), static_cast<float>(cx), static_cast<float>(cy + s / 3 + 2));
      break;
    case Mark::Globe:
      for (int r = s / 3 - t / 2; r <= s / 3; ++r) p.drawCircle(cx, cy, r);
      p.fillRectangle(cx - s / 3, cy - 1, 2 * s / 3, 3);
      p.fillRectangle(cx - 1, cy - s / 3, 3, 2 * s / 3);
      for (int r = s / 6 - 1; r <= s / 6; ++r) p.drawCircle(cx, cy, r);
      break;
    case Mark::Swap:
      // Two arrows passing each other: goods for goods.
      p.fillRectangle(cx - s / 3, cy - s / 6 - t / 2, s / 2, t);
      // The head's base sits where the shaft ends, at cx + s/6. The lower arrow is the same shape
      // turned half round the centre.
      fillTriangle(p, static_cast<float>(cx + s / 6), static_cast<float>(cy - s / 6 - t), static_cast<float>(cx + s / 3),
                   static_cast<float>(cy - s / 6), static_cast<float>(cx + s / 6), static_cast<float>(cy - s / 6 + t));
      p.fillRectangle(cx - s / 6, cy + s / 6 - t / 2, s / 2, t);
      fillTriangle(p, static_cast<float>(cx - s / 6), static_cast<float>(cy + s / 6 - t), static_cast<float>(cx - s / 3),
                   static_cast<float>(cy + s / 6), static_cast<float>(cx - s / 6), static_cast<float>(cy + s / 6 + t));
      break;
    case Mark::Group:
      // Three heads and shoulders: the party.
      for (int i = -1; i <= 1; ++i) {
        // The middle figure stands two pixels higher, which sets it apart from its neighbours.
        const int x = cx + i * s / 4, y = cy - s / 8 + (i == 0 ? -2 : 0);
        p.fillCircle(x, y, s / 10);
        fillRounded(p, x - s / 8, y + s / 8, s / 4, s / 5, s / 12);
      }
      break;
  }
}

// A sword for the warrior or a star-topped staff for the wizard, and the
// gender sign in the lower right corner, on a card of side `side`.
void paintVocation(fw::Pixmap& p, int x, int y, int side, bool warrior, bool female) {
  // The weapon stands left of the middle to leave room for the gender sign. For a side of 114 it
  // is centred 45 pixels in and runs from 14 to 99 down the card.
  const int cx = x + side * 2 / 5, top = y + side / 8, bottom = y + side * 7 / 8;
  if (warrior) {
    p.setColor(0.85f, 0.87f, 0.92f, 1);
    fillTriangle(p, static_cast<float>(cx - 6), static_cast<float>(top + 10), static_cast<float>(cx + 6),
                 static_cast<float>(top + 10), static_cast<float>(cx), static_cast<float>(top));
    p.fillRectangle(cx - 6, top + 10, 12, side / 2);
    p.setColor(0.75f, 0.6f, 0.25f, 1);
    p.fillRectangle(cx - 20, top + 10 + side / 2, 40, 7);
    p.setColor(0.45f, 0.3f, 0.15f, 1);
    // The grip takes what remains below the guard, 11 pixels for a side of 114. As the blade tip
    // and guard have fixed sizes, a side of about 68 or less leaves nothing for it.
    p.fillRectangle(cx - 4, top + 17 + side / 2, 8, bottom - (top + 17 + side / 2));
  } else {
    p.setColor(0.55f, 0.38f, 0.2f, 1);
    p.fillRectangle(cx - 4, top + 22, 8, bottom - top - 22);
    // The star is drawn after the staff and reaches below the staff's top end, which hides the
    // joint.
    drawMark(p, Mark::Star, cx, top + 14, 44, fw::Color(0.7f, 0.85f, 1.0f, 1));
  }
  const int gx = x + side * 3 / 4, gy = y + side * 3 / 4 - 8, r = 9;
  p.setColor(1, 1, 1, 1);
  // Radii 9, 8 and 7 together form a ring three pixels wide. The branches below add either a cross
  // under it or an arrow to the upper right.
  for (int d = 0; d < 3; ++d) p.drawCircle(gx, gy, r - d);
  if (female) {
    p.fillRectangle(gx - 2, gy + r, 4, 14);
    p.fillRectangle(gx - 7, gy + r + 5, 14, 4);
  } else {
    thickLine(p, gx + 6, gy - 6, gx + 15, gy - 15, 3);
    p.fillRectangle(gx + 7, gy - 17, 10, 4);
    p.fillRectangle(gx + 13, gy - 17, 4, 10);
  }
}

// Picks the design by searching the file name for a fragment. The tests run in order and the first
// match wins, so a name holding two fragments gets the earlier design.
void paintFlag(fw::Pixmap& p, const std::string& file) {
  auto stripes = [&](std::initializer_list<uint32_t> colours, bool vertical) {
    int n = static_cast<int>(colours.size());
    int i = 0;
    for (uint32_t c : colours) {
      p.setColor(fw::Color::fromRgb888(c));
      if (vertical) {
        p.fillRectangle(i * p.getWidth() / n, 0, (i + 1) * p.getWidth() / n - i * p.getWidth() / n, p.getHeight());
      } else {
        // Each height is the difference between two rounded boundaries, so the stripes meet
        // without gaps and fill the full height. With 20 rows and 8 stripes the boundaries fall at
        // 0, 2, 5, 7, 10, 12, 15, 17 and 20.
        p.fillRectangle(0, i * p.getHeight() / n, p.getWidth(), (i + 1) * p.getHeight() / n - i * p.getHeight() / n);
      }
      ++i;
    }
  };
  int w = p.getWidth(), h = p.getHeight();
  if (file.find("eng") != std::string::npos) {
    p.setColor(fw::Color::fromRgb888(0x1F3A8A));
    p.fill();
    p.setColor(1, 1, 1, 1);
    p.fillRectangle(0, h / 2 - 4, w, 8);
    p.fillRectangle(w / 2 - 4, 0, 8, h);
    p.setColor(fw::Color::fromRgb888(0xC8102E));
    p.fillRectangle(0, h / 2 - 2, w, 4);
    p.fillRectangle(w / 2 - 2, 0, 4, h);
  } else if (file.find("indo") != std::string::npos) {
    stripes({0xCE1126, 0xFFFFFF}, false);
  } else if (file.find("malay") != std::string::npos) {
    stripes({0xCC0001, 0xFFFFFF, 0xCC0001, 0xFFFFFF, 0xCC0001, 0xFFFFFF, 0xCC0001, 0xFFFFFF}, false);
    // The corner field goes on after the stripes because it covers part of them.
    p.setColor(fw::Color::fromRgb888(0x010066));
    p.fillRectangle(0, 0, w / 2, h / 2);
    p.setColor(fw::Color::fromRgb888(0xFFCC00));
    p.fillCircle(w / 4, h / 4, h / 8);
  } else if (file.find("_pt_") != std::string::npos) {
    p.setColor(fw::Color::fromRgb888(0xDA291C));
    p.fill();
    p.setColor(fw::Color::fromRgb888(0x046A38));
    p.fillRectangle(0, 0, w * 2 / 5, h);
    p.setColor(fw::Color::fromRgb888(0xFFE900));
    p.fillCircle(w * 2 / 5, h / 2, h / 5);
  } else if (file.find("thai") != std::string::npos) {
    p.setColor(fw::Color::fromRgb888(0xA51931));
    p.fill();
    p.setColor(1, 1, 1, 1);
    // Each band is laid over the middle of the one before. At a height of 36 this leaves stripes
    // of 6, 6, 12, 6 and 6 rows.
    p.fillRectangle(0, h / 6, w, h * 2 / 3);
    p.setColor(fw::Color::fromRgb888(0x2D2A4A));
    p.fillRectangle(0, h / 3, w, h / 3);
  } else if (file.find("_pl_") != std::string::npos) {
    stripes({0xFFFFFF, 0xDC143C}, false);
  } else {
    // Names that match no fragment also end here, so an unknown flag file still gets a picture.
    p.setColor(fw::Color::fromRgb888(0xAA151B));
    p.fill();
    p.setColor(fw::Color::fromRgb888(0xF1BF00));
    p.fillRectangle(0, h / 4, w, h / 2);
  }
  p.setColor(0, 0, 0, 0.35f);
  p.drawRectangle(0, 0, w, h);
}

// Paints four animation frames side by side, each 32 pixels wide, so the sheet has to be 128 wide
// to hold them. The file name selects colour and sign: "can_take" gives a yellow exclamation mark,
// "done" a green question mark, other names a grey question mark.
void paintQuestSheet(fw::Pixmap& p, const UiTextureSpec& spec) {
  std::string file = spec.file;
  fw::Color ink = file.find("can_take") != std::string::npos ? fw::Color(1.0f, 0.85f, 0.2f, 1)
                  : file.find("done") != std::string::npos   ? fw::Color(0.35f, 0.9f, 0.35f, 1)
                                                             : fw::Color(0.7f, 0.7f, 0.7f, 1);
  bool exclamation = file.find("can_take") != std::string::npos;
  // Pixels by which the sign sinks in each frame. At the lowest, top is 7 and the dark disc
  // reaches row 29, still within 32 rows.
  const int bounce[4] = {0, 2, 3, 2};
  for (int frame = 0; frame < 4; ++frame) {
    int x0 = frame * 32;
    int top = 4 + bounce[frame];
    p.setColor(0, 0, 0, 0.5f);
    p.fillCircle(x0 + 16, top + 11, 11);
    p.setColor(ink);
    if (exclamation) {
      p.fillRectangle(x0 + 14, top + 2, 4, 12);
      p.fillRectangle(x0 + 14, top + 17, 4, 4);
    } else {
      p.drawCircle(x0 + 16, top + 8, 5);
      p.drawCircle(x0 + 16, top + 8, 4);
      p.fillRectangle(x0 + 15, top + 12, 3, 5);
      p.fillRectangle(x0 + 15, top + 18, 3, 3);
    }
  }
}

void paintIconSheet(fw::Pixmap& p, int cell) {
  // Whole cells only: a strip at the right or bottom narrower than a cell stays unpainted. The
  // cell size must not be zero.
  int columns = p.getWidth() / cell, rows = p.getHeight() / cell;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int index = row * columns + column;
      // Hues repeat after 12 cells and marks after 6, so cells 0 and 6 share the circle but differ
      // in colour.
      float hue = static_cast<float>(index % 12) / 12.0f;
      // Three cosines a third of a turn apart walk round the colour wheel. Hue 0 gives red 1 with
      // green and blue at 0.25.
      float r = 0.5f + 0.5f * std::cos(6.2831853f * hue);
      float g = 0.5f + 0.5f * std::cos(6.2831853f * (hue - 1.0f / 3));
      float b = 0.5f + 0.5f * std::cos(6.2831853f * (hue - 2.0f / 3));
      int x = column * cell, y = row * cell;
      p.setColor(r, g, b, 1);
      // The one-pixel margin on each side keeps neighbouring icons apart.
      fillRounded(p, x + 1, y + 1, cell - 2, cell - 2, cell / 5);
      static const Mark marks[] = {Mark::Circle, Mark::Star, Mark::Plus, Mark::Cross, Mark::Check, Mark::Slot};
      drawMark(p, marks[index % 6], x + cell / 2, y + cell / 2, cell - 4, fw::Color(1, 1, 1, 0.9f));
    }
  }
}

}  // namespace

fw::Pixmap TexturePainter::paint(const UiTextureSpec& spec) {
  fw::Pixmap p(spec.width, spec.height);
  const int w = spec.width, h = spec.height;
  // Only some kinds use this factor: buttons and panels are lightened, while a ring changes its
  // colour instead.
  const float light = spec.active ? 1.35f : 1.0f;
  switch (spec.kind) {
    case Kind::Button: {
      p.setColor(shade(spec.colour, 0.55f * light));
      fillRoundedOpaque(p, 0, 0, w, h, w / 6);
      p.setColor(shade(spec.colour, light));
      // The lighter face sits two pixels inside the dark shape, which leaves a rim. Its radius is
      // one less so that the corners follow each other; for a width of 36 they are 6 and 5.
      fillRoundedOpaque(p, 2, 2, w - 4, h - 4, w / 6 - 1);
      drawMark(p, spec.mark, w / 2, h / 2, std::min(w, h) - 8, fw::Color(0.95f, 0.95f, 0.98f, 1));
      break;
    }
    case Kind::Panel: {
      // The smallest inset sets both measures. Insets of 12 give a border of 3, an outer radius of
      // 11 and an inner radius of 8, so the corner curves stay inside the insets.
      int border = std::max(1, std::min({spec.insets[0], spec.insets[1], spec.insets[2], spec.insets[3]}) / 4);
      int radius = std::min({spec.insets[0], spec.insets[1], spec.insets[2], spec.insets[3]}) - 1;
      p.setColor(shade(spec.colour, 1.4f * light));
      fillRoundedOpaque(p, 0, 0, w, h, radius);
      p.setColor(shade(spec.colour, 0.7f * light, 0.95f));
      // Because this replaces pixels instead of blending, the interior really ends up at alpha
      // 0.95, although an opaque shape was painted beneath it.
      fillRoundedOpaque(p, border, border, w - 2 * border, h - 2 * border, std::max(0, radius - border));
      break;
    }
    case Kind::Frame: {
      p.setColor(shade(spec.colour, 1.0f));
      // Three outlines, each one pixel further in; the inside is left unpainted.
      for (int i = 0; i < 3; ++i) p.drawRectangle(i, i, w - 2 * i, h - 2 * i);
      break;
    }
    case Kind::Bar: {
      for (int y = 0; y < h; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row, so the shade falls from 1.3 to 0.7.
        // The max prevents a division by zero for a height of 1.
        float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
        p.setColor(shade(spec.colour, 1.3f - 0.6f * t));
        p.fillRectangle(0, y, w, 1);
      }
      break;
    }
    case Kind::Flag:
      paintFlag(p, spec.file);
      break;
    case Kind::QuestSheet:
      paintQuestSheet(p, spec);
      break;
    case Kind::IconSheet:
      paintIconSheet(p, std::string(spec.file).find("skill_icons") != std::string::npos ? 32 : 23);
      break;
    case Kind::Icon: {
      // The colour depends only on the length of the file name, so names of equal length look
      // alike. Ten characters give 0x6E321E, which the remainder brings to 0x2DF1DE, and adding
      // the base makes 0x982C68.
      p.setColor(shade(0x6A3A8A + static_cast<uint32_t>(std::string(spec.file).size() * 0x0B0503 % 0x404040), 1.0f));
      fillRoundedOpaque(p, 0, 0, w, h, 5);
      drawMark(p, Mark::Star, w / 2, h / 2, w - 6, fw::Color(1, 0.95f, 0.7f, 1));
      break;
    }
    case Kind::SpriteBackdrop: {
      // The vocation cards in the screen's order: warrior male and female,
      // wizard male and female; each shows its vocation and gender.
      for (int i = 0; i < 4; ++i) {
        p.setColor(shade(spec.colour, 0.6f + 0.15f * static_cast<float>(i), 0.9f));
        // Cards of 114 pixels stand 118 apart, starting at 2, so the fourth ends at 470. The
        // texture must be at least that wide to show all four.
        fillRoundedOpaque(p, i * 118 + 2, 2, 114, 114, 10);
        paintVocation(p, i * 118 + 2, 2, 114, i < 2, i % 2 == 1);
      }
      break;
    }
    case Kind::Picture: {
      for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
        p.setColor(0.10f + 0.12f * t, 0.14f + 0.10f * t, 0.24f - 0.08f * t, 1);
        p.fillRectangle(0, y, w, 1);
      }
      p.setColor(1, 1, 1, 0.06f);
      // The remainders scatter the faint discs yet keep their centres on the picture: at a width
      // of 200 they fall at 0, 97, 194, 91, 188 and 85. The same size gives the same picture.
      for (int i = 0; i < 6; ++i) p.fillCircle((i * 97) % w, (i * 53) % h, h / 4);
      break;
    }
    case Kind::Ring: {
      p.setColor(shade(spec.active ? 0x40E040 : 0xF0F0F0, 1.0f, 0.9f));
      // Three neighbouring radii make the ring, 12 to 14 for a width of 32. Only the width sets
      // them, so a lower texture would cut the ring off.
      for (int r = w / 2 - 4; r < w / 2 - 1; ++r) p.drawCircle(w / 2, h / 2, r);
      break;
    }
    case Kind::Triangle: {
      p.setColor(1.0f, 0.85f, 0.25f, 1);
      // Points down: the flat edge is at row 4 and the tip four pixels above the bottom.
      fillTriangle(p, 2, 4, static_cast<float>(w - 2), 4, static_cast<float>(w) / 2, static_cast<float>(h - 4));
      break;
    }
  }
  return p;
}

}  // namespace velmar::uiassets
