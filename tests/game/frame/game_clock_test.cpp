/*
 * Drives game time by single frames and checks what follows from it: days rolling over, the light
 * of the hour, the saved time record and the work of a new day. The test clock passes one second a
 * frame, so a test writes the hours it wants into gameClock.rate and calls update() once. The
 * clock, statistics, scenario, guest report and object lists are globals, so a test resets or
 * empties what it fills. Saved records are built by hand in memory files, which lets the layout be
 * compared byte for byte.
 */
#include "game/base/game_clock.h"
#include "game/frame/new_day.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/io/file.h"
#include "engine/sound/music.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"
#include "game/base/season_music.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "engine/platform/os/system_linux.h"
#include "play_fixture.h"

namespace {
using namespace Ko;

class Clock : public PlayTest::PlayFixture {
 protected:
  // The scenario with its script, both guest lists and the season music are dropped first, while
  // what the base fixture set up still stands; its own TearDown comes last.
  void TearDown() override {
    scenario.del();
    scriptList.del();
    newDayReport.today.clear();
    newDayReport.report.clear();
    PlaySeasonPlaylist = nullptr;
    Music.play(nullptr);
    PlayTest::PlayFixture::TearDown();
  }
  // The days the statistics opened: one each new day.
  static Int StatisticsDays() { return statistics.goldBalance.values.count(); }
  // A second a frame, so that a frame passes exactly `rate` game hours.
  PlayTest::TestClock time{1};
};

// The hour wraps only when it is greater than 24. From 7, 49 hours make 56, less 24 twice is 8, so
// two days open; 23.5 + 0.5 is exactly 24 and opens none until the next step.
TEST_F(Clock, FramesRollDaysOverPastHour24OncePerDay) {
  const struct {
    Flt hour, hours;
    Int newDays;
    Flt endHour;
  } cases[] = {
      {7, 49, 2, 8},          // a long frame runs every day it passed
      {7, 1, 0, 8},           //
      {23.5f, 0.5f, 0, 24},   // exactly 24 stays
      {24, 0.25f, 1, 0.25f},  // until the next step passes it
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hour);
    gameClock = GameClock();
    gameClock.hourOfDay = c.hour;
    gameClock.rate = c.hours;
    // GameClock() resets the clock but not the statistics, whose list grows from case to case, so
    // the opened days are taken as a difference.
    Int day = gameClock.day, opened = StatisticsDays();
    gameClock.update();
    EXPECT_EQ(StatisticsDays() - opened, c.newDays);
    EXPECT_EQ(gameClock.day, day + c.newDays);
    EXPECT_FLOAT_EQ(gameClock.hourOfDay, c.endHour);
    // The total does not wrap with the day: after the first case it is 49 while the hour is 8.
    EXPECT_DOUBLE_EQ(gameClock.totalHours, c.hours);
    EXPECT_FLOAT_EQ(gameClock.frameHours, c.hours);
  }
}

TEST_F(Clock, AStoppedClockPassesNoTimeAndTheMinuteIsTheFractionOfTheTotal) {
  gameClock.speed = 0;
  gameClock.update();
  EXPECT_EQ(gameClock.frameHours, 0);
  EXPECT_EQ(gameClock.frameTime, 0);
  EXPECT_EQ(gameClock.hourOfDay, 7);
  const struct {
    Dbl total;
    Int minute;
  } minutes[] = {{10.5, 30}, {10.999, 59}, {0, 0}, {23.25, 15}};
  // The minute is cut, not rounded: 10.999 leaves 0.999 of an hour, 59.94 minutes, and gives 59
  // rather than 60. Only totalHours is set here, so hourOfDay plays no part.
  for (const auto &m : minutes) {
    gameClock.totalHours = m.total;
    EXPECT_EQ(gameClock.minute(), m.minute) << m.total;
  }
}

TEST_F(Clock, TheLightFollowsTheHour) {
  const struct {
    Flt hour, ambient, sun;
    bool above;
  } cases[] = {{12, 0.4f, 0.6f, true}, {0, 0.2f, 0, false}, {24, 0.2f, 0, false}};
  // Hour 24 has a case of its own because the clock can stand at exactly 24; it must look like
  // hour 0.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hour);
    gameClock.hourOfDay = c.hour;
    gameClock.applyLight();
    // Both colors are held in linear light, so they are turned back to gamma before being compared
    // with the table's values.
    Vec ambient = LinearToGamma(D.ambientColor), sun = LinearToGamma(Sun.lightColorL);
    EXPECT_NEAR(ambient.x, c.ambient, 1e-4f);
    EXPECT_NEAR(ambient.z, c.ambient, 1e-4f);
    EXPECT_NEAR(sun.x, c.sun, 1e-4f);
    EXPECT_NEAR(sun.y, c.sun, 1e-4f);
    EXPECT_EQ(Sun.direction.y > 0.99f, c.above);
  }
  // Dawn lights less than noon.
  gameClock.hourOfDay = 7;
  gameClock.applyLight();
  Vec dawn = LinearToGamma(D.ambientColor);
  EXPECT_GT(dawn.x, 0.2f);
  EXPECT_LT(dawn.x, 0.4f);
}

