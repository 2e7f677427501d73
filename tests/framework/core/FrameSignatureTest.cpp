/*
 * Checks a signature computed from what a frame draws, and the state that decides whether draws
 * reach GL. A frame runs from beginFrame() through fold() calls to endFrame(), which returns the
 * signature, or nothing if nothing was folded. beginFrame(true) lets draws through, while
 * beginFrame(false) probes: window draws are held back and off-screen ones still pass. Tests reuse
 * one object for several frames, so state left over from an earlier frame would show.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FrameSignature.h"

namespace fw {
namespace {

// Runs one complete frame that is not probing. The caller's object is reused, so equal results
// also show that beginFrame() starts the signature afresh.
std::optional<uint64_t> signOf(FrameSignature& signature, const std::function<void(FrameSignature&)>& draw) {
  signature.beginFrame(true);
  draw(signature);
  return signature.endFrame();
}

TEST(FrameSignature, TheSameDrawsSignTheSameAndAnyDifferenceSignsDifferently) {
  // Vertex-sized pieces, long enough to cover every lane and a tail.
  std::vector<unsigned char> vertices(4 * 20 * 7 + 3);
  // The factor makes neighbouring bytes differ. The buffer has 560 + 3 = 563 bytes, which is no
  // multiple of 4, 8 or 32.
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = static_cast<unsigned char>(i * 31 + 7);
  auto frame = [&](const std::vector<unsigned char>& bytes) {
    // The bytes are captured by value, so the returned function does not depend on the vector it
    // was made from.
    return [bytes](FrameSignature& s) {
      s.fold(uint32_t{1});
      s.fold(bytes.data(), bytes.size());
    };
  };
  FrameSignature signature;
  const std::optional<uint64_t> base = signOf(signature, frame(vertices));
  ASSERT_TRUE(base);
  EXPECT_EQ(signOf(signature, frame(vertices)), base) << "a second frame drawing the same";

  // 31 and 32 lie on either side of a 32-byte boundary, and the last index, 562, falls in the
  // tail.
  for (size_t at : {size_t{0}, size_t{9}, size_t{31}, size_t{32}, size_t{100}, vertices.size() - 1}) {
    std::vector<unsigned char> changed = vertices;
    changed[at] ^= 1;
    EXPECT_NE(signOf(signature, frame(changed)), base) << "one bit changed at byte " << at;
  }
  std::vector<unsigned char> shorter(vertices.begin(), vertices.end() - 1);
  EXPECT_NE(signOf(signature, frame(shorter)), base) << "one byte fewer";
  std::vector<unsigned char> zeroPadded = vertices;
  // The length has to count as well: if a short tail were merely padded with zeros, 563 bytes and
  // the same bytes plus a zero would sign alike.
  zeroPadded.push_back(0);
  EXPECT_NE(signOf(signature, frame(zeroPadded)), base) << "a zero byte more";
}

TEST(FrameSignature, WherePiecesEndAndTheirOrderArePartOfTheSignature) {
  const std::string ab = "vertices and texture";
  FrameSignature signature;
  const auto whole = signOf(signature, [&](FrameSignature& s) { s.fold(ab.data(), ab.size()); });
  // The same 20 bytes are folded as 8 and 12, so only the boundary between the pieces differs.
  const auto split = signOf(signature, [&](FrameSignature& s) {
    s.fold(ab.data(), 8);
    s.fold(ab.data() + 8, ab.size() - 8);
  });
  EXPECT_NE(whole, split);
  const auto ordered = signOf(signature, [](FrameSignature& s) {
    s.fold(uint32_t{1});
    s.fold(uint32_t{2});
  });
  const auto swapped = signOf(signature, [](FrameSignature& s) {
    s.fold(uint32_t{2});
    s.fold(uint32_t{1});
  });
  EXPECT_NE(ordered, swapped);
}

TEST(FrameSignature, AFrameThatFoldedNothingHasNoSignature) {
  FrameSignature signature;
  EXPECT_EQ(signOf(signature, [](FrameSignature&) {}), std::nullopt);
  // Draws outside a frame (while the listener is created) sign nothing.
  signature.fold(uint32_t{5});
  // A further frame shows that the value folded outside was not carried into it.
  EXPECT_EQ(signOf(signature, [](FrameSignature&) {}), std::nullopt);
}

TEST(FrameSignature, OnlyAProbedFrameKeepsItsWindowDrawsFromGl) {
  FrameSignature signature;
  EXPECT_TRUE(signature.reachesGl()) << "outside any frame";
  signature.beginFrame(true);
  EXPECT_TRUE(signature.reachesGl());
  signature.endFrame();

  signature.beginFrame(false);
  EXPECT_TRUE(signature.isProbing());
  EXPECT_FALSE(signature.reachesGl());
  // Off-screen targets nest, so two entries need two leaves before drawing is back in the window.
  signature.enterOffscreen();
  signature.enterOffscreen();
  EXPECT_TRUE(signature.reachesGl()) << "an off-screen target keeps what is drawn into it";
  signature.leaveOffscreen();
  EXPECT_TRUE(signature.reachesGl()) << "still inside the outer target";
  signature.leaveOffscreen();
  signature.leaveOffscreen();  // one too many is harmless
  EXPECT_FALSE(signature.reachesGl());
  signature.enterOffscreen();  // left bound when the frame ended
  signature.endFrame();
  EXPECT_TRUE(signature.reachesGl());

  // The target entered last was never left. Its depth must not survive into this frame, or window
  // draws would pass as off-screen ones.
  signature.beginFrame(false);
  EXPECT_FALSE(signature.reachesGl()) << "a new frame starts in the window";
  signature.endFrame();
}

TEST(FrameSignature, ContentSerialsNeverRepeat) {
  FrameSignature signature;
  // Serials start above 0 and keep rising across a probed frame, so beginning a frame must not
  // reset them.
  const uint64_t first = signature.nextContentSerial();
  signature.beginFrame(false);
  const uint64_t second = signature.nextContentSerial();
  signature.endFrame();
  EXPECT_NE(first, 0u);
  EXPECT_GT(second, first);
}

}  // namespace
}  // namespace fw
