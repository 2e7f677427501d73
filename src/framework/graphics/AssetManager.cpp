#include "framework/graphics/AssetManager.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "framework/core/Thread.h"
#include "framework/graphics/Pixmap.h"

namespace fw {

namespace {

struct Decoded {
  std::string key;
  TextureParameters params;
  std::optional<Pixmap> pixmap;
  std::string error;
};

void decodeOne(const AssetManager::Resolver& resolver, Decoded& item) {
  try {
    FileHandle file = resolver(item.key);
    if (!file.exists()) {
      item.error = "Couldn't load asset: " + item.key + " (file not found: " + file.path() + ")";
      return;
    }
    std::vector<uint8_t> bytes = file.readBytes();
    item.pixmap = Pixmap::decodePng(bytes, file.path());
  } catch (const std::exception& e) {
    item.error = "Couldn't load asset: " + item.key + " (" + e.what() + ")";
  } catch (...) {
    item.error = "Couldn't load asset: " + item.key;
  }
}

}  // namespace

AssetManager::AssetManager(Resolver resolver) : resolver_(std::move(resolver)) {
  if (!resolver_) throw std::invalid_argument("AssetManager needs a file resolver");
}

AssetManager::~AssetManager() { clear(); }

void AssetManager::requireNotDisposed() const {
  if (disposed_) throw std::runtime_error("AssetManager has been disposed");
}

void AssetManager::load(const std::string& key, const TextureParameters& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  requireNotDisposed();
  if (loaded_.count(key)) return;
  bool queued = std::any_of(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.key == key; });
  if (!queued) queue_.push_back(Queued{key, params});
}

bool AssetManager::isLoaded(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loaded_.count(key) != 0;
}

void AssetManager::finishLoading() {
  std::lock_guard<std::mutex> loading(loadingMutex_);
  std::vector<Decoded> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requireNotDisposed();
    for (auto& q : queue_) work.push_back(Decoded{q.key, q.params, std::nullopt, {}});
  }
  if (work.empty()) return;

  // Reading and decoding happen off the calling thread, like a loader
  // thread would; the resolver must therefore be safe to call from there.
  Thread loader("AssetManager-loader", [&] {
    for (auto& item : work) decodeOne(resolver_, item);
  });
  loader.start();
  loader.join();

  std::string firstError;
  std::lock_guard<std::mutex> lock(mutex_);
  // A dispose or clear during the read drops what was read.
  if (disposed_) throw std::runtime_error("AssetManager has been disposed while loading");
  for (auto& item : work) {
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.key == item.key; });
    if (queued == queue_.end()) continue;
    queue_.erase(queued);
    if (!item.pixmap) {
      if (firstError.empty()) firstError = item.error.empty() ? "Couldn't load asset: " + item.key : item.error;
      continue;
    }
    loaded_[item.key] = std::make_shared<Texture>(*item.pixmap, item.params);
  }
  if (!firstError.empty()) throw AssetLoadingError(firstError);
}

std::shared_ptr<Texture> AssetManager::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = loaded_.find(key);
  if (found == loaded_.end()) throw AssetLoadingError("Asset not loaded: " + key);
  return found->second;
}

int AssetManager::getLoadedAssets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(loaded_.size());
}

int AssetManager::getQueuedAssets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(queue_.size());
}

std::vector<std::string> AssetManager::getAssetNames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  for (const auto& entry : loaded_) names.push_back(entry.first);
  return names;
}

void AssetManager::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : loaded_) entry.second->dispose();
  loaded_.clear();
  queue_.clear();
}

void AssetManager::dispose() {
  clear();
  std::lock_guard<std::mutex> lock(mutex_);
  disposed_ = true;
}

bool AssetManager::isDisposed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return disposed_;
}

}  // namespace fw
