/*
 * Walks the calling thread's stack and turns each return address into a line of text, using the
 * dynamic linker's symbol table. Where backtrace is not available, only the placeholder line is
 * returned.
 */
#include "core/StackCapture.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__) || defined(__APPLE__)
#include <execinfo.h>
#define VELMAR_HAVE_BACKTRACE 1
#endif

#include "core/TypeName.h"

namespace velmar {

namespace {

std::string baseName(const char* path) {
  std::string text = path == nullptr ? "" : path;
  size_t slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string hex(uintptr_t value) {
  // Room for "0x", two digits per byte and the terminator: 19 characters for an 8-byte address.
  char buffer[2 + sizeof(uintptr_t) * 2 + 1];
  std::snprintf(buffer, sizeof(buffer), "0x%llx", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

std::vector<std::string> StackCapture::currentFrames(int skip) {
  std::vector<std::string> lines;
#ifdef VELMAR_HAVE_BACKTRACE
  void* addresses[kMaxFrames];
  int count = backtrace(addresses, kMaxFrames);
  // Frame 0 is this function itself, and a negative skip counts as 0.
  for (int i = 1 + (skip < 0 ? 0 : skip); i < count; ++i) {
    // Return addresses point after the call; one back stays inside it.
    uintptr_t pc = reinterpret_cast<uintptr_t>(addresses[i]);
    Dl_info info{};
    std::string line = "\tat ";
    if (dladdr(reinterpret_cast<void*>(pc - 1), &info) != 0) {
      line += info.dli_sname != nullptr ? TypeName::demangle(info.dli_sname) : std::string("?");
      // The offset is relative to the module's load address, so it does not depend on where the
      // module was loaded.
      uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
      line += " (" + baseName(info.dli_fname) + "+" + hex(pc - base) + ")";
    } else {
      line += "? (" + hex(pc) + ")";
    }
    lines.push_back(std::move(line));
  }
#endif
  if (lines.empty()) lines.emplace_back("\t(no stack frames available)");
  return lines;
}

}  // namespace velmar
