// Windows fed whole frames of input as the message procedure feeds the devices: fading, edge
// drags, maximising, closing by key; their draws and the viewport's on the null device.
#include <gtest/gtest.h>

#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/app/touch.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/control_records.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::WindowTests {
namespace {
enum : Int { HID_ESCAPE = 41, HID_LSHIFT = 225 };
constexpr Flt BarTop = 0.05f, Border = 0.01f;

// Window panels whose image insets make a bar 0.05 high and borders of 0.01.
Bool LoadPadImage(PanelImage &image, const String &, void *) {
  image.padding[0] = image.padding[1] = image.padding[2] = Border;
  image.padding[3] = BarTop;
  return true;
}
Bool LoadBarPanel(Panel &panel, const String &, void *) {
  panel.panelImage = u"pad";
  return true;
}
Bool LoadWindowSkin(GuiSkin &skin, const String &, void *) {
  skin.window.barNormal = u"bar";
  skin.window.barActive = u"bar";
  return true;
}

void InstallSkin() {
  PanelImages.setLoadUser(LoadPadImage, nullptr);
  Panels.setLoadUser(LoadBarPanel, nullptr);
  GuiSkins.setLoadUser(LoadWindowSkin, nullptr);
  GUI.defaultSkin = u"skin";
}

// Frames of 1/60 s: the fake clock counts 600 ticks a second and each frame adds 10.
class Windows : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    // One pixel of the 800 x 600 client, whatever earlier displays left.
    saved_pixel = D.unitsPerPixel;
    D.unitsPerPixel = Vec2(1.0f / 300, 1.0f / 300);
    Time.setClock(TimeClock{Ko::Test::ReadFakeMs, 600});
    Time.create();
    frames(10);
    InstallSkin();
  }
  void TearDown() override {
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
    D.unitsPerPixel = saved_pixel;
  }
  Window &open(Window &w, const Rect &r, Byte flags = WIN_MOVABLE | WIN_RESIZABLE) {
    w.create(u"title");
    w.flags = flags;
    w.rect(r);
    desktop().add(w);
    w.activate();
    return w;
  }
  Vec2 saved_pixel;
};

