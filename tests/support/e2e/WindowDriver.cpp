/*
 * Runs the client's loop on the calling thread and a test script on a second one, and makes the
 * two take turns. After a frame the loop hands scriptTurn_ to the script and blocks; the script
 * hands it back whenever it waits, clicks, types or asks for pixels. The finders can therefore
 * walk the actor tree without a lock. Input goes in as SDL events for the loop to pick up, and
 * pixel reads are left as requests that the loop's thread serves before it goes on. Once the loop
 * has ended, yieldFrame returns false at once and the script runs on to its end.
 */
#include "e2e/WindowDriver.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "app/ClientGame.h"
#include "app/ClientStartup.h"
#include "core/ClientSettings.h"
#include "core/MemoryCredentialStore.h"
#include "game/GameScreen.h"
#include "framework/desktop/SdlApplication.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "gl/GlTestContext.h"
#include "ui/StageScreen.h"

namespace velmar::e2e {

namespace {

// An actor counts as shown only if it and each group above it are visible; one hidden ancestor is
// enough to hide it.
bool shownOnStage(const fw::Actor& actor) {
  for (const fw::Actor* a = &actor; a; a = a->getParent()) {
    if (!a->isVisible()) return false;
  }
  return true;
}

// Searches depth first, parent before children, and returns the first match or null. A hidden
// group ends the search of its branch, so a visible child inside it is not found.
const fw::Actor* findIn(const fw::Actor& actor, const std::function<bool(const fw::Actor&)>& matches) {
  if (!actor.isVisible()) return nullptr;
  if (matches(actor)) return &actor;
  if (const auto* group = dynamic_cast<const fw::Group*>(&actor)) {
    for (const auto& child : group->getChildren()) {
      if (const fw::Actor* found = findIn(*child, matches)) return found;
    }
  }
  return nullptr;
}

// True while the actor or one below it still has an action to run; text
// fields get a cursor that no longer blinks on the way.
bool moving(fw::Actor& actor) {
  if (auto* field = dynamic_cast<fw::TextField*>(&actor)) field->setBlinkTime(0);
  bool found = actor.hasActions();
  if (auto* group = dynamic_cast<fw::Group*>(&actor)) {
    // The child is visited before found is tested; the other way round, || would stop at the first
    // moving child and leave later text fields blinking.
    for (const auto& child : group->getChildren()) found = moving(*child) || found;
  }
  return found;
}

bool hasText(const fw::Actor& actor, const std::string& text) {
  if (const auto* label = dynamic_cast<const fw::Label*>(&actor)) return label->getText() == text;
  if (const auto* button = dynamic_cast<const fw::TextButton*>(&actor)) return button->getText() == text;
  if (const auto* field = dynamic_cast<const fw::TextField*>(&actor)) return field->getText() == text;
  return false;
}

using SavedVariables = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Sets the variables and returns what they were before.
SavedVariables setEnvironment(const std::vector<std::pair<std::string, std::string>>& values) {
  SavedVariables saved;
  for (const auto& [name, value] : values) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. A
    // variable that was not set is kept as nullopt, apart from one set to an empty string.
    const char* before = getenv(name.c_str());
    saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  return saved;
}

void restoreEnvironment(const SavedVariables& saved) {
  // Backwards, so that a name listed twice ends at its first value: with A=1 set to 2 and then 3,
  // the saved values are 1 and 2, and going back sets 2, then 1.
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
}

}  // namespace

WindowDriver::Options WindowDriver::Options::loopback(int loginPort, const std::filesystem::path& localRoot) {
  Options o;
  o.config = ClientConfig::defaults();
  o.config.loginHost = "127.0.0.1";
  o.config.loginPort = loginPort;
  o.internalRoot = VELMAR_ASSETS_DIR;
  o.localRoot = localRoot;
  o.credentials = std::make_shared<MemoryCredentialStore>();
  return o;
}

void WindowDriver::run(Options options, const Script& script) {
  std::filesystem::create_directories(shotsFolder());
  const SavedVariables savedEnvironment = setEnvironment(options.environment);
  auto credentials = options.credentials;
  // The client goes before the window: its connection threads are joined
  // while the application they post their tasks to still exists.
  auto game = std::make_unique<ClientGame>(ClientStartup::standardSteps([credentials] { return credentials; }),
                                           options.config);
  WindowDriver driver(*game);

  fw::SdlConfig config;
  config.title = "velmar e2e";
  config.width = options.width;
  config.height = options.height;
  config.internalRoot = options.internalRoot;
  config.localRoot = options.localRoot;
  config.maxFrames = options.maxFrames;
  // Screenshots read back whichever frame the script has just looked at.
  config.skipUnchangedFrames = options.skipUnchangedFrames;
  fw::SdlApplication* running = nullptr;
  config.afterFrame = [&](int frame) {
    driver.width_ = running ? running->getWidth() : options.width;
    driver.height_ = running ? running->getHeight() : options.height;
    driver.afterFrame(frame);
  };
  fw::SdlApplication app(*game, config);
  running = &app;

  std::thread scriptThread([&] {
    {
      std::unique_lock lock(driver.mutex_);
      // loopEnded_ is part of the condition so that a window that closes before its first frame
      // does not leave this thread waiting and the join below hanging.
      driver.turn_.wait(lock, [&] { return driver.scriptTurn_ || driver.loopEnded_; });
    }
    if (!driver.loopEnded_) script(driver);
    driver.finishScript();
  });
  app.run();
  {
    std::lock_guard lock(driver.mutex_);
    driver.loopEnded_ = true;
  }
  driver.turn_.notify_all();
  // Joined before the client is destroyed, as the script may still be reading its screens and
  // actors after the loop has ended.
  scriptThread.join();
  // Explicit, because locals are destroyed in reverse order and app would otherwise go first.
  game.reset();
  restoreEnvironment(savedEnvironment);
  EXPECT_TRUE(driver.scriptEnded_) << "the window closed before the script ended";
}

void WindowDriver::afterFrame(int frame) {
  std::unique_lock lock(mutex_);
  frame_ = frame;
  // With the script gone nobody would give the turn back, and the loop could not reach the quit
  // event.
  if (scriptEnded_) return;
  scriptTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [&] { return !scriptTurn_; });
  // The capture must run here: the GL context belongs to this thread.
  if (!pendingShot_.empty()) {
    test::GlTestContext::readPixels(0, 0, width_, height_).writePng(pendingShot_);
    pendingShot_.clear();
  }
  if (pendingCapture_) {
    const SDL_Rect r = *pendingCapture_;
    // The rectangle counts from the top and the read from the bottom: in a window 720 high, a
    // rectangle at y 100 with height 50 is read from 720 - 100 - 50 = 570.
    captured_ = test::GlTestContext::readPixels(r.x, height_ - r.y - r.h, r.w, r.h);
    pendingCapture_.reset();
  }
}

