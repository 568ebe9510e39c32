/*
 * Checks that an image reference survives a save and load, how it takes another version or a wrong
 * closing tag, and which image it resolves to. Records are written to a Stream, rewound and read
 * back, or put together by hand where the layout itself is the subject. The lookup test registers
 * images with ImageFiles, whose asked list collects the names requested, so a path that was
 * refused can be told from one that was tried and not found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../content/content_test_support.h"
#include "../script/script_test_support.h"
#include "game/base/image_get.h"
#include "support/utf8_text.h"

namespace {
using ContentTest::Stream;

using Ko::Test::Text;

TEST(ImageGet, NewSetAndStoredRecord) {
  ImageGet icon;
  EXPECT_TRUE(icon.extraFlag);
  EXPECT_FALSE(icon.imageId.valid());
  icon.name = u"icon.flat";
  icon.extraText = u"extra";
  icon.imagePath = u"Gui/flat";
  icon.extraFlag = false;
  icon.set(Ko::UID(1, 2, 3, 0x80000000u), u"room, \u0141");
  EXPECT_EQ(Text(icon.name), "icon.flat");
  EXPECT_EQ(Text(icon.imagePath), "Gui/flat");

  Stream s;
  ASSERT_TRUE(icon.save(s.f));
  ImageGet back;
  ASSERT_TRUE(back.load(s.rewind()));
  // Nothing may be left over: load has to consume exactly what save wrote, or whatever follows the
  // record in a larger file would be read from the wrong place.
  EXPECT_EQ(s.f.left(), 0);
  EXPECT_EQ(Text(back.name), "icon.flat");
  EXPECT_EQ(Text(back.extraText), "extra");
  EXPECT_TRUE(back.imageId == Ko::UID(1, 2, 3, 0x80000000u));
  EXPECT_EQ(Text(back.imagePath), "Gui/flat");
  EXPECT_FALSE(back.extraFlag);
  EXPECT_TRUE(back.tags == icon.tags);
}

TEST(ImageGet, OtherVersionsAndWrongTags) {
  ScriptTest::LogCapture log;
  Stream other;
  // A version 1 record here is just the number and the tag. It loads as a success, no field is
  // touched, and the tag matches although it is in small letters.
  other.i32(1).str("imageget");
  ImageGet a;
  a.name = u"kept";
  EXPECT_TRUE(a.load(other.rewind()));
  EXPECT_EQ(Text(a.name), "kept");

  Stream wrong;
  // A full version 0 record with only the closing tag wrong. The fields are filled before the tag
  // is checked, so the load returns false and yet name has already become "n".
  wrong.i32(0).str("n").str("").f32(0).f32(0).f32(0).f32(0).str("").u8(1).str("").str("Image");
  EXPECT_FALSE(a.load(wrong.rewind()));
  EXPECT_EQ(Text(a.name), "n");
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: ImageGet"), 1);
}

TEST(ImageGet, ImageByIdThenByPathInsideTheData) {
  ContentTest::ImageFiles files;
  const Ko::UID present(5, 6, 7, 8), missing(9, 9, 9, 9);
  files.add(present);
  files.add("Gui/flat");

  ImageGet icon;
  icon.imageId = present;
  icon.imagePath = u"Gui/flat";
  Ko::CacheRef<Ko::Image> byId = icon.image();
  ASSERT_TRUE(byId.is());
  EXPECT_TRUE(byId.id() == present);

  // With an id that finds no image the path is tried next. The different pointer proves that the
  // second image came from there.
  icon.imageId = missing;
  Ko::CacheRef<Ko::Image> byPath = icon.image();
  EXPECT_TRUE(byPath.is());
  EXPECT_FALSE(byPath.get() == byId.get());

  // Names that would leave the data folders are never looked up.
  for (const char16_t *path : {u"../Gui/flat", u"Gui/../../flat", u"Gui\\..\\flat", u"/Gui/flat", u"\\Gui",
                               u"C:Gui/flat", u"Gui/\u0001flat", u""}) {
    icon.imagePath = path;
    // Cleared for each path, so the count below sees only this path's requests. Counting names
    // with "flat" leaves out any request made for the missing id.
    files.asked.clear();
    EXPECT_FALSE(icon.image().is()) << Text(path);
    EXPECT_EQ(std::count_if(files.asked.begin(), files.asked.end(),
                            [](const std::string &n) { return n.find("flat") != std::string::npos; }),
              0)
        << Text(path);
  }
  icon.imagePath = u"Gui/..flat";  // a name that only begins with dots stays inside
  files.asked.clear();
  EXPECT_FALSE(icon.image().is());
  EXPECT_FALSE(files.asked.empty());
}
}  // namespace
