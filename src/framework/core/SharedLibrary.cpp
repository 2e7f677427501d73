#include "framework/core/SharedLibrary.h"

#include <dlfcn.h>

namespace fw {

SharedLibrary::SharedLibrary(const std::vector<const char*>& names) {
  for (const char* name : names) {
    // Local: its symbols stay out of the program's global scope, so two
    // libraries with a clashing name cannot bind each other's. Never
    // unloaded: libraries such as GLib keep process-wide tables that point
    // into the code of the libraries that used them.
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ != nullptr) {
      error_.clear();
      return;
    }
    const char* why = dlerror();
    if (!error_.empty()) error_ += "; ";
    error_ += why != nullptr ? why : name;
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* SharedLibrary::address(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, name);
}

}  // namespace fw
