#include "engine/io/compress.h"

#include <gtest/gtest.h>

#include <lz4.h>
#include <snappy-c.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/math/bits.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using Bytes = std::vector<Byte>;

const CompressionType kWorking[] = {CODEC_COPY, CODEC_ZLIB, CODEC_LZMA, CODEC_SNAPPY,
                                    CODEC_RLE,  CODEC_LZ4,  CODEC_ZSTD};

// Text, runs, noise and repeats of earlier parts, as game data mixes them.
Bytes Mixed(size_t n, unsigned seed) {
  static const char *const words[] = {"guest ", "ale ", "room ", "tavern ", "gold ", "stew ",
                                      "bard ", "the ", "of ", "and "};
  std::mt19937 rng(seed);
  Bytes b;
  b.reserve(n + 4096);
  while (b.size() < n) {
    switch (rng() % 4) {
      case 0:
        for (int i = int(rng() % 40); i >= 0; --i)
          for (const char *w = words[rng() % 10]; *w; ++w) b.push_back(Byte(*w));
        break;
      case 1: b.insert(b.end(), 3 + rng() % 300, Byte(rng())); break;
      case 2:
        for (int i = int(16 + rng() % 600); i > 0; --i) b.push_back(Byte(rng()));
        break;
      default:
        if (b.size() > 100) {
          size_t from = rng() % (b.size() - 50), len = 8 + rng() % 4000;
          for (size_t i = 0; i < len && from + i < b.size(); ++i) b.push_back(b[from + i]);
        }
        break;
    }
  }
  b.resize(n);
  return b;
}

Bytes Random(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto &v : b) v = Byte(rng());
  return b;
}

Bytes Compress(const Bytes &in, CompressionType codec, Int level = 5) {
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMem();
  EXPECT_TRUE(compress(src, dest, codec, level)) << int(codec);
  EXPECT_EQ(src.left(), 0);
  return FileBytes(dest);
}

// Into a fresh memory File (written in place) or into a block container (written through puts).
bool Decompress(const Bytes &stream, Bytes &out, bool memory) {
  File src(stream.data(), Int(stream.size()));
  File dest;
  if (!memory) dest.writeMem(4096);
  bool good = decompress(src, dest, memory);
  if (good && memory) {
    EXPECT_EQ(dest.pos(), dest.size());
  }
  out = FileBytes(dest);
  return good;
}

Bytes Header(CompressionType codec, ULong full, ULong packed) {
  File f;
  f.writeMem();
  Byte id = Byte(codec + 1);
  f.put(&id, 1);
  f.putULong(full);
  for (Int i = 0, n = codec == CODEC_COPY ? 0 : ByteNeeded(full); i < n; ++i) {
    Byte b = Byte(packed >> (8 * i));
    f.put(&b, 1);
  }
  return FileBytes(f);
}

