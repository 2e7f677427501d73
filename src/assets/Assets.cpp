/*
 * Keeps the client's shared assets in one State object and hands them out through static methods.
 * At start the UI textures are queued and waited for, then completeLoad cuts and wraps them into
 * slots; before that the slot getters give null or empty values. After a pack transfer,
 * runReloadTask rebuilds the kinds missing from loadedKinds through the reload steps. The
 * dictionary and the GL summary have mutexes and the texture limit is atomic, while the texture
 * slots, loader slots and loadedKinds carry no lock, so calls that touch them must not overlap.
 */
#include "assets/Assets.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <typeinfo>

#include "assets/IconLoader.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackFileAccess.h"
#include "assets/PackFileResolver.h"
#include "assets/UiFonts.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/graphics/Animation.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "assets/LocalMapCache.h"
#include "assets/AssetReloadTask.h"
#include "assets/TileDictionary.h"

namespace velmar {

namespace {

// Files kept as plain textures. completeLoad fills one slot for each, and the getters look them up
// by the same text, so a name changed here must change in its getter too.
const std::vector<std::string>& slotNames() {
  static const std::vector<std::string> names = {
    "pack1/button_back_idle_125.png",
    "pack1/button_back_active_125.png",
    "pack1/tile_button_close_idle_175.png",
    "pack1/lock_idleTexture.png",
    "pack1/checkbox_active_125.png",
    "pack1/checkbox_idle_125.png",
    "pack1/button_delete_idle_125.png",
    "pack1/settings_idle.png",
    "pack1/Mainmenu_CharacterAdd_125.png",
    "pack1/background_playerstatus_125.png",
    "pack1/backdrop_monsterstatus_125.png",
    "pack1/statusbar_grey_125.png",
    "pack1/statusbar_health_125.png",
    "pack1/statusbar_mana_125.png",
    "pack1/statusbar_monster_125.png",
    "pack1/statusbar_xp_125.png",
    "pack1/button_skillAttack_active.png",
    "pack1/button_skillAttack_idle.png",
    "pack1/button_skillDefense_active.png",
    "pack1/button_skillDefense_idle.png",
    "pack1/button_amulet_active_175.png",
    "pack1/button_amulet_idle_175.png",
    "pack1/button_armor_active_175.png",
    "pack1/button_armor_idle_175.png",
    "pack1/button_helmet_active_175.png",
    "pack1/button_helmet_idle_175.png",
    "pack1/button_legs_active_175.png",
    "pack1/button_legs_idle_175.png",
    "pack1/button_ring_active_175.png",
    "pack1/button_ring_idle_175.png",
    "pack1/button_shield_active_175.png",
    "pack1/button_shield_idle_175.png",
    "pack1/button_equipped_active_175.png",
    "pack1/button_equipped_idle_175.png",
    "pack1/cape_button_equipped_active_175.png",
    "pack1/cape_button_equipped_idle_175.png",
    "pack1/tile_button_inventory_active_175.png",
    "pack1/tile_button_inventory_idle_175.png",
    "pack1/tile_button_menu_active_175.png",
    "pack1/tile_button_menu_idle_175.png",
    "pack1/tile_button_ShowChat_idle_175.png",
    "pack1/tile_button_ShowChat_active_175.png",
    "pack1/button_marketplace_active.png",
    "pack1/button_marketplace_idle.png",
    "pack1/tile_button_contextmenu_talk_175.png",
    "pack1/tile_button_contextmenu_go_175.png",
    "pack1/tile_button_contextmenu_drop_175.png",
    "pack1/tile_button_contextmenu_lookmagnifier_175.png",
    "pack1/tile_button_contextmenu_useequip_175.png",
    "pack1/tile_button_contextmenu_take_175.png",
    "pack1/indicator_trianglemarker.png",
    "pack1/tile_button_chat-public_active_175.png",
    "pack1/tile_button_chat-public_idle_175.png",
    "pack1/tile_button_chat-global_active_175.png",
    "pack1/tile_button_chat-global_idle_175.png",
    "pack1/tile_button_chat-guild_active_175.png",
    "pack1/tile_button_chat-guild_idle_175.png",
    "pack1/tile_button_chat-private_active_175.png",
    "pack1/tile_button_chat-private_idle_175.png",
    "pack1/tile_button_chat-trade_active_175.png",
    "pack1/tile_button_chat-trade_idle_175.png",
    "pack1/tile_button_chat-party_active_175.png",
    "pack1/tile_button_chat-party_idle_175.png",
    "pack1/button_passwordhide_idle_150.png",
    "pack1/button_passwordhide_active_150.png",
    "pack1/button_passwordshow_idle_150.png",
    "pack1/button_passwordshow_active_150.png"};
  return names;
}

// The four insets are the pixel widths of the borders that keep their size when the patch is
// stretched.
struct NinePatchSpec {
  const char* file;
  int left, right, top, bottom;
};
// The order is left, right, top, bottom: {32, 32, 16, 16} gives corners 32 wide and 16 high.
constexpr NinePatchSpec kNinePatches[] = {
    {"pack1/backdrop_mainmenu.png", 16, 16, 16, 16},
    {"pack1/QuestLog.png", 16, 16, 16, 16},
    {"pack1/backdrop_header.png", 32, 32, 16, 16},
    {"pack1/backdrop_header-listbox.png", 16, 16, 8, 8},
    {"pack1/textfield_listitem_idle.png", 16, 16, 8, 8},
    {"pack1/textfield_listitem_active.png", 16, 16, 8, 8},
    {"pack1/textfield_listitem_highlighted_idle.png", 16, 16, 8, 8},
    {"pack1/textfield_listitem_highlighted_active.png", 16, 16, 8, 8},
    {"pack1/button_default_idle.png", 16, 16, 16, 16},
    {"pack1/button_default_active.png", 16, 16, 16, 16},
    {"pack1/vocation_background_idle.png", 16, 16, 16, 16},
    {"pack1/vocation_background_active.png", 16, 16, 16, 16},
    {"pack1/conversation_backdrop.png", 8, 8, 8, 8},
    {"pack1/backdrop_smallbox.png", 8, 8, 8, 8},
    {"pack1/backdrop_button_contextmenu_idle.png", 8, 8, 8, 8},
    {"pack1/backdrop_chat.png", 8, 8, 8, 8},
    {"pack1/goldplatinum_status.png", 8, 8, 8, 8},
    {"pack1/textfield_usertext_Idle.png", 8, 8, 8, 8},
    {"pack1/textfield_usertext_Active.png", 8, 8, 8, 8},
    {"pack1/target_white.png", 8, 8, 8, 8}};

// Like NinePatchSpec, but with the same inset on all four sides.
struct SliceSpec {
  const char* file;
  int inset;
};
// Kept apart from kNinePatches because these become drawables, which setSliceFactory can replace.
constexpr SliceSpec kSlices[] = {
    {"pack1/backdrop_interface.png", 8},
    {"pack1/grid_background_idle.png", 5},
    {"pack1/grid_background_active.png", 5}};

// A grid of square cells. rows and columns say how many cells are taken; a larger sheet is
// accepted and its extra cells are ignored.
struct SheetSpec {
  const char* file;
  int cell;
  int rows;
  int columns;
};
// 2 rows of 15 give 30 icons; with 23-pixel cells the sheet needs at least 345 x 46 pixels.
constexpr SheetSpec kSymbolSheet{"pack1/icons_symbols.png", 23, 2, 15};
// 3 rows of 15 give 45 icons, from at least 345 x 69 pixels.
constexpr SheetSpec kStatusSheet{"pack1/statussymbolsicons_125.png", 23, 3, 15};
// 6 rows of 8 give 48 icons, from at least 256 x 192 pixels.
constexpr SheetSpec kSkillSheet{"pack1/skill_icons.png", 32, 6, 8};

// The position sets the id: completeLoad registers the first sheet as 1, the second as 2 and the
// third as 3.
constexpr const char* kQuestSheets[] = {"pack1/npc_can_take_quest_icon.png", "pack1/npc_done_quest_icon.png",
                                        "pack1/npc_incomplete_quest_icon.png"};

// Skill id to file name inside pack1. The id is text that loadSkillIconsById turns into a number,
// so it must stay numeric.
constexpr std::pair<const char*, const char*> kSkillIcons[] = {
    {"1", "skillicon_warriors_vigor.png"}, {"2", "skillicon_bloodlust.png"},      {"3", "skillicon_juggernaut.png"},
    {"4", "skillicon_toughness.png"},      {"5", "skillicon_titans_body.png"},    {"6", "skillicon_colossus.png"},
    {"7", "skillicon_focus.png"},          {"8", "skillicon_arcane_intellect.png"}, {"9", "skillicon_archon.png"},
    {"10", "skillicon_mana_barrier.png"},  {"11", "skillicon_runic_skin.png"},    {"12", "skillicon_archmage.png"}};

// Language code to flag file. The "en" entry must stay, because getFlagTexture falls back to it.
constexpr std::pair<const char*, const char*> kFlags[] = {
    {"en", "pack1/flags_eng_125.png"}, {"id", "pack1/flags_indo_125.png"}, {"ms", "pack1/flags_malay_125.png"},
    {"pt", "pack1/flags_pt_125.png"},  {"th", "pack1/flags_thai_125.png"}, {"pl", "pack1/flags_pl_125.png"},
    {"es", "pack1/flags_es_125.png"}};

constexpr const char* kSpriteBackdrop = "pack1/backdrop_sprites_125.png";
constexpr const char* kGotoIndicator = "pack1/goto_indicator.png";
constexpr const char* kGotoWalkIndicator = "pack1/goto_walk_indicator.png";

// All that Assets remembers between calls. Being one object, it can be thrown away and made afresh
// by resetForTesting.
struct State {
  // Null until getAssetManager first makes one, and again after disposeAll.
  std::shared_ptr<fw::AssetManager> manager;
  Assets::ManagerFactory factory;
  // Not owned; set by queueUiTextures and read again when a disposed manager is rebuilt, so it
  // must live that long.
  ClientSettings* settings = nullptr;
  // True while finishUiLoading reloads with a new manager; stops it from rebuilding again and
  // again.
  bool rebuilding = false;

