#pragma once

#include <string>

namespace velmar {

// Readable names of C++ types for diagnostics.
class TypeName {
 public:
  // The demangled form of a compiler's type or symbol name ("N2fw5ImageE" ->
  // "fw::Image"); the name itself when it does not demangle, "?" for none.
  static std::string demangle(const char* name);
};

}  // namespace velmar
