#pragma once

namespace velmar {

class ClientSettings;

// Sizes of HUD pieces the touch layout scales by; zero where a piece is
// missing.
struct TouchHudMeasures {
  // The packed counter bar; hasCounterBar false when there is none.
  bool hasCounterBar = false;
  float counterBarWidth = 0;
  float counterBarHeight = 0;
  // Texture widths of the status panel and creature bar backgrounds.
  float statusTextureWidth = 0;
  float creatureTextureWidth = 0;
  // Width of the status background image; 0 when there is no image.
  float statusImageWidth = 0;
  // The notch allowance and offset of the frame for this stage.
  float notchAllowance = 0;
  float notchOffset = 0;
};

// The quantities one touch layout pass places everything by, computed
// from the stage size and the settings alone (plus the measures above) so
// that the numbers can be checked without a stage.
struct TouchHudSymbols {
  bool landscape = false;
  float zoom = 1;        // z
  float tile = 0;        // ts
  float slotScale = 1;   // M in landscape, z in portrait
  float slot = 0;        // N: on-screen size of one slot
  float column = 0;      // O: three slots with their gaps
  // Landscape.
  float sidePanel = 0;   // P
  float rightX = 0;      // Q
  bool mirrored = false;
  float gridX = 0;       // gx
  float slotX = 0;       // sx
  float textScale = 1;   // u
  float panelScaleY = 1; // a (portrait: by)
  float panelScaleX = 1; // b (portrait: bx)
  float fontScale = 1;   // f
  // Portrait.
  float counterReserve = 0;  // e
  float minimapHeight = 0;   // mh
  float bottomHeight = 0;    // T
  float minimapY = 0;        // my
  float statusScale = 1;     // S, before any notch reduction
  float notchFactor = 1;     // what the notch multiplied bx, by and f by
  float creatureScale = 1;   // cs
  float creatureLeft = 0;    // L: the creature bar never starts left of it

  // Sets the zoom factor of settings for this stage as the pass does;
  // settings may be null (zoom 1, tile 32, not mirrored).
  static TouchHudSymbols compute(float width, float height, ClientSettings* settings,
                                 const TouchHudMeasures& measures = {});
  static TouchHudSymbols landscapeFor(float width, float height, ClientSettings* settings);
  static TouchHudSymbols portraitFor(float width, float height, ClientSettings* settings,
                                     const TouchHudMeasures& measures);

  static constexpr float kMissingTextureWidth = 165;
  // M: the landscape scale of slots and buttons for a zoom factor.
  static float landscapeSlotScale(float zoom);
};

}  // namespace velmar
