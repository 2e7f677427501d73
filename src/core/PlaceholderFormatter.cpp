#include "core/PlaceholderFormatter.h"

namespace velmar {

std::string PlaceholderFormatter::fillNumbers(std::string_view text, const std::vector<int64_t>& numbers) {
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
    if (d == 'd') {
      if (next < numbers.size()) {
        out += std::to_string(numbers[next++]);
      } else {
        out.append("%d");
      }
      i += 2;
      continue;
    }
    // "%N$d": one to two digits, then "$d".
    size_t j = i + 1;
    size_t position = 0;
    while (j < text.size() && j - i <= 2 && text[j] >= '0' && text[j] <= '9') {
      position = position * 10 + static_cast<size_t>(text[j] - '0');
      ++j;
    }
    if (j > i + 1 && j + 1 < text.size() && text[j] == '$' && text[j + 1] == 'd') {
      if (position >= 1 && position <= numbers.size()) {
        out += std::to_string(numbers[position - 1]);
      } else {
        out.append(text.substr(i, j + 2 - i));
      }
      i = j + 2;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace velmar
