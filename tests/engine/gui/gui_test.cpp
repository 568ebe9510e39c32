/*
 * Drives the GUI manager with scripted pointer, touch and key input and checks which object is
 * lit, pressed or focused after each frame. The tests put controls on the desktop, queue input,
 * run frame() and then read the state from the shared GUI object; callbacks, message box requests
 * and tooltips are followed over several frames in the same way. Since GUI, D and the hooks are
 * global, tests that install a hook or leave boxes behind clean up at their end. The last fixture
 * instead brings up a null display, to check that the display itself creates and releases the GUI.
 */
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/sound_link.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/msg_box.h"
#include "engine/gui/text_style.h"
#include "engine/graphics/draw_fixtures.h"
#include "gui_fixtures.h"
#include "support/temp_folder.h"

namespace Ko::Test {
namespace {
class GuiManagerTest : public GuiFrames {};

TEST_F(GuiManagerTest, AClickActivatesTheControlInThePushFrame) {
  Window w;
  Button ok, other;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  // Child rectangles count from the window's top-left corner, here (-1, 1). So ok covers x -0.9 to
  // -0.5 and y 0.7 to 0.9 on the screen, and the pointer at (-0.7, 0.8) hits its centre.
  w.add(ok.create(Rect(0.1f, -0.3f, 0.5f, -0.1f))).add(other.create(Rect(0.6f, -0.3f, 0.9f, -0.1f)));
  ok.focus = other.focus = true;
  // The keyboard starts on the other button, so finding it on ok later proves that the click moved
  // it.
  other.activate();
  Bool focused_when_pushed = false;
  // Runs inside ok's own update, and so shows that the focus has already moved when the control
  // handles the press, not just by the end of the frame.
  ok.onUpdate = [&](GuiObj &self) {
    if (Mouse.bp(MOUSE_LEFT)) focused_when_pushed = GUI.keyboard == &self;
  };
  pointAt(Vec2(-0.7f, 0.8f));
  frame();
  EXPECT_EQ(GUI.litObject, &ok);
  EXPECT_EQ(GUI.mouseWindow, &w);
  button(true);
  frame();
  EXPECT_TRUE(focused_when_pushed);
  EXPECT_EQ(GUI.keyboard, &ok);

  // Held while leaving: the mouse object stays until a frame with no button down or released.
  pointAt(Vec2(0.0f, -0.5f));
  frame();
  // The lit object follows the pointer at once, while the mouse object stays with the pressed
  // button.
  EXPECT_EQ(GUI.litObject, &w);
  EXPECT_EQ(GUI.mouseObject, &ok);
  button(false);
  frame();
  EXPECT_EQ(GUI.mouseObject, &ok);  // released this frame
  frame();
  EXPECT_EQ(GUI.mouseObject, &w);
}

TEST_F(GuiManagerTest, APushedTouchActivatesItsObject) {
  Window w;
  Button ok;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  w.add(ok.create(Rect(0.1f, -0.3f, 0.5f, -0.1f)));
  ok.focus = true;
  // The same point as in the click test, turned into pixels: x is -0.7 * 300 + 400 = 190 and y is
  // 300 - 0.8 * 300 = 60.
  TouchPointerDown(7, VecI2(Int(-0.7f * 300 + 400), Int(300 - 0.8f * 300)));
  // The touch has its object as soon as it goes down, before a frame has run; the keyboard follows
  // in the next frame.
  EXPECT_EQ(Touches.find(7)->guiObject, &ok);
  frame();
  EXPECT_EQ(GUI.keyboard, &ok);
  // Hiding it takes it from the touch too.
  ok.hide();
  EXPECT_EQ(Touches.find(7)->guiObject, nullptr);
}

TEST_F(GuiManagerTest, ShiftTabWrapsBackwardsAndTabInsideAMenuDoesNothing) {
  Window w;
  Button first, plain, last;
  TextLine line;
  Text label;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  w.add(first.create(Rect(0, -0.1f, 0.1f, 0)));
  w.add(plain.create(Rect(0, -0.2f, 0.1f, -0.1f)));  // a button without a keyboard highlight
  w.add(label.create(Rect(0, -0.3f, 0.1f, -0.2f)));
  w.add(line.create(Rect(0, -0.4f, 0.1f, -0.3f)));
  w.add(last.create(Rect(0, -0.5f, 0.1f, -0.4f)));
  // The text line gets neither flag, yet Tab is expected to stop at it below.
  for (Button *b : {&first, &plain, &last}) b->focus = true;
  first.highlight = last.highlight = true;
  first.activate();

  key(HID_LSHIFT, true);
  frame();  // the keyboard takes one event a frame
  key(HID_TAB, true);
  frame();
  // Going backwards from the first control wraps round to the last one.
  EXPECT_EQ(GUI.keyboard, &last);
  // Tab is let go before it is pushed again, so that the next push counts as a new one.
  key(HID_TAB, false);
  frame();
  key(HID_TAB, true);
  frame();
  EXPECT_EQ(GUI.keyboard, &line);
  // Reaching a text line by Tab also selects its text, once.
  EXPECT_EQ(line.selectAlls, 1);
  key(HID_TAB, false);
  key(HID_LSHIFT, false);
  frame();
  key(HID_TAB, true);
  frame();
  EXPECT_EQ(GUI.keyboard, &last);
  key(HID_TAB, false);
  frame();

  Menu menu;
  w.add(menu.create(Rect(0.2f, -0.5f, 0.6f, 0)));
  menu.activate();
  ASSERT_EQ(GUI.keyboard, &menu);
  key(HID_TAB, true);
  frame();
  EXPECT_EQ(GUI.keyboard, &menu);
  EXPECT_EQ(GUI.menu, &menu);
}

// The queued callbacks are plain functions without captures, so they report through these globals,
// which the test resets first.
Int plain_runs = 0;
std::vector<Int> user_runs;
void CountPlain() { ++plain_runs; }
void Second(void *) { user_runs.push_back(2); }
void First(void *) {
  user_runs.push_back(1);
  // Queued while the queue is being run, which is the case the test below is about.
  GUI.queueCall(Second, nullptr);
}

TEST_F(GuiManagerTest, ACallbackQueuedFromAQueuedCallbackRunsNextFrame) {
  plain_runs = 0;
  user_runs.clear();
  GUI.queueCall(First, nullptr);
  // A null function must be accepted and have no effect.
  GUI.queueCall(nullptr, nullptr);
  GUI.queueCallPlain(CountPlain);
  GUI.queueCallPlain(CountPlain);
  frame();
  // The first frame runs First alone, the second runs what First queued, and the third finds
  // nothing left.
  EXPECT_EQ(user_runs, std::vector<Int>{1});
  EXPECT_EQ(plain_runs, 2);  // duplicates are not checked
  frame();
  EXPECT_EQ(user_runs, (std::vector<Int>{1, 2}));
  frame();
  EXPECT_EQ(user_runs.size(), 2u);
  EXPECT_EQ(plain_runs, 2);
}

// The boxes as "title: text", in the order they were made.
std::vector<std::u16string> BoxesShown() {
  std::vector<std::u16string> out;
  for (Int i = 0; i < MsgBoxCount(); ++i)
    out.push_back(std::u16string(MsgBoxAt(i)->title()) + u": " + std::u16string(MsgBoxAt(i)->message.text()));
  return out;
}

TEST_F(GuiManagerTest, IdenticalMessageBoxRequestsFromTwoThreadsMakeOneBox) {
  MsgBoxCreate(u"Note", u"Already shown", nullptr);
  std::thread a([] { GUI.msgBox(u"Saved", u"The game was saved."); });
  std::thread b([] { GUI.msgBox(u"Saved", u"The game was saved."); });
  // Both threads are done before the next request, which fixes the order of the boxes and lets the
  // count be read without a race.
  a.join();
  b.join();
  GUI.msgBox(u"Saved", u"the game was saved.");  // another text
  GUI.msgBox(u"Note", u"Already shown");
  // Three requests wait: the two equal ones from the threads count once, the text with a small "t"
  // is another, and "Note" is still counted although its box exists. It is dropped in the frame,
  // when the requests become boxes.
  EXPECT_EQ(GUI.msgBoxRequests(), 3);
  frame();
  EXPECT_EQ(BoxesShown(), (std::vector<std::u16string>{u"Note: Already shown", u"Saved: The game was saved.",
                                                       u"Saved: the game was saved."}));
  EXPECT_EQ(GUI.msgBoxRequests(), 0);
  // The boxes are global and would show up in the next test's list.
  MsgBoxDelAll();
}

struct Tip {
  GuiObj *obj;
  std::u16string text;
  Bool mouse;
};
std::vector<Tip> tips;

TEST_F(GuiManagerTest, ATooltipShowsOnceThePointerRestsForTheDelay) {
  tips.clear();
  GUI.tooltipFunc = [](GuiObj &obj, const Vec2 &, const String &text, Bool mouse) {
    tips.push_back({&obj, std::u16string(text()), mouse});
  };
  Window w;
  Button tipped, bare;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  w.add(tipped.create(Rect(0.1f, -0.3f, 0.5f, -0.1f), u"Close the window"));
  w.add(bare.create(Rect(0.6f, -0.3f, 0.9f, -0.1f)));
  // About 0.3 s of 10 ms frames (the frame that moved starts the clock).
  auto near_delay = [](Int frames) { return frames >= 30 && frames <= 32; };
  // Returns the number of the frame, from 1, in which a tooltip came up, or 0 if none did within
  // the limit. Each frame is also drawn, since the tooltip is reported while drawing.
  auto shown_after = [&](Int max_frames) {
    tips.clear();
    for (Int i = 1; i <= max_frames; ++i) {
      frame();
      GUI.draw();
      if (!tips.empty()) return i;
    }
    return 0;
  };
  pointAt(Vec2(-0.7f, 0.8f));
  EXPECT_TRUE(near_delay(shown_after(40)));
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].obj, &tipped);
  EXPECT_EQ(tips[0].text, u"Close the window");
  EXPECT_TRUE(tips[0].mouse);

