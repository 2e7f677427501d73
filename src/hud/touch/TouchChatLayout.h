#pragma once

namespace velmar {

class ChatPanel;
struct TouchHudSymbols;

// Where the touch HUD puts the open chat bar: beside the side panels in
// landscape, above the bottom panel in portrait; the tab column scaled like
// the slots, the input stack scaled up for a finger.
class TouchChatLayout {
 public:
  struct Geometry {
    float x = 0, y = 0;
    float width = 0;             // Wc
    float historyHeight = 0;     // Hb
    float inputHeight = 0;       // hi
    float tabScale = 1;          // t
    float tabExtraWidth = 0;
    float inputScale = 1;        // q
    float minRecipientWidth = 0;
    float left = 0;              // xh: left edge of history and input
    float tile = 0;              // ts

    // hw: width of the history and the input.
    float contentWidth() const { return width - left - 2; }
  };

  static Geometry landscape(const TouchHudSymbols& symbols, float width, float height);
  static Geometry portrait(const TouchHudSymbols& symbols, float width);

  // Places the bar, background, tab column, input stack, recipient box and
  // history pane; the rows are wrapped again by the caller.
  static void apply(ChatPanel& chat, const Geometry& geometry);
};

}  // namespace velmar
