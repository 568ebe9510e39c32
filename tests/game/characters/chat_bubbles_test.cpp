// The speech bubble's queue, its display time, random chatter and the states that hide it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// Fixture with one character and a two-line catalogue: "hey" and "bye" have one variant each, so
// the text shown for a key is certain.
class Bubbles : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock = GameClock();
    // One update counts as 0.04 game hours, the step the frame counts in these tests rest on.
    gameClock.frameHours = 0.04f;
    gameStateHooks = GameStateHooks();
    scenario.talks.clear();
    for (const Char *key : {u"hey", u"bye"}) scenario.talks.mapGetOrAdd(String(key))->setVariants(1);
    langTexts.set(String(u"chats.hey"), String(u"Hey there"), false);
    langTexts.set(String(u"chats.bye"), String(u"Farewell"), false);
    chr.ai.state.switchTo(String(u"working"), false);
  }
  void TearDown() override {
    scenario.talks.clear();
    // The language texts are shared by the whole program, so just the two entries added in SetUp
    // are taken out.
    langTexts.map.removeKey(String(u"chats.hey"));
    langTexts.map.removeKey(String(u"chats.bye"));
    gameClock = GameClock();
    gameStateHooks = GameStateHooks();
  }
  void frames(Int n) {
    for (Int i = 0; i < n; ++i) chat().update();
  }
  ChatBubbles &chat() { return chr.chat; }

  Character chr;
};

TEST_F(Bubbles, AKeyTheCatalogueLacksQueuesAndShowsTheLineBeforeIt) {
  chat().add(String(u"hey"));
  EXPECT_EQ(Text(chat().text), "Hey there");
  EXPECT_TRUE(chat().shown());
  chat().add(String(u"nope"));
  EXPECT_EQ(chat().queue.count(), 2);
  EXPECT_EQ(Text(chat().text), "Hey there");
  // Cleared, the line stays but does not show; an unknown key brings it back.
  chat().clear();
  EXPECT_FALSE(chat().shown());
  chat().add(String(u"nope"));
  EXPECT_TRUE(chat().shown());
  EXPECT_EQ(Text(chat().text), "Hey there");
}

TEST_F(Bubbles, ASecondKeyRestartsTheFirstLineThenBothGoOneAFrame) {
  chat().add(String(u"hey"));
  frames(3);
  chat().add(String(u"bye"));
  EXPECT_EQ(Text(chat().text), "Hey there");
  EXPECT_EQ(chat().shownFor, 0);
  frames(3);  // 0.12 hours of the restarted 0.15
  EXPECT_TRUE(chat().shown());
  EXPECT_EQ(chat().queue.count(), 2);
  // The fourth frame makes 0.16 hours, past 0.15: the line hides and the first key leaves. The
  // second key gets no display time of its own and goes on the next frame.
  frames(1);
  EXPECT_FALSE(chat().shown());
  EXPECT_EQ(chat().queue.count(), 1);
  frames(1);
  EXPECT_EQ(chat().queue.count(), 0);
}

TEST_F(Bubbles, RandomChatsComeFromOneToSixHoursApartAndLaterWithManyGuests) {
  struct Case {
    Int guests;
    Flt lo, hi;
  };
  for (const Case &c : {Case{0, 1, 6}, Case{20, 3, 8}}) {
    SCOPED_TRACE(c.guests);
    Guests.clear();
    for (Int i = 0; i < c.guests; ++i) Guests.New();
    gameClock.frameHours = 0.01f;
    Character talker;
    talker.ai.state.switchTo(String(u"working"), false);
    talker.chat.randomPool.add(String(u"hey"));
    std::vector<Flt> gaps;
    Flt since = 0;
    Int chats = 0;
    while (gaps.size() < 300) {
      const Flt before = talker.chat.shownFor;
      talker.chat.update();
      since += 0.01f;
      // A new chat restarts the display time, so a drop in shownFor with something queued marks
      // its start.
      if (talker.chat.shownFor < before && talker.chat.queue.count()) {
        // The first chat ends a wait that began with the character, not with another chat, so it
        // gives no gap.
        if (chats++) gaps.push_back(since);
        since = 0;
      }
    }
    // If waits spread evenly over the five hours, one falls in the lowest 0.2 with a chance of
    // 0.04, and 300 all miss it about five times in a million. The 0.02 above the top allows two
    // frames of 0.01.
    const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GE(*lo, c.lo);
    EXPECT_LT(*lo, c.lo + 0.2f);
    EXPECT_LE(*hi, c.hi + 0.02f);
    EXPECT_GT(*hi, c.hi - 0.2f);
  }
  Guests.clear();
}

TEST_F(Bubbles, AStateWithoutBubblesNeitherShowsNorAdvancesThem) {
  chr.ai.state.switchTo(String(u"sleeping"), false);
  chat().add(String(u"hey"));
  // Ten frames are 0.4 hours, well past the 0.15 a line lasts, so a running timer would have
  // emptied the queue.
  frames(10);
  EXPECT_FALSE(chat().shown());
  EXPECT_EQ(chat().queue.count(), 1);
  EXPECT_EQ(chat().shownFor, 0);
  chr.ai.state.switchTo(String(u"working"), false);
  // No update runs in between: the state is looked at when shown() is asked.
  EXPECT_TRUE(chat().shown());
}

TEST_F(Bubbles, SayShowsItsLineAsGivenInPlaceOfTheQueue) {
  chat().add(String(u"bye"));
  chat().add(String(u"bye"));
  frames(2);
  chat().say(String(u"hey"));
  EXPECT_EQ(chat().queue.count(), 1);
  // The argument is the text itself, not a catalogue key, which would have given "Hey there".
  EXPECT_EQ(Text(chat().text), "hey");
  EXPECT_EQ(chat().shownFor, 0);
  EXPECT_TRUE(chat().shown());
}
}  // namespace