  // Moving within it, or a press, restarts the delay.
  frames(10);
  // Still over the same button, which reaches from -0.9 to -0.5, so it is the movement that
  // restarts the clock and not a change of object.
  pointAt(Vec2(-0.65f, 0.8f));
  EXPECT_TRUE(near_delay(shown_after(40)));
  button(true);
  frame();
  button(false);
  EXPECT_TRUE(near_delay(shown_after(40)));

  // Over an object without a tooltip text nothing shows.
  pointAt(Vec2(-0.2f, 0.8f));
  // Sixty frames are about twice the delay, so 0 means that no tooltip is coming, not that it is
  // late.
  EXPECT_EQ(shown_after(60), 0);
  GUI.tooltipFunc = nullptr;
}

struct Played {
  UID id;
  Flt volume;
  Byte group;
  Flt speed;
};
std::vector<Played> played;

TEST_F(GuiManagerTest, ClicksPlayTheClickSoundUnlessItsIdIsZero) {
  played.clear();
  SoundPlayHook = [](const UID &id, Flt volume, Byte group, Flt speed) { played.push_back({id, volume, group, speed}); };
  GUI.playClickSound();
  EXPECT_TRUE(played.empty());
  // One word of the id that is not zero is enough for the sound to play.
  GUI.clickSound.l[0] = 0x1234;
  GUI.playClickSound();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].id, GUI.clickSound);
  EXPECT_EQ(played[0].volume, 1.0f);
  EXPECT_EQ(played[0].group, 4);
  EXPECT_EQ(played[0].speed, 1.0f);
  SoundPlayHook = nullptr;
}

