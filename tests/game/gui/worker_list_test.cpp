// The worker list and the hiring window made from the game's archive: the profession filters, the
// selected worker's card by a right click, the trait reveal for gossip and the switch between
// the two windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/input_devices.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/physics/physics.h"
#include "staff_fixture.h"
#include "tests/game/characters/body_assets.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using StaffTest::StaffWindows;

// Fills the worker list and the job market by hand, works the two windows through their buttons,
// list cursor and mouse, and compares the rows left visible. The windows share the fixture's
// workers and the global jobApplicants, and both are read again on a refresh or an opening. Moving
// the list cursor from code does not fill the details, so a test that reads them calls
// showSelected afterwards. A second fixture further down adds the professions, the physics scene
// and the model that a real hire needs.
class StaffLists : public StaffWindows {
 protected:
  static std::vector<std::string> listedWorkers() {
    std::vector<std::string> out;
    // Walks the visible rows and not the data behind them, so the result has the filters applied
    // and is in the order shown.
    for (Int v = 0; v < guiWorkerList.list.visCount; ++v)
      out.push_back(Text8(guiWorkerList.list.visToData(v)->name()));
    return out;
  }
  static std::vector<std::string> listedApplicants() {
    std::vector<std::string> out;
    for (Int v = 0; v < guiWorkerHire.list.visCount; ++v) out.push_back(Text8(guiWorkerHire.list.visToData(v)->name));
    return out;
  }
  static WannabeWorker &applicant(const char16_t *profession, const char16_t *name) {
    WannabeWorker &a = jobApplicants.New();
    a.professionKey = profession;
    a.name = name;
    return a;
  }
  // The filter button flipped as a click flips it.
  void toggle(GuiObjs &window, Int filter) {
    Button &b = window.get<Button>((String(u"w") + filter)(), GO_BUTTON);
    // The button is inverted, not set to a given state, so calling this twice with the same filter
    // brings the rows back. The frame afterwards lets the change reach the list.
    b.set(!b.on);
    frame();
  }
};

// The filters begin switched on, yet "Cook3" is missing from the first listing, because the prefix
// is compared with its case. A worker with an empty profession belongs to no filter and stays
// listed like the innkeeper when all five are off.
TEST_F(StaffLists, TheWorkerFiltersMatchProfessionPrefixesAndAlwaysListTheInnkeeper) {
  worker(u"innkeeper", u"Inn");
  worker(u"", u"Nobody");
  worker(u"cook1", u"Cook one");
  worker(u"cook2", u"Cook two");
  worker(u"guard1", u"Guard");
  worker(u"Cook3", u"Capital cook");
  guiWorkerList.refresh();
  EXPECT_EQ(listedWorkers(), (std::vector<std::string>{"Inn", "Nobody", "Cook one", "Cook two", "Guard"}));
  for (Int f = 1; f <= 5; ++f) toggle(guiWorkerList, f);
  EXPECT_EQ(listedWorkers(), (std::vector<std::string>{"Inn", "Nobody"}));
  // "w3" is the list's cook filter; in hiring the cooks are "w4".
  toggle(guiWorkerList, 3);
  EXPECT_EQ(listedWorkers(), (std::vector<std::string>{"Inn", "Nobody", "Cook one", "Cook two"}));

  applicant(u"cook1", u"Applicant cook");
  applicant(u"guard2", u"Applicant guard");
  // The innkeeper is listed among the workers whatever the filters say, but must be left out of
  // the applicants even while the filters are on.
  applicant(u"innkeeper", u"Never listed");
  guiWorkerHire.open();
  toggle(guiWorkerHire, 3);
  EXPECT_EQ(listedApplicants(), (std::vector<std::string>{"Applicant cook"}));
  toggle(guiWorkerHire, 4);
  EXPECT_TRUE(listedApplicants().empty());
}

TEST_F(StaffLists, CroupierApplicantsShowWhileTheirToggleIsOn) {
  applicant(u"croupier1", u"Dealer");
  guiWorkerHire.open();
  EXPECT_TRUE(guiWorkerHire.get<Button>(u"w5", GO_BUTTON).on);
  EXPECT_EQ(listedApplicants(), (std::vector<std::string>{"Dealer"}));
  toggle(guiWorkerHire, 5);
  EXPECT_TRUE(listedApplicants().empty());
}

