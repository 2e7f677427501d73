#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "framework/core/InputProcessor.h"

namespace fw {

// Offers each event to its processors in order until one handles it.
// Processors are not owned.
class InputMultiplexer : public InputProcessor {
 public:
  InputMultiplexer() = default;
  InputMultiplexer(std::initializer_list<InputProcessor*> processors) : processors_(processors) {}

  void addProcessor(InputProcessor* processor);
  void addProcessor(size_t index, InputProcessor* processor);
  void removeProcessor(InputProcessor* processor);
  void clear() { processors_.clear(); }
  const std::vector<InputProcessor*>& processors() const { return processors_; }

  bool keyDown(int keycode) override;
  bool keyUp(int keycode) override;
  bool keyTyped(char32_t character) override;
  bool touchDown(int x, int y, int pointer, int button) override;
  bool touchUp(int x, int y, int pointer, int button) override;
  bool touchDragged(int x, int y, int pointer) override;
  bool mouseMoved(int x, int y) override;
  bool scrolled(float amountX, float amountY) override;

 private:
  template <typename F>
  bool offer(F&& f) {
    // A snapshot: a processor may change the list while handling.
    auto snapshot = processors_;
    for (auto* p : snapshot) {
      if (p && f(*p)) return true;
    }
    return false;
  }
  std::vector<InputProcessor*> processors_;
};

}  // namespace fw
