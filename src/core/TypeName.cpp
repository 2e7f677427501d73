/*
 * Turns mangled C++ names into readable ones, falling back to the input.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace velmar {

std::string TypeName::demangle(const char* name) {
  if (name == nullptr) return "?";
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result is released with free.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace velmar
