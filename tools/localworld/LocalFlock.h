#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace velmar::localworld {

// The sheep of the meadow. Each paces between the tile it was put on and the
// one east of it, a step with each of the player's; when the tile ahead is
// taken (by the player, a townsperson, another sheep or the ground itself)
// it waits there and tries again on the next turn.
class LocalFlock {
 public:
  struct Sheep {
    int id;
    int homeX;
    int y;
  };
  // Whether a sheep may not stand on the tile, other sheep aside: the flock
  // keeps its own members apart.
  using Taken = std::function<bool(int x, int y)>;

  static constexpr int kStepRight = 122;
  static constexpr int kStepLeft = 124;

  explicit LocalFlock(std::vector<Sheep> sheep);

  // One turn: the steps the sheep take, in flock order, as (creature id,
  // step opcode).
  std::vector<std::pair<int, int>> pace(const Taken& taken);
  // The id of the sheep on the tile, 0 for none.
  int sheepAt(int x, int y) const;

 private:
  struct Member {
    Sheep sheep;
    bool east = false;  // on the tile east of home
    int x() const { return sheep.homeX + (east ? 1 : 0); }
  };
  std::vector<Member> members_;
};

}  // namespace velmar::localworld
