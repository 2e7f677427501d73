#pragma once

namespace velmar {

// The sizes of a MenuScreen, which follow the orientation of its stage.
struct MenuScreenLayout {
  bool portrait = false;
  float fontScale = 1;
  float headerHeight = 36;
  float toggleRowHeight = 40;
  float bottomButtonHeight = 36;
  float sliderWidth = 100;
  float sliderHeight = 32;
  float knobSize = 20;

  // Portrait when the stage is taller than wide.
  static MenuScreenLayout forStage(float worldWidth, float worldHeight);
  static MenuScreenLayout forOrientation(bool portrait);

  struct PanelBounds {
    float x, y, width, height;
  };
  // Where the panel rests on a stage of that size.
  static PanelBounds panelBounds(float worldWidth, float worldHeight);
};

}  // namespace velmar
