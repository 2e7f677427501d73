#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "FakeGameConnection.h"
#include "core/TilePosition.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "worldmap/AsciiMap.h"

namespace velmar::test {

// The game server's side of walking: it keeps a map and the player's
// position, answers a step request (100..103) with the map shift
// (101..104) and the coded strip entering the view, or with the position
// message 105 when the step is blocked. One encoder per connection, so the
// coded parts stay in step with the client's ranking.
//
//   StepResponder steps(dictionary, StepResponder::fromWorld(world), world.at('@'));
//   connection->send(steps.positionMessage());
//   connection->send(steps.windowMessage());
//   FakeGameServerOptions{.onFrame = steps.script()}   // or steps.onFrame(c, f)
class StepResponder {
 public:
  using Tiles = std::map<TilePosition, std::vector<int>>;
  using Walkable = std::function<bool(const TilePosition&)>;

  StepResponder(const mapgen::GeneratedDictionary& dictionary, Tiles tiles, Walkable walkable, TilePosition player,
                int viewWidth = 29, int viewHeight = 21);
  // The map's tiles; a step may enter a tile that exists, has no wall
  // sprite unless a usable or fo sprite opens it, and holds no monster.
  StepResponder(const mapgen::GeneratedDictionary& dictionary, const AsciiWorld& world, TilePosition player,
                int viewWidth = 29, int viewHeight = 21);

  // 105: the player's position.
  std::vector<uint8_t> positionMessage() const;
  // 100: the whole view window around the player (the ranking starts anew).
  std::vector<uint8_t> windowMessage();
  // The answer to one step request: a shift with its strip, or 105.
  std::vector<uint8_t> answerStep(int direction);

  // Answers every step frame on the connection (a FrameScript).
  void onFrame(FakeGameConnection& connection, const ClientFrame& frame);
  FrameScript script() {
    return [this](FakeGameConnection& connection, const ClientFrame& frame) { onFrame(connection, frame); };
  }

  TilePosition player() const;
  // Step codes received, in order; refused ones included.
  std::vector<int> steps() const;
  size_t refusedCount() const;
  bool waitForSteps(size_t count, int timeoutMs = 3000) const;

 private:
  std::vector<std::vector<int>> stripAfterShift(int direction) const;
  std::vector<int> idsAt(int32_t x, int32_t y) const;
  std::vector<uint8_t> positionBytes() const;  // mutex_ held

  Tiles tiles_;
  Walkable walkable_;
  int width_;
  int height_;
  mapgen::MapStreamEncoder encoder_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  TilePosition player_;
  std::vector<int> steps_;
  size_t refused_ = 0;
};

}  // namespace velmar::test