  // The three slot maps are keyed by file name and filled by completeLoad.
  std::map<std::string, std::shared_ptr<fw::Texture>> textures;
  std::map<std::string, std::shared_ptr<fw::NinePatch>> ninePatches;
  std::map<std::string, std::shared_ptr<fw::Drawable>> drawables;
  // Neighbouring 118 x 118 pieces of one backdrop sheet, from left to right.
  std::array<std::optional<fw::TextureRegion>, 4> spriteBackdrops;
  std::optional<fw::TextureRegion> gotoIndicator;
  std::optional<fw::TextureRegion> gotoWalkIndicator;
  std::shared_ptr<fw::Drawable> textCursor;
  std::vector<fw::TextureRegion> symbolIcons;
  std::vector<fw::TextureRegion> statusSymbolIcons;
  std::vector<fw::TextureRegion> skillIconCells;
  std::map<int, fw::TextureRegion> skillIconsById;
  std::map<int, fw::Animation<fw::TextureRegion>> questIndicators;
  std::map<std::string, std::shared_ptr<fw::Texture>> flags;
  // Both D-pad regions come from one atlas and stay empty until getDpadFace succeeds.
  std::optional<fw::TextureRegion> dpadFace;
  std::optional<fw::TextureRegion> dpadSecond;
  // Owned here: renderOutfitPortrait disposes of the old one before making the next.
  std::shared_ptr<fw::Texture> portrait;

  UiFonts fonts;
  Translations translations;

  std::shared_ptr<TileLoader> tileLoader;
  std::shared_ptr<ItemLoader> itemLoader;
  std::shared_ptr<EffectLoader> effectLoader;
  std::shared_ptr<IconLoader> iconLoader;
  std::shared_ptr<SubOutfitLoader> subOutfitLoader;
  std::shared_ptr<OutfitLoader> outfitLoader;
  std::shared_ptr<MobLoader> mobLoader;
  std::shared_ptr<LightLoader> lightLoader;
  std::shared_ptr<AuraLoader> auraLoader;

  // Guards only the pointer below. A reader keeps its own shared copy, so a swap does not pull the
  // dictionary away from it.
  std::mutex dictionaryMutex;
  std::shared_ptr<TileDictionary> dictionary;

  std::mutex glMutex;
  std::optional<std::string> glSummary;
  // Stays 0 until logGlLimits has read the real limit.
  std::atomic<int> maxTextureSize{0};
  // Set at the first attempt to read the limits, whether or not it succeeds.
  std::atomic<bool> glLimitsRead{false};

  // Kinds that reloadAssets skips. Emptied whenever a new manager is made, since the assets then
  // have to come from that one.
  std::set<AssetKind> loadedKinds;
  // Its constructor only stores function addresses and lambdas, so it can run while the State
  // around it is still being built.
  AssetReloadSteps reloadSteps;

