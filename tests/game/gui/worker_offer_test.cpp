// The job seeker's offer and the hiring offers made from the game's archive: the trait reveal for
// political gossip with its flight, the persuasion spent once and its result arrows, the hire,
// an applicant that left the market, and paging through one profession's applicants.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/physics/physics.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/characters/innkeeper_skills.h"
#include "game/presentation/persuasion_cards.h"
#include "game/presentation/persuasion_wheel.h"
#include "staff_fixture.h"
#include "tests/game/characters/body_assets.h"
#include "tests/game/presentation/persuasion_skills.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using StaffTest::StaffWindows;

// Opens the offer window on an applicant, or pages the hiring offers, presses buttons by name, and
// checks the applicant, the gossip points, the current mode and the pictures shown. A persuasion
// leaves the offer for the card or wheel mode, and endPersuasion brings it back with the applicant
// marked as persuaded. The offer remembers its applicant by id, while the wheel holds a pointer,
// so tests that enter the wheel clear it at their end. Derived fixtures add what a real hire and a
// played card game need. Mode, hooks and market are globals, so the fixture saves and restores the
// first two.
class OfferWindows : public StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    // The hooks and the mode are saved before anything is installed, so that TearDown puts back
    // the state from before the test. The windows are created last, when their hooks are in place.
    savedPersuasion_ = persuasionHooks;
    savedMode_ = currentMode;
    jobMarketHooks = JobMarketHooks();
    installStaffWindowHooks();
    installObjectWindowHooks();
    create({GameWindowId::GUI_WorkerOffer, GameWindowId::GUI_HireOffers});
  }
  void TearDown() override {
    // The base TearDown runs last, so the mode, the remembered applicant and the persuasion hooks
    // are put back while the fixture's windows still exist.
    currentMode = savedMode_;
    guiWorkerOffer.applicantId.zero();
    persuasionHooks = savedPersuasion_;
    StaffWindows::TearDown();
  }

  // An applicant with traits "k0", "k1" ... (listed in that order), hidden where asked.
  static WannabeWorker &applicant(const char16_t *profession, const char16_t *name,
                                  std::initializer_list<bool> hidden = {}) {
    WannabeWorker &a = jobApplicants.New();
    a.professionKey = profession;
    a.name = name;
    Int i = 0;
    for (bool h : hidden) {
      // The counter goes up after the key is built, so the first flag belongs to "k0".
      const String key = String(u"k") + i++;
      Trait &t = *a.traits.getOrCreate(key);
      t.key = key;
      t.hidden = h;
    }
    return a;
  }
  static UID image(GuiObjs &w, const Char *name) { return w.get<GuiImage>(name, GO_IMAGE).image.id(); }
  static UID buttonImage(const Char *name) {
    return guiWorkerOffer.get<Button>(name, GO_BUTTON).image.id();
  }
  // Frames with the play mode's draw of the flight, until it has landed.
  void landFlight() {
    // The limit of 400 frames makes a flight that never lands fail the assertion below instead of
    // hanging the test.
    for (Int i = 0; i < 400 && guiWorkerOffer.tween.isRunning(); ++i) {
      frame();
      // The flight is moved on by its drawing, and no play mode draws here, so the call is made by
      // hand after each frame.
      guiWorkerOffer.drawEffect();
    }
    // A fatal assertion leaves this helper alone. The calling test records the failure but goes on
    // with its next line.
    ASSERT_FALSE(guiWorkerOffer.tween.isRunning());
  }
  static bool offerOpen() { return guiWorkerOffer.get(u"", GO_WINDOW).visible != 0; }

 private:
  PersuasionHooks savedPersuasion_;
  Mode *savedMode_ = nullptr;
};

