#pragma once

#include "framework/scene/FocusListener.h"

namespace velmar {

class ChatPanel;

// The chat input's look follows its keyboard focus.
class ChatInputFocusListener : public fw::FocusListener {
 public:
  explicit ChatInputFocusListener(ChatPanel& panel);
  void keyboardFocusChanged(fw::FocusEvent& event, fw::Actor* actor, bool focused) override;

 private:
  ChatPanel& panel_;
};

}  // namespace velmar