  // Hooks filled from outside; each user below copes with an empty one.
  Assets::PortraitRenderer portraitRenderer;
  Assets::IconFileFinder iconFileFinder;
  Assets::SliceFactory sliceFactory;
};

// Never destroyed: textures and fonts must not outlive GL at process exit.
State* statePointer = new State();

// Follows the pointer at each call, because resetForTesting puts a new object behind it.
State& state() { return *statePointer; }

std::shared_ptr<fw::AssetManager> newManager() {
  State& s = state();
  // A factory set from outside replaces the pack resolver completely.
  if (s.factory) return s.factory();
  // The resolver is captured by value, so it lives as long as the manager's lookup function.
  auto resolver = std::make_shared<PackAssetResolver>();
  return std::make_shared<fw::AssetManager>([resolver](const std::string& key) { return resolver->resolve(key); });
}

// Tells a disposed manager from other failures by its message alone. Those two words are therefore
// part of the contract with the manager: other wording would end the start-up instead of causing a
// rebuild.
bool mentionsDisposal(const std::runtime_error& failure) {
  std::string message = failure.what() ? failure.what() : "null";
  return message.find("shutdown") != std::string::npos || message.find("disposed") != std::string::npos;
}

// Cells of a sheet, row by row, each moved inwards by 0.05 pixel.
std::vector<fw::TextureRegion> cutSheet(const SheetSpec& sheet) {
  auto texture = Assets::getTexture(sheet.file);
  // Set after getTexture, which puts the filter back to Linear on every call.
  texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
  texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
  auto grid = fw::TextureRegion(texture).split(sheet.cell, sheet.cell);
  // Checked before the indexing below, so a wrong sheet fails with its name instead of reading
  // past the grid.
  if (static_cast<int>(grid.size()) < sheet.rows) {
    throw std::runtime_error(std::string("Icon sheet too small: ") + sheet.file);
  }
  std::vector<fw::TextureRegion> cells;
  for (int row = 0; row < sheet.rows; ++row) {
    if (static_cast<int>(grid[static_cast<size_t>(row)].size()) < sheet.columns) {
      throw std::runtime_error(std::string("Icon sheet too small: ") + sheet.file);
    }
    for (int column = 0; column < sheet.columns; ++column) {
      // A copy, so the inset does not touch the grid. The cell ends up at row * columns + column:
      // row 1, column 2 of the symbol sheet is icon 17.
      fw::TextureRegion cell = grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
      // Keeps rounding at a cell's edge from picking up pixels of the neighbouring icon.
      Assets::insetRegion(cell, 0.05f);
      cells.push_back(cell);
    }
  }
  return cells;
}

// Reads the files directly instead of through the asset manager, so these icons need no place in
// uiTextureNames.
void loadSkillIconsById() {
  State& s = state();
  // Emptied first, so a second load leaves no icon whose file has since gone.
  s.skillIconsById.clear();
  const fw::Files& files = fw::Application::current().getFiles();
  for (const auto& [idText, fileName] : kSkillIcons) {
    try {
      fw::FileHandle file = files.internal(std::string("pack1/") + fileName);
      // A missing file is no error: the id just has no entry in the map.
      if (!file.exists()) continue;
      // Most icons are first drawn long after start-up.
      auto texture = fw::Texture::uploadedOnFirstUse(fw::Pixmap::fromFile(file));
      texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
      // stoi is inside the try as well, so an id that is no number costs only its own icon.
      s.skillIconsById[std::stoi(idText)] = fw::TextureRegion(texture);
    } catch (...) {
      // One broken icon leaves only its own id out.
    }
  }
}

// Adds no slash at the end; the audio loading appends its own.
std::string localFolderPath(const std::string& relative) {
  return fw::Application::current().getFiles().local(relative).file().string();
}

// A release that never throws: a failure is printed and the next goes on.
void guardedRelease(const char* what, const std::function<void()>& release) {
  try {
    release();
  } catch (const std::exception& failure) {
    std::printf("[Assets] dispose skipped for %s: %s\n", what, failure.what());
    std::fflush(stdout);
  } catch (...) {
    std::printf("[Assets] dispose skipped for %s: unknown failure\n", what);
    std::fflush(stdout);
  }
}

}  // namespace

// The textures read at start-up. completeLoad fetches its files from the manager without queueing
// them, so a file it uses must be listed here too. The list is wider than the slots:
// "pack1/loading_bg.png", for example, has none.
const std::vector<std::string>& Assets::uiTextureNames() {
  static const std::vector<std::string> names = {
      "pack1/news_1.png",
      "pack1/npc_can_take_quest_icon.png",
      "pack1/npc_done_quest_icon.png",
      "pack1/npc_incomplete_quest_icon.png",
      "pack1/icons_symbols.png",
      "pack1/statussymbolsicons_125.png",
      "pack1/goto_indicator.png",
      "pack1/goto_walk_indicator.png",
      "pack1/background_playerstatus_125.png",
      "pack1/backdrop_monsterstatus_125.png",
      "pack1/statusbar_grey_125.png",
      "pack1/statusbar_health_125.png",
      "pack1/statusbar_mana_125.png",
      "pack1/statusbar_monster_125.png",
      "pack1/statusbar_xp_125.png",
      "pack1/target_white.png",
      "pack1/target_red.png",
      "pack1/target_cyan.png",
      "pack1/tile_button_ShowChat_idle_175.png",
      "pack1/tile_button_ShowChat_active_175.png",
      "pack1/goldplatinum_status.png",
      "pack1/backdrop_chat.png",
      "pack1/grid_background_idle.png",
      "pack1/grid_background_active.png",
      "pack1/backdrop_mainmenu.png",
      "pack1/backdrop_header.png",
      "pack1/backdrop_paymentheader.png",
      "pack1/backdrop_header-listbox.png",
      "pack1/textfield_listitem_idle.png",
      "pack1/textfield_listitem_active.png",
      "pack1/textfield_listitem_highlighted_idle.png",
      "pack1/textfield_listitem_highlighted_active.png",
      "pack1/conversation_backdrop.png",
      "pack1/button_back_idle_125.png",
      "pack1/button_back_active_125.png",
      "pack1/tile_button_close_idle_175.png",
      "pack1/tile_button_close_active_175.png",
      "pack1/backdrop_menuscreen_125.png",
      "pack1/checkbox_active_125.png",
      "pack1/checkbox_idle_125.png",
      "pack1/button_default_idle.png",
      "pack1/button_default_active.png",
      "pack1/button_green_idle.png",
      "pack1/button_green_active.png",
      "pack1/button_delete_idle_125.png",
      "pack1/button_delete_active_125.png",
      "pack1/lock_idleTexture.png",
      "pack1/lock_activeTexture.png",
      "pack1/settings_idle.png",
      "pack1/settings_active.png",
      "pack1/backdrop_smallbox.png",
      "pack1/textfield_usertext_Idle.png",
      "pack1/textfield_usertext_Active.png",
      "pack1/statusbar_loading.png",
      "pack1/statusbar_loading_backdrop.png",
      "pack1/vocation_background_idle.png",
      "pack1/QuestLog.png",
      "pack1/backdrop_button_contextmenu_idle.png",
      "pack1/backdrop_button_contextmenu_active.png",
      "pack1/vocation_background_active.png",
      "pack1/tile_button_contextmenu_attack_175.png",
      "pack1/tile_button_contextmenu_talk_175.png",
      "pack1/tile_button_contextmenu_go_175.png",
      "pack1/tile_button_contextmenu_drop_175.png",
      "pack1/tile_button_contextmenu_lookmagnifier_175.png",
      "pack1/tile_button_contextmenu_useequip_175.png",
      "pack1/tile_button_contextmenu_take_175.png",
      "pack1/indicator_trianglemarker.png",
      "pack1/backdrop_sprites_125.png",
      "pack1/backdrop_interface.png",
      "pack1/Mainmenu_CharacterAdd_125.png",
      "pack1/button_skillAttack_active.png",
      "pack1/button_skillAttack_idle.png",
      "pack1/button_skillDefense_active.png",
      "pack1/button_skillDefense_idle.png",
      "pack1/button_amulet_active_175.png",
      "pack1/button_amulet_idle_175.png",
      "pack1/button_armor_active_175.png",
      "pack1/button_armor_idle_175.png",
      "pack1/button_equipped_active_175.png",
      "pack1/cape_button_equipped_active_175.png",
      "pack1/cape_button_equipped_idle_175.png",
      "pack1/button_equipped_idle_175.png",
      "pack1/button_helmet_active_175.png",
      "pack1/button_helmet_idle_175.png",
      "pack1/button_legs_active_175.png",
      "pack1/button_legs_idle_175.png",
      "pack1/button_ring_active_175.png",
      "pack1/button_ring_idle_175.png",
      "pack1/button_shield_active_175.png",
      "pack1/button_shield_idle_175.png",
      "pack1/tile_button_inventory_active_175.png",
      "pack1/tile_button_inventory_idle_175.png",
      "pack1/tile_button_menu_active_175.png",
      "pack1/tile_button_menu_idle_175.png",
      "pack1/button_marketplace_active.png",
      "pack1/button_marketplace_idle.png",
      "pack1/button_passwordhide_idle_150.png",
      "pack1/button_passwordhide_active_150.png",
      "pack1/button_passwordshow_idle_150.png",
      "pack1/button_passwordshow_active_150.png",
      "pack1/button_randomize_idle_150.png",
      "pack1/button_randomize_active_150.png",
      "pack1/tile_button_chat-public_active_175.png",
      "pack1/tile_button_chat-public_idle_175.png",
      "pack1/tile_button_chat-global_active_175.png",
      "pack1/tile_button_chat-global_idle_175.png",
      "pack1/tile_button_chat-guild_active_175.png",
      "pack1/tile_button_chat-guild_idle_175.png",
      "pack1/tile_button_chat-private_active_175.png",
      "pack1/tile_button_chat-trade_active_175.png",
      "pack1/tile_button_chat-trade_idle_175.png",
      "pack1/tile_button_chat-party_active_175.png",
      "pack1/tile_button_chat-party_idle_175.png",
      "pack1/tile_button_chat-private_idle_175.png",
      "pack1/button_okchat_active_125.png",
      "pack1/button_okchat_idle_125.png",
      "pack1/flags_eng_125.png",
      "pack1/flags_indo_125.png",
      "pack1/flags_malay_125.png",
      "pack1/flags_pt_125.png",
      "pack1/flags_thai_125.png",
      "pack1/flags_pl_125.png",
      "pack1/flags_es_125.png",
      "pack1/skill_icons.png",
      "pack1/loading_bg.png"};
  return names;
}

const std::vector<std::string>& Assets::textureSlotNames() { return slotNames(); }

// Makes the manager on first use. Callers fetch it each time rather than keep it, because
// finishUiLoading may replace it and disposeAll drops it.
std::shared_ptr<fw::AssetManager> Assets::getAssetManager() {
  State& s = state();
  if (!s.manager) {
    s.manager = newManager();
    // What an earlier manager loaded does not count for this one, so every kind is due again.
    s.loadedKinds.clear();
  }
  return s.manager;
}

// Affects managers made from now on; one that exists stays in use.
void Assets::setAssetManagerFactory(ManagerFactory factory) { state().factory = std::move(factory); }

// Starts the reading early without waiting. queueUiTextures still has to follow, since it stores
// the settings and waits for the end.
void Assets::startUiTextureReading() {
  auto manager = getAssetManager();
  for (const auto& name : uiTextureNames()) manager->load(name, fw::TextureParameters{});
  manager->startLoading();
}

// Queues the UI textures and returns when they are loaded. An asset that cannot be loaded is
// always passed on to the caller, even if its message happens to contain one of the disposal
// words.
void Assets::queueUiTextures(ClientSettings& settings) {
  // Stored before anything can fail, because the rebuild in finishUiLoading starts again from
  // these settings.
  state().settings = &settings;
  try {
    auto manager = getAssetManager();
    for (const auto& name : uiTextureNames()) manager->load(name, fw::TextureParameters{});
  } catch (const std::runtime_error& failure) {
    // A manager disposed before the queueing is handled like one disposed
    // during the wait.
    if (!mentionsDisposal(failure) || dynamic_cast<const fw::AssetLoadingError*>(&failure)) throw;
  }
  // After a swallowed disposal the wait meets the same dead manager, and the rebuild happens
  // there, in one place.
  finishUiLoading();
}

// Waits for the queue. If the manager turns out to be disposed, it makes a new one and calls
// queueUiTextures, which comes back here; the rebuilding flag limits this to one extra round.
void Assets::finishUiLoading() {
  State& s = state();
  try {
    getAssetManager()->finishLoading();
  } catch (const fw::AssetLoadingError&) {
    // Caught ahead of runtime_error so that a broken asset does not look like a disposed manager.
    throw;
  } catch (const std::runtime_error& failure) {
    if (!mentionsDisposal(failure)) throw;
    fw::Log::info(kTag, "AssetManager was disposed; rebuilding it and reloading");
    // Reached in the inner round: the new manager was unusable as well, so the failure goes up
    // instead of recursing without end.
    if (s.rebuilding) throw std::runtime_error("AssetManager still unusable after rebuild");
    s.rebuilding = true;
    try {
      s.manager = newManager();
      s.loadedKinds.clear();
      // Happens when the wait is called without queueUiTextures ever having stored settings.
      if (!s.settings) throw std::runtime_error("AssetManager rebuilt without settings to reload with");
      queueUiTextures(*s.settings);
    } catch (...) {
      // Reset on failure too, or a later call could not rebuild any more.
      s.rebuilding = false;
      throw;
    }
    s.rebuilding = false;
  }
}

// Turns the loaded UI textures into slots, so queueUiTextures must have finished. With null
// settings the base language is used and the volumes are left alone. Textures, patches, drawables
// and flags are gathered in local maps and moved in when complete, so a file that throws halfway
// leaves that group's earlier slots in place.
void Assets::completeLoad(ClientSettings* settings) {
  State& s = state();
  // 1. Fonts.
  buildFonts();
  // Follows buildFonts and precedes the text cursor, whose height is measured on the UI font.
  applyLanguageFont(settings ? std::optional<std::string>(settings->getLanguage()) : std::nullopt);

  // 2. Quest indicators.
  for (int i = 0; i < 3; ++i) {
    auto texture = getTexture(kQuestSheets[i]);
    // Has to come after getTexture, which sets Linear; Nearest keeps the pixel art sharp.
    texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
    texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
    // Four 32 x 32 frames of 0.15 seconds make a loop of 0.6 seconds; the sheet must be at least
    // 128 pixels wide.
    registerQuestIndicator(i + 1, texture, 32, 32, 4, 0.15f, true);
  }

  // 3. Icon sheets.
  s.symbolIcons = cutSheet(kSymbolSheet);
  // Each cutSheet result replaces its list as a whole; one that throws leaves the list as it was
  // and ends the load.
  s.statusSymbolIcons = cutSheet(kStatusSheet);
  s.skillIconCells = cutSheet(kSkillSheet);

  // 4. Skill icons by id, straight from the internal files.
  loadSkillIconsById();

  // 5. Slots.
  std::map<std::string, std::shared_ptr<fw::Texture>> textures;
  // A duplicate name would only fill the same slot again.
  for (const auto& name : slotNames()) textures[name] = getTexture(name);
  s.textures = std::move(textures);
  std::map<std::string, std::shared_ptr<fw::NinePatch>> patches;
  for (const auto& spec : kNinePatches) {
    patches[spec.file] = ninePatch(spec.file, spec.left, spec.right, spec.top, spec.bottom);
  }
  s.ninePatches = std::move(patches);
  std::map<std::string, std::shared_ptr<fw::Drawable>> drawables;
  for (const auto& spec : kSlices) {
    auto texture = getTexture(spec.file);
    // Without clamping, the outer edge of a stretched slice could blend with the opposite side of
    // the texture.
    texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
    // The factory gets the same inset four times; without one, a plain nine-patch drawable is
    // used.
    drawables[spec.file] = s.sliceFactory ? s.sliceFactory(texture, spec.inset, spec.inset, spec.inset, spec.inset)
                                          : std::make_shared<fw::NinePatchDrawable>(std::make_shared<fw::NinePatch>(
                                                texture, spec.inset, spec.inset, spec.inset, spec.inset));
  }
  s.drawables = std::move(drawables);
  auto backdrop = getTexture(kSpriteBackdrop);
  // The pieces start at x = 0, 118, 236 and 354, so the sheet must be at least 472 pixels wide.
  for (int i = 0; i < 4; ++i) s.spriteBackdrops[static_cast<size_t>(i)] = region(backdrop, 118 * i, 0, 118, 118);
  auto gotoTexture = getTexture(kGotoIndicator);
  gotoTexture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
  s.gotoIndicator = fw::TextureRegion(gotoTexture);
  auto gotoWalkTexture = getTexture(kGotoWalkIndicator);
  gotoWalkTexture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
  s.gotoWalkIndicator = fw::TextureRegion(gotoWalkTexture);

  // 6. Flags.
  std::map<std::string, std::shared_ptr<fw::Texture>> flags;
  for (const auto& [code, file] : kFlags) flags[code] = getTexture(file);
  s.flags = std::move(flags);

  // 7. Text cursor: one white column as high as a line of the UI font.
  float lineHeight = s.fonts.getUiFont() ? s.fonts.getUiFont()->getLineHeight() : 1.0f;
  // Rounds to the nearest pixel and keeps at least one: 21.4 gives 21, 21.5 gives 22, and a height
  // below 0.5 gives 1, because a texture needs a row.
  int height = std::max(1, static_cast<int>(std::floor(lineHeight + 0.5f)));
  fw::Pixmap cursor(1, height);
  cursor.setColor(1, 1, 1, 1);
  cursor.fill();
  s.textCursor = std::make_shared<fw::TextureRegionDrawable>(std::make_shared<fw::Texture>(cursor));

  // 8. Texts: English and the player's language now, any other when first
  // asked for.
  s.translations.loadLanguageAndBase(settings ? settings->getLanguage() : Translations::kBaseLanguage);

  // 9. Sound.
  AudioManager::loadAudio(localFolderPath("VELMAR/pack5") + "/");
  // After the loading, as in the SOUND reload step, so the player's volumes apply to the sounds
  // just read.
  if (settings) {
    AudioManager::setSfxVolume(settings->getSfxVolume());
    AudioManager::setMusicVolume(settings->getMusicVolume());
  }

  // 10. Map dictionary.
  loadDictionary();
}

// Fetches a texture by its key and sets Linear filtering. A caller that wants Nearest must set it
// after this call, and a further call for the same file may undo it.
std::shared_ptr<fw::Texture> Assets::getTexture(const std::string& fileName) {
  auto texture = getAssetManager()->get(fileName);
  texture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
  return texture;
}

// Makes a new patch on every call; completeLoad keeps the results, so drawing code uses the
// getters instead.
std::shared_ptr<fw::NinePatch> Assets::ninePatch(const std::string& fileName, int left, int right, int top,
                                                 int bottom) {
  return std::make_shared<fw::NinePatch>(getTexture(fileName), left, right, top, bottom);
}

// Coordinates and sizes are in pixels, unlike the fractions insetRegion works with.
fw::TextureRegion Assets::region(std::shared_ptr<fw::Texture> texture, int x, int y, int width, int height) {
  return fw::TextureRegion(std::move(texture), x, y, width, height);
}

// Shrinks a region by inset pixels on each side. The sums expect U below U2 and V below V2, so a
// cell is inset before it is flipped; on a flipped one the V edges would move outwards.
void Assets::insetRegion(fw::TextureRegion& region, float inset) {
  const auto& texture = region.getTexture();
  // A region without a texture, or with an empty one, stays as it is; this also avoids dividing by
  // zero.
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) return;
  // Pixels become fractions of the texture: 0.05 on a width of 256 is about 0.0002.
  float du = inset / static_cast<float>(texture->getWidth());
  float dv = inset / static_cast<float>(texture->getHeight());
  region.setRegion(region.getU() + du, region.getV() + dv, region.getU2() - du, region.getV2() - dv);
}

