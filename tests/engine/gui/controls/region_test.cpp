// Regions and text boxes fed whole frames of input as the message procedure feeds the devices:
// their bars follow the content, the wheel finds a bar, and the text box edits, selects and
// pages within its maximum length.
#include <gtest/gtest.h>

#include "engine/app/input_devices.h"
#include "engine/core/path.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/gui_skin.h"
#include "engine/platform/sdl/clipboard_sdl.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/cell_font.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::RegionTests {
namespace {
// USB HID usages.
enum : Int { HID_V = 25, HID_SPACE = 44, HID_PAGE_DOWN = 78, HID_LCTRL = 224, HID_LSHIFT = 225 };

Int Calls = 0;
void CountCall(void *) { ++Calls; }

// Characters 0.1 wide on lines 0.1 high.
Bool LoadStyle(TextStyle &style, const String &name, void *user) {
  Ko::Test::LoadCellStyle(style, name, user);
  style.size = Vec2(0.1f, 0.1f);
  return true;
}
Bool LoadSkin(GuiSkin &skin, const String &, void *) {
  skin.textline.textStyle = u"cells";
  skin.text.textStyle = u"cells";
  return true;
}

class Regions : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Calls = 0;
    PanelImages.setLoadUser([](PanelImage &, const String &, void *) { return true; }, nullptr);
    Fonts.setLoadUser(Ko::Test::LoadCellFont, nullptr);
    TextStyles.setLoadUser(LoadStyle, nullptr);
    GuiSkins.setLoadUser(LoadSkin, nullptr);
    GUI.defaultSkin = u"skin";
  }
  void TearDown() override {
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
  }
};

TEST_F(Regions, BarsAppearOnlyForContentPastTheView) {
  const Rect area(-0.5f, -0.5f, 0.5f, 0.5f);
  Region r;
  r.create(area);
  desktop().add(r);
  Button wide, low;
  wide.create().rect(Rect(0, -0.5f, 1, 0));  // exactly as wide as the view
  r.add(wide);
  EXPECT_FALSE(r.area.horizontal.visible);
  EXPECT_FALSE(r.area.vertical.visible);
  EXPECT_FALSE(r.area.corner.visible);
  EXPECT_TRUE(SameRect(r.client, area));
  EXPECT_FALSE(r.scrolling());

  // The widest child moving inward shrinks the content.
  wide.rect(Rect(0, -0.5f, 0.9f, 0));
  EXPECT_FLOAT_EQ(r.area.horizontal.total, 0.9f);

  // A child reaching 0.01 below the bottom brings the vertical bar; the client narrows by its size.
  low.create().rect(Rect(0, -1.01f, 0.2f, -0.9f));
  r.add(low);
  EXPECT_TRUE(r.area.vertical.visible);
  EXPECT_FALSE(r.area.horizontal.visible);
  EXPECT_FLOAT_EQ(r.client.max.x, 0.45f);
  EXPECT_FLOAT_EQ(r.client.min.y, -0.5f);
  EXPECT_FLOAT_EQ(r.area.vertical.page, 1);
  EXPECT_TRUE(r.scrolling());
  EXPECT_EQ(GuiInputServices.region(&low), &r);

  // Wider than the view: the horizontal bar takes its room unless it is turned off.
  wide.rect(Rect(0, -0.5f, 3, 0));
  EXPECT_TRUE(r.area.horizontal.visible);
  EXPECT_TRUE(r.area.corner.visible);
  EXPECT_FLOAT_EQ(r.client.min.y, -0.45f);
  r.setNoHorizontalBar(true);
  EXPECT_FALSE(r.area.horizontal.visible);
  EXPECT_FALSE(r.area.corner.visible);
  EXPECT_FLOAT_EQ(r.client.min.y, -0.5f);

  // Taking the deep child out drops the vertical bar again.
  r.removeChild(low);
  EXPECT_FALSE(r.area.vertical.visible);
  EXPECT_TRUE(SameRect(r.client, area));
}

