/*
 * Checks the bank of voice lines in two parts. The first compares the bank's table with the
 * manifest's ids and opens its recordings from the game archive. The second sends requests by name
 * and watches which recording starts, and how a running cooldown or a sound still playing holds a
 * request back. Nearly all the request tests go through setUpBank, then move time on with frames,
 * pass or playOut before looking at the entry again. The bank, the sound list, the game speed and
 * the user settings are globals, so what one step sets is still there for the next.
 */
#include "game/base/sound_bank.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/sound/sound_stream.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "tests/game/frame/wired_start_up.h"
#include "game/gui/game_windows.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "game/presentation/presentation_test_support.h"

namespace {
using namespace Ko;
using PresentationTest::SoundFixture;

// Null means either an unknown name or a name without that language; the empty language is the key
// of the default recording.
const SoundVariant *Variant(const Char *name, const Char *language) {
  const SoundBankEntry *e = soundBank.find(name);
  return e ? e->variants.find(language) : nullptr;
}
// Dereferences without a check, so the name must be in the bank.
UID DefaultId(const Char *name) { return Variant(name, u"")->id; }
// A sound record is named by the text of its asset id, so the result compares with
// DefaultId(name).toText(). An unknown name and an entry with no record yet both give an empty
// string.
String Playing(const Char *name) {
  const SoundBankEntry *e = soundBank.find(name);
  return e && e->sound.record() ? e->sound.record()->name : String();
}

// The table ------------------------------------------------------------------------------------

TEST(VoiceLines, EveryNameHasItsDefaultAndPolishRecordingsOfItsOwn) {
  soundBank.defineVoiceLines();
  ASSERT_EQ(soundBank.count(), 347);
  std::set<std::string> ids;
  for (Int i = 0; i < soundBank.count(); ++i) {
    const SoundBankEntry &e = soundBank[i];
    SCOPED_TRACE(String8(e.name)());
    EXPECT_EQ(e.name, soundBank.key(i));
    // Below zero means no cooldown is running.
    EXPECT_EQ(e.cooldown, -1);
    Bool quest = Equal(e.name, u"sfxQuest", true);
    ASSERT_EQ(e.variants.count(), quest ? 1 : 2);
    const SoundVariant *def = e.variants.find(u""), *polish = e.variants.find(u"polish");
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->id.valid());
    ids.insert(String8(def->id.toText())());
    // sfxQuest has no Polish recording, and the assertion below would end the test at it.
    if (quest) continue;
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(polish->language, u"polish");
    ids.insert(String8(polish->id.toText())());
  }
  // 346 names with two recordings and sfxQuest with one: 346 * 2 + 1 = 693. The set drops repeats,
  // so a shared id would make it smaller.
  EXPECT_EQ(ids.size(), 693u);  // no two recordings share an asset

  for (const Char *present : {u"Nameless4", u"VedadeL20A", u"VedadeL48", u"Cutscenes_10B", u"Cutscenes_11",
                              u"Cutscenes_23A", u"Lektor_Puenta_01", u"Lektor_Puenta_10", u"Lektor_INFO_20",
                              u"Cutscenes_Music_23", u"Rockburry7", u"Kitchenhand3"})
    EXPECT_NE(soundBank.find(present), nullptr) << String8(present)();
  // Near misses of the names above: one past the end of a series (VedadeL49 after VedadeL48), a
  // number that exists only with a letter (Cutscenes_10), and one without its leading zero
  // (Lektor_Puenta_1).
  for (const Char *absent : {u"Nameless5", u"VedadeL49", u"Cutscenes_10", u"Cutscenes_11A", u"Lektor_Puenta_1",
                             u"Lektor_INFO_01", u"Cutscenes_Music_24", u"Calisterre0"})
    EXPECT_EQ(soundBank.find(absent), nullptr) << String8(absent)();