// Cuts the first row of a sheet into a looping animation under the given id. Further rows and
// surplus columns are ignored.
void Assets::registerQuestIndicator(int id, std::shared_ptr<fw::Texture> texture, int cellWidth, int cellHeight,
                                    int frames, float frameSeconds, bool flip) {
  auto grid = fw::TextureRegion(texture).split(cellWidth, cellHeight);
  // Frames below 1 are refused too, so no animation is made without a picture.
  if (frames < 1 || grid.empty() || static_cast<int>(grid[0].size()) < frames) {
    throw std::runtime_error("Quest indicator sheet too small for " + std::to_string(frames) + " frames");
  }
  std::vector<fw::TextureRegion> cells(grid[0].begin(), grid[0].begin() + frames);
  if (flip) {
    // Turns the copied cells upside down and leaves the texture alone, so other users of the sheet
    // see no change.
    for (auto& cell : cells) cell.flip(false, true);
  }
  auto& indicators = state().questIndicators;
  // emplace keeps an existing entry, so the old one must go first for a second load to take
  // effect.
  indicators.erase(id);
  indicators.emplace(id, fw::Animation<fw::TextureRegion>(frameSeconds, std::move(cells),
                                                          fw::Animation<fw::TextureRegion>::PlayMode::Loop));
}

