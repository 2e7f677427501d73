/*
 * Defines the numeric key codes that the input state and the key name table share. Input uses the
 * codes as positions in its key bitsets, and the name table computes several runs of codes from
 * their first member, so the values matter as well as the constant names. The two static functions
 * convert a code to a display name and back.
 */
#pragma once

#include <string>

namespace fw {

// Key codes. Stored key bindings hold these numbers, so they never change.
struct Keys {
  // Negative, hence outside the 0 to MAX_KEYCODE range that Input::inRange accepts; it can't serve
  // as a position in the key bitsets.
  static constexpr int ANY_KEY = -1;
  // The result of valueOf when no name matches. It lies within the valid range but has no entry in
  // the name table, so toString(0) gives "Unknown".
  static constexpr int UNKNOWN = 0;
  static constexpr int HOME = 3;
  static constexpr int BACK = 4;
  // NUM_0 to NUM_9 must remain ten consecutive codes, 7 to 16, because the name table reaches them
  // as NUM_0 + i.
  static constexpr int NUM_0 = 7;
  static constexpr int NUM_1 = 8;
  static constexpr int NUM_2 = 9;
  static constexpr int NUM_3 = 10;
  static constexpr int NUM_4 = 11;
  static constexpr int NUM_5 = 12;
  static constexpr int NUM_6 = 13;
  static constexpr int NUM_7 = 14;
  static constexpr int NUM_8 = 15;
  static constexpr int NUM_9 = 16;
  static constexpr int STAR = 17;
  static constexpr int POUND = 18;
  static constexpr int UP = 19;
  static constexpr int DOWN = 20;
  static constexpr int LEFT = 21;
  static constexpr int RIGHT = 22;
  static constexpr int CENTER = 23;
  // A to Z must remain consecutive and in alphabetical order: the name table pairs A + i with 'A'
  // + i, so code 29 + 25 = 54 is "Z".
  static constexpr int A = 29;
  static constexpr int B = 30;
  static constexpr int C = 31;
  static constexpr int D = 32;
  static constexpr int E = 33;
  static constexpr int F = 34;
  static constexpr int G = 35;
  static constexpr int H = 36;
  static constexpr int I = 37;
  static constexpr int J = 38;
  static constexpr int K = 39;
  static constexpr int L = 40;
  static constexpr int M = 41;
  static constexpr int N = 42;
  static constexpr int O = 43;
  static constexpr int P = 44;
  static constexpr int Q = 45;
  static constexpr int R = 46;
  static constexpr int S = 47;
  static constexpr int T = 48;
  static constexpr int U = 49;
  static constexpr int V = 50;
  static constexpr int W = 51;
  static constexpr int X = 52;
  static constexpr int Y = 53;
  static constexpr int Z = 54;
  static constexpr int COMMA = 55;
  static constexpr int PERIOD = 56;
  static constexpr int ALT_LEFT = 57;
  static constexpr int ALT_RIGHT = 58;
  static constexpr int SHIFT_LEFT = 59;
  static constexpr int SHIFT_RIGHT = 60;
  static constexpr int TAB = 61;
  static constexpr int SPACE = 62;
  // Codes may leave gaps, as between SPACE at 62 and this one; a code in a gap, such as 63, simply
  // has no display name.
  static constexpr int ENTER = 66;
  static constexpr int BACKSPACE = 67;
  static constexpr int GRAVE = 68;
  static constexpr int MINUS = 69;
  static constexpr int EQUALS = 70;
  static constexpr int LEFT_BRACKET = 71;
  static constexpr int RIGHT_BRACKET = 72;
  static constexpr int BACKSLASH = 73;
  static constexpr int SEMICOLON = 74;
  static constexpr int APOSTROPHE = 75;
  static constexpr int SLASH = 76;
  static constexpr int PLUS = 81;
  static constexpr int PAGE_UP = 92;
  static constexpr int PAGE_DOWN = 93;
  static constexpr int ESCAPE = 111;
  static constexpr int FORWARD_DEL = 112;
  // The constants aren't declared in numeric order from here on, so look for a free number across
  // the whole list and not just after the last line.
  static constexpr int CONTROL_LEFT = 129;
  static constexpr int CONTROL_RIGHT = 130;
  static constexpr int CAPS_LOCK = 115;
  static constexpr int SCROLL_LOCK = 116;
  static constexpr int PAUSE = 121;
  static constexpr int END = 123;
  static constexpr int INSERT = 124;
  // Has the same value as HOME, so both read as "Home" and the two can't be separate cases of one
  // switch.
  static constexpr int HOME_KEY = 3;
  // The ten numpad digits form another run the name table counts through, from 144 to 153:
  // NUMPAD_0 + 3 is 147, "Numpad 3". The operator keys after them are named one by one.
  static constexpr int NUMPAD_0 = 144;
  static constexpr int NUMPAD_1 = 145;
  static constexpr int NUMPAD_2 = 146;
  static constexpr int NUMPAD_3 = 147;
  static constexpr int NUMPAD_4 = 148;
  static constexpr int NUMPAD_5 = 149;
  static constexpr int NUMPAD_6 = 150;
  static constexpr int NUMPAD_7 = 151;
  static constexpr int NUMPAD_8 = 152;
  static constexpr int NUMPAD_9 = 153;
  static constexpr int NUMPAD_DIVIDE = 154;
  static constexpr int NUMPAD_MULTIPLY = 155;
  static constexpr int NUMPAD_SUBTRACT = 156;
  static constexpr int NUMPAD_ADD = 157;
  static constexpr int NUMPAD_DOT = 158;
  static constexpr int NUMPAD_COMMA = 159;
  static constexpr int NUMPAD_ENTER = 160;
  static constexpr int NUMPAD_EQUALS = 161;
  // F1 to F12 must stay consecutive, 131 to 142, for the loop that names them.
  static constexpr int F1 = 131;
  static constexpr int F2 = 132;
  static constexpr int F3 = 133;
  static constexpr int F4 = 134;
  static constexpr int F5 = 135;
  static constexpr int F6 = 136;
  static constexpr int F7 = 137;
  static constexpr int F8 = 138;
  static constexpr int F9 = 139;
  static constexpr int F10 = 140;
  static constexpr int F11 = 141;
  static constexpr int F12 = 142;
  // The highest code, inclusive: Input sizes its key bitsets as MAX_KEYCODE + 1, giving 256
  // positions for 0 to 255. A new code above this must raise it, or inRange will reject the key.
  static constexpr int MAX_KEYCODE = 255;

  // A display name ("A", "Enter", "F5", "Numpad 3"); "Unknown" for codes
  // without one. Any integer is accepted.
  static std::string toString(int keycode);
  // The code of a display name, or UNKNOWN.
  static int valueOf(const std::string& name);
};

}  // namespace fw
