/*
 * Covers FileText in both directions: byte sequences are read as characters or lines, and
 * characters are written to disk and compared byte by byte. On reading, the mark at the start
 * picks the encoding unless the caller gives one; on writing, the chosen encoding decides on the
 * mark and the bytes. ReadAll and Units turn a byte vector into 16-bit text for the reading
 * checks, while WriteDisk and ReadDisk go around FileText. A writer is closed with del before its
 * file is looked at, as text may still be buffered.
 */
#include "engine/io/file_text.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace Ko {
namespace {
namespace fs = std::filesystem;

using Bytes = std::vector<Byte>;

using Test::TempFolder;

void WriteDisk(const fs::path &p, const Bytes &b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

Bytes ReadDisk(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every character up to the end of the data.
std::u16string ReadAll(FileText &t) {
  std::u16string s;
  while (!t.end()) s += t.getChar();
  return s;
}

// An encoding of -1 leaves the choice to the mark; a listed encoding overrides it.
std::u16string Units(const Bytes &b, Int encoding) {
  FileText t;
  t.readMem(b.data(), Int(b.size()), encoding);
  return ReadAll(t);
}

const std::u16string kGrin = u"\U0001F600";  // beyond 16 bits: a surrogate pair

// Reading

TEST(FileText, MarkDetection) {
  struct Case {
    Bytes bytes;
    TextEncoding encoding;
    std::u16string text;
  };
  // Only FF FE and EF BB BF in full count as marks; without one the bytes are ANSI, and FE FF is
  // read as two characters.
  const Case cases[] = {
      {{}, ENCODING_ANSI, u""},
      {{0x41}, ENCODING_ANSI, u"A"},
      {{0xFF, 0xFE}, ENCODING_UTF16, u""},
      {{0xFF, 0xFE, 0x41, 0x00, 0xE9, 0x00}, ENCODING_UTF16, u"A\u00e9"},
      {{0xEF, 0xBB, 0xBF, 0x41}, ENCODING_UTF8, u"A"},
      {{0xEF, 0xBB, 0xBF}, ENCODING_UTF8, u""},
      // Not a mark: the text starts at its first byte.
      {{0xEF, 0xBB, 0x41}, ENCODING_ANSI, u"\u00ef\u00bb" u"A"},
      {{0xEF, 0xBB}, ENCODING_ANSI, u"\u00ef\u00bb"},
      {{0xFE, 0xFF, 0x41}, ENCODING_ANSI, u"\u00fe\u00ff" u"A"},
  };
  for (const Case &c : cases) {
    FileText t;
    t.readMem(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_EQ(t.encoding(), c.encoding) << c.bytes.size();
    EXPECT_TRUE(t.ok());
    EXPECT_EQ(ReadAll(t), c.text);
    EXPECT_TRUE(t.ok());
    // Past the end every read gives 0.
    EXPECT_EQ(t.getChar(), 0);
    EXPECT_EQ(t.getChar(), 0);
  }
}

TEST(FileText, GivenEncodingOverridesTheMarkButTheMarkIsSkipped) {
  const Bytes utf8 = {0xEF, 0xBB, 0xBF, 0xC3, 0xA9};
  FileText t;
  t.readMem(utf8.data(), Int(utf8.size()), ENCODING_ANSI);
  EXPECT_EQ(t.encoding(), ENCODING_ANSI);
  // The three mark bytes are gone, but C3 A9 is now two ANSI characters instead of one.
  EXPECT_EQ(ReadAll(t), u"\u00c3\u00a9");
  t.readMem(utf8.data(), Int(utf8.size()), 9);  // not an encoding: the detected one stays
  EXPECT_EQ(t.encoding(), ENCODING_UTF8);
  const Bytes plain = {0xC3, 0xA9};
  t.readMem(plain.data(), 2, ENCODING_UTF8_NO_MARK);
  EXPECT_EQ(ReadAll(t), u"\u00e9");
}

TEST(FileText, FileHoldingOnlyAUtf16MarkHasNoCharacters) {
  TempFolder tmp;
  WriteDisk(tmp.path("mark.txt"), {0xFF, 0xFE});
  FileText t;
  ASSERT_TRUE(t.read(tmp.name("mark.txt")));
  EXPECT_EQ(t.encoding(), ENCODING_UTF16);
  EXPECT_TRUE(t.end());
  EXPECT_EQ(t.getChar(), 0);
  String8 line("x");
  t.getLine(line);
  EXPECT_EQ(line.length(), 0);

  WriteDisk(tmp.path("one.txt"), {0xFF});
  ASSERT_TRUE(t.read(tmp.name("one.txt")));
  EXPECT_EQ(t.encoding(), ENCODING_ANSI);
  EXPECT_EQ(t.getChar(), 0x00FF);
  EXPECT_FALSE(t.read(tmp.name("missing.txt")));
}

TEST(FileText, Utf8Sequences) {
  struct Case {
    Bytes bytes;
    std::u16string text;
  };
  // Numbers behind the odd rows: C3 29 is 3 * 64 + 0x29 = 0xE9, E2 82 with a zero third byte is
  // 0x2000 + 2 * 64 = 0x2080, and F4 90 80 80 would be 0x110000, which gives one '?' for all four
  // bytes.
  const Case cases[] = {
      {{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, u"A\u00e9\u20ac"},
      // A 4-byte sequence becomes its surrogate pair.
      {{0xF0, 0x9F, 0x98, 0x80, 0x41}, kGrin + u"A"},
      {{0xF4, 0x8F, 0xBF, 0xBF}, u"\U0010FFFF"},
      // Surrogates written one by one as 3-byte sequences read back as the same pair.
      {{0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, kGrin},
      // Beyond the last character of the code space.
      {{0xF4, 0x90, 0x80, 0x80, 0x41}, u"?A"},
      // A following byte gives its low six bits whatever its top bits are.
      {{0xC3, 0x29}, u"\u00e9"},
      // Cut off at the end: the missing bytes count as zero.
      {{0xE2, 0x82}, u"\u2080"},
  };
  for (const Case &c : cases) EXPECT_EQ(Units(c.bytes, ENCODING_UTF8_NO_MARK), c.text) << c.bytes.size();

  // The second half of a pair still counts when the bytes are used up.
  const Bytes grin = {0xF0, 0x9F, 0x98, 0x80};
  FileText t;
  t.readMem(grin.data(), 4, ENCODING_UTF8);
  EXPECT_EQ(t.getChar(), 0xD83D);
  // One 4-byte sequence makes two reads: 0x1F600 - 0x10000 = 0xF600 splits into 0xD800 + 0x3D and
  // 0xDC00 + 0x200. The second unit is still to come here, so end() must not look at the bytes
  // alone.
  EXPECT_FALSE(t.end());
  EXPECT_EQ(t.getChar(), 0xDE00);
  EXPECT_TRUE(t.end());
}

// 0x80 and 0x9F map to U+20AC and U+0178, while 0x81, which has no character there, keeps its
// value as U+0081.
TEST(FileText, AnsiIsWindows1252ByteByByte) {
  // 0x81 0x40 would be one character in a double-byte code page; here each byte is its own.
  EXPECT_EQ(Units({0x80, 0xE9, 0x41, 0x81, 0x40, 0x9F}, ENCODING_ANSI), u"\u20ac\u00e9" u"A\u0081@\u0178");
}

TEST(FileText, Utf16OddByteAtTheEnd) {
  FileText t;
  const Bytes b = {0xFF, 0xFE, 0x41, 0x00, 0x42};
  t.readMem(b.data(), Int(b.size()));
  EXPECT_EQ(t.getChar(), u'A');
  EXPECT_EQ(t.getChar(), u'B');  // the missing byte reads as 0
  EXPECT_TRUE(t.end());
}

TEST(FileText, GetLine) {
  const std::string text = "  \tab\r\n\tx \x01y\t z\n\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\nlast";
  Bytes b(text.begin(), text.end());
  FileText t;
  t.readMem(b.data(), Int(b.size()), ENCODING_UTF8_NO_MARK);
  // Lines lose leading spaces and tabs, the carriage return and the control character 0x01, while
  // the tab after the y stays. In the fourth line the 8-bit result holds E9 and 80 for e acute and
  // the euro sign, and one '?' for each half of the pair.
  const std::string expected[] = {"ab", "x y\t z", "", "\xE9\x80??", "last"};
  String8 line;
  for (const std::string &e : expected) {
    t.getLine(line);
    EXPECT_EQ(std::string(line(), size_t(line.length())), e);
  }
  EXPECT_TRUE(t.end());
  t.getLine(line);
  EXPECT_EQ(line.length(), 0);

  const Bytes wide = {0xFF, 0xFE, ' ', 0, 'h', 0, 'i', 0, '\r', 0, '\n', 0, 'x', 0};
  t.readMem(wide.data(), Int(wide.size()));
  t.getLine(line);
  EXPECT_EQ(std::string(line()), "hi");
  t.getLine(line);
  EXPECT_EQ(std::string(line()), "x");
}

// Writing

struct XorCipher : Cipher {
  void encrypt(void *dest, const void *src, Long size, Int offset) override { run(dest, src, size, offset); }
  void decrypt(void *dest, const void *src, Long size, Int offset) override { run(dest, src, size, offset); }
  static void run(void *dest, const void *src, Long size, Int offset) {
    for (Long i = 0; i < size; ++i)
      static_cast<Byte *>(dest)[i] = Byte(static_cast<const Byte *>(src)[i] ^ Byte(0x5A + offset + i));
  }
};

TEST(FileText, WritesEachEncoding) {
  // A, e acute, euro sign, a character beyond 16 bits, then the same through the 8-bit writer.
  const String text(u"A\u00e9\u20ac\U0001F600");
  struct Case {
    TextEncoding encoding;
    Bytes bytes;
  };
  // A pair is written unit by unit: each half becomes its own 3-byte UTF-8 sequence, ED A0 BD and
  // ED B8 80, and its own '?' in ANSI.
  const Case cases[] = {
      {ENCODING_ANSI, {'A', 0xE9, 0x80, '?', '?', 'A', 0xE9, '\n'}},
      {ENCODING_UTF16,
       {0xFF, 0xFE, 'A', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 'A', 0, 0xE9, 0, '\n', 0}},
      {ENCODING_UTF8,
       {0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 'A', 0xC3, 0xA9, '\n'}},
      {ENCODING_UTF8_NO_MARK,
       {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 'A', 0xC3, 0xA9, '\n'}},
  };
  TempFolder tmp;
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.encoding));
    for (Bool by_char : {false, true}) {
      FileText t;
      ASSERT_TRUE(t.write(tmp.name("out.txt"), c.encoding));
      EXPECT_EQ(t.encoding(), c.encoding);
      if (by_char) {
        for (Int i = 0; i < text.length(); ++i) t.putChar(text[i]);
      } else {
        t.putText(text);
      }
      // The 8-bit 0xE9 is a character and not a raw byte: UTF-8 files get C3 A9 for it.
      t.putChar(Char8('A')).putChar(Char8(0xE9)).endLine();
      EXPECT_TRUE(t.ok());
      t.del();
      EXPECT_EQ(ReadDisk(tmp.path("out.txt")), c.bytes);
    }
    // What was written reads back, the pair included (ANSI has no character for it).
    std::u16string expected =
        c.encoding == ENCODING_ANSI ? u"A\u00e9\u20ac??A\u00e9\n" : u"A\u00e9\u20ac" + kGrin + u"A\u00e9\n";
    // Bytes without a mark would be taken for ANSI, so UTF-8 without a mark has to be named; the
    // others are detected.
    EXPECT_EQ(Units(c.bytes, c.encoding == ENCODING_UTF8_NO_MARK ? ENCODING_UTF8_NO_MARK : -1), expected);
  }
}

TEST(FileText, Utf8WritesE9AsC3A9) {
  TempFolder tmp;
  FileText t;
  ASSERT_TRUE(t.write(tmp.name("e.txt"), ENCODING_UTF8_NO_MARK));
  t.putChar(Char(0x00E9));
  t.del();
  EXPECT_EQ(ReadDisk(tmp.path("e.txt")), (Bytes{0xC3, 0xA9}));
}

TEST(FileText, LongUtf8TextCrossesTheBufferWhole) {
  // 3 bytes a unit, so the encoding buffer fills and is written several times mid-text.
  std::u16string s(70001, u'\u20ac');
  // The one-byte units shift the 3-byte sequences against the buffer: 'b' starts at text offset 1
  // + 21844 * 3 = 65533, or 65536 in the file behind the mark.
  s[0] = u'a';
  s[21845] = u'b';
  s.back() = u'z';
  TempFolder tmp;
  FileText t;
  ASSERT_TRUE(t.write(tmp.name("long.txt"), ENCODING_UTF8));
  t.putText(String(s.c_str()));
  EXPECT_TRUE(t.ok());
  t.del();
  // 3 bytes of mark and 3 a unit, less 2 for each of the three ASCII units: 210000.
  EXPECT_EQ(ReadDisk(tmp.path("long.txt")).size(), 3 + 70001 * 3 - 6);
  ASSERT_TRUE(t.read(tmp.name("long.txt")));
  EXPECT_EQ(ReadAll(t), s);
}

TEST(FileText, Indentation) {
  struct Case {
    TextEncoding encoding;
    Byte indent;
    Bytes bytes;
  };
  const Case cases[] = {
      {ENCODING_UTF8_NO_MARK, 1, {'\t', '\t', 'a', '\n', 'b', '\n'}},
      {ENCODING_UTF8_NO_MARK, 2, {' ', ' ', ' ', ' ', ' ', ' ', 'a', '\n', 'b', '\n'}},
      {ENCODING_UTF8_NO_MARK, 0, {'a', '\n', 'b', '\n'}},
      {ENCODING_UTF16, 1, {0xFF, 0xFE, '\t', 0, '\t', 0, 'a', 0, '\n', 0, 'b', 0, '\n', 0}},
  };
  TempFolder tmp;
  for (const Case &c : cases) {
    FileText t;
    ASSERT_TRUE(t.write(tmp.name("i.txt"), c.encoding));
    EXPECT_EQ(t.indent, 1);  // every open starts with tabs at depth 0
    EXPECT_EQ(t.depth, 0);
    // Set after the open, which resets both. At depth 2 an indent of 1 gives two tabs, 2 gives six
    // spaces and 0 gives nothing; UTF-16 writes each tab as a full unit.
    t.indent = c.indent;
    t.depth = 2;
    t.putLine(String(u"a"));
    t.depth = 0;
    t.putLine(String(u"b"));
    t.del();
    EXPECT_EQ(ReadDisk(tmp.path("i.txt")), c.bytes) << int(c.indent);
  }
}

TEST(FileText, AppendKeepsTheFilesOwnEncoding) {
  TempFolder tmp;
  struct Case {
    Bytes existing;     // empty: no file
    TextEncoding given;
    Bytes expected;     // after appending U+00E9
  };
  // A file that already has bytes decides by its mark, and the given encoding is ignored: "xy" has
  // none, so it is ANSI and gets E9 alone. With no file or an empty one the given encoding and its
  // mark are used.
  const Case cases[] = {
      {{0xEF, 0xBB, 0xBF, 'x'}, ENCODING_UTF16, {0xEF, 0xBB, 0xBF, 'x', 0xC3, 0xA9}},
      {{0xFF, 0xFE, 'x', 0}, ENCODING_UTF8, {0xFF, 0xFE, 'x', 0, 0xE9, 0}},
      {{'x', 'y'}, ENCODING_UTF8, {'x', 'y', 0xE9}},
      {{0xFF}, ENCODING_UTF16, {0xFF, 0xE9}},  // one byte: ANSI
      {{}, ENCODING_UTF8, {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}},
      {{}, ENCODING_UTF16, {0xFF, 0xFE, 0xE9, 0}},
      {{}, ENCODING_UTF8_NO_MARK, {0xC3, 0xA9}},
  };
  Int n = 0;
  for (const Case &c : cases) {
    std::string name = "a" + std::to_string(n++) + ".txt";
    if (!c.existing.empty()) WriteDisk(tmp.path(name), c.existing);
    FileText t;
    ASSERT_TRUE(t.append(tmp.name(name), c.given));
    t.putText(String(u"\u00e9"));
    EXPECT_TRUE(t.ok());
    t.del();
    EXPECT_EQ(ReadDisk(tmp.path(name)), c.expected) << name;
  }
  // An empty existing file takes the given encoding and its mark.
  WriteDisk(tmp.path("empty.txt"), {});
  FileText t;
  ASSERT_TRUE(t.append(tmp.name("empty.txt"), ENCODING_UTF8));
  EXPECT_EQ(t.encoding(), ENCODING_UTF8);
  t.del();
  EXPECT_EQ(ReadDisk(tmp.path("empty.txt")), (Bytes{0xEF, 0xBB, 0xBF}));
}

TEST(FileText, FailedOpensAndReset) {
  TempFolder tmp;
  FileText t;
  ASSERT_TRUE(t.write(tmp.name("w.txt"), ENCODING_UTF16));
  t.depth = 3;
  t.indent = 0;
  EXPECT_FALSE(t.write(tmp.name("no/such/folder.txt")));
  // A failed open does not keep the state of the UTF-16 file before it: encoding, depth and indent
  // are back at their start values.
  EXPECT_EQ(t.encoding(), ENCODING_ANSI);
  EXPECT_EQ(t.depth, 0);
  EXPECT_EQ(t.indent, 1);
  EXPECT_FALSE(t.append(String()));
  EXPECT_FALSE(t.read(String()));
  EXPECT_EQ(t.file().kind(), FILE_KIND_NONE);
}

TEST(FileText, CipherCoversTheMarkAndText) {
  TempFolder tmp;
  XorCipher cipher;
  FileText t;
  ASSERT_TRUE(t.write(tmp.name("c.txt"), ENCODING_UTF8, &cipher));
  t.putText(String(u"\u00e9t\u00e9"));
  t.del();
  Bytes stored = ReadDisk(tmp.path("c.txt"));
  ASSERT_EQ(stored.size(), 8u);
  // The mark is enciphered too: 0xEF ^ 0x5A = 0xB5. The read must therefore decipher before it
  // looks for a mark.
  EXPECT_NE(stored[0], 0xEF);
  ASSERT_TRUE(t.read(tmp.name("c.txt"), &cipher));
  EXPECT_EQ(t.encoding(), ENCODING_UTF8);
  EXPECT_EQ(ReadAll(t), u"\u00e9t\u00e9");
}

TEST(FileText, ReadsAnIdByItsTextForm) {
  TempFolder tmp;
  UID id(1, 2, 3, 4);
  WriteDisk(tmp.path(std::string(String8(id.toText())())), {0xFF, 0xFE, 'k', 0});
  // read(id) looks for the id's text form as a relative name, so the working directory moves to
  // the temporary folder. It is shared by the process; results are kept in variables and checked
  // once it is restored.
  fs::path previous = fs::current_path();
  fs::current_path(tmp.path(""));
  FileText t;
  Bool opened = t.read(id);
  Char c = t.getChar();
  Bool missing = t.read(UID(5, 6, 7, 8));
  fs::current_path(previous);
  EXPECT_TRUE(opened);
  EXPECT_EQ(c, u'k');
  EXPECT_FALSE(missing);
}

}  // namespace
}  // namespace Ko