  // The rows whose ids the manifest fixes.
  const struct {
    const Char *name;
    UID def, polish;
  } rows[] = {
      {u"sfxQuest", AssetIds::Sound::sfxQuest, UID()},
      {u"Calisterre1", AssetIds::Sound::Calisterre1,
       AssetIds::Sound::Calisterre1_polish},
      {u"Cutscenes_1", AssetIds::Sound::Cutscenes_1,
       AssetIds::Sound::Cutscenes_1_polish},
      {u"Cutscenes_Music_1", AssetIds::Sound::Cutscenes_Music_1,
       AssetIds::Sound::Cutscenes_Music_1_polish},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(String8(r.name)());
    EXPECT_EQ(DefaultId(r.name), r.def);
    const SoundVariant *polish = Variant(r.name, u"polish");
    // A missing variant is turned into UID(), which is what the sfxQuest row expects.
    EXPECT_EQ(polish ? polish->id : UID(), r.polish);
  }
  // Once more changes nothing.
  soundBank.defineVoiceLines();
  // The count stays at 347 because names already in the bank are not added a second time.
  EXPECT_EQ(soundBank.count(), 347);
  EXPECT_EQ(DefaultId(u"sfxQuest"), rows[0].def);
  // This test has no fixture, so it empties the global bank itself.
  soundBank.freeAll();
}

TEST_F(SoundFixture, EveryRecordingOfTheBankAndThePickersOpensFromTheGameArchive) {
  ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
  soundBank.defineVoiceLines();
  Int opened = 0;
  // Counts attempts, not successes: a failed expectation doesn't leave the lambda. The totals
  // below therefore show that the loops reached every recording, and the text in what names one
  // that didn't open.
  auto opens = [&](const UID &id, const std::string &what) {
    SoundStream s;
    EXPECT_TRUE(s.open(id.toText())) << what;
    EXPECT_GT(s.length(), 0) << what;
    ++opened;
  };
  for (Int i = 0; i < soundBank.count(); ++i)
    for (Int v = 0; v < soundBank[i].variants.count(); ++v)
      opens(soundBank[i].variants[v].id, String8(soundBank[i].name + "/" + soundBank[i].variants.key(v))());
  EXPECT_EQ(opened, 693);
  // The pickers' lists are among the rest of the manifest's sounds, which open as well.
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (std::string(e.kind) == "Sound" && std::string(e.key).find("polish") == std::string::npos &&
        !soundBank.find(e.key))
      opens(e.id, e.key);
  // A lower bound, so sounds added to the manifest don't break the test.
  EXPECT_GE(opened, 693 + 125);
}

// Requests -------------------------------------------------------------------------------------

class SoundBankTest : public SoundFixture {
 protected:
  // The bank of the game with a clip under each recording of the names.
  void setUpBank(std::initializer_list<const Char *> names, Dbl seconds = 0.25) {
    start();
    soundBank.defineVoiceLines();
    std::vector<UID> ids;
    for (const Char *n : names) {
      // The names must be in the bank, so it has to be filled before this loop.
      const SoundBankEntry &e = *soundBank.find(n);
      // Takes every language's recording, so a test can switch language without mounting again.
      for (Int v = 0; v < e.variants.count(); ++v) ids.push_back(e.variants[v].id);
    }
    mount(ids, seconds);
    steadyFrames();
  }
  SoundBankEntry &entry(const Char *name) { return *soundBank.find(name); }
};

TEST_F(SoundBankTest, ANameIsFoundWhateverItsCaseAndAnUnknownOneChangesNothing) {
  setUpBank({u"Cutscenes_10A"});
  soundBank.play(u"Cutscenes_10a", 5);
  EXPECT_TRUE(Equal(entry(u"cutscenes_10a").name, u"Cutscenes_10A", true));
  EXPECT_TRUE(entry(u"Cutscenes_10A").sound.playing());
  EXPECT_EQ(Playing(u"Cutscenes_10A"), DefaultId(u"Cutscenes_10A").toText());
  EXPECT_EQ(entry(u"Cutscenes_10A").cooldown, 5);

  // An unknown name must add neither an entry to the bank nor a record to the sound list.
  Int records = SoundList.count();
  soundBank.play(u"Cutscenes_10C", 5);
  soundBank.stop(u"Cutscenes_10C");
  EXPECT_EQ(soundBank.count(), 347);
  EXPECT_EQ(soundBank.find(u"Cutscenes_10C"), nullptr);
  EXPECT_EQ(SoundList.count(), records);
}

