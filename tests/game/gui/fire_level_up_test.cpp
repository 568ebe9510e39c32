// Firing and promoting the card's worker: the price of a promotion only when one happens, the
// card shown anew, an eternal worker kept, and both windows closing once their worker has gone.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/window.h"
#include "staff_fixture.h"

namespace {
using namespace Ko;
using StaffTest::StaffWindows;

// Follows a worker from the card to the windows that fire or promote it, through their buttons or
// by calling open and confirm directly. The fixture defines two linked cook professions and one
// with no successor. A promotion changes the worker's profession key and takes gold; firing sets a
// flag on the worker. Removing a worker is a separate step, after which the windows showing it
// must close and forget it.
class FireAndLevelUp : public StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    Profession &first = professionOf(String(u"cook1"));
    first.nextKey = u"cook2";
    // The two cooks have different icons, so the card's image reveals which profession it was last
    // filled from.
    first.icon = CacheRef<Image>(AssetIds::Image::workerCard_shift1_normal);
    Profession &second = professionOf(String(u"cook2"));
    second.minLevel = 2;
    second.title = u"Cook";
    second.icon = CacheRef<Image>(AssetIds::Image::workerCard_shift2_normal);
    professionOf(String(u"waiter3"));  // the last of its line
  }
  static bool open(GuiObjs &window, const Char *root) { return window.get(root, GO_WINDOW).visible != 0; }
};

TEST_F(FireAndLevelUp, APromotionIsPaidOnlyWhenItHappens) {
  // A promotion costs 1000. Each later row fails one condition: 999 gold, level 1 where cook2 asks
  // for 2, or a profession with no next key.
  struct Case {
    const char *what;
    const char16_t *profession;
    Int level, gold;
    const char *professionAfter;
    Int goldAfter;
  } cases[] = {
      {"enough gold", u"cook1", 2, 1000, "cook2", 0},
      {"a coin short", u"cook1", 2, 999, "cook1", 999},
      {"below the level asked", u"cook1", 1, 1000, "cook1", 1000},
      {"no next profession", u"waiter3", 5, 1000, "waiter3", 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Worker &w = worker(c.profession);
    w.level = c.level;
    tavernState.gold = c.gold;
    guiWorker.showFor(w);
    call(guiWorker, u"workerLevelUp");
    ASSERT_TRUE(open(guiLevelUp, u""));
    call(guiLevelUp, u"levelUp");
    // The window closes after a refusal too, so closing says nothing about whether the promotion
    // took place.
    EXPECT_FALSE(open(guiLevelUp, u""));
    EXPECT_EQ(MenuTest::Text8(w.professionKey), c.professionAfter);
    EXPECT_EQ(tavernState.gold, c.goldAfter);
    // A second confirmation pays nothing more.
    call(guiLevelUp, u"levelUp");
    EXPECT_EQ(tavernState.gold, c.goldAfter);
  }
}

TEST_F(FireAndLevelUp, ThePromotedWorkersCardShowsTheNewProfessionAtOnce) {
  Worker &w = worker(u"cook1");
  w.level = 2;
  tavernState.gold = 5000;
  guiWorker.showFor(w);
  EXPECT_FALSE(guiWorker.get(u"workerLevelUp", GO_BUTTON).isDisabled());
  guiLevelUp.open(&w);
  guiLevelUp.confirm();
  // The card is not shown again by the test, so the new icon proves that confirm refreshed it. The
  // button goes dead because cook2 has no next profession, though 4000 gold remain.
  EXPECT_EQ(guiWorker.get<GuiImage>(u"job", GO_IMAGE).image.id(), AssetIds::Image::workerCard_shift2_normal);
  EXPECT_TRUE(guiWorker.get(u"workerLevelUp", GO_BUTTON).isDisabled());
  EXPECT_EQ(tavernState.gold, 4000);
}

TEST_F(FireAndLevelUp, AnEternalWorkerIsNotFired) {
  Worker &kept = worker(u"cook1", u"Kept");
  kept.eternal = 1;
  guiFireWorker.show();
  guiFireWorker.open(&kept);
  EXPECT_EQ(MenuTest::MenuWindows::text(guiFireWorker, u"name"), "Kept");
  call(guiFireWorker, u"fire");
  EXPECT_FALSE(open(guiFireWorker, u"bg"));
  // Confirming closes the window even for an eternal worker, but the flag stays 0.
  EXPECT_EQ(kept.fired, 0);

  Worker &gone = worker(u"cook1", u"Gone");
  guiWorker.showFor(gone);
  call(guiWorker, u"fire");
  ASSERT_TRUE(open(guiFireWorker, u"bg"));
  call(guiFireWorker, u"fire");
  EXPECT_EQ(gone.fired, 1);
  EXPECT_FALSE(open(guiFireWorker, u"bg"));
}

TEST_F(FireAndLevelUp, BothWindowsCloseWhenTheirWorkerIsRemoved) {
  Worker &w = worker(u"cook1");
  w.level = 2;
  // Gold and level would allow a promotion, so the unchanged 1000 at the end shows that confirm
  // did nothing without its worker.
  tavernState.gold = 1000;
  Worker &other = worker(u"cook1", u"Other");
  guiWorker.showFor(w);
  guiFireWorker.show();
  guiFireWorker.open(&w);
  guiLevelUp.open(&w);
  guiLevelUp.show();
  remove(other);  // another worker leaving changes nothing here
  EXPECT_TRUE(open(guiFireWorker, u"bg"));
  EXPECT_TRUE(guiWorker.isOpen());

  // The w reference is not used after this; the checks go through the windows.
  remove(w);
  EXPECT_FALSE(open(guiFireWorker, u"bg"));
  EXPECT_FALSE(open(guiLevelUp, u""));
  EXPECT_FALSE(guiWorker.isOpen());
  EXPECT_EQ(guiWorker.worker, nullptr);
  // Neither acts any more.
  guiLevelUp.confirm();
  guiFireWorker.confirm();
  EXPECT_EQ(tavernState.gold, 1000);
}
}  // namespace

namespace {
using namespace Ko;
using StaffTest::StaffWindows;

class WorkerListRemoval : public StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    // The windows learn of a removal through these hooks, which must be in place before
    // removeWorkerAt runs.
    installStaffWindowHooks();
  }
};

TEST_F(WorkerListRemoval, TheWorldTicksRemovalClosesTheWindowsOfThatWorkerAndRelistsTheRest) {
  for (const char16_t *name : {u"Stays", u"Leaves"}) {
    Worker &w = Workers.New();
    w.setId(UID().makeNew());
    w.name_ = name;
    w.professionKey = u"cook1";
  }
  // Index 1 is "Leaves", the second worker added. The reference is good until removeWorkerAt(1).
  Worker &leaving = Workers[1];
  guiWorkerList.refresh();
  ASSERT_EQ(guiWorkerList.list.visCount, 2);
  guiWorker.showFor(leaving);
  guiFireWorker.show();
  guiFireWorker.open(&leaving);
  removeWorkerAt(1);
  EXPECT_FALSE(guiFireWorker.get(u"bg", GO_WINDOW).visible);
  EXPECT_FALSE(guiWorker.isOpen());
  EXPECT_EQ(guiWorker.worker, nullptr);
  // The list was filled with two rows before the removal and the test does not refresh it again,
  // so the single row comes from the hook.
  ASSERT_EQ(guiWorkerList.list.visCount, 1);
  EXPECT_EQ(MenuTest::Text8(guiWorkerList.list.visToData(0)->name()), "Stays");
}
}  // namespace
