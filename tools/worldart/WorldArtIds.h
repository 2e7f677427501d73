#pragma once

namespace velmar::worldart {

// Every sprite of the local world's content lives in one graphics pack; a
// sprite's id is kPack * 256 + its number within the pack. The local world
// hands these ids out, the generator paints them.
constexpr int kPack = 10;
constexpr int id(int si) { return kPack * 256 + si; }

// The client's tile size: grounds are exactly this big.
constexpr int kTile = 64;

// Ground and objects ("statics").
namespace ground {
constexpr int kGrassVariants = 4;
constexpr int kGrass = 0;  // 0 .. kGrassVariants-1
constexpr int kPath = 4;
constexpr int kSand = 5;
constexpr int kFloor = 6;  // the huts' wooden floor
constexpr int kWater = 7;
// Shore edges laid over water next to land, by the side the land is on.
constexpr int kShoreNorth = 8;
constexpr int kShoreEast = 9;
constexpr int kShoreSouth = 10;
constexpr int kShoreWest = 11;
constexpr int kWall = 12;
constexpr int kFenceAcross = 13;
constexpr int kFenceAlong = 14;
constexpr int kTree = 15;
constexpr int kBush = 16;
constexpr int kFlowers = 17;
constexpr int kSignpost = 18;
constexpr int kChest = 19;
constexpr int kWorkbench = 20;
constexpr int kTailorsMark = 21;
constexpr int kDoor = 22;
constexpr int kLamp = 23;
constexpr int kFire = 24;
constexpr int kFlowersBlue = 25;
constexpr int kCount = 26;
}  // namespace ground

// Carried things ("items"), in the order the backpack shows the first sixteen.
namespace item {
constexpr int kBread = 0;
constexpr int kHealthPotion = 1;
constexpr int kManaPotion = 2;
constexpr int kSword = 3;
constexpr int kWood = 4;
constexpr int kCloth = 5;
constexpr int kApple = 6;
constexpr int kShield = 7;
constexpr int kAxe = 8;
constexpr int kBow = 9;
constexpr int kFish = 10;
constexpr int kCheese = 11;
constexpr int kRing = 12;
constexpr int kScroll = 13;
constexpr int kHammer = 14;
constexpr int kTorch = 15;
constexpr int kCoins = 16;
constexpr int kKey = 17;
constexpr int kClover = 18;
constexpr int kWaterFlask = 19;
constexpr int kWool = 20;
constexpr int kReed = 21;
constexpr int kTwine = 22;
constexpr int kTea = 23;
constexpr int kCloak = 24;
constexpr int kFlute = 25;
constexpr int kHorseshoe = 26;
constexpr int kCount = 27;
}  // namespace item

// HUD and menu pictures ("icons").
namespace icon {
constexpr int kSpark = 0;  // the one skill
constexpr int kCount = 1;
}  // namespace icon

// The client's own HUD and menu pictures, which it names in pack 2: the
// player's portrait by vocation, the markers on the map and the game
// menu's rows.
namespace hud {
constexpr int kPack = 2;
constexpr int kPortraitFirst = 16;  // 16..19, one per vocation and gender
constexpr int kPortraitCount = 4;
constexpr int kStackMarker = 81;
constexpr int kTargetMarker = 82;
constexpr int kTapRing = 84;
constexpr int kOptions = 94;
constexpr int kSupport = 104;
constexpr int kPremium = 105;
constexpr int kLogout = 106;
constexpr int iconId(int si) { return kPack * 256 + si; }
}  // namespace hud

// Light sources cast by lamps and fires.
namespace light {
constexpr int kGlow = 1;
}  // namespace light

// Figures drawn as one sprite ("creatures"); the client draws such look
// types whole, never as layered outfits.
namespace creature {
constexpr int kSheep = 5;
}  // namespace creature

// Outfit parts: the shop's four lists (hair, head, body, extra) of three,
// numbered list * kPerList + index, then the townsfolk's own.
namespace outfit {
constexpr int kPerList = 3;
constexpr int kLists = 4;
constexpr int shopPart(int list, int index) { return list * kPerList + index; }
constexpr int kElderHair = 12;  // a grey bun
constexpr int kElderDress = 13;
constexpr int kPedlarHat = 14;
constexpr int kPedlarCoat = 15;
constexpr int kCount = 16;
// The look type of every layered figure: outside the client's one-sprite set.
constexpr int kLayeredLook = 128;
}  // namespace outfit

// Tile effects (one number space across packs; the wire names them in a byte).
namespace effect {
constexpr int kSparkle = 1;
constexpr int kSmoke = 2;
}  // namespace effect

// Auras of "pack46/46.xml".
namespace aura {
constexpr int kGlow = 1;
}  // namespace aura

}  // namespace velmar::worldart