// Routes the log to a file of its own for the life of the object.
class LogCapture {
 public:
  LogCapture() : old_(LogFileName()) { SetLogFileName(tmp_.name("log.txt")); }
  ~LogCapture() { SetLogFileName(old_); }
  std::string text() const {
    std::ifstream in(tmp_.path("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  Test::TempFolder tmp_;
  String old_;
};

TEST(Compress, TinyInputsAreStoredWithAnyCodec) {
  const Bytes in = {0xAA, 0xBB, 0xCC};
  for (Byte c = 0; c <= CODEC_ZSTD; ++c)
    EXPECT_EQ(Compress(in, CompressionType(c)), (Bytes{0x01, 0x03, 0xAA, 0xBB, 0xCC})) << int(c);
  EXPECT_EQ(Compress({}, CODEC_ZSTD), (Bytes{0x01, 0x00}));
}

TEST(Compress, LzmaHeaderHoldsSizesAndKeepsAPayloadLargerThanItsInput) {
  // Noise does not shrink: the LZMA payload comes out above 300 bytes, yet its size still fits
  // the 2-byte field that the full size 300 gives, so the stream stays LZMA.
  Bytes s = Compress(Random(300, 3), CODEC_LZMA);
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(s[0], 0x03);
  EXPECT_EQ(s[1], 0xAC);
  EXPECT_EQ(s[2], 0x02);
  size_t packed = s[3] | size_t(s[4]) << 8;
  EXPECT_EQ(packed, s.size() - 5);
  EXPECT_GT(packed, 300u);
  Bytes out;
  EXPECT_TRUE(Decompress(s, out, true));
  EXPECT_EQ(out, Random(300, 3));
}

TEST(Compress, PayloadOutgrowingItsFieldIsRewrittenStored) {
  // 255 noise bytes: zstd declines the block, so the payload is a varint 0 and the 255 bytes,
  // 256 in all, which needs 2 bytes against the field's 1.
  const Bytes in = Random(255, 4);
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMem();
  const Byte prefix[] = {0x11, 0x22};
  dest.put(prefix, 2);
  ASSERT_TRUE(compress(src, dest, CODEC_ZSTD, 3));
  Bytes s = FileBytes(dest);
  ASSERT_EQ(s.size(), 2u + 3u + 255u);
  EXPECT_EQ((Bytes(s.begin(), s.begin() + 5)), (Bytes{0x11, 0x22, 0x01, 0xFF, 0x01}));
  EXPECT_EQ(Bytes(s.begin() + 5, s.end()), in);
}

TEST(Compress, StoredRewriteFitsAFixedMemoryTarget) {
  // Cutting a fixed block to where the stream began would leave it no room for the rewrite.
  const Bytes in = Random(255, 4);
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMemFixed(1000);
  ASSERT_TRUE(compress(src, dest, CODEC_ZSTD, 3));
  EXPECT_EQ(dest.pos(), 3 + 255);
  EXPECT_EQ(dest.size(), 1000);
  EXPECT_EQ(dest.memory()[0], 0x01);
  EXPECT_TRUE(EqualMem(dest.memory() + 3, in.data(), 255));
}

TEST(Compress, InputsAboveTheDecodingLimitAreRefused) {
  LogCapture log;
  Ko::Test::TempFolder tmp;
  {
    std::ofstream(tmp.path("big.bin"), std::ios::binary);
  }
  // Sparse: nothing of it is read.
  std::filesystem::resize_file(tmp.path("big.bin"), std::uintmax_t(DecompressSizeLimit) + 1);
  File src, dest;
  ASSERT_TRUE(src.readStd(tmp.name("big.bin")));
  dest.writeMem();
  EXPECT_FALSE(compress(src, dest, CODEC_ZSTD, 1));
  EXPECT_EQ(dest.size(), 0);
  EXPECT_EQ(src.pos(), 0);
  EXPECT_NE(log.text().find("refused to compress"), std::string::npos);
}

TEST(Compress, MegabyteOfMixedDataRoundTripsThroughEveryCodec) {
  const Bytes in = Mixed(1 << 20, 7);
  for (CompressionType c : kWorking) {
    for (Int level : {0, 9}) {
      Bytes s = Compress(in, c, level);
      // Run-length coding only gains on the runs.
      if (c != CODEC_COPY) {
        EXPECT_LT(s.size(), c == CODEC_RLE ? in.size() : in.size() * 3 / 4) << int(c);
      }
      for (bool memory : {true, false}) {
        Bytes out;
        EXPECT_TRUE(Decompress(s, out, memory)) << int(c) << " " << level << " " << memory;
        EXPECT_TRUE(out == in) << int(c) << " " << level << " " << memory;
      }
    }
  }
}

// Sources that cannot be read in place: a block container, and memory behind a cipher.
TEST(Compress, StreamsFromBlockContainersAndEncipheredMemoryRoundTrip) {
  const Bytes in = Mixed(300000, 20);
  struct Xor : Cipher {
    void encrypt(void *d, const void *s, Long n, Int o) override { Apply(d, s, n, o); }
    void decrypt(void *d, const void *s, Long n, Int o) override { Apply(d, s, n, o); }
    static void Apply(void *d, const void *s, Long n, Int o) {
      for (Long i = 0; i < n; ++i)
        static_cast<Byte *>(d)[i] = Byte(static_cast<const Byte *>(s)[i] ^ Byte(o + i));
    }
  } cipher;
  for (CompressionType c : kWorking) {
    File plain;
    plain.writeMem(4096);
    plain.put(in.data(), Long(in.size()));
    plain.pos(0);
    File packed;
    packed.writeMem(4096);
    ASSERT_TRUE(compress(plain, packed, c, 5)) << int(c);
    // Input that lies in memory takes the encoders' in-memory calls: the bytes are the same.
    EXPECT_TRUE(FileBytes(packed) == Compress(in, c, 5)) << int(c);
    packed.pos(0);
    File out;
    ASSERT_TRUE(decompress(packed, out, true)) << int(c);
    EXPECT_TRUE(FileBytes(out) == in) << int(c);

    Bytes stream = FileBytes(packed), hidden(stream.size());
    cipher.encrypt(hidden.data(), stream.data(), Long(stream.size()), 0);
    File src(hidden.data(), Int(hidden.size()), &cipher);
    ASSERT_TRUE(decompress(src, out, true)) << int(c);
    EXPECT_TRUE(FileBytes(out) == in) << int(c);
  }
}

// With room in a fixed memory target, encoders write straight into its block; too little room
// is a failure, never a write past it.
TEST(Compress, FixedMemoryTargetsTakeTheSameBytes) {
  const Bytes in = Mixed(300000, 21);
  for (CompressionType c : kWorking) {
    Bytes expected = Compress(in, c, 5);
    File src(in.data(), Int(in.size())), dest;
    dest.writeMemFixed(Int(in.size() * 2));
    ASSERT_TRUE(compress(src, dest, c, 5)) << int(c);
    Bytes got(size_t(dest.pos()));
    dest.pos(0);
    dest.get(got.data(), Long(got.size()));
    EXPECT_TRUE(got == expected) << int(c);

    File small_src(in.data(), Int(in.size())), small;
    small.writeMemFixed(Int(expected.size() / 2));
    EXPECT_FALSE(compress(small_src, small, c, 5)) << int(c);
  }
}

TEST(Compress, SizesAroundTheBlockBoundariesRoundTrip) {
  for (size_t n : {4u, 5u, 1000u, 65535u, 65536u, 65537u, 131072u, 131073u, 300000u}) {
    Bytes in = Mixed(n, unsigned(n));
    for (CompressionType c : kWorking) {
      Bytes s = Compress(in, c), out;
      EXPECT_TRUE(Decompress(s, out, true)) << int(c) << " " << n;
      EXPECT_TRUE(out == in) << int(c) << " " << n;
    }
  }
}

TEST(Compress, NoiseAndRunsRoundTripThroughZstdRawAndCompressedBlocks) {
  Bytes in = Random(400000, 9);
  in.insert(in.end(), 300000, 0x5A);
  Bytes more = Random(200000, 10);
  in.insert(in.end(), more.begin(), more.end());
  for (bool memory : {true, false}) {
    Bytes s = Compress(in, CODEC_ZSTD), out;
    EXPECT_TRUE(Decompress(s, out, memory));
    EXPECT_TRUE(out == in);
  }
}

// Skips the current header and returns where the payload starts.
size_t PayloadStart(const Bytes &s) {
  File f(s.data(), Int(s.size()));
  CompressionType codec;
  Long packed, full;
  EXPECT_TRUE(decompressHeader(f, codec, packed, full));
  EXPECT_EQ(Long(s.size()) - f.pos(), packed);
  return size_t(f.pos());
}

TEST(Compress, SnappyAndLz4UseOneBlockUpTo64KAndChunksAbove) {
  for (size_t n : {65536u, 65537u}) {
    Bytes in = Mixed(n, 11);
    Bytes s = Compress(in, CODEC_SNAPPY);
    size_t at = PayloadStart(s);
    const char *payload = reinterpret_cast<const char *>(s.data() + at);
    size_t len = 0;
    if (n == 65536) {
      ASSERT_EQ(snappy_uncompressed_length(payload, s.size() - at, &len), SNAPPY_OK);
      EXPECT_EQ(len, n);
    } else {
      // A varint of the first chunk's length - 1, then a chunk of 65536 bytes.
      File f(s.data() + at, Int(s.size() - at));
      UInt v = 0;
      f.getUInt(v);
      ASSERT_EQ(snappy_uncompressed_length(payload + f.pos(), v + 1, &len), SNAPPY_OK);
      EXPECT_EQ(len, 65536u);
    }

    s = Compress(in, CODEC_LZ4, 0);
    at = PayloadStart(s);
    std::vector<char> out(n);
    if (n == 65536) {
      EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char *>(s.data() + at), out.data(),
                                    int(s.size() - at), int(n)),
                int(n));
    } else {
      File f(s.data() + at, Int(s.size() - at));
      UInt v = 0;
      f.getUInt(v);
      EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char *>(s.data() + at + f.pos()),
                                    out.data(), int(v + 1), int(n)),
                65536);
    }
  }
}

