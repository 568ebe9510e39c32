/*
 * Checks a notification list from adding entries to clicking on them. Each added entry joins the
 * full list, and the category mask decides which entries also get a visible row, where hovering
 * and clicks take place. The expected record is built by hand from byte helpers, so a change of
 * layout shows even when save and load still agree with each other. Altered copies of a record
 * then go through load. The click test drives the global mode, camera and mouse, which every case
 * sets up afresh.
 */
#include "game/base/notification_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/io/file.h"
#include "game/base/game_camera.h"
#include "game/base/modes.h"
#include "support/fixture_tavern.h"

using namespace Ko;

namespace {
class NotificationListTest : public ::testing::Test {
 protected:
  NotificationMessages list;
  // Bit n of the mask lets category n through, so 31 shows categories 0 to 4.
  void SetUp() override { list.categoryMask = 31; }
};

// Leaves the position at the end of the file, so a caller has to rewind before loading from it.
std::vector<Byte> Bytes(File &f) {
  std::vector<Byte> out(size_t(f.size()));
  f.pos(0);
  f.get(out.data(), Long(out.size()));
  return out;
}
void PutI(std::vector<Byte> &b, Int v) {
  Byte raw[4];
  std::memcpy(raw, &v, 4);
  b.insert(b.end(), raw, raw + 4);
}
void PutS(std::vector<Byte> &b, const char *s) {
  b.push_back(Byte(std::strlen(s)));  // an ANSI string of fewer than 64 bytes
  b.insert(b.end(), s, s + std::strlen(s));
}
void Load(File &f, const std::vector<Byte> &b) {
  f.writeMem();
  f.put(b.data(), Long(b.size()));
  f.pos(0);
}
}  // namespace

TEST_F(NotificationListTest, KeepsTheLast201AndColoursRowsByPositionAmongAll) {
  // 202 adds are one over the limit: text 0 drops off the front and 1 to 201 stay.
  for (Int i = 0; i < 202; ++i) list.add(String(i), {}, i % 2, 0, nullptr);
  ASSERT_EQ(list.entries.count(), 201);
  EXPECT_EQ(list.entries[0].text, String(1));
  EXPECT_EQ(list.entries.last().text, String(201));

  list.removeAll();
  for (Int i = 0; i < 5; ++i) list.add(String(i), {}, i == 1 ? 1 : 0, 0, nullptr);
  const Color even(85, 47, 32, 255), odd(107, 65, 46, 255);
  EXPECT_EQ(list.visibleRows[0].rowColor, even);
  EXPECT_EQ(list.visibleRows[1].rowColor, odd);
  // Category 1 filtered out: entries 0, 2, 3, 4 keep the colours of their place among all.
  list.categoryMask = 31 & ~2;
  list.refresh();
  ASSERT_EQ(list.visibleRows.count(), 4);
  EXPECT_EQ(list.visibleRows[1].text, String(2));
  // Row 1 is entry 2 and row 2 is entry 3; counting among the visible rows instead would swap
  // these two colours.
  EXPECT_EQ(list.visibleRows[1].rowColor, even);
  EXPECT_EQ(list.visibleRows[2].rowColor, odd);
  // Empty texts still take the least height, stacked one under the other.
  EXPECT_FLOAT_EQ(list.visibleRows[3].rowTop, 3 * 0.11f);
  EXPECT_FLOAT_EQ(list.contentHeight, 4 * 0.11f);
}

TEST_F(NotificationListTest, WritesTheRecordByteForByteAndReadsItBack) {
  Ko::Test::FixtureTavern tavern;
  Guest &guest = tavern.guest(Vec(2, 0, 2));
  list.categoryMask = 27;
  list.add(u"Ab", {}, 2, 8, &guest);
  list.add(u"", {}, 4, 31, nullptr);
  // A value other than zero, so that losing the reserved bytes on the way out or back would show.
  list.entries[1].reserved[0] = 7;
  File f;
  f.writeMem();
  list.save(f);

  std::vector<Byte> want;
  PutI(want, 1);
  PutI(want, 27);
  want.push_back(2);
  UID id = guest.id();
  Byte zeros[16] = {};
  for (Int e = 0; e < 2; ++e) {
    PutI(want, 1);
    want.push_back(0);  // no icon
    PutS(want, e ? "" : "Ab");
    // An entry without a target stores sixteen zero bytes in place of the id.
    const Byte *target = e ? zeros : reinterpret_cast<const Byte *>(&id);
    want.insert(want.end(), target, target + 16);
    Byte reserved[12] = {};
    reserved[0] = e ? 7 : 0;
    want.insert(want.end(), reserved, reserved + 12);
    // The action kind comes before the category, the reverse of the order in which add takes them.
    PutI(want, e ? 31 : 8);
    PutI(want, e ? 4 : 2);
    PutS(want, "NotificationMessage");
  }
  PutS(want, "NotificationMessages");
  EXPECT_EQ(Bytes(f), want);

  NotificationMessages loaded;
  f.pos(0);
  ASSERT_TRUE(loaded.load(f));
  EXPECT_EQ(loaded.categoryMask, 27);
  ASSERT_EQ(loaded.entries.count(), 2);
  EXPECT_EQ(loaded.entries[0].text, String(u"Ab"));
  EXPECT_EQ(loaded.entries[0].actionKind, 8);
  EXPECT_EQ(loaded.entries[1].category, 4);
  EXPECT_EQ(loaded.entries[1].reserved[0], 7);
  // The target is found again by its id.
  EXPECT_EQ(loaded.entries[0].target.get(), &guest);
  // Mask 27 leaves category 2 out.
  EXPECT_EQ(loaded.visibleRows.count(), 1);
}

