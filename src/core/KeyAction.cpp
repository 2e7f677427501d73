/*
 * Holds the fixed table of names, labels and default keys behind the actions. An action is only an
 * enum value whose ordinal indexes the table, so the rows must follow the order of the enum
 * members, or an action would answer with another's name and key.
 */
#include "core/KeyAction.h"

#include "framework/core/Keys.h"

namespace velmar {

namespace {

struct Row {
  // Changing a name makes a binding stored under the old one fall back to the default key.
  std::string name;
  std::string label;
  int defaultKey;
};

// In member order.
const std::array<Row, KeyAction::kCount>& rows() {
  using fw::Keys;
  // A row too few would still compile and leave an empty name and key 0 at the end.
  static const std::array<Row, KeyAction::kCount> table{{
      {"CHAT", "Chat", Keys::ENTER},
      {"USE_SKILL_1", "Use Skill Attack", Keys::Q},
      {"USE_SKILL_2", "Use Skill Defense", Keys::E},
      {"OPEN_MINIMAP", "Minimap", Keys::M},
      {"OPEN_CHARACTER_INFO", "Character Info", Keys::C},
      {"OPEN_QUESTS", "Quest Log", Keys::L},
      {"USE_INV_1", "Inv Slot 1", Keys::NUM_1},
      {"USE_INV_2", "Inv Slot 2", Keys::NUM_2},
      {"USE_INV_3", "Inv Slot 3", Keys::NUM_3},
      {"USE_INV_4", "Inv Slot 4", Keys::NUM_4},
      {"USE_INV_5", "Inv Slot 5", Keys::NUM_5},
      {"USE_INV_6", "Inv Slot 6", Keys::NUM_6},
      {"USE_INV_7", "Inv Slot 7", Keys::NUM_7},
      {"USE_INV_8", "Inv Slot 8", Keys::NUM_8},
      {"USE_INV_9", "Inv Slot 9", Keys::NUM_9},
  }};
  return table;
}

}  // namespace

const std::array<KeyAction, KeyAction::kCount>& KeyAction::values() {
  // Here a member too few does not compile, as KeyAction has no default constructor.
  static const std::array<KeyAction, kCount> all{
      CHAT, USE_SKILL_1, USE_SKILL_2, OPEN_MINIMAP, OPEN_CHARACTER_INFO, OPEN_QUESTS, USE_INV_1, USE_INV_2,
      USE_INV_3, USE_INV_4, USE_INV_5, USE_INV_6, USE_INV_7, USE_INV_8, USE_INV_9,
  };
  return all;
}

const std::string& KeyAction::name() const { return rows()[ordinal()].name; }
const std::string& KeyAction::getLabel() const { return rows()[ordinal()].label; }
int KeyAction::getDefaultKey() const { return rows()[ordinal()].defaultKey; }

}  // namespace velmar
