#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmar::uiassets {

// How a shipped user-interface texture is drawn.
enum class Kind { Button, Panel, Frame, Bar, Flag, QuestSheet, IconSheet, Icon, SpriteBackdrop, Picture, Ring, Triangle };
// The pictogram on a button.
// The chat tabs carry one each: Speech (local), Envelope (private), Shield
// (guild), Globe (global), Swap (trade), Group (party).
enum class Mark {
  None, Circle, Lock, Check, LeftArrow, Cross, Gear, Plus, Eye, Dice, Bubble, Star, Coin, Bag, Lines, Slot,
  Speech, Envelope, Shield, Globe, Swap, Group
};

struct UiTextureSpec {
  const char* file;  // relative to the internal files
  int width;
  int height;
  Kind kind;
  Mark mark;
  std::array<int, 4> insets;  // nine-patch splits: left, right, top, bottom
  uint32_t colour;            // 0xRRGGBB
  bool active;                // the pressed or selected look
};

// Every texture the client loads from "pack1/": the 126 queued ones in
// queueing order, then the skill icons read directly.
const std::vector<UiTextureSpec>& uiTextureSpecs();

}  // namespace velmar::uiassets
