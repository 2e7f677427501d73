#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetKind.h"
#include "assets/AssetReloadSteps.h"
#include "assets/Translations.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"

namespace fw {
class AssetManager;
class BitmapFont;
class Drawable;
class FileHandle;
class Label;
class NinePatch;
}  // namespace fw

namespace velmar {

class AssetReloadTask;
class AuraLoader;
class ClientSettings;
class EffectLoader;
class IconLoader;
class ItemLoader;
class LightLoader;
class LocalMapCache;
class MobLoader;
class OutfitLoader;
class SubOutfitLoader;
class TileDictionary;
class TileLoader;
class UiFonts;

// The process-wide catalogue of the client's own graphics and texts: the
// asset manager, the user-interface textures of "pack1/" and everything cut
// from them, the fonts, the translations, the sprite loaders of the packs,
// the map dictionary and the graphics limits.
//
// Render thread only, except translate, getGlSummary, getTileDictionary and
// isAbsolutePath, which any thread may call. Getters only hand out what a
// slot holds (none while it is empty); getAssetManager, getDpadFace and
// getDpadSecondRegion build on first use.
class Assets {
 public:
  static constexpr const char* kTag = "Assets";
  static constexpr const char* kReloadTag = "Assets.reload";
  static constexpr const char* kGlTag = "GLINFO";

  using ManagerFactory = std::function<std::shared_ptr<fw::AssetManager>()>;

  // --- loading ---
  // The 126 user-interface textures, in queueing order.
  static const std::vector<std::string>& uiTextureNames();
  // The textures handed out by the texture getters.
  static const std::vector<std::string>& textureSlotNames();
  // The manager; a new one (through PackAssetResolver) when the slot is
  // empty, which also empties the loaded-kinds set.
  static std::shared_ptr<fw::AssetManager> getAssetManager();
  // Where new managers come from (tests); none restores the standard one.
  static void setAssetManagerFactory(ManagerFactory factory);
  // Queues every UI texture and starts reading them; needs no GL context.
  // queueUiTextures then only waits for what is still being read.
  static void startUiTextureReading();
  // Holds the settings, queues every UI texture and waits for them.
  static void queueUiTextures(ClientSettings& settings);
  // Waits for everything queued. A manager disposed under the catalogue is
  // rebuilt once and the UI textures queued again.
  static void finishUiLoading();
  // Fills every slot from the loaded textures, builds the fonts, texts,
  // sounds and the dictionary.
  static void completeLoad(ClientSettings* settings);
  static void completeLoad(ClientSettings& settings) { completeLoad(&settings); }

  // --- pieces ---
  // The loaded texture of that name, set to linear filtering.
  static std::shared_ptr<fw::Texture> getTexture(const std::string& fileName);
  static std::shared_ptr<fw::NinePatch> ninePatch(const std::string& fileName, int left, int right, int top,
                                                  int bottom);
  static fw::TextureRegion region(std::shared_ptr<fw::Texture> texture, int x, int y, int width, int height);
  // Moves each edge of the region inwards by `inset` pixels of its texture.
  static void insetRegion(fw::TextureRegion& region, float inset);
  static void registerQuestIndicator(int id, std::shared_ptr<fw::Texture> texture, int cellWidth, int cellHeight,
                                     int frames, float frameSeconds, bool flip);
  static std::optional<fw::TextureRegion> getQuestIndicatorFrame(int id, float timeSeconds);
  // The flag of a language code (exact match); English for any other.
  static std::shared_ptr<fw::Texture> getFlagTexture(const std::optional<std::string>& code);
  static std::optional<fw::TextureRegion> getDpadFace();
  static std::optional<fw::TextureRegion> getDpadSecondRegion();
  // Releases the previous portrait and renders a new one.
  static void renderOutfitPortrait(ClientSettings& settings, const std::array<int, 11>& outfit);
  static void playUiSound(int id);
  // A drive letter, a colon and a slash or backslash, or a leading slash.
  static bool isAbsolutePath(std::optional<std::string_view> path);
  // Reads "pack3/dictionary040.cli" (local data first); keeps the old one
  // when neither file exists or reading fails.
  static void loadDictionary();
  // The client map cache stays empty.
  static void loadClientMap(ClientSettings& settings);
  // Reads and logs the GL limits, once per process.
  static void logGlLimits();
  static std::optional<std::string> getGlSummary();
  static int getMaxTextureSize();
  // Releases the portrait, the fonts and the asset manager; each release
  // guarded. Safe to call again.
  static void disposeAll();

