#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/CrashReportBuilder.h"

namespace velmar {

class ClientGame;
class CrashSession;
class GameClient;
struct CrashScreenStyle;

// Turns any failure nothing else handled into a crash report: built, logged,
// sent to the game server at once when connected (else kept as a "crash_"
// file for a later upload), and shown on the crash screen. Only the first
// failure of the process is reported; a later one ends the process with
// status 1. Reached from the start of ClientGame::create (install), the
// render guard (handleCrash) and the game connection's entry into the world
// (startDeferredUpload).
class CrashReporter {
 public:
  // Makes the crash path the handler of failures escaping any named thread,
  // and of std::terminate.
  static void install(ClientGame& game);
  static void onUncaughtFailure(ClientGame* game, const std::string& threadName, std::exception_ptr failure);
  static void handleCrash(ClientGame* game, const std::optional<std::string>& threadName, std::exception_ptr failure);
  static std::string buildReport(ClientGame* game, const std::optional<std::string>& threadName,
                                 std::exception_ptr failure);
  static void logReport(const std::string& report, std::exception_ptr failure);
  static bool uploadNow(const std::string& report);
  static void saveReport(const std::string& report, const std::string& prefix);
  static std::filesystem::path getCrashDirectory();
  static void showCrashScreen(ClientGame& game, const std::string& report);
  static void showFallback(const std::string& report);
  static void showDesktopDialog(const std::string& report);
  static void exitApplication();
  static void printLaterFailure(std::exception_ptr failure);
  static void startDeferredUpload(GameClient* client);
  static void uploadPendingReports(GameClient& client);
  static void deleteQuietly(const std::filesystem::path& file);

  // Where the report's "GL:" line comes from (the asset catalogue's
  // graphics summary); none until it is set.
  static void setGlSummarySource(std::function<std::optional<std::string>()> source);
  // The crash screen's look (the UI styles once they exist).
  static void setScreenStyleSource(std::function<CrashScreenStyle()> source);

  // The process's crash handling.
  static CrashSession& session();

 private:
  [[noreturn]] static void onTerminate();
};

}  // namespace velmar
