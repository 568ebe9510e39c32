// The upgrade tree's view: the wheel, the middle button and a click move and select, and the
// nodes draw by their flags on the null device.
#include "game/tavern/upgrade_manager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/io/pak_set.h"
#include "game/content/scenario.h"
#include "game/tavern/upgrade.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace {
using namespace Ko;

void ClearInput() {
  std::memset(Mouse.buttons, 0, sizeof(Mouse.buttons));
  Mouse.wheel = Mouse.delta = Mouse.position = Vec2();
  std::memset(Keyboard.state, 0, sizeof(Keyboard.state));
}

class UpgradeView : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearInput();
    upgradeWindowHooks = UpgradeWindowHooks();
    view.reset();
  }
  void TearDown() override {
    ClearInput();
    upgradeWindowHooks = UpgradeWindowHooks();
    scenario.upgrades.freeAll();
  }
  UpgradeManager view;
};

TEST_F(UpgradeView, TheWheelZoomsByATenthPerNotchAboutTheSameScreenPoint) {
  const struct {
    Flt notches, from, to;
  } cases[] = {{1, 0.1f, 0.11f}, {-1, 0.1f, 0.1f / 1.1f}, {2, 0.1f, 0.12f}, {-1, 0.00105f, 0.001f}, {3, 0.45f, 0.5f}};
  for (const auto &c : cases) {
    view.zoom = c.from;
    Mouse.wheel = Vec2(0, c.notches);
    view.update();
    EXPECT_FLOAT_EQ(view.zoom, c.to) << c.notches << " from " << c.from;
    // The centre follows the step; the clamp comes after it.
    if (c.to > 0.001f && c.to < 0.5f) {
      EXPECT_NEAR(view.centre.x * view.zoom, 0.6f, 1e-5f);
      EXPECT_NEAR(view.centre.y * view.zoom, 0.25f, 1e-5f);
    }
  }
  // Without a wheel step the centre stays where the last one put it.
  Mouse.wheel = Vec2();
  view.centre = Vec2(1, 2);
  view.update();
  EXPECT_EQ(view.centre, Vec2(1, 2));
}

TEST_F(UpgradeView, PanIsHeldWithinFortyAndTheMiddleButtonDragsIt) {
  view.pan = Vec2(55, -41);
  view.update();
  EXPECT_EQ(view.pan, Vec2(40, -40));

  view.pan = Vec2();
  view.zoom = 0.2f;
  Mouse.buttons[MOUSE_MIDDLE] = INPUT_DOWN;
  Mouse.delta = Vec2(0.02f, -0.01f);
  view.update();
  EXPECT_NEAR(view.pan.x, 0.02f * 0.5f / 0.2f, 1e-6f);
  EXPECT_NEAR(view.pan.y, -0.01f * 0.5f / 0.2f, 1e-6f);
  // Moving with the button up pans nothing.
  Mouse.buttons[MOUSE_MIDDLE] = 0;
  view.update();
  EXPECT_NEAR(view.pan.x, 0.05f, 1e-6f);
}

TEST_F(UpgradeView, AReleaseOverANodeSelectsItHiddenOrNot) {
  Upgrade &near = *scenario.upgrades.getOrCreate(String(u"near"));
  near.cell = VecI2(1, 0);
  Upgrade &far = *scenario.upgrades.getOrCreate(String(u"far"));
  far.cell = VecI2(-3, 2);
  ASSERT_TRUE(far.hidden);
  static Upgrade *handed = nullptr;
  handed = nullptr;
  upgradeWindowHooks.select = [](Upgrade &u) { handed = &u; };
  view.pan = Vec2(1.5f, -0.5f);
  // Within half a cell of the node's centre; the push alone selects nothing.
  Mouse.position = view.nodeCentre(far.cell) + Vec2(0.4f, -0.4f) * view.zoom;
  Mouse.buttons[MOUSE_LEFT] = INPUT_DOWN | INPUT_PUSHED;
  view.update();
  EXPECT_EQ(view.selected, nullptr);
  Mouse.buttons[MOUSE_LEFT] = INPUT_RELEASED;
  view.update();
  EXPECT_EQ(view.selected, &far);
  EXPECT_EQ(handed, &far);
  // A release over an empty cell keeps the selection.
  Mouse.position = view.nodeCentre(VecI2(0, 0));
  view.update();
  EXPECT_EQ(view.selected, &far);
}

