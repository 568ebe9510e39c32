#include "engine/io/text_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/filesystem.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
namespace fs = std::filesystem;
using Test::TempFolder;

// A tree written compactly in the tests.
struct T {
  std::u16string name, value;
  std::vector<T> nodes;

  T(std::u16string name, std::u16string value = u"", std::vector<T> nodes = {})
      : name(std::move(name)), value(std::move(value)), nodes(std::move(nodes)) {}
};

String Str(const std::u16string &s) {
  String out;
  out.appendRaw(s.data(), Int(s.size()));
  return out;
}
std::u16string Units(const String &s) { return std::u16string(s.data() ? s.data() : u"", size_t(s.length())); }

void Build(Memc<TextNode> &out, const std::vector<T> &in) {
  for (const T &t : in) {
    TextNode &node = out.New();
    node.name = Str(t.name);
    node.value = Str(t.value);
    Build(node.nodes, t.nodes);
  }
}
TextData Tree(const std::vector<T> &in) {
  TextData data;
  Build(data.nodes, in);
  return data;
}

// Exact comparison, embedded zeros included; the path names the first difference.
::testing::AssertionResult Same(const Memc<TextNode> &a, const Memc<TextNode> &b, const std::string &path = "") {
  if (a.count() != b.count())
    return ::testing::AssertionFailure() << path << ": " << a.count() << " nodes vs " << b.count();
  for (Int i = 0; i < a.count(); ++i) {
    std::string at = path + "/" + std::to_string(i);
    if (Units(a[i].name) != Units(b[i].name)) return ::testing::AssertionFailure() << at << ": names differ";
    if (Units(a[i].value) != Units(b[i].value)) return ::testing::AssertionFailure() << at << ": values differ";
    auto r = Same(a[i].nodes, b[i].nodes, at);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// Reads UTF-16 text, so any unit can be fed in.
Bool Parse(TextData &data, const std::u16string &text) {
  std::vector<Byte> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(Byte(c & 0xFF));
    bytes.push_back(Byte(c >> 8));
  }
  FileText f;
  f.readMem(bytes.data(), Int(bytes.size()));
  return data.load(f);
}

std::u16string Write(const TextData &data, Byte indent = 1, Bool *ok = nullptr) {
  FileText f;
  WriteTextMem(f, ENCODING_UTF16);
  f.indent = indent;
  Bool saved = data.save(f);
  if (ok) *ok = saved;
  File &file = f.file();
  std::vector<Byte> bytes = FileBytes(file);
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | bytes[i + 1] << 8);
  return text;
}