  // --- getters ---
  // User-interface textures (none until completeLoad).
  static std::shared_ptr<fw::Texture> getBackButtonIdle();
  static std::shared_ptr<fw::Texture> getBackButtonActive();
  static std::shared_ptr<fw::Texture> getCloseButtonIdle();
  static std::shared_ptr<fw::Texture> getLockIdle();
  static std::shared_ptr<fw::Texture> getCheckboxActive();
  static std::shared_ptr<fw::Texture> getCheckboxIdle();
  static std::shared_ptr<fw::Texture> getDeleteButtonIdle();
  static std::shared_ptr<fw::Texture> getSettingsButtonIdle();
  static std::shared_ptr<fw::Texture> getCharacterAddIcon();
  static std::shared_ptr<fw::Texture> getPlayerStatusBackground();
  static std::shared_ptr<fw::Texture> getMonsterStatusBackdrop();
  static std::shared_ptr<fw::Texture> getStatusBarGrey();
  static std::shared_ptr<fw::Texture> getStatusBarHealth();
  static std::shared_ptr<fw::Texture> getStatusBarMana();
  static std::shared_ptr<fw::Texture> getStatusBarMonster();
  static std::shared_ptr<fw::Texture> getStatusBarXp();
  static std::shared_ptr<fw::Texture> getSkillAttackButtonActive();
  static std::shared_ptr<fw::Texture> getSkillAttackButtonIdle();
  static std::shared_ptr<fw::Texture> getSkillDefenseButtonActive();
  static std::shared_ptr<fw::Texture> getSkillDefenseButtonIdle();
  static std::shared_ptr<fw::Texture> getAmuletSlotActive();
  static std::shared_ptr<fw::Texture> getAmuletSlotIdle();
  static std::shared_ptr<fw::Texture> getArmorSlotActive();
  static std::shared_ptr<fw::Texture> getArmorSlotIdle();
  static std::shared_ptr<fw::Texture> getHelmetSlotActive();
  static std::shared_ptr<fw::Texture> getHelmetSlotIdle();
  static std::shared_ptr<fw::Texture> getLegsSlotActive();
  static std::shared_ptr<fw::Texture> getLegsSlotIdle();
  static std::shared_ptr<fw::Texture> getRingSlotActive();
  static std::shared_ptr<fw::Texture> getRingSlotIdle();
  static std::shared_ptr<fw::Texture> getShieldSlotActive();
  static std::shared_ptr<fw::Texture> getShieldSlotIdle();
  static std::shared_ptr<fw::Texture> getEquippedSlotActive();
  static std::shared_ptr<fw::Texture> getEquippedSlotIdle();
  static std::shared_ptr<fw::Texture> getCapeSlotActive();
  static std::shared_ptr<fw::Texture> getCapeSlotIdle();
  static std::shared_ptr<fw::Texture> getInventoryButtonActive();
  static std::shared_ptr<fw::Texture> getInventoryButtonIdle();
  static std::shared_ptr<fw::Texture> getMenuButtonActive();
  static std::shared_ptr<fw::Texture> getMenuButtonIdle();
  static std::shared_ptr<fw::Texture> getShowChatButtonIdle();
  static std::shared_ptr<fw::Texture> getShowChatButtonActive();
  static std::shared_ptr<fw::Texture> getMarketplaceButtonActive();
  static std::shared_ptr<fw::Texture> getMarketplaceButtonIdle();
  static std::shared_ptr<fw::Texture> getContextTalkButton();
  static std::shared_ptr<fw::Texture> getContextGoButton();
  static std::shared_ptr<fw::Texture> getContextDropButton();
  static std::shared_ptr<fw::Texture> getContextLookButton();
  static std::shared_ptr<fw::Texture> getContextUseButton();
  static std::shared_ptr<fw::Texture> getContextTakeButton();
  static std::shared_ptr<fw::Texture> getTriangleMarker();
  static std::shared_ptr<fw::Texture> getChatPublicActive();
  static std::shared_ptr<fw::Texture> getChatPublicIdle();
  static std::shared_ptr<fw::Texture> getChatGlobalActive();
  static std::shared_ptr<fw::Texture> getChatGlobalIdle();
  static std::shared_ptr<fw::Texture> getChatGuildActive();
  static std::shared_ptr<fw::Texture> getChatGuildIdle();
  static std::shared_ptr<fw::Texture> getChatPrivateActive();
  static std::shared_ptr<fw::Texture> getChatPrivateIdle();
  static std::shared_ptr<fw::Texture> getChatTradeActive();
  static std::shared_ptr<fw::Texture> getChatTradeIdle();
  static std::shared_ptr<fw::Texture> getChatPartyActive();
  static std::shared_ptr<fw::Texture> getChatPartyIdle();
  static std::shared_ptr<fw::Texture> getPasswordHideIdle();
  static std::shared_ptr<fw::Texture> getPasswordHideActive();
  static std::shared_ptr<fw::Texture> getPasswordShowIdle();
  static std::shared_ptr<fw::Texture> getPasswordShowActive();
  // Nine-patches (left, right, top, bottom insets as loaded).
  static std::shared_ptr<fw::NinePatch> getMainMenuBackdrop();
  static std::shared_ptr<fw::NinePatch> getQuestLogBackdrop();
  static std::shared_ptr<fw::NinePatch> getHeaderBackdrop();
  static std::shared_ptr<fw::NinePatch> getListHeaderBackdrop();
  static std::shared_ptr<fw::NinePatch> getListItemIdle();
  static std::shared_ptr<fw::NinePatch> getListItemActive();
  static std::shared_ptr<fw::NinePatch> getListItemHighlightedIdle();
  static std::shared_ptr<fw::NinePatch> getListItemHighlightedActive();
  static std::shared_ptr<fw::NinePatch> getDefaultButtonIdle();
  static std::shared_ptr<fw::NinePatch> getDefaultButtonActive();
  static std::shared_ptr<fw::NinePatch> getVocationBackgroundIdle();
  static std::shared_ptr<fw::NinePatch> getVocationBackgroundActive();
  static std::shared_ptr<fw::NinePatch> getConversationBackdrop();
  static std::shared_ptr<fw::NinePatch> getSmallBoxBackdrop();
  static std::shared_ptr<fw::NinePatch> getContextMenuButtonBackdrop();
  static std::shared_ptr<fw::NinePatch> getChatBackdrop();
  static std::shared_ptr<fw::NinePatch> getCurrencyStatusBackdrop();
  static std::shared_ptr<fw::NinePatch> getTextFieldIdle();
  static std::shared_ptr<fw::NinePatch> getTextFieldActive();
  static std::shared_ptr<fw::NinePatch> getTargetFrameWhite();
  // Nine-slice drawables.
  static std::shared_ptr<fw::Drawable> getInterfaceBackdrop();
  static std::shared_ptr<fw::Drawable> getGridCellIdle();
  static std::shared_ptr<fw::Drawable> getGridCellActive();
  static std::optional<fw::TextureRegion> getSpriteBackdrop0();
  static std::optional<fw::TextureRegion> getSpriteBackdrop1();
  static std::optional<fw::TextureRegion> getSpriteBackdrop2();
  static std::optional<fw::TextureRegion> getSpriteBackdrop3();
  static std::optional<fw::TextureRegion> getGotoIndicator();
  static std::optional<fw::TextureRegion> getGotoWalkIndicator();
  static std::shared_ptr<fw::Drawable> getTextCursor();
  static const std::vector<fw::TextureRegion>& getSymbolIcons();
  static const std::vector<fw::TextureRegion>& getStatusSymbolIcons();
  static const std::vector<fw::TextureRegion>& getSkillIconCells();
  static const std::map<int, fw::TextureRegion>& getSkillIconsById();
  static std::shared_ptr<fw::Texture> getOutfitPortraitTexture();

