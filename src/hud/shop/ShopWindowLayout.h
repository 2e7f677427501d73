#pragma once

namespace velmar {

// Where the shop window and its parts stand on a stage of a x b: a pure
// function of the stage, the platform, the tile and zoom and the title's
// width. Coordinates inside the window unless named otherwise.
struct ShopWindowLayout {
  struct Inputs {
    float stageWidth = 0, stageHeight = 0;
    bool touch = false;
    float tile = 64;
    float zoom = 1.4f;
    float titleWidth = 0;
  };

  float cell = 0, header = 0, margin = 0, button = 0, scrollBar = 0;
  int visibleRows = 0;
  float x = 0, y = 0, width = 0, height = 0;  // the window on the stage
  float headerX = 0, headerY = 0, headerWidth = 0;
  float closeX = 0, closeY = 0;
  float titleX = 0, titleWidth = 0;
  float previousX = 0, nextX = 0, pageY = 0, pageWidth = 0;
  float paneX = 0, paneY = 0, paneWidth = 0, paneHeight = 0;
  bool compact = false;

  static ShopWindowLayout compute(const Inputs& in);
};

}  // namespace velmar
