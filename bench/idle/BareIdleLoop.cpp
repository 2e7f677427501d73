// The least a paced frame can cost: an SDL window with a GL ES 2 context
// that clears and swaps, waiting out each frame the way the client's
// desktop loop does. The baseline of idle_cpu.sh, which opens it at the
// client's window size: bare_idle_loop [SECONDS [WIDTH HEIGHT]].
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "framework/core/Clock.h"
#include "framework/desktop/FramePacer.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "bare_idle_loop: bad window size\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_idle_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "bare_idle_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  SDL_DisplayMode mode{};
  fw::FramePacer pacer(SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0);
  const int64_t end = fw::Time::nanoTime() + static_cast<int64_t>(seconds * 1e9);
  long frames = 0;
  bool quit = false;
  while (!quit && fw::Time::nanoTime() < end) {
    const int64_t frameStart = fw::Time::nanoTime();
    SDL_Event event;
    while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int64_t beforeSwap = fw::Time::nanoTime();
    SDL_GL_SwapWindow(window);
    const int64_t afterSwap = fw::Time::nanoTime();
    ++frames;
    const int64_t wait = pacer.waitNanos(frameStart, afterSwap - beforeSwap, afterSwap);
    if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>((wait + 999'999) / 1'000'000));
  }
  std::printf("frames %ld\n", frames);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