TEST(Compress, OldHeaderIsRead) {
  // 00, codec byte, varint32 full size, 32-bit packed size; snappy holds one block even above
  // 64 KB in this form.
  for (CompressionType c : {CODEC_ZLIB, CODEC_SNAPPY, CODEC_LZ4, CODEC_COPY}) {
    Bytes in = Mixed(100000, 12);
    Bytes payload;
    if (c == CODEC_SNAPPY) {
      size_t n = snappy_max_compressed_length(in.size());
      payload.resize(n);
      ASSERT_EQ(snappy_compress(reinterpret_cast<const char *>(in.data()), in.size(),
                                reinterpret_cast<char *>(payload.data()), &n),
                SNAPPY_OK);
      payload.resize(n);
    } else if (c == CODEC_LZ4) {
      payload.resize(size_t(LZ4_compressBound(int(in.size()))));
      payload.resize(size_t(LZ4_compress_default(reinterpret_cast<const char *>(in.data()),
                                                 reinterpret_cast<char *>(payload.data()),
                                                 int(in.size()), int(payload.size()))));
    } else {
      File src(in.data(), Int(in.size()));
      File dest;
      dest.writeMem();
      ASSERT_TRUE(compressRaw(src, dest, c, 5));
      payload = FileBytes(dest);
    }
    File f;
    f.writeMem();
    Byte b[2] = {0, Byte(c)};
    f.put(b, 2);
    f.putUInt(UInt(in.size()));
    UInt packed = UInt(payload.size());
    f.put(&packed, 4);
    f.put(payload.data(), Long(payload.size()));
    Bytes stream = FileBytes(f), out;
    EXPECT_TRUE(Decompress(stream, out, true)) << int(c);
    EXPECT_TRUE(out == in) << int(c);
  }
}

