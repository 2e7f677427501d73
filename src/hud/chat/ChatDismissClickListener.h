#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class ChatPanel;

// A click on the chat bar outside the input, tabs and recipient box opens or closes the input.
class ChatDismissClickListener : public fw::ClickListener {
 public:
  explicit ChatDismissClickListener(ChatPanel& panel);
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ChatPanel& panel_;
};

}  // namespace velmar