TEST_F(StaffLists, ARightReleaseOverAWorkerRowOpensTheCardForThatWorker) {
  worker(u"cook1", u"First");
  // Both workers have the same profession, so a card opened from the profession or from the first
  // row would show the wrong one.
  Worker &second = worker(u"cook1", u"Second");
  guiWorkerList.refresh();
  guiWorkerList.show();
  frame();
  const Vec2 row = guiWorkerList.list.elementScreenRect(1).center();
  pointAt(row);
  frame();
  // The push and the release go into separate frames, each with its own update, so that the card
  // can be seen to stay shut on the first and open on the second.
  InputServices.mouseButton(MOUSE_RIGHT, true);
  frameThen([] { gameGui.update(); });
  EXPECT_FALSE(guiWorker.isOpen());  // a push is not a release
  InputServices.mouseButton(MOUSE_RIGHT, false);
  frameThen([] { gameGui.update(); });
  EXPECT_TRUE(guiWorker.isOpen());
  EXPECT_EQ(guiWorker.worker, &second);
  EXPECT_EQ(text(guiWorker, u"name"), "Second");
}

// With 12 points and two hidden traits, one click leaves 7 points and one hidden trait, and a
// second leaves 2 and none. Exactly 5 points are enough, 4 are not, and without a hidden trait a
// click costs nothing.
TEST_F(StaffLists, ARevealCostsFivePoliticalPointsAndUncoversOneTraitAClick) {
  struct Case {
    Int points, hidden, clicks;
    Int pointsLeft, hiddenLeft;
  } cases[] = {{5, 1, 1, 0, 0}, {4, 1, 1, 4, 1}, {12, 2, 1, 7, 1}, {12, 2, 2, 2, 0}, {12, 0, 1, 12, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, " << c.hidden << " hidden, " << c.clicks << " clicks");
    // The market is emptied for each case, so row 0 below is surely this case's applicant.
    jobApplicants.clear();
    WannabeWorker &a = applicant(u"waiter1", u"Shy");
    for (Int i = 0; i < 3; ++i) {
      Trait &t = *a.traits.getOrCreate(String(u"trait") + i);
      t.key = String(u"trait") + i;
      // Hides the first traits of the three and leaves the rest known, so the order of revealing
      // can be checked.
      t.hidden = i < c.hidden;
    }
    tavernState.gossipPolitical = c.points;
    guiWorkerHire.open();
    guiWorkerHire.list.cursor = 0;
    for (Int i = 0; i < c.clicks; ++i) call(guiWorkerHire, u"unlock");
    EXPECT_EQ(tavernState.gossipPolitical, c.pointsLeft);
    Int hidden = 0;
    for (Int i = 0; i < a.traits.count(); ++i) hidden += a.traits[i].hidden;
    EXPECT_EQ(hidden, c.hiddenLeft);
    // The first hidden trait goes first.
    if (c.hidden == 2 && c.clicks == 1) {
      EXPECT_FALSE(a.traits[0].hidden);
    }
  }
}

TEST_F(StaffLists, TheHiringWindowTakesTheListsPlaceAndBackReturnsToTheList) {
  worker(u"laborer1", u"Worker");
  applicant(u"laborer1", u"Applicant").level = 3;
  guiWorkerList.refresh();
  guiWorkerList.show();
  // The list is moved first, so that the hiring window has to take over its position and cannot
  // pass by opening at a place of its own.
  guiWorkerList.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(-0.9f, 0.55f));
  call(guiWorkerList, u"hire");
  EXPECT_FALSE(guiWorkerList.get(u"bg", GO_WINDOW).visible);
  GuiObj &bg = guiWorkerHire.get(u"bg", GO_WINDOW);
  EXPECT_TRUE(bg.visible);
  EXPECT_NEAR(bg.rect_.min.x, -0.9f, 1e-5);
  EXPECT_NEAR(bg.rect_.max.y, 0.55f, 1e-5);
  // Its close frame follows it while it is open.
  gameGui.update();
  // The close frame sits 0.77 to the right of the window's left edge: -0.9 + 0.77 = -0.13.
  EXPECT_NEAR(guiWorkerHire.get(u"CloseWindow", GO_WINDOW).rect_.min.x, -0.13f, 1e-5);

  // Selecting shows the applicant; no selection empties the details.
  guiWorkerHire.list.cursor = 0;
  guiWorkerHire.showSelected();
  EXPECT_EQ(text(guiWorkerHire, u"name"), "Applicant");
  EXPECT_EQ(text(guiWorkerHire, u"level"), "3");
  // A cursor of -1 means that no row is selected. The texts must be emptied then, or the last
  // applicant's details would stay on view.
  guiWorkerHire.list.cursor = -1;
  guiWorkerHire.showSelected();
  EXPECT_EQ(text(guiWorkerHire, u"name"), "");
  EXPECT_EQ(text(guiWorkerHire, u"level"), "");

  call(guiWorkerHire, u"back");
  EXPECT_FALSE(bg.visible);
  EXPECT_TRUE(guiWorkerList.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(guiWorkerList.list.visCount, 1);
}
}  // namespace