// The frame to draw at a given time, or nothing for an id of 0 or less or one that was never
// registered; the caller then draws no indicator.
std::optional<fw::TextureRegion> Assets::getQuestIndicatorFrame(int id, float timeSeconds) {
  if (id <= 0) return std::nullopt;
  auto& indicators = state().questIndicators;
  auto found = indicators.find(id);
  if (found == indicators.end()) return std::nullopt;
  return found->second.getKeyFrame(timeSeconds);
}

// An absent or unknown code gets the "en" flag. Null is left only when the flags have not been
// loaded.
std::shared_ptr<fw::Texture> Assets::getFlagTexture(const std::optional<std::string>& code) {
  auto& flags = state().flags;
  if (code) {
    auto found = flags.find(*code);
    if (found != flags.end()) return found->second;
  }
  auto english = flags.find("en");
  return english == flags.end() ? nullptr : english->second;
}

// Cuts the two D-pad pictures from an icon atlas in the local VELMAR folder when first asked.
// Success is kept, but a missing file or a failure is not, so the next call tries again, for
// example after a pack has arrived.
std::optional<fw::TextureRegion> Assets::getDpadFace() {
  State& s = state();
  if (s.dpadFace) return s.dpadFace;
  try {
    // Made absolute because the path found below serves as the manager's key, and one file should
    // have one key.
    std::string base = std::filesystem::absolute(localFolderPath("VELMAR")).string();
    std::optional<fw::FileHandle> found;
    found = s.iconFileFinder ? s.iconFileFinder(base, "atlas_15.4.png", 2)
                             : IconLoader::findIconFile(base, "atlas_15.4.png", 2);
    // Quiet on purpose: before the packs are there, a missing atlas is a normal state and not
    // logged.
    if (!found) return std::nullopt;
    std::string key = std::filesystem::absolute(found->file()).string();
    auto manager = getAssetManager();
    // Loads on the spot and waits, so the first successful call can hold up the frame that makes
    // it.
    if (!manager->isLoaded(key)) {
      manager->load(key);
      manager->finishLoading();
    }
    auto texture = manager->get(key);
    texture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
    // Two squares side by side: x from 0 to 127 and from 128 to 255, both from y = 0.
    s.dpadFace = region(texture, 0, 0, 128, 128);
    s.dpadSecond = region(texture, 128, 0, 128, 128);
  } catch (...) {
    // Logged and not thrown, because this is called while drawing; the caller gets whatever is
    // set, usually nothing.
    fw::Log::error(kTag, "getDpadFace failed", std::current_exception());
  }
  return s.dpadFace;
}

// Falls back to the first picture when only that one could be made, and gives nothing when both
// are missing.
std::optional<fw::TextureRegion> Assets::getDpadSecondRegion() {
  State& s = state();
  if (!s.dpadSecond) getDpadFace();
  return s.dpadSecond ? s.dpadSecond : s.dpadFace;
}

// Replaces the single portrait texture. A pointer fetched from getOutfitPortraitTexture earlier
// refers to a disposed texture afterwards, so it has to be fetched again.
void Assets::renderOutfitPortrait(ClientSettings& settings, const std::array<int, 11>& outfit) {
  State& s = state();
  if (s.portrait) {
    s.portrait->dispose();
    // Cleared before the renderer runs, so if that throws, the slot is empty rather than holding a
    // disposed texture.
    s.portrait.reset();
  }
  // The portrait belongs to the world drawing; without it there is none.
  if (s.portraitRenderer) s.portrait = s.portraitRenderer(settings, outfit);
}

void Assets::playUiSound(int id) { AudioManager::playSound(id); }

// An absent path counts as not absolute.
bool Assets::isAbsolutePath(std::optional<std::string_view> path) {
  return path && PackFileResolver::isAbsolutePath(std::string(*path));
}

// Reads the map dictionary from the local VELMAR folder, at start-up and again in the DICTIONARY
// reload step.
void Assets::loadDictionary() {
  State& s = state();
  try {
    const fw::Files& files = fw::Application::current().getFiles();
    auto dictionary = TileDictionary::load(files.local("VELMAR"), files);
    // Nothing to load leaves the dictionary in use, as an exception does.
    if (!dictionary) return;
    // The slow reading is done by now, so getTileDictionary waits only for the swap of a pointer.
    std::lock_guard lock(s.dictionaryMutex);
    s.dictionary = std::move(dictionary);
  } catch (const std::exception&) {
    // An unreadable dictionary leaves the one in use.
  }
}

void Assets::loadClientMap(ClientSettings&) {}

