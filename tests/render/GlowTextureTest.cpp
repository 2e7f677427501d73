#include <gtest/gtest.h>

#include <utility>

#include "render/GlowTexture.h"

namespace velmar {
namespace {

TEST(GlowTexture, OpaqueInTheMiddleClearAtTheCorners) {
  EXPECT_NEAR(GlowTexture::alphaAt(47, 47), 1.0f, 0.05f);
  EXPECT_NEAR(GlowTexture::alphaAt(48, 48), 1.0f, 0.05f);
  for (auto [c, r] : {std::pair{0, 0}, std::pair{95, 0}, std::pair{0, 95}, std::pair{95, 95}}) {
    EXPECT_FLOAT_EQ(GlowTexture::alphaAt(c, r), 0.0f);
  }
  // Half way from the centre to an edge: (1 - 0.5)^2.
  EXPECT_NEAR(GlowTexture::alphaAt(71, 47), 0.25f, 0.02f);
}

}  // namespace
}  // namespace velmar
