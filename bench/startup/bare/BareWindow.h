// The window both bare start-up programs open, as the client's desktop loop
// opens its window: an SDL window with a GL ES 2 context, current on this
// thread. SDL2 and GL ES 2 only.
#pragma once

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

class BareWindow {
 public:
  // The size from the command line ([WIDTH HEIGHT], 1280 x 720 by default);
  // false, with the reason printed after `program`, when there is no window.
  bool open(const char* program, int argc, char** argv) {
    program_ = program;
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 720;
    if (width <= 0 || height <= 0) {
      std::fprintf(stderr, "%s: bad window size\n", program_);
      return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return failed();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (context_ == nullptr) return failed();
    SDL_GL_SetSwapInterval(1);
    return true;
  }

  void swap() { SDL_GL_SwapWindow(window_); }

  ~BareWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

 private:
  bool failed() {
    std::fprintf(stderr, "%s: %s\n", program_, SDL_GetError());
    return false;
  }

  const char* program_ = "";
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};
