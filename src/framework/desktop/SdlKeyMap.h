#pragma once

#include <SDL2/SDL_keycode.h>

namespace fw {

// Maps SDL key symbols onto the framework's key codes.
class SdlKeyMap {
 public:
  static int toKeycode(SDL_Keycode key);
};

}  // namespace fw
