#include "engine/io/rle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using Bytes = std::vector<Byte>;

Bytes Distinct(int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(Byte(i + 1));
  return b;
}
Bytes Cat(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Repeat(Byte v, int n) { return Bytes(size_t(n), v); }

Bytes Encode(const Bytes &in) {
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMem(64);
  EXPECT_TRUE(CompressRLE(src, dest));
  return FileBytes(dest);
}

// Decodes into a block container (one put per piece) or in place into a memory File.
bool Decode(const Bytes &payload, Long full, bool inPlace, Bytes &out) {
  File src(payload.data(), Int(payload.size()));
  File dest;
  if (inPlace) dest.writeMemFixed(Int(full));
  else dest.writeMem(16);
  bool good = DecompressRLE(src, dest, Long(payload.size()), full);
  Long written = dest.pos();
  out = FileBytes(dest);
  out.resize(size_t(written));
  return good;
}

struct EncodeCase {
  const char *name;
  Bytes in;
  Bytes out;
};

TEST(RLE, EncodesTokens) {
  Bytes lit64 = Distinct(64), lit65 = Distinct(65);
  const EncodeCase cases[] = {
      {"empty", {}, {}},
      {"five literals", {0x61, 0x62, 0x63, 0x64, 0x65}, {0x08, 0x61, 0x62, 0x63, 0x64, 0x65}},
      {"ten zeros", Repeat(0, 10), {0x0F, 0x00}},
      {"literals, run, literal",
       {0x61, 0x62, 0x00, 0x00, 0x00, 0x00, 0x63},
       {0x02, 0x61, 0x62, 0x03, 0x00, 0x00, 0x63}},
      {"two equal bytes are no run", {0x61, 0x61, 0x62}, {0x04, 0x61, 0x61, 0x62}},
      {"three equal bytes are a run", {0x61, 0x61, 0x61}, {0x01, 0x61}},
      {"run at the end after one literal", {0x7A, 0x62, 0x62, 0x62}, {0x00, 0x7A, 0x01, 0x62}},
      // 64 pending literals: their header 126 fits one byte, so 3 equal bytes interrupt them.
      {"64 literals then 3 equal", Cat(lit64, Repeat(0xEE, 3)),
       Cat(Cat({0x7E}, lit64), {0x01, 0xEE})},
      // 65 literals: header 128 takes two bytes, so a run must be 5 long; 4 stay literals.
      {"65 literals then 4 equal", Cat(lit65, Repeat(0xEE, 4)),
       Cat({0x88, 0x01}, Cat(lit65, Repeat(0xEE, 4)))},
      {"65 literals then 5 equal", Cat(lit65, Repeat(0xEE, 5)),
       Cat(Cat({0x80, 0x01}, lit65), {0x05, 0xEE})},
      // 4 equal bytes inside long literals that are followed by more data: the scan goes on past
      // them and they stay literals with the rest.
      {"short run inside long literals", Cat(Cat(lit65, Repeat(0xEE, 4)), {0x01, 0x02}),
       Cat({0x8C, 0x01}, Cat(Cat(lit65, Repeat(0xEE, 4)), {0x01, 0x02}))},
  };
  for (const auto &c : cases) EXPECT_EQ(Encode(c.in), c.out) << c.name;
}

TEST(RLE, LongRunUsesMultiByteHeader) {
  // 1000 copies: h = 2 * 997 + 1 = 1995 = CB 0F.
  EXPECT_EQ(Encode(Repeat(7, 1000)), (Bytes{0xCB, 0x0F, 0x07}));
}

struct DecodeCase {
  const char *name;
  Bytes payload;
  Long full;
  bool good;
  Bytes out;
};

TEST(RLE, DecodesTokensInPlaceAndThroughPuts) {
  const DecodeCase cases[] = {
      {"repeat header 01 gives 3", {0x01, 0x41}, 3, true, Repeat(0x41, 3)},
      {"repeat header 03 gives 4", {0x03, 0x41}, 4, true, Repeat(0x41, 4)},
      {"literal header 00 gives 1", {0x00, 0x41}, 1, true, {0x41}},
      {"mixed", {0x02, 0x61, 0x62, 0x03, 0x00, 0x00, 0x63}, 7, true,
       {0x61, 0x62, 0x00, 0x00, 0x00, 0x00, 0x63}},
      {"empty payload, nothing expected", {}, 0, true, {}},
      {"fewer bytes than full", {0x01, 0x41}, 5, false, Repeat(0x41, 3)},
      {"more bytes than full (repeat)", {0x03, 0x41}, 3, false, {}},
      {"more bytes than full (literal)", {0x02, 0x61, 0x62}, 1, false, {}},
      {"literal cut short", {0x04, 0x61}, 3, false, {}},
      {"repeat byte missing", {0x01}, 3, false, {}},
  };
  for (const auto &c : cases) {
    for (bool in_place : {false, true}) {
      Bytes out;
      EXPECT_EQ(Decode(c.payload, c.full, in_place, out), c.good) << c.name << " " << in_place;
      if (c.good || !c.out.empty()) {
        EXPECT_EQ(out, c.out) << c.name << " " << in_place;
      }
    }
  }
}

TEST(RLE, HugeRunIntoAGrowingTargetFailsWithoutWritingIt) {
  // One token for 2^31 + 2 copies, but only 10 bytes expected.
  const Bytes payload = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
  File src(payload.data(), Int(payload.size()));
  File dest;
  dest.writeMem(4096);
  EXPECT_FALSE(DecompressRLE(src, dest, Long(payload.size()), 10));
  EXPECT_EQ(dest.size(), 0);
}

TEST(RLE, SourceContinuesAfterThePayload) {
  const Bytes stream = {0x01, 0x41, 0x00, 0x42, 0x99, 0x98};
  File src(stream.data(), Int(stream.size()));
  File dest;
  dest.writeMem();
  ASSERT_TRUE(DecompressRLE(src, dest, 4, 4));
  EXPECT_EQ(src.pos(), 4);
  EXPECT_EQ(FileBytes(dest), (Bytes{0x41, 0x41, 0x41, 0x42}));
}

TEST(RLE, RoundTripsMixedData) {
  std::mt19937 rng(5);
  Bytes in;
  while (in.size() < 200000) {
    int kind = int(rng() % 3);
    int n = 1 + int(rng() % (kind == 0 ? 300 : 100));
    for (int i = 0; i < n; ++i) in.push_back(kind == 0 ? Byte(rng()) : kind == 1 ? Byte(0) : Byte(i & 1));
  }
  Bytes payload = Encode(in);
  EXPECT_LT(payload.size(), in.size());
  for (bool in_place : {false, true}) {
    Bytes out;
    EXPECT_TRUE(Decode(payload, Long(in.size()), in_place, out));
    EXPECT_EQ(out, in);
  }
}

TEST(RLE, MeasureWalksTokensAndKeepsThePosition) {
  const Bytes payload = {0x7E, 0x01, 0x00, 0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
  // The first token is a literal header announcing 64 bytes that are not there.
  File src(payload.data(), Int(payload.size()));
  EXPECT_EQ(MeasureRLE(src, Long(payload.size()), Long(1) << 40), -1);
  EXPECT_EQ(src.pos(), 0);
  EXPECT_TRUE(src.ok);

  const Bytes good = {0x01, 0x41, 0x00, 0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
  File g(good.data(), Int(good.size()));
  g.pos(0);
  EXPECT_EQ(MeasureRLE(g, Long(good.size()), Long(1) << 40), 3 + 1 + (Long(1) << 31) + 2);
  EXPECT_EQ(MeasureRLE(g, Long(good.size()), 1000), -1);  // passes the limit
  EXPECT_EQ(MeasureRLE(g, 4, 1000), 4);                     // only the first two tokens
  EXPECT_EQ(g.pos(), 0);
}
}  // namespace
}  // namespace Ko
