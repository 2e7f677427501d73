#pragma once

#include "framework/scene/ChangeListener.h"

namespace velmar {

class ChatPanel;

// Every change of the chat input's text: placeholder and font follow it.
class ChatInputChangeListener : public fw::ChangeListener {
 public:
  explicit ChatInputChangeListener(ChatPanel& panel);
  void changed(fw::ChangeEvent& event, fw::Actor* actor) override;

 private:
  ChatPanel& panel_;
};

}  // namespace velmar
