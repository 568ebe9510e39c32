// The world map's action ring (its arc, the lit and chosen icon, the plate and the goods, the
// click that closes it) and the places' draws on the map screen and in the editor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../world_test_support.h"
#include "engine/app/mouse.h"
#include "engine/io/pak_set.h"
#include "game/world/map/map_screen.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace {
using namespace WorldTest;
using Ko::Flt;
using Ko::Bool;
using Ko::Int;
using Ko::String;
using Ko::Vec2;

// An object offering `count` entries, action i + 1 each, that records what it performs.
class Offering : public TulObject {
 public:
  Int count = 1;
  std::vector<Int> performed;
  Ko::Vec pos() const override { return Ko::Vec(); }
  Int roomId() const override { return -1; }
  Ko::Memc<CentextMenuElem> menu() override {
    Ko::Memc<CentextMenuElem> m;
    // Actions count from 1 while the ring's indices count from 0, so a recorded 1 means that icon
    // 0 was chosen.
    for (Int i = 0; i < count; ++i) m.New().set(i + 1, Ko::CacheRef<Ko::Image>(), String(u"entry"), Varible(i));
    return m;
  }
  void onMenuChoice(CentextMenuElem choice) override { performed.push_back(choice.action); }
};

// Holds a ring and the object it opens on. The mouse and the scenario are globals shared with
// other tests, so the destructor empties what a test put there, the button states included.
class ActionRing : public World {
 protected:
  ActionRing() { object.setId(Ko::UID(1, 2, 3, 4)); }
  ~ActionRing() override {
    Ko::Mouse.clear();
    for (Ko::Byte &b : Ko::Mouse.buttons) b = 0;
    scenario.localMap.del();
    scenario.resources.clear();
  }
  // The order matters: the object's count and the mouse position are set before openOn, which
  // takes the entries and the ring's centre from them. The draw that follows uses the same pan and
  // zoom, so the hovered icon can be read straight away.
  void openAt(const Vec2 &mouse, Int count, const Vec2 &pan = Vec2(), Flt zoom = 1) {
    object.count = count;
    Ko::Mouse.position = mouse;
    ring.openOn(object, pan, zoom);
    ring.draw(pan, zoom);
  }
  // Plays a full press and release at one point. The second clear comes before the release, so the
  // release is still pending when the ring handles the click; a test can then read br(MOUSE_LEFT)
  // to see whether the ring took it.
  void clickAt(const Vec2 &at) {
    Ko::Mouse.clear();
    Ko::Mouse.position = at;
    Ko::Mouse.push(Ko::MOUSE_LEFT);
    Ko::Mouse.clear();
    Ko::Mouse.release(Ko::MOUSE_LEFT);
    ring.click();
  }
  Offering object;
  MapActionRing ring;
};

TEST_F(ActionRing, OneActionSitsAtTheStartAngleAboveTheClick) {
  openAt(Vec2(0.3f, -0.1f), 1);
  ASSERT_TRUE(ring.open);
  EXPECT_FLOAT_EQ(ring.angle(0), 0.0f);
  EXPECT_NEAR(ring.iconPoint(0).x, 0.3f, 1e-6f);
  // The y axis points up here: the icon lies 0.2 above the click, from -0.1 to 0.1.
  EXPECT_NEAR(ring.iconPoint(0).y, 0.1f, 1e-6f);
}

// Neighbouring icons are 0.680678 radians (39 degrees) apart and the arc is centred on angle 0.
// Six icons span five steps, 3.40339, so the first lies half of that to the negative side, at
// -1.701696, and the last as far to the positive.
TEST_F(ActionRing, SixActionsSpreadEvenlyAboutTheStartAngle) {
  openAt(Vec2(), 6);
  EXPECT_NEAR(ring.angle(0), -1.701696f, 1e-5f);
  EXPECT_NEAR(ring.angle(5), 1.701696f, 1e-5f);
  for (Int i = 1; i < 6; ++i) EXPECT_NEAR(ring.angle(i) - ring.angle(i - 1), 0.680678f, 1e-5f) << i;
  EXPECT_NEAR(ring.entrySide(), 0.132f, 1e-6f);
  // The hit box reaches 0.06 from the icon's point on both axes, edges included.
  const Vec2 p = ring.iconPoint(2);
  // Both probes stay 0.0001 away from the edge at 0.06, so float rounding cannot decide the
  // result.
  EXPECT_TRUE(ring.over(2, p + Vec2(0.0599f, -0.0599f)));
  EXPECT_FALSE(ring.over(2, p + Vec2(0.0601f, 0)));
}

