/*
 * Gives login tests a polling wait and two recorders, one for progress reports and one for what
 * the login asks of its host. The login calls the overrides, possibly from its own threads, and
 * the test reads the results through accessors that lock and return copies, so a list it holds
 * does not change while more reports arrive. The public members are not covered by the locks and
 * should be set before the login starts.
 */
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/AssetReloadTask.h"
#include "net/login/LoginClientHost.h"
#include "net/login/LoginProgressListener.h"

namespace velmar::test {

// Polls about every 2 ms. The check after the loop catches a condition that became true during the
// last sleep, and makes a timeout of 0 still test it once.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// Records every report of a login.
class RecordingLoginListener : public LoginProgressListener {
 public:
  std::function<void(int, const std::string&)> onMotd;

  void onStatus(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.push_back(text);
  }
  void onProgress(float share) override {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.push_back(share);
  }
  void onMessageOfTheDay(int number, const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      motds_.emplace_back(number, text);
    }
    // Called after the lock is released, so the callback may call motds() without deadlocking on
    // the non-recursive mutex; the message is already in that list. It runs on the reporting
    // thread and holds up the login until it returns.
    if (onMotd) onMotd(number, text);
  }
  void onError(int code, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.emplace_back(code, text);
  }

  std::vector<std::string> statuses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statuses_;
  }
  std::vector<float> progress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
  }
  std::vector<std::pair<int, std::string>> motds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return motds_;
  }
  std::vector<std::pair<int, std::string>> errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> statuses_;
  std::vector<float> progress_;
  std::vector<std::pair<int, std::string>> motds_;
  std::vector<std::pair<int, std::string>> errors_;
};

// Translates as "[lang] key" (the counter key gets a text with two
// placeholders) and records the reload tasks it is given.
class RecordingLoginHost : public LoginClientHost {
 public:
  std::string counterText = "Downloading %d of %d";

  std::string translate(const std::string& language, const std::string& key) override {
    if (key == "id_downloading_game_data_counter_d_of_maxcounter_d") return counterText;
    // For example, language "de" and key "id_ok" give "[de] id_ok", so a test can tell from the
    // text which language was asked for.
    return "[" + language + "] " + key;
  }
  void reloadAssets(const AssetReloadTask& task) override {
    std::lock_guard<std::mutex> lock(mutex_);
    reloads_.push_back(task);
  }
  std::vector<AssetReloadTask> reloads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reloads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<AssetReloadTask> reloads_;
};

}  // namespace velmar::test
