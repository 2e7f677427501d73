/*
 * Turns calls on the HUD into text lines that a test can search afterwards. Most methods pass
 * their name and arguments to joined and hand the result to record, which appends it to lines in
 * call order. Some also keep state or a callback in a public field, so a test can read it or
 * invoke it later. Arguments that are left unnamed or reduced to a size do not appear in full in
 * the line, and two minimap calls can be made to throw.
 */
#include "RecordingGameUi.h"

#include <sstream>
#include <stdexcept>

namespace velmar::test {

namespace {

// Streams the name and then each argument after a blank, so joined("setHealth", 50, 0) gives
// "setHealth 50 0". Text is not quoted, so a title with blanks cannot be told apart from several
// arguments.
template <typename... Args>
std::string joined(const std::string& name, const Args&... args) {
  std::ostringstream out;
  // boolalpha has to come before the arguments: it makes a bool read "true" or "false" instead of
  // 1 or 0, and expected lines depend on that.
  out << std::boolalpha << name;
  ((out << ' ' << args), ...);
  return out.str();
}

}  // namespace

void RecordingGameUi::openShopWindow(const std::string& title, int number, int usableSlots, int totalSlots,
                                     const std::vector<int>& itemIds, const std::vector<int>&) {
  // The item list appears as its length, and the counts are left out: three items end the line
  // with 3, whichever they are.
  record(joined("openShopWindow", title, number, usableSlots, totalSlots, itemIds.size()));
}
void RecordingGameUi::updateShopSlot(int entry, int itemId, int count) {
  record(joined("updateShopSlot", entry, itemId, count));
}
void RecordingGameUi::showTradeRequest(const std::string& partnerName, const std::string& text) {
  record(joined("showTradeRequest", partnerName, text));
}
void RecordingGameUi::updateTradeOffers(const std::string& title, const TradeOffer&, const TradeOffer&,
                                        const std::string& status) {
  // The line holds just the title and status; a test cannot check the contents of either offer
  // through it.
  record(joined("updateTradeOffers", title, status));
}
void RecordingGameUi::showTradeOffers(const std::string& title, const TradeOffer&, const TradeOffer&,
                                      const std::string& status) {
  record(joined("showTradeOffers", title, status));
}
void RecordingGameUi::setHudBlocked(bool blocked) {
  // Stored as well as recorded, because isHudBlocked answers from this field.
  hudBlocked = blocked;
  record(joined("setHudBlocked", blocked));
}
void RecordingGameUi::showCraftingList(const std::string& title, const std::vector<int>& recipeIds,
                                       const std::vector<std::string>&, const std::vector<bool>&,
                                       const std::vector<int>&, const std::vector<bool>&) {
  // Of the five parallel lists, just the number of recipes reaches the line.
  record(joined("showCraftingList", title, recipeIds.size()));
}
void RecordingGameUi::showCraftingRecipe(const std::string& title, int value, const std::string&, bool,
                                         const std::string&, const std::vector<int>& itemIds,
                                         const std::vector<std::string>&, const std::vector<int>&,
                                         const std::vector<int>&, bool) {
  // The line ends with the number of item ids; texts, names, amounts and flags are dropped.
  record(joined("showCraftingRecipe", title, value, itemIds.size()));
}
void RecordingGameUi::relayout(int width, int height) { record(joined("relayout", width, height)); }
void RecordingGameUi::setStatusInfoTable(std::shared_ptr<fw::Table> table) {
  // Keeps shared ownership of the table, so it stays alive for the test until another one is set
  // or this object goes.
  statusTable = std::move(table);
  record("setStatusInfoTable");
}
void RecordingGameUi::setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) {
  // Held so that a test can call it with a tile, as a click on the map would; an empty function
  // replaces the earlier one.
  worldMapConsumer = std::move(consumer);
  record("setWorldMapTileConsumer");
}
void RecordingGameUi::setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) {
  // Both callbacks are replaced together, so a test can drive a press through padDirection and its
  // end through padRelease.
  padDirection = std::move(onDirection);
  padRelease = std::move(onRelease);
  record("setDirectionPadActions");
}
// One-shot read: the first call after a test sets chatSubmitted returns true and resets it, the
// next returns false. It leaves no line.
bool RecordingGameUi::consumeChatSubmitted() {
  bool was = chatSubmitted;
  chatSubmitted = false;
  return was;
}
void RecordingGameUi::setShopEntryPending(bool pending) { record(joined("setShopEntryPending", pending)); }
void RecordingGameUi::setNpcDialogOpen(bool open) {
  // Keeps isNpcDialogOpen in step with the last call, so the caller sees the state it has set.
  npcDialogOpen = open;
  record(joined("setNpcDialogOpen", open));
}
void RecordingGameUi::setNpcDialogEscapeAction(std::function<void()> action) {
  // Must run before the move below: a moved-from function has no reliable state, so the line could
  // say "none" for a real action.
  record(joined("setNpcDialogEscapeAction", action ? "set" : "none"));
  npcEscapeAction = std::move(action);
}
void RecordingGameUi::setInfoText(const std::string& text) { record(joined("setInfoText", text)); }
void RecordingGameUi::setNavigationMarker(const std::optional<TilePosition>& tile) {
  // An empty optional means that the marker is removed and gets the fixed line
  // "setNavigationMarker none"; a tile is written as x, y and floor.
  if (tile) {
    record(joined("setNavigationMarker", tile->getX(), tile->getY(), tile->getFloor()));
  } else {
    record("setNavigationMarker none");
  }
}
void RecordingGameUi::exploreAroundPlayer(const WorldTileMap& tiles) {
  // Stores the map's size at this moment, not the map, so later changes to the tiles do not alter
  // what a test reads.
  lastExploredTiles = tiles.size();
  record("exploreAroundPlayer");
}
int RecordingGameUi::mergeServerMinimapTiles(const PositionMap& tiles) {
  // Recorded before the possible throw, so a failed merge still shows up in lines. On success the
  // result is the count the test has preset, whatever the tiles hold.
  record(joined("mergeServerMinimapTiles", tiles.size()));
  if (failMinimapMerge) throw std::runtime_error("minimap file locked");
  return minimapNewCells;
}
void RecordingGameUi::saveMinimapNow() {
  // As with the merge, the attempt is recorded first, so a test can count saves that failed.
  record("saveMinimapNow");
  if (failMinimapSave) throw std::runtime_error("disk full");
}
void RecordingGameUi::useBackpackSlot(int slot) { record(joined("useBackpackSlot", slot)); }
void RecordingGameUi::setPlayerLookType(int lookType) { record(joined("setPlayerLookType", lookType)); }
void RecordingGameUi::setPlayerOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                      int hairColor, int skinColor, int bodyColor1, int bodyColor2, int miscColor) {
  // The eleven values follow the parameter order, with both look type and colours as plain
  // numbers; reordering them here would break expected lines.
  record(joined("setPlayerOutfit", subOutfit, lookType, hair, skin, body, misc, hairColor, skinColor, bodyColor1,
                bodyColor2, miscColor));
}
void RecordingGameUi::applyPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown,
                                       int64_t experience, int64_t nextExperience, int64_t counter, int level,
                                       int iconMask) {
  // Ten numbers in parameter order. The 64-bit ones are streamed at full width, so large
  // experience values are not cut.
  record(joined("applyPlayerStats", health, maxHealth, mana, maxMana, manaCooldown, experience, nextExperience,
                counter, level, iconMask));
}
void RecordingGameUi::setCurrentHealth(int health) { record(joined("setCurrentHealth", health)); }
void RecordingGameUi::setCurrentMana(int mana) { record(joined("setCurrentMana", mana)); }
void RecordingGameUi::setHealth(int health, int maxHealth) { record(joined("setHealth", health, maxHealth)); }
void RecordingGameUi::setMana(int mana, int maxMana) { record(joined("setMana", mana, maxMana)); }
void RecordingGameUi::setManaCooldown(int value) { record(joined("setManaCooldown", value)); }
void RecordingGameUi::setExperience(int64_t experience, int64_t nextExperience) {
  record(joined("setExperience", experience, nextExperience));
}
void RecordingGameUi::setLevelLabel(int level) { record(joined("setLevelLabel", level)); }
void RecordingGameUi::setCounterA(int64_t value) { record(joined("setCounterA", value)); }
void RecordingGameUi::setCounterB(int64_t value) { record(joined("setCounterB", value)); }
void RecordingGameUi::setCounterC(int64_t value) { record(joined("setCounterC", value)); }
void RecordingGameUi::updateUnusedStatA(int value) { record(joined("updateUnusedStatA", value)); }
void RecordingGameUi::updateUnusedStatB(int value) { record(joined("updateUnusedStatB", value)); }
void RecordingGameUi::setStatusIconMask(int mask) { record(joined("setStatusIconMask", mask)); }
void RecordingGameUi::setWideStatusIcons(int mask) { record(joined("setWideStatusIcons", mask)); }
void RecordingGameUi::addTimerBar(const std::string& key, float time1, float time2, int colour) {
  // Floats use the stream's default format of six significant digits without trailing zeros: 2.0f
  // is written as "2" and 0.5f as "0.5".
  record(joined("addTimerBar", key, time1, time2, colour));
}
void RecordingGameUi::addTimerBarWithIcon(const std::string& key, float time1, float time2, int colour,
                                          const fw::TextureRegion* icon) {
  // The icon goes to a field, not into the line, since a pointer's text would differ from run to
  // run. A null icon is stored as null.
  lastTimerIcon = icon;
  record(joined("addTimerBarWithIcon", key, time1, time2, colour));
}
void RecordingGameUi::showCreatureBar(int creatureId, float fraction) {
  record(joined("showCreatureBar", creatureId, fraction));
}
void RecordingGameUi::setSkillSlot(int slot, int skillId, int value, int cooldownMillis) {
  record(joined("setSkillSlot", slot, skillId, value, cooldownMillis));
}
void RecordingGameUi::showSlotCooldown(int slot, int kind, int value) {
  record(joined("showSlotCooldown", slot, kind, value));
}
void RecordingGameUi::setAllSlots(const InventoryListener::SlotValues& itemIds,
                                  const InventoryListener::SlotValues& counts) {
  // Just the first slot's item id and count are written, as a sample; a change in another slot
  // does not alter the line.
  record(joined("setAllSlots", itemIds[0], counts[0]));
}
void RecordingGameUi::setSlot(int slot, int itemId, int badge) { record(joined("setSlot", slot, itemId, badge)); }
void RecordingGameUi::clearSlot(int slot) { record(joined("clearSlot", slot)); }

std::vector<std::string> RecordingGameUi::callsTo(const std::string& operation) const {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    // Matches the bare name or the name followed by a blank. The blank keeps "setMana" from also
    // finding "setManaCooldown 5", and rfind with position 0 tests the start of the line alone.
    if (line == operation || line.rfind(operation + " ", 0) == 0) found.push_back(line);
  }
  return found;
}

// Compares the whole line, arguments included: has("setHealth") is false when the line is
// "setHealth 50 0". Use callsTo to search by name.
bool RecordingGameUi::has(const std::string& line) const {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace velmar::test
