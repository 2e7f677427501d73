#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/FileHandle.h"
#include "framework/graphics/Texture.h"

namespace fw {

// A file that could not be found or decoded, or an asset asked for before
// it was loaded. The message names the file or key.
class AssetLoadingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads textures by key through a file resolver. Files are resolved, read
// and decoded on a loader thread; textures are made on the thread that
// calls finishLoading (the render thread). startLoading begins the reading
// early, before there is a GL context; finishLoading then only waits for it.
// Every operation may be called from any thread; the manager serialises
// them.
class AssetManager {
 public:
  using Resolver = std::function<FileHandle(const std::string& key)>;

  explicit AssetManager(Resolver resolver);
  ~AssetManager();
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  // Queues a texture. A key already loaded or queued is left as it is.
  // Throws std::runtime_error ("... disposed") after dispose.
  void load(const std::string& key, const TextureParameters& params = {});
  bool isLoaded(const std::string& key) const;
  // Finds the files of everything queued on the calling thread, starts
  // reading and decoding them off it, and returns; finishLoading collects
  // them. Needs no GL context. Nothing happens while an earlier start is
  // not yet collected.
  // Throws std::runtime_error ("... disposed") after dispose.
  void startLoading();
  // Loads everything queued, blocking. The first missing or undecodable
  // file fails with AssetLoadingError naming it; the others still load.
  // Throws std::runtime_error ("... disposed") after dispose.
  void finishLoading();
  // The loaded texture; AssetLoadingError when the key is not loaded.
  std::shared_ptr<Texture> get(const std::string& key) const;
  int getLoadedAssets() const;
  int getQueuedAssets() const;
  std::vector<std::string> getAssetNames() const;

  // Disposes every loaded texture and empties the queue.
  void clear();
  // clear, then refuse further loading.
  void dispose();
  bool isDisposed() const;

 private:
  struct Decoded;
  class Reading;
  struct Queued {
    std::string key;
    TextureParameters params;
  };
  void requireNotDisposed() const;
  // The queue as items to read, leaving out those `besides` already reads.
  std::vector<Decoded> queuedItems(const Reading* besides) const;

  Resolver resolver_;
  mutable std::mutex mutex_;
  // finishLoading runs one at a time; the state mutex is not held while
  // files are read.
  std::mutex loadingMutex_;
  // The read startLoading began; guarded by loadingMutex_.
  std::unique_ptr<Reading> started_;
  // clears_ when started_ began; a clear since drops what it read.
  uint64_t startedAtClear_ = 0;
  std::vector<Queued> queue_;
  std::map<std::string, std::shared_ptr<Texture>> loaded_;
  bool disposed_ = false;
  uint64_t clears_ = 0;
};

}  // namespace fw
