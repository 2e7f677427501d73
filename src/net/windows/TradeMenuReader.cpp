/*
 * Turns the flat option list of a server menu into trade fields, picking each value by option id
 * rather than by its place in the list. In an offers menu the id also tells the side: ids below 50
 * belong to the player's own offer, and the partner's use the same slots 50 higher. Missing option
 * texts become empty strings, except gold, bronze and note, which stay unset.
 */
#include "net/windows/TradeMenuReader.h"

namespace velmar {

namespace {

std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TradeMenuReader::Request TradeMenuReader::readRequest(const ServerMenu& menu) {
  Request request;
  for (const ServerMenuOption& option : menu.options) {
    // Without an option 1 both fields stay empty; if it occurs twice, the later one wins.
    if (option.optionId != 1) continue;
    request.partnerName = orEmpty(option.text1);
    request.text = orEmpty(option.text3);
  }
  return request;
}

int TradeMenuReader::rarityOf(const std::string& text) {
  if (text.find("Rarity: Arcane") != std::string::npos) return 4;
  if (text.find("Rarity: Golden") != std::string::npos) return 3;
  if (text.find("Rarity: Diamond") != std::string::npos) return 2;
  if (text.find("Rarity: Silver") != std::string::npos) return 1;
  return 0;
}

TradeMenuReader::Offers TradeMenuReader::readOffers(const ServerMenu& menu) {
  Offers offers;
  offers.title = menu.title.value_or("Trade");
  static const std::string kTradeWith = "Trade with ";
  static const std::string kConfirmWith = "Confirm trade with ";
  // A title with neither prefix, including the default "Trade", leaves the partner's name empty.
  if (startsWith(offers.title, kTradeWith)) {
    offers.partner.name = offers.title.substr(kTradeWith.size());
  } else if (startsWith(offers.title, kConfirmWith)) {
    offers.partner.name = offers.title.substr(kConfirmWith.size());
  }
  for (const ServerMenuOption& option : menu.options) {
    const int id = option.optionId;
    // Must come before the side split, which would take id 99 for the partner's slot 49 and drop
    // the status.
    if (id == kStatusOption) {
      offers.status = orEmpty(option.text1);
      continue;
    }
    TradeOffer& target = id < 50 ? offers.own : offers.partner;
    // Id 52, for example, is slot 2 of the partner.
    const int slot = id < 50 ? id : id - 50;
    if (slot == 1) {
      target.accepted = option.text3 && (*option.text3 == "AGREED" || *option.text3 == "CONFIRMED");
    } else if (slot >= 2 && slot <= 9 && option.iconId) {
      // Items are appended in menu order and those without an icon are skipped, so an index in
      // items is not a slot number.
      TradeItem item;
      item.itemId = *option.iconId;
      item.text = orEmpty(option.text1);
      item.source = orEmpty(option.text3);
      item.rarity = rarityOf(item.text);
      target.items.push_back(std::move(item));
    } else if (slot == 40) {
      target.goldText = option.text1;
    } else if (slot == 41) {
      target.bronzeText = option.text1;
    } else if (slot == 42) {
      target.note = option.text1;
    }
  }
  return offers;
}

}  // namespace velmar
