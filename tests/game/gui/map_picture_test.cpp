// A small world map drawn by the map screen on the OpenGL device from the game's archive: the
// picture is kept in the test output, and each place's icon and the road's dots lie where the
// map puts them and nowhere without them.
#include "gui_picture_fixture.h"

#include "game/content/scenario.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/world/local_map.h"
#include "game/world/location.h"
#include "game/world/map/map_path.h"
#include "game/world/map/map_screen.h"

namespace {
using namespace Ko;

class MapPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    pan_ = Vec2(modeMap.panX, modeMap.panY);
    zoom_ = modeMap.zoom;
    modeMap.panX = modeMap.panY = 0;
    modeMap.zoom = 1;
    LocalMap &map = scenario.localMap;
    mill_ = &place(u"mill", Vec2(-0.5f, 0.2f), AssetIds::Image::locationMenu_trade);
    ford_ = &place(u"ford", Vec2(0.5f, -0.2f), AssetIds::Image::locationMenu_quest);
    road_ = map.paths.getOrCreate(String(u"millToFord"));
    road_->kind.color = Color(255, 255, 0, 255);
    road_->density = 40;
    // The road stops short of the icons, so that each lies on the black alone.
    road_->points.add(mill_->mapPos + Vec2(0.1f, 0));
    road_->points.add(Vec2(0, 0.3f));
    road_->points.add(ford_->mapPos - Vec2(0.1f, 0));
    road_->resample();
  }
  void TearDown() override {
    modeMap.panX = pan_.x;
    modeMap.panY = pan_.y;
    modeMap.zoom = zoom_;
    scenario.localMap.del();
    GuiPicture::TearDown();
  }
  static Location &place(const Char *key, const Vec2 &at, const UID &icon) {
    Location &p = scenario.localMap.locations.New();
    p.key = key;
    p.mapPos = at;
    p.visible = 1;
    p.showLabel = 0;
    p.icon = CacheRef<Image>(icon);
    return p;
  }
  std::vector<Byte> drawMap() {
    D.clear(Color(0, 0, 0, 255));
    modeMap.draw();
    Batcher.end();
    return pixels();
  }
  Location *mill_ = nullptr, *ford_ = nullptr;
  MapPath *road_ = nullptr;

 private:
  Vec2 pan_;
  Flt zoom_ = 1;
};

TEST_F(MapPicture, PlacesAndTheirRoadAppearWhereTheMapPutsThem) {
  ASSERT_GT(road_->dots.count(), 4);
  const std::vector<Byte> full = drawMap();
  writePicture(full, "world_map_small.png");
  const Vec2 millAt = mill_->mapPos, fordAt = ford_->mapPos;
  const Vec2 dotAt = road_->dots[road_->dots.count() / 2];
  for (const Vec2 &p : {millAt, fordAt, dotAt}) EXPECT_GT(brightness(at(full, p)), 60) << p.x << " " << p.y;
  // Off the places and the road the map is the cleared black.
  EXPECT_EQ(brightness(at(full, Vec2(0, -0.6f))), 0);

  // Without the road its dots go and the places stay; without the mill only its icon goes.
  road_->hidden = 1;
  const std::vector<Byte> noRoad = drawMap();
  EXPECT_EQ(brightness(at(noRoad, dotAt)), 0);
  EXPECT_EQ(at(noRoad, millAt), at(full, millAt));
  mill_->visible = 0;
  const std::vector<Byte> noMill = drawMap();
  EXPECT_EQ(brightness(at(noMill, millAt)), 0);
  EXPECT_EQ(at(noMill, fordAt), at(full, fordAt));
  // Each icon is its own picture: the two places differ.
  EXPECT_NE(at(full, millAt), at(full, fordAt));
}

TEST_F(MapPicture, PanAndZoomMoveAPlaceOnTheScreen) {
  const std::vector<Byte> rest = drawMap();
  modeMap.panX = 0.2f;
  modeMap.zoom = 2;
  const std::vector<Byte> moved = drawMap();
  const Vec2 shifted((mill_->mapPos.x + 0.2f) * 2, mill_->mapPos.y * 2);
  EXPECT_GT(brightness(at(rest, mill_->mapPos)), 60);
  EXPECT_EQ(brightness(at(rest, shifted)), 0);
  EXPECT_GT(brightness(at(moved, shifted)), 60);
  EXPECT_EQ(brightness(at(moved, mill_->mapPos)), 0);
}
}  // namespace
