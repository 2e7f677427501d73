#pragma once

#include <functional>
#include <string>

namespace velmar {

// One entry of a MenuScreen: a label and what choosing it does.
class MenuEntry {
 public:
  MenuEntry(std::string label, std::function<void()> action) : label_(std::move(label)), action_(std::move(action)) {}
  virtual ~MenuEntry() = default;

  virtual const std::string& getLabel() const { return label_; }
  virtual const std::function<void()>& getAction() const { return action_; }

 private:
  std::string label_;
  std::function<void()> action_;
};

}  // namespace velmar