TEST_F(SoundBankTest, TheLanguagesRecordingPlaysElseTheDefault) {
  setUpBank({u"VedadeL1", u"sfxQuest"});
  // The language matches whatever its case. The default plays for a language without a recording
  // (german), for an empty one, and for a name that has no Polish recording (sfxQuest).
  const struct {
    const Char *language, *name;
    UID id;
  } cases[] = {
      {u"polish", u"VedadeL1", AssetIds::Sound::VedadeL1_polish},
      {u"Polish", u"VedadeL1", AssetIds::Sound::VedadeL1_polish},
      {u"german", u"VedadeL1", AssetIds::Sound::VedadeL1},
      {u"", u"VedadeL1", AssetIds::Sound::VedadeL1},
      {u"polish", u"sfxQuest", AssetIds::Sound::sfxQuest},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(String8(String(c.language) + "/" + c.name)());
    // Read at the time of the request, so the bank needn't be filled again after a change.
    userSettings.languageName = c.language;
    soundBank.stopAll();  // a playing sound would hold the request back
    soundBank.play(c.name, -1);
    EXPECT_TRUE(entry(c.name).sound.playing());
    EXPECT_EQ(Playing(c.name), c.id.toText());
  }
}

TEST_F(SoundBankTest, ACooldownHoldsTheNameUntilItHasRunOutAndEveryRequestRestartsIt) {
  setUpBank({u"VedadeL24"});
  SoundBankEntry &e = entry(u"VedadeL24");
  soundBank.play(u"VedadeL24", 60);
  ASSERT_TRUE(e.sound.playing());
  // Ends the sound first, so that only the cooldown can refuse the next request.
  playOut(e.sound);
  const SoundRecord *first = e.sound.record();

  frames(20);  // 10 s
  // A frame takes off half a second: 60 - 20 * 0.5 = 50.
  EXPECT_EQ(e.cooldown, 50);
  soundBank.play(u"VedadeL24", 60);
  EXPECT_FALSE(e.sound.playing());
  // A started request makes a new record, so the same pointer shows that nothing was started.
  EXPECT_EQ(e.sound.record(), first);
  // The refused request still put the cooldown back from 50 to 60.
  EXPECT_EQ(e.cooldown, 60);

  frames(118);
  EXPECT_GT(e.cooldown, 0);  // 59 s after the second request
  frames(4);
  EXPECT_LT(e.cooldown, 0);
  soundBank.play(u"VedadeL24", 60);
  EXPECT_TRUE(e.sound.playing());
  EXPECT_NE(e.sound.record(), first);
}

// Steps that bring a cooldown to exactly 0 leave it run out, so the name plays again.
TEST_F(SoundBankTest, ACooldownCountedDownToExactlyZeroHasRunOut) {
  setUpBank({u"VedadeL37"});
  SoundBankEntry &e = entry(u"VedadeL37");
  soundBank.play(u"VedadeL37", 60);
  playOut(e.sound);
  // 119 * 0.5 = 59.5, which leaves 0.5. Halves are exact in floating point, so the next frame
  // lands on 0 itself and not just beside it.
  frames(119);
  EXPECT_EQ(e.cooldown, 0.5f);
  frames(1);
  EXPECT_LT(e.cooldown, 0);
  soundBank.play(u"VedadeL37", 60);
  EXPECT_TRUE(e.sound.playing());
  EXPECT_EQ(e.cooldown, 60);
}

