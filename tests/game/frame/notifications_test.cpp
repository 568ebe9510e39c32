// The notification log with its popup queue, the opinion messages and the resource bar.
#include "game/base/notifications.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "engine/graphics/display.h"
#include "game/base/game_camera.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/frame/world_modes.h"
#include "game/tavern/tavern_state.h"
#include "play_fixture.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

using Ko::Test::Text;

// A target whose position the test sets freely, to tell the live position from the one stored in a
// notification.
class Thing : public TulObject {
 public:
  Vec at;
  Vec pos() const override { return at; }
  Int roomId() const override { return -1; }
};

class Notifications : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    notificationHooks = NotificationHooks();
    // Records text, count and kind in that order, so "panel Stolen 1 2" means count 1 and kind 2.
    // The image and the target are not recorded.
    notificationHooks.panelAdd = [](const String &text, const CacheRef<Image> &, Int count, Int kind, TulObject *) {
      Call("panel " + Text(text) + " " + std::to_string(count) + " " + std::to_string(kind));
    };
  }
  void TearDown() override {
    // The log, messages, bar and hooks are global, so whatever a test added would show up in the
    // counts of the next one.
    notificationLog.clear();
    opinionMessages.clear();
    resourceBar.clear();
    scenario.resources.clear();
    notificationHooks = NotificationHooks();
    tavernHooks = TavernHooks();
    PlayTest::PlayFixture::TearDown();
  }
};

TEST_F(Notifications, ATargetWhoseMemoryANewObjectTookGivesTheStoredPosition) {
  // Building both objects in the same buffer gives them the same address, so the pointer alone
  // cannot tell them apart; their random ids can.
  alignas(Thing) unsigned char memory[sizeof(Thing)];
  Thing *first = new (memory) Thing;
  first->setId(UID().randomize());
  first->at = Vec(1, 2, 3);
  Notification &n = addNotification(String(u"Stolen"), 2, {}, {}, first);
  n.setPosition(Vec(5, 0, 5));
  // While the target lives, its own position wins over the stored (5, 0, 5).
  EXPECT_EQ(n.position(), Vec(1, 2, 3));
  EXPECT_EQ(calls, std::vector<std::string>{"panel Stolen 1 2"});
  first->~Thing();
  Thing *second = new (memory) Thing;
  second->setId(UID().randomize());
  second->at = Vec(9, 9, 9);
  // The object at that address now has another id, so the stored position is given and not the
  // newcomer's (9, 9, 9).
  EXPECT_EQ(n.position(), Vec(5, 0, 5));
  second->~Thing();
}

TEST_F(Notifications, EveryEntryWaitsItsTurnInThePopupForSevenSecondsAfterTheLast) {
  PlayTest::TestClock clock(10);
  Notification &a = addNotification(String(u"a"), 3);
  Notification &b = addNotification(String(u"b"), 3);
  EXPECT_EQ(notificationLog.queue.count(), 2);
  pumpNotificationPopup();  // the popup starts expired
  EXPECT_EQ(notificationLog.popup.current, &a);
  int frames = 0;
  // The limit of 200 frames, 20 seconds at 0.1 each, makes a popup that never moves on fail the
  // test instead of hanging it.
  while (notificationLog.popup.current == &a && frames < 200) {
    clock.frames(1);
    pumpNotificationPopup();
    ++frames;
  }
  EXPECT_EQ(notificationLog.popup.current, &b);
  // Seven seconds are 70 frames; the tolerance allows one frame either way.
  EXPECT_NEAR(frames * 0.1, 7.0, 0.15);
  EXPECT_EQ(notificationLog.queue.count(), 0);
  // The game's reset empties the log and the queue together; the popup keeps its images, which
  // the game state loaded before the reset.
  notificationLog.popup.loadImages();
  addNotification(String(u"c"), 3);
  tavernState.resetState();
  EXPECT_EQ(notificationLog.entries.count(), 0);
  EXPECT_EQ(notificationLog.queue.count(), 0);
  // The popup points at an entry of the log, so emptying the log must also drop that pointer.
  EXPECT_EQ(notificationLog.popup.current, nullptr);
  EXPECT_TRUE(notificationLog.popup.background.is() && notificationLog.popup.frame.is());
  // The reset keeps the images, so the test lets go of them itself.
  notificationLog.popup.background.clear();
  notificationLog.popup.frame.clear();
}

