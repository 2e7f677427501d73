// Preloaded by idle_cpu.sh into the client and into the bare loop: counts
// the program's buffer swaps, so that the frames each drew are printed
// beside the CPU it used. The count lives in a shared mapping of the file
// named by VELMAR_SWAP_COUNT_FILE (no system call per frame), where the
// script reads it while the program still runs.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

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

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto next = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::atomic<uint64_t>* const counter = mapCounter();
  next(window);
  if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
}
