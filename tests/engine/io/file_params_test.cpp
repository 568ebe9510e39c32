/*
 * Decodes texts such as "a.txt?x=1?y" into a name and a list of params, compares both with
 * expected values, then encodes them back. A second test decodes twice into one object to show
 * that nothing of the first text stays behind.
 */
#include "engine/io/file_params.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Ko {
namespace {
// An empty String may hand out a null data(), which std::u16string must not be given, so an empty
// literal stands in for it.
std::u16string Units(const String &s) { return std::u16string(s.data() ? s.data() : u"", size_t(s.length())); }

TEST(FileParams, DecodeAndEncode) {
  using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
  const struct {
    const Char *text;
    std::u16string name;
    Pairs params;
    const Char *encoded;  // what encode gives back
  } cases[] = {
      {u"a.txt?x=1?y", u"a.txt", {{u"x", u"1"}, {u"y", u""}}, u"a.txt?x=1?y"},
      {u"a?k=b=c", u"a", {{u"k", u"b=c"}}, u"a?k=b=c"},
      {u"a??", u"a", {{u"", u""}, {u"", u""}}, u"a??"},
      {u"a?k=", u"a", {{u"k", u""}}, u"a?k"},
      {u"a?=v", u"a", {{u"", u"v"}}, u"a?=v"},
      {u"?x=1", u"", {{u"x", u"1"}}, u"?x=1"},
      {u"plain.txt", u"plain.txt", {}, u"plain.txt"},
      {u"", u"", {}, u""},
  };
  for (const auto &c : cases) {
    FileParams fp(c.text);
    EXPECT_EQ(Units(fp.name), c.name) << std::string(c.name.begin(), c.name.end());
    Pairs got;
    for (const TextParam &p : fp.params) got.emplace_back(Units(p.name), Units(p.value));
    EXPECT_EQ(got, c.params);
    // Not always the input text: "a?k=" comes back as "a?k", since an empty value is written
    // without its '='.
    EXPECT_EQ(Units(fp.encode()), std::u16string(c.encoded));
  }
}

TEST(FileParams, DecodeReplacesEverything) {
  FileParams fp(u"first?a=1?b=2?c");
  fp.decode(u"second?z=9");
  EXPECT_EQ(Units(fp.name), u"second");
  ASSERT_EQ(fp.params.count(), 1);
  EXPECT_EQ(Units(fp.params[0].name), u"z");
  EXPECT_EQ(Units(fp.params[0].value), u"9");
  fp.params.New() = TextParam(u"k", u"v w");
  EXPECT_EQ(Units(fp.encode()), u"second?z=9?k=v w");
}
}  // namespace
}  // namespace Ko
