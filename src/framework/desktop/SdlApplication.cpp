/*
 * Runs the desktop program: run() opens an SDL window with an OpenGL ES 2.0 context, then repeats
 * one loop until a quit event, an exit request or the frame limit. A pass drains the event queue
 * into Input, runs a frame with the time since the last one, swaps if that frame was submitted,
 * and waits as long as the pacer says. Events also steer both helpers: each one makes the redraw
 * policy submit, and some window events change the pacer's rate. The window and context made in
 * run() live until the destructor.
 */
#include "framework/desktop/SdlApplication.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/desktop/SdlKeyMap.h"
#include "framework/desktop/OffscreenDrawable.h"
#include "framework/desktop/SdlMessageBox.h"

namespace fw {

namespace {

class SdlClipboard : public Clipboard {
 public:
  std::string getContents() const override {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocates this text for the caller, so it is copied first and then freed with SDL's own
    // function.
    SDL_free(text);
    return result;
  }
  void setContents(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

class SdlDesktopFacilities : public DesktopFacilities {
 public:
  explicit SdlDesktopFacilities(SDL_Window* window) : window_(window) {}
  void setWindowVisible(bool visible) override { visible ? SDL_ShowWindow(window_) : SDL_HideWindow(window_); }
  bool setWindowedMode(int width, int height) override {
    // Leaves fullscreen first, so that the size applies to an ordinary window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
    return true;
  }
  void setWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
    if (minWidth >= 0 && minHeight >= 0) SDL_SetWindowMinimumSize(window_, minWidth, minHeight);
    // SDL cannot unset a maximum, and it keeps clamping sizes to an old one:
    // an open bound becomes one no window reaches.
    constexpr int kNoMaximum = 16384;
    SDL_SetWindowMaximumSize(window_, maxWidth > 0 ? maxWidth : kNoMaximum, maxHeight > 0 ? maxHeight : kNoMaximum);
  }
  void setWindowResizable(bool resizable) override {
    SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
  }
  DisplayMode getDisplayMode() const override {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means the window's display is unknown, and the first display answers
    // instead. If that fails too, a default DisplayMode is returned.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return {};
    return {mode.w, mode.h, mode.refresh_rate};
  }
  void showErrorDialog(const std::string& title, const std::string& message) override {
    SdlMessageBox::showError(title, message);
  }
  std::string osName() const override { return SDL_GetPlatform(); }

 private:
  SDL_Window* window_;
};

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2. Further
// buttons keep SDL's number.
int mouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return sdlButton;
  }
}

// Decodes one UTF-8 sequence from SDL's text input into code points.
void forEachCodePoint(const char* text, const std::function<void(char32_t)>& emit) {
  // Works through the string up to its terminator. The lead byte gives the length and the top
  // bits, and each following byte adds six: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 233, which is
  // U+00E9.
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    char32_t cp;
    int extra;
    if (*s < 0x80) {
      cp = *s;
      extra = 0;
    } else if ((*s & 0xE0) == 0xC0) {
      cp = *s & 0x1F;
      extra = 1;
    } else if ((*s & 0xF0) == 0xE0) {
      cp = *s & 0x0F;
      extra = 2;
    } else {
      cp = *s & 0x07;
      extra = 3;
    }
    ++s;
    // The terminating zero is no continuation byte, so a sequence cut short ends here instead of
    // reading past the string.
    for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s) cp = (cp << 6) | (*s & 0x3F);
    emit(cp);
  }
}

}  // namespace

// The base is initialised first, so the roots are read from config before it is moved into
// config_.
SdlApplication::SdlApplication(ApplicationListener& listener, SdlConfig config)
    : Application(listener, ApplicationType::Desktop, Files(config.internalRoot, config.localRoot)),
      config_(std::move(config)) {
  setSize(config_.width, config_.height);
}

