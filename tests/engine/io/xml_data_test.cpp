#include "engine/io/xml_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/filesystem.h"
#include "engine/io/text_data.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;
using Test::TempFolder;

std::u16string Units(const String &s) { return std::u16string(s.data() ? s.data() : u"", size_t(s.length())); }
std::string Narrow(const std::u16string &s) { return std::string(s.begin(), s.end()); }

Bool Parse(XmlData &data, const std::string &utf8) {
  FileText f;
  f.readMem(utf8.data(), Int(utf8.size()), ENCODING_UTF8_NO_MARK);
  return data.load(f);
}

std::string Write(const XmlData &data, Bool params_in_lines = false, Bool *ok = nullptr) {
  FileText f;
  WriteTextMem(f, ENCODING_UTF8_NO_MARK);
  Bool saved = data.save(f, params_in_lines);
  if (ok) *ok = saved;
  File &file = f.file();
  std::string bytes(size_t(file.size()), '\0');
  file.pos(0);
  file.get(bytes.data(), Long(bytes.size()));
  return bytes;
}

std::string ReadDisk(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Element by element, attributes and words included.
::testing::AssertionResult Same(const Memc<XmlNode> &a, const Memc<XmlNode> &b, const std::string &path = "") {
  if (a.count() != b.count()) return ::testing::AssertionFailure() << path << ": " << a.count() << " vs " << b.count();
  for (Int i = 0; i < a.count(); ++i) {
    const XmlNode &x = a[i], &y = b[i];
    std::string at = path + "/" + Narrow(Units(x.name));
    if (Units(x.name) != Units(y.name)) return ::testing::AssertionFailure() << at << ": names differ";
    if (x.params.count() != y.params.count()) return ::testing::AssertionFailure() << at << ": param counts differ";
    for (Int p = 0; p < x.params.count(); ++p)
      if (Units(x.params[p].name) != Units(y.params[p].name) || Units(x.params[p].value) != Units(y.params[p].value))
        return ::testing::AssertionFailure() << at << ": param " << p << " differs";
    if (x.data.count() != y.data.count()) return ::testing::AssertionFailure() << at << ": word counts differ";
    for (Int w = 0; w < x.data.count(); ++w)
      if (Units(x.data[w]) != Units(y.data[w])) return ::testing::AssertionFailure() << at << ": word " << w << " differs";
    auto r = Same(x.nodes, y.nodes, at);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

std::string Nested(Int levels) {
  std::string text;
  for (Int i = 0; i < levels; ++i) text += "<e>";
  text += "x";
  for (Int i = 0; i < levels; ++i) text += "</e>";
  return text;
}

// Reading

TEST(XmlDataRead, WordsAttributesAndEntities) {
  XmlData data;
  ASSERT_TRUE(Parse(data,
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n"
                    "<r k=\"x &amp; y\" n='&#65; \"q\"' flag ns:a-b.c = \"1\">a  b\t\r\n&lt;c&gt;</r>"));
  ASSERT_EQ(data.nodes.count(), 1);
  const XmlNode &r = data.nodes[0];
  EXPECT_EQ(Units(r.name), u"r");
  ASSERT_EQ(r.data.count(), 3);
  EXPECT_EQ(Units(r.data[0]), u"a");
  EXPECT_EQ(Units(r.data[1]), u"b");
  EXPECT_EQ(Units(r.data[2]), u"<c>");
  ASSERT_EQ(r.params.count(), 4);
  EXPECT_EQ(Units(r.params[0].value), u"x & y");
  EXPECT_EQ(Units(r.params[1].value), u"&#65; \"q\"");  // numeric references stay as text
  EXPECT_EQ(Units(r.params[2].name), u"flag");
  EXPECT_EQ(Units(r.params[2].value), u"");
  EXPECT_EQ(Units(r.params[3].name), u"ns:a-b.c");
  EXPECT_EQ(Units(r.params[3].value), u"1");

  // Written back with one space between the words.
  EXPECT_EQ(Write(data), "<r k=\"x &amp; y\" n=\"&amp;#65; &quot;q&quot;\" flag=\"\" ns:a-b.c=\"1\">a b &lt;c&gt;</r>\n");
}

TEST(XmlDataRead, CommentsInstructionsAndClosingTags) {
  XmlData data;
  // The single '-' before '>' does not end the comment; the closing names are not compared.
  ASSERT_TRUE(Parse(data,
                    "<!-- a -> b --->\n<a>x<!-- <b>not</b> -->y<?pi ?>\n<b>in b</a>z</b> <!---->"
                    "<c\n/> <!ENTITY e 'v'>"));
  ASSERT_EQ(data.nodes.count(), 2);
  const XmlNode &a = data.nodes[0];
  EXPECT_EQ(Units(a.name), u"a");
  ASSERT_EQ(a.data.count(), 3);
  EXPECT_EQ(Units(a.data[0]), u"x");
  EXPECT_EQ(Units(a.data[1]), u"y");
  EXPECT_EQ(Units(a.data[2]), u"z");
  ASSERT_EQ(a.nodes.count(), 1);
  EXPECT_EQ(Units(a.nodes[0].name), u"b");
  ASSERT_EQ(a.nodes[0].data.count(), 2);
  EXPECT_EQ(Units(data.nodes[1].name), u"c");
}

TEST(XmlDataRead, FourByteUtf8KeepsItsSurrogatePair) {
  XmlData data;
  ASSERT_TRUE(Parse(data, "<t v=\"\xF0\x9F\x98\x80\">\xF0\x9F\x98\x80</t>"));
  EXPECT_EQ(Units(data.nodes[0].params[0].value), u"\U0001F600");
  EXPECT_EQ(Units(data.nodes[0].data[0]), u"\U0001F600");
}

TEST(XmlDataRead, MalformedDocumentsFailAndKeepEarlierElements) {
  const struct {
    std::string text;
    Int kept;
  } cases[] = {
      {"x", 0},
      {"<a", 1},
      {"<a>", 1},
      {"<a>word", 1},           // the end of the data right after a word
      {"<a></a", 1},
      {"<a b=c/>", 1},          // values are quoted
      {"<a b=\"x/>", 1},
      {"<a/x>", 1},
      {"<a #/>", 1},
      {"<a/> <b/> x", 2},
      {"<!-- never closed", 0},
      {"<!-- never -> closed >", 0},
      {"<!DOCTYPE", 0},
      {"<?pi", 0},
      {"<a><?pi", 1},
      {"<a><!-- x", 1},
      {"<", 1},
  };
  for (const auto &c : cases) {
    XmlData data;
    EXPECT_FALSE(Parse(data, c.text)) << c.text;
    EXPECT_EQ(data.nodes.count(), c.kept) << c.text;
  }
  XmlData data;
  EXPECT_TRUE(Parse(data, ""));
  EXPECT_TRUE(Parse(data, " \r\n\t"));
  EXPECT_EQ(data.nodes.count(), 0);
}

TEST(XmlDataRead, NestingIsLimited) {
  XmlData data;
  EXPECT_TRUE(Parse(data, Nested(XmlDataMaxDepth)));
  EXPECT_FALSE(Parse(data, Nested(XmlDataMaxDepth + 1)));
  EXPECT_FALSE(Parse(data, Nested(300)));
  EXPECT_FALSE(Parse(data, Nested(200000)));
  EXPECT_EQ(data.nodes.count(), 1);
}

// Writing

XmlData Sample() {
  XmlData data;
  XmlNode &root = data.nodes.New();
  root.name = u"Language";
  root.params.New() = XmlParam(u"name", u"Fish & \"Chips\" <'x'>");
  root.params.New() = XmlParam(u"id", u"9");
  XmlNode &text = root.nodes.New();
  text.name = u"Text";
  text.data.New() = u"a<b";
  text.data.New() = u"\"quoted\"&";
  text.data.New() = u"\u00e9\u0436";
  XmlNode &empty = root.nodes.New();
  empty.name = u"Empty";
  empty.params.New() = XmlParam(u"k", u"");
  XmlNode &deep = root.nodes.New();
  deep.name = u"Deep";
  deep.data.New() = u"before";
  deep.nodes.New().name = u"Leaf";
  return data;
}

TEST(XmlDataWrite, Layout) {
  EXPECT_EQ(Write(Sample()),
            "<Language name=\"Fish &amp; &quot;Chips&quot; &lt;'x'&gt;\" id=\"9\">\n"
            "\t<Text>a&lt;b \"quoted\"&amp; \xC3\xA9\xD0\xB6</Text>\n"
            "\t<Empty k=\"\"/>\n"
            "\t<Deep>before\n"
            "\t\t<Leaf/>\n"
            "\t</Deep>\n"
            "</Language>\n");
  EXPECT_EQ(Write(Sample(), true),
            "<Language\n"
            "\tname=\"Fish &amp; &quot;Chips&quot; &lt;'x'&gt;\"\n"
            "\tid=\"9\"\n"
            ">\n"
            "\t<Text>a&lt;b \"quoted\"&amp; \xC3\xA9\xD0\xB6</Text>\n"
            "\t<Empty\n"
            "\t\tk=\"\"\n"
            "\t/>\n"
            "\t<Deep>before\n"
            "\t\t<Leaf/>\n"
            "\t</Deep>\n"
            "</Language>\n");
}

TEST(XmlDataWrite, RoundTripsInBothParamForms) {
  XmlData data = Sample();
  // Nameless elements are read too; the empty one must not come out as a closing tag.
  XmlNode &nameless = data.nodes.New();
  nameless.nodes.New().data.New() = u"x";
  nameless.nodes.New();
  EXPECT_EQ(Write(data).substr(Write(Sample()).size()), "<>\n\t<>x</>\n\t< />\n</>\n");
  for (Bool in_lines : {false, true}) {
    XmlData back;
    ASSERT_TRUE(Parse(back, Write(data, in_lines))) << in_lines;
    EXPECT_TRUE(Same(back.nodes, data.nodes)) << in_lines;
  }
}

TEST(XmlDataWrite, DeepTreeIsRefused) {
  for (Int levels : {XmlDataMaxDepth, XmlDataMaxDepth + 1, 300}) {
    XmlData data;
    XmlNode *node = &data.nodes.New();
    node->name = u"e";
    for (Int i = 1; i < levels; ++i) {
      node = &node->nodes.New();
      node->name = u"e";
    }
    Bool ok = false;
    std::string text = Write(data, false, &ok);
    EXPECT_EQ(ok, levels <= XmlDataMaxDepth) << levels;
    if (ok) {
      XmlData back;
      EXPECT_TRUE(Parse(back, text));
      EXPECT_TRUE(Same(back.nodes, data.nodes));
    }
  }
}

// Files

TEST(XmlDataFile, SaveAndLoad) {
  TempFolder tmp;
  String name = tmp.name("lang.xml");
  XmlData data = Sample();
  ASSERT_TRUE(data.save(name));
  std::string disk = ReadDisk(tmp.path("lang.xml"));
  EXPECT_EQ(disk.substr(0, 13), "\xEF\xBB\xBF<Language ");  // a mark, no declaration
  EXPECT_FALSE(fs::exists(tmp.path("lang.xml@new")));
  XmlData back;
  ASSERT_TRUE(back.load(name));
  EXPECT_TRUE(Same(back.nodes, data.nodes));

  ASSERT_TRUE(data.save(name, false, ENCODING_UTF16));
  EXPECT_EQ(ReadDisk(tmp.path("lang.xml")).substr(0, 4), std::string("\xFF\xFE<\0", 4));
  ASSERT_TRUE(back.load(name));
  EXPECT_TRUE(Same(back.nodes, data.nodes));

  FailNextFileOp(FILE_FAULT_FLUSH);
  XmlData other;
  other.nodes.New().name = u"other";
  EXPECT_FALSE(other.save(name));
  ASSERT_TRUE(back.load(name));
  EXPECT_TRUE(Same(back.nodes, data.nodes));

  EXPECT_FALSE(back.load(tmp.name("missing.xml")));
  EXPECT_EQ(back.nodes.count(), 0);
}

TEST(XmlDataFind, CaseIgnoredNthAndGet) {
  XmlData data;
  ASSERT_TRUE(Parse(data, "<Root><Item a='1'/><other/><ITEM a='2'/></Root>"));
  XmlNode *root = data.findNode(u"root");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->findNode(u"item", 1), nullptr);
  EXPECT_EQ(Units(root->findNode(u"item", 1)->params[0].value), u"2");
  EXPECT_EQ(root->findNode(u"item", 2), nullptr);
  EXPECT_EQ(data.findNode(u"item"), nullptr);
  EXPECT_EQ(&root->getNode(u"OTHER"), &root->nodes[1]);
  root->getNode(u"added");
  root->getNode(u"Added");
  EXPECT_EQ(root->nodes.count(), 4);
  data.getNode(u"second");
  EXPECT_EQ(data.nodes.count(), 2);
}
}  // namespace
}  // namespace Ko
