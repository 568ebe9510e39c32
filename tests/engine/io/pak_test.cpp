/*
 * Checks the loader of single pak archives across format versions 0 to 4. WritePak produces the
 * bytes, along with a PakLayout telling where the names, entries and data lie, and the tests load
 * them whole, cut, patched or enciphered. They compare the load result, the entry table and the
 * content read back through File. A load has three kinds of outcome: success, incomplete data with
 * the table still filled, and failures that leave the Pak empty, which ExpectEmpty confirms.
 */
#include "engine/io/pak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "tools/lib/pak_writer.h"
#include "xor_cipher.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Tool::PakEntry;
using Tool::PakLayout;
using Tool::PakWriteOptions;
using Tool::WritePak;

// The Pak reads the block in place, so the string must live as long as entry contents are read
// from it.
PakLoadResult LoadBytes(Pak &pak, const std::string &bytes, Long *needed = nullptr, Long *size = nullptr,
                        Cipher *cipher = nullptr) {
  return pak.load(bytes.data(), Int(bytes.size()), cipher, needed, size);
}

// Returns a marker on failure, so a comparison with the expected text fails readably. An empty
// entry opens normally and gives "".
std::string Content(Pak &pak, const PakFile &e) {
  File f;
  if (!f.readEntry(e, pak)) return "<cannot open>";
  std::string s(size_t(f.size()), '\0');
  if (!f.get(s.data(), f.size())) return "<short>";
  return s;
}

std::u16string Name(const PakFile &e) { return e.name; }

// Searches the table in order and across all folder levels, so with equal names in two folders the
// first one is returned.
const PakFile *FindEntry(const Pak &pak, const std::u16string &name) {
  for (Int i = 0; i < pak.entryCount(); ++i)
    if (pak.entry(i).name == name) return &pak.entry(i);
  return nullptr;
}

// The state a failed load must leave, including when the same Pak held an archive before.
void ExpectEmpty(const Pak &pak) {
  EXPECT_EQ(pak.entryCount(), 0);
  EXPECT_EQ(pak.rootCount(), 0);
  EXPECT_EQ(pak.namesLength(), 0);
  EXPECT_EQ(pak.memory(), nullptr);
  EXPECT_EQ(pak.dataStart(), 0);
}

// Each level is stored before the one below it, so the table becomes 0 Data, 1 top.bin, 2 x.txt, 3
// empty.bin. Other tests use these indexes directly. The time fields all differ, so that two
// swapped fields would be noticed.
std::vector<PakEntry> SampleTree() {
  PakEntry x = PakEntry::File(u"x.txt", "hello");
  x.second = 7;
  x.minute = 8;
  x.hour = 9;
  x.day = 10;
  x.month = 11;
  x.year = 2021;
  x.value = 0xABCD1234;
  return {PakEntry::Folder(u"Data", {x, PakEntry::File(u"empty.bin", "")}), PakEntry::File(u"top.bin", "top level")};
}

class PakVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(PakVersionTest, ReadsTreeSizesTimesAndData) {
  const int version = GetParam();
  PakLayout layout;
  std::string bytes = WritePak(SampleTree(), {version}, &layout);
  Pak pak;
  Long needed = -1, size = -1;
  ASSERT_EQ(LoadBytes(pak, bytes, &needed, &size), PAK_LOAD_OK);
  // Both counts equal the block's length when nothing is missing; needed exceeds size when data is
  // cut off.
  EXPECT_EQ(needed, Long(bytes.size()));
  EXPECT_EQ(size, Long(bytes.size()));
  EXPECT_EQ(pak.rootCount(), 2);
  ASSERT_EQ(pak.entryCount(), 4);
  EXPECT_EQ(pak.namesLength(), Int(layout.namesUnits));
  EXPECT_EQ(pak.dataStart(), Long(layout.dataStart));
  EXPECT_EQ(pak.sourceKind(), FILE_KIND_MEMORY);
  EXPECT_EQ(pak.memory(), reinterpret_cast<const Byte *>(bytes.data()));
  EXPECT_TRUE(pak.perEntryCipher());  // no cipher: no difference