TEST_F(Windows, FadeOutHidesAtOnceWithoutFadingElseAfterASixthOfASecond) {
  Window w;
  open(w, Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  GUI.windowFade = 0;
  w.fadeOut();
  EXPECT_TRUE(w.hidden());

  GUI.windowFade = 1;
  w.show();
  pointAt(Vec2(0, 0));
  frame();
  EXPECT_EQ(GUI.objectAt(Vec2(0, 0)), &w);
  w.fadeOut();
  // The mouse passes through at once.
  EXPECT_EQ(GUI.objectAt(Vec2(0, 0)), &desktop());
  frames(9);
  EXPECT_FALSE(w.hidden());
  EXPECT_NEAR(w.currentAlpha, 0.1f, 0.01f);
  frames(2);
  EXPECT_TRUE(w.hidden());
  EXPECT_EQ(w.fadeState, GUI_FADE_NONE);

  // Fading back in from half way continues from there.
  w.show();
  w.fadeOut();
  frames(5);
  Flt half = w.fade;
  w.fadeIn();
  EXPECT_EQ(w.fadeState, GUI_FADE_IN);
  EXPECT_EQ(w.fade, half);
  frames(10);
  EXPECT_EQ(w.fade, 1.0f);
  EXPECT_EQ(w.fadeState, GUI_FADE_NONE);
}

TEST_F(Windows, LeftEdgeDragKeepsTheMinimumWidthAndStaysInsideTheParent) {
  struct Case {
    Rect rect;
    Flt grabX, dragX, left;
  } cases[] = {
      // Dragged past the right edge: the window keeps 0.045.
      {Rect(0, 0, 0.5f, 0.5f), 0, 0.8f, 0.5f - 0.045f},
      // A window reaching off the screen: the left edge stops 0.03 inside the parent's right.
      {Rect(1, 0, 1.6f, 0.5f), 1, 1.32f, 4.0f / 3 - 0.03f},
  };
  for (const Case &c : cases) {
    Window w;
    open(w, c.rect);
    pointAt(Vec2(c.grabX, 0.25f));
    frame();
    ASSERT_EQ(w.resizeEdges, WIN_LEFT);
    button(true);
    frame();
    pointAt(Vec2(c.dragX, 0.25f));
    frame();
    EXPECT_NEAR(w.rect_.min.x, c.left, 1e-4f);
    EXPECT_EQ(w.rect_.max.x, c.rect.max.x);
    button(false);
    frame();
  }
}

TEST_F(Windows, DragsMoveAWindowAndTwoFingersMoveThenResizeIt) {
  Window w;
  open(w, Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  // The mouse on the body moves it; at least 0.03 of it stays inside the parent.
  pointAt(Vec2(0, 0));
  frame();
  button(true);
  frame();
  pointAt(Vec2(0.2f, 0.1f));
  frame();
  EXPECT_NEAR(w.rect_.min.x, -0.3f, 1e-5f);
  EXPECT_NEAR(w.rect_.max.y, 0.6f, 1e-5f);
  EXPECT_NEAR(w.rect_.w(), 1, 1e-5f);
  w.move(Vec2(1.6f - w.rect_.min.x - 0.3f, 0));  // its left edge at 1.3, nearly off the right
  pointAt(Vec2(1.3f, 0.1f));
  frame();
  EXPECT_NEAR(w.rect_.min.x, 4.0f / 3 - 0.03f, 1e-3f);
  button(false);
  frame();

  w.rect(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  auto px = [](Flt x, Flt y) { return VecI2(Int(x * 300 + 400), Int(300 - y * 300)); };
  TouchPointerDown(1, px(-0.2f, 0));
  TouchPointerDown(2, px(0.2f, 0));
  frame();
  // Both fingers the same way: the window moves.
  TouchPointerMove(1, px(-0.1f, 0));
  TouchPointerMove(2, px(0.3f, 0));
  frame();
  EXPECT_NEAR(w.rect_.min.x, -0.4f, 1e-5f);
  EXPECT_NEAR(w.rect_.max.x, 0.6f, 1e-5f);
  // Apart: it grows about its centre.
  TouchPointerMove(1, px(-0.2f, 0));
  TouchPointerMove(2, px(0.4f, 0));
  frame();
  EXPECT_NEAR(w.rect_.min.x, -0.5f, 1e-5f);
  EXPECT_NEAR(w.rect_.max.x, 0.7f, 1e-5f);
  EXPECT_NEAR(w.rect_.h(), 1, 1e-5f);
  TouchPointerUp(1, px(-0.2f, 0));
  TouchPointerUp(2, px(0.4f, 0));
  frame();
}

TEST_F(Windows, DoubleClickOnTheBarMaximisesThenGivesHalfTheParent) {
  Window w;
  open(w, Rect(-0.4f, -0.3f, 0.4f, 0.3f));
  EXPECT_NEAR(w.clientRect_.max.y, 0.3f - BarTop, 1e-6f);
  auto doubleClick = [&](const Vec2 &at) {
    frames(30);  // apart from the clicks before
    click(at, 2);
  };
  doubleClick(Vec2(0, 0.28f));
  Rect screen(-4.0f / 3, -1, 4.0f / 3, 1);
  EXPECT_EQ(w.rect_, screen);
  doubleClick(Vec2(0, 0.98f));
  EXPECT_NEAR(w.rect_.min.x, -2.0f / 3, 1e-6f);
  EXPECT_NEAR(w.rect_.max.x, 2.0f / 3, 1e-6f);
  EXPECT_NEAR(w.rect_.min.y, -0.5f, 1e-6f);
  EXPECT_NEAR(w.rect_.max.y, 0.5f, 1e-6f);
  // Below the bar a double-click changes nothing.
  Rect before = w.rect_;
  doubleClick(Vec2(0, 0));
  EXPECT_EQ(w.rect_, before);
}

TEST_F(Windows, EscapeClosesAClosableWindowOnlyWithoutShift) {
  ClosableWindow w;
  open(w, Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  ASSERT_EQ(GUI.keyboardWindow, &w);
  key(HID_LSHIFT, true);
  tap(HID_ESCAPE);
  frames(3);
  key(HID_LSHIFT, false);
  frame();
  EXPECT_FALSE(w.hidden());
  tap(HID_ESCAPE);
  frames(2);
  EXPECT_TRUE(w.hidden());

  // Without a close callback Escape does nothing.
  w.show();
  w.activate();
  w.buttons[2].func(nullptr);
  tap(HID_ESCAPE);
  frames(2);
  EXPECT_FALSE(w.hidden());
}

TEST_F(Windows, TitleButtonsShownOrHiddenCloseUpAlongTheBar) {
  // The bar is 0.05 high and ends 0.01 before the right edge; the buttons are square.
  Window w;
  open(w, Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  const Flt right = 0.49f, top = 0.5f, e = BarTop;
  auto at = [&](Int slot) { return Rect(right - (slot + 1) * e, top - e, right - slot * e, top); };
  // After each step, the place of each button counted from the right (-1: hidden).
  struct Step {
    Int button;
    Bool show;
    Int slots[3];
  } steps[] = {
      {2, true, {-1, -1, 0}},  // the close button shown after the window took its rect
      {0, true, {1, -1, 0}},
      {1, true, {2, 1, 0}},
      {2, false, {1, 0, -1}},
      {0, false, {-1, 0, -1}},
  };
  for (const Step &k : steps) {
    SCOPED_TRACE(testing::Message() << (k.show ? "show " : "hide ") << k.button);
    if (k.show) w.buttons[k.button].show();
    else w.buttons[k.button].hide();
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.buttons[i].visible, k.slots[i] >= 0);
      if (k.slots[i] < 0) continue;
      Rect r = w.buttons[i].rect_, want = at(k.slots[i]);
      EXPECT_NEAR(r.min.x, want.min.x, 1e-5f) << i;
      EXPECT_NEAR(r.max.x, want.max.x, 1e-5f) << i;
      EXPECT_NEAR(r.min.y, want.min.y, 1e-5f) << i;
      EXPECT_NEAR(r.max.y, want.max.y, 1e-5f) << i;
    }
  }
}

TEST_F(Windows, HidingTheKeyboardWindowActivatesTheFrontmostOtherOne) {
  Window a, b, c;
  open(a, Rect(-1, -0.5f, -0.5f, 0.5f));
  open(b, Rect(-0.4f, -0.5f, 0.1f, 0.5f));
  open(c, Rect(0.2f, -0.5f, 0.7f, 0.5f));
  b.fadeOut();  // fading out: passed over
  ASSERT_EQ(GUI.keyboardWindow, &c);
  c.hide();
  EXPECT_EQ(GUI.keyboardWindow, &a);
}

// Counts its updates; optionally deletes its window when it hides.
class Counter : public Test::Plain<GO_CUSTOM> {};
class SelfDeleting : public Window {
 public:
  static inline Int deleted = 0;
  ~SelfDeleting() override { ++deleted; }
  GuiObj &hide() override {
    static GuiObj none;
    GuiObj *p = parent_;
    Window::hide();
    delete this;
    return p ? *p : none;
  }
};

TEST_F(Windows, TheFrameAFadeOutEndsTouchesNothingAfterTheHide) {
  Window w;
  open(w, Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  Counter child;
  child.create(Rect(0, -0.1f, 0.1f, 0));
  w.add(child);
  w.fadeOut();
  Int before = 0;
  while (!w.hidden()) {
    before = child.updates;
    frame();
  }
  // The last frame of the fade hid the window before its children were reached.
  EXPECT_EQ(child.updates, before);

  // A subclass whose hide frees it: its update returns through nothing of it.
  SelfDeleting::deleted = 0;
  SelfDeleting *s = new SelfDeleting;
  s->create(u"gone");
  s->rect(Rect(-0.2f, -0.2f, 0.2f, 0.2f));
  desktop().add(*s);
  s->fadeOut();
  frames(12);
  EXPECT_EQ(SelfDeleting::deleted, 1);
  EXPECT_EQ(desktop().childCount(), 1);  // the first window
}

TEST_F(Windows, DockedWindowsFollowTheParentEdge) {
  Window parent, left, right, both;
  open(parent, Rect(-1, -0.8f, 0.5f, 0.8f));
  Flt edge = parent.clientRectLocal().max.x;
  for (Window *w : {&left, &right, &both}) {
    w->create();
    w->flags = WIN_MOVABLE | WIN_RESIZABLE;
  }
  left.rect(Rect(0.01f, -0.3f, 0.3f, -0.1f));  // within 0.03 of the left edge
  right.rect(Rect(edge - 0.3f, -0.5f, edge - 0.01f, -0.35f));
  both.rect(Rect(0, -0.7f, edge, -0.6f));
  for (Window *w : {&left, &right, &both}) parent.add(*w);
  // Wider: the window at the right edge keeps its distance to it, the others stay.
  parent.rect(Rect(-1, -0.8f, 0.7f, 0.8f));
  EXPECT_NEAR(left.rect_.min.x, 0.01f, 1e-6f);
  EXPECT_NEAR(right.rect_.max.x, edge + 0.2f - 0.01f, 1e-5f);
  EXPECT_EQ(both.rect_.min.x, 0.0f);
  EXPECT_NEAR(both.rect_.max.x, edge, 1e-6f);
  // Narrower than the docked-at-both window: it shrinks to the client and stays inside.
  parent.rect(Rect(-1, -0.8f, -0.2f, 0.8f));
  Rect client = parent.clientRectLocal();
  EXPECT_LE(both.rect_.w(), client.w() + 1e-6f);
  EXPECT_GE(both.rect_.min.x, client.min.x - 1e-6f);
  EXPECT_LE(right.rect_.max.x, client.max.x + 1e-6f);
}

TEST_F(Windows, AMenuBarLowersTheTopThatDockedWindowsTouch) {
  for (Bool withBar : {true, false}) {
    SCOPED_TRACE(withBar);
    Window parent, child;
    open(parent, Rect(-1, -0.8f, 0.5f, 0.6f));
    MenuNode root;
    root += u"File";
    MenuBar bar;
    bar.create(root);
    parent.add(bar);
    if (!withBar) bar.hide();
    Rect c = parent.clientRectLocal();
    ASSERT_NEAR(bar.rect_.max.y, c.max.y, 1e-6f);
    Flt below = bar.rect_.min.y - 0.01f;  // just under the bar
    child.create();
    child.flags = WIN_MOVABLE | WIN_RESIZABLE;
    child.rect(Rect(0.2f, c.min.y + 0.01f, 0.5f, below));
    parent.add(child);
    // Taller at the bottom: under a bar the child touches both edges and stays; without one it
    // touches only the bottom and follows it.
    parent.rect(Rect(-1, -1, 0.5f, 0.6f));
    EXPECT_NEAR(child.rect_.max.y, withBar ? below : below - 0.2f, 1e-5f);
  }
}

TEST_F(Windows, ViewportsOfOldRecordsSwapTheirColourBytes) {
  Ko::Test::RecordBytes r;
  r.varint(0).color(0, 0, 255, 255);
  Ko::Test::Bytes b = r.withHeader();
  File f(b.data(), Int(b.size()));
  Viewport v;
  ASSERT_TRUE(v.load(f, u""));
  EXPECT_EQ(v.frameColor.r, 255);
  EXPECT_EQ(v.frameColor.b, 0);
}

// Draws on the null device.
class WindowDraws : public Test::NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    InstallSkin();
  }
  void TearDown() override {
    Ko::Test::DropGuiAssets();
    NullDrawing::TearDown();
  }
  GuiContext screen() const {
    GuiContext ctx;
    ctx.visible = ctx.enabled = 1;
    ctx.clip = ctx.client = Rect(-D.half.x, -D.half.y, D.half.x, D.half.y);
    return ctx;
  }
  Long draws() const {
    Batcher.end();
    return null->calls("drawIndexed") + null->calls("draw");
  }
};

TEST_F(WindowDraws, OnlyAWindowBelowFullOpacityGoesThroughTheLayer) {
  Window w;
  w.create(u"t");
  w.rect(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  struct Case {
    Flt alpha;
    Bool layered;
  } cases[] = {{1, false}, {Window::OpaqueAlpha, false}, {0.9995f, true}, {0.5f, true}};
  for (const Case &c : cases) {
    w.currentAlpha = c.alpha;
    Long before = null->calls("setRenderTargets");
    w.draw(screen());
    EXPECT_EQ(null->calls("setRenderTargets") > before, c.layered) << c.alpha;
  }
}

Int ViewDraws = 0;
void CountViewDraw(Viewport &) { ++ViewDraws; }

TEST_F(WindowDraws, AViewportClippedAwayDrawsOnlyItsOutline) {
  Viewport v;
  v.create(Rect(-0.5f, -0.5f, 0.5f, 0.5f), CountViewDraw);
  v.frameColor = Color(255, 0, 0, 255);
  v.fov = 1;
  v.from = 0.1f;
  v.range = 10;
  ViewDraws = 0;
  GuiContext ctx = screen();
  v.draw(ctx);
  EXPECT_EQ(ViewDraws, 1);
  ctx.clip = Rect(0.1f, 0.1f, 0.1f, 0.4f);  // no area
  Long before = draws();
  v.draw(ctx);
  EXPECT_EQ(ViewDraws, 1);
  EXPECT_GT(draws(), before);
  // Without a frame colour nothing draws.
  v.frameColor.a = 0;
  before = draws();
  v.draw(ctx);
  EXPECT_EQ(draws(), before);
}
}  // namespace
}  // namespace Ko::WindowTests
