#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "gl/GlTestContext.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/core/InputProcessor.h"
#include "framework/core/Keys.h"
#include "framework/core/Clock.h"
#include "framework/desktop/SdlApplication.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"

namespace {

// A hidden 800 x 600 window that closes after `frames` frames.
fw::SdlConfig hiddenWindow(const velmar::test::TempDir& root, int frames) {
  fw::SdlConfig config;
  config.visible = false;
  config.width = 800;
  config.height = 600;
  config.internalRoot = root.path() / "internal";
  config.localRoot = root.path() / "local";
  config.maxFrames = frames;
  return config;
}

// Runs `body` inside create() of a real SDL window (offscreen unless the
// environment names another video driver).
void withWindow(const std::function<void(fw::Application&, SDL_Window*)>& body) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  class Listener : public fw::NullApplicationListener {
   public:
    explicit Listener(const std::function<void(fw::Application&, SDL_Window*)>& body) : body_(body) {}
    void create() override {
      ran = true;
      body_(fw::Application::current(), SDL_GL_GetCurrentWindow());
    }
    bool ran = false;

   private:
    const std::function<void(fw::Application&, SDL_Window*)>& body_;
  } listener(body);
  velmar::test::TempDir root;
  fw::SdlApplication app(listener, hiddenWindow(root, 1));
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  ASSERT_TRUE(listener.ran);
}

TEST(SdlWindow, AnOpenMaximumLiftsAnEarlierOne) {
  withWindow([](fw::Application& app, SDL_Window* window) {
    ASSERT_NE(window, nullptr);
    fw::DesktopFacilities* desktop = app.desktop();
    ASSERT_NE(desktop, nullptr);
    // The smallest window size, fixed; then a larger size with no maximum.
    desktop->setWindowSizeLimits(640, 360, 640, 360);
    desktop->setWindowedMode(640, 360);
    desktop->setWindowSizeLimits(640, 360, -1, -1);
    desktop->setWindowedMode(1280, 720);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // The minimum still holds.
    desktop->setWindowedMode(100, 100);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
  });
}

// What a frame after a resize draws: the drawable and the viewport follow
// the window on every video driver, so a read-back shows the whole window.
TEST(SdlWindow, AfterAResizeTheWholeWindowIsDrawn) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  struct Seen {
    int width = 0, height = 0;
    std::array<GLint, 4> viewport{};
    long unpainted = -1;
  };
  class Listener : public fw::NullApplicationListener {
   public:
    explicit Listener(std::vector<Seen>& seen) : seen_(seen) {}
    void create() override { fw::Application::current().desktop()->setWindowedMode(1468, 918); }
    void render() override {
      fw::Application& app = fw::Application::current();
      Seen s;
      s.width = app.getWidth();
      s.height = app.getHeight();
      glGetIntegerv(GL_VIEWPORT, s.viewport.data());
      glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      fw::Pixmap shown = velmar::test::GlTestContext::readPixels(0, 0, s.width, s.height);
      s.unpainted = 0;
      for (int y = 0; y < shown.getHeight(); ++y) {
        for (int x = 0; x < shown.getWidth(); ++x) {
          if (!velmar::test::near(shown.getPixel(x, y), 0x0080FFFF, 1)) ++s.unpainted;
        }
      }
      seen_.push_back(s);
    }

   private:
    std::vector<Seen>& seen_;
  };
  std::vector<Seen> seen;
  Listener listener(seen);
  velmar::test::TempDir root;
  fw::SdlApplication app(listener, hiddenWindow(root, 2));
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.width, 1468);
    EXPECT_EQ(s.height, 918);
    EXPECT_EQ(s.viewport, (std::array<GLint, 4>{0, 0, 1468, 918}));
    EXPECT_EQ(s.unpainted, 0) << "pixels the clear did not reach";
  }
}

// Counts what reaches the input processor during the first frame.
class KeyCounter : public fw::InputAdapter {
 public:
  bool keyDown(int keycode) override {
    if (keycode == fw::Keys::BACKSPACE) ++downs;
    return true;
  }
  bool keyTyped(char32_t character) override {
    if (character == U'\b') ++typed;
    return true;
  }
  int downs = 0;
  int typed = 0;
};

void pushBackspace(bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = SDLK_BACKSPACE;
  event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&event);
}

TEST(SdlWindow, AnAutoRepeatIsNotAFreshPress) {
  KeyCounter counter;
  std::vector<bool> justPressed;
  class Listener : public fw::NullApplicationListener {
   public:
    Listener(KeyCounter& counter, std::vector<bool>& justPressed) : counter_(counter), justPressed_(justPressed) {}
    void create() override {
      fw::Application::current().getInput().setInputProcessor(&counter_);
      pushBackspace(false);  // read before the first frame
    }
    void render() override {
      justPressed_.push_back(fw::Application::current().getInput().isKeyJustPressed(fw::Keys::BACKSPACE));
      pushBackspace(true);  // the key is held: read before the next frame
    }

   private:
    KeyCounter& counter_;
    std::vector<bool>& justPressed_;
  } listener(counter, justPressed);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  velmar::test::TempDir root;
  fw::SdlConfig config;
  config.visible = false;
  config.internalRoot = root.path() / "internal";
  config.localRoot = root.path() / "local";
  config.maxFrames = 3;
  fw::SdlApplication app(listener, config);
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  EXPECT_EQ(justPressed, (std::vector<bool>{true, false, false}));
  // Listeners still hear every repeat, as typed characters and key-downs.
  EXPECT_EQ(counter.downs, 3);
  EXPECT_EQ(counter.typed, 3);
}

