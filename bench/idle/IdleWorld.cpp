// The client standing in the local world: it logs in with the demo account
// (the world runs in this process on loopback, idle while the player
// stands), waits for the screen to settle, then stands for SECONDS (default
// 10) and prints the CPU the whole process used meanwhile (user + system)
// and the frames it drew. Every view of the local world holds water, a fire
// or the elder's glow, which step their frames several times a second; with
// --still they are taken out of the client's view first, so that nothing
// in it moves. Run by idle_cpu.sh:
//   idle_world [SECONDS] [--still]
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <cstring>
#include <vector>

#include "assets/Assets.h"
#include "assets/TileLoader.h"
#include "e2e/LocalWorldSession.h"
#include "e2e/WindowDriver.h"
#include "game/GameScreen.h"
#include "world/Creature.h"
#include "world/WorldState.h"

namespace {

// Frames swapped so far, as the preloaded swap counter has them (0 without it).
uint64_t framesSwapped() {
  const char* path = std::getenv("VELMAR_SWAP_COUNT_FILE");
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return 0;
  uint64_t count = 0;
  if (std::fread(&count, sizeof count, 1, file) != 1) count = 0;
  std::fclose(file);
  return count;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Takes every animated sprite off the tiles the client holds and the
// glow off every creature. The loop is paused while the script runs.
void stillView(velmar::GameScreen& screen) {
  std::shared_ptr<velmar::TileLoader> tiles = velmar::Assets::getTileLoader();
  velmar::WorldState& world = screen.world();
  if (tiles) {
    std::vector<velmar::MapTile> still;
    for (const auto& [position, tile] : world.tileMap()) {
      velmar::MapTile kept(tile.getX(), tile.getY(), tile.getFloor());
      for (size_t i = 0; i < tile.idCount(); ++i) {
        const velmar::TileSprite* sprite = tiles->getTileSprite(tile.idAt(i));
        if (sprite == nullptr || !sprite->isAnimated()) kept.addTileId(tile.idAt(i));
      }
      still.push_back(kept);
    }
    for (const velmar::MapTile& tile : still) {
      world.tileMap().insert_or_assign(velmar::TilePosition(tile.getX(), tile.getY(), tile.getFloor()), tile);
    }
  }
  for (const auto& [id, creature] : world.creatures()) creature->setAuraId(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const bool still = argc > 2 && std::strcmp(argv[2], "--still") == 0;
  constexpr int kFramesPerSecond = 60;
  velmar::e2e::LocalWorldSession session;
  velmar::e2e::WindowDriver::Options options = session.options();
  options.skipUnchangedFrames = true;
  options.maxFrames = 0;
  bool inWorld = false;
  velmar::e2e::WindowDriver::run(options, [&](velmar::e2e::WindowDriver& driver) {
    if (!session.logInDemo(driver, "idle")) return;
    inWorld = true;
    driver.waitFrames(3 * kFramesPerSecond);
    if (still) {
      if (auto* screen = driver.currentScreenAs<velmar::GameScreen>()) stillView(*screen);
      driver.waitFrames(kFramesPerSecond);
    }
    const uint64_t framesBefore = framesSwapped();
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    driver.waitFrames(seconds * kFramesPerSecond);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const uint64_t drawn = framesSwapped() - framesBefore;
    std::printf("standing %.3f s CPU in %.3f s, %llu frames drawn\n", cpu, wall, static_cast<unsigned long long>(drawn));
    std::fflush(stdout);
  });
  if (!inWorld) {
    std::fprintf(stderr, "idle_world: the demo login did not reach the world\n");
    return 1;
  }
  return 0;
}
