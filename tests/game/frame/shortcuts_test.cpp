/*
 * Drives the shortcut table as a frame of play does: keys are pushed, the table is updated once,
 * and the actions that fired are read from a shared list of names. The fixture resets the global
 * table before each test and swaps two actions for recorders, so a test may rebind, block or
 * disable entries. Rebinding runs through the same update: while a name waits, the pushed key is
 * stored and not fired. The game state's init puts the default actions back, so the recorders have
 * to be installed again after it.
 */
#include "game/base/shortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_gui.h"
#include "engine/platform/os/system_linux.h"
#include "play_fixture.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

class ShortcutsTest : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    // The reset comes before the recorders, which are written into the entries the table holds at
    // that moment.
    shortcuts.reset();
    Record();
  }
  // The table's actions reach windows these tests do not create: two of them record instead.
  static void Record() {
    // The result of the search is used unchecked, so both names must be in the table when this
    // runs.
    shortcuts.map.find(String(u"cookbook"))->action = [] { Call("cookbook"); };
    shortcuts.map.find(String(u"map"))->action = [] { Call("mode 2"); };
  }
  // One frame with these keys pushed (the modifiers among them held).
  static std::vector<std::string> Frame(std::initializer_list<Byte> keys) {
    // Cleared first, so the returned names are those of this frame alone.
    calls.clear();
    PlayTest::Push(keys);
    shortcuts.update();
    // The keys are let go after the update; otherwise a modifier would still be held in the next
    // frame and spoil its exact match.
    PlayTest::ReleaseAll();
    return calls;
  }
  using Calls = std::vector<std::string>;
};

TEST_F(ShortcutsTest, AShortcutFiresOnlyWithExactlyItsModifiers) {
  EXPECT_EQ(Frame({KEY_LCTRL, 'C'}), Calls{"cookbook"});
  EXPECT_EQ(Frame({KEY_RCTRL, 'C'}), Calls{"cookbook"});
  // A modifier too many stops the shortcut just as a missing one does, while the left and right
  // Ctrl count as the same.
  EXPECT_EQ(Frame({KEY_LCTRL, KEY_LSHIFT, 'C'}), Calls{});
  EXPECT_EQ(Frame({'C'}), Calls{});
  EXPECT_EQ(Frame({KEY_LALT, 'C'}), Calls{});
  EXPECT_EQ(Frame({KEY_LCTRL, 'M'}), Calls{"mode 2"});
  // Blocking stops the table as a whole and is lifted again before the next check, which disables
  // a single entry.
  shortcuts.blocked = 1;
  EXPECT_EQ(Frame({KEY_LCTRL, 'C'}), Calls{});
  shortcuts.blocked = 0;
  shortcuts.map.find(String(u"Cookbook"))->disabled = 1;  // names ignore letter case
  EXPECT_EQ(Frame({KEY_LCTRL, 'C'}), Calls{});
}

TEST_F(ShortcutsTest, RebindingWaitsForAKeyThatIsNoModifier) {
  shortcuts.waiting = u"cookbook";
  // Modifiers alone leave the wait open. If they ended it, Ctrl would be bound on the way to
  // Ctrl+K.
  EXPECT_EQ(Frame({KEY_LCTRL}), Calls{});
  EXPECT_EQ(Frame({KEY_LSHIFT, KEY_LWIN}), Calls{});
  EXPECT_TRUE(Equal(shortcuts.waiting, u"cookbook"));
  EXPECT_EQ(Frame({KEY_LCTRL, 'K'}), Calls{});  // the key is taken, not acted on
  EXPECT_FALSE(shortcuts.waiting.is());
  const Shortcut &s = *shortcuts.map.find(String(u"cookbook"));
  EXPECT_EQ(s.key, 'K');
  EXPECT_EQ(s.modifiers, SHORTCUT_CTRL);
  EXPECT_EQ(Frame({KEY_LCTRL, 'K'}), Calls{"cookbook"});
  // The new key replaces the old one, so Ctrl+C is free after the rebinding.
  EXPECT_EQ(Frame({KEY_LCTRL, 'C'}), Calls{});
  // A name not in the table is made by its rebinding.
  shortcuts.waiting = u"journal";
  Frame({KEY_LALT, 'J'});
  ASSERT_NE(shortcuts.map.find(String(u"journal")), nullptr);
  EXPECT_EQ(shortcuts.map.find(String(u"journal"))->modifiers, SHORTCUT_ALT);
}

TEST_F(ShortcutsTest, TwoShortcutsOnOneKeyBothFireAndANewGameRestoresTheDefaults) {
  shortcuts.waiting = u"map";
  // This first frame only binds "map" to Ctrl+C; the same keys fire both shortcuts in the next
  // one.
  Frame({KEY_LCTRL, 'C'});
  Calls fired = Frame({KEY_LCTRL, 'C'});
  // Sorted because the order in which the two fire is not part of the rule.
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (Calls{"cookbook", "mode 2"}));
  EXPECT_EQ(Frame({KEY_LCTRL, 'M'}), Calls{});

  // The game state's init of a new game; its load runs a starter that does nothing.
  static struct : Initializer {
    void run() override {}
  } idle;
  PlayTest::ChosenStarter chosen(idle);
  GameState::init();
  EXPECT_EQ(shortcuts.map.find(String(u"cookbook"))->action, &openServiceMenu);
  EXPECT_EQ(shortcuts.map.find(String(u"orders"))->action, &toggleOrdersWindow);
  EXPECT_EQ(shortcuts.map.find(String(u"play"))->action, &sideMenuBackToPlay);
  Record();
  EXPECT_EQ(Frame({KEY_LCTRL, 'M'}), Calls{"mode 2"});
  EXPECT_EQ(Frame({KEY_LCTRL, 'C'}), Calls{"cookbook"});
  EXPECT_EQ(shortcuts.map.count(), 9);
}

TEST_F(ShortcutsTest, TheOptionsLineNamesTheModifiersInOrder) {
  langTexts.set(u"shortcut.orders", u"Orders", false);
  Shortcut *s = shortcuts.map.find(String(u"orders"));
  // The flags are joined in another order than the text names them, so the order of the text is
  // its own.
  s->modifiers = SHORTCUT_ALT | SHORTCUT_CTRL | SHORTCUT_SHIFT | SHORTCUT_WIN;
  String title;
  ASSERT_TRUE(shortcuts.describe(s, title));
  EXPECT_TRUE(Equal(title, u"Orders"));
  // A search backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the key's own name open.
  EXPECT_EQ(Platform::ToUtf8(s->keyText()).rfind("Ctrl + Shift + Alt + Win + ", 0), 0u);
  EXPECT_FALSE(shortcuts.describe(nullptr, title));
}
}  // namespace
