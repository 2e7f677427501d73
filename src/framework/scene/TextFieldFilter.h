#pragma once

#include <functional>

namespace fw {

class TextField;

// Asked before a character is typed or pasted into the field, with the
// field's text as it is at that moment; false drops the character.
class TextFieldFilter {
 public:
  using AcceptFn = std::function<bool(const TextField& field, char32_t character)>;

  TextFieldFilter() = default;
  explicit TextFieldFilter(AcceptFn accept) : accept_(std::move(accept)) {}
  virtual ~TextFieldFilter() = default;

  virtual bool acceptChar(const TextField& field, char32_t character) { return !accept_ || accept_(field, character); }

 private:
  AcceptFn accept_;
};

}  // namespace fw