TEST_F(GuiManagerTest, PasswordTextAndBorderColour) {
  EXPECT_EQ(std::u16string(GUI.passwordText(3)()), u"***");
  // Asking for fewer characters after more checks that the text gets shorter again.
  EXPECT_EQ(std::u16string(GUI.passwordText(1)()), u"*");
  EXPECT_EQ(GUI.passwordText(0).length(), 0);
  Color c = GUI.borderColor();
  EXPECT_EQ(c.a, 112);
  EXPECT_EQ(c.r + c.g + c.b, 0);
}

TEST_F(GuiManagerTest, ResizeGivesEveryDesktopTheNewScreen) {
  GUI.create();  // a second desktop, now the current one
  ASSERT_EQ(GUI.desktops.count(), 2);
  EXPECT_EQ(GUI.desktop, &GUI.desktops[1]);
  D.half = Vec2(16.0f / 9, 1);
  // The rectangles are expected to come from D.half: the width is 16/9 although the argument is
  // 4/3.
  GUI.resize(4.0f / 3);
  for (Int i = 0; i < 2; ++i) {
    EXPECT_EQ(GUI.desktops[i].rect_.max.x, 16.0f / 9);
    EXPECT_EQ(GUI.desktops[i].rect_.min.y, -1.0f);
  }
  // Only the current desktop takes hits.
  EXPECT_EQ(GUI.objectAt(Vec2(0, 0)), &GUI.desktops[1]);
  Window w;
  // This window covers the tested point, but it lies on the desktop that is not current and so
  // must not be hit.
  GUI.desktops[0].add(w.create(Rect(-1, -1, 1, 1)));
  EXPECT_EQ(GUI.objectAt(Vec2(0, 0)), &GUI.desktops[1]);
}