  static std::shared_ptr<TileLoader> getTileLoader();
  static std::shared_ptr<ItemLoader> getItemLoader();
  static std::shared_ptr<EffectLoader> getEffectLoader();
  static std::shared_ptr<IconLoader> getIconLoader();
  static std::shared_ptr<SubOutfitLoader> getSubOutfitLoader();
  static std::shared_ptr<OutfitLoader> getOutfitLoader();
  static std::shared_ptr<MobLoader> getMobLoader();
  static std::shared_ptr<LightLoader> getLightLoader();
  static std::shared_ptr<AuraLoader> getAuraLoader();
  static void setTileLoader(std::shared_ptr<TileLoader> loader);
  static void setItemLoader(std::shared_ptr<ItemLoader> loader);
  static void setEffectLoader(std::shared_ptr<EffectLoader> loader);
  static void setIconLoader(std::shared_ptr<IconLoader> loader);
  static void setSubOutfitLoader(std::shared_ptr<SubOutfitLoader> loader);
  static void setOutfitLoader(std::shared_ptr<OutfitLoader> loader);
  static void setMobLoader(std::shared_ptr<MobLoader> loader);
  static void setLightLoader(std::shared_ptr<LightLoader> loader);
  static void setAuraLoader(std::shared_ptr<AuraLoader> loader);
  static std::shared_ptr<TileDictionary> getTileDictionary();
  static std::shared_ptr<LocalMapCache> getClientMapCache();

