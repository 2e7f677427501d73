/*
 * Plays a scripted trade as a chain of menus: request, offers, confirmation. requestTrade() starts
 * it, and onMessage() then moves stage_ on or back according to the player's footer choice and has
 * the next menu drawn. A menu goes out as a header (70), its rows (73) and its footer buttons
 * (74), and 75 closes the windows. stage_ names the menu awaiting an answer, so it is set before
 * that menu is sent.
 */
#include "LocalTradePartner.h"

#include "LocalPlayerKit.h"
#include "mapgen/ServerMessages.h"
#include "net/wire/PacketReader.h"

namespace velmar::localworld {

namespace {

using mapgen::MessageBytes;

// The footer codes of the trade window.
constexpr int kAccept = 1;
constexpr int kAddItem = 3;
constexpr int kGold = 4;
constexpr int kBronze = 5;
constexpr int kCancel = 6;
constexpr int kClear = 7;
constexpr int kStatusRow = 99;

// Starts a menu; the menu id given here is the one onMessage() expects back with the player's
// choice.
void menuHeader(MessageBytes& m, int menuId, const std::string& title) {
  m.u8(70).u16(menuId).u16(0).text("x").text(title).u8(0);
}

void textRow(MessageBytes& m, int id, const std::string& first, const std::string& third) {
  m.i32(id).u8(0).u16(0).text(first).text("").text(third).u8(0);
}

void itemRow(MessageBytes& m, int id, int item, const std::string& text, const std::string& source) {
  m.i32(id).u8(2).u16(item).text(text).text("").text(source).u8(0);  // 2: an item's picture
}

void closeAll(const LocalReply& reply) { reply(MessageBytes().u8(75).u8(0)); }

}  // namespace

void LocalTradePartner::requestTrade(const LocalReply& reply) {
  // Starting over is possible from any stage: the stage and both flags are reset, so nothing of an
  // earlier trade carries over.
  stage_ = kRequestMenu;
  ownAgreed_ = false;
  goldOffered_ = false;
  MessageBytes head;
  menuHeader(head, kRequestMenu, "Trade request");
  reply(head);
  MessageBytes body;
  body.u8(73).text("").text("").text("").text("").u16(0).u8(0).u16(1);
  // The window adds "wants to trade with you" itself; this says what for.
  textRow(body, 1, kName, "He has a lucky horseshoe for sale.");
  reply(body);
  reply(MessageBytes().u8(74).u16(2).i32(kAccept).text("Accept").u8('A').u8(0).i32(kCancel).text("Decline").u8('D').u8(0));
}

// Draws the offers or the confirmation from the current flags and changes no state; the caller
// sets stage_ and the flags first.
void LocalTradePartner::sendOffers(int menuId, const std::string& status, const LocalReply& reply) const {
  const bool confirm = menuId == kConfirmMenu;
  MessageBytes head;
  menuHeader(head, menuId, std::string(confirm ? "Confirm trade with " : "Trade with ") + kName);
  reply(head);
  MessageBytes body;
  body.u8(73).text("").text("").text("").text("").u16(0).u8(0);
  // The count goes out ahead of the rows and must match the textRow() and itemRow() calls below.
  // Three rows are fixed: the player, Tobin and the horseshoe. With gold offered and a status line
  // it is 3 + 1 + 1 = 5.
  int rows = 3 + (goldOffered_ ? 1 : 0) + (status.empty() ? 0 : 1);
  body.u16(rows);
  // Agreeing is not confirming: until the player confirms, the own offer
  // stays open on the confirmation, or the client would show it as done
  // and leave nothing to press.
  const char* ownState = ownAgreed_ && !confirm ? "AGREED" : "";
  textRow(body, 1, "You", ownState);
  if (goldOffered_) textRow(body, 40, "10 gold", "");
  textRow(body, 51, kName, "AGREED");
  itemRow(body, 52, LocalPlayerKit::itemId(worldart::item::kHorseshoe), "Lucky horseshoe (Rarity: Silver)", "the road south");
  if (!status.empty()) textRow(body, kStatusRow, status, "");
  reply(body);
  if (confirm) {
    reply(MessageBytes().u8(74).u16(2).i32(kAccept).text("Confirm").u8('C').u8(0).i32(kCancel).text("Back").u8('B').u8(0));
  } else {
    reply(MessageBytes().u8(74).u16(2).i32(kAccept).text("Agree").u8('A').u8(0).i32(kCancel).text("Cancel").u8('C').u8(0));
  }
}

bool LocalTradePartner::onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply) {
  // Seven bytes are the least that the reads below take: the opcode, two 16-bit values and two
  // single bytes (1 + 2 + 2 + 1 + 1).
  if (payload.size() < 7 || payload[0] != 70) return false;
  PacketReader reader(payload, 1);
  const int menu = reader.readU16();
  // Other menu ids are left unhandled by returning false, so the caller can offer the message
  // elsewhere.
  if (menu != kRequestMenu && menu != kOffersMenu && menu != kConfirmMenu) return false;
  reader.readU16();
  reader.readU8();
  const int choice = reader.readU8();
  if (menu != stage_) return true;  // an answer to a menu no longer shown
  switch (menu) {
    case kRequestMenu:
      // Only Accept goes on; any other choice counts as declining.
      if (choice == kAccept) {
        stage_ = kOffersMenu;
        sendOffers(kOffersMenu, "", reply);
      } else {
        stage_ = 0;
        closeAll(reply);
      }
      return true;
    case kOffersMenu:
      switch (choice) {
        case kAccept:
          ownAgreed_ = true;
          // The stage moves to the confirmation before it is drawn, so a second Agree for the
          // offers menu no longer matches stage_ and is swallowed above.
          stage_ = kConfirmMenu;
          sendOffers(kConfirmMenu, "Both agreed: confirm to trade.", reply);
          return true;
        case kGold:
          goldOffered_ = true;
          sendOffers(kOffersMenu, "", reply);
          return true;
        case kClear:
          goldOffered_ = false;
          sendOffers(kOffersMenu, "", reply);
          return true;
        case kAddItem:
        case kBronze:
          // The status text is not stored; it shows on this drawing only and is gone with the next
          // one.
          sendOffers(kOffersMenu, "Tobin only takes gold today.", reply);
          return true;
        // Cancel lands here, as does any code not listed above, and ends the trade.
        default:
          stage_ = 0;
          closeAll(reply);
          return true;
      }
    default:  // the confirmation
      if (choice == kAccept) {
        stage_ = 0;
        closeAll(reply);
        reply(MessageBytes().u8(180).text("The trade with Tobin is done."));
      } else {
        // Back withdraws the agreement but keeps goldOffered_, so the gold is still listed when
        // the offers return.
        ownAgreed_ = false;
        stage_ = kOffersMenu;
        sendOffers(kOffersMenu, "", reply);
      }
      return true;
  }
}

// Answers by exact name only and leaves the trade stage alone, so a message in the middle of a
// trade does not disturb it.
bool LocalTradePartner::onPrivateMessage(const std::string& target, const std::string& text,
                                         const LocalReply& reply) const {
  if (target != kName) return false;
  reply(MessageBytes().u8(171).text(kName).text(text.empty() ? "Hm?" : "Look at me if you want to trade, friend."));
  return true;
}

}  // namespace velmar::localworld