// Adds a key that depends on the stream offset, so a wrong offset or a missing step shows.
struct ShiftCipher : Cipher {
  static Byte Key(Int offset) { return Byte(UInt(offset) * 37u + 11u); }
  void encrypt(void *dest, const void *src, Long size, Int offset) override {
    for (Long i = 0; i < size; ++i)
      static_cast<Byte *>(dest)[i] = Byte(static_cast<const Byte *>(src)[i] + Key(Int(offset + i)));
  }
  void decrypt(void *dest, const void *src, Long size, Int offset) override {
    for (Long i = 0; i < size; ++i)
      static_cast<Byte *>(dest)[i] = Byte(static_cast<const Byte *>(src)[i] - Key(Int(offset + i)));
  }
};

TEST(Compress, DecodingInPlaceEnciphersWithTheTargetsCipher) {
  const Bytes in = Mixed(300000, 13);
  ShiftCipher cipher;
  for (CompressionType c : kWorking) {
    Bytes s = Compress(in, c);
    File src(s.data(), Int(s.size()));
    File dest;
    // 5 bytes of room before the data, so the cipher offsets start away from 0.
    dest.writeMemFixed(Int(in.size()) + 5, &cipher);
    dest.pos(5);
    ASSERT_TRUE(decompress(src, dest, false)) << int(c);
    EXPECT_EQ(dest.pos(), Long(in.size()) + 5);
    bool enciphered = true;
    for (size_t i = 0; i < in.size() && enciphered; ++i)
      enciphered = dest.memory()[5 + i] == Byte(in[i] + ShiftCipher::Key(Int(5 + i)));
    EXPECT_TRUE(enciphered) << int(c);
    Bytes back(in.size());
    dest.pos(5);
    dest.get(back.data(), Long(back.size()));
    EXPECT_TRUE(back == in) << int(c);
  }
}

TEST(Compress, LzhamIsUnsupportedAndFailsCleanly) {
  LogCapture log;
  const Bytes in = Mixed(1000, 14);
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMem();
  EXPECT_FALSE(compress(src, dest, CODEC_LZHAM, 2));
  EXPECT_EQ(dest.size(), 0);
  EXPECT_EQ(src.pos(), 0);
  EXPECT_FALSE(compressRaw(src, dest, CODEC_LZHAM, 2));

  Bytes stream = Header(CODEC_LZHAM, 1000, 20);
  stream.resize(stream.size() + 20);
  Bytes out;
  EXPECT_FALSE(Decompress(stream, out, true));
  EXPECT_NE(log.text().find("unsupported"), std::string::npos);
}

