#include "core/PlaceholderFormatter.h"

namespace velmar {
namespace {

using Value = PlaceholderFormatter::Value;

// Appends the value for a placeholder of the given kind; false when the
// value does not fit it.
bool appendValue(std::string& out, const Value& value, char kind) {
  if (const auto* number = std::get_if<int64_t>(&value)) {
    out += std::to_string(*number);
    return true;
  }
  if (kind != 's') return false;
  out += std::get<std::string>(value);
  return true;
}

std::string fillPlaceholders(std::string_view text, const std::vector<Value>& values, bool withTexts) {
  auto isKind = [withTexts](char k) { return k == 'd' || (withTexts && k == 's'); };
  std::string out;
  out.reserve(text.size() + 16);
  size_t next = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '%' || i + 1 >= text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    char d = text[i + 1];
    if (d == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    if (isKind(d)) {
      // An ordinary placeholder uses up its value even when it does not fit.
      if (next >= values.size() || !appendValue(out, values[next], d)) out.append(text.substr(i, 2));
      ++next;
      i += 2;
      continue;
    }
    // "%N$d" / "%N$s": one to two digits, then "$" and the kind.
    size_t j = i + 1;
    size_t position = 0;
    while (j < text.size() && j - i <= 2 && text[j] >= '0' && text[j] <= '9') {
      position = position * 10 + static_cast<size_t>(text[j] - '0');
      ++j;
    }
    if (j > i + 1 && j + 1 < text.size() && text[j] == '$' && isKind(text[j + 1])) {
      bool filled = position >= 1 && position <= values.size() && appendValue(out, values[position - 1], text[j + 1]);
      if (!filled) out.append(text.substr(i, j + 2 - i));
      i = j + 2;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

std::string PlaceholderFormatter::fillNumbers(std::string_view text, const std::vector<int64_t>& numbers) {
  return fillPlaceholders(text, std::vector<Value>(numbers.begin(), numbers.end()), false);
}

std::string PlaceholderFormatter::fill(std::string_view text, const std::vector<Value>& values) {
  return fillPlaceholders(text, values, true);
}

}  // namespace velmar
