#pragma once

namespace fw {
class Stage;
}

namespace velmar {

// A screen that lets other parts of the client reach its stage, for
// example to show a message from the game server as a popup on it.
class StageScreen {
 public:
  virtual ~StageScreen() = default;
  virtual fw::Stage& getStage() = 0;
};

}  // namespace velmar