  const PakFile &data = pak.entry(0);
  EXPECT_EQ(Name(data), u"Data");
  // Children form one run in the table, given by its first index and length: entries 2 and 3 here.
  // Top-level entries have parent -1.
  EXPECT_EQ(data.firstChild, 2);
  EXPECT_EQ(data.childrenCount, 2);
  EXPECT_EQ(data.parent, -1);
  const PakFile &x = pak.entry(2);
  EXPECT_EQ(Name(x), u"x.txt");
  EXPECT_EQ(x.parent, 0);
  EXPECT_EQ(x.childrenCount, 0);
  EXPECT_EQ(x.fullSize, 5u);
  EXPECT_EQ(x.storedSize, 5u);
  EXPECT_EQ(x.compression, 0);
  EXPECT_EQ(x.type, 0);
  EXPECT_EQ(x.modified.second, 7);
  EXPECT_EQ(x.modified.minute, 8);
  EXPECT_EQ(x.modified.hour, 9);
  EXPECT_EQ(x.modified.day, 10);
  EXPECT_EQ(x.modified.month, 11);
  EXPECT_EQ(x.modified.year, 2021);
  // Only version 4 carries this value; older versions load it as 0.
  EXPECT_EQ(x.value, version == 4 ? 0xABCD1234u : 0u);
  EXPECT_EQ(Content(pak, x), "hello");
  EXPECT_EQ(Content(pak, pak.entry(1)), "top level");
  EXPECT_EQ(Content(pak, pak.entry(3)), "");
}

INSTANTIATE_TEST_SUITE_P(AllVersions, PakVersionTest, ::testing::Values(0, 1, 2, 3, 4));

TEST(PakTest, HeaderResults) {
  std::string v4 = WritePak({}, {4});
  struct Case {
    std::string bytes;
    PakLoadResult result;
  } cases[] = {
      {std::string("PAK\x02\x04\x00\x00\x00", 8), PAK_LOAD_NOT_PAK},
      {std::string("PAX\x00\x04\x00\x00\x00", 8), PAK_LOAD_NOT_PAK},
      {"PA", PAK_LOAD_NOT_PAK},
      {"", PAK_LOAD_NOT_PAK},
      {std::string("PAK\x00\x05\x00\x00\x00", 8), PAK_LOAD_UNSUPPORTED},
      {std::string("PAK\x00\x80\x01", 6), PAK_LOAD_UNSUPPORTED},  // 128
      {std::string("PAK\x00\x84", 5), PAK_LOAD_READ_ERROR},       // the version varint is cut
      {std::string("PAK\x00\x04", 5), PAK_LOAD_READ_ERROR},
      {std::string("PAK\x00\x03\x00\x00", 7), PAK_LOAD_READ_ERROR},
  };
  for (const Case &c : cases) {
    Pak pak;
    EXPECT_EQ(LoadBytes(pak, c.bytes), c.result) << testing::PrintToString(c.bytes);
    // A failed load reports its reason only through the result and leaves nothing behind in the
    // Pak.
    ExpectEmpty(pak);
  }
  Pak pak;
  Long needed = -1;
  std::string one = v4;
  one[3] = 1;  // the fourth byte may be 0 or 1
  EXPECT_EQ(LoadBytes(pak, one, &needed), PAK_LOAD_OK);
  EXPECT_EQ(needed, Long(one.size()));
  EXPECT_EQ(pak.entryCount(), 0);
}

TEST(PakTest, EmptyArchiveNeedsOnlyItsHeader) {
  for (int version = 0; version <= 4; ++version) {
    std::string bytes = WritePak({}, {version});
    Pak pak;
    Long needed = -1, size = -1;
    EXPECT_EQ(LoadBytes(pak, bytes, &needed, &size), PAK_LOAD_OK) << version;
    EXPECT_EQ(needed, Long(bytes.size()));
    EXPECT_EQ(size, Long(bytes.size()));
  }
}

TEST(PakTest, DataCutShortIsIncompleteButFilled) {
  std::string bytes = WritePak(SampleTree(), {4});
  // The three bytes are lost from x.txt, entry 2, while the data of top.bin, entry 1, is still
  // whole.
  bytes.resize(bytes.size() - 3);
  Pak pak;
  Long needed = 0, size = 0;
  EXPECT_EQ(LoadBytes(pak, bytes, &needed, &size), PAK_LOAD_INCOMPLETE);
  // The loader works out the full length from the table, so a caller can learn how many bytes are
  // still to come.
  EXPECT_EQ(needed, size + 3);
  EXPECT_EQ(pak.entryCount(), 4);
  // The entry whose bytes lie past the block does not open as a window beyond it.
  File f;
  EXPECT_FALSE(f.readEntry(pak.entry(2), pak));
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  EXPECT_EQ(Content(pak, pak.entry(1)), "top level");
}