TEST(Compress, UnknownCodecIdsFail) {
  LogCapture log;
  const Bytes in = Mixed(1000, 15);
  File src(in.data(), Int(in.size()));
  File dest;
  dest.writeMem();
  EXPECT_FALSE(compress(src, dest, CompressionType(8), 0));
  EXPECT_EQ(dest.size(), 0);
  Bytes stream = {0x09, 0x04, 0x01, 1, 2, 3, 4, 5}, out;
  EXPECT_FALSE(Decompress(stream, out, true));
  // The old header knows no zstd.
  stream = {0x00, CODEC_ZSTD, 0x04, 1, 0, 0, 0, 9};
  EXPECT_FALSE(Decompress(stream, out, true));
  EXPECT_NE(log.text().find("unknown codec"), std::string::npos);
}

struct DamagedHeader {
  const char *name;
  CompressionType codec;
  ULong full;
  ULong packed;
  size_t payload;  // bytes actually following the header
};

TEST(Compress, DamagedSizesAreRefusedBeforeAnythingIsAllocated) {
  LogCapture log;
  const DamagedHeader cases[] = {
      {"huge full size", CODEC_ZSTD, ULong(1) << 40, 16, 16},
      {"full size above the limit", CODEC_LZMA, ULong(DecompressSizeLimit) + 1, 1 << 20, 1 << 20},
      {"negative full size", CODEC_ZLIB, ULong(1) << 63, 16, 16},
      {"payload past the end", CODEC_ZLIB, 1000, 5000, 100},
      {"stored bytes missing", CODEC_COPY, 100000, 100000, 10},
      {"zlib beyond its ratio", CODEC_ZLIB, 500 << 20, 64, 64},
      {"snappy beyond its ratio", CODEC_SNAPPY, 100 << 20, 4096, 4096},
      {"LZ4 beyond its ratio", CODEC_LZ4, 100 << 20, 4096, 4096},
      {"zstd beyond its ratio", CODEC_ZSTD, 900 << 20, 64, 64},
      {"LZMA beyond its ratio", CODEC_LZMA, 900 << 20, 64, 64},
      // A single token for 2^31 + 2 bytes, declared as 900 MB.
      {"run-length tokens that make another size", CODEC_RLE, 900 << 20, 6, 6},
  };
  for (const auto &c : cases) {
    Bytes stream = Header(c.codec, c.full, c.packed);
    size_t at = stream.size();
    stream.resize(at + c.payload);
    if (c.codec == CODEC_RLE) {
      const Byte token[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
      std::copy(token, token + 6, stream.begin() + long(at));
    }
    File src(stream.data(), Int(stream.size()));
    File dest;
    Int blocks = MemBlocks();
    EXPECT_FALSE(decompress(src, dest, true)) << c.name;
    EXPECT_EQ(MemBlocks(), blocks) << c.name;
    EXPECT_EQ(dest.kind(), FILE_KIND_NONE) << c.name;
  }
  EXPECT_NE(log.text().find("refused"), std::string::npos);
}

TEST(Compress, LegitimateHighRatiosStillDecode) {
  // 16 MB of one byte: one run-length token, zstd and LZMA far beyond a ratio of 1000, and
  // the other codecs close to the most their formats can reach.
  const Bytes in(16u << 20, 0x33);
  for (CompressionType c : {CODEC_RLE, CODEC_ZSTD, CODEC_LZMA, CODEC_ZLIB, CODEC_LZ4, CODEC_SNAPPY}) {
    Bytes s = Compress(in, c, 1), out;
    EXPECT_TRUE(Decompress(s, out, true)) << int(c) << " packed " << s.size();
    EXPECT_TRUE(out == in) << int(c);
  }
}

TEST(Compress, LzmaDictionaryFromTheStreamIsCappedAtTheFullSize) {
  const Bytes in = Mixed(200000, 16);
  Bytes s = Compress(in, CODEC_LZMA);
  size_t at = PayloadStart(s);
  // The dictionary size follows the first property byte: ask for 4 GB.
  for (int i = 1; i <= 4; ++i) s[at + size_t(i)] = 0xFF;
  for (bool memory : {true, false}) {
    Bytes out;
    EXPECT_TRUE(Decompress(s, out, memory)) << memory;
    EXPECT_TRUE(out == in) << memory;
  }
}

TEST(Compress, DamagedPayloadsFailWithoutHarm) {
  const Bytes in = Mixed(150000, 17);
  for (CompressionType c : kWorking) {
    Bytes s = Compress(in, c);
    for (size_t cut : {s.size() - 1, s.size() / 2, size_t(8), size_t(3)}) {
      Bytes part(s.begin(), s.begin() + long(cut)), out;
      EXPECT_FALSE(Decompress(part, out, true)) << int(c) << " cut " << cut;
    }
    if (c == CODEC_COPY) continue;
    std::mt19937 rng{unsigned(c)};
    size_t at = PayloadStart(s);
    for (int round = 0; round < 20; ++round) {
      Bytes bad = s;
      for (int i = 0; i < 8; ++i) bad[at + rng() % (bad.size() - at)] ^= Byte(1 + rng() % 255);
      Bytes out;
      // May fail or, rarely, produce other bytes of the right size; it must not crash.
      if (Decompress(bad, out, round & 1)) {
        EXPECT_EQ(out.size(), in.size());
      }
    }
  }
}

// A payload must end exactly at its full size: one byte more or less than the codec makes of it
// is a damaged stream, whichever block form and target the decoder takes.
TEST(Compress, AFullSizeThatDisagreesWithThePayloadFails) {
  LogCapture log;
  const struct {
    Bytes in;
    Int level;
  } inputs[] = {
      {Mixed(1000, 3), 5},
      {Mixed(300000, 5), 5},
      {Random(300000, 7), 5},  // zstd keeps such blocks raw
      {Bytes(5000, 'a'), 5},
  };
  for (CompressionType c : kWorking) {
    if (c == CODEC_COPY) continue;
    for (const auto &[in, level] : inputs) {
      File src(in.data(), Int(in.size())), payload;
      payload.writeMem();
      ASSERT_TRUE(compressRaw(src, payload, c, level)) << int(c);
      Bytes packed = FileBytes(payload);
      Long full = Long(in.size());
      for (Long delta : {0, 1, -1}) {
        for (bool memory : {true, false}) {
          File from(packed.data(), Int(packed.size())), dest;
          if (!memory) dest.writeMem(4096);
          Bool good = decompressRaw(from, dest, c, Long(packed.size()), full + delta, memory);
          EXPECT_EQ(good, delta == 0) << "codec " << int(c) << " size " << in.size() << " delta " << delta
                                      << (memory ? " memory" : " stream");
          if (delta == 0 && good) {
            EXPECT_EQ(FileBytes(dest), in);
          }
        }
      }
    }
  }

  // LZMA data whose flushed end was damaged still yields bytes, up to one more than it holds;
  // only the range coder's state tells that the stream did not end there.
  const Bytes in = Mixed(3000, 0);
  File src(in.data(), Int(in.size())), payload;
  payload.writeMem();
  ASSERT_TRUE(compressRaw(src, payload, CODEC_LZMA, 5));
  Bytes damaged = FileBytes(payload);
  damaged[damaged.size() - 4] ^= 24;
  for (Long full : {Long(in.size()), Long(in.size()) + 1}) {
    File from(damaged.data(), Int(damaged.size())), dest;
    EXPECT_FALSE(decompressRaw(from, dest, CODEC_LZMA, Long(damaged.size()), full, true)) << full;
  }
}

TEST(Compress, FramingLimitsOfSnappyAndZstd) {
  // Snappy chunk lengths above 76490 fail: varint 76490 announces 76491 bytes.
  Bytes s = Header(CODEC_SNAPPY, 70000, 3 + 76491);
  const Byte varint[] = {0xCA, 0xD5, 0x04};
  s.insert(s.end(), varint, varint + 3);
  s.resize(s.size() + 76491);
  Bytes out;
  EXPECT_FALSE(Decompress(s, out, true));

  // A single-block zstd stream must carry the varint 1.
  Bytes in;
  for (int i = 0; i < 100; ++i) in.insert(in.end(), {'b', 'e', 'e', 'r', Byte('0' + i % 7)});
  Bytes z = Compress(in, CODEC_ZSTD);
  size_t at = PayloadStart(z);
  ASSERT_EQ(z[at], 0x01);
  EXPECT_TRUE(Decompress(z, out, true));
  z[at] = 0x02;
  EXPECT_FALSE(Decompress(z, out, true));
}

TEST(Compress, SourceEndsRightAfterTheStream) {
  const Bytes in = Mixed(70000, 19);
  for (CompressionType c : kWorking) {
    Bytes s = Compress(in, c);
    size_t length = s.size();
    s.push_back(0xEE);
    File src(s.data(), Int(s.size()));
    File dest;
    ASSERT_TRUE(decompress(src, dest, true)) << int(c);
    EXPECT_EQ(src.pos(), Long(length)) << int(c);
  }
}
}  // namespace
}  // namespace Ko
