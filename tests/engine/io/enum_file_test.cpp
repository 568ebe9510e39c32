/*
 * Writes enum streams into memory Files, loads them into an Enum and checks the element names, ids
 * and lookups that come out. WriteEnum and WriteEnum0 produce the streams, and their File can be
 * handed straight to load. Lookups by name, full id or last id word return an element's index in
 * stored order, or -1. Other tests feed damaged streams and unusable stored orders, fill an Enum
 * from a container, and go through a file on disk and the reference-counted cache.
 */
#include "engine/io/enum_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/hash.h"
#include "engine/io/file.h"
#include "support/temp_folder.h"
#include "tests/engine/io/enum_writer.h"

namespace Ko {
namespace {
using EnumWriter::Item;
using EnumWriter::WriteEnum;
using EnumWriter::WriteEnum0;
// The three orders differ on purpose: stored order is 0, 1, 2, by name it is 2, 0, 1 and by last
// id word 1, 2, 0. A lookup that returned a sorted position instead of the element index would
// fail.
const std::vector<Item> kItems = {
    {"Stone", UID(1u, 2u, 3u, 0x30000000u)},
    {"wood", UID(5u, 6u, 7u, 0x10000000u)},
    {"Iron", UID(9u, 10u, 11u, 0x20000000u)},
};

TEST(EnumFile, VersionZeroIdsAreTheMd5OfTheNames) {
  File f;
  WriteEnum0(f, "OBJ", {"abc", "Zed"});
  Enum e;
  ASSERT_TRUE(e.load(f));
  EXPECT_EQ(std::string(e.name()), "OBJ");
  ASSERT_EQ(e.count(), 2);
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72
  const Byte abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                        0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(std::memcmp(e.elmID(0).b, abc, 16), 0);
  // The hash takes the name with its case as written, although lookups by name ignore case.
  EXPECT_EQ(e.elmID(1), MD5Digest("Zed", 3));
  EXPECT_EQ(e.find("ABC"), 0);
  EXPECT_EQ(e.find(e.elmID(1)), 1);
  EXPECT_EQ(e.find(e.elmID(0).i[3]), 0);
}

TEST(EnumFile, EveryVersionReadsTheSameElements) {
  for (UInt version : {1u, 2u, 3u}) {
    SCOPED_TRACE(version);
    File f;
    WriteEnum(f, version, "Material", kItems);
    Enum e;
    ASSERT_TRUE(e.load(f));
    EXPECT_EQ(std::string(e.name()), "Material");
    ASSERT_EQ(e.count(), 3);
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::string(e[i].name), kItems[i].name);
      EXPECT_EQ(e.elmID(i), kItems[i].id);
      EXPECT_EQ(e.find(kItems[i].name.c_str()), i);
      EXPECT_EQ(e.find(kItems[i].id), i);
      EXPECT_EQ(e.find(kItems[i].id.i[3]), i);
    }
    // A load must consume its stream exactly, so that data following it in the same File stays
    // readable.
    EXPECT_EQ(f.left(), 0);
  }
}

TEST(EnumFile, LookupsIgnoreCaseAndRefuseEmptyKeys) {
  File f;
  WriteEnum(f, 3, "M", kItems);
  Enum e;
  ASSERT_TRUE(e.load(f));
  EXPECT_EQ(e.find("WOOD"), 1);
  EXPECT_EQ(e.find(u"iRoN"), 2);
  EXPECT_EQ(e.find(String(u"stone")), 0);
  EXPECT_EQ(e.find("Clay"), -1);
  EXPECT_EQ(e.find(""), -1);
  EXPECT_EQ(e.find(static_cast<const Char8 *>(nullptr)), -1);
  EXPECT_EQ(e.find(UID()), -1);
  EXPECT_EQ(e.find(UID(1u, 2u, 3u, 4u)), -1);
  EXPECT_EQ(e.find(0u), -1);
  // Greater than every last word in kItems, so a search ends past the last id.
  EXPECT_EQ(e.find(0x40000000u), -1);
  EXPECT_FALSE(e.elmID(-1).valid());
  EXPECT_FALSE(e.elmID(3).valid());
  EXPECT_TRUE(e.elmID(2).valid());
}

TEST(EnumFile, LongNamesKeepSixtyThreeCharacters) {
  std::string long_name(70, 'x');
  // Index 62 is the last character kept, so a cut one character too early loses the 'y'. The
  // element after it shows that the 7 surplus characters were skipped in the stream.
  long_name[62] = 'y';
  for (UInt version : {1u, 2u, 3u}) {
    SCOPED_TRACE(version);
    File f;
    WriteEnum(f, version, "L", {{long_name, UID(1u, 1u, 1u, 1u)}, {"next", UID(2u, 2u, 2u, 2u)}});
    Enum e;
    ASSERT_TRUE(e.load(f));
    EXPECT_EQ(std::string(e[0].name), long_name.substr(0, 63));
    EXPECT_EQ(e.elmID(0), UID(1u, 1u, 1u, 1u));
    EXPECT_EQ(std::string(e[1].name), "next");
    EXPECT_EQ(e.elmID(1), UID(2u, 2u, 2u, 2u));
  }
}

