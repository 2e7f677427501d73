// Preloaded by idle_cpu.sh into the client and into the bare loop: counts
// the program's buffer swaps, so that the frames each drew are printed
// beside the CPU it used. The count lives in a shared mapping of the file
// named by VELMAR_SWAP_COUNT_FILE (no system call per frame), where the
// script reads it while the program still runs.
//
// Preloaded by bench_startup into the client and into the bare first-frame
// program: once the first swap returns, the shared libraries mapped at that
// moment are counted and the count written to VELMAR_FIRST_SWAP_FILE, which
// appears whole (written aside, then renamed), so that its appearance marks
// the first frame on screen, the same way for both programs.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

using SwapWindow = void (*)(SDL_Window*);

std::atomic<uint64_t>* mapCounter() {
  const char* path = std::getenv("VELMAR_SWAP_COUNT_FILE");
  if (path == nullptr) return nullptr;
  int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return nullptr;
  void* memory = MAP_FAILED;
  if (::ftruncate(fd, sizeof(uint64_t)) == 0) {
    memory = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  ::close(fd);
  return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(memory);
}

// Distinct shared objects in the process's mappings (this counter and the
// vDSO not counted).
size_t sharedLibraries() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return 0;
  std::set<std::string> seen;
  char line[4096];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    const char* path = std::strchr(line, '/');
    if (path == nullptr || std::strstr(path, ".so") == nullptr || std::strstr(path, "velmar_swap_counter")) continue;
    std::string name(path);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    seen.insert(name);
  }
  std::fclose(maps);
  return seen.size();
}

void markFirstSwap() {
  const char* path = std::getenv("VELMAR_FIRST_SWAP_FILE");
  if (path == nullptr) return;
  const std::string aside = std::string(path) + ".part";
  std::FILE* out = std::fopen(aside.c_str(), "w");
  if (out == nullptr) return;
  std::fprintf(out, "%zu\n", sharedLibraries());
  std::fclose(out);
  std::rename(aside.c_str(), path);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto next = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::atomic<uint64_t>* const counter = mapCounter();
  static std::atomic<bool> first{true};
  next(window);
  if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
  if (first.exchange(false)) markFirstSwap();
}
