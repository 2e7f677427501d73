#include "app/BlankScreen.h"

#include <GLES2/gl2.h>

namespace velmar {

void BlankScreen::render(float) {
  glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace velmar
