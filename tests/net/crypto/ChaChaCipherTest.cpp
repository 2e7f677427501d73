/*
 * Checks the ChaCha20 stream cipher against published vectors, OpenSSL and a separate reference
 * implementation. A cipher is one keystream with a position: construction or restart() puts it at
 * byte 0, and apply() and skip() move it forward by their length. Many tests therefore compare the
 * same stretch of the stream reached in different ways. Applying to zero bytes exposes the
 * keystream itself, since the cipher works by XOR.
 */
#include <gtest/gtest.h>

#include <openssl/rand.h>

#include <string>
#include <vector>

#include "ReferenceChaCha.h"
#include "ServerSessionCipher.h"
#include "assets/ChaChaCipher.h"

namespace velmar {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns pairs of hex digits into bytes. The loop condition keeps both digits inside the string, so
// an odd last digit is dropped and an empty string gives no bytes.
Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    if (hex[i] == ' ') {
      // Stepping back one and then adding two moves past the space alone. In "0a 1b" the space is
      // at 2, i becomes 1 and then 3, where "1b" starts. A space at 0 works too, because unsigned
      // wrap-around is well defined.
      --i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes rfcKey() {
  Bytes key(32);
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i);
  return key;
}

// RFC 8439 section 2.3.2: block 1 of key 00..1f, nonce 000000090000004a00000000.
TEST(ChaChaCipherTest, Rfc8439BlockFunction) {
  Bytes nonce = fromHex("000000090000004a00000000");
  ChaChaCipher cipher(rfcKey(), nonce);
  // A new cipher starts at block 0, and 64 bytes are one block, so the next byte comes from block
  // 1.
  cipher.skip(64);
  Bytes block(64, 0);
  cipher.apply(block);
  EXPECT_EQ(block, fromHex("10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
                           "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e"));
}

// RFC 8439 section 2.4.2: the example starts at counter 1, so block 0 is skipped.
TEST(ChaChaCipherTest, Rfc8439Encryption) {
  Bytes nonce = fromHex("000000000000004a00000000");
  std::string text =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would "
      "be it.";
  Bytes data(text.begin(), text.end());
  ChaChaCipher cipher(rfcKey(), nonce);
  cipher.skip(64);
  // The 114 bytes take all of one block and 50 bytes of the next.
  cipher.apply(data);
  EXPECT_EQ(data, fromHex("6e2e359a2568f98041ba0728dd0d6981e97e7aec1d4360c20a27afccfd9fae0b"
                          "f91b65c5524733ab8f593dabcd62b3571639d624e65152ab8f530c359f0861d8"
                          "07ca0dbf500d6a6156a38e088a22b65e52bc514d16ccf806818ce91ab7793736"
                          "5af90bbf74a35be6b40b8eedf2785e42874d"));
}

// RFC 8439 appendix A.1, test vector 1: all-zero key and nonce, block 0.
TEST(ChaChaCipherTest, Rfc8439ZeroVector) {
  Bytes zeros32(32, 0);
  Bytes zeros12(12, 0);
  Bytes block(64, 0);
  ChaChaCipher(zeros32, zeros12).apply(block);
  EXPECT_EQ(block, fromHex("76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"
                           "da41597c5157488d7724e03fb8d84a376a43b8f41518a11cc387b669b2ee6586"));
}

TEST(ChaChaCipherTest, MatchesOpenSsl) {
  // 63, 64 and 65 lie around one block edge; 4099 is 64 whole blocks and 3 bytes.
  for (size_t length : {1u, 63u, 64u, 65u, 1000u, 4099u}) {
    Bytes key(32), nonce(12), data(length);
    RAND_bytes(key.data(), 32);
    RAND_bytes(nonce.data(), 12);
    RAND_bytes(data.data(), static_cast<int>(length));
    Bytes ours = data;
    ChaChaCipher(key, nonce).apply(ours);
    Bytes theirs = data;
    // The 0 starts OpenSSL at the beginning of the stream, where the fresh cipher above starts
    // too.
    test::ServerSessionCipher::openSslChaCha20(key.data(), nonce.data(), 0, theirs.data(), theirs.size());
    EXPECT_EQ(ours, theirs) << length;
  }
}

TEST(ChaChaCipherTest, ChunkedApplyAndSkipGiveOneStream) {
  Bytes key(32, 7), nonce(12, 3);
  Bytes whole(300, 0);
  ChaChaCipher(key, nonce).apply(whole);

  Bytes pieces(300, 0);
  ChaChaCipher cipher(key, nonce);
  // The second argument is a place in the buffer and not in the stream. The stream position is
  // kept by the cipher, so consecutive calls must name consecutive places: 10 + 100 + 190 = 300.
  cipher.apply(pieces.data(), 0, 10);
  cipher.apply(pieces.data(), 10, 100);
  // A skip of 0, a length of 0 and a negative length must all leave the position alone. If one of
  // them moved it, the last 190 bytes would differ.
  cipher.skip(0);
  cipher.apply(pieces.data(), 110, 0);
  cipher.apply(pieces.data(), 110, -5);
  cipher.apply(pieces.data(), 110, 190);
  EXPECT_EQ(pieces, whole);

  // Skipping 37 and then 90 bytes lands on byte 127 of the same stream.
  ChaChaCipher skipper(key, nonce);
  skipper.skip(37);
  skipper.skip(90);
  // 300 - 127 = 173 bytes remain. The first of them is the last byte of block 1, so the run
  // crosses a block edge at once.
  Bytes tail(173, 0);
  skipper.apply(tail);
  EXPECT_EQ(tail, Bytes(whole.begin() + 127, whole.end()));
}

TEST(ChaChaCipherTest, ApplyTwiceRestoresAndOnlyFirstBytesCount) {
  Bytes key(40, 9), nonce(32, 1);  // longer arrays: the extra bytes are ignored
  Bytes shortKey(key.begin(), key.begin() + 32), shortNonce(nonce.begin(), nonce.begin() + 12);
  Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes a = data;
  ChaChaCipher(key, nonce).apply(a);
  // Without this check, a cipher that changed nothing would pass the restore test below.
  EXPECT_NE(a, data);
  Bytes b = a;
  // XOR undoes itself, so a fresh cipher at byte 0 restores the data. Using the cut key and nonce
  // here proves that the extra 8 and 20 bytes had no influence.
  ChaChaCipher(shortKey, shortNonce).apply(b);
  EXPECT_EQ(b, data);
  EXPECT_THROW(ChaChaCipher(Bytes(31), Bytes(12)), std::out_of_range);
  EXPECT_THROW(ChaChaCipher(Bytes(32), Bytes(11)), std::out_of_range);
}

// The reference's keystream bytes [from, from + length).
Bytes referenceStream(const Bytes& key, const Bytes& nonce, uint64_t from, size_t length) {
  test::ReferenceChaCha reference(key.data(), nonce.data());
  reference.skip(from);
  Bytes out(length, 0);
  reference.apply(out.data(), out.size());
  return out;
}

// Every start offset within and across the first blocks, for lengths on both
// sides of the short-run path and of block edges.
TEST(ChaChaCipherTest, SkipToAnyOffsetThenApplyMatchesTheReference) {
  Bytes key(32), nonce(12);
  // Neighbouring bytes of key and nonce differ, so a mix-up in their order would change the
  // stream.
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(3 * i + 1);
  for (int i = 0; i < 12; ++i) nonce[i] = static_cast<uint8_t>(200 - i);
  // The furthest byte needed is 200 + 300 = 500, well inside 1024.
  const Bytes whole = referenceStream(key, nonce, 0, 1024);
  for (size_t length : {1u, 17u, 63u, 64u, 65u, 127u, 128u, 129u, 300u}) {
    for (size_t offset = 0; offset <= 200; ++offset) {
      // Each pair gets its own cipher, because skip() counts from the current position.
      ChaChaCipher cipher(key, nonce);
      cipher.skip(static_cast<long>(offset));
      Bytes got(length, 0);
      cipher.apply(got);
      ASSERT_EQ(got, Bytes(whole.begin() + static_cast<long>(offset), whole.begin() + static_cast<long>(offset + length)))
          << "offset " << offset << " length " << length;
    }
  }
}

// Runs of apply and skip in mixed sizes, short and long, stay one stream.
TEST(ChaChaCipherTest, MixedApplyAndSkipRunsMatchTheReference) {
  Bytes key(32, 0x5a), nonce(12, 0xa5);
  // Must cover the longest run, the second, which ends at 130 + 129 + 127 + 1000 + 2000 = 3386.
  const Bytes whole = referenceStream(key, nonce, 0, 8192);
  struct Step {
    bool skip;
    size_t count;
  };
  const std::vector<std::vector<Step>> runs = {
      {{false, 5}, {false, 200}, {true, 3}, {false, 64}, {false, 1}},
      {{true, 130}, {false, 129}, {false, 127}, {true, 1000}, {false, 2000}},
      {{false, 1000}, {true, 64}, {false, 60}, {false, 4}, {true, 0}, {false, 700}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    ChaChaCipher cipher(key, nonce);
    size_t at = 0;
    for (const Step& step : runs[r]) {
      if (step.skip) {
        cipher.skip(static_cast<long>(step.count));
      } else {
        Bytes got(step.count, 0);
        cipher.apply(got);
        ASSERT_EQ(got, Bytes(whole.begin() + static_cast<long>(at), whole.begin() + static_cast<long>(at + step.count)))
            << "run " << r << " at " << at;
      }
      // Skips and applies both advance the expected position. A wrong skip shows at the next
      // apply: the first run is at 5 + 200 + 3 = 208 when its 64 bytes are compared.
      at += step.count;
    }
  }
}

// Block 2^32 has counter 0 again with the same nonce: the stream repeats
// from byte 0 instead of moving into the nonce, whether a call crosses the
// wrap or ends on it.
TEST(ChaChaCipherTest, CounterWrapsWithoutTouchingTheNonce) {
  Bytes key(32, 0x11), nonce(12, 0x22);
  // 2^32 blocks of 2^6 bytes are 2^38 bytes.
  const uint64_t wrap = uint64_t{1} << 38;
  const Bytes start = referenceStream(key, nonce, 0, 400);
  for (uint64_t before : {0u, 1u, 63u, 64u, 100u, 250u}) {
    for (size_t length : {40u, 300u, 650u}) {
      SCOPED_TRACE(testing::Message() << "before " << before << " length " << length);
      const Bytes expected = referenceStream(key, nonce, wrap - before, length);
      ChaChaCipher whole(key, nonce);
      whole.skip(static_cast<long>(wrap - before));
      Bytes got(length, 0);
      whole.apply(got);
      EXPECT_EQ(got, expected);
      // When the call passes the wrap, the bytes after it must equal the start of the stream, up
      // to the 400 at hand. With before 100 and length 650, got[100..500) is compared with
      // start[0..400); with before 250 and length 40 the wrap is not reached.
      if (length > before) {
        EXPECT_EQ(Bytes(got.begin() + static_cast<long>(before), got.begin() + static_cast<long>(std::min<size_t>(length, before + 400))),
                  Bytes(start.begin(), start.begin() + static_cast<long>(std::min<size_t>(length - before, 400))));
      }
      // The same bytes in two calls split right at the wrap.
      ChaChaCipher split(key, nonce);
      split.skip(static_cast<long>(wrap - before));
      Bytes pieces(length, 0);
      // One of the two calls may be empty: before 0 leaves the first with nothing, and before 250
      // with length 40 leaves the second with nothing.
      const size_t first = std::min<size_t>(static_cast<size_t>(before), length);
      split.apply(pieces.data(), 0, static_cast<long>(first));
      split.apply(pieces.data(), first, static_cast<long>(length - first));
      EXPECT_EQ(pieces, expected);
    }
  }
}

TEST(ChaChaCipherTest, RestartGivesAnotherNonceFromByteZero) {
  Bytes key(32, 9), first(12, 1), second(12, 2);
  for (size_t length : {10u, 1000u}) {
    ChaChaCipher cipher(key, first);
    // 333 bytes are five blocks and 13 bytes, so 51 bytes of the sixth block are still unused.
    // restart() must drop them, or the 10-byte case would be served from the old nonce's stream.
    Bytes scratch(333, 0);
    cipher.apply(scratch);
    cipher.restart(second.data(), second.size());
    Bytes got(length, 0);
    cipher.apply(got);
    EXPECT_EQ(got, referenceStream(key, second, 0, length)) << length;
  }
  ChaChaCipher cipher(key, first);
  // The nonce needs 12 bytes here just as in the constructor.
  EXPECT_THROW(cipher.restart(first.data(), 11), std::out_of_range);
}

}  // namespace
}  // namespace velmar
