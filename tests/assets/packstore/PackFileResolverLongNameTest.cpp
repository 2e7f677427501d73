/*
 * Checks how a picture name is turned into the names to try on disk, and how absolute paths are
 * told from relative ones. Names of 100,000 characters and more go through the same static calls.
 */
#include <gtest/gtest.h>

#include "assets/PackFileResolver.h"

namespace {

using velmar::PackFileResolver;

TEST(PackFileResolverNames, ScaleVariantsAndDrivesWithoutPatterns) {
  // The requested name comes first, then the variants 4, 2 and 1, so "items.2.png" appears twice:
  // duplicates are kept.
  EXPECT_EQ(PackFileResolver::nameCandidates("items.2.png"),
            (std::vector<std::string>{"items.2.png", "items.4.png", "items.2.png", "items.1.png"}));
  EXPECT_EQ(PackFileResolver::nameCandidates("items.png"),
            (std::vector<std::string>{"items.png", "items.4.png", "items.2.png", "items.1.png"}));
  // A lone digit before the extension counts as the scale, even a 5.
  EXPECT_EQ(PackFileResolver::nameCandidates("v1.5.png")[1], "v1.4.png");
  EXPECT_TRUE(PackFileResolver::isAbsolutePath("C:\\packs\\a.png"));
  EXPECT_TRUE(PackFileResolver::isAbsolutePath("/etc/passwd"));
  EXPECT_FALSE(PackFileResolver::isAbsolutePath("pack1/a.png"));
  EXPECT_FALSE(PackFileResolver::isAbsolutePath("C:"));
}

TEST(PackFileResolverNames, AHugeNameFromADownloadedFileIsHandledLinearly) {
  std::string huge(200000, 'a');
  EXPECT_FALSE(PackFileResolver::isAbsolutePath(huge));
  auto candidates = PackFileResolver::nameCandidates(huge + ".png");
  EXPECT_EQ(candidates.size(), 4u);
  EXPECT_FALSE(PackFileResolver::resolve("", "pack" + std::string(100000, '7') + "/x.png", 1).has_value());
}

}  // namespace