TEST(PakTest, EveryTruncationFailsCleanly) {
  for (int version = 0; version <= 4; ++version) {
    PakLayout layout;
    std::string bytes = WritePak(SampleTree(), {version}, &layout);
    // Stops one byte short of the full archive, so no length in the loop may load as OK.
    for (size_t n = 0; n < bytes.size(); ++n) {
      std::string cut = bytes.substr(0, n);
      Pak pak;
      PakLoadResult r = LoadBytes(pak, cut);
      // Under 4 bytes the signature itself is incomplete. From there up to dataStart the header,
      // names or table is cut. At dataStart exactly the table is complete and only data is
      // missing, so the result is INCOMPLETE and the Pak stays filled.
      PakLoadResult want = n < 4 ? PAK_LOAD_NOT_PAK : n < layout.dataStart ? PAK_LOAD_READ_ERROR : PAK_LOAD_INCOMPLETE;
      ASSERT_EQ(r, want) << "version " << version << ", " << n << " bytes";
      if (r != PAK_LOAD_INCOMPLETE) ExpectEmpty(pak);
    }
  }
}

TEST(PakTest, StreamEndingInsideTheNames) {
  PakLayout layout;
  std::string bytes = WritePak(SampleTree(), {4}, &layout);
  Pak pak;
  // Name characters take two bytes, so three bytes end in the middle of the second one.
  EXPECT_EQ(LoadBytes(pak, bytes.substr(0, layout.namesAt + 3)), PAK_LOAD_READ_ERROR);
  ExpectEmpty(pak);
}

TEST(PakTest, FlagsOfOlderVersionsBecomeTypeBits) {
  struct Case {
    int flags;
    // Only three flags carry over: 0x02 becomes 0x01, 0x04 becomes 0x02 and 0x10 becomes 0x04. So
    // 0x12, which is 0x10 and 0x02, gives 0x05, while 0xE9 has none of the three and gives 0.
    Byte type;
  } cases[] = {{0x12, 0x05}, {0x09, 0x00}, {0x02, 0x01}, {0x04, 0x02}, {0x10, 0x04}, {0xFF, 0x07}, {0xE9, 0x00}};
  for (int version = 1; version <= 3; ++version) {
    for (const Case &c : cases) {
      PakEntry e = PakEntry::File(u"f", "data");
      e.flags = c.flags;
      Pak pak;
      std::string bytes = WritePak({e}, {version});
      ASSERT_EQ(LoadBytes(pak, bytes), PAK_LOAD_OK);
      EXPECT_EQ(pak.entry(0).type, c.type) << "version " << version << " flags " << c.flags;
    }
  }
  // The newest version stores the type itself, other bits included.
  PakEntry e = PakEntry::File(u"f", "data");
  e.type = 0xF6;
  Pak pak;
  std::string bytes = WritePak({e}, {4});
  ASSERT_EQ(LoadBytes(pak, bytes), PAK_LOAD_OK);
  EXPECT_EQ(pak.entry(0).type, 0xF6);
  EXPECT_FALSE(pak.entry(0).removes());
}

TEST(PakTest, VersionZeroSubtractsTheOffsetBase) {
  PakLayout layout;
  std::string bytes = WritePak({PakEntry::File(u"a", "first"), PakEntry::File(u"b", "second")},
                               PakWriteOptions{0, 0, 0xFFFFFFF0u}, &layout);
  Pak pak;
  ASSERT_EQ(LoadBytes(pak, bytes), PAK_LOAD_OK);
  // Offsets come out relative to the start of the data. "first" is five bytes long, so the next
  // entry begins at 5.
  EXPECT_EQ(pak.entry(0).dataOffset, 0);  // stored offset equal to the base
  EXPECT_EQ(pak.entry(1).dataOffset, 5);  // wraps in 32 bits
  EXPECT_EQ(Content(pak, pak.entry(1)), "second");
}