// Records each frame's delta and the time it began.
class FrameLog : public fw::NullApplicationListener {
 public:
  explicit FrameLog(bool pushEvents) : pushEvents_(pushEvents) {}
  void render() override {
    deltas.push_back(fw::Application::current().getDeltaTime());
    // Something the user did while the frame was drawn.
    if (pushEvents_) {
      SDL_Event event{};
      event.type = SDL_USEREVENT;
      SDL_PushEvent(&event);
    }
  }
  std::vector<float> deltas;

 private:
  bool pushEvents_;
};

// The offscreen driver's swap returns at once, so the loop waits out each
// frame's budget itself, and every delta is the time that really passed.
TEST(SdlWindow, FramesWhoseSwapDoesNotWaitArePacedWithTrueDeltas) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  velmar::test::TempDir root;
  fw::SdlConfig config = hiddenWindow(root, 6);
  config.frameRate = 50;
  FrameLog log(false);
  fw::SdlApplication app(log, config);
  const int64_t start = fw::Time::nanoTime();
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  const double wall = static_cast<double>(fw::Time::nanoTime() - start) / 1e9;
  ASSERT_EQ(log.deltas.size(), 6u);
  double total = 0;
  for (size_t i = 1; i < log.deltas.size(); ++i) {
    // Waits are whole milliseconds of a millisecond clock: 10% slack.
    EXPECT_GE(log.deltas[i], 0.018f) << "frame " << i;
    total += log.deltas[i];
  }
  EXPECT_LE(total, wall);
}

// Input does not wait for the frame budget: an event wakes the loop at once.
TEST(SdlWindow, AnEventEndsTheWaitForTheNextFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  velmar::test::TempDir root;
  fw::SdlConfig config = hiddenWindow(root, 3);
  config.frameRate = 1;  // without the wake-up, three frames would take two seconds
  FrameLog log(true);
  fw::SdlApplication app(log, config);
  ASSERT_EQ(app.run(), 0) << SDL_GetError();
  ASSERT_EQ(log.deltas.size(), 3u);
  EXPECT_LT(log.deltas[1] + log.deltas[2], 1.0f);
}

// Fills the window with one colour through the sprite batch, as screens
// draw, and notes for each frame whether it was submitted or only probed.
class StillScreen : public fw::NullApplicationListener {
 public:
  StillScreen(int changeAt, int eventAt) : changeAt_(changeAt), eventAt_(eventAt) {}
  void create() override {
    fw::Pixmap white(2, 2);
    white.setColor(fw::Color::WHITE);
    white.fill();
    texture_ = std::make_unique<fw::Texture>(white);
    batch_ = std::make_unique<fw::SpriteBatch>();
  }
  void render() override {
    fw::Application& app = fw::Application::current();
    seen += app.frameSignature().isProbing() ? 'p' : 'S';
    ++frame_;
    if (frame_ == changeAt_) colour_ = fw::Color::GREEN;
    if (frame_ == eventAt_) {
      SDL_Event event{};
      event.type = SDL_USEREVENT;
      SDL_PushEvent(&event);
    }
    const auto w = static_cast<float>(app.getWidth()), h = static_cast<float>(app.getHeight());
    fw::GlContext::clear(0, 0, 0, 1);
    fw::Matrix4 projection;
    projection.setToOrtho2D(0, 0, w, h);
    batch_->setProjectionMatrix(projection);
    batch_->setColor(colour_);
    batch_->begin();
    batch_->draw(*texture_, 0, 0, w, h);
    batch_->end();
  }
  void dispose() override {
    batch_.reset();
    texture_.reset();
  }
  std::string seen;

 private:
  int changeAt_;
  int eventAt_;
  int frame_ = 0;
  fw::Color colour_ = fw::Color::RED;
  std::unique_ptr<fw::Texture> texture_;
  std::unique_ptr<fw::SpriteBatch> batch_;
};

// A screen that stays the same is not drawn again; what changes it, by the
// game's own clocks or by an event, is; and the last frame of a bounded run
// is drawn, so that it can be read back.
TEST(SdlWindow, FramesThatWouldShowWhatIsOnScreenAreNotDrawnAgain) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  struct Case {
    const char* name;
    int frames, changeAt, eventAt;
    bool skip;
    const char* expected;
    uint32_t lastColour;
  };
  const Case cases[] = {
      {"a change seen by a probe, drawn once", 12, 6, 0, true, "SSppppSppppS", 0x00FF00FF},
      {"an event", 8, 0, 4, true, "SSppSppS", 0xFF0000FF},
      {"every frame drawn when asked", 5, 3, 0, false, "SSSSS", 0x00FF00FF},
  };
  for (const Case& c : cases) {
    velmar::test::TempDir root;
    fw::SdlConfig config = hiddenWindow(root, c.frames);
    config.skipUnchangedFrames = c.skip;
    uint32_t last = 0;
    config.afterFrame = [&](int frame) {
      if (frame == c.frames) last = velmar::test::GlTestContext::readPixels(400, 300, 1, 1).getPixel(0, 0);
    };
    StillScreen screen(c.changeAt, c.eventAt);
    fw::SdlApplication app(screen, config);
    ASSERT_EQ(app.run(), 0) << SDL_GetError();
    EXPECT_EQ(screen.seen, c.expected) << c.name;
    EXPECT_EQ(app.framesSubmitted(), static_cast<int>(std::count(screen.seen.begin(), screen.seen.end(), 'S')))
        << c.name;
    EXPECT_TRUE(velmar::test::near(last, c.lastColour, 2)) << c.name << ": " << velmar::test::rgbaText(last);
  }
}

}  // namespace
