/*
 * Assembles one server menu step by step from decoded message parts. begin opens a draft, the add
 * and set calls fill it, and finish adds the footer, gives the menu away as read-only and leaves
 * the collector empty. Parts that arrive without an open draft are dropped. mapStyle and applyIcon
 * touch no draft: they turn an option's wire values into the form that addBody receives in its
 * options.
 */
#include "net/menus/ServerMenuCollector.h"

#include <utility>

namespace velmar {

void ServerMenuCollector::begin(int64_t menuId, std::optional<std::string> title) {
  menu_ = std::make_unique<ServerMenu>();
  menu_->menuId = menuId;
  menu_->title = std::move(title);
}

void ServerMenuCollector::addTextLine(std::optional<std::string> text, int wireStyle) {
  if (!menu_) return;
  // Only style 1 survives here, so a 2 becomes 0, unlike mapStyle, which keeps both.
  menu_->textLines.push_back(ServerMenuTextLine{std::move(text), wireStyle == 1 ? 1 : 0});
}

void ServerMenuCollector::setInput(std::optional<std::string> label, int maxLength, int kind) {
  if (!menu_) return;
  ServerMenuInput input;
  input.label = std::move(label);
  input.maxLength = maxLength;
  input.kind = kind;
  // Counts from 0; the presenter adds one when it sends the typed text.
  input.inputNumber = 0;
  input.defaultText = std::string();
  menu_->input = std::move(input);
}

void ServerMenuCollector::addBody(std::optional<std::string> caption1, std::optional<std::string> caption2,
                                  std::optional<std::string> caption3, std::optional<std::string> description,
                                  std::vector<ServerMenuOption> options) {
  if (!menu_) return;
  menu_->headerCaption1 = std::move(caption1);
  menu_->headerCaption2 = std::move(caption2);
  menu_->headerCaption3 = std::move(caption3);
  menu_->description = std::move(description);
  // Rows are appended while the captions and description above are overwritten, so a second body
  // adds its rows to the first one's but replaces its texts.
  for (ServerMenuOption& option : options) menu_->options.push_back(std::move(option));
}

std::shared_ptr<const ServerMenu> ServerMenuCollector::finish(const std::vector<FooterEntry>& entries) {
  if (!menu_) return nullptr;
  for (const FooterEntry& entry : entries) {
    if (entry.keyChar == '-') {
      // A '-' entry makes no button; it only sets the value sent on going back. The low eight bits
      // are kept, so 300 becomes 44, and the last such entry wins.
      menu_->closeValue = entry.id & 0xFF;
    } else if (entry.keyChar >= '0' && entry.keyChar <= '9') {
      menu_->footerButtons.push_back(
          ServerMenuFooterButton{entry.id, entry.label, entry.flag == kSelectedFlag, entry.keyChar});
    }
  }
  // Moving the draft out empties menu_, so isCollecting turns false and later parts are ignored
  // until the next begin.
  std::shared_ptr<const ServerMenu> finished(std::move(menu_));
  menu_.reset();
  return finished;
}

int ServerMenuCollector::mapStyle(int wireStyle) { return wireStyle == 1 || wireStyle == 2 ? wireStyle : 0; }

void ServerMenuCollector::applyIcon(ServerMenuOption& option, const WireIcon& icon) {
  // Cleared first so an option filled before cannot end up with both an icon pair and a creature
  // icon.
  option.iconType.reset();
  option.iconId.reset();
  option.creatureIcon.reset();
  switch (icon.kind) {
    case 1:
    case 2:
    case 4:
    case 5:
      if (icon.id >= 1) {
        option.iconType = icon.kind;
        option.iconId = icon.id;
      }
      break;
    case 3:
      // Only the lowest bit decides: flags 5 gives a creature icon, flags 4 falls through to the
      // plain look type.
      if (icon.flags & 1) {
        // Filled flags, look type, part 2, part 1, part 3, part 4, colours 1 to 5.
        CreatureIconSpec spec;
        spec.subOutfit = icon.flags;
        spec.lookType = icon.lookType;
        // The wire puts the first two parts the other way round: index 1 is hair, index 0 is skin.
        spec.hair = icon.parts[1];
        spec.skin = icon.parts[0];
        spec.body = icon.parts[2];
        spec.misc = icon.parts[3];
        spec.hairColor = icon.colours[0];
        spec.skinColor = icon.colours[1];
        spec.bodyColor1 = icon.colours[2];
        spec.bodyColor2 = icon.colours[3];
        spec.miscColor = icon.colours[4];
        option.creatureIcon = spec;
      } else if (icon.lookType >= 1) {
        option.iconType = 3;
        option.iconId = icon.lookType;
      }
      break;
    case 6:
    case 7:
    case 8:
      // These kinds accept an id of 0, unlike the others, which need at least 1.
      option.iconType = icon.kind;
      option.iconId = icon.id;
      break;
    default:
      if (icon.id >= 1) {
        // An unlisted kind is shown as type 4, so kind 9 with id 20 becomes type 4, id 20.
        option.iconType = 4;
        option.iconId = icon.id;
      }
      break;
  }
}

}  // namespace velmar
