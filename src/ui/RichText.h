#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fw {
class Actor;
}

namespace velmar {

// The markup of menu texts from the game server, in UTF-16 code units:
// characters 2, 3, 4, 5 switch the colour (red, light blue, green, gold),
// 0xEE 0x80 (0x81 + n) is inline icon n (symbols below 30, skill icons from
// 30), and 6 digits 6 is the picture of that item.
class RichText {
 public:
  static constexpr int kSymbolIcons = 30;

  // The icon limit: 30 plus the skill icons loaded.
  static int iconLimit();
  static int iconIndexAt(std::u16string_view text, size_t i);
  static int numericCodeEnd(std::u16string_view text, size_t i);
  static bool hasRichMarkup(std::u16string_view text);
  static std::u16string stripMarkup(std::u16string_view text);
  static bool isLargeIcon(int n);
  static float largeIconScale(int n);

  static std::shared_ptr<fw::Actor> build(std::string_view text, int alignment, bool wrap, float scale);
};

}  // namespace velmar