// Every image a 4 x 4 texture on the null device.
Bool SmallTexture(Image &image, const String &, void *) {
  const Byte px[64] = {};
  return image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1) && image.setMipData(px, 16, 0);
}

class UpgradeDraw : public Test::NullDrawing {
 protected:
  void SetUp() override {
    Paks.addExeResources();
    NullDrawing::SetUp();
    if (HasFatalFailure()) return;
    Images.setLoadUser(SmallTexture, nullptr);
    view.reset();
  }
  void TearDown() override {
    scenario.upgrades.freeAll();
    view.background.clear();
    Images.freeAll();
    Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
    NullDrawing::TearDown();
    Paks.del();
  }
  // The colour the batcher last drew with, and the one a colour gives there.
  static Vec4 DrawnColour() { return *reinterpret_cast<const Vec4 *>(MainShaders.Color[0]->data); }
  static Vec4 AsDrawn(const Color &c) {
    const Vec4 kept = DrawnColour();
    MainShaders.Color[0]->set(c);
    const Vec4 out = DrawnColour();
    MainShaders.Color[0]->set(kept);
    return out;
  }
  Long draws() {
    Long n = 0;
    for (const auto &d : null->draws()) n += d.count > 0;
    return n;
  }
  UpgradeManager view;
};

TEST_F(UpgradeDraw, EachNodeDrawsByItsFlagsAndTheViewsShowAll) {
  enum Last { NONE, ICON, ICON2 };
  const struct {
    const char *what;
    Byte hidden, locked, bought, showAll;
    Int draws;
    Last last;
    Color colour;
  } cases[] = {
      {"revealed: frame and dim icon", 0, 0, 0, 0, 2, ICON2, Color(255, 255, 255, 255)},
      {"bought: its frame and icon", 0, 0, 1, 0, 2, ICON, Color(255, 255, 255, 255)},
      {"hidden, showAll off", 1, 0, 0, 0, 0, NONE, {}},
      {"locked, showAll off", 0, 1, 0, 0, 0, NONE, {}},
      {"locked, showAll on: the icon only, grey and faint", 0, 1, 0, 1, 1, ICON2, Color(Color(128, 128, 128, 255), 0.35f)},
      {"hidden, showAll on: the icon only, faint", 1, 0, 0, 1, 1, ICON2, Color(Color(255, 255, 255, 255), 0.35f)},
  };
  Upgrade &u = *scenario.upgrades.getOrCreate(String(u"garden"));
  u.key = u"garden";
  u.setup(AssetIds::Image::upgrade_garden, AssetIds::Image::upgrade_garden_dim, VecI2(2, -1));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u.hidden = c.hidden;
    u.locked = c.locked;
    u.bought = c.bought;
    view.showAll = c.showAll;
    null->resetCalls();
    Batcher.image(nullptr);
    view.draw();
    Batcher.end();
    EXPECT_EQ(draws(), c.draws);
    if (c.last == NONE) continue;
    EXPECT_EQ(Batcher.imageValue, c.last == ICON ? u.icon.get() : u.icon2.get());
    const Vec4 got = DrawnColour(), expected = AsDrawn(c.colour);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_NEAR(got.w, expected.w, 1e-4f);
    // The icon's square: half 0.4 x zoom about the node's centre.
    const Vec2 centre = view.nodeCentre(u.cell);
    const std::vector<Vtx2DTex> quad = drawn<Vtx2DTex>(4);
    EXPECT_NEAR(quad[0].pos.x, centre.x - 0.4f * view.zoom, 1e-5f);
    EXPECT_NEAR(quad[0].pos.y, centre.y + 0.4f * view.zoom, 1e-5f);
    EXPECT_NEAR(quad[3].pos.x, centre.x + 0.4f * view.zoom, 1e-5f);
    EXPECT_NEAR(quad[3].pos.y, centre.y - 0.4f * view.zoom, 1e-5f);
  }
  // The background, once opened, comes first over the whole screen.
  u.hidden = u.locked = u.bought = 0;
  view.open();
  null->resetCalls();
  view.draw();
  Batcher.end();
  EXPECT_EQ(draws(), 3);
}
}  // namespace