// A request with a cooldown of 0 holds the name for no longer than the next frame.
TEST_F(SoundBankTest, ARequestWithACooldownOfZeroLeavesTheNameFreeAfterAFrame) {
  setUpBank({u"VedadeL33"});
  SoundBankEntry &e = entry(u"VedadeL33");
  soundBank.play(u"VedadeL33", 0);
  ASSERT_TRUE(e.sound.playing());
  playOut(e.sound);
  const SoundRecord *first = e.sound.record();
  frames(1);
  EXPECT_LT(e.cooldown, 0);
  soundBank.play(u"VedadeL33", 0);
  EXPECT_TRUE(e.sound.playing());
  EXPECT_NE(e.sound.record(), first);
}

TEST_F(SoundBankTest, ARequestWhileTheSoundStillPlaysStartsNothing) {
  setUpBank({u"VedadeL10"});
  SoundBankEntry &e = entry(u"VedadeL10");
  // With -1 no cooldown runs, so only the playing sound can hold back the second request.
  soundBank.play(u"VedadeL10", -1);
  pass();
  const SoundRecord *first = e.sound.record();
  ASSERT_TRUE(e.sound.playing());
  EXPECT_EQ(audio.startedVoices(), 1);
  soundBank.play(u"VedadeL10", -1);
  pass();
  EXPECT_EQ(e.sound.record(), first);
  EXPECT_GT(e.sound.time(), 0);  // not rewound either
  EXPECT_EQ(audio.voices.size(), 1u);

  playOut(e.sound);
  soundBank.play(u"VedadeL10", -1);
  EXPECT_TRUE(e.sound.playing());
  EXPECT_NE(e.sound.record(), first);
  // A new record starts at 0 and moves on only with the next pass.
  EXPECT_EQ(e.sound.time(), 0);
}

TEST_F(SoundBankTest, ACooldownRunsInRealSecondsAtAnyGameSpeed) {
  setUpBank({u"VedadeL12"});
  // 40 frames are 20 real seconds, so 60 - 20 = 40 must remain both when the game is paused and at
  // four times its speed.
  for (Flt speed : {0.f, 4.f}) {
    SCOPED_TRACE(speed);
    Time.setSpeed(speed);
    entry(u"VedadeL12").cooldown = -1;
    soundBank.play(u"VedadeL12", 60);
    frames(40);
    EXPECT_EQ(entry(u"VedadeL12").cooldown, 40);
  }
}

TEST_F(SoundBankTest, AboveHalfTheGameSpeedSoundsKeepTheirNaturalSpeed) {
  setUpBank({u"VedadeL15", u"VedadeL16", u"VedadeL17"});
  const struct {
    const Char *name;
    // Above 0.5 the sound gets 1 / factor, so a factor of 2 gives 0.5. At 0.5 and below a new
    // sound starts at 1.
    Flt factor, speed;
  } cases[] = {{u"VedadeL15", 2, 0.5f}, {u"VedadeL16", 0.5f, 1}, {u"VedadeL17", 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.factor);
    Time.setSpeed(c.factor);
    soundBank.play(c.name, -1);
    ASSERT_NE(entry(c.name).sound.record(), nullptr);
    EXPECT_EQ(entry(c.name).sound.record()->speed, c.speed);
  }
  // A new speed re-applied to every sound; at 0.5 they keep what they have.
  Time.setSpeed(4);
  soundBank.applyGameSpeed();
  for (const auto &c : cases) EXPECT_EQ(entry(c.name).sound.record()->speed, 0.25f);
  // Not above one half, so the sounds stay at 0.25 and don't go back to 1.
  Time.setSpeed(0.5f);
  soundBank.applyGameSpeed();
  for (const auto &c : cases) EXPECT_EQ(entry(c.name).sound.record()->speed, 0.25f);
}

