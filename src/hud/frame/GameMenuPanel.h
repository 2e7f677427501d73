#pragma once

namespace fw {
class Stage;
}

namespace velmar {

class ClientSettings;
class GameUI;

// The client's own game menu (premium, character info, support, options,
// logout) and the settings panel its options row opens, both shown through
// the menu overlay and built anew at every opening. Render thread only.
class GameMenuPanel {
 public:
  enum Row { kPremium = 1, kCharacterInfo = 2, kSupport = 3, kOptions = 4, kLogout = 5 };
  enum SettingsRow {
    kShowFps = 1,
    kCreatureLevels = 2,
    kCircleBars = 3,
    kSfxVolume = 4,
    kMusicVolume = 5,
    kCameraZoom = 6,
    kHpMpPercent = 7
  };
  static constexpr int kIconType = 4;

  GameMenuPanel(GameUI& hud, fw::Stage& stage, ClientSettings& settings);

  void openGameMenu();
  void openSettingsPanel();

 private:
  void sendChoice(int choice);

  GameUI& hud_;
  fw::Stage& stage_;
  ClientSettings& settings_;
};

}  // namespace velmar
