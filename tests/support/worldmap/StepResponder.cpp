/*
 * Plays the walking half of a game server for tests, from a tile map and one player position. A
 * step request comes in as a frame, is tried against the walkable predicate, and goes back as
 * either a shift with the newly visible strip or the unchanged position. The player position, the
 * encoder and the step log are shared state, so the public calls take the mutex while the private
 * helpers expect it to be held already. Window and shift messages go through the same encoder, so
 * they must reach the client in the order they were built.
 */
#include "worldmap/StepResponder.h"

#include <chrono>

#include "mapgen/ServerMessages.h"

namespace velmar::test {

namespace {

// Direction code to (dx, dy); the shift opcode is the code + 1.
void stepDelta(int direction, int32_t& dx, int32_t& dy) {
  // 100 is up, 101 right, 102 down, 103 left, with y growing downwards. Another code leaves both
  // deltas at 0, which answerStep treats as a refusal.
  dx = direction == 101 ? 1 : direction == 103 ? -1 : 0;
  dy = direction == 100 ? -1 : direction == 102 ? 1 : 0;
}

}  // namespace

StepResponder::StepResponder(const mapgen::GeneratedDictionary& dictionary, Tiles tiles, Walkable walkable,
                             TilePosition player, int viewWidth, int viewHeight)
    : tiles_(std::move(tiles)),
      walkable_(std::move(walkable)),
      width_(viewWidth),
      height_(viewHeight),
      encoder_(dictionary),
      player_(player) {}

StepResponder::StepResponder(const mapgen::GeneratedDictionary& dictionary, const AsciiWorld& world,
                             TilePosition player, int viewWidth, int viewHeight)
    : StepResponder(
          dictionary, world.tileIds(),
          [tiles = world.tiles, flags = world.flags, monsters = MonsterTiles(world)](const TilePosition& p) {
            // One opening sprite outweighs every blocking one on the tile, whatever their order.
            // Sprites without known flags count neither way.
            auto found = tiles.find(p);
            if (found == tiles.end() || monsters.isMonsterOn(p)) return false;
            bool opens = false;
            bool blocks = false;
            for (int32_t id : found->second.getTileIds()) {
              std::optional<SpriteFlags> f = flags.flagsOf(id);
              if (!f) continue;
              opens = opens || f->sh || f->fo;
              blocks = blocks || f->up;
            }
            return opens || !blocks;
          },
          player, viewWidth, viewHeight) {}

// A position without a tile yields an empty list, not a skipped cell, so windows and strips keep
// their full length.
std::vector<int> StepResponder::idsAt(int32_t x, int32_t y) const {
  auto found = tiles_.find(TilePosition(x, y, player_.getFloor()));
  return found == tiles_.end() ? std::vector<int>{} : found->second;
}

std::vector<uint8_t> StepResponder::positionMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return positionBytes();
}

// Takes no lock itself: answerStep calls it with the mutex held, and locking a std::mutex twice on
// one thread is undefined.
std::vector<uint8_t> StepResponder::positionBytes() const {
  return mapgen::MessageBytes().u8(105).u16(player_.getX()).u16(player_.getY()).u8(player_.getFloor()).data();
}

std::vector<uint8_t> StepResponder::windowMessage() {
  std::lock_guard<std::mutex> lock(mutex_);
  // With a 29 by 21 view and the player at (100, 100) the window starts at (86, 90) and ends at
  // (114, 110).
  int32_t minX = player_.getX() - width_ / 2;
  int32_t minY = player_.getY() - height_ / 2;
  std::vector<std::vector<int>> cells;
  cells.reserve(static_cast<size_t>(width_ * height_));
  for (int row = 0; row < height_; ++row) {
    for (int col = 0; col < width_; ++col) cells.push_back(idsAt(minX + col, minY + row));
  }
  return mapgen::MessageBytes().u8(100).bytes(encoder_.window(cells)).data();
}

// The cells that enter the view after the player moved (player_ is already
// the new position), in the order the client reads them.
std::vector<std::vector<int>> StepResponder::stripAfterShift(int direction) const {
  int32_t minX = player_.getX() - width_ / 2;
  int32_t minY = player_.getY() - height_ / 2;
  std::vector<std::vector<int>> strip;
  bool row = direction == 100 || direction == 102;
  int count = row ? width_ : height_;
  for (int i = 0; i < count; ++i) {
    // After a step right to (101, 100) in a 29 by 21 view, x stays at 87 + 28 = 115 while y runs
    // from 90 to 110: 21 cells.
    int32_t x = row ? minX + i : (direction == 101 ? minX + width_ - 1 : minX);
    int32_t y = row ? (direction == 100 ? minY : minY + height_ - 1) : minY + i;
    strip.push_back(idsAt(x, y));
  }
  return strip;
}

std::vector<uint8_t> StepResponder::answerStep(int direction) {
  std::vector<uint8_t> message;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(direction);
    int32_t dx = 0;
    int32_t dy = 0;
    stepDelta(direction, dx, dy);
    TilePosition next(player_.getX() + dx, player_.getY() + dy, player_.getFloor());
    // The predicate runs under the mutex, so it must not call back into this object.
    if ((dx == 0 && dy == 0) || !walkable_(next)) {
      ++refused_;
      message = positionBytes();
    } else {
      // The position moves first because the strip is cut from the view around the new tile.
      player_ = next;
      message = mapgen::MessageBytes().u8(direction + 1).bytes(encoder_.tiles(stripAfterShift(direction))).data();
    }
  }
  changed_.notify_all();
  return message;
}

void StepResponder::onFrame(FakeGameConnection& connection, const ClientFrame& frame) {
  int opcode = frame.opcode();
  if (opcode < 100 || opcode > 103 || frame.payload.size() != 1) return;
  connection.send(answerStep(opcode));
}

TilePosition StepResponder::player() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return player_;
}

std::vector<int> StepResponder::steps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return steps_;
}

size_t StepResponder::refusedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refused_;
}

bool StepResponder::waitForSteps(size_t count, int timeoutMs) const {
  // Counts all steps since construction, refused ones included, and returns false on timeout. The
  // wake-up comes before onFrame sends the answer, so the client may not have it yet.
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return steps_.size() >= count; });
}

}  // namespace velmar::test