  // --- fonts ---
  static void buildFonts();
  static void applyLanguageFont(const std::optional<std::string>& code);
  static std::shared_ptr<fw::BitmapFont> fontFor(std::optional<std::string_view> text);
  static void setLabelText(fw::Label* label, std::optional<std::string_view> text);
  static std::shared_ptr<fw::BitmapFont> getUiFont();
  static UiFonts& fonts();

  // --- translations ---
  static void loadLanguage();
  static Translations::Table loadLanguageFile(const std::string& code);
  // Any thread. The key itself when there is no text.
  static std::string translate(const std::string& code, const std::string& key);
  static std::string nextLanguageCode(const std::optional<std::string>& code);

  // --- asset kinds and reload ---
  static void markForReload(const std::vector<AssetKind>& kinds);
  // Runs the steps of each listed kind not loaded yet, in list order.
  static void reloadAssets(const std::vector<AssetKind>& kinds, ClientSettings& settings);
  // The task the pack transfer posts: marks the kinds when anything was
  // downloaded, then reloads them.
  static void runReloadTask(const AssetReloadTask& task, ClientSettings& settings);
  // Deletes the downloaded data except "map", "pack5" and "settings.xml".
  static void clearDownloadedData();
  static bool isLoaded(AssetKind kind);
  static AssetReloadSteps& reloadSteps();

  // Empties every slot and seam (tests only; no release is made).
  static void resetForTesting();

  // --- seams to parts of the client that draw the world ---
  using PortraitRenderer =
      std::function<std::shared_ptr<fw::Texture>(ClientSettings& settings, const std::array<int, 11>& outfit)>;
  static void setOutfitPortraitRenderer(PortraitRenderer renderer);
  // Where the direction-pad atlas is searched (base folder, file name, pack
  // number); IconLoader::findIconFile unless set.
  using IconFileFinder =
      std::function<std::optional<fw::FileHandle>(const std::string& base, const std::string& name, int pack)>;
  static void setIconFileFinder(IconFileFinder finder);
  // Builds the nine-slice drawables (texture, left, right, top, bottom).
  using SliceFactory = std::function<std::shared_ptr<fw::Drawable>(std::shared_ptr<fw::Texture>, int, int, int, int)>;
  static void setSliceFactory(SliceFactory factory);

 private:
  static std::shared_ptr<fw::Texture> textureSlot(const std::string& fileName);
  static std::shared_ptr<fw::NinePatch> ninePatchSlot(const std::string& fileName);
  static std::shared_ptr<fw::Drawable> drawableSlot(const std::string& fileName);
};

}  // namespace velmar