// In the middle case the first press pays 5 of 12 points. The 7 left would pay for the second
// hidden trait, but the second press comes while the flight is running and must be ignored. With 4
// points nothing is bought, and the counter still reads "4/5".
TEST_F(OfferWindows, DiscoverCostsFivePointsOnceAFlightAndTheCounterFollowsTheLanding) {
  struct Case {
    const char *what;
    Int points, presses;
    Int pointsLeft, revealed;
    const char *counterAfter;
  } cases[] = {
      {"exactly five points", 5, 1, 0, 1, "0/5"},
      {"two quick presses", 12, 2, 7, 1, "7/5"},
      {"too few points", 4, 1, 4, 0, "4/5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    jobApplicants.clear();
    WannabeWorker &a = applicant(u"waiter1", u"Shy", {true, true});
    tavernState.gossipPolitical = c.points;
    guiWorkerOffer.open(false, &a);
    EXPECT_EQ(text(guiWorkerOffer, u"scrollsText"), std::to_string(c.points) + "/5");
    for (Int i = 0; i < c.presses; ++i) call(guiWorkerOffer, u"btn_discover");
    // The points and the trait are checked before the flight lands, because the purchase takes
    // effect at the press. The counter text and the trait's picture are checked after the landing.
    EXPECT_EQ(tavernState.gossipPolitical, c.pointsLeft);
    EXPECT_EQ(Int(!a.traits[0].hidden) + Int(!a.traits[1].hidden), c.revealed);
    landFlight();
    EXPECT_EQ(text(guiWorkerOffer, u"scrollsText"), c.counterAfter);
    // The landing shows the revealed trait.
    EXPECT_EQ(image(guiWorkerOffer, u"trait0") == AssetIds::Image::chrTrait_hidden, c.revealed == 0);
  }
}

// Traits 1, 6 and 7 are hidden, but the window has places for 0 to 5. The first press therefore
// buys trait 1 and takes the points from 20 to 15. The second finds no hidden trait among those
// shown and must not charge for one the player can't see.
TEST_F(OfferWindows, SixOfEightTraitsShowAndOnlyAShownHiddenOneCanBeBought) {
  WannabeWorker &a = applicant(u"cook1", u"Many", {false, true, false, false, false, false, true, true});
  tavernState.gossipPolitical = 20;
  guiWorkerOffer.open(false, &a);
  EXPECT_EQ(image(guiWorkerOffer, u"trait1"), AssetIds::Image::chrTrait_hidden);
  EXPECT_EQ(Text8(guiWorkerOffer.get(u"trait1", GO_IMAGE).desc), "Hidden");
  EXPECT_EQ(buttonImage(u"btn_discover"), AssetIds::Image::workerOffer_discover_active);
  call(guiWorkerOffer, u"btn_discover");
  landFlight();
  EXPECT_FALSE(a.traits[1].hidden);
  EXPECT_EQ(tavernState.gossipPolitical, 15);
  // Every shown trait known: the spent picture, and the seventh stays hidden for nothing.
  EXPECT_EQ(buttonImage(u"btn_discover"), AssetIds::Image::workerOffer_discover_spent);
  call(guiWorkerOffer, u"btn_discover");
  // No flight may start either, since a running one would promise a reveal that never comes.
  EXPECT_FALSE(guiWorkerOffer.tween.isRunning());
  EXPECT_EQ(tavernState.gossipPolitical, 15);
  EXPECT_TRUE(a.traits[6].hidden);
  EXPECT_TRUE(a.traits[7].hidden);
}

// Either game, the cards or the wheel, spends the one persuasion.
TEST_F(OfferWindows, APersuasionIsSpentOnceAndItsEndReopensTheOffer) {
  struct Case {
    const Char *button;
    Mode *mode;
  } cases[] = {{u"btn_persuade", &modeCards}, {u"btn_wheel", &modeWheel}};
  installPersuasionWheelHooks();
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.button));
    // Each case has to begin in play mode, because the button press moves the game to the mode
    // under test.
    setMode(1);
    WannabeWorker &a = applicant(u"guard1", u"Stern", {false});
    guiWorkerOffer.open(false, &a);
    EXPECT_EQ(buttonImage(c.button), AssetIds::Image::workerOffer_persuade_active);
    call(guiWorkerOffer, c.button);
    EXPECT_EQ(currentMode, c.mode);
    // The cards mode is checked by the applicant's id and the wheel by its address, since that is
    // what each of them stores.
    if (c.mode == &modeCards) EXPECT_EQ(modeCards.applicant, a.id);
    else EXPECT_EQ(persuasionWheel.candidate, &a);

    // A lost game: back to play with the offer open again and the persuasion spent.
    endPersuasion(Mode_PersuassionMinigameCards::Failed, 0, 0);
    EXPECT_EQ(currentModeId(), 1);
    EXPECT_TRUE(offerOpen());
    EXPECT_TRUE(a.persuaded);
    // Both buttons are tried after either game: one persuasion uses up the two together, and a
    // press on a spent button must leave the play mode in place.
    for (const Char *button : {u"btn_persuade", u"btn_wheel"}) {
      EXPECT_EQ(buttonImage(button), AssetIds::Image::workerOffer_persuade_spent);
      call(guiWorkerOffer, button);
      EXPECT_EQ(currentMode, &modePlay);
    }
  }
  // The wheel is global and would otherwise keep a pointer to an applicant of this test's market
  // after the test is over.
  modeWheel.current = nullptr;
  persuasionWheel.candidate = nullptr;
}

