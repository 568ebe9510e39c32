/*
 * Checks File against plain byte vectors: bytes go in through put, room or reserve and come back
 * through get or a raw read, in caller memory, fixed blocks, block containers and disk files. The
 * helpers compute expected bytes on their own: Pattern makes data, Enciphered gives what a File
 * with ShiftCipher should store, and ReadDisk looks at a file without going through File.
 * Position, size and the ok flag are checked next to the bytes, because a File keeps all three
 * between calls. Disk tests work in a TempFolder, and files written through File are closed before
 * ReadDisk looks at them.
 */
#include "engine/io/file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/io/filesystem.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;

using Bytes = std::vector<Byte>;

// Adds a key that depends on the stream offset, so a wrong offset or a swapped direction shows.
struct ShiftCipher : Cipher {
  Int calls = 0;
  // The product wraps in UInt and is cut to a byte: offset 0 gives 11, offset 1 gives 48, and
  // offset 7 gives 270 - 256 = 14. As 37 is odd, 256 offsets in a row have 256 different keys.
  static Byte Key(Int offset) { return Byte(UInt(offset) * 37u + 11u); }
  // Each byte depends only on its own offset, so a range may be enciphered in pieces, and dest may
  // be the same memory as src.
  void encrypt(void *dest, const void *src, Long size, Int offset) override {
    ++calls;
    auto *d = static_cast<Byte *>(dest);
    auto *s = static_cast<const Byte *>(src);
    for (Long i = 0; i < size; ++i) d[i] = Byte(s[i] + Key(Int(offset + i)));
  }
  void decrypt(void *dest, const void *src, Long size, Int offset) override {
    ++calls;
    auto *d = static_cast<Byte *>(dest);
    auto *s = static_cast<const Byte *>(src);
    for (Long i = 0; i < size; ++i) d[i] = Byte(s[i] - Key(Int(offset + i)));
  }
};

// The i >> 8 term keeps the data from repeating every 256 bytes: with seed 1, byte 0 is 17 and
// byte 256 is 18. Raising the seed by one shifts all values by 17.
Bytes Pattern(size_t n, UInt seed = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = Byte((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
  return b;
}

// offset is the stream offset of plain[0]. The sum is done here without File, so it is an
// independent answer to what must be stored.
Bytes Enciphered(const Bytes &plain, Int offset = 0) {
  Bytes e(plain.size());
  for (size_t i = 0; i < plain.size(); ++i) e[i] = Byte(plain[i] + ShiftCipher::Key(Int(offset + Long(i))));
  return e;
}

// Returns what is left when n asks for more, so callers may pass a generous n; the vector's length
// is the count that getRaw delivered. A count of zero or less gives an empty vector.
Bytes ReadAll(File &f, Long n) {
  Bytes b(size_t(n > 0 ? n : 0));
  Long got = f.getRaw(b.data(), n);
  b.resize(size_t(got > 0 ? got : 0));
  return b;
}

using Test::TempFolder;

void WriteDisk(const fs::path &p, const Bytes &b) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// The stream-buffer iterator takes raw bytes, whitespace included; a file that cannot be opened
// gives an empty vector.
Bytes ReadDisk(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Memory kinds

TEST(File, ShortGetDeliversWhatIsLeftZeroFillsTheRestAndClearsOk) {
  const Byte data[6] = {1, 2, 3, 4, 5, 6};
  File f(data, 6);
  ASSERT_EQ(f.kind(), FILE_KIND_MEMORY);
  f.pos(4);
  // Filled with 9 so that bytes zeroed by get can be told from bytes it left alone.
  Byte out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(f.get(out, 4));
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{5, 6, 0, 0}));
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.pos(), 6);
  // Further reads deliver nothing; the flag stays cleared even after a read that could not fail.
  EXPECT_EQ(f.getRaw(out, 1), 0);
  EXPECT_TRUE(f.get(out, 0));
  EXPECT_FALSE(f.ok);
  // getFast does not zero-fill.
  File g(data, 6);
  g.pos(5);
  Byte fast[3] = {7, 7, 7};
  EXPECT_FALSE(g.getFast(fast, 3));
  EXPECT_EQ(Bytes(fast, fast + 3), (Bytes{6, 7, 7}));
  EXPECT_FALSE(g.ok);
}

TEST(File, NullDestinationSkipsThroughThePositionEvenPastTheEnd) {
  const Byte data[4] = {1, 2, 3, 4};
  File f(data, 4);
  EXPECT_EQ(f.getRaw(nullptr, 3), 3);
  EXPECT_EQ(f.pos(), 3);
  EXPECT_EQ(f.getRaw(nullptr, 5), 5);  // memory kinds move without a bound check
  EXPECT_EQ(f.pos(), 8);
  // The size stays 4 while the position is 8, so left goes negative instead of stopping at 0.
  EXPECT_EQ(f.left(), -4);
  Byte b = 0;
  EXPECT_EQ(f.getRaw(&b, 1), 0);
  EXPECT_TRUE(f.ok);
}