std::string ReadDisk(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// levels objects (a={a={...x}}) or lists (a=[[...x]]) inside each other.
std::u16string Nested(Int levels, char16_t open, char16_t close) {
  std::u16string text = open == '{' ? std::u16string() : std::u16string(u"a=");
  for (Int i = 0; i < levels; ++i) text += open == '{' ? std::u16string(u"a={") : std::u16string(u"[");
  return text + u"x" + std::u16string(size_t(levels), close);
}

// Reading

TEST(TextDataRead, NamesValuesAndQuotedTokens) {
  TextData data;
  ASSERT_TRUE(Parse(data, u"a=1\nb=`x y`\nc"));
  EXPECT_TRUE(Same(data.nodes, Tree({{u"a", u"1"}, {u"b", u"x y"}, {u"c", u""}}).nodes));
}

TEST(TextDataRead, AcceptedTexts) {
  const struct {
    std::u16string text;
    std::vector<T> tree;
  } cases[] = {
      {u"", {}},
      {u" \t\r\n\u00a0\u3000", {}},
      {u"a=1 b", {{u"a", u"1"}, {u"b", u""}}},
      {u"a=1b", {{u"a", u"1b"}}},
      {u"a =\r\n\r\n  -1.5e-3\r\n", {{u"a", u"-1.5e-3"}}},
      {u"a={b=1}c=2", {{u"a", u"", {{u"b", u"1"}}}, {u"c", u"2"}}},
      {u"a=`x`b=<G!!>c", {{u"a", u"x"}, {u"b", u"A"}, {u"c", u""}}},
      {u"`my key`=`` <G!!>=v", {{u"my key", u""}, {u"A", u"v"}}},
      {u"a=`~0~`~n~t~~\tq\r\nz`", {{u"a", std::u16string(u"\0`\n\t~\tq\nz", 9)}}},
      {u"a=<0B^@!>", {{u"a", u"\r\n"}}},
      {u"a=<?G!!!!>", {{u"a", std::u16string(u"\0\0A\0", 4)}}},
      {u"a=<!}v0X$}=!!$!!>", {{u"a", u"\uffff\uffff\u0001\u0002\u0003"}}},
      {u"a=<G!!!>", {{u"a", std::u16string(u"A\0", 2)}}},  // a group of 4 digits: two units
      {u"a=<>", {{u"a", u""}}},
      {u"l=[1 `` [2 3] {k=v}]", {{u"l", u"", {{u"", u"1"}, {u"", u""}, {u"", u"", {{u"", u"2"}, {u"", u"3"}}},
                                                {u"", u"", {{u"k", u"v"}}}}}}},
      {u"e={} f=[]", {{u"e", u""}, {u"f", u""}}},
      {u"\u00e9t\u00e9=\u0436", {{u"\u00e9t\u00e9", u"\u0436"}}},  // letters are plain characters
  };
  for (const auto &c : cases) {
    TextData data;
    EXPECT_TRUE(Parse(data, c.text)) << std::string(c.text.begin(), c.text.end());
    EXPECT_TRUE(Same(data.nodes, Tree(c.tree).nodes)) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextDataRead, MalformedTextsFailAndKeepEarlierNodes) {
  const struct {
    std::u16string text;
    Int kept;  // top-level nodes that stay
  } cases[] = {
      {u"}", 0},
      {u"=", 0},
      {u"a=1 = b", 1},
      {u"a=1 b=2 ]", 2},
      {u"a=`x~xy`", 1},         // unknown escape
      {u"a=`abc", 1},           // no closing backquote
      {u"a=`a\u0001b`", 1},     // control character in quotes
      {u"a=<G!", 1},            // no '>'
      {u"a=<G?!>", 1},          // '?' inside a group
      {u"a=<G\u00e9>", 1},      // not a digit
      {u"a={b=1", 1},
      {u"a={b=1 =}", 1},
      {u"a={[1]}", 1},          // a list is no named node
      {u"a=[1 2", 1},
      {u"a=[1 = 2]", 1},
      {u"a=1 #", 1},
      {u"a=}", 1},              // a missing value leaves the '}' at the top level
      {std::u16string(u"a=1\0b=2", 7), 1},  // a stored U+0000 is not the end of the text
  };
  for (const auto &c : cases) {
    TextData data;
    EXPECT_FALSE(Parse(data, c.text)) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(data.nodes.count(), c.kept) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextDataRead, DamagedUtf8AtTheEndFails) {
  const Byte bytes[] = {'a', '=', 0xC3};  // a cut two-byte sequence
  FileText f;
  f.readMem(bytes, sizeof(bytes), ENCODING_UTF8_NO_MARK);
  TextData data;
  EXPECT_FALSE(data.load(f));
}

TEST(TextDataRead, NestingIsLimited) {
  for (char16_t open : {u'{', u'['}) {
    char16_t close = open == '{' ? u'}' : u']';
    TextData data;
    EXPECT_TRUE(Parse(data, Nested(TextDataMaxDepth, open, close))) << char(open);
    EXPECT_FALSE(Parse(data, Nested(TextDataMaxDepth + 1, open, close))) << char(open);
    EXPECT_FALSE(Parse(data, Nested(300, open, close))) << char(open);
    // Far deeper than any stack would take by recursion.
    EXPECT_FALSE(Parse(data, Nested(200000, open, close))) << char(open);
  }
}

// Writing

TEST(TextDataWrite, TokenForms) {
  const struct {
    std::u16string value, written;
  } cases[] = {
      {u"-1.5e-3", u"-1.5e-3"},
      {u"1+1", u"`1+1`"},
      {u"x y", u"`x y`"},
      {u"a`b~c\nd\te", u"`a~`b~~c~nd\te`"},
      {u"\u00e9\u0436_9", u"\u00e9\u0436_9"},
      {u"\u00a0\u2026\u00a9", u"`\u00a0\u2026\u00a9`"},  // space, sign and special flags
      {u"\u20ac", u"<b|@>"},                   // no flag at all
      {u"\r\n", u"<0B^@!>"},
      {u"A\u0001", u"<H*[!!>"},
      {std::u16string(u"\0", 1), u"<!!!>"},
      {std::u16string(u"\0\0A\0", 4), u"<?G!!!!>"},
      {u"\U0001F600", u"<P-Q6M>"},  // a surrogate pair has no flags: binary
  };
  for (const auto &c : cases) {
    TextData data = Tree({{u"v", c.value}});
    std::u16string out = Write(data);
    EXPECT_EQ(out, u"v=" + c.written + u"\n") << std::string(c.value.begin(), c.value.end());
    TextData back;
    ASSERT_TRUE(Parse(back, out));
    EXPECT_TRUE(Same(back.nodes, data.nodes));
  }
}

TEST(TextDataWrite, Layout) {
  const struct {
    std::vector<T> tree;
    std::u16string text;
  } cases[] = {
      {{{u"a", u""}, {u"", u"1"}, {u"b c", u""}}, u"a\n``=1\n`b c`\n"},
      {{{u"l", u"", {{u"", u"1"}, {u"", u"2"}, {u"", u"3"}}}}, u"l=[1 2 3]\n"},
      {{{u"l", u"", {{u"", u"1"}, {u"", u""}}}}, u"l=[1 ``]\n"},
      {{{u"o", u"ignored", {{u"a", u"1"}, {u"b", u"", {{u"c", u"2"}}}}}}, u"o=\n{\n\ta=1\n\tb=\n\t{\n\t\tc=2\n\t}\n}\n"},
      {{{u"l", u"", {{u"", u"1"}, {u"", u"", {{u"", u"2"}, {u"", u"3"}}}, {u"", u"", {{u"k", u"v"}}}, {u"", u"4"}}}},
       u"l=\n[\n\t1\n\t[2 3]\n\t{\n\t\tk=v\n\t}\n\t4\n]\n"},
      {{{u"l", u"", {{u"", u"", {{u"", u"", {{u"", u"1"}}}}}}}}, u"l=\n[\n\t[\n\t\t[1]\n\t]\n]\n"},
  };
  for (const auto &c : cases) EXPECT_EQ(Write(Tree(c.tree)), c.text);
}

TEST(TextDataWrite, IndentationModes) {
  TextData data = Tree({{u"o", u"", {{u"a", u"1"}}}});
  EXPECT_EQ(Write(data, 0), u"o=\n{\na=1\n}\n");
  EXPECT_EQ(Write(data, 1), u"o=\n{\n\ta=1\n}\n");
  EXPECT_EQ(Write(data, 2), u"o=\n{\n   a=1\n}\n");
}

TEST(TextDataWrite, EveryNodeFormRoundTrips) {
  TextData data = Tree({
      {u"name", u""},
      {u"plain", u"Value_1.5-x"},
      {u"quoted", u"with space, `ticks` and ~tilde~\n\ttab"},
      {u"binary", std::u16string(u"\r\0\x7f\x1b\U0001F600\xdc00", 7)},
      {u"", u"empty name"},
      {std::u16string(u"\0", 1), u"binary name"},
      {u"object", u"", {{u"a", u"1"}, {u"", u"unnamed child"}, {u"inner", u"", {{u"b", u"2"}, {u"c", u""}}}}},
      {u"list", u"", {{u"", u"1"}, {u"", u""}, {u"", u"two words"}, {u"", u"<\x01>"}}},
      {u"deep", u"", {{u"", u"", {{u"", u"", {{u"", u"x"}}}}}, {u"", u"leaf"}, {u"", u"", {{u"k", u"v"}}},
                      {u"", u"", {{u"", u"1"}, {u"", u"2"}}}, {u"", u"after"}}},
      {u"lists", u"", {{u"", u"", {{u"", u"a"}}}, {u"", u"", {{u"", u"b"}}}}},
      {u"objects", u"", {{u"", u"", {{u"x", u"1"}}}, {u"", u"", {{u"y", u"2"}}}}},
  });
  for (Byte indent : {Byte(0), Byte(1), Byte(3)}) {
    TextData back;
    ASSERT_TRUE(Parse(back, Write(data, indent))) << int(indent);
    EXPECT_TRUE(Same(back.nodes, data.nodes)) << int(indent);
  }
}

TEST(TextDataWrite, DeepTreeIsRefused) {
  for (Int levels : {TextDataMaxDepth, TextDataMaxDepth + 1, 300}) {
    TextData data;
    TextNode *node = &data.nodes.New();
    node->name = u"a";
    for (Int i = 0; i < levels; ++i) {
      node = &node->nodes.New();
      node->name = u"a";
    }
    node->value = u"x";
    Bool ok = false;
    std::u16string text = Write(data, 1, &ok);
    EXPECT_EQ(ok, levels <= TextDataMaxDepth) << levels;
    if (ok) {
      TextData back;
      EXPECT_TRUE(Parse(back, text));
      EXPECT_TRUE(Same(back.nodes, data.nodes));
    }
  }
}

// Files

TEST(TextDataFile, SaveAndLoadThroughTheSafeSave) {
  TempFolder tmp;
  String name = tmp.name("Settings.txt");
  TextData data = Tree({{u"Volume", u"0.5"}, {u"Name", u"\u00e9 \u0436"}, {u"Keys", u"", {{u"", u"1"}, {u"", u"2"}}}});
  ASSERT_TRUE(data.save(name));
  EXPECT_EQ(ReadDisk(tmp.path("Settings.txt")), "\xEF\xBB\xBFVolume=0.5\nName=`\xC3\xA9 \xD0\xB6`\nKeys=[1 2]\n");
  EXPECT_FALSE(fs::exists(tmp.path("Settings.txt@new")));

  TextData back;
  ASSERT_TRUE(back.load(name));
  EXPECT_TRUE(Same(back.nodes, data.nodes));

  // Without a mark the text reads back as ANSI, so only these two keep the letter.
  for (TextEncoding e : {ENCODING_ANSI, ENCODING_UTF16}) {
    TextData plain = Tree({{u"a", u"\u00e9"}});
    ASSERT_TRUE(plain.save(name, e));
    ASSERT_TRUE(back.load(name)) << int(e);
    EXPECT_TRUE(Same(back.nodes, plain.nodes)) << int(e);
  }
}

TEST(TextDataFile, FailuresKeepTheOldFile) {
  TempFolder tmp;
  String name = tmp.name("t.txt");
  ASSERT_TRUE(Tree({{u"old", u"1"}}).save(name));
  std::string before = ReadDisk(tmp.path("t.txt"));

  FailNextFileOp(FILE_FAULT_REPLACE);
  EXPECT_FALSE(Tree({{u"new", u"2"}}).save(name));
  EXPECT_EQ(ReadDisk(tmp.path("t.txt")), before);

  // A tree the reader could not take back is never written.
  TextData deep;
  TextNode *node = &deep.nodes.New();
  for (Int i = 0; i < 300; ++i) node = &node->nodes.New();
  EXPECT_FALSE(deep.save(name));
  EXPECT_EQ(ReadDisk(tmp.path("t.txt")), before);
  EXPECT_FALSE(fs::exists(tmp.path("t.txt@new")));

  TextData data = Tree({{u"x", u"1"}});
  EXPECT_FALSE(data.load(tmp.name("missing.txt")));
  EXPECT_EQ(data.nodes.count(), 0);
}

TEST(TextDataFind, CaseIgnoredNthAndGet) {
  TextData data = Tree({{u"Key", u"1"}, {u"other", u""}, {u"KEY", u"2", {{u"Sub", u"3"}}}});
  ASSERT_NE(data.findNode(u"key"), nullptr);
  EXPECT_EQ(Units(data.findNode(u"key")->value), u"1");
  ASSERT_NE(data.findNode(u"key", 1), nullptr);
  EXPECT_EQ(Units(data.findNode(u"key", 1)->value), u"2");
  EXPECT_EQ(data.findNode(u"key", 2), nullptr);
  EXPECT_EQ(data.findNode(u"key", -1), nullptr);
  EXPECT_EQ(data.findNode(u"missing"), nullptr);
  EXPECT_EQ(Units(data.findNode(u"key", 1)->findNode(u"SUB")->value), u"3");

  EXPECT_EQ(&data.getNode(u"OTHER"), &data.nodes[1]);
  TextNode &added = data.getNode(u"new");
  EXPECT_EQ(data.nodes.count(), 4);
  EXPECT_EQ(Units(added.name), u"new");
  EXPECT_FALSE(added.value.is());
  data.getNode(u"New");
  EXPECT_EQ(data.nodes.count(), 4);
  data.nodes[0].getNode(u"child").value = u"c";
  EXPECT_EQ(Units(data.nodes[0].findNode(u"CHILD")->value), u"c");
}
}  // namespace
}  // namespace Ko
