/*
 * Translates between key codes and their display names through one table, which both directions
 * share. The table is filled on first use and never changed afterwards. Going from code to name is
 * a map lookup, while going from name to code scans the table, so the second is the slower one.
 */
#include "framework/core/Keys.h"

#include <map>

namespace fw {

namespace {

// Being a function-local static, the table is built once, on the first call, even when several
// threads arrive together, and it can be used from other static initialisers.
const std::map<int, std::string>& names() {
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> t;
    // The four loops count upwards from a first code, so they depend on each run in Keys being
    // consecutive: NUM_0 + 3 is 10, named "3".
    for (int i = 0; i <= 9; ++i) t[Keys::NUM_0 + i] = std::to_string(i);
    for (int i = 0; i < 26; ++i) t[Keys::A + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i <= 9; ++i) t[Keys::NUMPAD_0 + i] = std::string("Numpad ").append(std::to_string(i));
    // The index starts at 0 but the names at 1: F1 + 4 is 135, named "F5".
    for (int i = 0; i < 12; ++i) t[Keys::F1 + i] = std::string("F").append(std::to_string(i + 1));
    t[Keys::HOME] = "Home";
    t[Keys::BACK] = "Back";
    t[Keys::STAR] = "*";
    t[Keys::POUND] = "#";
    t[Keys::UP] = "Up";
    t[Keys::DOWN] = "Down";
    t[Keys::LEFT] = "Left";
    t[Keys::RIGHT] = "Right";
    t[Keys::CENTER] = "Center";
    t[Keys::COMMA] = ",";
    t[Keys::PERIOD] = ".";
    t[Keys::ALT_LEFT] = "L-Alt";
    t[Keys::ALT_RIGHT] = "R-Alt";
    t[Keys::SHIFT_LEFT] = "L-Shift";
    t[Keys::SHIFT_RIGHT] = "R-Shift";
    t[Keys::TAB] = "Tab";
    t[Keys::SPACE] = "Space";
    t[Keys::ENTER] = "Enter";
    // The backspace key carries the text "Delete", so valueOf("Delete") gives 67; code 112 answers
    // to "Forward Delete" instead.
    t[Keys::BACKSPACE] = "Delete";
    t[Keys::GRAVE] = "`";
    t[Keys::MINUS] = "-";
    t[Keys::EQUALS] = "=";
    t[Keys::LEFT_BRACKET] = "[";
    t[Keys::RIGHT_BRACKET] = "]";
    t[Keys::BACKSLASH] = "\\";
    t[Keys::SEMICOLON] = ";";
    t[Keys::APOSTROPHE] = "'";
    t[Keys::SLASH] = "/";
    t[Keys::PLUS] = "Plus";
    t[Keys::PAGE_UP] = "Page Up";
    t[Keys::PAGE_DOWN] = "Page Down";
    t[Keys::ESCAPE] = "Escape";
    t[Keys::FORWARD_DEL] = "Forward Delete";
    t[Keys::CONTROL_LEFT] = "L-Ctrl";
    t[Keys::CONTROL_RIGHT] = "R-Ctrl";
    t[Keys::CAPS_LOCK] = "Caps Lock";
    t[Keys::SCROLL_LOCK] = "Scroll Lock";
    t[Keys::PAUSE] = "Pause";
    t[Keys::END] = "End";
    t[Keys::INSERT] = "Insert";
    t[Keys::NUMPAD_DIVIDE] = "Num /";
    t[Keys::NUMPAD_MULTIPLY] = "Num *";
    t[Keys::NUMPAD_SUBTRACT] = "Num -";
    t[Keys::NUMPAD_ADD] = "Num +";
    t[Keys::NUMPAD_DOT] = "Num .";
    t[Keys::NUMPAD_COMMA] = "Num ,";
    t[Keys::NUMPAD_ENTER] = "Num Enter";
    t[Keys::NUMPAD_EQUALS] = "Num =";
    return t;
  }();
  return table;
}

}  // namespace

// Uses find, as operator[] would insert and the table is const. ANY_KEY has no entry, so it too
// reads "Unknown" and doesn't survive a round trip through valueOf.
std::string Keys::toString(int keycode) {
  auto it = names().find(keycode);
  return it == names().end() ? "Unknown" : it->second;
}

// The match is exact, including case and spaces: "Enter" gives 66, "enter" gives UNKNOWN. Names
// must stay distinct, because the scan returns the lowest code that carries the text.
int Keys::valueOf(const std::string& name) {
  for (const auto& [code, text] : names()) {
    if (text == name) return code;
  }
  return UNKNOWN;
}

}  // namespace fw