TEST(File, FixedBlockNeverGrowsAndAWriteBeyondItFails) {
  File f;
  f.writeMemFixed(4);
  ASSERT_EQ(f.kind(), FILE_KIND_MEMORY);
  EXPECT_TRUE(f.writable());
  const Byte data[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(f.putRaw(data, 6), 4);  // cut at the block's end
  EXPECT_EQ(f.size(), 4);
  // Moving to 4 + 5 = 9 is allowed; a read there gives nothing, and the put fails without moving
  // the position.
  EXPECT_TRUE(f.pos(f.size() + 5));
  Byte b;
  EXPECT_EQ(f.getRaw(&b, 1), 0);
  EXPECT_FALSE(f.put(data, 2));
  EXPECT_EQ(f.pos(), 9);
  EXPECT_FALSE(f.ok);
  // A fresh fixed block reads as zeros; a reuse of the same size keeps the bytes and resets ok.
  File z;
  z.writeMemFixed(3);
  Byte zeros[3] = {9, 9, 9};
  EXPECT_TRUE(z.get(zeros, 3));
  EXPECT_EQ(Bytes(zeros, zeros + 3), (Bytes{0, 0, 0}));
  f.writeMemFixed(4);
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.pos(), 0);
  EXPECT_EQ(ReadAll(f, 4), (Bytes{1, 2, 3, 4}));
}

TEST(File, CallerMemoryIsReadOnlyAndBadBlocksLeaveTheFileClosed) {
  Byte data[3] = {1, 2, 3};
  File f(data, 3);
  EXPECT_FALSE(f.put(data, 1));
  EXPECT_EQ(data[0], 1);
  // A negative size, or a null pointer with a size above 0, closes the File even though it was
  // open before. Null with size 0 is a valid empty block.
  f.readMem(data, -1);
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  f.readMem(nullptr, 5);
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  f.readMem(nullptr, 0);
  EXPECT_EQ(f.kind(), FILE_KIND_MEMORY);
  EXPECT_EQ(f.size(), 0);
}