namespace {
using namespace Ko;
using StaffTest::StaffWindows;

// The hire makes a body: the waiters' model carries a small skinned mesh in a physics scene.
class HiringWindow : public StaffWindows {
 protected:
  // The order matters: the market hooks are reset before the windows install theirs, the
  // professions must exist before the waiter's model can be looked up, and the skeleton is made
  // before the mesh that is built on it.
  void SetUp() override {
    StaffWindows::SetUp();
    jobMarketHooks = JobMarketHooks();
    installStaffWindowHooks();
    createProfessions();
    Workers.clear();
    Physics.create(u"Bin", 1, false);
    ChrAssets::MakeSkeleton(skeleton_);
    ChrAssets::MakeMesh(mesh_, skeleton_);
    model_ = CacheRef<Object>(professionOf(String(u"waiter1")).model);
    ChrAssets::MakeObject(*model_.get(), &mesh_, Matrix(Vec()));
  }
  // The workers go first, while the physics scene their bodies were made in still exists. The
  // model reference is dropped before the scene, and the mesh and skeleton are members, so they
  // outlast both.
  void TearDown() override {
    Workers.clear();
    model_.clear();
    Physics.del();
    StaffWindows::TearDown();
  }

 private:
  Skeleton skeleton_;
  Mesh mesh_;
  CacheRef<Object> model_;
};

TEST_F(HiringWindow, HiringTheSelectedApplicantRemovesItsRowAndEmptiesTheDetails) {
  for (const char16_t *name : {u"First", u"Second", u"Third"}) {
    WannabeWorker &a = jobApplicants.New();
    a.generate(String(u"waiter1"), 0);
    // The name is written after generate, so the rows can be told apart by names the test knows.
    a.name = name;
  }
  guiWorkerHire.open();
  // The middle row is hired, so the check covers both neighbours: "First" stays in row 0 and
  // "Third" moves up to row 1. The cursor must not stay at 1, or a second press would hire
  // "Third".
  guiWorkerHire.list.cursor = 1;
  guiWorkerHire.showSelected();
  ASSERT_EQ(MenuTest::MenuWindows::text(guiWorkerHire, u"name"), "Second");
  call(guiWorkerHire, u"hire");
  ASSERT_EQ(Workers.count(), 1);
  EXPECT_EQ(MenuTest::Text8(Workers[0].name()), "Second");
  ASSERT_EQ(guiWorkerHire.list.visCount, 2);
  EXPECT_EQ(MenuTest::Text8(guiWorkerHire.list.visToData(0)->name), "First");
  EXPECT_EQ(MenuTest::Text8(guiWorkerHire.list.visToData(1)->name), "Third");
  EXPECT_EQ(guiWorkerHire.list.cursor, -1);
  EXPECT_EQ(MenuTest::MenuWindows::text(guiWorkerHire, u"name"), "");
  EXPECT_EQ(MenuTest::MenuWindows::text(guiWorkerHire, u"pay"), "");
  // Nothing selected: the button does nothing.
  call(guiWorkerHire, u"hire");
  EXPECT_EQ(Workers.count(), 1);
  EXPECT_EQ(jobApplicants.count(), 2);
}
}  // namespace
