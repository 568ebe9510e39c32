// Vertex and index buffers on the null device: creation, the lock protocol and the stored form.
#include "engine/graphics/vtx_buf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw_fixtures.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Creates, locks, copies, saves and reloads vertex and index buffers, checking their fields along
// with the calls that reach the null device. Locks nest by mode and are counted, and each
// successful one needs its own unlock; for a static buffer, written data is uploaded by the last
// unlock. Dynamic buffers are mapped instead, which the device's last map mode shows. Contents are
// read back through lockRead, so most checks rest on the lock protocol.
class Buffers : public Test::NullDrawing {};

TEST_F(Buffers, CountsOfZeroEmptyAndNegativeOnesFail) {
  IndBuf ib;
  ASSERT_TRUE(ib.create(6, true, false));
  // Zero is a valid request: it succeeds and drops the six indexes made before, whereas a negative
  // count is an error.
  EXPECT_TRUE(ib.create(0, true, false));
  EXPECT_FALSE(ib.is());
  EXPECT_EQ(ib.indNum, 0);
  EXPECT_FALSE(ib.create(-1, true, false));
  VtxBuf vb;
  EXPECT_TRUE(vb.create(12, 0, false));
  EXPECT_FALSE(vb.is());
  EXPECT_FALSE(vb.create(-12, 4, false));
  // In 32 bits 65536 x 65536 wraps to 0, which would pass for an allowed empty buffer.
  EXPECT_FALSE(vb.create(1 << 16, 1 << 16, false));  // 4 GB does not fit the device's sizes
  EXPECT_FALSE(vb.is());
}

TEST_F(Buffers, TheSameShapeKeepsTheDeviceBufferAndTakesNewData) {
  VtxBuf vb;
  const Int a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  ASSERT_TRUE(vb.create(4, 3, false, a));
  Platform::GpuBuffer *first = vb.buffer;
  ASSERT_TRUE(vb.create(4, 3, false, b));
  EXPECT_EQ(vb.buffer, first);
  const Byte *p = vb.lockRead();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, b, sizeof b), 0);
  vb.unlock();
  ASSERT_TRUE(vb.create(4, 4, false));
  EXPECT_EQ(vb.vtxNum, 4);
}

TEST_F(Buffers, LocksNestByModeAndOnlyWritesUpload) {
  VtxBuf vb;
  ASSERT_TRUE(vb.create(8, 4, false));
  // Uploads are counted from here, so any made during set-up do not matter.
  Long uploads = null->calls("updateBuffer");
  Byte *w = vb.lock(LOCK_WRITE);
  ASSERT_NE(w, nullptr);
  // A refused lock is not counted: the two write locks that succeed are balanced by the two
  // unlocks below.
  EXPECT_EQ(vb.lockRead(), nullptr);               // reading cannot nest in a write
  EXPECT_EQ(vb.lock(LOCK_WRITE_KEEP), w);          // another write can
  std::memset(w, 7, 32);
  vb.unlock();
  EXPECT_EQ(null->calls("updateBuffer"), uploads);       // still locked once
  vb.unlock();
  EXPECT_EQ(null->calls("updateBuffer"), uploads + 1);
  EXPECT_EQ(vb.lockMode, LOCK_NONE);

  const Byte *r = vb.lockRead();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(vb.lockRead(), r);
  EXPECT_EQ(r[31], 7);
  vb.unlock();
  EXPECT_EQ(vb.lockCount, 1);
  vb.unlock();
  EXPECT_EQ(vb.lockCount, 0);
  EXPECT_EQ(null->calls("updateBuffer"), uploads + 1);       // a read lock does not upload

  Byte *rw = vb.lock(LOCK_READ_WRITE);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(vb.lockRead(), rw);                    // anything nests in read-write
  vb.unlock();
  vb.unlock();
  // One upload for the pair of unlocks: the outer lock could write, even though the nested one
  // only read.
  EXPECT_EQ(null->calls("updateBuffer"), uploads + 2);
}

TEST_F(Buffers, DynamicBuffersMapAndKeepTheirContentsForReading) {
  VtxBuf vb;
  ASSERT_TRUE(vb.create(4, 4, true));
  Byte *p = vb.lock(LOCK_WRITE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(null->lastMapMode(), Platform::GPU_MAP_WRITE_DISCARD);
  std::memset(p, 9, 16);
  vb.unlock();
  ASSERT_NE(vb.lock(LOCK_WRITE_KEEP), nullptr);
  // Keeping must not discard, since the read below expects the 9s from the first lock.
  // No-overwrite leaves the mapped memory's contents in place.
  EXPECT_EQ(null->lastMapMode(), Platform::GPU_MAP_WRITE_NO_OVERWRITE);
  vb.unlock();
  const Byte *r = vb.lockRead();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[15], 9);
  vb.unlock();
}