// The record as it lies in a saved tavern: version, the total as a float, hour, day, end tag.
void Record(File &f, Int version, Flt total, Flt hour, Int day, const Char *tag) {
  f.writeMem();
  f.put(&version, 4);
  // Only version 1 carries the three fields, 12 bytes in all; for another version the tag follows
  // the version directly.
  if (version == 1) {
    f.put(&total, 4);
    f.put(&hour, 4);
    f.put(&day, 4);
  }
  f.putStr(tag);
  f.pos(0);
}

// Reads from the start wherever the file stood and leaves it at its end, so a file must be rewound
// before it is loaded afterwards.
std::string Bytes(File &f) {
  std::string s(size_t(f.size()), '\0');
  f.pos(0);
  f.get(s.data(), f.size());
  return s;
}

TEST_F(Clock, TheTimeRecordRoundTripsInItsLayout) {
  // 100.75 and 4.75 are exact in binary, so the total loses nothing when the record narrows it
  // from double to float.
  gameClock.totalHours = 100.75;
  gameClock.hourOfDay = 4.75f;
  gameClock.day = 5;
  File out;
  out.writeMem();
  gameClock.save(out);
  File expected;
  Record(expected, 1, 100.75f, 4.75f, 5, u"Time");
  EXPECT_EQ(Bytes(out), Bytes(expected));

  gameClock = GameClock();
  out.pos(0);
  ASSERT_TRUE(gameClock.load(out));
  EXPECT_DOUBLE_EQ(gameClock.totalHours, 100.75);
  EXPECT_FLOAT_EQ(gameClock.hourOfDay, 4.75f);
  EXPECT_EQ(gameClock.day, 5);
  // Version 0 holds no fields but still ends in the tag; the old form holds the total alone.
  File v0;
  // The tag is in lower case here while save writes "Time", so load has to take both spellings.
  // Day 5 below is left from the load before, as this record has no day to give.
  Record(v0, 0, 0, 0, 0, u"time");
  EXPECT_TRUE(gameClock.load(v0));
  EXPECT_EQ(gameClock.day, 5);
  File old;
  old.writeMem();
  Flt total = 30;
  old.put(&total, 4);
  old.pos(0);
  EXPECT_TRUE(gameClock.loadOld(old));
  // Only the total is replaced by the old form; the hour keeps the 4.75 it had.
  EXPECT_DOUBLE_EQ(gameClock.totalHours, 30);
  EXPECT_FLOAT_EQ(gameClock.hourOfDay, 4.75f);
}

TEST_F(Clock, ARecordItCannotTakeFailsWithTheWarning) {
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  const struct {
    Flt total, hour;
    const Char *tag;
    bool changes;  // what was read before a wrong tag is kept
  } cases[] = {
      {50, 3, u"Tim", true}, {inf, 3, u"Time", false}, {nan, 3, u"Time", false},
      {50, 25, u"Time", false}, {50, -1, u"Time", false}, {50, inf, u"Time", false},
  };
  // Values are checked before any is stored, so a bad total or hour leaves the fresh clock's day 1
  // and hour 7. The tag is read after the fields, so a wrong one fails with day 9 and hour 3
  // already in place.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.total);
    // The log is emptied for each case, or a warning from an earlier one would satisfy the search.
    FrameTest::WriteFile(path("log.txt"), "");
    gameClock = GameClock();
    File f;
    Record(f, 1, c.total, c.hour, 9, c.tag);
    EXPECT_FALSE(gameClock.load(f));
    EXPECT_NE(log().find("WARRINING: Loading failed at data: Time"), std::string::npos);
    EXPECT_EQ(gameClock.day, c.changes ? 9 : 1);
    EXPECT_FLOAT_EQ(gameClock.hourOfDay, c.changes ? c.hour : 7);
  }
  // A cut record fails too.
  File cut;
  Record(cut, 1, 50, 3, 9, u"Time");
  std::string bytes = Bytes(cut);
  // Six bytes hold the 4 of the version and half of the total, so reading runs out inside a field.
  File shorter(bytes.data(), 6);
  gameClock = GameClock();
  EXPECT_FALSE(gameClock.load(shorter));
  EXPECT_EQ(gameClock.day, 1);
}