// The sign of the change picks the arrow, and zero counts as up: a change of 3 on term 2 and of 0
// on term 0 give the up arrow, -2 on term 3 gives the down arrow. The other three places must lose
// their pictures.
TEST_F(OfferWindows, AWonPersuasionMarksTheChangedTermAlone) {
  struct Case {
    Int term, change;
    bool up;
  } cases[] = {{2, 3, true}, {0, 0, true}, {3, -2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "term " << c.term << " change " << c.change);
    jobApplicants.clear();
    WannabeWorker &a = applicant(u"waiter1", u"Keen");
    guiWorkerOffer.open(false, &a);
    for (Int i = 0; i < 4; ++i)  // arrows left from an earlier result
      guiWorkerOffer.get<GuiImage>((String(u"arrow") + i)(), GO_IMAGE).image = guiWorkerOffer.arrowDown;
    // The result is handed in directly with a kind other than failure, so no game has to be played
    // to reach the arrows.
    endPersuasion(1, c.term, c.change);
    EXPECT_TRUE(a.persuaded);
    for (Int i = 0; i < 4; ++i) {
      const UID shown = image(guiWorkerOffer, (String(u"arrow") + i)());
      if (i != c.term) EXPECT_FALSE(shown.valid()) << "arrow" << i;
      else EXPECT_EQ(shown, c.up ? AssetIds::Image::workerOffer_arrowUp : AssetIds::Image::workerOffer_arrowDown);
    }
  }
}

// A window that kept a pointer would take the newcomer for the old applicant when the freed memory
// is used again. Looking up the id fails instead, so no points are spent, no game starts, and the
// remembered id is cleared.
TEST_F(OfferWindows, AnApplicantThatLeftTheMarketIsForgotten) {
  WannabeWorker &a = applicant(u"cook1", u"Gone", {true});
  tavernState.gossipPolitical = 10;
  guiWorkerOffer.open(false, &a);
  ASSERT_EQ(text(guiWorkerOffer, u"name"), "Gone");
  jobApplicants.removeElement(&a, true);
  applicant(u"cook1", u"Newcomer", {true});  // may take the same memory
  call(guiWorkerOffer, u"btn_discover");
  call(guiWorkerOffer, u"btn_persuade");
  EXPECT_EQ(tavernState.gossipPolitical, 10);
  EXPECT_NE(currentMode, &modeCards);
  EXPECT_FALSE(guiWorkerOffer.applicantId.valid());
  // With no applicant left, a refresh leaves the texts as they are. The old name on view is
  // therefore the expected result.
  guiWorkerOffer.refresh();
  EXPECT_EQ(text(guiWorkerOffer, u"name"), "Gone");  // nothing read of the newcomer
}

