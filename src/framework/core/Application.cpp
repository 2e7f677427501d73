/*
 * Holds the process-wide current application and drives its listener through start, frames,
 * resizing and stop. A back-end calls runFrame repeatedly, and each frame runs posted tasks,
 * renders, then closes the input frame. Preferences and screen density data have their own locks
 * because other threads may ask for them.
 */
#include "framework/core/Application.h"

#include <stdexcept>
#include <thread>

#include "framework/core/Clock.h"
#include "framework/core/Log.h"

namespace fw {

namespace {
std::atomic<Application*> currentApplication{nullptr};
}

// 4 ms, about a quarter of a frame at 60 frames per second.
const int64_t Application::kTaskBudgetNanos = 4'000'000;

// Becomes current at once and remembers the one it replaced, so applications can nest. The
// constructing thread counts as the render thread until startListener or runFrame sets it anew.
Application::Application(ApplicationListener& listener, ApplicationType type, Files files)
    : listener_(listener),
      type_(type),
      files_(std::move(files)),
      clipboard_(std::make_unique<MemoryClipboard>()),
      renderThread_(std::this_thread::get_id()),
      previous_(currentApplication.exchange(this)) {}

Application::~Application() {
  Application* self = this;
  // Hands back to the previous application only if this one is still current; a newer one stays in
  // place.
  currentApplication.compare_exchange_strong(self, previous_);
}

Application& Application::current() {
  Application* app = currentApplication.load();
  if (!app) throw std::logic_error("no application is running");
  return *app;
}

bool Application::hasCurrent() { return currentApplication.load() != nullptr; }

FrameSignature* Application::currentFrameSignature() {
  Application* app = currentApplication.load();
  return app ? &app->frameSignature_ : nullptr;
}

bool Application::isRenderThread() const { return std::this_thread::get_id() == renderThread_; }

void Application::log(const std::string& tag, const std::string& text) { Log::info(tag, text); }
void Application::error(const std::string& tag, const std::string& text) { Log::error(tag, text); }
void Application::debug(const std::string& tag, const std::string& text) { Log::debug(tag, text); }

Preferences& Application::getPreferences(const std::string& name) {
  std::lock_guard lock(preferencesMutex_);
  // The map owns the stores through pointers, so returned references stay valid as more names are
  // added.
  auto& slot = preferences_[name];
  if (!slot) {
    // Outside the game's data folder, so clearing downloaded data keeps them.
    auto file = files_.localRoot() / "preferences" / (name + ".xml");
    slot = std::make_unique<Preferences>(name, file);
  }
  return *slot;
}

std::optional<Application::PixelsPerInch> Application::getPixelsPerInch() const {
  std::lock_guard lock(displayMutex_);
  return pixelsPerInch_;
}

void Application::setPixelsPerInch(std::optional<PixelsPerInch> ppi) {
  std::lock_guard lock(displayMutex_);
  pixelsPerInch_ = ppi;
}

// Without an opener set, the answer is false.
bool Application::openUri(const std::string& uri) { return uriOpener_ ? uriOpener_(uri) : false; }

void Application::runFrame(float deltaSeconds) {
  renderThread_ = std::this_thread::get_id();
  deltaTime_ = deltaSeconds;
  ++frameId_;
  ++framesThisSecond_;
  secondAccumulator_ += deltaSeconds;
  // Frames are counted until their deltas add up to a second: four of 0.25 s report 4. Any excess
  // over the second is dropped.
  if (secondAccumulator_ >= 1.0) {
    framesPerSecond_ = framesThisSecond_;
    framesThisSecond_ = 0;
    secondAccumulator_ = 0;
  }
  tasks_.drainFor(Time::clock(), kTaskBudgetNanos);
  listener_.render();
  // Comes after render, so the listener sees this frame's input before it is closed.
  input_.endFrame();
}

void Application::prepareListener() { listener_.prepare(); }

void Application::startListener() {
  renderThread_ = std::this_thread::get_id();
  listener_.create();
  listener_.resize(width_, height_);
}

void Application::resizeTo(int width, int height) {
  // Stored first, so a listener that asks for the size during resize gets the new one.
  setSize(width, height);
  listener_.resize(width, height);
}

void Application::stopListener() {
  listener_.pause();
  listener_.dispose();
  // Tasks that will never run go now, while the listener and what it owns
  // are still there: a task may hold a screen that unregisters from them.
  tasks_.clear();
}

}  // namespace fw