// Releases in reverse order of creation. Handles are still null where run() failed early or was
// not called, hence the checks.
SdlApplication::~SdlApplication() {
  offscreen_.reset();  // gives the context its own drawable back first
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// An empty variable counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
std::filesystem::path SdlApplication::defaultLocalRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmar";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "velmar";
  return std::filesystem::current_path() / "velmar-data";
}

bool SdlApplication::openUri(const std::string& uri) {
  if (Application::openUri(uri)) return true;
  return SDL_OpenURL(uri.c_str()) == 0;
}

int SdlApplication::run() {
  prepareListener();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error("Velmar", std::string("Cannot start the video system: ") + SDL_GetError());
    return 1;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (config_.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                             config_.height, flags);
  if (!window_) {
    Log::error("Velmar", std::string("Cannot open a window: ") + SDL_GetError());
    return 1;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::error("Velmar", std::string("Cannot create an OpenGL ES 2.0 context: ") + SDL_GetError());
    return 1;
  }
  // Asks the swap to wait for a refresh. A driver may not honour it; the pacer then waits out the
  // frame's remainder.
  SDL_GL_SetSwapInterval(1);
  setClipboard(std::make_unique<SdlClipboard>());
  facilities_ = std::make_unique<SdlDesktopFacilities>(window_);
  // Needs the context that SDL_GL_CreateContext just made current, and has to exist before
  // followWindowSize() first uses it.
  offscreen_ = OffscreenDrawable::forCurrentContext();
  auto [w, h] = followWindowSize();
  setSize(w, h);
  readPixelsPerInch();
  SDL_StartTextInput();

  // A configured rate wins over the display's. If neither is known the pacer gets 0 and falls back
  // to its default of 60.
  pacer_ = FramePacer(config_.frameRate > 0 ? config_.frameRate : displayRefreshRate(), config_.backgroundFrameRate);

  startListener();
  // Taken after startListener(), so that start-up time does not count in the first delta.
  int64_t last = Time::nanoTime();
  int frames = 0;
  bool quit = false;
  while (!quit && !exitRequested()) {
    const int64_t frameStart = Time::nanoTime();
    pumpEvents(quit);
    if (quit) break;
    // The game's clocks read elapsed time, so a paced or woken-early frame
    // still gets its true delta.
    int64_t now = Time::nanoTime();
    float delta = static_cast<float>(now - last) / 1e9f;
    last = now;
    // frames counts finished frames: with a limit of 3 and 2 finished, this is the last one. It is
    // submitted even if unchanged.
    const bool lastFrame = config_.maxFrames > 0 && frames + 1 >= config_.maxFrames;
    const bool submit = !config_.skipUnchangedFrames || lastFrame || redraw_.submitsNextFrame();
    // The choice is made before drawing, and the same value goes to the signature, the policy and
    // the swap below, which must agree.
    frameSignature().beginFrame(submit);
    runFrame(delta);
    redraw_.frameEnded(submit, frameSignature().endFrame());
    ++frames;
    // Runs before the swap, while the back buffer still holds a submitted frame; after a swap its
    // contents are undefined.
    if (config_.afterFrame) config_.afterFrame(frames);
    const int64_t beforeSwap = Time::nanoTime();
    if (submit) {
      SDL_GL_SwapWindow(window_);
      ++framesSubmitted_;
    }
    // A probed frame skips the swap and measures almost no time here, so the pacer does not take
    // it for one that waited on the display.
    const int64_t afterSwap = Time::nanoTime();
    if (config_.maxFrames > 0 && frames >= config_.maxFrames) break;
    waitForNextFrame(pacer_.waitNanos(frameStart, afterSwap - beforeSwap, afterSwap));
  }
  stopListener();
  return 0;
}

std::pair<int, int> SdlApplication::followWindowSize() {
  int w = 0, h = 0;
  // Asks for the drawable's pixels, which can differ from the window's size on high-density
  // displays.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (offscreen_) offscreen_->resize(w, h);
  // Listeners that set no viewport of their own still draw the whole window.
  glViewport(0, 0, w, h);
  return {w, h};
}