// Position 0 is the newest applicant, so A, B and C are paged as C, B, A. Both directions wrap
// around: next from position 2 goes to 0, and previous from 0 goes to 2.
TEST_F(OfferWindows, TheHiringOffersPageThroughOneProfessionNewestFirst) {
  // Created with an empty filter: nobody listed.
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "None");
  EXPECT_EQ(text(guiHireOffers, u"salary"), "");
  for (const char16_t *name : {u"A", u"B", u"C"}) applicant(u"waiter", name);
  applicant(u"cook", u"Lone", {false, false}).salary = 40;
  // The trait's name is looked up under "worker." plus its key. "Lone" has the traits k0 and k1,
  // so the second text shows "Brave" and the third, with no trait behind it, is empty.
  langTexts.set(String(u"worker.k1"), String(u"Brave"), false);
  guiHireOffers.show();
  call(guiHireOffers, u"w3");
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "C");
  struct Step {
    const Char *button;
    Int position;
    const char *shown;
  } steps[] = {{u"R_next", 1, "B"}, {u"R_next", 2, "A"}, {u"R_next", 0, "C"}, {u"R_prev", 2, "A"}};
  for (const Step &s : steps) {
    call(guiHireOffers, s.button);
    EXPECT_EQ(guiHireOffers.number, s.position);
    EXPECT_EQ(text(guiHireOffers, u"nameR"), s.shown);
  }
  EXPECT_TRUE(visible(guiHireOffers, u"R_next", GO_BUTTON));
  // The profession buttons exclude one another, so choosing "w4" further down has to switch "w3"
  // off.
  EXPECT_FALSE(guiHireOffers.get<Button>(u"w4", GO_BUTTON).on);

  call(guiHireOffers, u"w4");
  EXPECT_TRUE(guiHireOffers.get<Button>(u"w4", GO_BUTTON).on);
  EXPECT_FALSE(guiHireOffers.get<Button>(u"w3", GO_BUTTON).on);
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "Lone");
  EXPECT_EQ(text(guiHireOffers, u"salary"), "Salary: 40");
  EXPECT_EQ(text(guiHireOffers, u"gender"), "Gender: Male");
  // With a single applicant there is nothing to page to, and both arrows go.
  EXPECT_FALSE(visible(guiHireOffers, u"R_next", GO_BUTTON));
  EXPECT_FALSE(visible(guiHireOffers, u"R_prev", GO_BUTTON));
  EXPECT_EQ(text(guiHireOffers, u"t2"), "Brave");
  EXPECT_EQ(text(guiHireOffers, u"t3"), "");
}

// Four steps through five guards end at position 4, on the oldest. There are two croupiers, so
// keeping that position would point past their end. It goes back to 0, which is the newest, "Y".
TEST_F(OfferWindows, ASmallerProfessionShowsItsFirstApplicant) {
  for (const char16_t *name : {u"A", u"B", u"C", u"D", u"E"}) applicant(u"guard", name);
  for (const char16_t *name : {u"X", u"Y"}) applicant(u"croupier", name);
  call(guiHireOffers, u"w5");
  for (Int i = 0; i < 4; ++i) call(guiHireOffers, u"R_next");
  ASSERT_EQ(text(guiHireOffers, u"nameR"), "A");
  call(guiHireOffers, u"w7");
  EXPECT_EQ(guiHireOffers.number, 0);
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "Y");
}

// The hire makes a body: the waiters' model carries a small skinned mesh in a physics scene.
class OfferHiring : public OfferWindows {
 protected:
  // The professions come before the model is fetched through one of them, and the mesh is ready
  // before the model is built around it. The model is filled through the cache reference, so a
  // hired waiter finds this small one.
  void SetUp() override {
    OfferWindows::SetUp();
    createProfessions();
    Workers.clear();
    Physics.create(u"Bin", 1, false);
    ChrAssets::MakeSkeleton(skeleton_);
    ChrAssets::MakeMesh(mesh_, skeleton_);
    model_ = CacheRef<Object>(professionOf(String(u"waiter1")).model);
    ChrAssets::MakeObject(*model_.get(), &mesh_, Matrix(Vec()));
  }
  // Undoes SetUp from the users down: the workers first, then the model, then the physics scene,
  // and the windows and saved globals last.
  void TearDown() override {
    Workers.clear();
    model_.clear();
    Physics.del();
    OfferWindows::TearDown();
  }
  static WannabeWorker &waiter(const char16_t *name) {
    WannabeWorker &a = jobApplicants.New();
    // Generating fills in what a hire needs, which the bare applicants of the base fixture lack.
    // The fixed name replaces whatever generate left there.
    a.generate(String(u"waiter1"), 0);
    a.name = name;
    return a;
  }

