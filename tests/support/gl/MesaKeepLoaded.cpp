// LeakSanitizer reports Mesa's allocations as leaks when Mesa unloads its
// driver at EGL termination, before the leak check runs and can see who
// still points at them. Loading the driver once with RTLD_NODELETE keeps it
// mapped until the process ends, which removes those false reports.
#include <dlfcn.h>

#include <initializer_list>

extern "C" void velmarKeepMesaLoaded() {
  static bool loaded = [] {
    // The EGL/GLX front ends and the software driver they load; a missing
    // one (another driver in use) is simply skipped.
    for (const char* name : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                             "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
      if (void* handle = dlopen(name, RTLD_NOW | RTLD_NODELETE)) (void)handle;
    }
    return true;
  }();
  (void)loaded;
}

namespace {
[[gnu::constructor]] void keepMesaLoadedAtStart() { velmarKeepMesaLoaded(); }
}  // namespace
