// A character a script takes out of play, or a guest leaving the tavern, leaves the guest or
// worker card that shows it: the card lets go of it and fades out; a card showing someone else
// stays. The guest's own menu entries open the card, its quests and the ring again.
#include <gtest/gtest.h>

#include "engine/gui/controls/window.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/characters/character.h"
#include "game/characters/guest_menu.h"
#include "game/gui/interaction_ring.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "guest_windows_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using W = GameWindowId;

// Adds a worker to the guest fixture and installs the hooks through which a leaving guest reaches
// the card. Each test opens a card, first releases someone it does not show, then the one it does.
class CardRelease : public GuestWindows {
 protected:
  void SetUp() override {
    GuestWindows::SetUp();
    if (HasFatalFailure()) return;
    installGuestWindowHooks();
    worker_.setId(UID().makeNew());
  }
  // The script list and the worker card may still point at worker_, which is destroyed after this
  // runs, so both let go of it first. The card's fields are reset directly, which also covers a
  // test that stopped halfway.
  void TearDown() override {
    scriptList.currentCharacter.clear();
    guiWorker.worker = nullptr;
    guiWorker.open_ = 0;
    scriptRunner.close();
    GuestWindows::TearDown();
  }
  // The root window's name differs between cards, "bg" for the guest's and "MovingWindowWorker"
  // for the worker's, so the caller passes it.
  static GUI_FADE fade(GuiObjs &card, const Char *root) { return card.get(root, GO_WINDOW).fading(); }

  Worker worker_;
};

TEST_F(CardRelease, TheCardShowingTheCharacterLetsGoAndFadesOut) {
  Guest &shown = visitor(person(u"ada"));
  Guest &other = visitor(person(u"bo"));
  guiGuest.showFor(shown);
  ASSERT_TRUE(guiGuest.isOpen());
  // Neither of these two is on the card, so both calls must leave it open and still showing the
  // first guest.
  closeCardOf(other);
  closeCardOf(worker_);
  EXPECT_TRUE(guiGuest.isOpen());
  EXPECT_EQ(guestCardCharacter(), &shown);
  closeCardOf(shown);
  EXPECT_FALSE(guiGuest.isOpen());
  EXPECT_EQ(guiGuest.guest.pointer(), nullptr);
  EXPECT_EQ(fade(guiGuest, u"bg"), GUI_FADE_OUT);

  // The script's removal reaches the worker card too.
  guiWorker.showFor(worker_);
  ASSERT_TRUE(guiWorker.isOpen());
  closeCardOf(other);
  EXPECT_EQ(guiWorker.worker, &worker_);
  // ChrRemove() takes no argument and acts on the current character, so that has to be set before
  // the script runs.
  scriptList.currentCharacter.set(&worker_);
  Script s;
  s.key = u"remove";
  s.source = "ChrRemove()";
  ASSERT_TRUE(s.run()) << s.error();
  EXPECT_EQ(guiWorker.worker, nullptr);
  EXPECT_FALSE(guiWorker.isOpen());
  EXPECT_EQ(fade(guiWorker, u"MovingWindowWorker"), GUI_FADE_OUT);
  // The script only marks the worker for removal; the card has already let go of it by then.
  EXPECT_EQ(worker_.removalPending, 1);
}

TEST_F(CardRelease, AGuestLeavingTheTavernIsLetGoOfByTheCardShowingIt) {
  Guest &shown = visitor(person(u"ada"));
  Guest &other = visitor(person(u"bo"));
  // Given before the card opens, so that the mood list has an entry and its emptying can be seen
  // later.
  shown.moods.New().set(String(u"happy"), 2, 5, CacheRef<Image>());
  guiGuest.showFor(shown);
  ASSERT_TRUE(guiGuest.isOpen());
  ASSERT_GT(guiGuest.moodList.absCount, 0);
  // Stops the test here if the hook was not installed, before it is called.
  ASSERT_TRUE(visitHooks.forgetShownGuest);
  visitHooks.forgetShownGuest(other);
  EXPECT_TRUE(guiGuest.isOpen());
  visitHooks.forgetShownGuest(shown);
  EXPECT_FALSE(guiGuest.isOpen());
  EXPECT_EQ(guiGuest.guest.pointer(), nullptr);
  EXPECT_EQ(guiGuest.moodList.absCount, 0);
  EXPECT_EQ(fade(guiGuest, u"bg"), GUI_FADE_OUT);
}

TEST_F(CardRelease, TheGuestsMenuOpensItsCardItsQuestsAndTheRingAgain) {
  gameGui.create(W::GUI_QuestAdventurer);
  Resident &hero = person(u"hero");
  Guest &adventurer = visitor(hero);
  adventurer.kind = u"adventurer";
  // Builds a menu entry by hand and passes it to the guest as if it had been picked; only the
  // action number and the parameter matter here.
  auto choose = [](Guest &g, Int action, Varible param = Varible(Int(0))) {
    CentextMenuElem entry;
    entry.set(action, CacheRef<Image>(), String(), param);
    g.onMenuChoice(entry);
  };
  choose(adventurer, 3);
  EXPECT_TRUE(guiGuest.isOpen());
  EXPECT_EQ(guiGuest.guest.get(), &adventurer);

  choose(adventurer, 87);
  EXPECT_TRUE(visible(guiQuestAdventurer, u"bg"));
  // The quest window holds the resident behind the guest, not the guest, and starts with no quest
  // chosen.
  EXPECT_EQ(guiQuestAdventurer.adventurer, &hero);
  EXPECT_EQ(guiQuestAdventurer.quest, nullptr);

  // The charm entry: the ring opens again where it was, on the ladies' sub-menu.
  Guest &lady = visitor(person(u"rose"));
  lady.kind = u"lady";
  lady.rentedRoom = 2;
  // An off-centre position set beforehand: finding it unchanged below shows that reopening did not
  // move the ring.
  interactionRing.centre = Vec2(0.25f, -0.1f);
  choose(adventurer, 41, Varible(Int(1)));
  EXPECT_TRUE(interactionRing.isOpen);
  EXPECT_EQ(interactionRing.target.get(), &adventurer);
  // The lady is the only entry; the adventurer whose menu it is does not appear.
  ASSERT_EQ(interactionRing.entries.count(), 1);
  EXPECT_EQ(interactionRing.entries[0].param.toText(), lady.name());
  EXPECT_EQ(interactionRing.centre, Vec2(0.25f, -0.1f));
  EXPECT_EQ(adventurer.menuMode, 0);
  // The ring and the quest window are globals that outlive this test's characters, so their
  // references are dropped here.
  interactionRing.close();
  interactionRing.target.clear();
  interactionRing.entries.clear();
  guiQuestAdventurer.hide();
  guiQuestAdventurer.adventurer = nullptr;
}
}  // namespace
