// LeakSanitizer reports Mesa's allocations as leaks when Mesa unloads its
// driver at EGL termination, before the leak check runs and can see who
// still points at them. Loading the driver once with RTLD_NODELETE keeps it
// mapped until the process ends, which removes those false reports.
#include <dlfcn.h>

extern "C" void velmarKeepMesaLoaded() {
  static bool loaded = [] {
    for (const char* name : {"libEGL_mesa.so.0", "libGLX_mesa.so.0"}) {
      if (void* handle = dlopen(name, RTLD_NOW | RTLD_NODELETE)) (void)handle;
    }
    return true;
  }();
  (void)loaded;
}

namespace {
[[gnu::constructor]] void keepMesaLoadedAtStart() { velmarKeepMesaLoaded(); }
}  // namespace
