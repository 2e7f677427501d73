#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class FileWriteError;
class Preferences;
}  // namespace fw

namespace velmar {

// Tells the player once a run that settings or key bindings could not be
// saved (every failure is logged where it happens): the first failed flush
// of a watched store goes to the show callback with the text's key and the
// store's folder. Any thread.
class SaveFailureNotice : public std::enable_shared_from_this<SaveFailureNotice> {
 public:
  using Show = std::function<void(const std::string& key, const std::filesystem::path& folder)>;

  explicit SaveFailureNotice(Show show);

  // The store keeps only a weak reference: a store that outlives the
  // notice reports to nobody.
  void watch(fw::Preferences& store);
  void report(const fw::FileWriteError& failure);
  bool hasShown() const { return shown_.load(); }

 private:
  Show show_;
  std::atomic<bool> shown_{false};
};

}  // namespace velmar