 private:
  Skeleton skeleton_;
  Mesh mesh_;
  CacheRef<Object> model_;
};

TEST_F(OfferHiring, HiringFromTheOfferTakesTheApplicantOffTheMarketAndCloses) {
  WannabeWorker &a = waiter(u"Chosen");
  waiter(u"Other");
  guiWorkerOffer.open(false, &a);
  call(guiWorkerOffer, u"btn_hire");
  ASSERT_EQ(Workers.count(), 1);
  EXPECT_EQ(Text8(Workers[0].name()), "Chosen");
  ASSERT_EQ(jobApplicants.count(), 1);
  EXPECT_EQ(Text8(jobApplicants[0].name), "Other");
  EXPECT_FALSE(offerOpen());
  EXPECT_FALSE(guiWorkerOffer.applicantId.valid());
  // The window has forgotten its applicant, so a second press must neither hire again nor take
  // "Other" in its place.
  call(guiWorkerOffer, u"btn_hire");
  EXPECT_EQ(Workers.count(), 1);
}

TEST_F(OfferHiring, TheHiringWindowsTalkOpensTheOfferOnTheSelectedApplicant) {
  // The base fixture creates the offer and the hiring offers but not this window, so it is added
  // here.
  create({GameWindowId::GUI_WorkerHire});
  waiter(u"First");
  WannabeWorker &b = waiter(u"Second");
  guiWorkerHire.open();
  call(guiWorkerHire, u"offer");  // nothing selected: nothing opens
  EXPECT_FALSE(offerOpen());
  // The row is found by the applicant's address, which keeps the test independent of the order in
  // which the window lists the two.
  for (Int i = 0; i < guiWorkerHire.list.visCount; ++i)
    if (guiWorkerHire.list.visToData(i) == &b) guiWorkerHire.list.cursor = i;
  ASSERT_EQ(guiWorkerHire.selected(), &b);
  call(guiWorkerHire, u"offer");
  EXPECT_TRUE(offerOpen());
  EXPECT_EQ(guiWorkerOffer.applicant(), &b);
  EXPECT_EQ(text(guiWorkerOffer, u"name"), "Second");
}