TEST_F(GuiManagerTest, ReleasingTheGuiFreesTheLinesWrappedTextSplitInto) {
  // Releasing the GUI first keeps its own memory out of the count taken next.
  GUI.del();
  const Int before = MemBlocks();
  TextStyle style;
  style.drawWrapped(Rect(-1, -1, 1, 1), u"one\ntwo\nthree", 0);
  EXPECT_EQ(MemBlocks(), before + 1) << "the shared list of lines";
  GUI.del();
  EXPECT_EQ(MemBlocks(), before);
}

// Images of the "Gui/" names that exist: only the shadow, as a software image.
Bool ShadowOnly(Image &image, const String &path) {
  std::u16string p(path());
  if (p.find(u"shadow.img") == std::u16string::npos) return false;
  return image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
}

class GuiOnNullDisplay : public NullDrawing {
 protected:
  void SetUp() override {
    // The image reader, the log and the install calls must be in place before NullDrawing::SetUp,
    // because bringing up the display creates the GUI, which loads its images and writes to the
    // log.
    GUI.del();
    saved_reader = ImageFileReader;
    ImageFileReader = ShadowOnly;
    saved_log = LogFileName();
    SetLogFileName(logs.name("log.txt"));
    LogStartup = true;
    DisplayInstall();
    GuiInstall();
    NullDrawing::SetUp();
  }
  void TearDown() override {
    // The display goes down while the replaced reader and log are still set; after that the saved
    // ones return.
    NullDrawing::TearDown();
    LogStartup = false;
    SetLogFileName(saved_log);
    ImageFileReader = saved_reader;
    Images.freeAll();
  }
  std::string log() const {
    std::ifstream in(logs.path("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ImageFileReaderFunc saved_reader = nullptr;
  String saved_log;
  TempFolder logs;
};

TEST_F(GuiOnNullDisplay, TheDisplayCreatesAndReleasesTheGui) {
  EXPECT_NE(log().find("GUI.create\n"), std::string::npos);
  ASSERT_EQ(GUI.desktops.count(), 1);
  Desktop &d = GUI.desktops[0];
  EXPECT_EQ(GUI.desktop, &d);
  EXPECT_EQ(d.kind, GO_DESKTOP);
  EXPECT_GT(D.half.x, 0.0f);
  EXPECT_EQ(d.rect_.max.x, D.half.x);
  EXPECT_EQ(d.rect_.min.y, -D.half.y);
  ASSERT_NE(GUI.images[0], nullptr);
  EXPECT_EQ(GuiShadowImage, GUI.images[0]);
  // The reader refuses the other names, and a missing image must leave a null entry instead of
  // stopping the creation.
  for (Int i = 1; i < GuiManager::ImageCount; ++i) EXPECT_EQ(GUI.images[i], nullptr) << i;
  Rect clip(-0.5f, -0.5f, 0.5f, 0.5f);
  // Clipping is turned on beforehand so that the check after the draw has something to detect.
  D.clip(&clip);
  GUI.draw();  // leaves clipping off
  EXPECT_FALSE(D.clipOn);

  // Releasing the display must release the GUI too and clear the global pointers, so that none is
  // left pointing at freed objects.
  D.del();
  EXPECT_EQ(GUI.desktops.count(), 0);
  EXPECT_EQ(GUI.desktop, nullptr);
  EXPECT_EQ(GuiShadowImage, nullptr);
}
}  // namespace
}  // namespace Ko::Test
