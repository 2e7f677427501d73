/*
 * Computes the chat bar's geometry from the HUD's quantities and applies it to the chat panel's
 * widgets. landscape() and portrait() differ only in the numbers they fill in; apply() is shared
 * and places the children in the bar's own coordinates, history below and input above it. Widgets
 * that are drawn scaled get bounds divided by their scale.
 */
#include "hud/touch/TouchChatLayout.h"

#include <algorithm>

#include "framework/graphics/Align.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "hud/chat/ChatPanel.h"
#include "hud/touch/RecipientBoxTracker.h"
#include "hud/touch/TouchChatRows.h"
#include "hud/touch/TouchHudSymbols.h"

namespace velmar {

TouchChatLayout::Geometry TouchChatLayout::landscape(const TouchHudSymbols& s, float width, float height) {
  Geometry g;
  g.x = s.sidePanel + 4;
  g.y = 4;
  // With a width of 1000 and side panels of 200, the bar starts at 204 and is 592 wide, ending at
  // 796: 4 units clear of each panel.
  g.width = width - 2 * s.sidePanel - 8;
  g.historyHeight = height / 2;
  g.inputHeight = 0.85f * s.slot;
  g.tabScale = s.slotScale;
  g.tabExtraWidth = 18;
  g.inputScale = 1.8f;
  g.minRecipientWidth = 2 * s.slot;
  g.left = s.slot + 22;
  g.tile = s.tile;
  return g;
}

TouchChatLayout::Geometry TouchChatLayout::portrait(const TouchHudSymbols& s, float width) {
  Geometry g;
  g.x = 4;
  g.y = s.bottomHeight + 10;
  g.width = width - 8;
  g.historyHeight = 3.5f * s.slot;
  g.inputHeight = 0.95f * s.slot;
  g.tabScale = s.zoom;
  g.tabExtraWidth = 20;
  g.inputScale = 2;
  g.minRecipientWidth = 2.5f * s.slot;
  g.left = s.slot + 24;
  g.tile = s.tile;
  return g;
}

void TouchChatLayout::apply(ChatPanel& chat, const Geometry& g) {
  fw::Group* bar = chat.chatBar();
  if (bar == nullptr) return;
  const float hb = g.historyHeight;
  const float hi = g.inputHeight;
  // The 2 between the two heights is the gap that the input's y, hb + 2, relies on.
  bar->setBounds(g.x, g.y, g.width, hb + 2 + hi);
  if (fw::Image* background = chat.background()) background->setBounds(0, 0, g.width, hb);

  if (fw::ScrollPane* tabs = chat.tabPane()) {
    tabs->setTransform(true);
    tabs->setOrigin(0, 0);
    tabs->setScale(g.tabScale);
    chat.setTabSize(g.tile);
    chat.rebuildChannelTabs();
    // The pane's scale multiplies these again. With hb 200 and a scale of 2 the height is 98,
    // drawn as 196, which leaves 2 units below and above; the extra width is divided so that it
    // stays the same on screen at any scale.
    tabs->setBounds(2, 2, g.tile + g.tabExtraWidth / g.tabScale, (hb - 4) / g.tabScale);
    tabs->setVisible(true);
    tabs->toFront();
    tabs->layout();
  }
  // A tab is only ever in the column; one left on the bar itself goes.
  for (ChatChannel channel : {ChatChannel::LOCAL, ChatChannel::GLOBAL, ChatChannel::PRIVATE, ChatChannel::GUILD}) {
    fw::ImageButton* tab = chat.tabButton(channel);
    if (tab != nullptr && tab->getParent() == bar) tab->setVisible(false);
  }

  const float hw = g.contentWidth();
  const float q = g.inputScale;
  if (fw::Stack* input = chat.inputStack()) {
    input->setTransform(true);
    input->setOrigin(0, 0);
    input->setScale(q);
    // Drawn at scale q the stack covers exactly hw by hi: 360 wide at 1.8 means bounds of 200. The
    // field and placeholder lie inside the stack and take the same divided size.
    input->setBounds(g.left, hb + 2, hw / q, hi / q);
    if (fw::TextField* field = chat.textInput()) field->setBounds(0, 0, hw / q, hi / q);
    if (fw::Container* placeholder = chat.placeholderBox()) placeholder->setSize(hw / q, hi / q);
  }
  if (fw::Container* box = chat.recipientBox(); box != nullptr && box->isVisible()) {
    RecipientBoxTracker::styleBox(*box);
    box->pack();
    const float w = std::max(box->getWidth(), g.minRecipientWidth);
    // The right edge falls on left + hw, where the input ends, so a box wider than the minimum
    // grows to the left.
    box->setBounds(g.left + hw - w, hb + 2 + hi + 2, w, hi);
    box->toFront();
  }
  if (fw::ScrollPane* history = chat.historyPane()) {
    history->setBounds(g.left, 2, hw, hb - 4);
    history->layout();
    TouchChatRows::applyScrollStyle(*history);
    if (fw::Table* table = chat.historyTable()) {
      table->setWidth(hw);
      table->align(fw::Align::topLeft);
      TouchChatRows::rewrap(*table, hw);
    }
  }
  bar->toFront();
}

}  // namespace velmar