// A click on the popup's box, while it is fully shown, leads to what the entry is about.
TEST_F(Notifications, AClickOnThePopupMovesTheCameraOpensTheOfficeOrOutlinesTheTarget) {
  Thing thing;
  thing.setId(UID().randomize());
  thing.at = Vec(4, 0, 6);
  // Both points are at the same height; the outside one lies in the gap between the box and the
  // right edge of the screen.
  const Vec2 inside(D.half.x - 0.4f, D.half.y - 0.2f), outside(D.half.x - 0.05f, D.half.y - 0.2f);
  const struct {
    Int kind;
    Flt shown;
    Vec2 mouse;
    Bool moved, flashed;
    // Kinds 3 and 9 move the camera, 8 and 26 also flash the target, 4 switches to mode 12 and 5
    // does nothing. The times 0.3 and 6.7 fall in the fades, where a click has no effect.
    Int mode;
  } cases[] = {
      {3, 3, inside, true, false, 1},    {9, 3, inside, true, false, 1},  {8, 3, inside, true, true, 1},
      {26, 3, inside, true, true, 1},    {4, 3, inside, false, false, 12}, {3, 0.3f, inside, false, false, 1},
      {3, 6.7f, inside, false, false, 1}, {3, 3, outside, false, false, 1}, {5, 3, inside, false, false, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.shown);
    setMode(1);
    // A fresh camera keeps the goal of the previous case from passing for a move made in this one.
    gameCamera = GameCamera();
    thing.flash = 0;
    Notification &n = addNotification(String(u"news"), c.kind, {}, {}, &thing);
    NotificationPopup &popup = notificationLog.popup;
    // Setting the entry and its age directly skips the queue, so any moment of the popup can be
    // tried without running the clock.
    popup.current = &n;
    popup.shownTime = c.shown;
    Mouse.position = c.mouse;
    Mouse.push(MOUSE_LEFT);
    popup.update();
    EXPECT_EQ(gameCamera.moving == 1 && gameCamera.goal == thing.at, c.moved);
    EXPECT_EQ(thing.flash == 3.0f, c.flashed);
    EXPECT_EQ(currentModeId(), c.mode);
    // A click on the box while it is fully shown is nobody else's, whatever the kind.
    const Bool taken = c.mouse == inside && c.shown > 0.4f && c.shown < 6.6f;
    EXPECT_EQ(Mouse.bp(MOUSE_LEFT), !taken);
    Mouse.release(MOUSE_LEFT);
    Mouse.clear();
  }
  // The entries refer to the local thing, so they go before it does.
  notificationLog.clear();
}

