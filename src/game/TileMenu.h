#pragma once

#include <functional>
#include <memory>

#include "core/TilePosition.h"

namespace fw {
class Group;
class Image;
class Stage;
}  // namespace fw

namespace velmar {

class Creature;

// The row of icon buttons over a tapped tile (take, go, look, talk) and
// the frame around the tile; both fade in and out in 0.2 s. Each button
// runs its action, then closes the menu. Render thread.
class TileMenu {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kGap = 4;

  struct Actions {
    std::function<void(const TilePosition&)> take;
    std::function<void(const TilePosition&)> go;
    std::function<void(const TilePosition&)> look;
    std::function<void(int creatureId)> talk;
  };

  TileMenu(fw::Stage& stage, Actions actions) : stage_(stage), actions_(std::move(actions)) {}

  // talkTo: another player standing on the tile, or none.
  void open(const TilePosition& tile, bool reachable, bool hasItem, bool known, const Creature* talkTo,
            float stageX, float stageY, float tileSize);
  void close();
  bool isOpen() const { return group_ != nullptr; }
  fw::Group* group() const { return group_.get(); }
  fw::Image* highlight() const { return highlight_.get(); }

 private:
  fw::Stage& stage_;
  Actions actions_;
  std::shared_ptr<fw::Group> group_;
  std::shared_ptr<fw::Image> highlight_;
};

}  // namespace velmar