TEST_F(Regions, CtrlWheelPassesARegionByButNotATextBox) {
  Region r;
  r.create(Rect(-1, 0, 0, 0.5f));
  desktop().add(r);
  Button deep;
  deep.create().rect(Rect(0, -2, 0.2f, -1.9f));
  r.add(deep);
  TextBox t;
  t.create(Rect(0.2f, 0, 0.7f, 0.2f), u"a\nb\nc\nd");
  desktop().add(t);
  ASSERT_TRUE(t.area.vertical.visible);

  struct Case {
    Vec2 at;
    Bool ctrl;
    GuiObj *wheel;
  } cases[] = {
      {Vec2(-0.8f, 0.3f), false, &r.area.vertical},
      {Vec2(-0.8f, 0.3f), true, &desktop()},
      {Vec2(0.3f, 0.1f), false, &t.area.vertical},
      {Vec2(0.3f, 0.1f), true, &t.area.vertical},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << " ctrl " << c.ctrl);
    key(HID_LCTRL, c.ctrl);
    pointAt(c.at);
    frame();
    EXPECT_EQ(GUI.wheelObject, c.wheel);
  }
  key(HID_LCTRL, false);
}

TEST_F(Regions, TouchesScrollThroughTheRegionsLinks) {
  Region r;
  r.create(Rect(-1, -0.5f, 0, 0.5f));
  desktop().add(r);
  Button deep;
  deep.create().rect(Rect(0, -3, 0.2f, -2.9f));
  r.add(deep);
  const GuiInputLink &links = GuiInputServices;
  ASSERT_EQ(links.region(&deep), &r);
  EXPECT_EQ(links.part(&r, &deep), REGION_CONTENT);
  EXPECT_EQ(links.part(&r, &r), REGION_VIEW);
  EXPECT_EQ(links.part(&r, &r.area.vertical), REGION_SCROLL_Y);
  EXPECT_EQ(links.part(&r, &r.area.vertical.button[0]), REGION_SCROLL_Y);
  EXPECT_EQ(links.part(&r, &r.area.horizontal.button[2]), REGION_SCROLL_X);

  // A drag moves the bar at once; a flick keeps it gliding towards a target further on.
  links.scroll(&r, 1, 0.25f);
  EXPECT_FLOAT_EQ(r.area.vertical.offset, 0.25f);
  links.slide(&r, 1, 0.5f);
  links.slide(&r, 0, 0);
  EXPECT_TRUE(r.area.vertical.smooth);
  EXPECT_FALSE(r.area.horizontal.smooth);
  EXPECT_FLOAT_EQ(r.area.vertical.target, 0.75f);
  frames(100);
  EXPECT_NEAR(r.area.vertical.offset, 0.75f, 0.002f);
  // Wider content with the horizontal bar turned off: touches never scroll it sideways.
  Button wide;
  wide.create().rect(Rect(0, -0.1f, 3, 0));
  r.add(wide);
  r.setNoHorizontalBar(true);
  ASSERT_TRUE(r.area.horizontal.scrollable);
  links.scroll(&r, 0, 0.25f);
  links.slide(&r, 0, 0.5f);
  EXPECT_EQ(r.area.horizontal.offset, 0);
  EXPECT_FALSE(r.area.horizontal.smooth);
}

TEST_F(Regions, DoubleClicksSelectWordsAndPagesMoveWholeLines) {
  // The text starts 0.016 in: characters of "ab cd" begin at 0.016 + 0.1 i.
  TextBox t;
  t.create(Rect(0, -0.5f, 1, 0), u"ab cd");
  desktop().add(t);
  struct Click {
    Flt x;
    Int selection, cursor;
  } clicks[] = {{0.33f, 3, 5}, {0.23f, 2, 3}, {0.03f, 0, 2}};
  for (const Click &c : clicks) {
    SCOPED_TRACE(c.x);
    click(Vec2(c.x, -0.05f), 2);
    EXPECT_EQ(t.edit.selection, c.selection);
    EXPECT_EQ(t.edit.cursor, c.cursor);
  }

  // A view of 2.2 lines pages by 2, one of half a line by 1.
  struct Page {
    Flt height;
    Int cursor;
  } pages[] = {{0.22f, 4}, {0.05f, 2}};
  for (const Page &p : pages) {
    SCOPED_TRACE(p.height);
    TextBox b;
    b.create(Rect(-1, 0.5f - p.height, -0.5f, 0.5f), u"a\nb\nc\nd\ne\nf\ng");
    desktop().add(b);
    b.activate();
    tap(HID_PAGE_DOWN);
    frame();
    EXPECT_EQ(b.edit.cursor, p.cursor);
    EXPECT_GT(b.area.vertical.offset, 0) << "the cursor scrolled into view";
  }
}