TEST(EnumFile, DamagedStreamsLeaveAnEmptyEnum) {
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  File good;
  WriteEnum(good, 3, "M", kItems);
  std::vector<Byte> whole(size_t(good.size()));
  good.get(whole.data(), good.size());

  // Counts are varints with the low 7 bits first: E8 07 is 0x68 + 7 * 128 = 1000.
  std::vector<Case> cases = {
      {"wrong magic", {'E', 'N', 'U', 'X', 3, 0}},
      {"version 4", {'E', 'N', 'U', 'M', 4, 0}},
      {"cut in the order array", std::vector<Byte>(whole.begin(), whole.end() - 1)},
      {"cut in the elements", std::vector<Byte>(whole.begin(), whole.begin() + 20)},
      // Counts of 0x7FFFFFFF and of 1000 elements in a few bytes: refused before anything is
      // allocated.
      {"huge count", {'E', 'N', 'U', 'M', 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 1, 'a'}},
      {"count beyond the data", {'E', 'N', 'U', 'M', 3, 0, 0xE8, 0x07, 1, 'a'}},
      {"version 0 count beyond the data", [] {
         std::vector<Byte> v = {'E', 'N', 'U', 'M', 0, 0};
         v.resize(v.size() + 64);
         for (int i = 0; i < 4; ++i) v.push_back(0xFF);
         return v;
       }()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    Enum e;
    EXPECT_FALSE(e.load(f));
    // The stream cut in its order array still holds all three elements, so a load that kept what
    // it had read shows up here.
    EXPECT_EQ(e.count(), 0);
    EXPECT_EQ(e.order.count(), 0);
    EXPECT_EQ(e.name.length(), 0);
    EXPECT_EQ(e.find("Stone"), -1);
  }
}

TEST(EnumFile, StoredOrderOutsideTheElementsFailsTheLoad) {
  for (Int bad : {3, -1, 1000000}) {
    SCOPED_TRACE(bad);
    File f;
    // The order holds two indices per element: first the name half, then the id half. The bad
    // index takes the last place of the id half; 3 is just one past the last element.
    WriteEnum(f, 3, "M", kItems, {0, 1, 2, 1, 2, bad});
    Enum e;
    EXPECT_FALSE(e.load(f));
    EXPECT_EQ(e.count(), 0);
  }
}

TEST(EnumFile, StoredOrderThatCannotServeLookupsIsBuiltAnew) {
  // Valid indices in a useless order do not fail the load, unlike indices out of range. With all
  // zeros, neighbours never decrease, yet wood and Iron could not be found.
  const std::vector<Int> orders[] = {
      {0, 1, 2, 0, 1, 2},  // neither half in order
      {0, 0, 0, 0, 0, 0},  // in order, but not every element
  };
  for (const std::vector<Int> &order : orders) {
    File f;
    WriteEnum(f, 3, "M", kItems, order);
    Enum e;
    ASSERT_TRUE(e.load(f));
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(e.find(kItems[i].name.c_str()), i);
      EXPECT_EQ(e.find(kItems[i].id), i);
    }
    // Names: Iron, Stone, wood; ids by their last word: wood, Iron, Stone.
    EXPECT_EQ(std::vector<Int>(e.order.begin(), e.order.end()), (std::vector<Int>{2, 0, 1, 1, 2, 0}));
  }
}

TEST(EnumFile, CreateCopiesAnyContainer) {
  Memc<Enum::Elm> list;
  for (const Item &i : kItems) {
    Enum::Elm &e = list.New();
    std::memset(e.name, 0, 64);
    std::strcpy(e.name, i.name.c_str());
    e.id = i.id;
  }
  Enum e;
  e.create(u"OBJ_TYPE", list);
  // Emptying the source proves that the Enum holds its own copies.
  list.clear();
  EXPECT_EQ(std::string(e.name()), "OBJ_TYPE");
  ASSERT_EQ(e.count(), 3);
  EXPECT_EQ(e.find("iron"), 2);
  EXPECT_EQ(e.find(kItems[1].id), 1);
  // Re-created from its own elements.
  e.create(u"Again", e.elms);
  // Source and target were the same container here, so emptying the target before copying would
  // have lost the elements.
  EXPECT_EQ(e.find("Stone"), 0);
  e.del();
  EXPECT_EQ(e.count(), 0);
  EXPECT_EQ(e.find("Stone"), -1);
}

TEST(EnumFile, LoadsFromDiskAndThroughTheCache) {
  Ko::Test::TempFolder tmp;
  File f;
  WriteEnum(f, 3, "M", kItems);
  std::vector<char> bytes(size_t(f.size()));
  f.get(bytes.data(), f.size());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // load.
  std::ofstream(tmp.path("m.enum"), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

  Enum e;
  EXPECT_TRUE(e.load(tmp.name("m.enum")));
  EXPECT_EQ(e.count(), 3);
  // The Enum still held three elements, which a failed load must drop.
  EXPECT_FALSE(e.load(tmp.name("none.enum")));
  EXPECT_EQ(e.count(), 0);

  {
    CacheRef<Enum> r = tmp.name("m.enum");
    EXPECT_EQ(r->find("wood"), 1);
    EXPECT_EQ(Enums.acquire(tmp.name("none.enum")), nullptr);
    // A second acquire of the same name gives the same object and takes a reference of its own,
    // hence the explicit release; r gives back its own at the end of the block.
    EXPECT_EQ(Enums.acquire(tmp.name("m.enum")), r.get());
    Enums.releaseRef(r.get());
  }
  // Zero also shows that the failed acquire left no entry behind.
  EXPECT_EQ(Enums.count(), 0);
}
}  // namespace
}  // namespace Ko
