// Skins: the "GSKN" reader of both versions with its section versions, the button records by
// style, the default skin of the manager, and the tooltip box.
#include "engine/gui/gui_skin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
// Writes the fixture out as skin file bytes and reads them back from memory. The byte array is
// declared before the file, so it outlives the file that reads from it.
Bool Load(GuiSkin &skin, const SkinFixture &s) {
  AssetBytes b = SkinFile(s);
  File f(b.data(), Int(b.size()));
  return skin.load(f, nullptr);
}

TEST(GuiSkins, BothVersionsRead) {
  GuiSkin skin;
  SkinFixture s;
  ASSERT_TRUE(Load(skin, s));
  EXPECT_EQ(skin.button.normalColor, s.buttonNormal);
  EXPECT_EQ(skin.button.textSize, 0.7f);
  EXPECT_EQ(skin.window.buttonOffset, s.windowOffset);
  EXPECT_EQ(skin.textline.colors[1], s.textLine[1]);
  EXPECT_EQ(skin.textline.factor, 0.6f);
  EXPECT_EQ(skin.menu.size1, 0.05f);
  EXPECT_EQ(skin.property.button.textSize, 0.7f);

  // Version 0: the property section and the window's button offsets keep their defaults.
  s.version = 0, s.menuVersion = 0, s.textLineVersion = 0;
  // The same skin is loaded again, so values of the first file must not linger: the property
  // button's text size goes from the stored 0.7 to the default 0.85.
  ASSERT_TRUE(Load(skin, s));
  EXPECT_EQ(skin.property.button.textSize, 0.85f);
  EXPECT_EQ(skin.window.buttonOffset, Vec2(0, 0));
  EXPECT_EQ(skin.menu.size0, 0.03f);
  EXPECT_EQ(skin.menu.size1, 0.043f);
  // Three colours A, B, C of an old text line become A, A, B, B, C.
  const Color *t = skin.textline.colors;
  EXPECT_EQ(t[0], s.textLine[0]);
  EXPECT_EQ(t[1], s.textLine[0]);
  EXPECT_EQ(t[2], s.textLine[1]);
  EXPECT_EQ(t[3], s.textLine[1]);
  EXPECT_EQ(t[4], s.textLine[2]);
  EXPECT_EQ(skin.textline.factor, 0.8f);
}

TEST(GuiSkins, AnUnknownSectionVersionResetsTheSkin) {
  GuiSkin skin;
  SkinFixture s;
  s.checkBoxVersion = 1;  // only 0 exists
  EXPECT_FALSE(Load(skin, s));
  EXPECT_EQ(skin.button.normalColor, Color(255, 255, 255, 255));
  EXPECT_EQ(skin.window.buttonOffset, Vec2(0, 0));
  AssetBytes b = SkinFile(SkinFixture());
  // A good file cut five bytes short must fail as well, although the sections before the cut are
  // intact, and the button colour must then be white.
  b.resize(b.size() - 5);
  File f(b.data(), Int(b.size()));
  EXPECT_FALSE(skin.load(f, nullptr));
  EXPECT_EQ(skin.button.normalColor, Color(255, 255, 255, 255));
}

TEST(GuiSkins, ButtonStylesPickTheirRecords) {
  GuiSkin skin;
  // Comparing addresses proves that the reference leads to the record inside this skin and not to
  // a copy. Style 25 lands on the plain button just as 0 does.
  EXPECT_EQ(&skin.buttonOf(25), &skin.button);
  EXPECT_EQ(&skin.buttonOf(0), &skin.button);
  EXPECT_EQ(&skin.buttonOf(1), &skin.combobox.button);
  EXPECT_EQ(&skin.buttonOf(2), &skin.list.column);
  EXPECT_EQ(&skin.buttonOf(9), &skin.tabs.buttons[1]);
  EXPECT_EQ(&skin.buttonOf(18), &skin.textline.button);
  EXPECT_EQ(&skin.buttonOf(21), &skin.window.buttons[2]);
}

