#pragma once

#include <array>
#include <compare>
#include <string>

namespace velmar {

// A game action a keyboard player can rebind, with its display label and
// default key. The member names are the keys under which bindings are stored.
class KeyAction {
 public:
  enum Member {
    CHAT,
    USE_SKILL_1,
    USE_SKILL_2,
    OPEN_MINIMAP,
    OPEN_CHARACTER_INFO,
    OPEN_QUESTS,
    USE_INV_1,
    USE_INV_2,
    USE_INV_3,
    USE_INV_4,
    USE_INV_5,
    USE_INV_6,
    USE_INV_7,
    USE_INV_8,
    USE_INV_9,
  };
  static constexpr size_t kCount = 15;

  constexpr KeyAction(Member member) : member_(member) {}  // NOLINT: members convert like enum values

  // Every action, in member order.
  static const std::array<KeyAction, kCount>& values();

  Member member() const { return member_; }
  size_t ordinal() const { return static_cast<size_t>(member_); }
  // "CHAT", "USE_SKILL_1", ...
  const std::string& name() const;
  // "Chat", "Use Skill Attack", ...
  const std::string& getLabel() const;
  int getDefaultKey() const;

  friend bool operator==(KeyAction a, KeyAction b) { return a.member_ == b.member_; }
  friend auto operator<=>(KeyAction a, KeyAction b) { return a.member_ <=> b.member_; }

 private:
  Member member_;
};

}  // namespace velmar
