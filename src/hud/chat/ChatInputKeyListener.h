#pragma once

#include "framework/scene/InputListener.h"

namespace velmar {

class ChatPanel;

// Enter sends what the chat input holds; Ctrl+A selects it all.
class ChatInputKeyListener : public fw::InputListener {
 public:
  explicit ChatInputKeyListener(ChatPanel& panel);
  bool keyDown(fw::InputEvent& event, int keycode) override;

 private:
  ChatPanel& panel_;
};

}  // namespace velmar