TEST(File, BlockWritesSpanBlocksAndGapsReadAsZero) {
  File f;
  f.writeMem(4);
  ASSERT_EQ(f.kind(), FILE_KIND_BLOCKS);
  // The position may go past the end of an empty container. The write then starts on the last byte
  // of block 0 and puts four bytes in block 1; positions 0 to 2 were never written.
  f.pos(3);
  const Byte data[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(f.put(data, 5));
  EXPECT_EQ(f.size(), 8);
  f.pos(0);
  EXPECT_EQ(ReadAll(f, 100), (Bytes{0, 0, 0, 1, 2, 3, 4, 5}));
}

TEST(File, BlockContainerGrowsAcrossManyBlocks) {
  File f;
  f.writeMem(64);
  Bytes data = Pattern(10000);
  // Odd chunk sizes cross the block boundaries at every offset.
  size_t done = 0;
  // Runs 1, 4, 13, 40, 24 and so on, between 1 and 97, so a chunk may be shorter than a 64-byte
  // block or reach over its end.
  for (size_t chunk = 1; done < data.size(); chunk = chunk * 3 % 97 + 1) {
    size_t n = std::min(chunk, data.size() - done);
    ASSERT_TRUE(f.put(data.data() + done, Long(n)));
    done += n;
  }
  EXPECT_EQ(f.size(), 10000);
  f.pos(0);
  Bytes back;
  for (size_t chunk = 5; back.size() < data.size(); chunk = chunk * 7 % 113 + 1) {
    Bytes part = ReadAll(f, Long(chunk));
    ASSERT_FALSE(part.empty());
    back.insert(back.end(), part.begin(), part.end());
  }
  EXPECT_EQ(back, data);
  // Overwriting inside keeps the size; shrinking and growing again gives zeros.
  f.pos(62);
  const Byte mid[4] = {0xA, 0xB, 0xC, 0xD};
  f.put(mid, 4);
  EXPECT_EQ(f.size(), 10000);
  // The cut falls right after 0xA at offset 62. Growing back to 70 must show zeros from 63 on, not
  // the old 0xB, 0xC and 0xD.
  EXPECT_TRUE(f.setSize(63));
  EXPECT_TRUE(f.setSize(70));
  f.pos(60);
  Bytes expect = {data[60], data[61], 0xA, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ReadAll(f, 10), expect);
}

TEST(File, WriteMemReusesTheContainerOfTheSameShape) {
  File f;
  f.writeMem(16);
  f.put(Pattern(100).data(), 100);
  f.ok = false;
  f.writeMem(16);
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(f.pos(), 0);
  f.put(Pattern(3).data(), 3);
  f.resetBlocks();
  EXPECT_EQ(f.size(), 0);
  f.writeMem(32);  // another shape: a new container
  EXPECT_EQ(f.kind(), FILE_KIND_BLOCKS);
  EXPECT_EQ(f.size(), 0);
}

TEST(File, CipherAppliesOnWriteAndReadForEveryKind) {
  Bytes plain = Pattern(300);
  ShiftCipher cipher;
  TempFolder tmp;

  File fixed;
  fixed.writeMemFixed(300, &cipher);
  fixed.put(plain.data(), 300);
  EXPECT_EQ(Bytes(fixed.memory(), fixed.memory() + 300), Enciphered(plain));
  fixed.pos(123);
  EXPECT_EQ(ReadAll(fixed, 10), Bytes(plain.begin() + 123, plain.begin() + 133));

  File blocks;
  blocks.writeMem(16, &cipher);
  // The split at 100 makes the second put start its key at offset 100; with the cipher taken off,
  // the read below shows the stored bytes of both.
  blocks.put(plain.data(), 100);
  blocks.put(plain.data() + 100, 200);
  blocks.setCipher(nullptr);
  blocks.pos(0);
  EXPECT_EQ(ReadAll(blocks, 300), Enciphered(plain));
  blocks.setCipher(&cipher);
  blocks.pos(37);
  EXPECT_EQ(ReadAll(blocks, 50), Bytes(plain.begin() + 37, plain.begin() + 87));

  File disk;
  ASSERT_TRUE(disk.write(tmp.name("c.bin"), &cipher));
  disk.put(plain.data(), 300);
  // close writes out what is still buffered; before it, ReadDisk could find less than 300 bytes.
  ASSERT_TRUE(disk.close());
  EXPECT_EQ(ReadDisk(tmp.path("c.bin")), Enciphered(plain));
  ASSERT_TRUE(disk.readStd(tmp.name("c.bin"), &cipher));
  disk.pos(250);
  EXPECT_EQ(ReadAll(disk, 50), Bytes(plain.begin() + 250, plain.end()));
  disk.pos(1);
  EXPECT_EQ(ReadAll(disk, 5), Bytes(plain.begin() + 1, plain.begin() + 6));

  // A null source writes zeros, stored enciphered like any other byte.
  File zeros;
  zeros.writeMemFixed(4, &cipher);
  zeros.put(nullptr, 4);
  zeros.pos(0);
  EXPECT_EQ(ReadAll(zeros, 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(zeros.memory(), zeros.memory() + 4), Enciphered(Bytes(4, 0)));
}

// Writers that build their bytes in the File's room leave the bytes, the position and the ok of
// the same writes put plainly (a cipher gives no room: its twin takes the plain path), in every
// kind of File and on either side of a block's or the disk buffer's end.
TEST(File, WritesBuiltInTheRoomAreThoseOfPlainPuts) {
  enum Kind { BLOCKS_16, BLOCKS_64K, FIXED_FITS, FIXED_SHORT, DISK };
  const Bytes raw = Pattern(40, 7);
  std::u16string lateWide(100, u'a'), longAscii(9000, u'q');
  lateWide.back() = u'\u00E9';
  struct Writer {
    Long rawBytes;  // a raw write of this many bytes through room, else -1
    std::u16string text;
    std::string text8;  // written as an 8-bit string when not empty
  };
  std::vector<Writer> writers;
  for (Long n : {1, 15, 16, 17, 40}) writers.push_back({n, u"", ""});
  for (const std::u16string &t : {std::u16string(), std::u16string(u"abc"), std::u16string(15, u'a'),
                                   std::u16string(16, u'b'), lateWide, longAscii})
    writers.push_back({-1, t, ""});
  writers.push_back({-1, u"", std::string(9000, '\xE9')});
  TempFolder tmp;
  Int files = 0;
  // Prefixes put the write near the end of a 16-byte block or of the 65536 bytes that a large
  // block or the disk buffer holds; 65516 leaves 20 bytes, enough for 17 but not for 40.
  for (Long prefix : {0, 1, 15, 16, 17, 65516, 65535, 65536})
    for (const Writer &w : writers)
      for (Kind kind : {BLOCKS_16, BLOCKS_64K, FIXED_FITS, FIXED_SHORT, DISK}) {
        const std::string at = std::to_string(prefix) + " " + std::to_string(w.rawBytes) + " " +
                               std::to_string(w.text.size()) + " kind " + std::to_string(kind);
        // Bytes of the write alone, for the fixed block's size.
        File alone;
        // putStr decides how many bytes a string takes, so the size is measured on a File of its
        // own instead of computed here.
        alone.writeMem();
        if (w.rawBytes >= 0) alone.put(raw.data(), w.rawBytes);
        else if (!w.text8.empty()) alone.putStr(w.text8.c_str());
        else alone.putStr(String(w.text.c_str()));
        // The 1 is for the closing "z". FIXED_SHORT takes 2 away, so even the tested write misses
        // one byte: prefix 16 and 15 raw bytes give 32 when it fits and 30 when short.
        const Long fixed = prefix + alone.size() + 1 - (kind == FIXED_SHORT ? 2 : 0);
        // Declared before the Files that use it, so it is destroyed after them.
        ShiftCipher cipher;
        File f[2];
        String name[2];
        Bool gave = false;
        for (Int side = 0; side < 2; ++side) {
          Cipher *c = side ? &cipher : nullptr;
          if (kind == BLOCKS_16) f[side].writeMem(16, c);
          if (kind == BLOCKS_64K) f[side].writeMem(65536, c);
          if (kind == FIXED_FITS || kind == FIXED_SHORT) f[side].writeMemFixed(Int(fixed), c);
          if (kind == DISK) {
            name[side] = tmp.name(std::to_string(files++) + ".bin");
            ASSERT_TRUE(f[side].write(name[side], c));
          }
          const Bytes head = Pattern(size_t(prefix), 3);
          f[side].put(head.data(), prefix);
          if (w.rawBytes >= 0) {
            Byte *room = f[side].room(w.rawBytes);
            // Only side 0 is recorded: it is the one whose answer depends on the fit.
            if (!side) gave = room;
            if (room) {
              std::memcpy(room, raw.data(), size_t(w.rawBytes));
              // After a copy into room, wrote must be called with the count, so that the position
              // and size come out as after put.
              f[side].wrote(w.rawBytes);
            } else {
              f[side].put(raw.data(), w.rawBytes);
            }
          } else if (!w.text8.empty()) {
            f[side].putStr(w.text8.c_str());
          } else {
            f[side].putStr(String(w.text.c_str()));
          }
          f[side].put("z", 1);
        }
        EXPECT_EQ(f[0].pos(), f[1].pos()) << at;
        EXPECT_EQ(f[0].size(), f[1].size()) << at;
        EXPECT_EQ(f[0].ok, f[1].ok) << at;
        EXPECT_EQ(f[0].ok, kind != FIXED_SHORT) << at;
        if (kind != FIXED_SHORT) {
          EXPECT_EQ(f[0].pos(), prefix + alone.size() + 1) << at;
        }
        if (w.rawBytes >= 0) {
          // Room is given wherever the bytes can lie in one piece.
          const Long block = kind == BLOCKS_16 ? 16 : 65536;
          // With blocks of 16, prefix 15 and 1 byte end exactly at 16 and get room; 15 bytes would
          // end at 30 and do not.
          const Bool oneBlock = prefix % block + w.rawBytes <= block;
          const Bool expect = kind == BLOCKS_16 || kind == BLOCKS_64K ? oneBlock : kind != FIXED_SHORT;
          EXPECT_EQ(gave, expect) << at;
        }
        if (kind == DISK)
          for (Int side = 0; side < 2; ++side) {
            ASSERT_TRUE(f[side].close()) << at;
            ASSERT_TRUE(f[side].readStd(name[side], side ? &cipher : nullptr)) << at;
          }
        Bytes got[2];
        for (Int side = 0; side < 2; ++side) {
          f[side].pos(0);
          got[side] = ReadAll(f[side], f[side].size());
        }
        ASSERT_EQ(got[0], got[1]) << at;
      }
}

// A region reserved early and filled after more was written holds the filled bytes in its place,
// across blocks, in a fixed block and on disk; the File goes on where it was. A fill of another
// count writes nothing and clears ok, so a writer checking only ok at its end sees it.
TEST(File, ReservedRegionsAreFilledInPlaceAndTheFileGoesOnWhereItWas) {
  enum Kind { BLOCKS_16, FIXED, DISK };
  // The position after the body is 5 + 37 + 70000 = 70042, more than a 65536-byte disk buffer, so
  // the reserved place has left the buffer by the time it is filled.
  const Bytes head = Pattern(5, 1), body = Pattern(70000, 2), region = Pattern(37, 3);
  Bytes expect = head;
  expect.insert(expect.end(), region.begin(), region.end());
  expect.insert(expect.end(), body.begin(), body.end());
  expect.push_back('z');
  TempFolder tmp;
  for (Kind kind : {BLOCKS_16, FIXED, DISK}) {
    for (Bool wrongCount : {false, true}) {
      File f;
      if (kind == BLOCKS_16) f.writeMem(16);
      if (kind == FIXED) f.writeMemFixed(Int(expect.size()));
      if (kind == DISK) {
        ASSERT_TRUE(f.write(tmp.name("r.bin")));
      }
      f.put(head.data(), Long(head.size()));
      // Takes offsets 5 to 41, which lie in three blocks of 16; the position moves on to 42 at
      // once.
      const FileRegion place = f.reserve(Long(region.size()));
      EXPECT_EQ(place.at, Long(head.size())) << kind;
      EXPECT_EQ(f.pos(), Long(head.size() + region.size())) << kind;
      f.put(body.data(), Long(body.size()));
      const Long end = f.pos();
      // The wrong count is 36 instead of 37. Either way the position must come back to end, so the
      // "z" that follows is appended.
      EXPECT_EQ(f.fill(place, region.data(), Long(region.size()) - (wrongCount ? 1 : 0)), !wrongCount) << kind;
      EXPECT_EQ(f.ok, !wrongCount) << kind;
      EXPECT_EQ(f.pos(), end) << kind;
      f.put("z", 1);
      if (kind == DISK) {
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(f.readStd(tmp.name("r.bin")));
      }
      f.pos(0);
      Bytes got = ReadAll(f, f.size());
      Bytes want = expect;
      // Never filled: what a skipped place reads as.
      if (wrongCount) std::fill(want.begin() + Long(head.size()), want.begin() + Long(head.size() + region.size()), 0);
      EXPECT_EQ(got, want) << kind << " " << wrongCount;
    }
  }
  // Nothing reserved, nothing filled.
  File f;
  f.writeMem();
  EXPECT_FALSE(f.fill(FileRegion(), region.data(), 0));
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.size(), 0);
}

TEST(File, CipherOffsetShiftsTheStreamOffset) {
  Bytes plain = Pattern(20);
  // The first stored byte has the key of offset 1000, which is 147, while position 0 alone would
  // give 11; setCipherOffset has to bridge that.
  Bytes stored = Enciphered(plain, 1000);
  ShiftCipher cipher;
  File f(stored.data(), 20, &cipher);
  f.setCipherOffset(1000);
  EXPECT_EQ(ReadAll(f, 20), plain);
}

// Sub-ranges

TEST(File, RangeReadEndsRightAfterWhatWasConsumed) {
  Bytes data = Pattern(300);
  ShiftCipher cipher;
  Bytes stored = Enciphered(data);
  File f(stored.data(), 300, &cipher);
  f.pos(100);
  // beginRange fills both and endRange needs them back: they hold what is required to return to
  // the outer range, so they must live unchanged in between.
  Long old_size, applied;
  f.beginRange(old_size, applied, 50);
  EXPECT_EQ(f.pos(), 0);
  EXPECT_EQ(f.size(), 50);
  EXPECT_EQ(f.offset(), 100);
  // The cipher still sees outer offsets.
  EXPECT_EQ(ReadAll(f, 20), Bytes(data.begin() + 100, data.begin() + 120));
  EXPECT_EQ(f.left(), 30);
  f.endRange(old_size, applied);
  // 20 of the 50 bytes were read, so the outer position is 100 + 20 = 120, not the range's end at
  // 150.
  EXPECT_EQ(f.pos(), 120);
  EXPECT_EQ(f.size(), 300);
  EXPECT_EQ(f.offset(), 0);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(ReadAll(f, 2), Bytes(data.begin() + 120, data.begin() + 122));
}

TEST(File, RangeLongerThanTheRestIsCutAtTheOuterEnd) {
  Bytes data = Pattern(10);
  File f(data.data(), 10);
  f.pos(6);
  Long old_size, applied;
  f.beginRange(old_size, applied, 1000000);
  EXPECT_EQ(f.size(), 4);
  Byte big[64];
  EXPECT_EQ(f.getRaw(big, 64), 4);
  f.endRange(old_size, applied);
  EXPECT_EQ(f.pos(), 10);
  EXPECT_EQ(f.size(), 10);
}

TEST(File, SetSizeRefusesWindowsAndKeepsCallerBlocksInside) {
  Bytes data = Pattern(10);
  File f(data.data(), 10);
  f.pos(2);
  Long old_size, applied;
  f.beginRange(old_size, applied, 4);
  // Inside a range the size belongs to the range, so setSize refuses until endRange.
  EXPECT_FALSE(f.setSize(2));
  f.endRange(old_size, applied);
  EXPECT_TRUE(f.setSize(5));
  // The limit is the block of 10 bytes and not the current size: after shrinking to 5, 11 is
  // refused and 10 is accepted.
  EXPECT_FALSE(f.setSize(11));  // past the caller's block
  EXPECT_EQ(f.size(), 5);
  EXPECT_TRUE(f.setSize(10));
  EXPECT_FALSE(f.setSize(-1));

  File owned;
  owned.writeMemFixed(2);
  owned.put(data.data(), 2);
  // An owned fixed block can be enlarged by setSize, though put never does it, and the new bytes
  // are zero.
  EXPECT_TRUE(owned.setSize(4));
  owned.pos(0);
  EXPECT_EQ(ReadAll(owned, 4), (Bytes{data[0], data[1], 0, 0}));
  File closed;
  EXPECT_FALSE(closed.setSize(3));
}

// Disk

TEST(File, DiskRoundTripWithSmallAndDirectWrites) {
  TempFolder tmp;
  Bytes big = Pattern(200000, 3);
  File f;
  ASSERT_TRUE(f.write(tmp.name("round.bin")));
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_WRITE);
  EXPECT_EQ(f.bufSize(), 65536);
  f.put(big.data(), 10);              // buffered
  f.put(big.data() + 10, 100000);     // fills and writes out the buffer, the rest waits in it
  f.put(big.data() + 100010, 99990);  // tops up the buffer, then a whole buffer's worth goes direct
  EXPECT_EQ(f.size(), 200000);
  EXPECT_TRUE(f.ok);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(ReadDisk(tmp.path("round.bin")), big);

  ASSERT_TRUE(f.readStd(tmp.name("round.bin")));
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_READ);
  EXPECT_EQ(f.size(), 200000);
  Bytes back;
  // Runs 1, 6, 31, 156 and on to 68275, so reads range from a single byte to more than 65536
  // bytes.
  for (Long chunk = 1; Long(back.size()) < f.size(); chunk = chunk * 5 % 70001 + 1) {
    Bytes part = ReadAll(f, chunk);
    ASSERT_FALSE(part.empty());
    back.insert(back.end(), part.begin(), part.end());
  }
  EXPECT_EQ(back, big);
  EXPECT_TRUE(f.ok);

  // append continues at the end.
  ASSERT_TRUE(f.append(tmp.name("round.bin")));
  EXPECT_EQ(f.pos(), 200000);
  const Byte tail[3] = {7, 8, 9};
  f.put(tail, 3);
  f.close();
  Bytes disk = ReadDisk(tmp.path("round.bin"));
  ASSERT_EQ(disk.size(), 200003u);
  EXPECT_EQ(Bytes(disk.end() - 3, disk.end()), (Bytes{7, 8, 9}));
}

