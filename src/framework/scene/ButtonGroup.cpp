/*
 * Enforces how many buttons may be checked at once. A button calls canCheck() before it changes,
 * which updates checked_ and lastChecked_ in advance, and calls revert() if a listener then
 * cancels. Unchecking another button goes through that button's own setChecked(), so canCheck()
 * can be re-entered while it runs.
 */
#include "framework/scene/ButtonGroup.h"

#include <algorithm>

#include "framework/scene/Button.h"
#include "framework/scene/TextButton.h"

namespace fw {

ButtonGroup::~ButtonGroup() { clear(); }

void ButtonGroup::add(Button& button) {
  if (button.group_ == this) return;
  if (button.group_) button.group_->remove(button);
  bool shouldCheck = button.isChecked() || static_cast<int>(buttons_.size()) < minCheckCount_;
  // Cleared so that setChecked() below sees a change and registers the button through canCheck().
  // With a minimum of 1, the first button added gets checked (0 < 1), the second only if it came
  // in checked.
  button.checked_ = false;
  button.group_ = this;
  buttons_.push_back(&button);
  button.setChecked(shouldCheck);
}

void ButtonGroup::remove(Button& button) {
  if (button.group_ != this) return;
  button.group_ = nullptr;
  std::erase(buttons_, &button);
  std::erase(checked_, &button);
  if (lastChecked_ == &button) lastChecked_ = nullptr;
}

void ButtonGroup::clear() {
  for (Button* button : buttons_) button->group_ = nullptr;
  buttons_.clear();
  checked_.clear();
  lastChecked_ = nullptr;
}

void ButtonGroup::setChecked(std::string_view text) {
  for (Button* button : buttons_) {
    auto* textButton = dynamic_cast<TextButton*>(button);
    if (textButton && textButton->getText() == text) {
      button->setChecked(true);
      return;
    }
  }
}

Button* ButtonGroup::getChecked() const { return checked_.empty() ? nullptr : checked_.front(); }

int ButtonGroup::getCheckedIndex() const {
  Button* checked = getChecked();
  if (!checked) return -1;
  return static_cast<int>(std::find(buttons_.begin(), buttons_.end(), checked) - buttons_.begin());
}

void ButtonGroup::uncheckAll() {
  int old = minCheckCount_;
  minCheckCount_ = 0;
  // A copy, since change listeners run inside the loop and may add or remove buttons. The minimum
  // is 0 meanwhile, or the last unchecks would be refused.
  std::vector<Button*> buttons = buttons_;
  for (Button* button : buttons) button->setChecked(false);
  minCheckCount_ = old;
}

bool ButtonGroup::canCheck(Button& button, bool newState) {
  if (button.isChecked() == newState) return false;
  if (!newState) {
    if (static_cast<int>(checked_.size()) <= minCheckCount_) return false;
    std::erase(checked_, &button);
    if (lastChecked_ == &button) lastChecked_ = checked_.empty() ? nullptr : checked_.back();
    return true;
  }
  if (maxCheckCount_ != -1 && static_cast<int>(checked_.size()) >= maxCheckCount_) {
    if (!uncheckLast_ || !lastChecked_) return false;
    int old = minCheckCount_;
    // Lets the old button go first: with minimum and maximum both 1, checking B while A is checked
    // unchecks A, then records B.
    minCheckCount_ = 0;
    lastChecked_->setChecked(false);
    minCheckCount_ = old;
    // A change listener may have refused the uncheck.
    if (maxCheckCount_ != -1 && static_cast<int>(checked_.size()) >= maxCheckCount_) return false;
  }
  checked_.push_back(&button);
  lastChecked_ = &button;
  return true;
}

void ButtonGroup::revert(Button& button, bool refusedState) {
  if (refusedState) {
    // canCheck() had already listed the button, so a refused check takes it out again.
    std::erase(checked_, &button);
    lastChecked_ = checked_.empty() ? nullptr : checked_.back();
  } else if (std::find(checked_.begin(), checked_.end(), &button) == checked_.end()) {
    checked_.push_back(&button);
  }
}

}  // namespace fw
