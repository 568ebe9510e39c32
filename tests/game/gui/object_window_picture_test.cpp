// The object window drawn on the OpenGL device from the game's archive: each stack's quality
// badge over the top-left quarter of its icon and its amount at the row's corner; the storage
// caption and every stack's tile inside the panel; the tabs, and the panel over the frame after a
// click on it; the main panel's labels before their values.
#include <algorithm>
#include <string>

#include "engine/gui/controls/text.h"
#include "game/objects/game_object.h"
#include "gui_picture_fixture.h"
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
  // A picture of 256 x 144 pixels, fitted into its tile.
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
// The box of the pixels that differ between two frames, in screen units; an empty box for none.
struct Ink {
  Rect box = Rect(1e9f, 1e9f, -1e9f, -1e9f);
  Int count = 0;
  Bool any() const { return count > 0; }
};

class ObjectWindowLayout : public ObjectWindowPicture {
 protected:
  static String Named(const Char *prefix, Int n) { return String(prefix) + n; }
  Ink ink(const std::vector<Byte> &a, const std::vector<Byte> &b) const {
    Ink out;
    for (Int py = 0; py < height; ++py)
      for (Int px = 0; px < width; ++px) {
        const size_t i = size_t(py * width + px) * 4;
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
        const Vec2 p(((px + 0.5f) / width * 2 - 1) * D.half.x, (1 - (py + 0.5f) / height * 2) * D.half.y);
        out.box.min.x = std::min(out.box.min.x, p.x), out.box.max.x = std::max(out.box.max.x, p.x);
        out.box.min.y = std::min(out.box.min.y, p.y), out.box.max.y = std::max(out.box.max.y, p.y);
        ++out.count;
      }
    return out;
  }
  // What an element adds to the frame: the frame with it against the frame with it hidden.
  Ink inkOf(const Char *name, Byte kind) {
    GuiObj &o = guiObject.get(name, kind);
    o.show();
    const std::vector<Byte> with = draw();
    o.hide();
    const std::vector<Byte> without = draw();
    o.show();
    return ink(with, without);
  }
  // The panel's inside: its frame less a margin.
  static Rect inside(const Rect &panel) {
    return Rect(panel.min.x + 0.01f, panel.min.y + 0.01f, panel.max.x - 0.01f, panel.max.y - 0.01f);
  }
  // Whether the frame and its copy without the element differ at the element's centre.
  Bool drawnAtCentre(const Char *name, Byte kind) {
    GuiObj &o = guiObject.get(name, kind);
    const Vec2 centre = o.screenRect().center();
    const std::vector<Byte> with = draw();
    o.hide();
    const std::vector<Byte> without = draw();
    o.show();
    return at(with, centre) != at(without, centre);
  }
  static Bool within(const Rect &box, const Rect &r) {
    return box.min.x >= r.min.x && box.max.x <= r.max.x && box.min.y >= r.min.y && box.max.y <= r.max.y;
  }
  static GameObject &shelf(Int stacks, UID icon = AssetIds::Image::Splash1) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.maxStacks = 4;
    s.stackLimit = 10;
    for (Int i = 0; i < stacks; ++i) {
      Item &stack = s.items.New();
      stack = Ko::Test::ResourceItem(u"bread", 7);
      stack.icon = CacheRef<Image>(icon);
    }
    o.storagePart(STORAGE_OUTPUT);
    return o;
  }
};

TEST_F(ObjectWindowLayout, TheStorageCaptionAndEveryStacksIconLieInsideThePanel) {
  GameObject &full = shelf(4);
  guiObject.openOn(full);
  guiObject.showTab(1);
  ASSERT_EQ(guiObject.res.visCount, 4);
  const Rect panel = inside(guiObject.get(u"storage", GO_WINDOW).screenRect());

  const Ink caption = inkOf(u"storage", GO_TEXT);
  ASSERT_TRUE(caption.any());
  EXPECT_TRUE(within(caption.box, panel)) << caption.box.min.x << " " << caption.box.max.x;
  // The longest caption too.
  GameObject &bare = GameObjects.New();
  bare.setId(UID().makeNew());
  guiObject.openOn(bare);
  guiObject.showTab(1);
  const Ink none = inkOf(u"storage", GO_TEXT);
  ASSERT_TRUE(none.any());
  EXPECT_TRUE(within(none.box, panel)) << none.box.min.x << " " << none.box.max.x;

  // Each stack's tile shows its icon in full: most of the tile differs from the empty list.
  guiObject.openOn(full);
  guiObject.showTab(1);
  const std::vector<Byte> stocked = draw();
  writePicture(stocked, "object_window_storage_tab.png");
  std::vector<Rect> tiles;
  for (Int v = 0; v < 4; ++v) tiles.push_back(guiObject.res.elementScreenRect(v));
  full.storagePart(STORAGE_STOCK).items.clear();
  guiObject.refreshStorage();
  const std::vector<Byte> empty = draw();
  for (Int v = 0; v < 4; ++v) {
    const Rect &tile = tiles[size_t(v)];
    EXPECT_TRUE(within(tile, panel)) << "tile " << v;
    const Int drawn = differing(stocked, empty, tile), samples = Int(tile.w() / 0.005f) * Int(tile.h() / 0.005f);
    EXPECT_GT(drawn, samples / 2) << "tile " << v;
  }
}