TEST_F(ActionRing, OfTwoIconsUnderTheMouseTheFirstIsLitAndChosen) {
  // Set before opening, so that the icons coincide from the first draw and only their order can
  // decide between them.
  ring.radius = 0;  // every icon on the centre
  openAt(Vec2(0.2f, 0.2f), 2);
  EXPECT_EQ(ring.hovered, 0);
  clickAt(Vec2(0.2f, 0.2f));
  EXPECT_EQ(object.performed, (std::vector<Int>{1}));
  EXPECT_FALSE(ring.open);
  EXPECT_FALSE(Ko::Mouse.br(Ko::MOUSE_LEFT)) << "the click is taken";
}

TEST_F(ActionRing, AClickOffEveryIconClosesTheRingAndLeavesTheClickToTheMap) {
  openAt(Vec2(), 3);
  clickAt(Vec2(0.9f, -0.9f));
  EXPECT_FALSE(ring.open);
  EXPECT_TRUE(object.performed.empty());
  // The release is still pending, unlike after a hit, so the map can use the same click.
  EXPECT_TRUE(Ko::Mouse.br(Ko::MOUSE_LEFT));
  // Closed, a second click does nothing.
  clickAt(ring.iconPoint(0));
  EXPECT_TRUE(object.performed.empty());
}

// The helper also draws after the failed opening, so drawing a closed ring has to be harmless.
TEST_F(ActionRing, AnObjectWithoutEntriesLeavesTheRingClosed) {
  openAt(Vec2(), 0);
  EXPECT_FALSE(ring.open);
}

TEST_F(ActionRing, TheRingFollowsThePanAndZoomOfTheMap) {
  // At zoom 2 and without pan, the mouse at 0.1 stands for the map point 0.05. At zoom 4 that
  // point comes to 0.2, and the pan of 0.5 adds 2 on x, which puts the centre at (2.2, 0.2).
  openAt(Vec2(0.1f, 0.1f), 1, Vec2(0, 0), 2);
  ring.draw(Vec2(0.5f, 0), 4);
  // Twice the zoom doubles the click's place; the pan moves it by pan x zoom.
  EXPECT_NEAR(ring.centre().x, 0.2f + 0.5f * 4, 1e-5f);
  EXPECT_NEAR(ring.centre().y, 0.2f, 1e-5f);
  // The hit boxes must have moved with the drawing: the click goes to the icon's new point, far
  // from where the ring was opened.
  clickAt(ring.iconPoint(0));
  EXPECT_EQ(object.performed, (std::vector<Int>{1}));
}

TEST_F(ActionRing, APlaceWithAMarketShowsTheShopPlateAndItsThreeLargestGoods) {
  // Loading fills the global ring, not the one under test, so the two plates are copied over by
  // hand. They must differ, or the comparisons of plate() below would prove nothing.
  MapActionRing::loadImages();
  MapActionRing &loaded = mapActionRing;
  ring.shopPlateImage = loaded.shopPlateImage;
  ring.plateImage = loaded.plateImage;
  ASSERT_TRUE(ring.plateImage.is());
  ASSERT_NE(ring.plateImage.get(), ring.shopPlateImage.get());
  Location &place = AddPlace(scenario.localMap, u"mill", Vec2());
  place.shop = 0;
  Ko::Mouse.position = Vec2();
  ring.openOn(place, Vec2(), 1);
  EXPECT_EQ(ring.plate(), ring.plateImage.get());
  EXPECT_EQ(ring.shownGoods(), 0);
  // Four zones around the place give four goods; the ring shows the three with the largest totals.
  const struct {
    const Ko::Char *resource;
    Flt radius;
  } zones[] = {{u"clay", 0.5f}, {u"fish", 2.0f}, {u"wood", 1.0f}, {u"salt", 4.0f}};
  for (const auto &z : zones) {
    scenario.resources.getOrCreate(String(z.resource))->key = z.resource;
    Zone &zone = scenario.localMap.zones.New();
    zone.resource = z.resource;
    // The place at the origin is 0.2 away from each zone's centre and inside even the smallest
    // radius, 0.5, so the radius alone sets the zones apart.
    zone.position = Vec2(0.2f, 0);
    zone.radius = z.radius;
  }
  place.shop = 1;
  // Opened again because the shop flag and the zones changed after the first opening.
  ring.openOn(place, Vec2(), 1);
  EXPECT_EQ(ring.plate(), ring.shopPlateImage.get());
  // The list keeps all four goods, sorted from the largest total down; the limit of three applies
  // only to what is shown. Salt was added last but has the widest zone, so it has to move to the
  // front.
  ASSERT_EQ(ring.marketIcons.count(), 4);
  for (Int i = 1; i < 4; ++i) EXPECT_GE(ring.marketIcons[i - 1].total, ring.marketIcons[i].total);
  EXPECT_EQ(Text(ring.marketIcons[0].resource), "salt");
  EXPECT_EQ(ring.shownGoods(), 3);
}

