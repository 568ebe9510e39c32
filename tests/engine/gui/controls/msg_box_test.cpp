// Message boxes made from requests of any thread and laid out by their text, fed whole frames as
// the message procedure feeds the devices; how they fade, close and end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "engine/gui/controls/msg_box.h"
#include "engine/gui/gui_skin.h"
#include "tests/engine/gui/cell_font.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::MsgBoxTests {
namespace {
constexpr Flt Pitch = 0.05f;  // the message's line pitch: every character is as wide

// No panels: buttons measure with the unit font at their full height, messages at the pitch.
Bool LoadSkin(GuiSkin &skin, const String &, void *) {
  skin.button.textStyle = u"units";
  skin.button.textSize = 1;
  skin.text.textStyle = u"units";
  return true;
}

class MsgBoxes : public Ko::Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Fonts.setLoadUser(Ko::Test::LoadUnitFont, nullptr);
    TextStyles.setLoadUser(Ko::Test::LoadUnitStyle, nullptr);
    Ko::Test::UnitStyleSize = Pitch;
    Ko::Test::UnitAdvance = 10;
    // Fonts and styles of earlier tests may have other widths.
    TextStyles.freeAll();
    Fonts.freeAll();
    GuiSkins.setLoadUser(LoadSkin, nullptr);
    GUI.defaultSkin = u"skin";
    GUI.closeFade = 0;
  }
  void TearDown() override {
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
  }
  MsgBox &request(const Char *title, const Char *text) {
    GUI.msgBox(title, text);
    frame();
    EXPECT_EQ(MsgBoxCount(), 1);
    return *MsgBoxAt(0);
  }
  Bool onDesktop(const GuiObj &o) { return desktop().children()->indexOf(&o) >= 0; }
  // A left click on the box's "OK": pushed one frame, released the next.
  void clickOk(MsgBox &box) {
    pointAt(box.buttonList[0].screenRect().center());
    frame();
    button(true);
    frame();
    button(false);
  }
};

TEST_F(MsgBoxes, AShortLineGivesTheWiderOfTheLineAndTheButtonRow) {
  const Flt okRow = 0.12f + 2 * 0.06f;  // button width and "OK" at the button height
  struct Case {
    const Char *text;
    Flt width;
  } cases[] = {{u"abc", okRow + 0.06f}, {u"abcdefghij", 10 * Pitch + 0.06f}};
  for (const Case &c : cases) {
    MsgBox &box = request(u"Note", c.text);
    EXPECT_NEAR(box.rect_.w(), c.width, 1e-5f) << std::u16string(c.text).size();
    EXPECT_NEAR(box.rect_.h(), 0.15f + Pitch, 1e-5f);
    EXPECT_NEAR(box.rect_.center().x, 0, 1e-6f);
    EXPECT_NEAR(box.rect_.center().y, 0, 1e-6f);
    EXPECT_EQ(box.bar, 1);
    // The button sits a margin below the message, centred.
    const Button &ok = box.buttonList[0];
    EXPECT_EQ(ok.text, String(u"OK"));
    EXPECT_NEAR(ok.rect_.max.y, box.message.rect_.min.y - 0.03f, 1e-6f);
    EXPECT_NEAR(ok.rect_.center().x, box.clientRect_.w() / 2, 1e-5f);
    box.hide();
    frame();
  }
}

TEST_F(MsgBoxes, ALongLineIsReshapedTowardsTwoAndAHalfToOne) {
  std::u16string text;
  for (Int i = 0; i < 100; ++i) text += u"abcd ";
  MsgBox &box = request(u"Long", text.c_str());
  const Rect &m = box.message.rect_;
  Flt F = 2 * (D.half.x - 0.03f);
  EXPECT_LE(m.w(), F);
  EXPECT_GE(m.w(), 17 * Pitch);
  EXPECT_LE(box.rect_.w(), 2 * D.half.x);
  // Closer to 2.5 : 1 than the block wrapped at the widest the screen allows.
  Flt wide;
  const TextStyle &ts = *box.message.style();
  Int lines = ts.lineCount(text.c_str(), F, 2, &wide);
  auto badness = [](Flt r) { return r > 2.5f ? 0.4f * r : 2.5f / r; };
  EXPECT_LT(badness(m.w() / m.h()), badness(wide / (lines * Pitch)));
  EXPECT_NEAR(std::fmod(m.h() / Pitch + 0.5f, 1.0f), 0.5f, 1e-3f);  // whole lines
}