TEST_F(NotificationListTest, BadRecordsEmptyTheListAndFail) {
  list.add(u"kept", {}, 0, 0, nullptr);
  File good;
  good.writeMem();
  list.save(good);
  std::vector<Byte> record = Bytes(good);

  std::vector<Byte> later;  // another list version: only the end tag follows
  PutI(later, 2);
  PutS(later, "NotificationMessages");
  std::vector<Byte> cut(record.begin(), record.end() - 5);
  std::vector<Byte> huge;
  PutI(huge, 1);
  PutI(huge, 31);
  // Only the 21 bytes of the end tag follow, while even an entry with no icon and no text takes
  // 62, so the count cannot be met.
  huge.push_back(0xFF), huge.push_back(0xFF), huge.push_back(0x7F);  // about two million entries
  PutS(huge, "NotificationMessages");
  std::vector<Byte> wrongEntryTag = record;
  // The list tag takes 21 bytes, its length byte and 20 letters, so the 22nd byte from the end
  // belongs to the entry before it.
  wrongEntryTag.at(wrongEntryTag.size() - 22) = 'x';  // the entry tag's last letter
  std::vector<Byte> wrongListTag = record;
  wrongListTag.back() = 'x';

  struct Case {
    const char *name;
    const std::vector<Byte> *bytes;
    bool ok;
    Int entries;
  } cases[] = {
      {"as written", &record, true, 1},     {"later version", &later, true, 0}, {"cut", &cut, false, 0},
      {"count beyond", &huge, false, 0},    {"entry tag", &wrongEntryTag, false, 0},
      {"list tag", &wrongListTag, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NotificationMessages target;
    // With an entry already there, the expected counts show that a failed load leaves nothing
    // behind and that a good one replaces the list: one entry, not two.
    target.add(u"old", {}, 0, 0, nullptr);
    File f;
    Load(f, *c.bytes);
    EXPECT_EQ(target.load(f), c.ok);
    EXPECT_EQ(target.entries.count(), c.entries);
  }
}

TEST_F(NotificationListTest, ClicksFollowLiveTargetsOutsideConversationsAndAlwaysEatTheButton) {
  Ko::Test::FixtureTavern tavern;
  Guest &guest = tavern.guest(Vec(2, 0, 2));
  Mode *before = currentMode;
  // The ids their enter would store.
  modePlay.modeId = 1;
  modeConversation.modeId = 10;
  struct Case {
    const char *name;
    Mode *mode;
    bool gone;
    bool reloaded;
    bool follows;
  } cases[] = {
      {"play", &modePlay, false, false, true},
      {"target gone", &modePlay, true, false, false},
      {"after a load", &modePlay, false, true, true},
      {"conversation", &modeConversation, false, false, false},
      {"no mode", nullptr, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    list.removeAll();
    list.add(u"look", {}, 2, 8, &guest);
    // Only the row's own target changes, to an id that no guest here has; the entry in the full
    // list keeps the guest.
    if (c.gone) list.visibleRows[0].target.setId(UID(1, 2, 3, 4));
    if (c.reloaded) {
      File f;
      f.writeMem();
      list.save(f);
      f.pos(0);
      ASSERT_TRUE(list.load(f));
    }
    // Set after the reload, because load builds the rows anew.
    list.visibleRows[0].hovered = 1;
    gameCamera.follow.clear();
    guest.flash = 0;
    currentMode = c.mode;
    Mouse.push(MOUSE_LEFT);
    list.update();
    EXPECT_EQ(gameCamera.follow.get() == &guest, c.follows);
    EXPECT_EQ(guest.flash == 3.0f, c.follows);
    // Checked in every case: the press is used up even when no guest is followed.
    EXPECT_FALSE(Mouse.bp(MOUSE_LEFT));
    Mouse.release(MOUSE_LEFT);
    Mouse.clear();
  }
  currentMode = before;
  gameCamera.follow.clear();
}
