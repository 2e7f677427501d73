/*
 * Picks the layout from the running application's type and current size, read afresh on every
 * call.
 */
#include "windows/WindowLayout.h"

#include "framework/core/Application.h"

namespace velmar {

bool WindowLayout::isCompact() {
  if (!fw::Application::hasCurrent()) return false;
  fw::Application& app = fw::Application::current();
  return fw::isMobile(app.getType()) || app.getHeight() > app.getWidth();
}

}  // namespace velmar