TEST_F(SoundBankTest, TheHudsSpeedOperationsKeepTheSoundsAtTheirNaturalSpeed) {
  setUpBank({u"VedadeL18"});
  soundBank.play(u"VedadeL18", -1);
  ASSERT_NE(entry(u"VedadeL18").sound.record(), nullptr);
  // The order matters, as each operation acts on the speed the one before it left: pause expects
  // 0.25 only because speedMax ran just before.
  const struct {
    const char *name;
    void (*op)();
    Flt speed;
  } cases[] = {{"speedUp", GUI_Hud::speedUp, 0.5f},
               {"speedMax", GUI_Hud::speedMax, 0.25f},
               {"pause", GUI_Hud::pause, 0.25f},  // stopped, they keep what they had
               {"play", GUI_Hud::play, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.op();
    EXPECT_EQ(entry(u"VedadeL18").sound.record()->speed, c.speed);
  }
}

TEST_F(SoundBankTest, StoppingRewindsTheSoundsAndKeepsTheCooldowns) {
  // Two-second clips, because the four passes of 0.1 below would outlast the usual 0.25 and the
  // sounds would have ended before being stopped.
  setUpBank({u"Cutscenes_2", u"Cutscenes_Music_2", u"Lektor_INFO_3"}, 2);
  const Char *names[] = {u"Cutscenes_2", u"Cutscenes_Music_2", u"Lektor_INFO_3"};
  const Flt cooldowns[] = {-1, 30, 45};
  for (Int i = 0; i < 3; ++i) soundBank.play(names[i], cooldowns[i]);
  for (Int i = 0; i < 4; ++i) pass(0.1);
  for (const Char *n : names) ASSERT_GT(entry(n).sound.time(), 0);

  soundBank.stop(u"cutscenes_2");
  EXPECT_FALSE(entry(u"Cutscenes_2").sound.playing());
  EXPECT_EQ(entry(u"Cutscenes_2").sound.time(), 0);
  EXPECT_TRUE(entry(u"Cutscenes_Music_2").sound.playing());

  soundBank.stopAll();
  for (Int i = 0; i < 3; ++i) {
    SCOPED_TRACE(String8(names[i])());
    EXPECT_FALSE(entry(names[i]).sound.playing());
    EXPECT_EQ(entry(names[i]).sound.time(), 0);
    // Exactly the requested values: stopping leaves them alone, and pass, unlike frames, doesn't
    // count them down.
    EXPECT_EQ(entry(names[i]).cooldown, cooldowns[i]);
  }
}

TEST_F(SoundBankTest, WithoutADeviceARequestOnlySetsTheCooldown) {
  start(false);
  soundBank.defineVoiceLines();
  // The clip is there, so the missing device is the only reason for silence.
  mount({DefaultId(u"VedadeL24")});
  SoundBankEntry &e = *soundBank.find(u"VedadeL24");
  soundBank.play(u"VedadeL24", 60);
  EXPECT_EQ(e.cooldown, 60);
  EXPECT_FALSE(e.sound.playing());
  EXPECT_EQ(e.sound.length(), 0);
  EXPECT_EQ(SoundList.count(), 0);
}

// The voice line of the tavern's fame goes through the bank once the start-up's owners are wired.
TEST_F(SoundBankTest, TheStartUpFillsTheBankAndTheFamesVoiceLinePlaysFromIt) {
  const InitSteps steps = initSteps;
  const Bool voice = userSettings.voiceNotifications;
  // Cleared so that finding it set below proves the wiring filled it in.
  initSteps.defineVoiceLines = nullptr;
  {
    // Lives in a block of its own, so it is gone before the saved steps are put back.
    FrameTest::WiredStartUp wired;
    start();
    ASSERT_NE(initSteps.defineVoiceLines, nullptr);
    initSteps.defineVoiceLines();
    EXPECT_EQ(soundBank.count(), 347);
    mount({DefaultId(u"VedadeL1")});

    userSettings.voiceNotifications = true;
    // 0.95 + 0.1 takes the fame past 1, and the line is expected at that step.
    tavernState.fame = 0.95f;
    tavernState.addFame(0.1f, false);
    EXPECT_TRUE(soundBank.find(u"VedadeL1")->sound.playing());
    EXPECT_EQ(Playing(u"VedadeL1"), DefaultId(u"VedadeL1").toText());
  }
  initSteps = steps;
  userSettings.voiceNotifications = voice;
  tavernState.resetState();
}
}  // namespace