TEST(File, FailedOpensLeaveTheFileClosed) {
  TempFolder tmp;
  File f;
  EXPECT_FALSE(f.readStd(String()));
  EXPECT_FALSE(f.write(String()));
  EXPECT_FALSE(f.readStd(tmp.name("missing.bin")));
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  fs::create_directories(tmp.path("folder"));
  EXPECT_FALSE(f.readStd(tmp.name("folder")));  // a folder is no file
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  EXPECT_FALSE(f.write(tmp.name("no/such/folder/x.bin")));
}

TEST(File, SmallFileGetsABufferOfItsSizeAndServesFromIt) {
  TempFolder tmp;
  fs::path p = tmp.path("ten.bin");
  WriteDisk(p, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  File f;
  ASSERT_TRUE(f.readStd(tmp.name("ten.bin")));
  // The buffer is no larger than the file needs. A read of 2 is under half of it, so all 10 bytes
  // are fetched and 8 stay buffered.
  EXPECT_EQ(f.bufSize(), 10);
  EXPECT_EQ(ReadAll(f, 2), (Bytes{0, 1}));
  EXPECT_EQ(f.bufLen(), 8);
  // The rest comes from the buffer, not from the changed file.
  WriteDisk(p, Bytes(10, 0xEE));
  EXPECT_EQ(ReadAll(f, 8), (Bytes{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(f.pos(8));
  EXPECT_EQ(ReadAll(f, 2), (Bytes{8, 9}));
  // Growing the buffer keeps what it holds.
  f.pos(3);
  EXPECT_TRUE(f.reserveBuffer(100));
  EXPECT_EQ(f.bufSize(), 100);
  EXPECT_EQ(ReadAll(f, 3), (Bytes{3, 4, 5}));

  // Half the buffer or more goes straight into the caller's memory.
  WriteDisk(p, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  File g;
  ASSERT_TRUE(g.readStd(tmp.name("ten.bin")));
  // 5 is half of 10, so nothing is kept in the buffer, and the next read sees the changed file: 50
  // and not 5.
  EXPECT_EQ(ReadAll(g, 5), (Bytes{0, 1, 2, 3, 4}));
  EXPECT_EQ(g.bufLen(), 0);
  WriteDisk(p, Bytes{0, 1, 2, 3, 4, 50, 60, 70, 80, 90});
  EXPECT_EQ(ReadAll(g, 1), (Bytes{50}));

  // A buffer cap, and an empty file that needs none.
  File h;
  ASSERT_TRUE(h.readStd(tmp.name("ten.bin"), nullptr, 4));
  EXPECT_EQ(h.bufSize(), 4);
  EXPECT_EQ(ReadAll(h, 10), (Bytes{0, 1, 2, 3, 4, 50, 60, 70, 80, 90}));
  WriteDisk(tmp.path("empty.bin"), {});
  File e;
  ASSERT_TRUE(e.readStd(tmp.name("empty.bin")));
  EXPECT_EQ(e.bufSize(), 0);
  EXPECT_EQ(e.size(), 0);
}

TEST(File, WrittenBytesReachTheDiskBeforeAReadAndWritesResumeAtThePosition) {
  TempFolder tmp;
  File f;
  ASSERT_TRUE(f.write(tmp.name("rw.bin")));
  const Byte first[6] = {1, 2, 3, 4, 5, 6};
  f.put(first, 6);
  f.pos(2);
  EXPECT_EQ(ReadAll(f, 2), (Bytes{3, 4}));  // reading flushed the pending bytes
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_READ);
  const Byte over[2] = {40, 50};
  f.put(over, 2);  // after the read-ahead: lands at position 4
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_WRITE);
  EXPECT_EQ(f.pos(), 6);
  f.pos(0);
  EXPECT_EQ(ReadAll(f, 10), (Bytes{1, 2, 3, 4, 40, 50}));
  EXPECT_TRUE(f.setSize(3));
  f.close();
  EXPECT_EQ(ReadDisk(tmp.path("rw.bin")), (Bytes{1, 2, 3}));
}

TEST(File, SetCipherOnBufferedDiskBytesDeciphersThemAtTheirOffsets) {
  TempFolder tmp;
  Bytes plain = Pattern(40);
  WriteDisk(tmp.path("e.bin"), Enciphered(plain));
  ShiftCipher cipher;
  File f;
  ASSERT_TRUE(f.readStd(tmp.name("e.bin")));
  Bytes stored = Enciphered(plain);
  EXPECT_EQ(ReadAll(f, 3), Bytes(stored.begin(), stored.begin() + 3));
  // Guards the test's point: with nothing buffered, setCipher would have no fetched bytes to
  // decipher.
  ASSERT_GT(f.bufLen(), 0);
  f.setCipher(&cipher);
  EXPECT_EQ(ReadAll(f, 37), Bytes(plain.begin() + 3, plain.end()));
  f.pos(0);
  EXPECT_EQ(ReadAll(f, 3), Bytes(plain.begin(), plain.begin() + 3));
  // Moving the cipher offset on buffered bytes re-deciphers them too.
  WriteDisk(tmp.path("o.bin"), Enciphered(plain, 500));
  ASSERT_TRUE(f.readStd(tmp.name("o.bin"), &cipher));
  // Fetches the whole small file while the cipher still counts from 0, so the buffered bytes are
  // deciphered with the wrong keys; the byte read is thrown away.
  ReadAll(f, 1);
  f.setCipherOffset(500);
  EXPECT_EQ(ReadAll(f, 39), Bytes(plain.begin() + 1, plain.end()));
}

TEST(File, FailedDiskWritesAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no device that refuses writes";
  Bytes data = Pattern(100000);
  File f;
  // /dev/full is a Linux device that opens normally and refuses writes for lack of space.
  ASSERT_TRUE(f.write(String(u"/dev/full")));
  EXPECT_TRUE(f.put(data.data(), 10));  // only buffered so far
  // The error comes only when the buffer is written out, so a true put is no proof that the bytes
  // are stored. close reports it as well.
  EXPECT_FALSE(f.flush());
  EXPECT_FALSE(f.close());
  ASSERT_TRUE(f.write(String(u"/dev/full")));
  EXPECT_FALSE(f.put(data.data(), 100000));
  EXPECT_FALSE(f.ok);
}

TEST(File, ReadOpenFindsNamesWithoutRegardToCase) {
  TempFolder tmp;
  WriteDisk(tmp.path("Data/Sub Folder/Item.BIN"), Bytes{42});
  File f;
  // Backslashes count as folder separators, and each part of the path is matched without case.
  String name = tmp.name("data\\SUB folder\\item.bin");
  ASSERT_TRUE(f.readStd(name));
  EXPECT_EQ(ReadAll(f, 1), Bytes{42});
  EXPECT_FALSE(f.readStd(tmp.name("data/sub folder/item.bi")));
  EXPECT_FALSE(f.readStd(tmp.name("data/other/item.bin")));
  // An exact name wins; among names that differ only in case the smallest is taken.
  WriteDisk(tmp.path("Data/Sub Folder/item.bin"), Bytes{7});
  ASSERT_TRUE(f.readStd(tmp.name("Data/Sub Folder/item.bin")));
  EXPECT_EQ(ReadAll(f, 1), Bytes{7});
  // Neither file is spelled this way. 'I' (0x49) sorts before 'i' (0x69), so Item.BIN with 42 is
  // chosen.
  ASSERT_TRUE(f.readStd(tmp.name("DATA/sub folder/ITEM.bin")));
  EXPECT_EQ(ReadAll(f, 1), Bytes{42});
}

TEST(File, RelativeNamesAreRetriedUnderTheDataPath) {
  TempFolder tmp;
  WriteDisk(tmp.path("Assets/thing.bin"), Bytes{5, 6});
  // DataPath is shared by the process, so the old value is kept and set again below.
  String saved = DataPath;
  DataPath = String(tmp.root().string().c_str());
  File f;
  EXPECT_TRUE(f.readStd(String(u"Assets\\Thing.bin")));
  EXPECT_TRUE(f.fromDataPath);
  EXPECT_EQ(ReadAll(f, 2), (Bytes{5, 6}));
  EXPECT_FALSE(f.readStd(String(u"/Assets/thing.bin")));  // absolute: no retry
  ASSERT_TRUE(f.readStd(tmp.name("Assets/thing.bin")));
  EXPECT_FALSE(f.fromDataPath);
  DataPath = saved;
  // With the old path back the same name is not found, so the earlier success came from the retry.
  EXPECT_FALSE(f.readStd(String(u"Assets\\Thing.bin")));
}

// Bulk

TEST(File, CopyToMovesTheRestAndReportsShortReads) {
  Bytes data = Pattern(300000);
  File src(data.data(), Int(data.size()));
  src.pos(1000);
  File dest;
  dest.writeMem(4096);
  EXPECT_TRUE(src.copyTo(dest));
  EXPECT_EQ(dest.size(), 299000);
  dest.pos(0);
  EXPECT_EQ(ReadAll(dest, 299000), Bytes(data.begin() + 1000, data.end()));

  // Through the staging chunk: an enciphered source.
  ShiftCipher cipher;
  Bytes stored = Enciphered(data);
  File ciphered(stored.data(), Int(stored.size()), &cipher);
  File out;
  out.writeMem();
  EXPECT_TRUE(ciphered.copyTo(out, 200000));
  out.pos(0);
  EXPECT_EQ(ReadAll(out, 300000), Bytes(data.begin(), data.begin() + 200000));
  // The source runs out, so its ok is cleared and out keeps its own; below, a full destination is
  // the one that is marked.
  EXPECT_FALSE(ciphered.copyTo(out, 200000));  // only 100000 left
  EXPECT_FALSE(ciphered.ok);
  EXPECT_TRUE(out.ok);

  File full;
  full.writeMemFixed(10);
  File again(data.data(), 100);
  EXPECT_FALSE(again.copyTo(full));
  EXPECT_FALSE(full.ok);
}

TEST(File, GetRestTradesBlocksWithAnOwningFile) {
  File f;
  f.writeMemFixed(3);
  const Byte data[3] = {1, 2, 3};
  f.put(data, 3);
  // With the position at 0 the rest is the whole block, so it can be handed over as it is.
  f.pos(0);
  Mema<Byte> bytes;
  bytes.setNum(2);
  bytes[0] = 8;
  bytes[1] = 9;
  f.ok = false;
  EXPECT_TRUE(f.getRest(bytes));
  ASSERT_EQ(bytes.count(), 3);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{1, 2, 3}));
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.size(), 2);
  EXPECT_EQ(ReadAll(f, 5), (Bytes{8, 9}));

  // Anything else is a copy of the rest.
  File g(data, 3);
  // This memory belongs to the caller and the position is 1, so there is no block to trade: the
  // bytes at 1 and 2 are copied and the File ends at 3.
  g.pos(1);
  EXPECT_TRUE(g.getRest(bytes));
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{2, 3}));
  EXPECT_EQ(g.pos(), 3);
}

