// A character a script takes out of play leaves the guest or worker card that shows it: the card
// lets go of it and fades out; a card showing someone else stays.
#include <gtest/gtest.h>

#include "engine/gui/controls/window.h"
#include "game/characters/character.h"
#include "game/script/script_hooks.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "guest_windows_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;

class CardRelease : public GuestWindows {
 protected:
  void SetUp() override {
    saved_ = scriptHooks;
    GuestWindows::SetUp();
    if (HasFatalFailure()) return;
    // The cards' own answers, whatever an earlier test left in the hooks.
    scriptHooks.closeCardOf = nullptr;
    scriptHooks.guestCardCharacter = nullptr;
    installGuestWindowHooks();
    worker_.setId(UID().makeNew());
  }
  void TearDown() override {
    scriptList.currentCharacter.clear();
    guiWorker.worker = nullptr;
    guiWorker.open_ = 0;
    scriptRunner.close();
    GuestWindows::TearDown();
    scriptHooks = saved_;
  }
  static GUI_FADE fade(GuiObjs &card, const Char *root) { return card.get(root, GO_WINDOW).fading(); }

  Worker worker_;

 private:
  ScriptHooks saved_;
};

TEST_F(CardRelease, TheCardShowingTheCharacterLetsGoAndFadesOut) {
  Guest &shown = visitor(person(u"ada"));
  Guest &other = visitor(person(u"bo"));
  guiGuest.showFor(shown);
  ASSERT_TRUE(guiGuest.isOpen());
  scriptHooks.closeCardOf(other);
  scriptHooks.closeCardOf(worker_);
  EXPECT_TRUE(guiGuest.isOpen());
  EXPECT_EQ(scriptHooks.guestCardCharacter(), &shown);
  scriptHooks.closeCardOf(shown);
  EXPECT_FALSE(guiGuest.isOpen());
  EXPECT_EQ(guiGuest.guest.pointer(), nullptr);
  EXPECT_EQ(fade(guiGuest, u"bg"), GUI_FADE_OUT);

  // The script's removal reaches the worker card through the same hook.
  guiWorker.showFor(worker_);
  ASSERT_TRUE(guiWorker.isOpen());
  scriptHooks.closeCardOf(other);
  EXPECT_EQ(guiWorker.worker, &worker_);
  scriptList.currentCharacter.set(&worker_);
  Script s;
  s.key = u"remove";
  s.source = "ChrRemove()";
  ASSERT_TRUE(s.run()) << s.error();
  EXPECT_EQ(guiWorker.worker, nullptr);
  EXPECT_FALSE(guiWorker.isOpen());
  EXPECT_EQ(fade(guiWorker, u"MovingWindowWorker"), GUI_FADE_OUT);
  EXPECT_EQ(worker_.removalPending, 1);
}
}  // namespace
