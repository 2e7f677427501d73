#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/graphics/Vector2.h"
#include "framework/scene/LabelStyle.h"

namespace fw {
class Actor;
class Group;
class Stage;
class Table;
class TextureRegion;
}  // namespace fw

namespace velmar {

class ClientSettings;

// The small framed card the server shows for a found item: picture, name,
// an optional right-hand text and a description with inline icons. One
// card at a time, in an overlay group kept at the top of its stage. A name
// that starts with U+0006 makes a pinned card: it gets a title line, stays
// above other windows and for a while hides plain cards of the same name.
//
// Static like the menu overlay; render thread only.
class ItemDiscoveredPopup {
 public:
  static constexpr const char* kOverlayName = "PopupOverlay";
  static constexpr const char* kPinnedTitle = "New item discovered!";
  static constexpr const char* kCloseText = "[ Close ]";
  static constexpr char kPinnedMarker = '\x06';
  static constexpr int64_t kPinnedMillis = 4500;
  static constexpr int kIconPictureKind = 4;
  static constexpr int kFirstIconCode = 0x81;
  static constexpr int kIconCodes = 72;
  static constexpr int kSymbolIcons = 30;

  // A card that fades out by itself.
  static void show(fw::Stage& stage, int pictureId, int pictureKind, const std::string& name,
                   const std::string& rightText, const std::string& description, const ClientSettings& settings);
  // tapToClose: the card waits for a tap instead of fading.
  static void showPopup(fw::Stage& stage, int pictureId, int pictureKind, const std::string& name,
                        const std::string& rightText, const std::string& description, const ClientSettings& settings,
                        bool tapToClose);

  // Raises the overlay while a pinned card is on a stage (each frame, and
  // after a window opens over it).
  static void bringPinnedToFront();
  static void ensureOverlay(fw::Stage& stage);
  // Drops the card and the overlay when they belong to a stage that goes.
  static void forgetStage(const fw::Stage* stage);

  // One line of text with its inline icons (U+00EE U+0080 code).
  static std::shared_ptr<fw::Table> buildRichLine(std::string_view text, const fw::LabelStyle& style, float lineHeight);
  // The picture size fitted into the box; (0, 0) for an empty picture.
  static fw::Vector2 fitSize(float width, float height, float maxWidth, float maxHeight, bool upscale);
  static void removePopup(fw::Actor* card);
  static void keepOnTop(fw::Actor* card);
  static bool isSizedIconCode(int number);
  static float iconSizeFactor(int number);
  // The icon number of a code character, or -1 when it is not one.
  static int iconNumberOf(char16_t code);
  // The region an icon number draws, or none.
  static const fw::TextureRegion* iconRegion(int number);

  // What is on screen now.
  static fw::Table* currentCard();
  static fw::Group* overlayGroup();
  static bool isPinned();

 private:
  struct State;
  static State& state();
};

}  // namespace velmar