TEST(PakTest, OldCompressedEntriesTakeTheirInlineHeader) {
  const std::string text(3000, 'z');
  // These versions put a small header in front of a compressed entry's data, where the loader has
  // to read it to learn codec and sizes.
  for (int version : {2, 3}) {
    PakLayout layout;
    std::string bytes = WritePak({PakEntry::File(u"packed", text, CODEC_ZLIB), PakEntry::File(u"stored", "as is", CODEC_COPY),
                                  PakEntry::File(u"plain", "plain")},
                                 {version}, &layout);
    Pak pak;
    ASSERT_EQ(LoadBytes(pak, bytes), PAK_LOAD_OK) << version;
    const PakFile &packed = pak.entry(0);
    EXPECT_EQ(packed.compression, CODEC_ZLIB);
    EXPECT_EQ(packed.fullSize, 3000u);
    // The header is the codec byte, the size varint and the packed size's bytes.
    Long header = Long(layout.storedSize[0]) - Long(packed.storedSize);
    // 3000 lies between 128 and 16383, so its varint takes two bytes.
    EXPECT_EQ(header, 1 + 2 + 2);
    // The offset is moved past the header and the stored size is reduced by it, so a reader starts
    // straight at the packed bytes.
    EXPECT_EQ(packed.dataOffset, Long(layout.dataAt[0] - layout.dataStart) + header);
    EXPECT_EQ(Content(pak, packed), text);
    // An entry with the copy codec has a header too, yet its two sizes come out equal to the
    // content's length.
    const PakFile &stored = pak.entry(1);
    EXPECT_EQ(stored.compression, CODEC_COPY);
    EXPECT_EQ(stored.fullSize, 5u);
    EXPECT_EQ(stored.storedSize, 5u);
    EXPECT_EQ(Content(pak, stored), "as is");
    EXPECT_EQ(Content(pak, pak.entry(2)), "plain");
  }
}

TEST(PakTest, OldCompressedEntryUnderPerEntryCipherIsUnsupported) {
  Ko::Test::XorCipher cipher(0x5A);
  for (int version : {2, 3}) {
    PakLayout layout;
    std::string plain = WritePak({PakEntry::File(u"packed", std::string(500, 'q'), CODEC_ZLIB)}, {version}, &layout);
    // The last argument chooses enciphering by entry, which is how archives from version 3 on are
    // read.
    std::string bytes = Ko::Tool::EncipherPak(plain, layout, cipher, version >= 3);
    Pak pak;
    // Version 2 runs one cipher stream through the archive and can read the header; version 3
    // enciphers each entry from 0, which the loader cannot follow.
    EXPECT_EQ(LoadBytes(pak, bytes, nullptr, nullptr, &cipher), version == 3 ? PAK_LOAD_UNSUPPORTED : PAK_LOAD_OK);
    if (version == 2) EXPECT_EQ(Content(pak, pak.entry(0)), std::string(500, 'q'));
    else ExpectEmpty(pak);
  }
}

TEST(PakTest, BrokenInlineHeadersAreUnsupported) {
  PakLayout layout;
  std::string bytes = WritePak({PakEntry::File(u"packed", std::string(600, 'k'), CODEC_ZLIB)}, {2}, &layout);
  // The header claims more packed bytes than the entry stores.
  std::string longer = bytes;
  // Offsets 3 and 4 hold the packed size: they follow the codec byte and the varint of 600, which
  // takes two bytes.
  longer[layout.dataAt[0] + 3] = char(0xFF);
  longer[layout.dataAt[0] + 4] = char(0x7F);
  // The entry's data begins past the end of the stream.
  std::string away = bytes;
  // An entry's data offset sits at byte 20 in this version, not at 18 as in version 4. The new
  // value, 1048576, is far beyond this small archive.
  Ko::Tool::Poke64(away, layout.entry(0) + 20, 1u << 20);
  for (const std::string &b : {longer, away}) {
    Pak pak;
    EXPECT_EQ(LoadBytes(pak, b), PAK_LOAD_UNSUPPORTED);
    ExpectEmpty(pak);
  }
}

