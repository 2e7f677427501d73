#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/CrashReportBuilder.h"

namespace fw {
class Thread;
}

namespace velmar {

class ClientGame;
class GameClient;
struct CrashScreenStyle;

// The crash handling of one process: the first failure is reported (report
// built, logged, uploaded at once or kept as a "crash_" file, crash screen
// shown), any later one ends the process with status 1. Stored reports go
// up after the next entry into the world. CrashReporter holds the one of
// the process; tests make their own with a changed environment.
class CrashSession {
 public:
  struct Environment {
    std::function<std::filesystem::path()> crashDirectory;
    // The current game connection, or none.
    std::function<GameClient*()> gameConnection;
    // Ends the process with status 1 (after the application was asked to exit).
    std::function<void()> endProcess;
    // Changes the report's sources (graphics summary, display, tests).
    std::function<void(CrashReportSources&)> adjustSources;
    // The crash screen's look.
    std::function<CrashScreenStyle()> screenStyle;
    long uploadWaitMs = 2500;
    long deferredDelayMs = 3000;

    static Environment standard();
  };

  explicit CrashSession(Environment environment = Environment::standard());
  ~CrashSession();
  CrashSession(const CrashSession&) = delete;
  CrashSession& operator=(const CrashSession&) = delete;

  Environment& environment() { return env_; }
  ClientGame* game() const { return game_.load(); }
  void setGame(ClientGame* game) { game_.store(game); }
  int64_t startTimeMillis() const { return startTimeMillis_; }
  bool crashHandled() const { return crashHandled_.load(); }

  // The whole crash path, on the failing thread. threadContinues is false
  // when the failing thread cannot go on after this (std::terminate): when
  // it is the render thread the crash screen cannot come, so the fallback
  // shows the report instead.
  void handleCrash(ClientGame* game, const std::optional<std::string>& thread, std::exception_ptr failure,
                   bool threadContinues = true);
  std::string buildReport(ClientGame* game, const std::optional<std::string>& thread, std::exception_ptr failure);
  void logReport(const std::string& report, std::exception_ptr failure);
  bool uploadNow(const std::string& report);
  void saveReport(const std::string& report, const std::string& prefix);
  std::filesystem::path getCrashDirectory();
  void showCrashScreen(ClientGame& game, const std::string& report);
  void showFallback(const std::string& report);
  void showDesktopDialog(const std::string& report);
  void exitApplication();
  void printLaterFailure(std::exception_ptr failure);
  void startDeferredUpload(GameClient* client);
  void uploadPendingReports(GameClient& client);
  // Waits for the deferred upload to end; true when it ended (or never began).
  bool joinDeferredUpload(long timeoutMs);
  // For the client going away: an upload still waiting out its delay never
  // starts (its connection is about to go), one under way may finish; waits
  // up to timeoutMs. True when the thread ended (or never began).
  bool stopDeferredUpload(long timeoutMs);

  static constexpr const char* kTag = "CrashReporter";
  static constexpr const char* kDialogTitle = "VELMAR - Erro";

 private:
  std::string redact(const std::string& text) const;

  Environment env_;
  std::atomic<ClientGame*> game_{nullptr};
  std::atomic<bool> crashHandled_{false};
  std::atomic<bool> deferredUploadStarted_{false};
  const int64_t startTimeMillis_;
  std::mutex threadMutex_;
  std::condition_variable uploadStopped_;
  bool uploadStopRequested_ = false;
  std::shared_ptr<fw::Thread> deferredThread_;
};

}  // namespace velmar
