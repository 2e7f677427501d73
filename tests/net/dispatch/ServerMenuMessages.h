/*
 * Builds server menu messages as bytes for the menu tests. A menu is sent as begin, optional text
 * lines and input, an optional body, then the footer, and fields that no test varies get fixed
 * filler values.
 */
#pragma once

#include <string>
#include <vector>

#include "DispatchTestSupport.h"

namespace velmar::dispatchtest::servermenu {

// The server messages of one menu: 70 begins it, 71 adds a text line, 72
// the input, 73 the options, 74 the footer buttons (and ends it).
inline Bytes begin(int id, const std::string& title) {
  return msg(70).u16(id).u16(0).text("x").text(title).u8(0);
}
inline Bytes textLine(const std::string& text, int style) { return msg(71).text(text).u8(style); }
inline Bytes input(const std::string& label, int maxLength, int kind) {
  return msg(72).text(label).text("ignored").u16(maxLength).u8(kind);
}

struct Option {
  int id;
  int kind;
  int iconId = 0;  // kind 3: the look type
  int flags = 0;   // kind 3
  std::vector<int> parts{11, 12, 13, 14};
  std::string t1 = "one", t2 = "", t3 = "";
  int style = 0;
};

inline Bytes body(const std::vector<Option>& options, const std::string& description = "",
                      std::vector<std::string> captions = {"", "", ""}) {
  MessageBytes m = msg(73).text(captions[0]).text(captions[1]).text(captions[2]).text(description).u16(0).u8(0);
  m.u16(static_cast<int>(options.size()));
  for (const Option& o : options) {
    m.i32(o.id).u8(o.kind);
    // Kind 3 puts a flag byte before the look type, and flag bit 0 adds the outfit parts and
    // colours; other kinds send just the icon id. A mismatch with the reader here would shift the
    // fields that follow.
    if (o.kind == 3) {
      m.u8(o.flags).u16(o.iconId);
      if (o.flags & 1) m.outfit(o.parts, {1, 2, 3, 4, 5});
    } else {
      m.u16(o.iconId);
    }
    m.text(o.t1).text(o.t2).text(o.t3).u8(o.style);
  }
  return m;
}

struct Footer {
  int id;
  char key;
  bool selected = false;
  std::string label = "B";
};

inline Bytes footer(const std::vector<Footer>& entries) {
  MessageBytes m = msg(74).u16(static_cast<int>(entries.size()));
  // The state byte is 8 for a selected button and 4 for an unselected one.
  for (const Footer& f : entries) m.i32(f.id).text(f.label).u8(f.key).u8(f.selected ? 8 : 4);
  return m;
}

}  // namespace velmar::dispatchtest::servermenu
