// The baseline of the program's start-up: an SDL window with a GL ES 2
// context, opened as the client's desktop loop opens its window, cleared
// and swapped once. Links SDL2 and GL ES 2 only.
//   bare_first_frame [WIDTH HEIGHT]
#include <GLES2/gl2.h>

#include "BareWindow.h"

int main(int argc, char** argv) {
  BareWindow window;
  if (!window.open("bare_first_frame", argc, argv)) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window.swap();
  return 0;
}
