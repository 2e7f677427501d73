/*
 * Static front for the one CrashSession of the process, which does the reporting work. Once
 * install has run, failures escaping a thread and calls of std::terminate both end in
 * CrashSession::handleCrash, as do direct calls of handleCrash. The setters let start-up supply
 * the graphics summary and the crash screen's look later, so a crash can be handled before either
 * is known.
 */
#include "app/CrashReporter.h"

#include <mutex>
#include <stdexcept>

#include "app/CrashScreenStyle.h"
#include "app/CrashSession.h"
#include "core/PendingCrashReports.h"
#include "framework/core/Thread.h"

namespace velmar {

namespace {

// Guards the function held by glSummarySource. Both are function-local statics, so they are
// constructed on first use, whatever the initialisation order of other source files.
std::mutex& sourcesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<std::optional<std::string>()>& glSummarySource() {
  static std::function<std::optional<std::string>()> source;
  return source;
}

}  // namespace

CrashSession& CrashReporter::session() {
  // Never destroyed: threads may report until the very end of the process.
  static CrashSession* process = [] {
    CrashSession::Environment env = CrashSession::Environment::standard();
    // Looks the source up each time it runs, so one set after the session was created still
    // counts. The copy is taken under the lock, and a later setGlSummarySource cannot change it
    // halfway.
    env.adjustSources = [](CrashReportSources& sources) {
      std::function<std::optional<std::string>()> gl;
      {
        std::lock_guard lock(sourcesMutex());
        gl = glSummarySource();
      }
      if (gl) sources.glSummary = gl;
    };
    return new CrashSession(std::move(env));
  }();
  return *process;
}

void CrashReporter::install(ClientGame& game) {
  // The game is set before the handlers are registered because both read session().game() at the
  // moment of failure.
  session().setGame(&game);
  fw::Thread::setDefaultFailureHandler([](const std::string& threadName, std::exception_ptr failure) {
    onUncaughtFailure(session().game(), threadName, failure);
  });
  std::set_terminate(&CrashReporter::onTerminate);
}

void CrashReporter::onTerminate() {
  std::exception_ptr failure = std::current_exception();
  if (!failure) failure = std::make_exception_ptr(std::logic_error("terminate called without an active failure"));
  // Nothing may escape from here: an exception leaving a terminate handler would only end in
  // std::terminate again.
  try {
    session().handleCrash(session().game(), fw::Thread::currentName(), failure, false);
  } catch (...) {
  }
  // This thread cannot go on. Any other thread keeps the crash screen
  // going; the process ends from it.
  for (;;) fw::Thread::sleepMillis(60000);
}

void CrashReporter::onUncaughtFailure(ClientGame* game, const std::string& threadName, std::exception_ptr failure) {
  handleCrash(game, threadName, failure);
}

void CrashReporter::handleCrash(ClientGame* game, const std::optional<std::string>& threadName,
                                std::exception_ptr failure) {
  session().handleCrash(game, threadName, failure);
}

std::string CrashReporter::buildReport(ClientGame* game, const std::optional<std::string>& threadName,
                                       std::exception_ptr failure) {
  return session().buildReport(game, threadName, failure);
}

void CrashReporter::logReport(const std::string& report, std::exception_ptr failure) {
  session().logReport(report, failure);
}
bool CrashReporter::uploadNow(const std::string& report) { return session().uploadNow(report); }
void CrashReporter::saveReport(const std::string& report, const std::string& prefix) {
  session().saveReport(report, prefix);
}
std::filesystem::path CrashReporter::getCrashDirectory() { return session().getCrashDirectory(); }
void CrashReporter::showCrashScreen(ClientGame& game, const std::string& report) {
  session().showCrashScreen(game, report);
}
void CrashReporter::showFallback(const std::string& report) { session().showFallback(report); }
void CrashReporter::showDesktopDialog(const std::string& report) { session().showDesktopDialog(report); }
void CrashReporter::exitApplication() { session().exitApplication(); }
void CrashReporter::printLaterFailure(std::exception_ptr failure) { session().printLaterFailure(failure); }
void CrashReporter::startDeferredUpload(GameClient* client) { session().startDeferredUpload(client); }
void CrashReporter::uploadPendingReports(GameClient& client) { session().uploadPendingReports(client); }
void CrashReporter::deleteQuietly(const std::filesystem::path& file) { PendingCrashReports::deleteQuietly(file); }

void CrashReporter::setGlSummarySource(std::function<std::optional<std::string>()> source) {
  std::lock_guard lock(sourcesMutex());
  glSummarySource() = std::move(source);
}

// Written directly into the session's environment, creating the session if this is its first use.
void CrashReporter::setScreenStyleSource(std::function<CrashScreenStyle()> source) {
  session().environment().screenStyle = std::move(source);
}

}  // namespace velmar