class SkinOnNullDisplay : public NullDrawing {
 protected:
  void TearDown() override {
    // The GUI is released while the null display is still up. The default skin id is put back
    // because GUI is shared, and the id set by one test would otherwise reach the next.
    GUI.del();
    GUI.defaultSkinId = UID();
    NullDrawing::TearDown();
  }
};

TEST_F(SkinOnNullDisplay, AMissingDefaultSkinEndsTheProgram) {
  GUI.defaultSkinId = UID(0x11111111, 0x22222222, 0x33333333, 0x44444444);
  String name = GUI.defaultSkinId.toText();
  std::string quoted = "Can't load Gui Skin \"";
  for (Int i = 0; i < name.length(); ++i) {
    char c = char(name[i]);
    // The expected message is matched as a regular expression, so each character that is not a
    // letter or digit gets a backslash. The cast to Byte matters because isalnum is undefined for
    // negative values.
    if (!std::isalnum(Byte(c))) quoted += '\\';
    quoted += c;
  }
  quoted += "\"";
  // The death test runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(GUI.create(), ::testing::ExitedWithCode(255), quoted);
}

TEST_F(SkinOnNullDisplay, TooltipsStayOnTheScreen) {
  Image texture;
  FontFixture fx;
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  fx.height = 10;
  fx.images = {&texture};
  Glyph g;
  g.character = u'a';
  // Advance and font height are both 10, so at a text size of 0.1 each letter is 0.1 wide and
  // "aaa" is 0.3.
  g.advance = 10;
  fx.glyphs = {g};
  AssetBytes b = FontFile(fx, 6);
  File f(b.data(), Int(b.size()));
  Font font;
  ASSERT_TRUE(font.load(f));
  TextStyle style;
  *reinterpret_cast<Font **>(&style.font) = &font;
  style.size = Vec2(0.1f, 0.1f);
  style.spacing = 0;
  const Flt margin = 0.01f;
  // Room below and right: the box hangs from the pointer.
  Rect r = GuiTooltipRect(style, margin, Vec2(0, 0), u"aaa", false);
  EXPECT_NEAR(r.max.y, margin, 1e-6f);
  EXPECT_NEAR(r.min.x, -margin, 1e-6f);
  // At the bottom edge it goes above the pointer.
  Vec2 low(0, -D.half.y + 0.02f);
  r = GuiTooltipRect(style, margin, low, u"aaa", true);
  EXPECT_NEAR(r.min.y, low.y + margin, 1e-6f);
  // At the right edge it moves left.
  r = GuiTooltipRect(style, margin, Vec2(D.half.x - 0.05f, 0), u"aaa", false);
  EXPECT_NEAR(r.max.x, D.half.x, 1e-6f);
  // The box is moved, not squeezed: 0.3 of text plus 0.01 on both sides stays 0.32 wide, though
  // the pointer is just 0.05 from the edge.
  EXPECT_NEAR(r.max.x - r.min.x, 0.3f + 2 * margin, 1e-5f);
  *reinterpret_cast<Font **>(&style.font) = nullptr;
}
}  // namespace
}  // namespace Ko::Test

namespace Ko::Test {
namespace {
TEST_F(SkinOnNullDisplay, TheKeyboardHighlightOutlinesInTheSkinsColour) {
  GuiSkin skin;
  null->resetCalls();
  GUI.keyboardHighlightFunc(Rect(0, 0, 0.2f, 0.1f), &skin);
  EXPECT_EQ(null->calls("draw"), 1);
  EXPECT_EQ(null->lastDraw().count, 5);
  skin.keyboardHighlightColor.a = 0;
  GUI.keyboardHighlightFunc(Rect(0, 0, 0.2f, 0.1f), &skin);
  GUI.keyboardHighlightFunc(Rect(0, 0, 0.2f, 0.1f), nullptr);
  // The count still includes the first call, so 1 means that neither the transparent colour nor
  // the null skin drew anything.
  EXPECT_EQ(null->calls("draw"), 1);
}
}  // namespace
}  // namespace Ko::Test
