/*
 * Writes chunk lists into memory Files and reads them back, checking the byte layout and how a
 * walk copes with older headers, missing end marks and damaged data. A writer is bound to a File
 * with create(), chunks are begun and filled, the File is rewound, and Walk() collects what the
 * reader reports. Hand-made bytes take the writer's place where the header form or the damage
 * matters.
 */
#include "engine/io/chunk_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/file.h"

namespace Ko {
namespace {
struct Seen {
  std::u16string name;
  UInt version;
  Long size;
  Long first_byte;  // -1 when the data is empty
};

// Goes through the list and notes what the reader tells about each chunk. One byte is read from a
// chunk that has data, and a read_per_chunk above 1 reads on to that total, so chunks can be left
// partly read.
std::vector<Seen> Walk(File &f, Long read_per_chunk = -1) {
  std::vector<Seen> seen;
  ChunkReader reader;
  if (!reader.read(f)) return seen;
  while (File *c = reader()) {
    Seen s{reader.name()(), reader.version(), c->size(), -1};
    if (c->size()) {
      Byte b = 0;
      c->get(&b, 1);
      s.first_byte = b;
    }
    if (read_per_chunk > 1) c->getRaw(nullptr, read_per_chunk - 1);
    seen.push_back(s);
  }
  EXPECT_EQ(reader.name().length(), 0);
  EXPECT_EQ(reader.version(), 0u);
  return seen;
}

TEST(ChunkFile, OneChunkReadsBack) {
  File f;
  f.writeMem();
  ChunkWriter w;
  w.create(f);
  File *data = w.beginChunk(u"Mesh", 2);
  ASSERT_EQ(data, &f);
  for (Byte i = 0; i < 10; ++i) data->put(&i, 1);
  w.endChunkList();
  EXPECT_EQ(w.file(), nullptr);
  EXPECT_TRUE(f.ok);

  // "CHNK", kind 3, the name "Mesh", version 2, size 10, the data, the end mark.
  std::vector<Byte> expected = {'C', 'H', 'N', 'K', 3, 4, 'M', 'e', 's', 'h', 2, 10, 0, 0, 0};
  for (Byte i = 0; i < 10; ++i) expected.push_back(i);
  // 15 header bytes, 10 of data and this mark make 26. The size takes four bytes, low byte first,
  // while the version 2 takes one.
  expected.push_back(0);
  f.pos(0);
  std::vector<Byte> bytes(size_t(f.size()));
  f.get(bytes.data(), f.size());
  EXPECT_EQ(bytes, expected);

  f.pos(0);
  std::vector<Seen> seen = Walk(f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, u"Mesh");
  EXPECT_EQ(seen[0].version, 2u);
  EXPECT_EQ(seen[0].size, 10);
  EXPECT_EQ(seen[0].first_byte, 0);
}

TEST(ChunkFile, UnreadDataIsSkipped) {
  File f;
  f.writeMem();
  ChunkWriter w;
  w.create(f);
  const char *names[] = {"Heightmap", "Object", "Water"};
  for (Int i = 0; i < 3; ++i) {
    // Nothing ends the chunk before explicitly: beginning the next one must complete its size, as
    // the 100, 200 and 300 read back below show.
    File *d = w.beginChunk(names[i], UInt(i + 1));
    for (Int k = 0; k < 100 * (i + 1); ++k) {
      Byte b = Byte(i * 10 + k);
      d->put(&b, 1);
    }
  }
  w.beginChunk(u"Empty", 7);
  w.endChunkList();

  Long full = f.size();
  // 100 uses up the first chunk exactly and leaves 100 and 200 bytes of the next two; 50 asks the
  // empty chunk for more than it has. The following chunk must be found in each case.
  for (Long read : {Long(0), Long(1), Long(50), Long(100)}) {
    SCOPED_TRACE(read);
    f.pos(0);
    std::vector<Seen> seen = Walk(f, read);
    ASSERT_EQ(seen.size(), 4u);
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(seen[i].name, std::u16string(String(names[i])()));
      EXPECT_EQ(seen[i].version, UInt(i + 1));
      EXPECT_EQ(seen[i].size, 100 * (i + 1));
      EXPECT_EQ(seen[i].first_byte, i * 10);
    }
    EXPECT_EQ(seen[3].name, u"Empty");
    EXPECT_EQ(seen[3].size, 0);
    // Afterwards the File has its whole size again.
    EXPECT_EQ(f.size(), full);
  }
}

TEST(ChunkFile, OlderKindsReadTheSame) {
  // One chunk "Phys" version 300 of the three bytes 1 2 3 in each kind's header form.
  for (Int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    File f;
    f.writeMem();
    f.put("CHNK", 4);
    f.putUInt(UInt(kind));
    UInt version = 300;
    if (kind == 1) {
      UInt len = 4;
      f.put(&len, 4);
      f.put("Phys", 4);
      f.put(&version, 4);
    } else {
      f.putSInt(kind == 2 ? -4 : 4);  // the older form counts 8-bit characters negative
      f.put("Phys", 4);
      // 300 needs more than one byte, so this also covers a longer packed number, where kind 1
      // stores four plain bytes.
      f.putUInt(version);
    }
    UInt size = 3;
    f.put(&size, 4);
    f.put("\x01\x02\x03", 3);
    f.pos(0);
    // No end mark was written; the end of the File closes the list.
    std::vector<Seen> seen = Walk(f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, u"Phys");
    EXPECT_EQ(seen[0].version, 300u);
    EXPECT_EQ(seen[0].size, 3);
    EXPECT_EQ(seen[0].first_byte, 1);
  }
}

TEST(ChunkFile, ListsEndWithoutTheEndMarkOrOnDamage) {
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
    size_t chunks;
  };
  std::vector<Byte> one = {'C', 'H', 'N', 'K', 3, 1, 'A', 0, 2, 0, 0, 0, 9, 9};
  // The tail follows chunk A directly: a further chunk starts with its kind byte, without a new
  // tag.
  auto with = [&](std::vector<Byte> tail) {
    std::vector<Byte> v = one;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  std::vector<Case> cases = {
      {"no end mark, the File ends", one, 1},
      {"end mark", with({0}), 1},
      {"unknown kind", with({4, 1, 'B', 0, 0, 0, 0, 0}), 1},
      {"cut in the size", with({3, 1, 'B', 0, 5, 0}), 1},
      {"cut in the name", with({3, 9, 'B'}), 1},
      // A size past the end gives what there is, then the walk ends.
      {"size past the end", with({3, 1, 'B', 0, 0xFF, 0xFF, 0, 0, 7}), 2},
      {"no tag", {'C', 'H', 'N', 'X', 0}, 0},
      {"empty", {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    std::vector<Seen> seen = Walk(f);
    ASSERT_EQ(seen.size(), c.chunks);
    if (c.chunks) {
      EXPECT_EQ(seen[0].name, u"A");
      EXPECT_EQ(seen[0].size, 2);
    }
    if (c.chunks == 2) {
      // The header asks for 0xFFFF = 65535 bytes but one is left, so the size is cut to 1.
      EXPECT_EQ(seen[1].size, 1);
    }
  }
}

TEST(ChunkFile, WriterAppendsWithoutASecondTag) {
  File f;
  f.writeMem();
  ChunkWriter w;
  w.create(f);
  w.beginChunk(u"First", 1)->put("ab", 2);
  // Unbinding must still complete the size of the open chunk. An end mark here would stop the walk
  // before the second chunk.
  w.del();  // no end mark
  Long after_first = f.pos();
  w.create(f);
  EXPECT_EQ(f.pos(), after_first);  // no tag at a position other than 0
  w.beginChunk(u"Second", 1)->put("c", 1);
  w.endChunkList();
  EXPECT_EQ(w.beginChunk(u"Unbound", 1), nullptr);

  f.pos(0);
  std::vector<Seen> seen = Walk(f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, u"First");
  EXPECT_EQ(seen[0].size, 2);
  EXPECT_EQ(seen[1].name, u"Second");
  EXPECT_EQ(seen[1].size, 1);
}

TEST(ChunkFile, ReadingAnotherFileEndsTheOpenRange) {
  File a, b;
  for (File *f : {&a, &b}) {
    f->writeMem();
    ChunkWriter w;
    w.create(*f);
    w.beginChunk(u"X", 1)->put("12345", 5);
    w.endChunkList();
    f->pos(0);
  }
  Long full = a.size();
  ChunkReader r;
  ASSERT_TRUE(r.read(a));
  ASSERT_NE(r(), nullptr);
  EXPECT_EQ(a.size(), 5);
  // The open chunk limits the size of a to 5. Moving on to b must lift that limit, or a would keep
  // reporting 5 instead of its full 18 bytes.
  ASSERT_TRUE(r.read(b));
  EXPECT_EQ(a.size(), full);
  EXPECT_NE(r(), nullptr);
}
}  // namespace
}  // namespace Ko