// "Second" was made last and stands at position 0, so one step forward reaches "First" at position
// 1, the end of the list. Hiring there leaves a single applicant, and the position has to come
// back to it. Hiring that one leaves "None" with every detail emptied.
TEST_F(OfferHiring, HiringTheLastListedOfferLeavesNone) {
  for (const char16_t *name : {u"First", u"Second"}) waiter(name);
  guiHireOffers.choose(u"waiter1");
  call(guiHireOffers, u"R_next");
  ASSERT_EQ(text(guiHireOffers, u"nameR"), "First");
  call(guiHireOffers, u"hire");
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "Second");
  call(guiHireOffers, u"hire");
  EXPECT_EQ(Workers.count(), 2);
  EXPECT_EQ(text(guiHireOffers, u"nameR"), "None");
  for (const Char *name : {u"gender", u"salary", u"t1", u"t6"}) EXPECT_EQ(text(guiHireOffers, name), "") << Text8(name);
  // The tooltip is emptied too, or it would go on describing a trait of a worker already hired.
  EXPECT_EQ(Text8(guiHireOffers.get(u"t1", GO_TEXT).desc), "");
  // With nobody on offer the button must do nothing, so the count of workers stays at 2.
  call(guiHireOffers, u"hire");
  EXPECT_EQ(Workers.count(), 2);
}
// The card game played from the offer's persuade button back to the offer.
class OfferPersuasionGame : public OfferWindows {
 protected:
  // The cards need their own windows and hooks on top of the offer's, and skills for the
  // innkeeper, so that there is something to play with.
  void SetUp() override {
    OfferWindows::SetUp();
    create({GameWindowId::GUI_MinigameExit, GameWindowId::GUI_PersuasionWheel, GameWindowId::GUI_PersuasionCards});
    installPersuasionCardsHooks();
    PersuasionTest::GiveSkills(3);
  }
  void TearDown() override {
    // The game is cleared before the base fixture takes the windows down.
    PersuasionTest::ClearGame();
    OfferWindows::TearDown();
  }
  // Each trait won with one card against threshold 0, or lost against 100.
  void play(std::initializer_list<bool> wins) {
    PersuasionCardsGame &g = persuasionCards;
    call(guiPersuasionCards, u"btn_start");
    for (bool win : wins) {
      // Each round must start from the state between traits. A list of wins that doesn't match the
      // applicant's known traits stops here or at the check for the end state.
      ASSERT_EQ(g.current(), &g.nextTrait);
      g.nextTrait.advance();
      // The threshold is replaced after the step to the next trait and before the bet, so that the
      // single card is judged against this value.
      g.target.threshold = win ? 0 : 100;
      call(guiPersuasionCards, u"btn_oratory");
      call(guiPersuasionCards, u"btn_bet");
      ASSERT_EQ(g.current(), &g.score);
      // The clock is faked, so the time the score stays on view is skipped by moving it forward.
      // The update after it sees the time gone and leaves the state.
      Ko::Test::FakeMs += 2600;
      modeCards.update();
    }
    ASSERT_EQ(g.current(), &g.end);
    // The end state is left by time as well, and this update is what returns the game to the
    // offer.
    Ko::Test::FakeMs += 2100;
    modeCards.update();
  }
  static UID arrow(Int i) { return image(guiWorkerOffer, (String(u"arrow") + i)()); }
};

// The applicant has two known traits, so a game takes two rounds. Two wins succeed, while a win
// followed by a loss fails.
TEST_F(OfferPersuasionGame, PersuadeRunsTheCardsModeAndItsEndMarksTheResultOnTheOffer) {
  struct Case {
    std::initializer_list<bool> wins;
    bool success;
  } cases[] = {{{true, true}, true}, {{true, false}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.success ? "won" : "lost");
    jobApplicants.clear();
    WannabeWorker &a = applicant(u"waiter1", u"Keen", {false, false});
    guiWorkerOffer.open(false, &a);
    for (Int i = 0; i < 4; ++i)  // arrows left from an earlier result
      guiWorkerOffer.get<GuiImage>((String(u"arrow") + i)(), GO_IMAGE).image = guiWorkerOffer.arrowDown;
    call(guiWorkerOffer, u"btn_persuade");
    ASSERT_EQ(currentMode, &modeCards);
    EXPECT_EQ(currentModeId(), 8);
    EXPECT_EQ(persuasionCards.candidate, &a);
    play(c.wins);
    EXPECT_EQ(currentModeId(), 1);
    EXPECT_TRUE(a.persuaded);
    EXPECT_TRUE(offerOpen());
    EXPECT_EQ(persuasionResult.kind != PersuasionResult::Failure, c.success);
    for (Int i = 0; i < 4; ++i) {
      // The game itself picks the term that changes, so the expected arrow is read from the
      // result. After a failure no place is marked, which also means that the arrows put there
      // beforehand have to go.
      const bool marked = c.success && i == persuasionResult.outcomeIndex;
      EXPECT_EQ(arrow(i).valid(), marked) << "arrow" << i;
    }
    // The persuasion is spent: a second press starts nothing.
    call(guiWorkerOffer, u"btn_persuade");
    EXPECT_EQ(currentMode, &modePlay);
    // The mode must not hold on to a state of the finished game.
    EXPECT_EQ(modeCards.current, nullptr);
  }
}