TEST_F(Buffers, CopiesTakeTheContentsAndTheChosenUsage) {
  IndBuf src, dst;
  const UShort ind[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_TRUE(src.create(6, true, false, ind));
  // The second argument picks the usage, here dynamic for a copy of a static buffer; the index
  // width comes from the source.
  ASSERT_TRUE(dst.create(src, 1));
  EXPECT_TRUE(dst.dynamic);
  EXPECT_TRUE(dst.bit16);
  const Byte *p = dst.lockRead();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, ind, sizeof ind), 0);
  dst.unlock();
  ASSERT_NE(src.lock(LOCK_WRITE), nullptr);
  EXPECT_FALSE(dst.create(src));  // a source locked for writing cannot be read
  // The failed copy also drops the good contents dst held before.
  EXPECT_FALSE(dst.is());
  src.unlock();
}

TEST_F(Buffers, StoredBuffersReloadWithTheirIndexWidth) {
  IndBuf ib;
  const UShort ind[3] = {0, 1, 65535};
  ASSERT_TRUE(ib.create(3, true, false, ind));
  File f;
  f.writeMem();
  ASSERT_TRUE(ib.save(f));
  // The header is a version byte, a width flag byte and a four-byte count, 6 in all; three 16-bit
  // indexes add another 6.
  EXPECT_EQ(f.size(), 6 + 6);
  VtxBuf vb;
  const Flt v[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(vb.create(12, 2, false, v));
  ASSERT_TRUE(vb.save(f));
  // Both buffers lie one after the other in the same file, so they are loaded in the order they
  // were saved, and the end check shows that neither load read too little.
  f.pos(0);
  IndBuf back;
  ASSERT_TRUE(back.load(f));
  EXPECT_TRUE(back.bit16);
  EXPECT_EQ(back.indNum, 3);
  EXPECT_FALSE(back.dynamic);
  const Byte *p = back.lockRead();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, ind, sizeof ind), 0);
  back.unlock();
  VtxBuf vback;
  ASSERT_TRUE(vback.load(f));
  EXPECT_EQ(vback.vtxSize, 12);
  EXPECT_EQ(vback.vtxNum, 2);
  EXPECT_TRUE(f.end());
}

// Damaged headers: another version, negative fields, or data the file does not hold.
TEST_F(Buffers, DamagedStoredBuffersAreRefusedAndLeaveTheRecordEmpty) {
  // The data length is given apart from size and count, so a header can promise more than the file
  // holds.
  auto header = [](Byte version, Int size, Int count, Int dataBytes) {
    std::vector<Byte> b = {version};
    b.insert(b.end(), reinterpret_cast<Byte *>(&size), reinterpret_cast<Byte *>(&size) + 4);
    b.insert(b.end(), reinterpret_cast<Byte *>(&count), reinterpret_cast<Byte *>(&count) + 4);
    b.resize(b.size() + size_t(dataBytes), 0);
    return b;
  };
  // Some cases pass a check of the product alone: -4 x -2 is 8, just the bytes present, and
  // 0x10000 x 0x10000 wraps to 0 in 32 bits. The sign and the full-width product have to be
  // checked too.
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
    Bool ok;
  } cases[] = {
      {"good", header(0, 4, 2, 8), true},
      {"version 1", header(1, 4, 2, 8), false},
      {"negative size", header(0, -4, -2, 8), false},
      {"negative count", header(0, 4, -2, 8), false},
      {"short data", header(0, 4, 2, 7), false},
      {"count x size past 32 bits", header(0, 0x10000, 0x10000, 16), false},
      {"short header", std::vector<Byte>{0, 4, 0}, false},
  };
  for (const Case &c : cases) {
    VtxBuf vb;
    // Starting from a filled buffer shows that a refused load empties it.
    ASSERT_TRUE(vb.create(4, 1, false));
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_EQ(vb.load(f), c.ok) << c.what;
    EXPECT_EQ(vb.is(), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(vb.vtxNum, 0) << c.what;
    }
  }
  // Index buffers: flag byte and count.
  auto ind = [](Byte version, Byte bit16, Int count, Int dataBytes) {
    std::vector<Byte> b = {version, bit16};
    b.insert(b.end(), reinterpret_cast<Byte *>(&count), reinterpret_cast<Byte *>(&count) + 4);
    b.resize(b.size() + size_t(dataBytes), 0);
    return b;
  };
  // Two 32-bit indexes need 8 bytes, so 4 are too few. The huge count times 4 wraps to -4 in 32
  // bits, which a plain comparison with the file's size would let through.
  const Case icases[] = {
      {"good 32-bit", ind(0, 0, 2, 8), true},
      {"version 1", ind(1, 1, 2, 4), false},
      {"negative", ind(0, 1, -1, 4), false},
      {"32-bit indexes in 16-bit bytes", ind(0, 0, 2, 4), false},
      {"huge", ind(0, 0, 0x7FFFFFFF, 8), false},
  };
  for (const Case &c : icases) {
    IndBuf ib;
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_EQ(ib.load(f), c.ok) << c.what;
    EXPECT_EQ(ib.is(), c.ok) << c.what;
  }
}
}  // namespace
}  // namespace Ko