TEST_F(ObjectWindowLayout, ASmallIconIsDrawnAtTheRowsHeight) {
  // The game's item icons are 64 pixels square.
  GameObject &o = shelf(3, AssetIds::Image::level_1);
  guiObject.openOn(o);
  guiObject.showTab(1);
  const std::vector<Byte> stocked = draw();
  Storage &stock = o.storagePart(STORAGE_STOCK);
  for (Int i = 0; i < stock.items.count(); ++i) stock.items[i].icon.clear();
  const Ink icons = ink(stocked, draw());
  ASSERT_TRUE(icons.any());
  // Three icons side by side, each as high as its row.
  EXPECT_GT(icons.box.max.y - icons.box.min.y, 0.08f);
  EXPECT_GT(icons.box.max.x - icons.box.min.x, 0.28f);
}

TEST_F(ObjectWindowLayout, TheTabsAndTheirMarkersShowAboveTheFrameAndThePanels) {
  guiObject.openOn(shelf(1));
  for (Int tab : {0, 1}) {
    guiObject.showTab(tab);
    for (Int i : {0, 1}) {
      EXPECT_TRUE(drawnAtCentre(Named(u"b", i)(), GO_BUTTON)) << "b" << i << " on tab " << tab;
      EXPECT_TRUE(drawnAtCentre(Named(u"ic", i)(), GO_IMAGE)) << "ic" << i << " on tab " << tab;
    }
  }
}

TEST_F(ObjectWindowLayout, AClickOnTheFrameLeavesThePanelAndTheHeaderOverIt) {
  guiObject.openOn(shelf(1));
  guiObject.showTab(1);
  const Ink before = inkOf(u"storage", GO_TEXT);
  ASSERT_TRUE(before.any());
  guiObject.get<Text>(u"name", GO_TEXT).set(String(u"Shelf"));
  // A press on the frame brings it to the front; the next frame's update puts the rest over it.
  guiObject.get(u"bg", GO_WINDOW).activate();
  guiObject.update();
  const Ink caption = inkOf(u"storage", GO_TEXT), name = inkOf(u"name", GO_TEXT);
  EXPECT_EQ(caption.count, before.count);
  EXPECT_TRUE(name.any());
  EXPECT_TRUE(drawnAtCentre(u"close", GO_BUTTON));
}

TEST_F(ObjectWindowLayout, OnTheMainPanelEachLabelStandsBeforeItsValue) {
  GameObject &o = shelf(0);
  o.condition = o.maxCondition = 100;
  guiObject.openOn(o);
  guiObject.showTab(0);
  // Pictures in every value slot and a label text in every label, so each draws something.
  const CacheRef<Image> picture(AssetIds::Image::Splash1);
  for (const Char *name : {u"req", u"reqAlt", u"t1", u"us1"}) guiObject.get<GuiImage>(name, GO_IMAGE).image = picture;
  for (const Char *name : {u"reqT", u"optional", u"duraT", u"objQuaT", u"userT"})
    guiObject.get<Text>(name, GO_TEXT).set(String(u"Label"));
  const std::vector<Byte> frame = draw();
  writePicture(frame, "object_window_main.png");

  const Rect panel = inside(guiObject.get(u"main", GO_WINDOW).screenRect());
  const struct {
    const Char *label, *value;
    Byte kind;
  } pairs[] = {{u"reqT", u"req", GO_IMAGE},
               {u"optional", u"reqAlt", GO_IMAGE},
               {u"duraT", u"durabilityBarMask", GO_WINDOW},
               {u"objQuaT", u"t1", GO_IMAGE},
               {u"userT", u"us1", GO_IMAGE}};
  for (const auto &p : pairs) {
    SCOPED_TRACE(std::string(String8(p.label)()));
    const Ink label = inkOf(p.label, GO_TEXT), value = inkOf(p.value, p.kind);
    ASSERT_TRUE(label.any());
    ASSERT_TRUE(value.any());
    EXPECT_TRUE(within(label.box, panel));
    EXPECT_TRUE(within(value.box, panel));
    EXPECT_LT(label.box.max.x, value.box.min.x);
    // On one line: the label's middle lies within the value's height.
    const Flt middle = 0.5f * (label.box.min.y + label.box.max.y);
    EXPECT_GT(middle, value.box.min.y);
    EXPECT_LT(middle, value.box.max.y);
  }
}
}  // namespace
