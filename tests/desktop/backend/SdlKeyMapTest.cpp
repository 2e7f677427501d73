/*
 * Checks the translation from SDL key codes to the framework's own, and the fallback for keys that
 * have no counterpart.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "framework/core/Keys.h"
#include "framework/desktop/SdlKeyMap.h"

namespace {

using fw::Keys;
using fw::SdlKeyMap;

// Stored key bindings hold the framework's codes, so SDL's keys must land
// on exactly these values.
TEST(SdlKeyMap, SdlKeysLandOnTheStoredCodes) {
  // The codes are written as numbers and not taken from Keys, so a constant renumbered there
  // cannot slip through unnoticed.
  struct Case {
    SDL_Keycode sdl;
    int code;
  } cases[] = {{SDLK_a, 29},           {SDLK_z, 54},          {SDLK_0, 7},          {SDLK_1, 8},
               {SDLK_9, 16},           {SDLK_RETURN, 66},     {SDLK_KP_ENTER, 160}, {SDLK_ESCAPE, 111},
               {SDLK_AC_BACK, 4},      {SDLK_LCTRL, 129},     {SDLK_RCTRL, 130},    {SDLK_UP, 19},
               {SDLK_DOWN, 20},        {SDLK_LEFT, 21},       {SDLK_RIGHT, 22},     {SDLK_F1, 131},
               {SDLK_F12, 142},        {SDLK_KP_0, 144},      {SDLK_KP_9, 153},     {SDLK_SPACE, 62},
               {SDLK_BACKSPACE, 67},   {SDLK_DELETE, 112},    {SDLK_TAB, 61}};
  for (const Case& c : cases) EXPECT_EQ(SdlKeyMap::toKeycode(c.sdl), c.code) << c.sdl;
}

TEST(SdlKeyMap, KeysWithoutACodeAreUnknown) {
  // The element type is spelled out because the list mixes SDL's enum constants with a plain -1,
  // from which no common type would be deduced.
  for (SDL_Keycode key : std::initializer_list<SDL_Keycode>{SDLK_F13, SDLK_APPLICATION, SDLK_MUTE, -1, SDLK_UNKNOWN}) {
    EXPECT_EQ(SdlKeyMap::toKeycode(key), Keys::UNKNOWN) << key;
  }
}

}  // namespace