bool WindowDriver::yieldFrame() {
  std::unique_lock lock(mutex_);
  if (loopEnded_) return false;
  scriptTurn_ = false;
  turn_.notify_all();
  // The turn comes back in the next afterFrame, so by then the loop has served the pending
  // requests and gone through one more frame.
  turn_.wait(lock, [&] { return scriptTurn_ || loopEnded_; });
  return !loopEnded_;
}

void WindowDriver::finishScript() {
  {
    std::lock_guard lock(mutex_);
    scriptEnded_ = true;
    scriptTurn_ = false;
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  turn_.notify_all();
}

fw::Screen* WindowDriver::currentScreen() const { return game_.getScreen(); }

fw::Stage* WindowDriver::currentStage() const {
  auto* screen = dynamic_cast<StageScreen*>(currentScreen());
  return screen ? &screen->getStage() : nullptr;
}

fw::Actor* WindowDriver::findByName(const std::string& name) const {
  fw::Stage* stage = currentStage();
  if (!stage) return nullptr;
  return const_cast<fw::Actor*>(findIn(*stage->getRoot(), [&](const fw::Actor& a) { return a.getName() == name; }));
}

fw::Actor* WindowDriver::findByText(const std::string& text) const {
  fw::Stage* stage = currentStage();
  if (!stage) return nullptr;
  return const_cast<fw::Actor*>(findIn(*stage->getRoot(), [&](const fw::Actor& a) { return hasText(a, text); }));
}

fw::Actor* WindowDriver::findFirst(const std::function<bool(const fw::Actor&)>& matches) const {
  fw::Stage* stage = currentStage();
  if (!stage) return nullptr;
  return const_cast<fw::Actor*>(findIn(*stage->getRoot(), matches));
}

std::vector<std::string> WindowDriver::visibleTexts() const {
  std::vector<std::string> texts;
  fw::Stage* stage = currentStage();
  if (!stage) return texts;
  // The predicate matches nothing, so findIn goes through the whole visible tree while the texts
  // are collected on the side.
  findIn(*stage->getRoot(), [&](const fw::Actor& a) {
    if (const auto* label = dynamic_cast<const fw::Label*>(&a)) texts.push_back(label->getText());
    if (const auto* button = dynamic_cast<const fw::TextButton*>(&a)) texts.push_back(button->getText());
    if (const auto* field = dynamic_cast<const fw::TextField*>(&a)) texts.push_back(field->getText());
    return false;
  });
  return texts;
}

bool WindowDriver::waitUntil(const std::function<bool()>& condition, int maxFrames) {
  // With maxFrames 2 the condition is tested up to three times: before each of the two frames and
  // once after the last. With 0 it is tested once and no frame passes.
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    if (!yieldFrame()) return false;
  }
  return condition();
}

void WindowDriver::waitFrames(int frames) {
  for (int i = 0; i < frames && yieldFrame(); ++i) {
  }
}

bool WindowDriver::holdStill(int maxFrames) {
  const bool still = waitUntil(
      [&] {
        fw::Stage* stage = currentStage();
        // A screen without a stage counts as still. An action that repeats without end uses up
        // maxFrames and gives false.
        return !stage || !moving(*stage->getRoot());
      },
      maxFrames);
  // One more frame drawn in the final state.
  waitFrames(2);
  return still;
}

