#include "framework/graphics/AssetManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/core/Thread.h"
#include "framework/graphics/Pixmap.h"

namespace fw {

struct AssetManager::Decoded {
  std::string key;
  std::optional<FileHandle> file;
  std::optional<Pixmap> pixmap;
  std::string error;
};

namespace {

// Files are independent, so a long queue is read and decoded by a few
// threads at once.
constexpr unsigned kMaxDecoders = 4;
constexpr size_t kItemsPerDecoder = 8;

unsigned decoderCount(size_t items) {
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  size_t wanted = std::max<size_t>(1, items / kItemsPerDecoder);
  return static_cast<unsigned>(std::min<size_t>({wanted, cores, kMaxDecoders}));
}

}  // namespace

AssetManager::AssetManager(Resolver resolver) : resolver_(std::move(resolver)) {
  if (!resolver_) throw std::invalid_argument("AssetManager needs a file resolver");
}

AssetManager::~AssetManager() {
  started_.reset();  // waits for its threads
  clear();
}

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

// Reads and decodes a batch of items on its own threads; the items stay
// with the batch, so they outlive the threads writing them. The files are
// found through the resolver on the loader thread, or, with no resolver,
// were found before (the threads then need nothing but the items).
class AssetManager::Reading {
 public:
  Reading(const Resolver* resolver, std::vector<Decoded> items)
      : items_(std::move(items)), loader_("AssetManager-loader", [this, resolver] { readAll(resolver); }) {
    loader_.start();
  }

  ~Reading() { loader_.join(); }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  // Waits for the batch; the items are the caller's from then on.
  std::vector<Decoded> takeItems() {
    loader_.join();
    return std::move(items_);
  }

  bool covers(const std::string& key) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Decoded& item) { return item.key == key; });
  }

  // Finds the file of the item; the resolver is only ever called from one
  // thread at a time, in queue order.
  static void resolveOne(const AssetManager::Resolver& resolver, Decoded& item) {
    try {
      FileHandle file = resolver(item.key);
      if (!file.exists()) {
        item.error = "Couldn't load asset: " + item.key + " (file not found: " + file.path() + ")";
        return;
      }
      item.file = std::move(file);
    } catch (const std::exception& e) {
      item.error = "Couldn't load asset: " + item.key + " (" + e.what() + ")";
    } catch (...) {
      item.error = "Couldn't load asset: " + item.key;
    }
  }

 private:
  void readAll(const Resolver* resolver) {
    if (resolver != nullptr) {
      for (auto& item : items_) resolveOne(*resolver, item);
    }
    std::atomic<size_t> next{0};
    auto decodeNext = [&] {
      for (size_t i = next++; i < items_.size(); i = next++) decodeOne(items_[i]);
    };
    std::vector<std::unique_ptr<Thread>> helpers;
    for (unsigned i = 1; i < decoderCount(items_.size()); ++i) {
      try {
        auto helper = std::make_unique<Thread>("AssetManager-loader", decodeNext);
        helper->start();
        helpers.push_back(std::move(helper));
      } catch (const std::system_error&) {
        break;  // no more threads: the ones running finish the queue
      }
    }
    decodeNext();
    for (auto& helper : helpers) helper->join();
  }

  static void decodeOne(Decoded& item) {
    if (!item.file) return;
    try {
      std::vector<uint8_t> bytes = item.file->readBytes();
      item.pixmap = Pixmap::decodePng(bytes, item.file->path());
    } catch (const std::exception& e) {
      item.error = "Couldn't load asset: " + item.key + " (" + e.what() + ")";
    } catch (...) {
      item.error = "Couldn't load asset: " + item.key;
    }
  }

  std::vector<Decoded> items_;
  Thread loader_;
};

std::vector<AssetManager::Decoded> AssetManager::queuedItems(const Reading* besides) const {
  std::vector<Decoded> items;
  for (const auto& q : queue_) {
    if (besides == nullptr || !besides->covers(q.key)) items.push_back(Decoded{q.key, std::nullopt, std::nullopt, {}});
  }
  return items;
}

void AssetManager::startLoading() {
  std::lock_guard<std::mutex> loading(loadingMutex_);
  if (started_) return;
  std::vector<Decoded> items;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requireNotDisposed();
    items = queuedItems(nullptr);
    startedAtClear_ = clears_;
  }
  if (items.empty()) return;
  // Found here, so that the read needs nothing of what the resolver reaches
  // (an application that may close before the read ends).
  for (auto& item : items) Reading::resolveOne(resolver_, item);
  started_ = std::make_unique<Reading>(nullptr, std::move(items));
}

void AssetManager::finishLoading() {
  std::lock_guard<std::mutex> loading(loadingMutex_);
  std::unique_ptr<Reading> started = std::move(started_);
  std::vector<Decoded> work;
  bool clearedSinceStart = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requireNotDisposed();
    // What was queued after the read started is read now; after a clear,
    // everything queued is, since what the early read found is dropped.
    clearedSinceStart = started && clears_ != startedAtClear_;
    work = queuedItems(clearedSinceStart ? nullptr : started.get());
  }
  if (!work.empty()) {
    // Reading and decoding happen off the calling thread, like a loader
    // thread would; the resolver must therefore be safe to call from there.
    work = Reading(&resolver_, std::move(work)).takeItems();
  }
  if (started) {
    std::vector<Decoded> early = started->takeItems();
    if (clearedSinceStart) early.clear();
    work.insert(work.begin(), std::make_move_iterator(early.begin()), std::make_move_iterator(early.end()));
  }
  if (work.empty()) return;

  std::string firstError;
  std::lock_guard<std::mutex> lock(mutex_);
  // A dispose or clear during the read drops what was read.
  if (disposed_) throw std::runtime_error("AssetManager has been disposed while loading");
  for (auto& item : work) {
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.key == item.key; });
    if (queued == queue_.end()) continue;
    const TextureParameters params = queued->params;
    queue_.erase(queued);
    if (!item.pixmap) {
      if (firstError.empty()) firstError = item.error.empty() ? "Couldn't load asset: " + item.key : item.error;
      continue;
    }
    loaded_[item.key] = Texture::uploadedOnFirstUse(std::move(*item.pixmap), params);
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
  ++clears_;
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
