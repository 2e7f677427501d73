/*
 * Takes one failure from the failing thread to the player and the server. The first handleCrash
 * call builds a redacted report, logs it, tries to send it, writes it to a file and then asks for
 * the crash screen or falls back to a dialog; a later call prints its failure and ends the
 * process. The steps catch their own exceptions, because a second failure inside the crash path
 * would otherwise hide the first. Stored reports go up on a separate delayed thread, whose handle
 * and stop flag are guarded by threadMutex_.
 */
#include "app/CrashSession.h"

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "core/CrashFolder.h"
#include "app/CrashReportRedactor.h"
#include "app/CrashScreen.h"
#include "core/FailureTrace.h"
#include "core/PendingCrashReports.h"
#include "core/StackCapture.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/Thread.h"
#include "net/game/GameClient.h"

namespace velmar {

// Leaves adjustSources and screenStyle empty; buildReport tests adjustSources before calling it.
CrashSession::Environment CrashSession::Environment::standard() {
  Environment env;
  env.crashDirectory = [] { return CrashFolder::path(); };
  env.gameConnection = [] { return GameClient::getInstance(); };
  env.endProcess = [] {
    // _Exit need not flush C streams, so buffered output is written out first.
    std::fflush(nullptr);
    // Other threads may still hold locks: no destructors, no exit handlers.
    std::_Exit(1);
  };
  return env;
}

CrashSession::CrashSession(Environment environment)
    : env_(std::move(environment)), startTimeMillis_(fw::Time::currentTimeMillis()) {}

// With the default delay this waits at most 3000 + 5000 = 8000 ms: the delay itself plus five
// seconds for the sending.
CrashSession::~CrashSession() {
  // The upload thread refers to this session.
  joinDeferredUpload(env_.deferredDelayMs + 5000);
}

std::string CrashSession::redact(const std::string& text) const {
  // Loaded once, so the null test and the use see the same pointer even if setGame runs in
  // between.
  ClientGame* game = game_.load();
  return CrashReportRedactor::fromSettings(game != nullptr ? &game->getSettings() : nullptr).redact(text);
}

void CrashSession::handleCrash(ClientGame* game, const std::optional<std::string>& thread, std::exception_ptr failure,
                               bool threadContinues) {
  // When several threads fail at once, exactly one exchange succeeds. The flag is not reset, so
  // every later failure takes the short way out.
  bool expected = false;
  if (!crashHandled_.compare_exchange_strong(expected, true)) {
    printLaterFailure(failure);
    exitApplication();
    return;
  }
  // Lets redact find this game's settings in the steps below; a game set earlier stays.
  if (game != nullptr && game_.load() == nullptr) game_.store(game);

  std::string report;
  try {
    report = buildReport(game, thread, failure);
  } catch (...) {
    // A fixed text keeps the sending, saving and showing below working when the builder itself
    // fails.
    report = "=== VELMAR CRASH REPORT ===\n(the report could not be built)\n";
  }
  logReport(report, failure);
  bool sent = uploadNow(report);
  // The upload comes first because its result picks the file's prefix.
  saveReport(report, sent ? "sent_" : "crash_");

  try {
    // A task posted to a render thread that is about to end would not run. When another thread is
    // lost, the render thread can still show the screen.
    bool renderThreadLost = !threadContinues && fw::Application::hasCurrent() &&
                            fw::Application::current().isRenderThread();
    if (fw::Application::hasCurrent() && game != nullptr && !renderThreadLost) {
      fw::Application::current().postRunnable([this, game, report] { showCrashScreen(*game, report); });
      // The process goes on here; showCrashScreen ends it only if the screen cannot be made.
      return;
    }
  } catch (...) {
  }
  showFallback(report);
  exitApplication();
}

// Works from the game passed in, not from game_, so the report and its redaction use the same
// settings, or none when game is null.
std::string CrashSession::buildReport(ClientGame* game, const std::optional<std::string>& thread,
                                      std::exception_ptr failure) {
  CrashReportSources sources = CrashReportSources::live(game != nullptr ? &game->getSettings() : nullptr, startTimeMillis_);
  if (env_.adjustSources) env_.adjustSources(sources);
  // The frames of this reporting thread, without the crash path's own.
  std::vector<std::string> frames = StackCapture::currentFrames(1);
  // Searches from the far end for the last frame of the crash path and drops it with all before
  // it: of {buildReport, handleCrash, loop, main} it keeps {loop, main}.
  for (size_t i = frames.size(); i-- > 0;) {
    if (frames[i].find("velmar::CrashSession::") != std::string::npos ||
        frames[i].find("velmar::CrashReporter::") != std::string::npos) {
      // When the crash path's frame is the last one, the list stays whole rather than becoming
      // empty.
      if (i + 1 < frames.size()) frames.erase(frames.begin(), frames.begin() + static_cast<long>(i) + 1);
      break;
    }
  }
  std::string report = CrashReportBuilder::build(sources, thread, failure, frames);
  ClientSettings* settings = game != nullptr ? &game->getSettings() : nullptr;
  return CrashReportRedactor::fromSettings(settings).redact(report);
}

void CrashSession::logReport(const std::string& report, std::exception_ptr failure) {
  try {
    if (!fw::Application::hasCurrent()) return;
    // The failure's text goes through the redactor like the report.
    std::runtime_error described(redact(FailureTrace::describe(failure)));
    fw::Log::error(kTag, report, described);
  } catch (...) {
  }
}

// True only when delivery was confirmed within the wait. A slower delivery counts as not sent, so
// the report is then saved as "crash_" even if it arrives later.
bool CrashSession::uploadNow(const std::string& report) {
  GameClient* client = nullptr;
  try {
    client = env_.gameConnection ? env_.gameConnection() : nullptr;
  } catch (...) {
    return false;
  }
  if (client == nullptr) return false;
  // Shared with the thread, which may outlive this call and still write its result; the report is
  // copied into it for the same reason.
  auto delivered = std::make_shared<std::atomic<bool>>(false);
  try {
    // Not stopped after the wait: a late delivery still reaches the server.
    fw::Thread shutdown(
        "CrashShutdown",
        [client, report, delivered] {
          try {
            delivered->store(client->sendCrashReportAndClose(report));
          } catch (...) {
          }
        },
        true);
    shutdown.start();
    shutdown.join(env_.uploadWaitMs);
  } catch (...) {
  }
  return delivered->load();
}

std::filesystem::path CrashSession::getCrashDirectory() {
  return env_.crashDirectory ? env_.crashDirectory() : CrashFolder::path();
}

// A failure to save is printed and goes no further, so the crash screen still follows.
void CrashSession::saveReport(const std::string& report, const std::string& prefix) {
  if (!fw::Application::hasCurrent()) return;
  try {
    std::filesystem::path folder = getCrashDirectory();
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / CrashReportBuilder::fileName(prefix, fw::Time::currentTimeMillis());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot open " + file.string());
    out << report;
    // Closing flushes the last bytes, so a full disk may show only in the check after it.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
  } catch (...) {
    std::cout << "[CrashReporter] could not save crash file: " << FailureTrace::describe(std::current_exception())
              << std::endl;
  }
}

void CrashSession::showCrashScreen(ClientGame& game, const std::string& report) {
  try {
    game.setScreen(std::make_shared<CrashScreen>(game, report, env_.screenStyle));
  } catch (...) {
    try {
      std::cerr << redact(FailureTrace::trace(std::current_exception(), StackCapture::currentFrames())) << std::flush;
    } catch (...) {
    }
    showFallback(report);
    exitApplication();
  }
}

// On mobile the log is the fallback. Elsewhere, or when the platform cannot be asked, the dialog
// is tried.
void CrashSession::showFallback(const std::string& report) {
  try {
    if (fw::Application::hasCurrent() && fw::Application::current().isMobile()) {
      fw::Log::error(kTag, report);
      return;
    }
  } catch (...) {
  }
  showDesktopDialog(report);
}

void CrashSession::showDesktopDialog(const std::string& report) {
  try {
    fw::DesktopFacilities* desktop = fw::Application::hasCurrent() ? fw::Application::current().desktop() : nullptr;
    // Caught just below, so a missing desktop and a failing dialog both end with the report on
    // stderr.
    if (desktop == nullptr) throw std::logic_error("no desktop dialogs");
    desktop->showErrorDialog(kDialogTitle, report);
  } catch (...) {
    std::cerr << report << std::flush;
  }
}

// The two steps are guarded apart, so a failing exit request does not keep endProcess from
// running.
void CrashSession::exitApplication() {
  try {
    if (fw::Application::hasCurrent()) fw::Application::current().exit();
  } catch (...) {
  }
  try {
    if (env_.endProcess) env_.endProcess();
  } catch (...) {
  }
}

void CrashSession::printLaterFailure(std::exception_ptr failure) {
  try {
    std::cerr << redact(FailureTrace::trace(failure, StackCapture::currentFrames(1))) << std::flush;
  } catch (...) {
  }
}

void CrashSession::startDeferredUpload(GameClient* client) {
  // Tested before the flag is taken, so a call without a connection does not use up the single
  // start.
  if (client == nullptr) return;
  bool expected = false;
  if (!deferredUploadStarted_.compare_exchange_strong(expected, true)) return;
  long delay = env_.deferredDelayMs;
  auto thread = std::make_shared<fw::Thread>(
      "CrashReportUpload",
      [this, client, delay] {
        {
          // The wait gives true when a stop was requested and false when the delay ran out. The
          // lock ends with this block, so a stop request is not held up by an upload under way.
          std::unique_lock lock(threadMutex_);
          if (uploadStopped_.wait_for(lock, std::chrono::milliseconds(delay),
                                      [this] { return uploadStopRequested_; })) {
            return;
          }
        }
        try {
          uploadPendingReports(*client);
        } catch (...) {
        }
      },
      true);
  // Held over the start: the new thread needs the same mutex first, so it sees the cleared flag,
  // and joinDeferredUpload finds either no thread or one already started.
  std::lock_guard lock(threadMutex_);
  uploadStopRequested_ = false;
  deferredThread_ = thread;
  thread->start();
}

void CrashSession::uploadPendingReports(GameClient& client) {
  if (!fw::Application::hasCurrent()) return;
  PendingCrashReports::upload(
      getCrashDirectory(), [&client](const std::string& text) { client.sendCrashReport(text); },
      fw::Time::currentTimeMillis());
}

bool CrashSession::stopDeferredUpload(long timeoutMs) {
  {
    std::lock_guard lock(threadMutex_);
    // Set under the mutex so the waiting thread cannot miss it between its test and its sleep.
    uploadStopRequested_ = true;
  }
  uploadStopped_.notify_all();
  return joinDeferredUpload(timeoutMs);
}

bool CrashSession::joinDeferredUpload(long timeoutMs) {
  std::shared_ptr<fw::Thread> thread;
  {
    std::lock_guard lock(threadMutex_);
    // Only the pointer is taken under the lock. Joining while holding it would block a thread that
    // needs the mutex to wake from its delay.
    thread = deferredThread_;
  }
  return !thread || thread->join(timeoutMs);
}

}  // namespace velmar