void SdlApplication::readPixelsPerInch() {
  float horizontal = 0;
  float vertical = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  // Displays that report no physical size give no figures (or zero).
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, &horizontal, &vertical) == 0 && horizontal > 0 &&
      vertical > 0) {
    setPixelsPerInch(PixelsPerInch{horizontal, vertical});
  } else {
    setPixelsPerInch(std::nullopt);
  }
}

int SdlApplication::displayRefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 0;
}

// With 12,466,666 ns left the wait is 13 ms.
void SdlApplication::waitForNextFrame(int64_t nanos) {
  if (nanos <= 0) return;
  // Whole milliseconds, rounded up so that frames do not come early.
  const int64_t millis = (nanos + 999'999) / 1'000'000;
  // Input wakes the loop at once: the event stays queued for pumpEvents.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(millis));
}

void SdlApplication::pumpEvents(bool& quit) {
  SDL_Event event;
  Input& input = getInput();
  while (SDL_PollEvent(&event)) {
    // Done for every event, even those the switch ignores, before the loop asks whether to submit.
    redraw_.invalidate();
    switch (event.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          readPixelsPerInch();
          // The new display may refresh at another rate; a configured rate stays as it is.
          if (config_.frameRate <= 0) pacer_.setForegroundRate(displayRefreshRate());
        }
        // Only a window out of sight counts as background. Losing the focus does not slow it.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
          pacer_.setBackground(true);
        }
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          pacer_.setBackground(false);
        }
        // SDL sends this for changes by the user and by the program alike. The drawable and
        // viewport follow first, so they fit before resizeTo() passes the size on.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          auto [w, h] = followWindowSize();
          resizeTo(w, h);
        }
        break;
      case SDL_KEYDOWN: {
        int code = SdlKeyMap::toKeycode(event.key.keysym.sym);
        if (event.key.repeat != 0) {
          input.keyRepeated(code);
        } else {
          input.keyDown(code);
        }
        // Text input carries printable characters only; control characters
        // follow their key-down as typed characters, as on every platform.
        char32_t control = 0;
        if (code == Keys::ENTER || code == Keys::NUMPAD_ENTER) control = U'\r';
        if (code == Keys::BACKSPACE) control = U'\b';
        if (code == Keys::TAB) control = U'\t';
        if (code == Keys::FORWARD_DEL) control = 127;
        // Repeated key-downs reach this too, so a held Backspace keeps typing.
        if (control) input.keyTyped(control);
        break;
      }
      case SDL_KEYUP: input.keyUp(SdlKeyMap::toKeycode(event.key.keysym.sym)); break;
      case SDL_TEXTINPUT: forEachCodePoint(event.text.text, [&](char32_t c) { input.keyTyped(c); }); break;
      case SDL_MOUSEBUTTONDOWN:
        // The mouse is a single pointer, so its index is 0 throughout.
        input.touchDown(event.button.x, event.button.y, 0, mouseButton(event.button.button));
        break;
      case SDL_MOUSEBUTTONUP: input.touchUp(event.button.x, event.button.y, 0, mouseButton(event.button.button)); break;
      case SDL_MOUSEMOTION:
        // state is the mask of held buttons: any bit set makes the motion a drag.
        if (event.motion.state != 0) {
          input.touchDragged(event.motion.x, event.motion.y, 0);
        } else {
          input.mouseMoved(event.motion.x, event.motion.y);
        }
        break;
      // SDL counts scrolling away from the user as positive y; negated, one such notch arrives as
      // -1.
      case SDL_MOUSEWHEEL: input.scrolled(static_cast<float>(-event.wheel.x), static_cast<float>(-event.wheel.y)); break;
      default: break;
    }
  }
}

}  // namespace fw
