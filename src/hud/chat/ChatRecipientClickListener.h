#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class ChatPanel;

// A click on the private recipient's box: type another name.
class ChatRecipientClickListener : public fw::ClickListener {
 public:
  explicit ChatRecipientClickListener(ChatPanel& panel);
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ChatPanel& panel_;
};

}  // namespace velmar
