#pragma once

#include <string_view>
#include <vector>

namespace fw {

class Button;

// Keeps between a minimum and a maximum of its buttons checked. Checking a
// button beyond the maximum unchecks the one checked last (or, with
// uncheck-last off, is refused); unchecking below the minimum is refused.
// Holds its buttons without owning them; a destroyed button leaves it.
class ButtonGroup {
 public:
  ButtonGroup() = default;
  ~ButtonGroup();
  ButtonGroup(const ButtonGroup&) = delete;
  ButtonGroup& operator=(const ButtonGroup&) = delete;

  // Checks the button when the group needs one more checked.
  void add(Button& button);
  void remove(Button& button);
  void clear();
  const std::vector<Button*>& getButtons() const { return buttons_; }

  // Checks the first text button whose text equals the given one.
  void setChecked(std::string_view text);
  // The first checked button, or null; its index, or -1.
  Button* getChecked() const;
  int getCheckedIndex() const;
  const std::vector<Button*>& getAllChecked() const { return checked_; }
  void uncheckAll();

  void setMinCheckCount(int count) { minCheckCount_ = count; }
  int getMinCheckCount() const { return minCheckCount_; }
  // -1: no maximum.
  void setMaxCheckCount(int count) { maxCheckCount_ = count; }
  int getMaxCheckCount() const { return maxCheckCount_; }
  void setUncheckLast(bool uncheckLast) { uncheckLast_ = uncheckLast; }

  // Asked by a button before its checked state changes; records the change
  // when allowed.
  bool canCheck(Button& button, bool newState);
  // The button's change to refusedState was cancelled after canCheck.
  void revert(Button& button, bool refusedState);

 private:
  std::vector<Button*> buttons_;
  std::vector<Button*> checked_;
  Button* lastChecked_ = nullptr;
  int minCheckCount_ = 1;
  int maxCheckCount_ = 1;
  bool uncheckLast_ = true;
};

}  // namespace fw
