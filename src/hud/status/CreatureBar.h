#pragma once

#include <memory>
#include <string>

namespace fw {
class Group;
class Image;
class Label;
class Stage;
class Texture;
}  // namespace fw

namespace velmar {

// The health of the creature last hit, over its name, shown for 5 seconds
// after the last report. The touch layout may stretch the backdrop so a
// long name fits; the desktop layout keeps it at the texture's size.
class CreatureBar {
 public:
  static constexpr float kShowSeconds = 5;
  static constexpr float kFillX = 30;
  static constexpr float kFillY = 12;
  static constexpr float kLabelWidthShare = 0.6727273f;
  static constexpr float kLabelLeftShare = 0.16363636f;

  // Adds the hidden group to the stage.
  explicit CreatureBar(fw::Stage& stage);

  // Shows the name and the health fraction (clamped to 0..1) and restarts
  // the 5 seconds.
  void show(const std::string& name, float fraction);
  void hide();

  // Desktop: the group's lower-left corner; the fill at its usual place.
  void place(float x, float y);
  void layoutLabel(float width, float labelY);
  void fitLabel();
  // The touch layout's placement: applied by layoutStretched.
  struct Placement {
    float maxStretch = 1;
    float frameHeight = 0;
    float rightAnchor = -1;  // none below 0
    float scale = 1;
  };
  void setPlacement(const Placement& placement);
  void layoutStretched();

  // How much wider than its texture the backdrop is drawn so a name of
  // that preferred width fits: within 1..max(1, maxStretch).
  static float stretchFor(float labelPrefWidth, float backdropWidth, float maxStretch);
  // The font scale that fits a label of that preferred width into width.
  static float fitScale(float width, float prefWidth);

  // Sizes of the textures as loaded; 0 without them.
  float fillTextureHeight() const { return fillHeight_; }
  float backdropTextureWidth() const { return backdropWidth_; }

  fw::Group* group() const { return group_.get(); }
  fw::Image* backdrop() const { return backdrop_.get(); }
  fw::Image* fill() const { return fill_.get(); }
  fw::Label* name() const { return name_.get(); }

 private:
  std::shared_ptr<fw::Texture> fillTexture_;
  float fillWidth_ = 0;
  float fillHeight_ = 0;
  float backdropWidth_ = 0;
  float backdropHeight_ = 0;
  bool placementSet_ = false;
  Placement placement_;
  std::shared_ptr<fw::Group> group_;
  std::shared_ptr<fw::Image> backdrop_;
  std::shared_ptr<fw::Image> fill_;
  std::shared_ptr<fw::Label> name_;
};

}  // namespace velmar
