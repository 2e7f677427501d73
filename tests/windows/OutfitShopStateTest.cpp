// The outfit shop's model: colour resolution, the initial selection and
// the ids a save sends.
#include <gtest/gtest.h>

#include "core/ClientSettings.h"
#include "windows/OutfitShopState.h"

namespace velmar::windowtest {
namespace {

TEST(OutfitShopColour, PackedOffersResolveFromTheirUpperBytesThenTheLowOnesThenWhite) {
  struct Case {
    uint32_t packed;
    int colour;
  };
  for (const Case& c : {Case{0x332211AA, 0x112233}, Case{0x00000040, 0x000040}, Case{0, 0xFFFFFF},
                        Case{0xFF000000, 0x0000FF}, Case{0x00ABCDEF, 0xCDAB00}, Case{0x000000FF, 0x0000FF}}) {
    EXPECT_EQ(OutfitShopState::resolveColour(static_cast<int>(c.packed)), c.colour) << std::hex << c.packed;
  }
}

TEST(OutfitShopSelection, TheFirstMatchingOfferGivesEachSlotsIdAndTheRestStayZero) {
  ClientSettings settings{ClientConfig()};
  // Hair 0x21 (twice on offer), skin 0x30 (not offered), body 0x40; hair colour 0x112233 offered.
  const std::array<int, 11> outfit{0, 128, 0x21, 0x30, 0x40, 0, 0x112233, 0xFFFFFF, 0, 0, 0};
  OutfitShopState state(settings, outfit,
                        {{7, 1, 0x20, 8, 1, 0x21, 9, 1, 0x21}, {5, 1, 0x31}, {11, 0, 0x40}, {}},
                        {{3, static_cast<int>(0x332211AA)}, {4, 0}, {}, {}});
  EXPECT_EQ(state.savedIds(), (std::array<int, 9>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  state.initialSelection();
  // Hair: the first of the two 0x21 triples; skin: none; body 11; white skin matches packed 0.
  EXPECT_EQ(state.savedIds(), (std::array<int, 9>{8, 0, 11, 0, 3, 4, 0, 0, 0}));

  state.pickPart(3, 44, 0x50);
  state.pickColour(2, 12, 0xABCDEF);
  EXPECT_EQ(state.savedIds(), (std::array<int, 9>{8, 0, 11, 44, 3, 4, 12, 0, 0}));
  EXPECT_EQ(state.part(3), 0x50);
  EXPECT_EQ(state.colour(2), 0xABCDEF);
  EXPECT_EQ(state.withPart(0, 0x99)[2], 0x99);
  EXPECT_EQ(state.withColour(4, 0x123456)[10], 0x123456);
  EXPECT_EQ(state.part(0), 0x21) << "a changed copy leaves the state";
}

TEST(OutfitShopSelection, MissingOrShortListsOfferNothing) {
  ClientSettings settings{ClientConfig()};
  OutfitShopState none(settings, {}, {}, {});
  OutfitShopState partial(settings, {}, {{1, 2}}, {{1}});
  for (const OutfitShopState* s : {&none, &partial}) {
    EXPECT_EQ(s->partOffers(0), nullptr);
    EXPECT_EQ(s->partOffers(3), nullptr);
    EXPECT_EQ(s->colourOffers(0), nullptr);
    EXPECT_EQ(s->colourOffers(4), nullptr);
  }
}

}  // namespace
}  // namespace velmar::windowtest