TEST_F(Regions, AFullTextBoxTakesNothingAndAPasteOnlyWhatFits) {
  TextBox t;
  t.create(Rect(0, -0.5f, 1, 0), u"abcde");
  t.maxLength = 5;
  t.func(CountCall);
  desktop().add(t);
  t.activate();
  t.edit.cursor = 2;
  InputServices.text(u"x");
  frame();
  EXPECT_TRUE(Equal(t.text, u"abcde", true));
  EXPECT_EQ(Calls, 0);

  // Setting: the same text calls nothing, quietly nothing either, a longer one is cut.
  t.set(u"abcde");
  t.set(u"ab", QUIET);
  EXPECT_EQ(Calls, 0);
  t.set(u"abcdefgh");
  EXPECT_TRUE(Equal(t.text, u"abcde", true));
  EXPECT_EQ(Calls, 0) << "queued until the update";
  frame();
  EXPECT_EQ(Calls, 1);

  if (!Platform::ClipboardVideoInit()) GTEST_SKIP() << "no video driver";
  // Pasted after the first of three characters, eight become the two that fit.
  Calls = 0;
  t.set(u"abc", QUIET);
  t.edit.cursor = 1;
  ClipboardSet(u"12345678");
  key(HID_LCTRL, true);
  tap(HID_V);
  key(HID_LCTRL, false);
  frames(2);
  EXPECT_TRUE(Equal(t.text, u"a12bc", true));
  EXPECT_EQ(t.edit.cursor, 3);
  EXPECT_EQ(Calls, 1);
  Platform::ClipboardVideoQuit();
}

TEST_F(Regions, WrappedTextTallerThanTheBoxSplitsBesideTheBar) {
  // 0.46 wide: four characters fit a line (0.428), beside the bar only three (0.378).
  TextBox t;
  t.create(Rect(0, -0.15f, 0.46f, 0), u"aaaa bbbb");
  const TextStyle *style = t.style();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->lineCount(u"aaaa bbbb", 0.428f, 2), 2);
  Int narrow = style->lineCount(u"aaaa bbbb", 0.378f, 2);
  ASSERT_GT(narrow, 2);
  EXPECT_NEAR(t.area.vertical.total, narrow * 0.1f, 1e-5f);
  EXPECT_NEAR(t.wrapWidth(), 0.378f, 1e-5f);
  EXPECT_TRUE(t.area.vertical.visible);
  EXPECT_FALSE(t.area.horizontal.visible) << "wrapped text never scrolls sideways";
}
TEST_F(Regions, SavedRegionsAndTextBoxesLoadBackEqual) {
  CacheRef<GuiSkin> byId(UID(1, 2, 3, 4));
  Region r, r2;
  r.create(Rect(0, -1, 1, 0));
  r.setSize(0.04f);
  r.showKeyboardFocus = 0;
  r.skin = byId;
  File f;
  f.writeMem();
  ASSERT_TRUE(r.save(f));
  f.pos(0);
  ASSERT_TRUE(r2.load(f, u""));
  EXPECT_EQ(r2.area.size, 0.04f);
  EXPECT_EQ(r2.showKeyboardFocus, 0);
  EXPECT_TRUE(SameRect(r2.client, r.client));
  EXPECT_EQ(r2.skin.get(), byId.get());
  EXPECT_EQ(f.left(), 0);

  TextBox t, t2;
  t.create(Rect(0, -0.5f, 1, 0), u"line one\nline two");
  t.hint = u"type";
  t.maxLength = 40;
  t.setWordWrap(false);
  File g;
  g.writeMem();
  ASSERT_TRUE(t.save(g));
  g.pos(0);
  ASSERT_TRUE(t2.load(g, u""));
  EXPECT_TRUE(Equal(t2.text, t.text, true));
  EXPECT_TRUE(Equal(t2.hint, u"type", true));
  EXPECT_EQ(t2.maxLength, 40);
  EXPECT_EQ(t2.wordWrap, 0);
  // Laid out again on load: the same content lengths.
  EXPECT_FLOAT_EQ(t2.area.vertical.total, 0.2f);
  EXPECT_FLOAT_EQ(t2.area.horizontal.total, t.area.horizontal.total);
}

