/*
 * Translates an SDL key symbol into a Keys code by value alone, keeping no state between calls.
 * Runs of neighbouring symbols are shifted by their distance from the first one, and the rest goes
 * through a switch. A symbol with no counterpart comes out as Keys::UNKNOWN.
 */
#include "framework/desktop/SdlKeyMap.h"

#include "framework/core/Keys.h"

namespace fw {

int SdlKeyMap::toKeycode(SDL_Keycode key) {
  // The distance carries over: SDLK_c is 2 past SDLK_a, giving Keys::A + 2. This needs Keys to
  // number its letters without gaps, as the three ranges below need for theirs.
  if (key >= SDLK_a && key <= SDLK_z) return Keys::A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return Keys::NUM_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return Keys::F1 + (key - SDLK_F1);
  // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Keys::NUMPAD_1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return Keys::NUMPAD_0;
    case SDLK_RETURN: return Keys::ENTER;
    case SDLK_KP_ENTER: return Keys::NUMPAD_ENTER;
    case SDLK_ESCAPE: return Keys::ESCAPE;
    case SDLK_BACKSPACE: return Keys::BACKSPACE;
    case SDLK_DELETE: return Keys::FORWARD_DEL;
    case SDLK_TAB: return Keys::TAB;
    case SDLK_SPACE: return Keys::SPACE;
    case SDLK_UP: return Keys::UP;
    case SDLK_DOWN: return Keys::DOWN;
    case SDLK_LEFT: return Keys::LEFT;
    case SDLK_RIGHT: return Keys::RIGHT;
    case SDLK_LCTRL: return Keys::CONTROL_LEFT;
    case SDLK_RCTRL: return Keys::CONTROL_RIGHT;
    case SDLK_LSHIFT: return Keys::SHIFT_LEFT;
    case SDLK_RSHIFT: return Keys::SHIFT_RIGHT;
    case SDLK_LALT: return Keys::ALT_LEFT;
    case SDLK_RALT: return Keys::ALT_RIGHT;
    case SDLK_HOME: return Keys::HOME;
    case SDLK_END: return Keys::END;
    case SDLK_INSERT: return Keys::INSERT;
    case SDLK_PAGEUP: return Keys::PAGE_UP;
    case SDLK_PAGEDOWN: return Keys::PAGE_DOWN;
    case SDLK_COMMA: return Keys::COMMA;
    case SDLK_PERIOD: return Keys::PERIOD;
    case SDLK_MINUS: return Keys::MINUS;
    case SDLK_EQUALS: return Keys::EQUALS;
    // Key symbols follow the keyboard layout without Shift, so this arrives from layouts with a
    // plus key of their own; a US layout reports SDLK_EQUALS there.
    case SDLK_PLUS: return Keys::PLUS;
    case SDLK_SLASH: return Keys::SLASH;
    case SDLK_BACKSLASH: return Keys::BACKSLASH;
    case SDLK_SEMICOLON: return Keys::SEMICOLON;
    case SDLK_QUOTE: return Keys::APOSTROPHE;
    case SDLK_LEFTBRACKET: return Keys::LEFT_BRACKET;
    case SDLK_RIGHTBRACKET: return Keys::RIGHT_BRACKET;
    case SDLK_BACKQUOTE: return Keys::GRAVE;
    case SDLK_CAPSLOCK: return Keys::CAPS_LOCK;
    case SDLK_SCROLLLOCK: return Keys::SCROLL_LOCK;
    case SDLK_PAUSE: return Keys::PAUSE;
    case SDLK_KP_DIVIDE: return Keys::NUMPAD_DIVIDE;
    case SDLK_KP_MULTIPLY: return Keys::NUMPAD_MULTIPLY;
    case SDLK_KP_MINUS: return Keys::NUMPAD_SUBTRACT;
    case SDLK_KP_PLUS: return Keys::NUMPAD_ADD;
    case SDLK_KP_PERIOD: return Keys::NUMPAD_DOT;
    case SDLK_KP_COMMA: return Keys::NUMPAD_COMMA;
    case SDLK_KP_EQUALS: return Keys::NUMPAD_EQUALS;
    case SDLK_AC_BACK: return Keys::BACK;
    // Also reached by F13 and above, which SDL does not number directly after F12.
    default: return Keys::UNKNOWN;
  }
}

}  // namespace fw
