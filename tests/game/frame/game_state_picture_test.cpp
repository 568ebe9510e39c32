// The game state's draw on the OpenGL device over the side menu and the service menu from the
// game's archive: what each of the frame's own draws after the world leaves in the picture, and
// that each lands above what the frame drew before it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../gui/gui_picture_fixture.h"
#include "engine/app/mouse.h"
#include "game/base/game_clock.h"
#include "game/base/game_state.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/tutorial_pointer.h"
#include "game/base/world_overlays.h"
#include "game/content/scenario.h"
#include "game/gui/game_windows.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;
using W = GameWindowId;

// A mode without a scene, as the map is: the frame renders no world beneath the screen. It takes
// the picture as the frame has drawn it when its own draw and its GUI draw come.
class Sceneless : public Mode {
 public:
  std::function<std::vector<Byte>()> snap;
  std::vector<Byte> atDraw, atGui;
  void draw() override { atDraw = snap(); }
  void drawGui() override { atGui = snap(); }
};

class GameStatePicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({W::GUI_SideMenu, W::GUI_ServiceMenu});
    layOut();
    sceneless.modeId = 2;
    sceneless.snap = [this] {
      Batcher.end();
      return pixels();
    };
    currentMode = &sceneless;
    gameClock = GameClock();
    gameClock.speed = 1;  // no paused banner
    hideGui = 0;
    Mouse.position = Vec2(-10, -10);
    guiSideMenu.show();
    // A selected dish whose equipment group the oven is in: its hint shows while the mouse
    // rests on the equipment's image.
    Recipe &r = *scenario.recipes(String(u"stew"));
    r.key = u"stew";
    r.customName = u"Stew";
    r.kind = 1;
    r.equipment = u"Ovens";
    scenario.furniture.New().groups = u"Stoves";
    tavernState.menuPositions.New().makeFood(r);
    guiServiceMenu.show();
    guiServiceMenu.rebuild();
    guiServiceMenu.list.cursor = 0;
    guiServiceMenu.refreshDetails();
    cursor = guiServiceMenu.get(u"equip", GO_IMAGE).screenRect().center();
  }
  void TearDown() override {
    floatingTexts.freeAll();
    Tutorial = TutorialPointer();
    tavernState.menuPositions.clear();
    scenario.recipes.freeAll();
    scenario.furniture.clear();
    currentMode = nullptr;
    gameClock = GameClock();
    hideGui = 0;
    Mouse.position = Vec2();
    GuiPicture::TearDown();
  }
  std::vector<Byte> frame() {
    D.clear(Color(0, 0, 0, 255));
    GameState::draw();
    Batcher.end();
    return pixels();
  }

  // The four draws' real states, each on or off.
  void text(bool on) {
    floatingTexts.freeAll();
    if (on) floatingTexts.New().startOnScreen(u"Gold Gold", Vec2(-0.5f, 0.2f), true);
  }
  void hint(bool on) {
    scenario.furniture[0].groups = on ? u"Ovens" : u"Stoves";
    Mouse.position = cursor;
  }
  void hour(Flt h) { gameClock.hourOfDay = h; }
  void pointer(bool on) {
    Tutorial.shown = Tutorial.blocking = on;
    Tutorial.rect = Rect(-0.2f, -0.2f, 0.2f, 0.2f);
  }
  void all(bool on) {
    text(on);
    hint(on);
    hour(on ? 3 : 0);
    pointer(on);
  }
  // Where each one draws: about the text, the hint's square under the mouse, the clock's face
  // with its marker's overhang.
  static Rect textArea() { return Rect(-0.9f, 0.1f, -0.1f, 0.3f); }
  Rect hintArea() const { return Rect(cursor.x - 0.25f, cursor.y - 0.35f, cursor.x + 0.05f, cursor.y - 0.05f); }
  static Rect clockArea() {
    Rect face = guiSideMenu.get(u"clock", GO_IMAGE).screenRect();
    return Rect(face.min.x - 0.03f, face.min.y - 0.03f, face.max.x + 0.03f, face.max.y + 0.03f);
  }
  static Rect pointerHole() { return Rect(-0.19f, -0.19f, 0.19f, 0.19f); }

  // Whether the two pictures agree on every pixel whose centre lies in the screen rectangle.
  bool same(const std::vector<Byte> &a, const std::vector<Byte> &b, const Rect &r) const {
    bool agree = true;
    each(r, [&](size_t i) { agree = agree && a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]; });
    return agree;
  }
  // The summed brightness of the pixels in the rectangle.
  Long light(const std::vector<Byte> &px, const Rect &r) const {
    Long sum = 0;
    each(r, [&](size_t i) { sum += px[i] + px[i + 1] + px[i + 2]; });
    return sum;
  }
  template <typename F> void each(const Rect &r, F f) const {
    for (Int y = 0; y < height; ++y)
      for (Int x = 0; x < width; ++x) {
        const Vec2 p((2 * (x + 0.5f) / width - 1) * D.half.x, (1 - 2 * (y + 0.5f) / height) * D.half.y);
        if (r.includes(p)) f(size_t(y * width + x) * 4);
      }
  }
  Rect screen() const { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); }

  Sceneless sceneless;
  Vec2 cursor;
};

