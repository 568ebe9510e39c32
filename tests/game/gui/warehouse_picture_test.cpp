// The warehouse drawn on the OpenGL device from the game's archive: the top-quality mark lies
// over its own row and nowhere else, and a row's amount at its right-bottom corner.
#include "gui_picture_fixture.h"

#include <cstring>

#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"

namespace {
using namespace Ko;

class WarehousePicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    // Icons of 192 pixels: the list's tiles are a tenth of the screen's height.
    ASSERT_TRUE(icon_.create(192, 192, 1, R8G8B8A8, IMAGE_2D, 1));
    for (const Char *key : {u"ale", u"turnip"}) {
      BaseResources &r = *scenario.resources.getOrCreate(String(key));
      r.key = key;
      r.icon.set(&icon_);
    }
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.groups.add(String(u"storages"));
    Storage &s = o.storagePart(STORAGE_STOCK);
    ASSERT_TRUE(s.items.New().setResource(String(u"ale"), 3, 2));
    ASSERT_TRUE(s.items.New().setResource(String(u"turnip"), 2, 3));
    ObjectGroups::add(o);
    createWindows({GameWindowId::GUI_Warehouse});
    layOut();
  }
  void TearDown() override {
    GameObjects.clear();
    ObjectGroups::clear();
    scenario.resources.clear();
    guiWarehouse.entries.clear();
    icon_.del();
    GuiPicture::TearDown();
  }
  Image icon_;
};

TEST_F(WarehousePicture, TheTopQualityMarkCoversItsOwnRowOnly) {
  guiWarehouse.open();
  guiWarehouse.refresh();
  GUI.update();
  ASSERT_EQ(guiWarehouse.entryList.visCount, 2);
  ASSERT_EQ(guiWarehouse.entryList.visToData(1)->quality, 3);
  const std::vector<Byte> marked = draw();
  writePicture(marked, "warehouse_quality_mark.png");
  const Rect top = guiWarehouse.entryList.elementScreenRect(1), plain = guiWarehouse.entryList.elementScreenRect(0);
  CacheRef<Image> mark = guiWarehouse.entryList.quality3;
  guiWarehouse.entryList.quality3.clear();
  const std::vector<Byte> unmarked = draw();
  guiWarehouse.entryList.quality3 = mark;

  // Inside the top row, near each of its corners and in its middle, the mark changed the frame.
  const Flt inset = 0.01f;
  for (const Vec2 &p : {top.center(), Vec2(top.min.x + inset, top.max.y - inset), Vec2(top.max.x - inset, top.min.y + inset)})
    EXPECT_NE(at(marked, p), at(unmarked, p)) << p.x << ", " << p.y;
  // The plain row and the space just past the top row's edges stay as they were.
  for (const Vec2 &p : {plain.center(), Vec2(top.center().x, top.min.y - inset), Vec2(top.max.x + inset, top.center().y)})
    EXPECT_EQ(at(marked, p), at(unmarked, p)) << p.x << ", " << p.y;

  // A longer amount changes pixels around the row's right-bottom corner only.
  const_cast<ResourcesStats *>(guiWarehouse.entryList.visToData(1))->amount = 88888;
  const std::vector<Byte> longer = draw();
  const Vec2 corner(top.max.x, top.min.y);
  Rect changed(1e9f, 1e9f, -1e9f, -1e9f);
  Int nearCorner = 0, elsewhere = 0;
  for (Int y = 0; y < height; ++y)
    for (Int x = 0; x < width; ++x) {
      const size_t i = size_t(y * width + x) * 4;
      if (std::memcmp(&marked[i], &longer[i], 4) == 0) continue;
      const Vec2 p((Flt(x) + 0.5f) / width * 2 * D.half.x - D.half.x, D.half.y - (Flt(y) + 0.5f) / height * 2 * D.half.y);
      changed.include(p);
      (Dist(p, corner) < 0.15f ? nearCorner : elsewhere) += 1;
    }
  EXPECT_GT(nearCorner, 0);
  EXPECT_EQ(elsewhere, 0);
  // The text is centred on the corner.
  EXPECT_LT(Dist(changed.center(), corner), 0.02f) << changed.center().x << ", " << changed.center().y;
}
}  // namespace