TEST(PlaceLabel, TheLabelFadesOutsideItsZoomRangeFasterAtLargerZooms) {
  // Both ends of the range count as inside: zoom 0 with a minimum of 0 and zoom 100 with a maximum
  // of 100 give 255. At zoom 1, being 0.25 below the range costs half the alpha; at zoom -1 it
  // takes a whole 1 to lose the same half. 127.5 is cut to 127.
  const struct {
    Flt zoom, minZoom, maxZoom;
    Int alpha;
  } cases[] = {{50, 1.25f, 100, 255}, {150, 1.25f, 100, 0}, {1.0f, 1.25f, 100, 127},
               {0, 0, 100, 255},      {100, 0, 100, 255},   {-1, 0, 100, 127}};
  for (const auto &c : cases) EXPECT_EQ(locationLabelAlpha(c.zoom, c.minZoom, c.maxZoom), c.alpha) << c.zoom;
}

TEST(PlaceLabel, TheEditorTintsSelectedPlacesYellowAndHiddenOnesGrey) {
  Location place;
  const auto same = [](const Ko::Color &a, const Ko::Color &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  EXPECT_TRUE(same(locationEditorTint(place, false), Ko::Color(255, 255, 255, 255)));
  place.visible = 0;
  EXPECT_TRUE(same(locationEditorTint(place, false), Ko::Color(150, 150, 150, 150)));
  // The place is still hidden here, so selection outranks the grey tint and brings back full
  // alpha.
  EXPECT_TRUE(same(locationEditorTint(place, true), Ko::Color(255, 255, 0, 255)));
}

// The places drawn on the null device, every draw recorded.
class PlaceDrawing : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
    NullDrawing::SetUp();
  }
  void TearDown() override {
    NullDrawing::TearDown();
    Ko::Paks.del();
    scenario.localMap.del();
    // The hooks are global; without the reset, a selection hook set by one test would still answer
    // in the next.
    locationDrawHooks = LocationDrawHooks();
  }
  // Counts the draws of this one call, since the recorder is reset first. Pan and scale are fixed,
  // so a place at x lands on screen at (x + 0.5) * 2 and one at y at y * 2.
  size_t drawsOf(Location &place, Bool editor) {
    null->resetCalls();
    if (editor) place.drawInEditor(Vec2(0.5f, 0), 2, false, false);
    else place.drawOnMap(Vec2(0.5f, 0), 2, false, false);
    return null->draws().size();
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(PlaceDrawing, AHiddenPlaceDrawsOnlyWithAQuestAndThenWithItsMarker) {
  Location &place = AddPlace(scenario.localMap, u"cave", Vec2(0.25f, 0.1f));
  place.icon.set(AssetIds::Image::locationMenu_about);
  const size_t shown = drawsOf(place, false);
  EXPECT_GT(shown, 0u);
  // (0.25 + 0.5) * 2 = 1.5, and 0.1 * 2 = 0.2.
  EXPECT_NEAR(place.screenPos().x, 1.5f, 1e-6f);
  EXPECT_NEAR(place.screenPos().y, 0.2f, 1e-6f);
  EXPECT_EQ(place.labelStyle.color.a, 255);

  place.visible = 0;
  // The place is moved while hidden, so a skipped draw shows in the unchanged screen point. Once
  // the quest makes it draw, the point becomes (1 + 0.5) * 2 = 3.
  place.mapPos = Vec2(1, 1);
  EXPECT_EQ(drawsOf(place, false), 0u);
  EXPECT_NEAR(place.screenPos().x, 1.5f, 1e-6f) << "the old screen point stays";

  place.questId = Ko::UID(1, 2, 3, 4);
  EXPECT_EQ(drawsOf(place, false), shown + 1) << "the icon and the quest marker";
  EXPECT_NEAR(place.screenPos().x, 3.0f, 1e-6f);
}

TEST_F(PlaceDrawing, TheEditorDrawsHiddenPlacesAndSelectedOnesWithoutTheRedPulse) {
  Location &place = AddPlace(scenario.localMap, u"cave", Vec2());
  place.icon.set(AssetIds::Image::locationMenu_about);
  place.visible = 0;
  const size_t plain = drawsOf(place, true);
  EXPECT_GT(plain, 0u);
  place.linkHighlight = 1;
  EXPECT_EQ(drawsOf(place, true), plain + 1) << "drawn once more in red";
  // The draw call itself still passes false for its flags, so the hook alone makes the place count
  // as selected and drops the extra red draw.
  locationDrawHooks.selectedInEditor = [](const Location &) { return true; };
  EXPECT_EQ(drawsOf(place, true), plain);
}
}  // namespace
