#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmar {

class Creature;

// The creatures of the world by id, ordered by id (drawing and lookups that
// break ties go in id order), with an index of their case-folded names: the
// creature a chat speaker names is found in the time of folding that one
// name, however many creatures there are and however long their names.
// Render thread only, like the world state that holds it.
class CreatureList {
 public:
  using Map = std::map<int, std::shared_ptr<Creature>>;
  using const_iterator = Map::const_iterator;

  const_iterator begin() const { return byId_.begin(); }
  const_iterator end() const { return byId_.end(); }
  const_iterator find(int id) const { return byId_.find(id); }
  // Throws std::out_of_range for an unknown id.
  const std::shared_ptr<Creature>& at(int id) const { return byId_.at(id); }
  size_t size() const { return byId_.size(); }
  bool empty() const { return byId_.empty(); }

  // Replaces any creature with that id; the old one's name leaves the index.
  void insertOrAssign(int id, std::shared_ptr<Creature> creature);
  // The creature that had the id, or null.
  std::shared_ptr<Creature> erase(int id);
  void clear();

  // The creature of lowest id whose name equals the name in any letter
  // case, or null.
  const Creature* findByName(std::string_view name) const;
  // The same for a name already case-folded (NameCase::fold).
  const Creature* findByFoldedName(std::string_view foldedName) const;
  // How many distinct folded names the index holds (inspection and tests).
  size_t indexedNames() const { return idsByName_.size(); }

 private:
  using NameIndex = std::map<std::string, std::set<int>, std::less<>>;

  void unindex(int id);

  Map byId_;
  NameIndex idsByName_;
  // Each creature's entry in the index, so leaving needs no second fold.
  std::unordered_map<int, NameIndex::iterator> entryOf_;
};

}  // namespace velmar