TEST_F(MsgBoxes, AnEmptyTitleHasNoBar) {
  MsgBox &box = request(u"", u"abc");
  EXPECT_EQ(box.bar, 0);
}

TEST_F(MsgBoxes, AWorkerThreadsRequestShowsAtTheNextUpdateInFrontOfWindows) {
  Window w;
  w.create(u"w");
  w.rect(Rect(-1, -1, 1, 1));
  desktop().add(w);
  std::thread worker([] { GUI.msgBox(u"From", u"worker"); });
  worker.join();
  EXPECT_EQ(MsgBoxCount(), 0);
  frame();
  ASSERT_EQ(MsgBoxCount(), 1);
  MsgBox &box = *MsgBoxAt(0);
  ASSERT_TRUE(onDesktop(box));
  EXPECT_GT(desktop().children()->indexOf(&box), desktop().children()->indexOf(&w));
  pointAt(Vec2(0, 0));
  frame();
  EXPECT_TRUE(box.isAncestorOf(GUI.litObject));
  // The same request again while it shows: no second box.
  GUI.msgBox(u"From", u"worker");
  frame();
  EXPECT_EQ(MsgBoxCount(), 1);
}

TEST_F(MsgBoxes, RequestsDifferingOnlyInStyleGiveTwoBoxes) {
  {
    // The requests hold their styles: the callers' references may go first.
    CacheRef<TextStyle> a(u"a"), b(u"b");
    GUI.msgBox(u"T", u"x", a.get());
    GUI.msgBox(u"T", u"x", b.get());
    GUI.msgBox(u"T", u"x", b.get());  // a repeat of a pending request
  }
  frame();
  ASSERT_EQ(MsgBoxCount(), 2);
  EXPECT_EQ(String(MsgBoxAt(0)->message.textStyle.name()), String(u"a"));
  EXPECT_EQ(String(MsgBoxAt(1)->message.textStyle.name()), String(u"b"));
  MsgBoxDelAll();
}

TEST_F(MsgBoxes, WithCloseFadeABoxFadesInAndOkFadesItOutOfTheContainer) {
  GUI.closeFade = 1;
  GUI.msgBox(u"Fade", u"abc");
  frame();
  ASSERT_EQ(MsgBoxCount(), 1);
  MsgBox *box = MsgBoxAt(0);
  EXPECT_EQ(box->fadeState, GUI_FADE_IN);
  EXPECT_LT(box->fade, 1);
  frames(20);
  EXPECT_EQ(box->fade, 1.0f);
  clickOk(*box);
  frame();  // released: the button fires and its queued callback starts the fade
  EXPECT_EQ(box->fadeState, GUI_FADE_OUT);
  EXPECT_TRUE(onDesktop(*box));
  frames(30);
  EXPECT_EQ(MsgBoxCount(), 0);
  EXPECT_EQ(desktop().childCount(), 0);
}

TEST_F(MsgBoxes, AHiddenBoxLeavesAtOnceAndNoShowBringsItBack) {
  enum Way { SLOT, PARENT_WALK, OK_BUTTON };
  for (Way way : {SLOT, PARENT_WALK, OK_BUTTON}) {
    SCOPED_TRACE(Int(way));
    MsgBox &box = request(u"Gone", u"abc");
    switch (way) {
      case SLOT: box.hide(); break;
      case PARENT_WALK:
        // A walk over the parent's children that hides each: the box leaves the list under it.
        for (Int i = desktop().childCount() - 1; i >= 0; --i) desktop().child(i)->hide();
        break;
      case OK_BUTTON:
        clickOk(box);
        frame();  // fires and runs the close from the queue: destroyed before this update ends
        EXPECT_EQ(MsgBoxCount(), 0);
        continue;
    }
    EXPECT_FALSE(onDesktop(box));
    EXPECT_EQ(box.parent_, nullptr);
    EXPECT_EQ(MsgBoxCount(), 1);  // destroyed by the next update
    box.show();
    EXPECT_TRUE(box.hidden());
    frame();
    EXPECT_EQ(MsgBoxCount(), 0);
    for (Int i = desktop().childCount() - 1; i >= 0; --i) desktop().child(i)->show();
    EXPECT_EQ(desktop().childCount(), 0);
    // A later request of the same text makes a new box.
    GUI.msgBox(u"Gone", u"abc");
    frame();
    EXPECT_EQ(MsgBoxCount(), 1);
    MsgBoxDelAll();
  }
}
}  // namespace
}  // namespace Ko::MsgBoxTests
