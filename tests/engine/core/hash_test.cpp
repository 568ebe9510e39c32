/*
 * Checks CRC32 and MD5 against known values, then checks that feeding data in pieces gives the
 * same result as one pass. Digest and Hex turn a text into lower-case hexadecimal, the form in
 * which the expected digests are written. The MD5 object is driven by update calls, then finish,
 * and needs a reset before it takes a new message.
 */
#include "engine/core/hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Ko {
namespace {
std::string Hex(const UID &id) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (Byte b : id.b) {
    // The high half of the byte goes first, so 0xD4 becomes "d4".
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

std::string Digest(const std::string &text) { return Hex(MD5Digest(text.data(), Int(text.size()))); }

TEST(CRC32, TableMatchesPublishedValues) {
  // The table is read directly below, so it is filled first.
  InitCRC32();
  EXPECT_EQ(CRC32Table[0], 0u);
  EXPECT_EQ(CRC32Table[1], 0x77073096u);
  EXPECT_EQ(CRC32Table[2], 0xEE0E612Cu);
  // Entry 128 is the reflected polynomial itself: seven shifts bring its single bit to the bottom,
  // and the eighth applies the polynomial.
  EXPECT_EQ(CRC32Table[128], 0xEDB88320u);
  EXPECT_EQ(CRC32Table[255], 0x2D02EF8Du);
}

TEST(CRC32, CheckValueAndContinuation) {
  const std::string text = "123456789";
  EXPECT_EQ(CRC32(text.data(), Long(text.size())), 0xCBF43926u);
  // Continuing over a split gives the same value as one pass.
  UInt first = CRC32(text.data(), 4);
  EXPECT_EQ(CRC32(text.data() + 4, Long(text.size()) - 4, first), 0xCBF43926u);
  // A null pointer gives 0 even with a positive count, the same as no bytes at all.
  EXPECT_EQ(CRC32(nullptr, 10), 0u);
  EXPECT_EQ(CRC32(text.data(), 0), 0u);
}

TEST(MD5, RfcTestVectors) {
  const struct {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto &c : cases) EXPECT_EQ(Digest(c.text), c.digest) << '"' << c.text << '"';
}

// Lengths around the padding boundary: the count fits after the 0x80 up to 55 bytes, not from 56.
TEST(MD5, PaddingBoundaries) {
  // The padding takes one byte and the count eight: 55 + 9 = 64 fills one block exactly, while 56
  // + 9 = 65 needs a second. 119 and 120 are the same pair one block later.
  const struct {
    size_t length;
    std::string digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"}, {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  for (const auto &c : cases) EXPECT_EQ(Digest(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(MD5, NothingOrNegativeCountIsTheEmptyMessage) {
  const char byte = 'x';
  EXPECT_EQ(Hex(MD5Digest(&byte, 0)), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hex(MD5Digest(&byte, -5)), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hex(MD5Digest(nullptr, 0)), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, PartsGiveTheSameDigest) {
  std::string text;
  // The letters repeat every 53 bytes, out of step with the 64-byte block, so neighbouring blocks
  // differ and a block lost or taken twice changes the digest.
  for (int i = 0; i < 300; ++i) text += char('A' + i * 7 % 53);
  UID whole = MD5Digest(text.data(), Int(text.size()));
  // Sizes just below, at and above one block and just below two leave the internal buffer partly
  // filled in different ways.
  for (size_t part : {1u, 3u, 63u, 64u, 65u, 127u}) {
    MD5 md5;
    for (size_t at = 0; at < text.size(); at += part)
      md5.update(text.data() + at, Int(std::min(part, text.size() - at)));
    EXPECT_EQ(md5.finish(), whole) << part;
  }
}

TEST(MD5, FinishIsFinal) {
  MD5 md5;
  md5.update("abc", 3);
  UID first = md5.finish();
  // Data after finish is ignored, and a second finish repeats the first digest.
  md5.update("more", 4);
  EXPECT_EQ(md5.finish(), first);
  EXPECT_EQ(Hex(first), "900150983cd24fb0d6963f7d28e17f72");
  md5.reset();
  EXPECT_EQ(Hex(md5.finish()), "d41d8cd98f00b204e9800998ecf8427e");
}
}  // namespace
}  // namespace Ko
