/*
 * Keeps three containers in step: creatures by id, ids by folded name, and each id's place in that
 * name index. Adding and removing go through unindex, so a name without ids leaves too. A name
 * lookup goes from folded name to id to creature.
 */
#include "world/CreatureList.h"

#include "core/NameCase.h"
#include "world/Creature.h"

namespace velmar {

void CreatureList::insertOrAssign(int id, std::shared_ptr<Creature> creature) {
  // Must run before entryOf_ is overwritten, or the old name would keep the id. A null creature is
  // stored by id but not indexed.
  unindex(id);
  if (creature) {
    auto entry = idsByName_.try_emplace(NameCase::fold(creature->getName())).first;
    entry->second.insert(id);
    entryOf_.insert_or_assign(id, entry);
  }
  byId_.insert_or_assign(id, std::move(creature));
}

std::shared_ptr<Creature> CreatureList::erase(int id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  std::shared_ptr<Creature> left = std::move(it->second);
  byId_.erase(it);
  unindex(id);
  return left;
}

void CreatureList::clear() {
  byId_.clear();
  idsByName_.clear();
  entryOf_.clear();
}

void CreatureList::unindex(int id) {
  auto it = entryOf_.find(id);
  if (it == entryOf_.end()) return;
  // Map iterators survive changes to other entries, so the stored one needs no search.
  NameIndex::iterator entry = it->second;
  entry->second.erase(id);
  if (entry->second.empty()) idsByName_.erase(entry);
  entryOf_.erase(it);
}

const Creature* CreatureList::findByName(std::string_view name) const {
  return findByFoldedName(NameCase::fold(name));
}

const Creature* CreatureList::findByFoldedName(std::string_view foldedName) const {
  auto entry = idsByName_.find(foldedName);
  if (entry == idsByName_.end() || entry->second.empty()) return nullptr;
  // The set is ordered: ids 7 and 3 under one name give 3.
  auto it = byId_.find(*entry->second.begin());
  return it == byId_.end() ? nullptr : it->second.get();
}

}  // namespace velmar