bool WindowDriver::click(const fw::Actor* actor) {
  if (!actor || !actor->getStage() || !shownOnStage(*actor)) return false;
  fw::Vector2 centre = actor->localToStageCoordinates({actor->getWidth() / 2, actor->getHeight() / 2});
  fw::Vector2 onScreen = actor->getStage()->stageToScreenCoordinates(centre);
  int x = static_cast<int>(onScreen.x);
  int y = static_cast<int>(onScreen.y);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // True means that the click was sent; an actor lying on top may still be the one to receive it.
  clickAt(x, y);
  return true;
}

void WindowDriver::clickAt(int x, int y, Uint8 button) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // SDL_Event is a union, so the fields of the motion would otherwise remain in the button
    // event.
    event = SDL_Event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  // Down and up land in separate frames, as a real click does.
  waitFrames(1);
}

std::optional<SDL_Point> WindowDriver::tileOnScreen(const TilePosition& tile) const {
  auto* screen = dynamic_cast<GameScreen*>(currentScreen());
  if (!screen) return std::nullopt;
  const float size = static_cast<float>(screen->settings().getTileSize());
  // Tile (10, 5) at size 32 has its centre at 10 * 32 + 16 = 336 and 5 * 32 + 16 = 176 in the
  // world.
  fw::Vector3 centre(static_cast<float>(tile.getX()) * size + size / 2, static_cast<float>(tile.getY()) * size + size / 2,
                     0);
  fw::ScalingViewport& viewport = screen->worldViewport();
  screen->worldCamera().project(centre, static_cast<float>(viewport.getScreenX()),
                                static_cast<float>(viewport.getScreenY()),
                                static_cast<float>(viewport.getScreenWidth()),
                                static_cast<float>(viewport.getScreenHeight()));
  // The projection counts from the bottom, the window from the top.
  const int x = static_cast<int>(centre.x);
  const int y = height_ - static_cast<int>(centre.y);
  if (x < viewport.getScreenX() || x >= viewport.getScreenX() + viewport.getScreenWidth() || y < 0 || y >= height_) {
    return std::nullopt;
  }
  return SDL_Point{x, y};
}

bool WindowDriver::clickTile(const TilePosition& tile, Uint8 button) {
  const std::optional<SDL_Point> at = tileOnScreen(tile);
  if (!at) return false;
  clickAt(at->x, at->y, button);
  return true;
}

void WindowDriver::typeText(const std::string& utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // One event holds a small fixed buffer; text beyond it is cut off at a byte, so longer text
  // takes several calls.
  SDL_strlcpy(event.text.text, utf8.c_str(), sizeof(event.text.text));
  SDL_PushEvent(&event);
  waitFrames(1);
}

// Sends the key alone, without modifiers and without a text event; characters for a text field go
// through typeText.
void WindowDriver::pressKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
  waitFrames(1);
}

std::filesystem::path WindowDriver::screenshot(const std::string& name) {
  std::filesystem::path path = shotsFolder() / (name + ".png");
  {
    std::lock_guard lock(mutex_);
    // Only a request: the loop's thread writes the file while this one waits in yieldFrame.
    pendingShot_ = path.string();
  }
  // Taken when the loop resumes, from the frame the script has just looked at.
  yieldFrame();
  return path;
}

fw::Pixmap WindowDriver::capture(const fw::Actor* actor) {
  if (!actor || !actor->getStage()) return fw::Pixmap(1, 1);
  const fw::Stage& stage = *actor->getStage();
  const fw::Vector2 a = stage.stageToScreenCoordinates(actor->localToStageCoordinates({0, 0}));
  const fw::Vector2 b = stage.stageToScreenCoordinates(actor->localToStageCoordinates({actor->getWidth(), actor->getHeight()}));
  // Opposite corners are mapped and then sorted, since the stage's y goes up and the window's goes
  // down. Clamping cuts what lies outside: corners at x -20 and 100 give 0 to 100.
  const int left = std::clamp(static_cast<int>(std::min(a.x, b.x)), 0, width_);
  const int right = std::clamp(static_cast<int>(std::max(a.x, b.x)), 0, width_);
  const int top = std::clamp(static_cast<int>(std::min(a.y, b.y)), 0, height_);
  const int bottom = std::clamp(static_cast<int>(std::max(a.y, b.y)), 0, height_);
  // An actor wholly outside the window is clamped to zero width or height and gets the same 1 by 1
  // picture as a missing one.
  if (right <= left || bottom <= top) return fw::Pixmap(1, 1);
  {
    std::lock_guard lock(mutex_);
    pendingCapture_ = SDL_Rect{left, top, right - left, bottom - top};
  }
  // Read when the loop resumes, from the frame the script has just looked at.
  yieldFrame();
  return std::move(captured_);
}

std::filesystem::path WindowDriver::shotsFolder() { return VELMAR_E2E_SHOTS_DIR; }

}  // namespace velmar::e2e