// Reads the graphics limits once and keeps them, so later readers need no GL calls of their own.
// It must run where the GL context is current.
void Assets::logGlLimits() {
  State& s = state();
  // exchange lets one caller through. A failed reading is not tried again: the size then stays 0
  // and the summary empty.
  if (s.glLimitsRead.exchange(true)) return;
  try {
    int size = fw::GlContext::maxTextureSize();
    std::string renderer = fw::GlContext::renderer();
    std::string version = fw::GlContext::version();
    std::string summary = "maxTex=" + std::to_string(size) + " renderer=" + renderer + " version=" + version;
    // Stored after all three values were read, so the size and the summary are published only when
    // the whole reading worked.
    s.maxTextureSize.store(size);
    {
      std::lock_guard lock(s.glMutex);
      s.glSummary = summary;
    }
    fw::Log::info(kGlTag, "GL_MAX_TEXTURE_SIZE=" + std::to_string(size) + " renderer=" + fw::GlContext::renderer() +
                              " version=" + fw::GlContext::version());
  } catch (...) {
    fw::Log::error(kGlTag, "could not read GL limits", std::current_exception());
  }
}

// Returns a copy made under the lock; empty until logGlLimits has succeeded.
std::optional<std::string> Assets::getGlSummary() {
  State& s = state();
  std::lock_guard lock(s.glMutex);
  return s.glSummary;
}

// 0 means not known yet, not that textures are impossible.
int Assets::getMaxTextureSize() { return state().maxTextureSize.load(); }

// Releases the portrait, the fonts and the manager, each guarded so that one failure does not keep
// the others from being released. The slot maps and loaders are not emptied, so nothing should be
// drawn from them afterwards.
void Assets::disposeAll() {
  State& s = state();
  if (s.portrait) {
    auto portrait = s.portrait;
    // The lambda holds its own pointer, so the texture object lives until the release is over.
    guardedRelease("Texture", [portrait] { portrait->dispose(); });
  }
  s.portrait.reset();
  // guardedRelease is handed down, so the fonts are released one by one under the same protection.
  s.fonts.disposeAll(guardedRelease);
  if (s.manager) {
    auto manager = s.manager;
    guardedRelease("AssetManager", [manager] { manager->dispose(); });
  }
  // The next getAssetManager call makes a new manager and forgets which kinds were loaded.
  s.manager.reset();
}

