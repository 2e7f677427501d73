/*
 * Answers the workbench's requests from a fixed recipe table, keeping a brew count and a favourite
 * mark for each recipe. open() must come first; after that onMessage() changes the state and sends
 * back the view that fits it, the list or the recipe at recipe_. Closing drops the selection, but
 * counts and marks last as long as the object.
 */
#include "LocalCraftingBench.h"

#include <string>

#include "LocalPlayerKit.h"
#include "mapgen/ServerMessages.h"

namespace velmar::localworld {

namespace {

struct Recipe {
  const char* name;
  const char* description;
  int item;  // what it makes
  struct Ingredient {
    int item;
    const char* name;
    int needed;
  };
  std::vector<Ingredient> ingredients;
};

const Recipe kRecipes[LocalCraftingBench::kRecipeCount] = {
    {"Meadow tea", "A warm cup that mends a little health.", worldart::item::kTea,
     {{worldart::item::kClover, "Clover", 2}, {worldart::item::kWaterFlask, "Spring water", 1}}},
    {"Wool cloak", "Keeps the rain off on the long roads.", worldart::item::kCloak, {{worldart::item::kWool, "Wool", 3}}},
    {"Reed flute", "Sheep follow its tune.", worldart::item::kFlute,
     {{worldart::item::kReed, "Reed", 1}, {worldart::item::kTwine, "Twine", 1}}},
};

// Sent as the held amount of each ingredient; brewing neither checks nor lowers it.
constexpr int kHeld = 5;  // every ingredient is at hand this many times

}  // namespace

void LocalCraftingBench::open(const LocalReply& reply) {
  open_ = true;
  recipe_ = -1;
  showList(reply);
}

void LocalCraftingBench::showList(const LocalReply& reply) const {
  mapgen::MessageBytes m;
  m.u8(202).u8(0).text("Workbench").u8(kRecipeCount);
  for (int i = 0; i < kRecipeCount; ++i) {
    m.u16(LocalPlayerKit::itemId(kRecipes[i].item)).text(kRecipes[i].name).u8(1).u8(brewed_[i]).u8(favourite_[i] ? 1 : 0);
  }
  reply(m);
}

// Needs recipe_ to be 0 or more, since it indexes three arrays; onMessage() makes sure of that
// before each call.
void LocalCraftingBench::showRecipe(const LocalReply& reply) const {
  const Recipe& r = kRecipes[recipe_];
  mapgen::MessageBytes m;
  m.u8(202).u8(1).text(r.name).u16(LocalPlayerKit::itemId(r.item)).text(r.description).u8(1);
  m.text("Made " + std::to_string(brewed_[recipe_]) + " so far").u8(favourite_[recipe_] ? 1 : 0);
  m.u8(static_cast<int>(r.ingredients.size()));
  for (const Recipe::Ingredient& i : r.ingredients) {
    m.u16(LocalPlayerKit::itemId(i.item)).text(i.name).u16(kHeld).u16(i.needed);
  }
  reply(m);
}

bool LocalCraftingBench::onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply) {
  if (payload.empty() || payload[0] != 171) return false;
  // The message is claimed even when it is dropped, so the caller does not offer it elsewhere.
  // Actions that ignore the argument still need the third byte.
  if (!open_ || payload.size() < 3) return true;
  const int action = payload[1];
  const int argument = payload[2];
  switch (action) {
    case 0:  // pick a recipe
      // The argument comes from an unsigned byte, so only the upper end needs a check: 2 picks the
      // flute, 3 is refused and leaves recipe_ as it was.
      if (argument < kRecipeCount) {
        recipe_ = argument;
        showRecipe(reply);
      } else {
        reply(mapgen::MessageBytes().u8(180).text("There is no such recipe."));
      }
      return true;
    case 1:  // brew the shown recipe
      if (recipe_ < 0) {
        reply(mapgen::MessageBytes().u8(180).text("Pick a recipe first."));
        return true;
      }
      // Counted before the view is sent, so the first brew already reads "Made 1 so far".
      ++brewed_[recipe_];
      showRecipe(reply);
      reply(mapgen::MessageBytes().u8(180).text(std::string("You made ") + kRecipes[recipe_].name + "."));
      return true;
    case 2:  // back to the list
      recipe_ = -1;
      showList(reply);
      return true;
    case 3:  // walk away
      // Later bench messages get no answer until open() runs again.
      open_ = false;
      recipe_ = -1;
      reply(mapgen::MessageBytes().u8(180).text("You step away from the workbench."));
      return true;
    case 4:  // mark the shown recipe
      if (recipe_ < 0) {
        showList(reply);
        return true;
      }
      favourite_[recipe_] = !favourite_[recipe_];
      showRecipe(reply);
      return true;
    default:
      reply(mapgen::MessageBytes().u8(180).text("The workbench cannot do that."));
      return true;
  }
}

}  // namespace velmar::localworld
