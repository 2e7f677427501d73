/*
 * Paints figures as separate layers on canvases of their own, and sheep as finished sprites. A
 * frame number becomes a pose, a few pixel offsets that the layer painters apply to the same fixed
 * coordinates; that shared arithmetic keeps hands on sleeves and boots on legs once the layers are
 * stacked. Each layer painter lays down its shapes, runs the outline pass, and adds details such
 * as eyes afterwards. A caller asks layersOf which layers a part has and paints them one by one
 * with paintLayer.
 */
#include "FigurePainter.h"

#include <cmath>

#include "WorldArtIds.h"

namespace velmar::worldart {

namespace {

using C = Canvas;
using Facing = FigurePainter::Facing;
using Layer = FigurePainter::Layer;
constexpr uint32_t kInk = C::rgb(30, 24, 22);
// Tinted layers are painted in greys: the tint multiplies them.
constexpr uint32_t kBase = C::rgb(222, 222, 222);
constexpr uint32_t kDark = C::rgb(170, 170, 170);
constexpr uint32_t kLight = C::rgb(250, 250, 250);

// Where the limbs are in a frame.
struct Pose {
  int bob = 0;       // the whole figure one pixel up while passing
  int liftLeft = 0;  // front and back views: a leg raised
  int liftRight = 0;
  int swing = 0;     // side view: legs and arm apart
};

// Frames 1 and 3 are opposite strides, 2 and 4 the upright moments between them; frame 0 and
// unknown numbers stand. In side view frame 1 puts the legs at x 33 and 26 instead of 29 and 30.
Pose poseOf(int frame) {
  Pose p;
  switch (frame) {
    case 1: p.liftLeft = 2; p.swing = 4; break;
    case 2: p.bob = 1; break;
    case 3: p.liftRight = 2; p.swing = -4; break;
    case 4: p.bob = 1; break;
    default: break;
  }
  return p;
}

bool isOf(int si, std::initializer_list<int> set) {
  for (int s : set) {
    if (s == si) return true;
  }
  return false;
}

// ---- skin: head, hands and face

void skin(C& c, Facing f, const Pose& p, int si) {
  // y grows downwards, so a bob of 1 is subtracted to raise the figure. The other painters must do
  // the same, or the layers would come apart.
  const int y = -p.bob;
  if (f == Facing::Right) {
    c.fillEllipse(32, 22 + y, 8.5f, 9, kBase);
    c.fillEllipse(30, 25 + y, 5, 5, kDark);
    c.fillEllipse(31, 21 + y, 7, 7, kBase);
    c.fillRect(30 + p.swing / 2, 43 + y, 5, 4, kBase);
  } else {
    c.fillEllipse(32, 22 + y, 9, 9, kBase);
    c.fillEllipse(30, 19 + y, 4, 3, kLight);
    // The hand opposite the raised leg drops a pixel. The sleeves in clothes() use the same test
    // and end at row 43, where the hands begin.
    c.fillRect(20, 43 + y + (p.liftRight ? 1 : 0), 4, 4, kBase);
    c.fillRect(40, 43 + y + (p.liftLeft ? 1 : 0), 4, 4, kBase);
  }
  c.outline(kInk);
  if (f == Facing::Down) {
    c.fillRect(28, 23 + y, 2, 3, kInk);
    c.fillRect(34, 23 + y, 2, 3, kInk);
    c.fillRect(30, 28 + y, 4, 1, C::rgb(140, 90, 90));
    if (si == outfit::shopPart(1, 2)) {
      c.set(26, 27 + y, C::rgb(230, 140, 140));
      c.set(37, 27 + y, C::rgb(230, 140, 140));
    }
  } else if (f == Facing::Right) {
    c.fillRect(36, 21 + y, 2, 3, kInk);
    // The nose replaces an outline pixel just outside the head, so it has to come after the
    // outline pass.
    c.set(40, 24 + y, kDark);
    c.fillRect(35, 28 + y, 3, 1, C::rgb(140, 90, 90));
  }
}

void beard(C& c, Facing f, const Pose& p) {
  const int y = -p.bob;
  if (f == Facing::Down) {
    c.fillEllipse(32, 29 + y, 7, 4, kBase);
    c.fillRect(30, 28 + y, 4, 1, kDark);
  } else if (f == Facing::Right) {
    c.fillEllipse(35, 28 + y, 4, 3.5f, kBase);
  } else {
    // Seen from behind there is no beard, and the layer stays fully clear.
    return;
  }
  c.outline(kInk);
}

// ---- hair and hats

void hair(C& c, Facing f, const Pose& p, int si) {
  const int y = -p.bob;
  const bool hat = si == outfit::kPedlarHat;
  if (hat) {
    c.fillEllipse(32, 16 + y, 14, 4, kDark);
    c.fillRect(24, 6 + y, 16, 10, kBase);
    c.fillRect(24, 6 + y, 16, 2, kLight);
    c.fillRect(24, 13 + y, 16, 2, kDark);
    c.outline(kInk);
    // A hat is the whole layer: no hair is painted with it, and it looks the same from each side.
    return;
  }
  if (f == Facing::Up) {
    c.fillEllipse(32, 21 + y, 10, 10, kBase);
  } else if (f == Facing::Right) {
    c.fillEllipse(31, 18 + y, 9, 6, kBase);
    c.fillEllipse(27, 23 + y, 5, 7, kBase);
  } else {
    c.fillEllipse(32, 18 + y, 10, 6, kBase);
    c.fillRect(23, 16 + y, 3, 8, kBase);
    c.fillRect(38, 16 + y, 3, 8, kBase);
  }
  if (si == outfit::shopPart(0, 1)) {  // long
    if (f == Facing::Right) {
      c.fillRect(23, 20 + y, 6, 16, kBase);
    } else {
      c.fillRect(22, 18 + y, 4, 18, kBase);
      c.fillRect(38, 18 + y, 4, 18, kBase);
      if (f == Facing::Up) c.fillRect(24, 22 + y, 16, 13, kBase);
    }
  } else if (si == outfit::shopPart(0, 2)) {  // spiky
    // Spikes are 3 wide and start 4 apart, with tops alternating between rows 9 and 11; the
    // outline pass inks the gaps left above the cap.
    for (int i = 0; i < 5; ++i) c.fillRect(24 + i * 4, 9 + y + (i % 2) * 2, 3, 5, kBase);
  } else if (si == outfit::kElderHair) {  // a bun
    c.fillEllipse(f == Facing::Right ? 27 : 32, 11 + y, 5, 4, kBase);
  }
  c.fillRect(27, 15 + y, 8, 1, kLight);
  c.outline(kInk);
  if (f != Facing::Up) {
    for (int x = 25; x < 40; x += 3) c.set(x, 19 + y, kDark);
  }
}

// ---- clothes

bool longSkirt(int si) { return isOf(si, {outfit::shopPart(2, 1), outfit::kElderDress}); }

void legs(C& c, Facing f, const Pose& p, uint32_t colour, int top, int bottom) {
  const int y = -p.bob;
  if (f == Facing::Right) {
    // The far leg is darker and painted first, so the near one covers it where they cross; with no
    // swing they overlap by four columns.
    c.fillRect(29 + p.swing, top + y, 5, bottom - top, C::shade(colour, 0.85f));
    c.fillRect(30 - p.swing, top + y, 5, bottom - top, colour);
  } else {
    // A raised leg is cut shorter at the foot, and trim() lifts its boot by the same amount.
    c.fillRect(26, top + y, 6, bottom - top - p.liftLeft, colour);
    c.fillRect(33, top + y, 6, bottom - top - p.liftRight, colour);
  }
}

void clothes(C& c, Facing f, const Pose& p, int si) {
  const int y = -p.bob;
  const bool side = f == Facing::Right;
  // trim() repeats these numbers so that belt and collar sit exactly on the coat; change them
  // together.
  const int left = side ? 26 : 24, width = side ? 13 : 17;
  if (longSkirt(si)) {
    for (int row = 30; row < 57; ++row) {
      // The skirt flares from row 42: at row 56 it is 4 wider on each side, 25 in all from the
      // front. Rows 36, 45 and 54 are dark folds.
      const int spread = row < 42 ? 0 : (row - 42) / 3;
      c.fillRect(left - spread, row + y, width + 2 * spread, 1, row % 9 == 0 ? kDark : kBase);
    }
  } else {
    const int hem = si == outfit::kPedlarCoat ? 52 : 48;
    // Legs go first, so that the coat is painted over them down to its hem.
    legs(c, f, p, kDark, 44, 56);
    c.fillRect(left, 30 + y, width, hem - 30, kBase);
    c.fillRect(left, hem - 2 + y, width, 2, kDark);
  }
  c.fillRect(left + 2, 31 + y, 3, 8, kLight);
  // Sleeves.
  if (side) {
    c.fillRect(30 + p.swing / 2, 31 + y, 5, 12, kDark);
  } else {
    c.fillRect(20, 31 + y + (p.liftRight ? 1 : 0), 4, 12, kDark);
    c.fillRect(41, 31 + y + (p.liftLeft ? 1 : 0), 4, 12, kDark);
  }
  if (si == outfit::shopPart(2, 2)) {  // mail: rows of rings
    for (int row = 33; row < 46; row += 3) {
      for (int x = left + 1; x < left + width - 1; x += 3) c.set(x + (row / 3) % 2, row + y, kDark);
    }
  }
  c.outline(kInk);
}

void trim(C& c, Facing f, const Pose& p, int si) {
  const int y = -p.bob;
  const bool side = f == Facing::Right;
  const int left = side ? 26 : 24, width = side ? 13 : 17;
  if (si >= outfit::shopPart(3, 0) && si < outfit::shopPart(3, 0) + outfit::kPerList) {
    // An extra part, never drawn on a figure: a short cape.
    c.fillRect(left, 30 + y, width, 14, kBase);
    c.outline(kInk);
    return;
  }
  // Boots.
  if (!longSkirt(si)) {
    if (side) {
      c.fillRect(29 + p.swing, 54 + y, 7, 4, kBase);
      c.fillRect(30 - p.swing, 54 + y, 7, 4, kDark);
    } else {
      c.fillRect(25, 54 + y - p.liftLeft, 7, 4, kBase);
      c.fillRect(33, 54 + y - p.liftRight, 7, 4, kBase);
    }
  } else {
    // A long skirt hides the legs, so the shoes stay put through the stride and only bob.
    c.fillRect(side ? 32 : 26, 56 + y, side ? 7 : 5, 3, kDark);
    if (!side) c.fillRect(34, 56 + y, 5, 3, kDark);
  }
  // Belt, collar, sash.
  c.fillRect(left, 41 + y, width, 3, kBase);
  if (!side) c.fillRect(30, 41 + y, 4, 3, kLight);
  c.fillRect(left + 3, 30 + y, width - 6, 2, kDark);
  if (si == outfit::shopPart(2, 2)) {  // shoulder plates
    c.fillEllipse(side ? 32 : 22, 32 + y, 4, 3, kLight);
    if (!side) c.fillEllipse(42, 32 + y, 4, 3, kLight);
  }
  if (si == outfit::kElderDress && f == Facing::Down) c.fillRect(27, 44 + y, 11, 12, kLight);
  if (si == outfit::kPedlarCoat) {
    // This piece covers the back from behind, sticks out behind the body in side view, and shows
    // as two strips from the front.
    if (f == Facing::Up) {
      c.fillRect(23, 29 + y, 19, 17, kBase);
      c.fillRect(23, 35 + y, 19, 2, kDark);
    } else if (side) {
      c.fillRect(18, 30 + y, 9, 15, kBase);
    } else {
      c.fillRect(26, 30 + y, 2, 12, kDark);
      c.fillRect(37, 30 + y, 2, 12, kDark);
    }
  }
  c.outline(kInk);
}

}  // namespace

std::vector<FigurePainter::Layer> FigurePainter::layersOf(int si) {
  if (isOf(si, {0, 1, 2, outfit::kElderHair, outfit::kPedlarHat})) return {Layer::Hair};
  if (si == outfit::shopPart(1, 1)) return {Layer::Skin, Layer::Beard};
  if (isOf(si, {3, 5})) return {Layer::Skin};
  if (si >= outfit::shopPart(3, 0) && si < outfit::shopPart(3, 0) + outfit::kPerList) return {Layer::Trim};
  // A number that matches none of the tests above is treated as a garment.
  return {Layer::Clothes, Layer::Trim};
}

// Each call starts from a clear canvas, so the outline pass follows the shapes of this layer
// alone.
Canvas FigurePainter::paintLayer(int si, Layer layer, Facing facing, int frame) {
  Canvas c(kTile, kTile);
  const Pose pose = poseOf(frame);
  switch (layer) {
    case Layer::Skin: skin(c, facing, pose, si); break;
    case Layer::Beard: beard(c, facing, pose); break;
    case Layer::Hair: hair(c, facing, pose, si); break;
    case Layer::Clothes: clothes(c, facing, pose, si); break;
    case Layer::Trim: trim(c, facing, pose, si); break;
  }
  return c;
}

Canvas FigurePainter::paintSheep(Facing facing, int frame) {
  Canvas c(kTile, kTile);
  const Pose p = poseOf(frame);
  const int y = -p.bob;
  const uint32_t wool = C::rgb(240, 238, 228), shadowWool = C::rgb(206, 202, 190), face = C::rgb(60, 56, 56);
  // The shadow ignores the bob and so stays on the ground. Its alpha of 70 is under the outline
  // pass's limit of 128, so it gets no border.
  c.fillEllipse(32, 56, 18, 4, C::rgb(0, 0, 0, 70));
  if (facing == Facing::Right) {
    for (int leg : {20, 26, 36, 42}) {
      // The two pairs of legs swing against each other at half the figure's reach: in frame 1 they
      // stand at 22, 28, 34 and 40.
      const int swing = (leg < 30 ? p.swing : -p.swing) / 2;
      c.fillRect(leg + swing, 44 + y, 4, 11, face);
    }
    c.fillEllipse(30, 36 + y, 17, 11, wool);
    for (int i = 0; i < 9; ++i) c.fillEllipse(16.0f + static_cast<float>(i) * 3.6f, 28 + y + (i % 2) * 2, 4, 3.5f, wool);
    c.fillEllipse(30, 41 + y, 14, 5, shadowWool);
    c.fillEllipse(47, 31 + y, 6, 5, face);
    c.fillEllipse(44, 26 + y, 3, 2, face);
    c.outline(kInk);
    c.set(49, 30 + y, C::rgb(250, 250, 250));
  } else {
    // Here a raised leg moves up whole, since the body painted next covers its top.
    for (int leg : {24, 36}) c.fillRect(leg, 44 + y - (leg < 30 ? p.liftLeft : p.liftRight), 5, 11, face);
    c.fillEllipse(32, 36 + y, 15, 13, wool);
    for (int i = 0; i < 7; ++i) c.fillEllipse(20.0f + static_cast<float>(i) * 4.0f, 26 + y + (i % 2) * 2, 4.5f, 4, wool);
    c.fillEllipse(32, 42 + y, 12, 5, shadowWool);
    if (facing == Facing::Down) {
      c.fillEllipse(32, 34 + y, 6, 7, face);
      c.fillEllipse(24, 30 + y, 4, 2, face);
      c.fillEllipse(40, 30 + y, 4, 2, face);
      c.fillEllipse(32, 28 + y, 5, 3, wool);
    } else {
      c.fillEllipse(32, 48 + y, 3, 3, shadowWool);
    }
    c.outline(kInk);
    if (facing == Facing::Down) {
      c.set(30, 34 + y, C::rgb(250, 250, 250));
      c.set(34, 34 + y, C::rgb(250, 250, 250));
    }
  }
  return c;
}

}  // namespace velmar::worldart