// Damaged tables: every index, count and range is checked before it is used.
TEST(PakTest, DamagedTablesAreReadErrors) {
  PakLayout layout;
  const std::string good = WritePak(SampleTree(), {4}, &layout);
  // Byte positions within a version 4 entry, as used below: 2 name offset, 6 parent, 10 first
  // child, 14 children count, 18 data offset.
  auto at = [&](size_t entry, size_t field) { return layout.entry(entry) + field; };
  struct Case {
    const char *what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh copy of the good archive, so it has a single kind of damage and
  // the others cannot hide a missing check.
  auto patch = [&](const char *what, size_t where, uint32_t value) {
    std::string b = good;
    Ko::Tool::Poke32(b, where, value);
    cases.push_back({what, b});
  };
  // Valid offsets run from 0 to namesUnits - 1, so this is the first one outside.
  patch("name offset past the names", at(1, 2), uint32_t(layout.namesUnits));
  patch("negative name offset", at(1, 2), uint32_t(-1));
  patch("negative parent", at(1, 6), uint32_t(-2));
  // The table has entries 0 to 3, so 4 is the first parent index outside it.
  patch("parent past the table", at(1, 6), 4);
  // Data keeps its count of 2, so its children would be 3 and 4, one past the end.
  patch("children past the table", at(0, 10), 3);
  patch("negative first child", at(0, 10), uint32_t(-1));
  patch("negative children count", at(0, 14), uint32_t(-1));
  // With first child 2, adding this count overflows a signed 32-bit integer, so a range check
  // based on that sum could be passed by mistake.
  patch("huge children count", at(0, 14), 0x7FFFFFFF);
  // The range becomes entries 0 and 1, which includes the folder itself; following it would never
  // end.
  patch("folder holding itself", at(0, 10), 0);
  // The range becomes entries 1 and 2, but 1 is already one of the two roots and may have only one
  // place in the tree.
  patch("child that is also a top-level entry", at(0, 10), 1);
  {
    // Two folders sharing one child range.
    std::string b = good;
    // Gives top.bin the same range as Data, so entries 2 and 3 would each have two parents.
    Ko::Tool::Poke32(b, at(1, 10), 2);
    Ko::Tool::Poke32(b, at(1, 14), 2);
    cases.push_back({"shared children", b});
  }
  {
    std::string b = good;
    Ko::Tool::Poke64(b, at(2, 18), uint64_t(-5));
    cases.push_back({"negative data offset", b});
  }
  {
    std::string b = good;
    // The last two-byte character is the closing zero; changing its low byte makes the name run on
    // past the end of the names.
    b[layout.namesAt + 2 * layout.namesUnits - 2] = 'x';  // the last name loses its terminator
    cases.push_back({"unterminated last name", b});
  }
  {
    std::string b = good;
    // Byte 5 follows the four signature bytes and the one-byte version. The table has only four
    // entries.
    b[5] = 5;  // root count above the entry count
    cases.push_back({"root count above entry count", b});
  }
  {
    // A names count that the stream cannot hold must not be allocated.
    std::string b = "PAK";
    // The last five bytes are a varint: four groups of seven set bits and then four more give
    // 4294967295.
    b += std::string("\x00\x04\x00\xFF\xFF\xFF\xFF\x0F", 8);
    cases.push_back({"huge names count", b});
  }
  {
    std::string b = "PAK";
    // The last four bytes, lowest first, give 2147483647 entries, with no table following them.
    b += std::string("\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\x7F", 14);
    cases.push_back({"huge entry count", b});
  }
  for (const Case &c : cases) {
    Pak pak;
    EXPECT_EQ(LoadBytes(pak, c.bytes), PAK_LOAD_READ_ERROR) << c.what;
    ExpectEmpty(pak);
  }
}

TEST(PakTest, FolderDepthIsBounded) {
  auto chain = [](int depth) {
    PakEntry leaf = PakEntry::File(u"leaf", "deep");
    // Each round wraps the previous tree in one more folder, so a chain of depth n has n entries,
    // the leaf included.
    for (int i = 1; i < depth; ++i) leaf = PakEntry::Folder(u"d", {leaf});
    return WritePak({leaf}, {4});
  };
  Pak pak;
  // 512 levels is the deepest tree accepted. The block is a temporary that is gone after this
  // line, so only the table is looked at afterwards.
  EXPECT_EQ(LoadBytes(pak, chain(512)), PAK_LOAD_OK);
  EXPECT_EQ(pak.entryCount(), 512);
  // Reuses the filled Pak, so the check below also shows that a failed load drops the earlier
  // archive.
  EXPECT_EQ(LoadBytes(pak, chain(513)), PAK_LOAD_READ_ERROR);
  ExpectEmpty(pak);
}

TEST(PakTest, AssetIdNamesAndOddNamesSurvive) {
  UID id(1, 2, 3, 4);
  std::u16string text(id.toText()());
  Pak pak;
  // The names contain characters outside ASCII, which must come back unchanged.
  std::string bytes = WritePak({PakEntry::File(text, "asset"), PakEntry::File(u"Zoł\u00E9", "accents")}, {4});
  ASSERT_EQ(LoadBytes(pak, bytes), PAK_LOAD_OK);
  // ASSERT ends the test here if the entry is missing, before the next line dereferences the
  // pointer.
  ASSERT_NE(FindEntry(pak, text), nullptr);
  EXPECT_EQ(Content(pak, *FindEntry(pak, text)), "asset");
  EXPECT_NE(FindEntry(pak, u"Zoł\u00E9"), nullptr);
}

TEST(PakTest, LoadByNameRecordsTheFullPathAndHonoursTheStart) {
  Ko::Test::TempFolder tmp;
  PakLayout layout;
  std::string bytes = WritePak(SampleTree(), {4}, &layout);
  std::filesystem::create_directories(tmp.path("sub"));
  std::string prefixed = std::string(100, '#') + bytes;
  std::ofstream(tmp.path("a.pak"), std::ios::binary) << bytes;
  std::ofstream(tmp.path("b.bin"), std::ios::binary) << prefixed;

  Pak pak;
  ASSERT_EQ(pak.load(tmp.name("sub/../a.pak")), PAK_LOAD_OK);
  EXPECT_EQ(pak.sourceKind(), FILE_KIND_DISK_READ);
  // The "sub/.." part is resolved, so the recorded path equals the plain one.
  EXPECT_TRUE(Equal(pak.path(), tmp.name("a.pak"), true));
  EXPECT_EQ(Content(pak, pak.entry(2)), "hello");

  Long needed = 0, size = 0;
  ASSERT_EQ(pak.load(tmp.name("b.bin"), nullptr, 100, &needed, &size), PAK_LOAD_OK);
  // With a start of 100, the sizes and dataStart count from the beginning of the file, not from
  // that of the archive.
  EXPECT_EQ(needed, Long(prefixed.size()));
  EXPECT_EQ(size, Long(prefixed.size()));
  EXPECT_EQ(pak.dataStart(), Long(100 + layout.dataStart));
  EXPECT_EQ(Content(pak, pak.entry(1)), "top level");
  // One byte past the end is reported as not found, whereas a start of 0 can be read but meets
  // filler where the signature should be.
  EXPECT_EQ(pak.load(tmp.name("b.bin"), nullptr, Long(prefixed.size()) + 1), PAK_LOAD_NOT_FOUND);
  EXPECT_EQ(pak.load(tmp.name("b.bin"), nullptr, 0), PAK_LOAD_NOT_PAK);
  EXPECT_EQ(pak.load(tmp.name("missing.pak")), PAK_LOAD_NOT_FOUND);
  ExpectEmpty(pak);
}

TEST(PakTest, WholeStreamCipherCountsFromTheArchiveStart) {
  Ko::Test::TempFolder tmp;
  Ko::Test::XorCipher cipher(0x33);
  for (int version = 0; version <= 4; ++version) {
    PakLayout layout;
    std::string plain = WritePak(SampleTree(), {version}, &layout);
    // The filler is added after enciphering, so the cipher position at the archive's first byte
    // must be 0 and not 37.
    std::string bytes = std::string(37, '-') + Ko::Tool::EncipherPak(plain, layout, cipher, version >= 3);
    std::ofstream(tmp.path("c.pak"), std::ios::binary | std::ios::trunc) << bytes;
    Pak pak;
    ASSERT_EQ(pak.load(tmp.name("c.pak"), &cipher, 37), PAK_LOAD_OK) << version;
    EXPECT_EQ(pak.perEntryCipher(), version >= 3);
    EXPECT_EQ(pak.cipher(), &cipher);
    // Counted from the archive's start, so the 37 bytes in front are not included, unlike in
    // dataStart.
    EXPECT_EQ(pak.cipherStart(), Int(layout.dataStart));
    EXPECT_EQ(Content(pak, pak.entry(2)), "hello") << version;
    EXPECT_EQ(Content(pak, pak.entry(1)), "top level") << version;
  }
}
}  // namespace
}  // namespace Ko