TEST(File, SwapExchangesOpenFilesWhole) {
  TempFolder tmp;
  WriteDisk(tmp.path("s.bin"), Bytes{1, 2, 3, 4});
  File disk, blocks;
  ASSERT_TRUE(disk.readStd(tmp.name("s.bin")));
  // Leaves the position at 1 and more bytes buffered, so the swap has to carry the buffer along
  // too.
  EXPECT_EQ(ReadAll(disk, 1), Bytes{1});
  blocks.writeMem(2);
  const Byte data[5] = {9, 8, 7, 6, 5};
  blocks.put(data, 5);
  blocks.pos(3);
  disk.swap(blocks);
  EXPECT_EQ(disk.kind(), FILE_KIND_BLOCKS);
  EXPECT_EQ(ReadAll(disk, 5), (Bytes{6, 5}));
  EXPECT_EQ(blocks.kind(), FILE_KIND_DISK_READ);
  EXPECT_EQ(ReadAll(blocks, 5), (Bytes{2, 3, 4}));
}

TEST(File, EveryKindGivesItsMemoryBack) {
  TempFolder tmp;
  Bytes data = Pattern(1000);
  // Taken before the inner scope, whose end destroys the File and the Mema, so any block they kept
  // shows as a difference.
  Int before = MemBlocks();
  {
    File f;
    f.writeMem(16);
    f.put(data.data(), 1000);
    f.writeMemFixed(100);  // another shape: the blocks go
    f.setSize(500);
    ASSERT_TRUE(f.write(tmp.name("m.bin")));
    f.put(data.data(), 1000);
    ASSERT_TRUE(f.readStd(tmp.name("m.bin")));
    Mema<Byte> rest;
    f.getRest(rest);
    f.writeMem(8);
    f.put(data.data(), 100);
  }
  EXPECT_EQ(MemBlocks(), before);
}

TEST(File, ContainersSaveAndLoadThroughIt) {
  Memc<Int> numbers;
  for (Int i = 0; i < 1000; ++i) numbers.New() = i * i;
  Memb<Int> blocks(8);
  for (Int i = 0; i < 30; ++i) blocks.New() = -i;
  File f;
  f.writeMem(256);
  EXPECT_TRUE(numbers.save(f));
  EXPECT_TRUE(blocks.save(f));
  f.pos(0);
  Memc<Int> n2;
  Memb<Int> b2(8);
  EXPECT_TRUE(n2.load(f));
  EXPECT_TRUE(b2.load(f));
  ASSERT_EQ(n2.count(), 1000);
  EXPECT_EQ(n2[999], 999 * 999);
  ASSERT_EQ(b2.count(), 30);
  EXPECT_EQ(b2[29], -29);
  // A count larger than the File is refused before anything is allocated.
  f.writeMem(256);
  f.putUInt(1000000000u);
  f.pos(0);
  EXPECT_FALSE(n2.load(f));
  EXPECT_FALSE(f.ok);
}
}  // namespace
}  // namespace Ko