// Text boxes drawn on the null device.
class BoxDraws : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    Fonts.setLoadUser(Ko::Test::LoadCellFont, nullptr);
    TextStyles.setLoadUser(LoadStyle, nullptr);
    GuiSkins.setLoadUser(LoadSkin, nullptr);
    GUI.defaultSkin = u"skin";
    ctx.visible = ctx.enabled = 1;
    ctx.clip = Rect(-2, -2, 2, 2);
    Keyboard.caretHidden = true;
  }
  void TearDown() override {
    Keyboard.caretHidden = false;
    GUI.keyboard = nullptr;
    Ko::Test::DropGuiAssets();
    NullDrawing::TearDown();
  }
  // Where the last batch's n vertices lie, whatever their format.
  Rect drawnBounds(Int n) {
    Batcher.end();
    Int stride = null->boundVertexBuffer().stride;
    Rect r(Vec2(1e9f, 1e9f), Vec2(-1e9f, -1e9f));
    for (Int i = Batcher.start - n; i < Batcher.start; ++i) {
      Vec2 p;
      Display::device->readBuffer(Batcher.vb.buffer, i * stride, Int(sizeof p), &p);
      r.min.x = std::min(r.min.x, p.x), r.min.y = std::min(r.min.y, p.y);
      r.max.x = std::max(r.max.x, p.x), r.max.y = std::max(r.max.y, p.y);
    }
    return r;
  }
  Flt drawnHeight(Int n) { return drawnBounds(n).h(); }
  Flt alpha() const {
    Vec4 v;
    std::memcpy(&v, MainShaders.Color[0]->data, sizeof v);
    return v.w;
  }
  GuiContext ctx;
};

TEST_F(BoxDraws, AnEmptyBoxShowsItsHintSmallAndFaintUntilFocused) {
  TextBox t;
  t.create(Rect(0, -0.5f, 1, 0));
  t.hint = u"ab";
  null->resetCalls();
  t.draw(ctx);
  Flt hint = drawnHeight(8);
  EXPECT_EQ(null->lastDraw().count, 2 * 6);
  EXPECT_NEAR(alpha(), 95 / 255.0f, 1e-3f);

  t.set(u"ab", QUIET);
  t.draw(ctx);
  EXPECT_NEAR(drawnHeight(8), hint / 0.85f, 1e-4f);
  EXPECT_NEAR(alpha(), 1, 1e-3f);

  // Focused and empty, the (empty) text with its caret takes the hint's place: with the caret
  // hidden nothing draws.
  t.set(String(), QUIET);
  GUI.keyboard = &t;
  null->resetCalls();
  t.draw(ctx);
  Batcher.end();
  EXPECT_EQ(null->calls("drawIndexed"), 0);
}
TEST_F(BoxDraws, RegionChildrenScrollWithTheBarsInsideTheClientArea) {
  Region r;
  r.create(Rect(0, -0.5f, 1, 0));
  Text label, deep;
  label.create(u"ab").rect(Rect(0, -0.2f, 1, 0));
  deep.create(u"").rect(Rect(0, -2, 0.1f, -1.9f));
  r.add(label);
  r.add(deep);
  ASSERT_TRUE(r.area.vertical.visible);
  null->resetCalls();
  r.draw(ctx);
  Rect before = drawnBounds(8);
  std::vector<Platform::GpuRect> scissors = null->drawnScissors();
  ASSERT_FALSE(scissors.empty());
  // The label draws clipped to the client area, left of the vertical bar.
  RectI client = D.screenToPixelRect(r.client);
  EXPECT_EQ(scissors.back().right, client.max.x);
  EXPECT_EQ(scissors.back().top, client.min.y);

  r.area.vertical.setOffset(0.1f);
  r.draw(ctx);
  Rect after = drawnBounds(8);
  EXPECT_NEAR(after.min.y - before.min.y, 0.1f, 0.01f) << "scrolled down, the content moves up";
  EXPECT_NEAR(after.min.x, before.min.x, 1e-5f);
}
}  // namespace
}  // namespace Ko::RegionTests