// The texture getters from here on give null until completeLoad has filled the slots. The name
// must equal the one in slotNames letter for letter, because a mismatch shows up as null and not
// as an error.
std::shared_ptr<fw::Texture> Assets::getBackButtonIdle() { return textureSlot("pack1/button_back_idle_125.png"); }
std::shared_ptr<fw::Texture> Assets::getBackButtonActive() { return textureSlot("pack1/button_back_active_125.png"); }
std::shared_ptr<fw::Texture> Assets::getCloseButtonIdle() { return textureSlot("pack1/tile_button_close_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getLockIdle() { return textureSlot("pack1/lock_idleTexture.png"); }
std::shared_ptr<fw::Texture> Assets::getCheckboxActive() { return textureSlot("pack1/checkbox_active_125.png"); }
std::shared_ptr<fw::Texture> Assets::getCheckboxIdle() { return textureSlot("pack1/checkbox_idle_125.png"); }
std::shared_ptr<fw::Texture> Assets::getDeleteButtonIdle() { return textureSlot("pack1/button_delete_idle_125.png"); }
std::shared_ptr<fw::Texture> Assets::getSettingsButtonIdle() { return textureSlot("pack1/settings_idle.png"); }
std::shared_ptr<fw::Texture> Assets::getCharacterAddIcon() { return textureSlot("pack1/Mainmenu_CharacterAdd_125.png"); }
std::shared_ptr<fw::Texture> Assets::getPlayerStatusBackground() { return textureSlot("pack1/background_playerstatus_125.png"); }
std::shared_ptr<fw::Texture> Assets::getMonsterStatusBackdrop() { return textureSlot("pack1/backdrop_monsterstatus_125.png"); }
std::shared_ptr<fw::Texture> Assets::getStatusBarGrey() { return textureSlot("pack1/statusbar_grey_125.png"); }
std::shared_ptr<fw::Texture> Assets::getStatusBarHealth() { return textureSlot("pack1/statusbar_health_125.png"); }
std::shared_ptr<fw::Texture> Assets::getStatusBarMana() { return textureSlot("pack1/statusbar_mana_125.png"); }
std::shared_ptr<fw::Texture> Assets::getStatusBarMonster() { return textureSlot("pack1/statusbar_monster_125.png"); }
std::shared_ptr<fw::Texture> Assets::getStatusBarXp() { return textureSlot("pack1/statusbar_xp_125.png"); }
std::shared_ptr<fw::Texture> Assets::getSkillAttackButtonActive() { return textureSlot("pack1/button_skillAttack_active.png"); }
std::shared_ptr<fw::Texture> Assets::getSkillAttackButtonIdle() { return textureSlot("pack1/button_skillAttack_idle.png"); }
std::shared_ptr<fw::Texture> Assets::getSkillDefenseButtonActive() { return textureSlot("pack1/button_skillDefense_active.png"); }
std::shared_ptr<fw::Texture> Assets::getSkillDefenseButtonIdle() { return textureSlot("pack1/button_skillDefense_idle.png"); }
std::shared_ptr<fw::Texture> Assets::getAmuletSlotActive() { return textureSlot("pack1/button_amulet_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getAmuletSlotIdle() { return textureSlot("pack1/button_amulet_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getArmorSlotActive() { return textureSlot("pack1/button_armor_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getArmorSlotIdle() { return textureSlot("pack1/button_armor_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getHelmetSlotActive() { return textureSlot("pack1/button_helmet_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getHelmetSlotIdle() { return textureSlot("pack1/button_helmet_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getLegsSlotActive() { return textureSlot("pack1/button_legs_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getLegsSlotIdle() { return textureSlot("pack1/button_legs_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getRingSlotActive() { return textureSlot("pack1/button_ring_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getRingSlotIdle() { return textureSlot("pack1/button_ring_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getShieldSlotActive() { return textureSlot("pack1/button_shield_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getShieldSlotIdle() { return textureSlot("pack1/button_shield_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getEquippedSlotActive() { return textureSlot("pack1/button_equipped_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getEquippedSlotIdle() { return textureSlot("pack1/button_equipped_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getCapeSlotActive() { return textureSlot("pack1/cape_button_equipped_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getCapeSlotIdle() { return textureSlot("pack1/cape_button_equipped_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getInventoryButtonActive() { return textureSlot("pack1/tile_button_inventory_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getInventoryButtonIdle() { return textureSlot("pack1/tile_button_inventory_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getMenuButtonActive() { return textureSlot("pack1/tile_button_menu_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getMenuButtonIdle() { return textureSlot("pack1/tile_button_menu_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getShowChatButtonIdle() { return textureSlot("pack1/tile_button_ShowChat_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getShowChatButtonActive() { return textureSlot("pack1/tile_button_ShowChat_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getMarketplaceButtonActive() { return textureSlot("pack1/button_marketplace_active.png"); }
std::shared_ptr<fw::Texture> Assets::getMarketplaceButtonIdle() { return textureSlot("pack1/button_marketplace_idle.png"); }
std::shared_ptr<fw::Texture> Assets::getContextTalkButton() { return textureSlot("pack1/tile_button_contextmenu_talk_175.png"); }
std::shared_ptr<fw::Texture> Assets::getContextGoButton() { return textureSlot("pack1/tile_button_contextmenu_go_175.png"); }
std::shared_ptr<fw::Texture> Assets::getContextDropButton() { return textureSlot("pack1/tile_button_contextmenu_drop_175.png"); }
std::shared_ptr<fw::Texture> Assets::getContextLookButton() { return textureSlot("pack1/tile_button_contextmenu_lookmagnifier_175.png"); }
std::shared_ptr<fw::Texture> Assets::getContextUseButton() { return textureSlot("pack1/tile_button_contextmenu_useequip_175.png"); }
std::shared_ptr<fw::Texture> Assets::getContextTakeButton() { return textureSlot("pack1/tile_button_contextmenu_take_175.png"); }
std::shared_ptr<fw::Texture> Assets::getTriangleMarker() { return textureSlot("pack1/indicator_trianglemarker.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPublicActive() { return textureSlot("pack1/tile_button_chat-public_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPublicIdle() { return textureSlot("pack1/tile_button_chat-public_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatGlobalActive() { return textureSlot("pack1/tile_button_chat-global_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatGlobalIdle() { return textureSlot("pack1/tile_button_chat-global_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatGuildActive() { return textureSlot("pack1/tile_button_chat-guild_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatGuildIdle() { return textureSlot("pack1/tile_button_chat-guild_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPrivateActive() { return textureSlot("pack1/tile_button_chat-private_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPrivateIdle() { return textureSlot("pack1/tile_button_chat-private_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatTradeActive() { return textureSlot("pack1/tile_button_chat-trade_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatTradeIdle() { return textureSlot("pack1/tile_button_chat-trade_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPartyActive() { return textureSlot("pack1/tile_button_chat-party_active_175.png"); }
std::shared_ptr<fw::Texture> Assets::getChatPartyIdle() { return textureSlot("pack1/tile_button_chat-party_idle_175.png"); }
std::shared_ptr<fw::Texture> Assets::getPasswordHideIdle() { return textureSlot("pack1/button_passwordhide_idle_150.png"); }
std::shared_ptr<fw::Texture> Assets::getPasswordHideActive() { return textureSlot("pack1/button_passwordhide_active_150.png"); }
std::shared_ptr<fw::Texture> Assets::getPasswordShowIdle() { return textureSlot("pack1/button_passwordshow_idle_150.png"); }
std::shared_ptr<fw::Texture> Assets::getPasswordShowActive() { return textureSlot("pack1/button_passwordshow_active_150.png"); }
// The patch getters read the slots made from kNinePatches. Each call gives the same shared patch,
// so a change made to it shows everywhere it is drawn.
std::shared_ptr<fw::NinePatch> Assets::getMainMenuBackdrop() { return ninePatchSlot("pack1/backdrop_mainmenu.png"); }
std::shared_ptr<fw::NinePatch> Assets::getQuestLogBackdrop() { return ninePatchSlot("pack1/QuestLog.png"); }
std::shared_ptr<fw::NinePatch> Assets::getHeaderBackdrop() { return ninePatchSlot("pack1/backdrop_header.png"); }
std::shared_ptr<fw::NinePatch> Assets::getListHeaderBackdrop() { return ninePatchSlot("pack1/backdrop_header-listbox.png"); }
std::shared_ptr<fw::NinePatch> Assets::getListItemIdle() { return ninePatchSlot("pack1/textfield_listitem_idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getListItemActive() { return ninePatchSlot("pack1/textfield_listitem_active.png"); }
std::shared_ptr<fw::NinePatch> Assets::getListItemHighlightedIdle() { return ninePatchSlot("pack1/textfield_listitem_highlighted_idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getListItemHighlightedActive() { return ninePatchSlot("pack1/textfield_listitem_highlighted_active.png"); }
std::shared_ptr<fw::NinePatch> Assets::getDefaultButtonIdle() { return ninePatchSlot("pack1/button_default_idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getDefaultButtonActive() { return ninePatchSlot("pack1/button_default_active.png"); }
std::shared_ptr<fw::NinePatch> Assets::getVocationBackgroundIdle() { return ninePatchSlot("pack1/vocation_background_idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getVocationBackgroundActive() { return ninePatchSlot("pack1/vocation_background_active.png"); }
std::shared_ptr<fw::NinePatch> Assets::getConversationBackdrop() { return ninePatchSlot("pack1/conversation_backdrop.png"); }
std::shared_ptr<fw::NinePatch> Assets::getSmallBoxBackdrop() { return ninePatchSlot("pack1/backdrop_smallbox.png"); }
std::shared_ptr<fw::NinePatch> Assets::getContextMenuButtonBackdrop() { return ninePatchSlot("pack1/backdrop_button_contextmenu_idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getChatBackdrop() { return ninePatchSlot("pack1/backdrop_chat.png"); }
std::shared_ptr<fw::NinePatch> Assets::getCurrencyStatusBackdrop() { return ninePatchSlot("pack1/goldplatinum_status.png"); }
std::shared_ptr<fw::NinePatch> Assets::getTextFieldIdle() { return ninePatchSlot("pack1/textfield_usertext_Idle.png"); }
std::shared_ptr<fw::NinePatch> Assets::getTextFieldActive() { return ninePatchSlot("pack1/textfield_usertext_Active.png"); }
std::shared_ptr<fw::NinePatch> Assets::getTargetFrameWhite() { return ninePatchSlot("pack1/target_white.png"); }
// These three come from kSlices and may be of whatever type the slice factory returned.
std::shared_ptr<fw::Drawable> Assets::getInterfaceBackdrop() { return drawableSlot("pack1/backdrop_interface.png"); }
std::shared_ptr<fw::Drawable> Assets::getGridCellIdle() { return drawableSlot("pack1/grid_background_idle.png"); }
std::shared_ptr<fw::Drawable> Assets::getGridCellActive() { return drawableSlot("pack1/grid_background_active.png"); }

// Looks up without inserting. Using [] here would add an empty slot for each unknown name.
std::shared_ptr<fw::Texture> Assets::textureSlot(const std::string& fileName) {
  auto& slots = state().textures;
  auto found = slots.find(fileName);
  return found == slots.end() ? nullptr : found->second;
}

std::shared_ptr<fw::NinePatch> Assets::ninePatchSlot(const std::string& fileName) {
  auto& slots = state().ninePatches;
  auto found = slots.find(fileName);
  return found == slots.end() ? nullptr : found->second;
}

std::shared_ptr<fw::Drawable> Assets::drawableSlot(const std::string& fileName) {
  auto& slots = state().drawables;
  auto found = slots.find(fileName);
  return found == slots.end() ? nullptr : found->second;
}

// Returned by value, so a caller may flip or cut its copy without changing the slot. Empty before
// completeLoad.
std::optional<fw::TextureRegion> Assets::getSpriteBackdrop0() { return state().spriteBackdrops[0]; }
std::optional<fw::TextureRegion> Assets::getSpriteBackdrop1() { return state().spriteBackdrops[1]; }
std::optional<fw::TextureRegion> Assets::getSpriteBackdrop2() { return state().spriteBackdrops[2]; }
std::optional<fw::TextureRegion> Assets::getSpriteBackdrop3() { return state().spriteBackdrops[3]; }
std::optional<fw::TextureRegion> Assets::getGotoIndicator() { return state().gotoIndicator; }
std::optional<fw::TextureRegion> Assets::getGotoWalkIndicator() { return state().gotoWalkIndicator; }
std::shared_ptr<fw::Drawable> Assets::getTextCursor() { return state().textCursor; }
// A reference into the state: completeLoad replaces the contents and resetForTesting destroys the
// list, so callers should not keep it or pointers to its cells.
const std::vector<fw::TextureRegion>& Assets::getSymbolIcons() { return state().symbolIcons; }
const std::vector<fw::TextureRegion>& Assets::getStatusSymbolIcons() { return state().statusSymbolIcons; }
const std::vector<fw::TextureRegion>& Assets::getSkillIconCells() { return state().skillIconCells; }
// Has entries only for icons that could be read, so look an id up with find and expect it to be
// missing.
const std::map<int, fw::TextureRegion>& Assets::getSkillIconsById() { return state().skillIconsById; }
// Null before the first rendering, or when no portrait renderer is set.
std::shared_ptr<fw::Texture> Assets::getOutfitPortraitTexture() { return state().portrait; }

// Null until the GRAPHICS reload has put a loader there. A holder of the returned pointer keeps
// the old loader alive after a reload, so it must ask again to see the new one.
std::shared_ptr<TileLoader> Assets::getTileLoader() { return state().tileLoader; }
std::shared_ptr<ItemLoader> Assets::getItemLoader() { return state().itemLoader; }
std::shared_ptr<EffectLoader> Assets::getEffectLoader() { return state().effectLoader; }
std::shared_ptr<IconLoader> Assets::getIconLoader() { return state().iconLoader; }
std::shared_ptr<SubOutfitLoader> Assets::getSubOutfitLoader() { return state().subOutfitLoader; }
std::shared_ptr<OutfitLoader> Assets::getOutfitLoader() { return state().outfitLoader; }
std::shared_ptr<MobLoader> Assets::getMobLoader() { return state().mobLoader; }
std::shared_ptr<LightLoader> Assets::getLightLoader() { return state().lightLoader; }
std::shared_ptr<AuraLoader> Assets::getAuraLoader() { return state().auraLoader; }
// Called by the reload steps before the loader has read its files, so a reader can find a loader
// that is still empty or whose load failed.
void Assets::setTileLoader(std::shared_ptr<TileLoader> loader) { state().tileLoader = std::move(loader); }
void Assets::setItemLoader(std::shared_ptr<ItemLoader> loader) { state().itemLoader = std::move(loader); }
void Assets::setEffectLoader(std::shared_ptr<EffectLoader> loader) { state().effectLoader = std::move(loader); }
void Assets::setIconLoader(std::shared_ptr<IconLoader> loader) { state().iconLoader = std::move(loader); }
void Assets::setSubOutfitLoader(std::shared_ptr<SubOutfitLoader> loader) { state().subOutfitLoader = std::move(loader); }
void Assets::setOutfitLoader(std::shared_ptr<OutfitLoader> loader) { state().outfitLoader = std::move(loader); }
void Assets::setMobLoader(std::shared_ptr<MobLoader> loader) { state().mobLoader = std::move(loader); }
void Assets::setLightLoader(std::shared_ptr<LightLoader> loader) { state().lightLoader = std::move(loader); }
void Assets::setAuraLoader(std::shared_ptr<AuraLoader> loader) { state().auraLoader = std::move(loader); }

// Returns a shared copy, so the caller can go on using its dictionary while loadDictionary puts in
// a newer one.
std::shared_ptr<TileDictionary> Assets::getTileDictionary() {
  State& s = state();
  std::lock_guard lock(s.dictionaryMutex);
  return s.dictionary;
}

std::shared_ptr<LocalMapCache> Assets::getClientMapCache() { return nullptr; }

// The font and text methods below only pass on to the UiFonts and Translations objects in the
// state, so those are replaced along with it in resetForTesting.
void Assets::buildFonts() { state().fonts.buildFonts(); }
void Assets::applyLanguageFont(const std::optional<std::string>& code) { state().fonts.applyLanguageFont(code); }
std::shared_ptr<fw::BitmapFont> Assets::fontFor(std::optional<std::string_view> text) {
  return state().fonts.fontFor(text);
}
void Assets::setLabelText(fw::Label* label, std::optional<std::string_view> text) {
  state().fonts.setLabelText(label, text);
}
std::shared_ptr<fw::BitmapFont> Assets::getUiFont() { return state().fonts.getUiFont(); }
// A direct reference; it does not survive resetForTesting.
UiFonts& Assets::fonts() { return state().fonts; }

void Assets::loadLanguage() { state().translations.loadLanguage(); }
Translations::Table Assets::loadLanguageFile(const std::string& code) { return Translations::loadLanguageFile(code); }
std::string Assets::translate(const std::string& code, const std::string& key) {
  return state().translations.translate(code, key);
}
std::string Assets::nextLanguageCode(const std::optional<std::string>& code) {
  return Translations::nextLanguageCode(code);
}

// Only forgets that the kinds were loaded. The present assets stay in use until reloadAssets
// replaces them.
void Assets::markForReload(const std::vector<AssetKind>& kinds) {
  for (AssetKind kind : kinds) state().loadedKinds.erase(kind);
}

// Rebuilds the kinds that are not marked as loaded, in the order given. A kind listed twice runs
// once, because it is marked after its first run.
void Assets::reloadAssets(const std::vector<AssetKind>& kinds, ClientSettings& settings) {
  State& s = state();
  // Must come before loadedKinds is read: making a new manager empties that set, and every kind is
  // then rebuilt.
  auto manager = getAssetManager();
  // Ahead of the steps, because the outfit loader is given getMaxTextureSize and would otherwise
  // get 0.
  logGlLimits();
  fw::FileHandle folder = fw::Application::current().getFiles().local("VELMAR");
  // On a first start the folder may not exist yet; an existing one is left as it is.
  std::filesystem::create_directories(folder.file());
  std::string base = std::filesystem::absolute(folder.file()).string();
  // Listed and parsed lazily, once for every loader of this reload.
  ReloadContext context{manager, base, settings, std::make_shared<PackDefinitionSet>(base)};
  for (AssetKind kind : kinds) {
    if (s.loadedKinds.count(kind)) continue;
    for (const auto& step : s.reloadSteps.steps(kind)) {
      // An empty action is a part that has not been connected by setAction. Calling it would throw
      // and log a false failure.
      if (!step.action) continue;
      try {
        step.action(context);
      } catch (...) {
        // The next step still runs, so one broken loader does not cost the rest of its kind.
        fw::Log::error(kReloadTag, step.failureMessage, std::current_exception());
      }
    }
    // Marked even when steps failed, so a broken pack is not read again at every call;
    // markForReload makes the kind due again.
    s.loadedKinds.insert(kind);
  }
}

// With a download the kinds are all rebuilt. Without one only those not loaded yet are, so if
// GRAPHICS is loaded and SOUND is not, only SOUND runs.
void Assets::runReloadTask(const AssetReloadTask& task, ClientSettings& settings) {
  if (task.downloaded()) markForReload(task.kinds());
  reloadAssets(task.kinds(), settings);
}

// Empties the local VELMAR folder except for three entries and makes every kind due for reload.
// The assets in memory stay until that reload.
void Assets::clearDownloadedData() {
  std::filesystem::path folder = fw::Application::current().getFiles().local("VELMAR").file();
  std::error_code ec;
  // A missing folder, or one that cannot be examined, ends the call and leaves the loaded marks
  // alone.
  if (!std::filesystem::is_directory(folder, ec)) return;
  // Compared with names at the top level only. pack5 is the folder the audio is read from.
  static const std::set<std::string> kept = {"map", "pack5", "settings.xml"};
  // Collected first and deleted afterwards, so the folder does not change while it is being
  // listed.
  std::vector<std::filesystem::path> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!kept.count(entry.path().filename().string())) doomed.push_back(entry.path());
  }
  for (const auto& path : doomed) {
    // Each path has its own error code: one that cannot be deleted is logged and the others still
    // go.
    std::error_code removeError;
    std::filesystem::remove_all(path, removeError);
    if (removeError) fw::Log::error(kTag, "Could not delete " + path.string() + ": " + removeError.message());
  }
  state().loadedKinds.clear();
}

// Says that the steps of a kind were run, not that all of them succeeded.
bool Assets::isLoaded(AssetKind kind) { return state().loadedKinds.count(kind) > 0; }
// Gives the live list, so a changed action counts from the next reload on.
AssetReloadSteps& Assets::reloadSteps() { return state().reloadSteps; }

// Drops all state, including the hooks and the manager factory, which a test must set again.
// References taken from the getters before this call are no longer valid.
void Assets::resetForTesting() {
  delete statePointer;
  statePointer = new State();
}

// Used at the next renderOutfitPortrait; a portrait already made stays.
void Assets::setOutfitPortraitRenderer(PortraitRenderer renderer) { state().portraitRenderer = std::move(renderer); }
// Takes effect only while the D-pad face is still missing, because a found one is kept.
void Assets::setIconFileFinder(IconFileFinder finder) { state().iconFileFinder = std::move(finder); }
// Must be set before completeLoad, which builds the sliced drawables; those already made are not
// changed.
void Assets::setSliceFactory(SliceFactory factory) { state().sliceFactory = std::move(factory); }

}  // namespace velmar
