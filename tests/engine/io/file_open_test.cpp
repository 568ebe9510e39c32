/*
 * Checks how a File opens content by name, by id or by archive entry. Archives are built in memory
 * with WritePak, enciphered for some tests, and then loaded from memory or from a temporary
 * folder. A stored entry is read through a window on the archive's source, while a compressed one,
 * or one that needs two ciphers, is first converted into a memory file. The fixture moves the
 * process into the temporary folder and empties the global archive set and the data path
 * afterwards, because plain names are resolved through all three.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/uid.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "engine/io/file_text.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak.h"
#include "engine/io/pak_set.h"
#include "engine/platform/os/files_posix.h"
#include "tools/lib/pak_writer.h"
#include "xor_cipher.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;
using Tool::PakEntry;
using Tool::PakLayout;
using Tool::WritePak;

// Reads from the current position to the end. A failed read gives "<short>", so the comparison in
// the caller fails with a visible reason.
std::string ReadRest(File &f) {
  std::string s(size_t(f.left()), '\0');
  if (!f.get(s.data(), Long(s.size()))) return "<short>";
  return s;
}

// The stream is a temporary, so the file is closed at the end of the statement and its content can
// be read back at once.
void WriteFile(const fs::path &p, const std::string &bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs of eight equal bytes let every codec shrink the text, and the letters shift by one or two
// in later stretches of 4096 bytes so that the blocks differ. Byte 4096 falls in run 512, which is
// letter 6, the space, raised by 1 to '!'.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char("tavern ale "[i / 8 % 11] + (i / 4096 % 3));  // runs of 8
  return s;
}

// Compares the entry's own name, not its path: "packed" is found although it lies in the folder d.
// It throws when there is no match, so a wrong name ends the test instead of yielding some other
// entry.
const PakFile &Named(const Pak &pak, const std::u16string &name) {
  for (Int i = 0; i < pak.entryCount(); ++i)
    if (pak.entry(i).name == name) return pak.entry(i);
  throw std::runtime_error("no such entry");
}

// Each test runs in a fresh current folder with the global set empty at its end.
class FileOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogFileName(String());
    // Remembered before the change below, since TearDown has no other way to find the earlier
    // folder.
    old_ = fs::current_path();
    fs::current_path(tmp_.root());
  }
  void TearDown() override {
    // The set and the data path are global, so anything left in them would answer lookups in the
    // next test.
    Paks.del();
    DataPath.clear();
    // The process leaves the temporary folder while it still exists: tmp_ is destroyed with the
    // fixture, after TearDown.
    fs::current_path(old_);
    SetLogFileName(u"log.txt");
  }
  // Writes an archive to disk and adds it to the global set.
  void mount(const std::string &file, const std::vector<PakEntry> &roots, int version = 4) {
    WriteFile(tmp_.path(file), WritePak(roots, {version}));
    // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
    // lookups.
    ASSERT_TRUE(Paks.addFile(tmp_.name(file)));
  }
  String at(const std::string &name) const { return tmp_.name(name); }

  Ko::Test::TempFolder tmp_;
  fs::path old_;
};

TEST_F(FileOpenTest, ArchivesComeBeforeTheDisk) {
  WriteFile(tmp_.path("Data/x.txt"), "disk x");
  WriteFile(tmp_.path("Data/y.txt"), "disk y");
  mount("one.pak", {PakEntry::Folder(u"Data", {PakEntry::File(u"x.txt", "archive x")})});
  File f;
  Bool converted = true;
  // The name differs from the entry in case and in the slash and must still match. converted
  // starts as true so that the call is seen to clear it.
  ASSERT_TRUE(f.read(u"data\\X.TXT", nullptr, &converted));
  EXPECT_FALSE(converted);
  EXPECT_EQ(f.pak, &Paks.sources()[0]->pak);
  EXPECT_EQ(ReadRest(f), "archive x");
  ASSERT_TRUE(f.read(u"Data/y.txt", nullptr, &converted));
  EXPECT_FALSE(converted);
  EXPECT_EQ(f.pak, nullptr);
  EXPECT_EQ(ReadRest(f), "disk y");
  // A failed open also drops the file that was open before, so the File does not go on delivering
  // "disk y".
  EXPECT_FALSE(f.read(u"Data/z.txt"));
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
}

TEST_F(FileOpenTest, RelativeNamesAreRetriedUnderTheDataPath) {
  WriteFile(tmp_.path("content/Assets/t.bin"), "under data path");
  // The name is tried as it stands first, then as content/Assets/t.bin. The name with a leading
  // slash further down is not relative and gets no second try.
  DataPath = at("content");
  File f;
  ASSERT_TRUE(f.read(u"Assets/t.bin"));
  EXPECT_TRUE(f.fromDataPath);
  EXPECT_EQ(ReadRest(f), "under data path");
  EXPECT_FALSE(f.read(u"/Assets/t.bin"));
}

TEST_F(FileOpenTest, RemovalEntriesNeverOpen) {
  WriteFile(tmp_.path("gone.txt"), "from disk");
  mount("r.pak", {PakEntry::Removal(u"gone.txt"), PakEntry::File(u"kept.txt", "kept")});
  ASSERT_NE(Paks.find(u"kept.txt"), nullptr);
  // The archive lists the removal entry, as Named shows below, but the set does not offer it in a
  // lookup.
  EXPECT_EQ(Paks.find(u"gone.txt"), nullptr);
  Pak &pak = *Paks.find(u"kept.txt")->pak;
  File f;
  ASSERT_TRUE(f.readEntry(Named(pak, u"kept.txt"), pak));
  // Refused even when the caller passes the entry directly, and the File that had kept.txt open
  // ends up closed.
  EXPECT_FALSE(f.readEntry(Named(pak, u"gone.txt"), pak));
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
  EXPECT_FALSE(f.readEntryRaw(Named(pak, u"gone.txt"), pak));
  // The set holds no entry for the name, so the disk answers.
  ASSERT_TRUE(f.read(u"gone.txt"));
  EXPECT_EQ(ReadRest(f), "from disk");
}

TEST_F(FileOpenTest, EntriesOfADiskArchiveShareOneHandle) {
  std::string big = Pattern(100000);
  PakLayout layout;
  WriteFile(tmp_.path("w.pak"), WritePak({PakEntry::File(u"small", "tiny"), PakEntry::File(u"big", big)}, {4}, &layout));
  Pak pak;
  ASSERT_EQ(pak.load(at("w.pak")), PAK_LOAD_OK);
  const PakFile &small = Named(pak, u"small");
  File f;
  ASSERT_TRUE(f.readEntry(small, pak));
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_READ);
  // The window starts at the entry's place in the archive, yet its size and positions count from
  // the entry's own first byte.
  EXPECT_EQ(f.offset(), pak.dataStart() + small.dataOffset);
  EXPECT_EQ(f.size(), 4);
  EXPECT_EQ(f.cipherOffset(), 0);
  EXPECT_EQ(f.bufSize(), 4);  // a small entry gets a small buffer
  EXPECT_EQ(ReadRest(f), "tiny");

  // With the file gone from the folder, only the open handle can still read it.
  fs::remove(tmp_.path("w.pak"));
  // The same File moves from one entry to another of the same archive and keeps its handle. A
  // fresh File has to open the path, which is gone, and so fails.
  ASSERT_TRUE(f.readEntry(Named(pak, u"big"), pak));
  EXPECT_EQ(f.size(), Long(big.size()));
  EXPECT_EQ(f.pos(), 0);
  EXPECT_EQ(ReadRest(f), big);
  ASSERT_TRUE(f.readEntry(small, pak));
  EXPECT_EQ(ReadRest(f), "tiny");
  File fresh;
  EXPECT_FALSE(fresh.readEntry(small, pak));
}

TEST_F(FileOpenTest, WindowsOfEncipheredArchives) {
  Ko::Test::XorCipher cipher(0x4C);
  for (int version : {2, 4}) {
    PakLayout layout;
    std::string plain = WritePak({PakEntry::File(u"first", "alpha"), PakEntry::File(u"second", "bravo charlie")}, {version}, &layout);
    WriteFile(tmp_.path("e.pak"), Ko::Tool::EncipherPak(plain, layout, cipher, version >= 3));
    Pak pak;
    ASSERT_EQ(pak.load(at("e.pak"), &cipher), PAK_LOAD_OK);
    const PakFile &second = Named(pak, u"second");
    File f;
    Bool converted = true;
    ASSERT_TRUE(f.readEntry(second, pak, nullptr, &converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ(f.kind(), FILE_KIND_DISK_READ);
    EXPECT_EQ(f.cipher(), &cipher);
    // From version 3 on the cipher restarts at 0 for each entry. In version 2 it runs through the
    // whole archive, so the offset is the entry's absolute position, the start of the data plus
    // the entry's own offset. A wrong start would decipher to other text.
    EXPECT_EQ(f.cipherOffset(), version >= 3 ? 0 : Int(layout.dataStart) + Int(second.dataOffset)) << version;
    EXPECT_EQ(ReadRest(f), "bravo charlie") << version;
  }
}

// The caller's cipher applies to the content from its first byte, after the archive's cipher.
TEST_F(FileOpenTest, CallerCipherOverTheArchiveCipher) {
  Ko::Test::XorCipher outer(0x33), inner(0x77);
  std::string text = "secret recipe: two eggs";
  std::string layered = text;
  // Enciphered from offset 0, since the reader applies the inner cipher from the content's first
  // byte and not from its place in the archive.
  inner.encrypt(layered.data(), text.data(), Long(text.size()), 0);
  for (int version : {2, 4}) {
    PakLayout layout;
    std::string plain = WritePak({PakEntry::File(u"pad", "xyz"), PakEntry::File(u"s", layered),
                                  PakEntry::File(u"z", std::string(2000, 'e'), CODEC_ZLIB)},
                                 {version}, &layout);
    WriteFile(tmp_.path("c.pak"), Ko::Tool::EncipherPak(plain, layout, outer, version >= 3));
    Pak pak;
    ASSERT_EQ(pak.load(at("c.pak"), &outer), PAK_LOAD_OK);
    File f;
    Bool converted = false;
    // A File holds one cipher. The archive's cipher is therefore removed while the entry is copied
    // into memory, and the inner one stays on the File to be applied while reading; that is why
    // converted is true.
    ASSERT_TRUE(f.readEntry(Named(pak, u"s"), pak, &inner, &converted));
    EXPECT_TRUE(converted);
    EXPECT_EQ(f.kind(), FILE_KIND_MEMORY);
    EXPECT_EQ(f.cipher(), &inner);
    EXPECT_EQ(f.cipherOffset(), 0);
    EXPECT_EQ(ReadRest(f), text) << version;
  }
  // Over an archive without a cipher the entry stays a window.
  PakLayout layout;
  WriteFile(tmp_.path("p.pak"), WritePak({PakEntry::File(u"pad", "xyz"), PakEntry::File(u"s", layered)}, {4}, &layout));
  Pak pak;
  ASSERT_EQ(pak.load(at("p.pak")), PAK_LOAD_OK);
  File f;
  Bool converted = true;
  // With no archive cipher to remove, the File's single cipher is free for the caller's, so no
  // copy is needed.
  ASSERT_TRUE(f.readEntry(Named(pak, u"s"), pak, &inner, &converted));
  EXPECT_FALSE(converted);
  EXPECT_EQ(f.kind(), FILE_KIND_DISK_READ);
  EXPECT_EQ(f.cipherOffset(), 0);
  EXPECT_EQ(ReadRest(f), text);
}

// memory selects whether the archive is loaded from a block or from a file on disk; enciphered
// adds a cipher over the finished archive, so the entry has to be deciphered before it is
// unpacked.
struct CodecCase {
  CompressionType codec;
  int version;
  bool memory;
  bool enciphered;
};

// Builds on the fixture above for its temporary folder and clean-up, and adds the codec case as a
// parameter.
class CompressedEntryTest : public FileOpenTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(CompressedEntryTest, OpensAsAMemoryFileOfTheFullSize) {
  const CodecCase c = GetParam();
  Ko::Test::XorCipher cipher(0x21);
  std::string text = Pattern(70000);  // past the codecs' single-block sizes
  PakLayout layout;
  std::string bytes = WritePak({PakEntry::Folder(u"d", {PakEntry::File(u"packed", text, c.codec)}), PakEntry::File(u"small", "abc", c.codec)},
                               {c.version}, &layout);
  if (c.enciphered) bytes = Ko::Tool::EncipherPak(bytes, layout, cipher, c.version >= 3);
  Cipher *with = c.enciphered ? &cipher : nullptr;
  Pak pak;
  if (c.memory) {
    ASSERT_EQ(pak.load(bytes.data(), Int(bytes.size()), with), PAK_LOAD_OK);
  } else {
    WriteFile(tmp_.path("z.pak"), bytes);
    ASSERT_EQ(pak.load(at("z.pak"), with), PAK_LOAD_OK);
  }
  const PakFile &packed = Named(pak, u"packed");
  EXPECT_EQ(packed.compression, c.codec);
  EXPECT_EQ(packed.fullSize, text.size());
  // Makes sure the codec really packed the text; an entry that had been stored would pass the
  // content check without testing any decoder.
  EXPECT_LT(packed.storedSize, text.size() / 2);
  File f;
  Bool converted = false;
  ASSERT_TRUE(f.readEntry(packed, pak, nullptr, &converted));
  EXPECT_TRUE(converted);
  EXPECT_EQ(f.kind(), FILE_KIND_MEMORY);
  EXPECT_EQ(f.size(), Long(text.size()));
  EXPECT_EQ(f.pos(), 0);
  // The memory file holds plain content, so no cipher may stay on it, or the text would be
  // deciphered a second time.
  EXPECT_EQ(f.cipher(), nullptr);
  EXPECT_EQ(ReadRest(f), text);
  // Tiny inputs are stored by the codec front end; they still open.
  ASSERT_TRUE(f.readEntry(Named(pak, u"small"), pak));
  EXPECT_EQ(ReadRest(f), "abc");
}

// Not every combination: each of the six codecs runs once on version 4 without a cipher, and the
// rest add ciphers and the versions 2 and 3. A new codec belongs in this list.
INSTANTIATE_TEST_SUITE_P(
    Codecs, CompressedEntryTest,
    ::testing::Values(CodecCase{CODEC_ZLIB, 4, true, false}, CodecCase{CODEC_LZMA, 4, false, false},
                      CodecCase{CODEC_SNAPPY, 4, true, false}, CodecCase{CODEC_RLE, 4, false, false},
                      CodecCase{CODEC_LZ4, 4, true, false}, CodecCase{CODEC_ZSTD, 4, false, false},
                      CodecCase{CODEC_ZLIB, 4, false, true}, CodecCase{CODEC_LZ4, 4, true, true},
                      CodecCase{CODEC_ZLIB, 3, false, false}, CodecCase{CODEC_ZSTD, 2, true, false},
                      CodecCase{CODEC_LZMA, 2, false, true}));

TEST_F(FileOpenTest, DamagedCompressedEntryFailsClosed) {
  PakLayout layout;
  std::string bytes = WritePak({PakEntry::File(u"packed", Pattern(5000), CODEC_ZLIB)}, {4}, &layout);
  // Overwrites the first 16 bytes of the packed data and nothing of the directory. Loading
  // therefore succeeds, and the damage shows only when the entry is opened.
  for (size_t i = layout.dataAt[0]; i < layout.dataAt[0] + 16; ++i) bytes[i] = char(0xFF);
  Pak pak;
  ASSERT_EQ(pak.load(bytes.data(), Int(bytes.size())), PAK_LOAD_OK);
  File f;
  Bool converted = true;
  // The decoder's failure must leave no half-filled memory file: converted is cleared and the File
  // is closed.
  EXPECT_FALSE(f.readEntry(pak.entry(0), pak, nullptr, &converted));
  EXPECT_FALSE(converted);
  EXPECT_EQ(f.kind(), FILE_KIND_NONE);
}

TEST_F(FileOpenTest, ReadingById) {
  UID in_set(9, 8, 7, 6), on_disk(1, 2, 3, 4);
  // An id is looked up by its text form, so the entry and the file on disk are simply named with
  // that text.
  mount("ids.pak", {PakEntry::File(in_set.toText()(), "asset from the set")});
  WriteFile(tmp_.path(Platform::ToUtf8(on_disk.toText()())), "asset from the disk");
  File f;
  ASSERT_TRUE(f.read(in_set));
  EXPECT_EQ(ReadRest(f), "asset from the set");
  ASSERT_TRUE(f.read(on_disk));
  EXPECT_EQ(ReadRest(f), "asset from the disk");
  EXPECT_FALSE(f.read(UID(5, 5, 5, 5)));
  // This call asks the given set alone. The file exists on disk under that name, but there is no
  // fallback to it.
  EXPECT_FALSE(f.readFromPaks(on_disk, Paks));
}

TEST_F(FileOpenTest, ArchivesInsideArchives) {
  std::string inner = WritePak({PakEntry::Folder(u"in", {PakEntry::File(u"leaf.txt", "inner leaf")})});
  mount("outer.pak", {PakEntry::File(u"pad", "padding"), PakEntry::File(u"inner.pak", inner),
                      PakEntry::File(u"packed.pak", inner + std::string(3000, '\0'), CODEC_ZLIB)});
  File f;
  // Stored: a window on the outer file.
  Pak stored;
  // The name is resolved through the global set, so the archive is read in place inside outer.pak;
  // that is why its path is the outer file's.
  ASSERT_EQ(stored.load(u"inner.pak"), PAK_LOAD_OK);
  EXPECT_EQ(stored.sourceKind(), FILE_KIND_DISK_READ);
  EXPECT_TRUE(Equal(stored.path(), at("outer.pak"), true));
  ASSERT_TRUE(f.readEntry(Named(stored, u"leaf.txt"), stored));
  EXPECT_EQ(ReadRest(f), "inner leaf");
  // Compressed: decoded into a block the inner archive keeps.
  Pak packed;
  Long needed = 0, size = 0;
  ASSERT_EQ(packed.load(u"packed.pak", nullptr, 0, &needed, &size), PAK_LOAD_OK);
  EXPECT_EQ(packed.sourceKind(), FILE_KIND_MEMORY);
  // The full decoded size, with the 3000 zero bytes behind the inner archive: bytes after its end
  // do not stop it from loading.
  EXPECT_EQ(size, Long(inner.size()) + 3000);
  // A block in memory has no file behind it, so there is no path to give.
  EXPECT_FALSE(packed.path().is());
  ASSERT_TRUE(f.readEntry(Named(packed, u"leaf.txt"), packed));
  EXPECT_EQ(ReadRest(f), "inner leaf");
  // The set takes it too, and a name inside it is found through the set.
  ASSERT_TRUE(Paks.addFile(u"packed.pak"));
  ASSERT_TRUE(f.read(u"in/leaf.txt"));
  EXPECT_EQ(ReadRest(f), "inner leaf");
}

TEST_F(FileOpenTest, TextFilesReadThroughTheSet) {
  UID id(3, 1, 4, 1);
  mount("t.pak", {PakEntry::Folder(u"Texts", {PakEntry::File(u"hello.txt", "\xEF\xBB\xBFGood evening\nsecond")}),
                  PakEntry::File(id.toText()(), "by id")});
  FileText text;
  ASSERT_TRUE(text.read(u"texts/HELLO.txt"));
  // The three bytes at the start of the entry mark the text as UTF-8. They are taken off, so the
  // first line begins with "Good".
  EXPECT_EQ(text.encoding(), ENCODING_UTF8);
  String8 line;
  text.getLine(line);
  EXPECT_STREQ(line(), "Good evening");
  // The same object is opened again without closing it, and its reading starts at the first line
  // of the new text.
  ASSERT_TRUE(text.read(id));
  text.getLine(line);
  EXPECT_STREQ(line(), "by id");
}
}  // namespace
}  // namespace Ko
