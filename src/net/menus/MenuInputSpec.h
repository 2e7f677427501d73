#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

// A menu's text input, or only a pair of confirm buttons (hasField false).
struct MenuInputSpec {
  std::optional<std::string> label;
  int inputTag = 0;
  int maxLength = 0;  // applied only when above 0
  bool password = false;
  bool multiLine = false;
  std::optional<std::string> defaultText;
  std::function<void()> onSubmit;
  std::string submitText = "Ok";
  std::optional<std::string> cancelText;
  std::function<void()> onCancel;
  bool hasField = true;
};

}  // namespace velmar