TEST_F(Clock, TheRolloverToDay3CopiesTheReportRunsTheScriptAndAutosaves) {
  createGameFolders();
  installSeasonMusic();
  scenario.musicTheme = u"Autumn";
  Script *script = scenario.addScript(u"dayScript");
  // The count starts from nothing, so a value of 1 after the update shows that the script ran
  // exactly once.
  script->source = "daysRun = (daysRun or 0) + 1";
  scenario.newDayScript = u"dayScript";
  GuestSummary &g = newDayReport.today.New();
  g.text = u"nobles";
  g.number = 4;
  gameClock.day = 2;
  gameClock.hourOfDay = 23;
  // 23 + 2 is 25, one hour past midnight, so this single update crosses into day 3.
  gameClock.rate = 2;
  gameClock.update();

  EXPECT_EQ(gameClock.day, 3);
  EXPECT_TRUE(std::filesystem::exists(path("Save/Autosave day 3.sav")));
  EXPECT_EQ(scriptRunner.getGlobalInt("daysRun"), 1);
  // The guests gathered in today become the report of the day that ended, and today starts empty
  // for the new one.
  ASSERT_EQ(newDayReport.report.count(), 1);
  EXPECT_EQ(newDayReport.report[0].number, 4);
  EXPECT_TRUE(Equal(newDayReport.report[0].text, u"nobles"));
  EXPECT_EQ(newDayReport.today.count(), 0);
  EXPECT_EQ(Music.playlist, &seasonPlaylists[SEASON_AUTUMN]);
}

// The marks the new day reviews stay only while what they mark lasts.
TEST_F(Clock, TheNewDayKeepsAMarkOnlyWhileItsReasonLasts) {
  // References to earlier elements are used after later New() calls, so these lists must not move
  // their elements when they grow.
  Worker &onTrip = Workers.New();
  Worker &back = Workers.New();
  for (Worker *w : {&onTrip, &back}) {
    w->setId(UID().randomize());
    w->hidden = 1;
  }
  transports.New().worker.set(&onTrip);

  for (const Char *key : {u"ada", u"bob", u"cid"}) scenario.residents(String(key));
  Resident &adventurer = *scenario.residents.find(String(u"ada"));
  Resident &idle = *scenario.residents.find(String(u"bob"));
  Resident &gone = *scenario.residents.find(String(u"cid"));
  adventurer.key = u"ada", idle.key = u"bob", gone.key = u"cid";
  QuestAdventurer &quest = tavernState.adventurerQuests.New();
  quest.id.randomize();
  // This id is the link that keeps the adventurer's guest hidden: it has to match a quest still in
  // the tavern's list.
  adventurer.reservedId1 = quest.id;
  Guest &away = Guests.New();
  Guest &stayed = Guests.New();
  // The third resident gets no guest, which is what makes its visiting mark stale.
  away.bindResident(&adventurer);
  stayed.bindResident(&idle);
  away.hidden = stayed.hidden = 1;
  for (Resident *r : {&adventurer, &idle, &gone}) r->visiting = 1;

  GameObject &bench = GameObjects.New();
  bench.users.New().set(&back);
  bench.users.New().setId(UID().randomize());  // someone who left

  checkAwayMarks();
  clearPresentMarks();
  dropStaleUsers();
  EXPECT_EQ(onTrip.hidden, 1);   // a caravan still takes it along
  EXPECT_EQ(back.hidden, 0);
  EXPECT_EQ(away.hidden, 1);     // its quest is still the tavern's
  EXPECT_EQ(stayed.hidden, 0);
  EXPECT_EQ(adventurer.visiting, 1);
  EXPECT_EQ(idle.visiting, 1);
  EXPECT_EQ(gone.visiting, 0);   // its guest is no longer here
  ASSERT_EQ(bench.users.count(), 1);
  EXPECT_EQ(bench.users[0].get(), &back);

  // The quest over, its adventurer's mark goes too.
  tavernState.adventurerQuests.clear();
  // Running this check alone is enough to bring the guest back, since it is the one that reviews
  // the hidden marks.
  checkAwayMarks();
  EXPECT_EQ(away.hidden, 0);
  transports.clear();
  GameObjects.clear();
  Guests.clear();
  Workers.clear();
}
}  // namespace
