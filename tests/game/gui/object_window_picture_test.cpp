// The object window's storage list drawn on the OpenGL device from the game's archive: each
// stack's quality badge over the top-left quarter of its icon and its amount at the row's corner.
#include "gui_picture_fixture.h"

#include "game/objects/game_object.h"
#include "support/resource_item.h"

namespace {
using namespace Ko;

class ObjectWindowPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({GameWindowId::GUI_Object});
    layOut();
  }
  void TearDown() override {
    guiObject.object.clear();
    GameObjects.clear();
    GuiPicture::TearDown();
  }
  // Pixels that differ between the frames inside the rectangle.
  Int differing(const std::vector<Byte> &a, const std::vector<Byte> &b, const Rect &r) const {
    Int n = 0;
    for (Flt y = r.min.y; y < r.max.y; y += 0.005f)
      for (Flt x = r.min.x; x < r.max.x; x += 0.005f) n += brightness(at(a, Vec2(x, y))) != brightness(at(b, Vec2(x, y)));
    return n;
  }
};

TEST_F(ObjectWindowPicture, TheStorageListDrawsEachStacksBadgeAndAmount) {
  GameObject &shelf = GameObjects.New();
  shelf.setId(UID().makeNew());
  Storage &s = shelf.storagePart(STORAGE_STOCK);
  s.maxStacks = 4;
  Item &stack = s.items.New();
  stack = Ko::Test::ResourceItem(u"bread", 7);
  // A picture of 256 x 144 pixels makes a cell of 0.1 x 0.056 at the list's scale.
  stack.icon = CacheRef<Image>(AssetIds::Image::Splash1);
  guiObject.openOn(shelf);
  guiObject.showTab(1);
  ASSERT_EQ(guiObject.res.visCount, 1);
  const std::vector<Byte> plain = draw();
  stack.contents[0].quality = 3;
  const std::vector<Byte> badged = draw();
  stack.contents[0].quality = 2;
  stack.value = 8888;
  const std::vector<Byte> more = draw();
  writePicture(badged, "object_window_storage.png");

  const Rect row = guiObject.res.elementScreenRect(0);
  const Flt quarter = 0.25f * guiObject.res.columnWidth(0);
  const Rect badge(row.min.x, row.max.y - 0.25f * row.h(), row.min.x + quarter, row.max.y);
  EXPECT_GT(differing(plain, badged, badge), 0);
  // Nothing of the badge reaches the row's lower right.
  const Rect lower(row.max.x - quarter, row.min.y, row.max.x, row.min.y + 0.25f * row.h());
  EXPECT_EQ(differing(plain, badged, lower), 0);
  // The amount's text starts at the row's right and bottom edges.
  const Rect corner(row.max.x - 0.02f, row.min.y - 0.08f, row.max.x + 0.2f, row.min.y + 0.08f);
  EXPECT_GT(differing(plain, more, corner), 0);
  EXPECT_EQ(differing(plain, more, badge), 0);
}
}  // namespace
