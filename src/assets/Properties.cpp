/*
 * Turns the text of a properties file into a sorted key/value map and back. Reading goes through
 * logicalLines, which works on raw bytes, then parse, which finds the key and value in each line
 * while the backslashes are still in place, and last unescape, which resolves them and yields
 * UTF-8. Writing goes the other way: toText passes each key and value through escape, which marks
 * exactly the characters that parse would otherwise take as syntax. The two directions depend on
 * each other, so a change to the separators, blanks or escapes of one needs the same change in the
 * other.
 */
#include "assets/Properties.h"

#include <cstdint>
#include <vector>

#include "framework/core/TextUtil.h"

namespace velmar {

namespace {

// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
std::string unitsToUtf8(const std::vector<uint16_t>& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t u = units[i];
    // The bound on i + 1 comes first, so a high surrogate at the very end falls through to U+FFFD.
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      fw::TextUtil::appendUtf8(out, cp);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      fw::TextUtil::appendUtf8(out, 0xFFFD);
    } else {
      fw::TextUtil::appendUtf8(out, u);
    }
  }
  return out;
}

// Code points of a UTF-8 text; an invalid byte is taken as ISO 8859-1.
std::vector<uint32_t> codePoints(std::string_view text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<uint8_t>(text[i]);
    // Number of continuation bytes the lead byte calls for. 0x80 to 0xC1 can't start a sequence
    // and get 0, which sends them to the single-byte case below.
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b < 0x80 || extra == 0 || b >= 0xF8) {
      out.push_back(b);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text; testing it here keeps text[i + k] in bounds
    // below.
    if (i + extra >= text.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(b);
      // Only the lead byte is used up, so the bytes after it are examined again on their own.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

bool isBlank(uint16_t c) { return c == ' ' || c == '\t' || c == '\f'; }

int hexValue(uint16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits the bytes into logical lines (continuations joined, leading
// blanks of every natural line removed, comments and blank lines dropped).
std::vector<std::vector<uint16_t>> logicalLines(std::string_view bytes) {
  std::vector<std::vector<uint16_t>> lines;
  std::vector<uint16_t> current;
  bool continuing = false;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    // One natural line.
    size_t start = i;
    while (i < n && bytes[i] != '\n' && bytes[i] != '\r') ++i;
    size_t end = i;
    // Taking "\r" and then "\n" makes CR LF one line end, while either alone also ends a line.
    if (i < n && bytes[i] == '\r') ++i;
    if (i < n && bytes[i] == '\n') ++i;
    size_t p = start;
    while (p < end && isBlank(static_cast<uint8_t>(bytes[p]))) ++p;
    // Only the start of a logical line can be blank or a comment. Inside a continuation "#" is
    // ordinary content, and a blank line ends the continuation.
    if (!continuing) {
      if (p == end) continue;
      char first = bytes[p];
      if (first == '#' || first == '!') continue;
    }
    // An odd run of backslashes at the end continues the line, since the last one is unpaired; an
    // even run is just escaped backslashes.
    size_t slashes = 0;
    for (size_t q = end; q > p && bytes[q - 1] == '\\'; --q) ++slashes;
    bool continues = slashes % 2 == 1;
    size_t contentEnd = continues ? end - 1 : end;
    // The unsigned cast maps each byte to the ISO 8859-1 character of the same number; a signed
    // char would turn 0xE9 into 0xFFE9.
    for (size_t q = p; q < contentEnd; ++q) current.push_back(static_cast<uint8_t>(bytes[q]));
    if (continues && i < n) {
      continuing = true;
      continue;
    }
    continuing = false;
    lines.push_back(std::move(current));
    current.clear();
  }
  if (continuing) lines.push_back(std::move(current));
  return lines;
}

std::string unescape(const std::vector<uint16_t>& line, size_t from, size_t to) {
  std::vector<uint16_t> units;
  for (size_t i = from; i < to; ++i) {
    uint16_t c = line[i];
    if (c != '\\') {
      units.push_back(c);
      continue;
    }
    if (++i >= to) break;
    c = line[i];
    switch (c) {
      case 't': units.push_back('\t'); break;
      case 'n': units.push_back('\n'); break;
      case 'r': units.push_back('\r'); break;
      case 'f': units.push_back('\f'); break;
      case 'u': {
        // i stands on the "u", so the four digits are at i + 1 to i + 4 and the last must lie
        // before to.
        if (i + 4 >= to) {
          throw PropertiesError("Malformed \\uxxxx encoding");
        }
        uint32_t value = 0;
        for (int k = 1; k <= 4; ++k) {
          int h = hexValue(line[i + k]);
          if (h < 0) throw PropertiesError("Malformed \\uxxxx encoding");
          value = value * 16 + static_cast<uint32_t>(h);
        }
        units.push_back(static_cast<uint16_t>(value));
        i += 4;
        break;
      }
      default: units.push_back(c); break;
    }
  }
  return unitsToUtf8(units);
}

}  // namespace

std::optional<std::string> Properties::get(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void Properties::set(const std::string& key, const std::string& value) { entries_[key] = value; }

bool Properties::remove(const std::string& key) { return entries_.erase(key) != 0; }

Properties Properties::parse(std::string_view bytes) {
  Properties table;
  for (const auto& line : logicalLines(bytes)) {
    const size_t n = line.size();
    size_t keyEnd = 0;
    bool escaped = false;
    while (keyEnd < n) {
      uint16_t c = line[keyEnd];
      // The character after a backslash never ends the key: "a\:b=c" has the key "a:b".
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '=' || c == ':' || isBlank(c)) {
        break;
      }
      ++keyEnd;
    }
    size_t valueStart = keyEnd;
    while (valueStart < n && isBlank(line[valueStart])) ++valueStart;
    // At most one "=" or ":" is skipped, with the blanks around it, so "a = = b" has the value "=
    // b".
    if (valueStart < n && (line[valueStart] == '=' || line[valueStart] == ':')) {
      ++valueStart;
      while (valueStart < n && isBlank(line[valueStart])) ++valueStart;
    }
    // A repeated key keeps its last value. A malformed escape throws out of parse, so no partly
    // filled table is returned.
    table.entries_[unescape(line, 0, keyEnd)] = unescape(line, valueStart, n);
  }
  return table;
}

std::string Properties::escape(std::string_view utf8, bool isKey) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  bool leading = true;
  auto writeUnit = [&](uint32_t u) {
    out += "\\u";
    out.push_back(digits[(u >> 12) & 0xF]);
    out.push_back(digits[(u >> 8) & 0xF]);
    out.push_back(digits[(u >> 4) & 0xF]);
    out.push_back(digits[u & 0xF]);
  };
  for (uint32_t cp : codePoints(utf8)) {
    switch (cp) {
      case ' ':
        // Parse ends a key at a blank and skips blanks before a value, but keeps later ones. Hence
        // every space of a key is escaped, but only a space in first place of a value.
        if (isKey || leading) out += "\\ ";
        else out.push_back(' ');
        break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\f': out += "\\f"; break;
      case '=': case ':': case '#': case '!': case '\\':
        out.push_back('\\');
        out.push_back(static_cast<char>(cp));
        break;
      default:
        if (cp < 0x20 || cp > 0x7E) {
          if (cp >= 0x10000) {
            uint32_t v = cp - 0x10000;
            writeUnit(0xD800 + (v >> 10));
            writeUnit(0xDC00 + (v & 0x3FF));
          } else {
            writeUnit(cp);
          }
        } else {
          out.push_back(static_cast<char>(cp));
        }
    }
    leading = false;
  }
  return out;
}

std::string Properties::toText(std::string_view comment, std::string_view dateLine) const {
  std::string out;
  out.append("#").append(comment).append("\n");
  out.append("#").append(dateLine).append("\n");
  // The map is ordered by key, so equal tables give the same entry lines whatever order they were
  // filled in.
  for (const auto& [key, value] : entries_) out += escape(key, true) + "=" + escape(value, false) + "\n";
  return out;
}

}  // namespace velmar
