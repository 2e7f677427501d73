#pragma once

#include <functional>
#include <memory>

#include "hud/touch/DirectionPadCode.h"

namespace fw {
class Actor;
class Drawable;
class Group;
class Image;
class Stage;
class Texture;
}  // namespace fw

namespace velmar {

class GameUiPort;

// The on-screen direction pad of the touch HUD: a face image over a hidden
// highlight, and a plain touch area on top that carries the pad listener.
// It exists only when the catalogue has the pad atlas.
class DirectionPad {
 public:
  static constexpr float kAlternativeAlpha = 0.72f;

  explicit DirectionPad(std::function<void(int)> consumer) : code_(std::move(consumer)) {}
  ~DirectionPad();
  DirectionPad(const DirectionPad&) = delete;
  DirectionPad& operator=(const DirectionPad&) = delete;

  // Once, and only when the atlas gives a face: the group is added to the
  // stage, when there is one. The listener reports to hud.
  void build(fw::Stage* stage, GameUiPort& hud, const std::shared_ptr<fw::Texture>& white);
  // Visible at (x, y), size x size, in front; the alternative style shows
  // the second face, translucent.
  void show(float x, float y, float size, bool alternative);
  void hide();
  // A point of the touch area (its own coordinates, y up).
  void update(float x, float y);
  void resetCode() { code_.reset(); }
  int lastCode() const { return code_.lastSent(); }

  bool exists() const { return group_ != nullptr; }
  fw::Group* group() const { return group_.get(); }
  fw::Image* face() const { return face_.get(); }
  fw::Image* highlight() const { return highlight_.get(); }
  fw::Actor* touchArea() const { return touchArea_.get(); }
  bool isAlternative() const { return alternative_; }

 private:
  DirectionPadCode code_;
  bool alternative_ = false;
  std::shared_ptr<fw::Group> group_;
  std::shared_ptr<fw::Image> highlight_;
  std::shared_ptr<fw::Image> face_;
  std::shared_ptr<fw::Drawable> faceDrawable_;
  std::shared_ptr<fw::Drawable> secondDrawable_;
  std::shared_ptr<fw::Actor> touchArea_;
};

}  // namespace velmar
