/*
 * Builds a one-button SDL error dialog on the stack, shows it through SDL or the caller's
 * function, and turns a failure into an exception.
 */
#include "framework/desktop/SdlMessageBox.h"

#include <SDL2/SDL_error.h>

#include <stdexcept>

namespace fw {

void SdlMessageBox::showError(const std::string& title, const std::string& message, const Shower& show) {
  SDL_MessageBoxButtonData button{};
  // One button answers both Return and Escape.
  button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  button.buttonid = 0;
  button.text = "OK";
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.window = nullptr;
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = 1;
  data.buttons = &button;
  int pressed = -1;
  int status = show ? show(data, &pressed) : SDL_ShowMessageBox(&data, &pressed);
  if (status != 0) {
    // SDL's error text may be empty, and the exception then says "unknown error".
    const char* reason = SDL_GetError();
    throw std::runtime_error(std::string("Cannot show the dialog \"") + title +
                             "\": " + (reason != nullptr && *reason != '\0' ? reason : "unknown error"));
  }
}

}  // namespace fw
