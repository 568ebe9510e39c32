// The interaction ring: the buttons' places and sizes, the clicks that perform one entry or
// close without acting, a target that went away; and the saved command entry in every version.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/io/file.h"
#include "game/gui/interaction_ring.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;

// An object offering `count` commands, action i + 1 each, that records what it performs.
class Offering : public TulObject {
 public:
  Int count = 4;
  std::vector<Int> performed;

  Vec pos() const override { return Vec(); }
  Int roomId() const override { return -1; }
  Memc<CentextMenuElem> menu() override {
    Memc<CentextMenuElem> m;
    for (Int i = 0; i < count; ++i)
      m.New().setNamed(String(u"c") + String(i), i + 1, CacheRef<Image>(), String(u"label"), Varible(i));
    return m;
  }
  void onMenuChoice(CentextMenuElem choice) override { performed.push_back(choice.action); }
};

class Ring : public ::testing::Test {
 protected:
  void SetUp() override {
    object.setId(UID(1, 2, 3, 4));
    ring.open(&object, Vec2(0.3f, -0.2f));
  }
  void TearDown() override {
    Mouse.clear();
    for (Byte &b : Mouse.buttons) b = 0;
  }
  // One frame of the ring with the button pushed or released at the point.
  void frame(const Vec2 &at, Byte button, Bool push) {
    Mouse.position = at;
    if (push) Mouse.push(button);
    else Mouse.release(button);
    ring.update();
    Mouse.clear();
  }

  Offering object;
  InteractionRing ring;
};

TEST_F(Ring, FourEntriesSitTopRightBottomAndLeft) {
  ASSERT_TRUE(ring.isOpen);
  const Vec2 expected[4] = {Vec2(0.3f, 0.0f), Vec2(0.5f, -0.2f), Vec2(0.3f, -0.4f), Vec2(0.1f, -0.2f)};
  for (Int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(ring.entryPos(i).x, expected[i].x, 1e-5f);
    EXPECT_NEAR(ring.entryPos(i).y, expected[i].y, 1e-5f);
  }
  EXPECT_NEAR(ring.slotSide(), 0.138f, 1e-6f);
  // The hit box is 0.12 wide, its edges included.
  EXPECT_TRUE(ring.hits(1, Vec2(0.5f + 0.059f, -0.2f - 0.059f)));
  EXPECT_FALSE(ring.hits(1, Vec2(0.5f + 0.062f, -0.2f)));
}

TEST_F(Ring, AnObjectWithoutCommandsOpensNoRing) {
  Offering none;
  none.count = 0;
  InteractionRing empty;
  empty.open(&none, Vec2());
  EXPECT_FALSE(empty.isOpen);
}

TEST_F(Ring, APushOnAnEntryPerformsItAndARightReleaseOnlyCloses) {
  frame(ring.entryPos(2), MOUSE_LEFT, true);
  EXPECT_FALSE(ring.isOpen);
  EXPECT_EQ(object.performed, std::vector<Int>{3});
  frame(ring.entryPos(2), MOUSE_LEFT, false);

  ring.open(&object, Vec2(0.3f, -0.2f));
  frame(ring.entryPos(1), MOUSE_RIGHT, true);
  EXPECT_TRUE(ring.isOpen);  // a right push does nothing
  frame(ring.entryPos(1), MOUSE_RIGHT, false);
  EXPECT_FALSE(ring.isOpen);
  EXPECT_EQ(object.performed.size(), 1u);
  // A push beside every button leaves the ring open.
  ring.open(&object, Vec2(0.3f, -0.2f));
  frame(Vec2(0.3f, -0.2f), MOUSE_LEFT, true);
  EXPECT_TRUE(ring.isOpen);
  EXPECT_NEAR(object.flash, 1.0f, 1e-6f);  // lit while the ring is open
}

TEST_F(Ring, ARemovedTargetIsNotLitAndChoosingOnlyCloses) {
  object.setId(UID(9, 9, 9, 9));  // as a pooled object leaves its old id behind
  object.flash = 0;
  frame(ring.entryPos(0), MOUSE_LEFT, true);
  EXPECT_FALSE(ring.isOpen);
  EXPECT_TRUE(object.performed.empty());
  EXPECT_EQ(object.flash, 0);
}

TEST_F(Ring, AClickWhereElevenBoxesOverlapPerformsOnlyTheNearestEntry) {
  object.count = 11;
  ring.open(&object, Vec2());
  const Vec2 a = ring.entryPos(0), b = ring.entryPos(1);
  // Inside both boxes, nearer the second entry.
  const Vec2 at(a.x + (b.x - a.x) * 0.55f, a.y + (b.y - a.y) * 0.55f);
  ASSERT_TRUE(ring.hits(0, at));
  ASSERT_TRUE(ring.hits(1, at));
  frame(at, MOUSE_LEFT, true);
  EXPECT_EQ(object.performed, std::vector<Int>{2});
}

// The bytes of an entry written field by field as the given version lays them out.
std::string Entry(Int version, const Char *tag) {
  File f;
  f.writeMem();
  f.put(&version, 4);
  if (version == 1) f.putStr(String(u"cmd"));
  if (version == 0 || version == 1) {
    const Int action = 7;
    f.put(&action, 4);
    f.putUID(UID());
    f.putStr(String(u"Watch"));
    Varible(Int(5)).save(f);
  }
  f.putStr(String(tag));
  std::string bytes(size_t(f.size()), '\0');
  f.pos(0);
  f.get(bytes.data(), f.size());
  return bytes;
}

TEST(CommandEntry, VersionsOneAndZeroReadTheirFieldsAndOthersOnlyTheTag) {
  CentextMenuElem saved;
  saved.setNamed(String(u"kick"), 12, CacheRef<Image>(), String(u"Kick out"), Varible(String(u"now")));
  File out;
  out.writeMem();
  ASSERT_TRUE(saved.save(out));
  out.pos(0);
  CentextMenuElem back;
  ASSERT_TRUE(back.load(out));
  EXPECT_EQ(std::string(String8(back.key)()), "kick");
  EXPECT_EQ(back.action, 12);
  EXPECT_EQ(std::string(String8(back.label)()), "Kick out");
  EXPECT_EQ(std::string(String8(back.param.toText())()), "now");

  const struct {
    Int version;
    const char *key;
    Int action;
  } cases[] = {{1, "cmd", 7}, {0, "kept", 7}, {2, "kept", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    std::string bytes = Entry(c.version, u"Command");
    File f(bytes.data(), Int(bytes.size()));
    CentextMenuElem e;
    e.key = u"kept";
    e.action = -1;
    EXPECT_TRUE(e.load(f));
    EXPECT_EQ(std::string(String8(e.key)()), c.key);
    EXPECT_EQ(e.action, c.action);
  }
}

TEST(CommandEntry, AWrongTagOrACutEntryFailsAndIsLogged) {
  ScriptTest::LogCapture log;
  std::string bytes = Entry(1, u"Comand");
  File f(bytes.data(), Int(bytes.size()));
  CentextMenuElem e;
  EXPECT_FALSE(e.load(f));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Command"), 1);

  const std::string whole = Entry(1, u"Command");
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::string part = whole.substr(0, cut);
    File p(part.data(), Int(part.size()));
    CentextMenuElem c;
    EXPECT_FALSE(c.load(p)) << cut;
  }
}
}  // namespace
