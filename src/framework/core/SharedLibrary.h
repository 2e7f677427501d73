#pragma once

#include <vector>
#include <string>

namespace fw {

// A shared library opened at run time, for facilities that only some runs
// need: opening it costs nothing until then, and a machine without it still
// runs the program. Once opened, the library stays loaded for the rest of
// the run.
class SharedLibrary {
 public:
  // Tries each name in turn (sonames, most wanted first).
  explicit SharedLibrary(const std::vector<const char*>& names);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool isOpen() const { return handle_ != nullptr; }
  // Why it is not open (the loader's text), empty once open.
  const std::string& error() const { return error_; }

  // The function of that name, typed as declared by the library's header
  // (pass decltype(&name)); null when the library is not open or lacks it.
  template <class Function>
  bool resolve(const char* name, Function& out) const {
    out = reinterpret_cast<Function>(address(name));
    return out != nullptr;
  }

 private:
  void* address(const char* name) const;

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace fw