TEST_F(GameStatePicture, EachDrawShowsItsRealStateWhereItDraws) {
  text(true);
  const std::vector<Byte> withText = frame();
  text(false);
  const std::vector<Byte> plain = frame();
  EXPECT_FALSE(same(withText, plain, textArea()));
  EXPECT_TRUE(same(withText, plain, hintArea()));

  hint(true);
  const std::vector<Byte> withHint = frame();
  hint(false);
  EXPECT_FALSE(same(withHint, frame(), hintArea()));

  // The clock's dial and marker turn with the hour over the side menu's face.
  hour(3);
  const std::vector<Byte> atThree = frame();
  hour(0);
  const std::vector<Byte> atMidnight = frame();
  EXPECT_FALSE(same(atThree, atMidnight, clockArea()));

  // The pointer dims the screen, the windows too, all but its own rectangle.
  pointer(true);
  const std::vector<Byte> pointed = frame();
  EXPECT_LT(light(pointed, clockArea()), light(atMidnight, clockArea()));
  EXPECT_TRUE(same(pointed, atMidnight, pointerHole()));
}

TEST_F(GameStatePicture, TheTextsComeBeforeTheModesDrawTheWindowsAndClockBeforeItsGuiAndThePointerLast) {
  all(true);
  const std::vector<Byte> full = frame();
  const std::vector<Byte> atDraw = sceneless.atDraw, atGui = sceneless.atGui;
  pointer(false);
  const std::vector<Byte> undimmed = frame();
  // At the mode's draw the floating text is down and no window yet.
  EXPECT_GT(light(atDraw, textArea()), 0);
  EXPECT_TRUE(same(atDraw, undimmed, textArea()));
  EXPECT_EQ(light(atDraw, clockArea()), 0);
  EXPECT_EQ(light(atDraw, hintArea()), 0);
  // At its GUI draw everything but the pointer's dim is, the hint and the clock included.
  EXPECT_TRUE(same(atGui, undimmed, screen()));
  hint(false);
  EXPECT_FALSE(same(atGui, frame(), hintArea()));
  hint(true);
  hour(0);
  EXPECT_FALSE(same(atGui, frame(), clockArea()));
  // The dim lies over the clock.
  EXPECT_LT(light(full, clockArea()), light(atGui, clockArea()));
}

TEST_F(GameStatePicture, Mode5DrawsNoClockAndAHiddenGuiNoneOfThem) {
  sceneless.modeId = 5;
  hour(3);
  const std::vector<Byte> atThree = frame();
  hour(0);
  EXPECT_TRUE(same(atThree, frame(), clockArea()));
  sceneless.modeId = 2;

  hideGui = 1;
  all(false);
  const std::vector<Byte> none = frame();
  all(true);
  EXPECT_TRUE(same(none, frame(), screen()));
  // The same states with the GUI shown: it is not that they draw nothing.
  hideGui = 0;
  EXPECT_FALSE(same(none, frame(), textArea()));
}
}  // namespace
