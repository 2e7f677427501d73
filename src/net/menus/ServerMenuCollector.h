#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/menus/ServerMenu.h"

namespace velmar {

// Collects one server menu from messages 70 to 74 (reader thread).
class ServerMenuCollector {
 public:
  // An option's icon as the wire carries it.
  struct WireIcon {
    int kind = 0;
    int id = 0;  // the u16 of every kind but 3
    // kind 3: the creature-icon form.
    int flags = 0;
    int lookType = 0;
    std::array<int, 4> parts{};    // wire order
    std::array<int, 5> colours{};  // wire order
  };

  struct FooterEntry {
    int32_t id = 0;
    std::optional<std::string> label;
    int keyChar = 0;
    int flag = 0;
  };

  static constexpr int kSelectedFlag = 8;

  // Message 70: starts a new menu, dropping an unfinished one.
  void begin(int64_t menuId, std::optional<std::string> title);
  // Messages 71 to 73; each does nothing when no menu is being collected.
  void addTextLine(std::optional<std::string> text, int wireStyle);
  void setInput(std::optional<std::string> label, int maxLength, int kind);
  void addBody(std::optional<std::string> caption1, std::optional<std::string> caption2,
               std::optional<std::string> caption3, std::optional<std::string> description,
               std::vector<ServerMenuOption> options);
  // Message 74: the footer; returns the finished menu (and forgets it), or
  // none when no menu was being collected.
  std::shared_ptr<const ServerMenu> finish(const std::vector<FooterEntry>& entries);

  bool isCollecting() const { return menu_ != nullptr; }
  void clear() { menu_.reset(); }

  static int mapStyle(int wireStyle);
  // Applies the icon rules to an option.
  static void applyIcon(ServerMenuOption& option, const WireIcon& icon);

 private:
  std::unique_ptr<ServerMenu> menu_;
};

}  // namespace velmar
