/*
 * Moves each sheep back and forth between two tiles, with one flag per sheep holding its place.
 */
#include "LocalFlock.h"

namespace velmar::localworld {

LocalFlock::LocalFlock(std::vector<Sheep> sheep) {
  members_.reserve(sheep.size());
  for (const Sheep& s : sheep) members_.push_back({s, false});
}

std::vector<std::pair<int, int>> LocalFlock::pace(const Taken& taken) {
  std::vector<std::pair<int, int>> steps;
  for (Member& m : members_) {
    const int targetX = m.east ? m.sheep.homeX : m.sheep.homeX + 1;
    if (taken(targetX, m.sheep.y) || sheepAt(targetX, m.sheep.y) != 0) continue;
    steps.emplace_back(m.sheep.id, m.east ? kStepLeft : kStepRight);
    // Flipped at once, so sheep later in the same turn are tested against the new position: one
    // with homeX 97 now counts at 98 and leaves 97 free.
    m.east = !m.east;
  }
  return steps;
}

int LocalFlock::sheepAt(int x, int y) const {
  for (const Member& m : members_) {
    if (m.x() == x && m.sheep.y == y) return m.sheep.id;
  }
  return 0;
}

}  // namespace velmar::localworld