TEST_F(Notifications, OpinionMessagesLeaveOneAfterAnotherFadingInAndOut) {
  PlayTest::TestClock clock(20);
  langTexts.map(String(u"opinion.cosy"))->text = String(u"Cosy place");
  // The message carries the name of the resident the guest is bound to.
  Resident ada;
  ada.key = u"ada";
  ada.name = u"Ada Reed";
  Guest guest;
  // The name is found through the pointer and the key together: it shows only while the resident's
  // key equals the one the guest was bound under.
  guest.resident = &ada;
  guest.residentKey = u"ada";
  for (int i = 0; i < 3; ++i) setOpinionMessage(opinionMessages.New(), guest, String(u"opinion.cosy"));
  EXPECT_EQ(calls, std::vector<std::string>(3, "panel Cosy place 2 27"));
  EXPECT_EQ(Text(opinionMessages[0].residentName), "Ada Reed");
  // A resident that no longer carries the key it was bound under names nobody.
  ada.key = u"other";
  OpinionMessage stale;
  setOpinionMessage(stale, guest, String(u"opinion.cosy"));
  EXPECT_EQ(Text(stale.residentName), "");
  calls.clear();
  std::vector<double> left;
  double t = 0;
  // Three messages need 21 seconds, or 420 frames of 0.05, so 500 frames are enough and still end
  // the loop if one never leaves.
  for (int frame = 0; frame < 500 && opinionMessages.count(); ++frame) {
    Int before = opinionMessages.count();
    clock.frames(1);
    t += 0.05;
    ageOpinionMessages();
    if (opinionMessages.count() < before) left.push_back(t);
    // Only the first ages.
    if (opinionMessages.count() > 1) {
      EXPECT_EQ(opinionMessages[1].shownTime, 0);
    }
  }
  ASSERT_EQ(left.size(), 3u);
  // As each message starts ageing only when it becomes the first, they leave at about 7, 14 and 21
  // seconds, not all together.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(left[size_t(i)], 7.0 * (i + 1), 0.11) << i;

  for (Flt at : {0.3f, 6.7f}) {
    OpinionMessage &m = opinionMessages.New();
    // Ageing adds one frame of 0.05 before the alpha is worked out, so starting at 0.25 gives 0.3.
    // Half alpha at both 0.3 and 6.7 shows the fades mirror each other within the 7 seconds.
    m.shownTime = at - 0.05f;
    ageOpinionMessages();
    EXPECT_NEAR(opinionMessages[0].alpha, 0.5f, 1e-3f) << at;
    opinionMessages.clear();
  }
}

TEST_F(Notifications, TheResourceBarListsTheMarkedResourcesLastFirstWithTheWarehousesCounts) {
  for (const char16_t *key : {u"ale", u"wood", u"salt"}) {
    BaseResources &r = *scenario.resources(String(key));
    r.key = key;
    // Marks ale and salt but not wood, so the bar must leave one out.
    r.watched = key[0] != u'w' ? 1 : 0;
  }
  notificationHooks.warehouseAmount = [](const String &key) { return key == String(u"ale") ? Int(12) : Int(0); };
  drawResourceBar();
  ASSERT_EQ(resourceBar.count(), 2);
  // The map keeps its keys in order: ale, salt, wood; the last marked comes first.
  EXPECT_EQ(Text(resourceBar[0].amount), "0");
  EXPECT_EQ(Text(resourceBar[1].amount), "12");
  EXPECT_EQ(resourceBar[1].count, 1);
  // Without the hook the amounts count as zero; ale falling from 12 to 0 also shows that each draw
  // works the amounts out again.
  notificationHooks.warehouseAmount = nullptr;  // no warehouse at all
  drawResourceBar();
  EXPECT_EQ(Text(resourceBar[1].amount), "0");
}
}  // namespace

namespace {
TEST_F(Notifications, TheGuestsNoticesAndOpinionsReachTheLogAndTheMessageList) {
  wireNotificationsAndTutorialPointer();
  langTexts.map(String(u"opinion.dirty"))->text = String(u"Dirty floors");
  addNotification(String(u"A patron"), 28);
  // No resident stands behind this message, so its name is the key that was passed, "ada".
  postOpinionMessage(nullptr, String(u"ada"), String(u"opinion.dirty"));
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 28);
  ASSERT_EQ(opinionMessages.count(), 1);
  EXPECT_EQ(Text(opinionMessages[0].key), "opinion.dirty");
  EXPECT_EQ(Text(opinionMessages[0].residentName), "ada");
  // The fixture's recorder still receives both calls, so the wiring leaves the panel hook as it
  // was.
  EXPECT_EQ(calls, (std::vector<std::string>{"panel A patron 1 28", "panel Dirty floors 2 27"}));
}
}  // namespace