// Shown and not fading out.
bool Showing(GuiObjs &window) {
  GuiObj *root = window.find(u"", GO_WINDOW);
  // A window that is fading out still has its visible flag set, so the flag alone would report it
  // as open. A window that was never created counts as not showing.
  return root && root->visible && root->fading() != GUI_FADE_OUT;
}

TEST_F(OfferPersuasionGame, TheWheelOpensOverTheOfferAndItsLeaveGivesTheOfferTheListAndTheSideMenuBack) {
  create({GameWindowId::GUI_SideMenu});
  installPersuasionWheelHooks();
  WannabeWorker &a = applicant(u"waiter1", u"Keen", {false});
  guiWorkerOffer.open(false, &a);
  call(guiWorkerOffer, u"btn_wheel");
  ASSERT_EQ(currentMode, &modeWheel);
  EXPECT_EQ(modeWheel.current, &persuasionWheel.ready);
  EXPECT_TRUE(guiPersuasionWheel.bg->visibleOnScreen());
  EXPECT_FALSE(Showing(guiWorkerOffer));
  EXPECT_FALSE(Showing(guiSideMenu));
  // The ready state offers the spin.
  const Button &spin = guiPersuasionWheel.get<Button>(u"spin_btn", GO_BUTTON);
  EXPECT_EQ(Text8(spin.text), "Spin");
  EXPECT_TRUE(spin.visible);
  // The side menu's button is switched on beforehand, so that finding it off after the wheel
  // proves that leaving resets it.
  guiSideMenu.get<Button>(u"wrks", GO_BUTTON).set(true, QUIET);
  // A worker hired meanwhile is in the list given back.
  worker();
  // The new worker is not in the list's rows yet. The single row found after the wheel can
  // therefore only come from the list being filled again on leaving.
  ASSERT_EQ(guiWorkerList.rows.count(), 0);

  // The wheel is left by changing the mode, not by finishing the game, so giving back the windows
  // must not depend on a result.
  setMode(1);
  EXPECT_FALSE(guiPersuasionWheel.bg->visibleOnScreen());
  EXPECT_TRUE(Showing(guiWorkerOffer));
  EXPECT_EQ(guiWorkerList.rows.count(), 1);
  EXPECT_EQ(guiSideMenu.get<Button>(u"wrks", GO_BUTTON).on, 0);
  modeWheel.current = nullptr;
  persuasionWheel.candidate = nullptr;
}

// Without a known trait the first spin ends the game as a failure; its end gives the offer back
// with the persuasion spent.
TEST_F(OfferPersuasionGame, AWheelWithNothingToSpinAgainstFailsAndReopensTheSpentOffer) {
  installPersuasionWheelHooks();
  WannabeWorker &a = applicant(u"waiter1", u"Keen", {true});
  guiWorkerOffer.open(false, &a);
  for (Int i = 0; i < 4; ++i)  // arrows left from an earlier result
    guiWorkerOffer.get<GuiImage>((String(u"arrow") + i)(), GO_IMAGE).image = guiWorkerOffer.arrowDown;
  call(guiWorkerOffer, u"btn_wheel");
  ASSERT_EQ(currentMode, &modeWheel);
  // The offer is hidden by hand, so that finding it open at the end shows that the game's end
  // reopened it.
  guiWorkerOffer.hide();
  // The state is driven directly in place of a press on the spin button. With the one trait
  // hidden, it goes straight to the end state.
  modeWheel.current->card(0, -1);
  ASSERT_EQ(persuasionWheel.current(), &persuasionWheel.end);
  EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure);
  Ko::Test::FakeMs += 2100;
  // The faked clock is read into Time first, because the wheel's end is timed and is carried out
  // from its drawing, unlike the cards, which end in update.
  Time.update();
  modeWheel.drawGui();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(a.persuaded);
  EXPECT_TRUE(offerOpen());
  EXPECT_EQ(buttonImage(u"btn_wheel"), AssetIds::Image::workerOffer_persuade_spent);
  for (Int i = 0; i < 4; ++i) EXPECT_FALSE(arrow(i).valid()) << "arrow" << i;
  modeWheel.current = nullptr;
  persuasionWheel.candidate = nullptr;
}
}  // namespace
