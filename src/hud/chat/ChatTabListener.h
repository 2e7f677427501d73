#pragma once

#include "framework/scene/ClickListener.h"

#include "hud/chat/ChatChannel.h"

namespace velmar {

class ChatPanel;

// A click on a chat tab: that tab's channel becomes the shown one.
class ChatTabListener : public fw::ClickListener {
 public:
  ChatTabListener(ChatPanel& panel, ChatChannel channel);
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  ChatPanel& panel_;
  ChatChannel channel_;
};

}  // namespace velmar
