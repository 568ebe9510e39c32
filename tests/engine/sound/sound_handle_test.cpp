/*
 * Drives Sound handles through play, stop, fade, copy, save and load, and checks the SoundRecord
 * behind them. Calls on a handle leave marks in the record's atomic changes bits, which some tests
 * clear first so that they see just the marks of the call under test. The fixture's start() has to
 * run before create(), since a handle created earlier gets no record, and pass() carries out what
 * a call such as fadeOut(0) leaves pending. Saved and Load turn a handle into bytes and back, so
 * the save tests can edit single bytes in between.
 */
#include "engine/sound/sound.h"

#include "sound_test_util.h"
#include "support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using SoundHandleTest = Test::SoundTest;
using Bytes = Ko::Test::Bytes;

Bytes Saved(const Sound &s) {
  File f;
  f.writeMem();
  EXPECT_TRUE(s.save(f));
  return FileBytes(f);
}

Bool Load(Sound &s, const Bytes &bytes) {
  File f;
  f.readMem(bytes.data(), Int(bytes.size()));
  return s.load(f);
}

TEST_F(SoundHandleTest, StopRewindsOnlyASoundThatMoved) {
  start();
  Sound s;
  s.create(u"a.wav").play();
  // Clears the low eight bits, where the change marks sit, and keeps the flags above them. The
  // sound still stands at time 0, so stop() has nothing to rewind and must add no mark.
  s.record()->changes.fetch_and(~0xFFu);
  s.stop();
  EXPECT_EQ(s.record()->changes.load() & 0xFF, 0u);
  s.play().time(1.5f);
  EXPECT_EQ(s.record()->changes.load() & 0xC0, UInt(SOUND_CHANGE_TIME | SOUND_TIME_CHANGING));
  s.record()->changes.fetch_and(~0xFFu);
  s.stop();
  EXPECT_EQ(s.record()->changes.load() & 0xC0, UInt(SOUND_CHANGE_TIME | SOUND_TIME_CHANGING));
  EXPECT_EQ(s.time(), 0);
  EXPECT_FALSE(s.playing());
}

TEST_F(SoundHandleTest, FadeOutOfZeroEndsAtTheNextPass) {
  start();
  Sound s;
  // Looped, so the sound can't stop by reaching its end: what ends it below is the fade.
  s.create(wav("a.wav", 1), true).play();
  pass();
  s.fadeOut(0);
  EXPECT_TRUE(s.playing());
  pass();
  EXPECT_FALSE(s.playing());
  EXPECT_TRUE(s.record()->ended);
  EXPECT_EQ(audio.liveVoices(), 0);
}

// A fade in from silence starts at 0 only when it has time to fade; a short one is at full at once.
TEST_F(SoundHandleTest, FadesInFromWhereTheyStandOrFromSilence) {
  start();
  struct Case {
    Bool fromSilence;
    Flt seconds, fade, speed;
    Bool volumeChanged;
  } cases[] = {
      {false, 2, 0.3f, 0.5f, false},
      {true, 2, 0, 0.5f, false},
      {false, 0.01f, 1, 0, true},
      {true, 0.01f, 1, 0, true},
  };
  // The fade speed is 1 / seconds, so 2 seconds give 0.5. At 0.01 seconds the fade goes straight
  // to 1 with speed 0, and the call itself sets the volume bit.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromSilence << " " << c.seconds);
    Sound s;
    s.create(u"a.wav");
    SoundRecord &r = *s.record();
    r.fade = 0.3f;
    r.changes.fetch_and(~UInt(SOUND_CHANGE_VOLUME));
    if (c.fromSilence) s.fadeInFromSilence(c.seconds);
    else s.fadeIn(c.seconds);
    EXPECT_EQ(r.fade, c.fade);
    EXPECT_EQ(r.fadeSpeed, c.speed);
    EXPECT_EQ((r.changes.load() & SOUND_CHANGE_VOLUME) != 0, c.volumeChanged);
  }
}

TEST_F(SoundHandleTest, NullAndStoppedSystemHandlesDoNothing) {
  Sound s;
  s.create(u"a.wav").play();  // before the system starts
  EXPECT_EQ(s.record(), nullptr);
  EXPECT_FALSE(s.playing());
  start();
  s.create(u"a.wav").play();
  ASSERT_NE(s.record(), nullptr);
  s.create(UID());  // the all-zero id lets the previous sound go
  EXPECT_EQ(s.record(), nullptr);
  EXPECT_EQ(s.length(), 0);
}

TEST_F(SoundHandleTest, CopiesGetTheirOwnRecord) {
  start();
  Sound a, b;
  a.create(u"a.wav", true, 0.5f).play().time(2);
  b = a;
  ASSERT_NE(b.record(), nullptr);
  EXPECT_NE(b.record(), a.record());
  EXPECT_TRUE(b.playing());
  EXPECT_EQ(b.time(), 2);
  EXPECT_EQ(b.record()->volume, 0.5f);
  EXPECT_TRUE(b.record()->loop);
  // Copying a sound that has ended drops the record b held and gives b no new one.
  a.record()->end();
  b = a;
  EXPECT_EQ(b.record(), nullptr);
}

TEST_F(SoundHandleTest, SavedFormRoundTripsAndRejectsDamage) {
  start();
  Sound a;
  a.create(idWav(3, 1), Vec(1, 2, 3), 4, true, 0.25f, 2).play().time(0.5f);
  a.vel(Vec(0, 0, 9)).speed(1.5f).fadeIn(2);
  Bytes saved = Saved(a);
  // present, version, the id's count byte and its 13 bytes up to the last non-zero one, block
  ASSERT_EQ(saved.size(), 1 + 1 + 1 + 13 + 50u);
  Sound b;
  ASSERT_TRUE(Load(b, saved));
  const SoundRecord &r = *b.record();
  EXPECT_EQ(r.name(), String(a.record()->name));
  EXPECT_TRUE(r.is3D && r.loop && r.playing);
  EXPECT_EQ(r.group, 2);
  EXPECT_EQ(r.time.load(), 0.5f);
  EXPECT_EQ(r.volume, 0.25f);
  EXPECT_EQ(r.speed, 1.5f);
  EXPECT_EQ(r.range, 4);
  EXPECT_EQ(r.fadeSpeed, 0.5f);
  EXPECT_EQ(r.pos, Vec(1, 2, 3));
  EXPECT_EQ(r.vel, Vec(0, 0, 9));

  Bytes negative = saved;
  Flt minus = -3;
  // The saved form is 66 bytes, so the 50-byte block starts at 16 and the speed, 10 bytes into it,
  // at 26. That offset isn't a multiple of 4, hence memcpy. The load succeeds and raises -3 to 0.
  std::memcpy(&negative[saved.size() - 50 + 10], &minus, 4);
  ASSERT_TRUE(Load(b, negative));
  EXPECT_EQ(b.record()->speed, 0);

  Bytes version = saved;
  // Byte 1 is the version, 0 in the form written here. A refused load also drops the sound that b
  // held before.
  version[1] = 1;
  EXPECT_FALSE(Load(b, version));
  EXPECT_EQ(b.record(), nullptr);
  Bytes cut(saved.begin(), saved.end() - 10);
  EXPECT_FALSE(Load(b, cut));
  EXPECT_EQ(b.record(), nullptr);
  // A stored id of one zero byte is the zero id, which names no sound, as the writer stores it.
  Bytes zeroId = {1, 0, 1, 0};
  zeroId.insert(zeroId.end(), saved.end() - 50, saved.end());
  EXPECT_TRUE(Load(b, zeroId));
  EXPECT_EQ(b.record(), nullptr);
  EXPECT_EQ(Saved(b), Bytes{0});

  a.record()->end();
  // An ended sound is saved like no sound: the single byte 0, which loads with success and empties
  // the handle.
  EXPECT_EQ(Saved(a), Bytes{0});
  b.create(u"a.wav");
  EXPECT_TRUE(Load(b, {0}));
  EXPECT_EQ(b.record(), nullptr);
}

TEST_F(SoundHandleTest, LoadedNamesStayInTheDataFolder) {
  start();
  struct Case {
    const char16_t *name;
    Bool kept;
  } cases[] = {
      {u"music/song.ogg", true},   {u"song.wav", true},       {u"/etc/passwd", false},
      {u"../save/x.wav", false},   {u"music/../../x", false}, {u"C:/x.wav", false},
      {u"\\\\server\\x", false},   {u"a..b.wav", true},
  };
  // Load returns true for a refused name too; the refusal shows as a missing record. Two dots
  // count only as a whole part of the path: "music/../../x" is refused, "a..b.wav" is kept.
  for (const Case &c : cases) {
    Sound a;
    a.create(String(c.name));
    Bytes saved = Saved(a);
    Sound b;
    EXPECT_TRUE(Load(b, saved)) << String8(String(c.name))();
    EXPECT_EQ(b.record() != nullptr, c.kept) << String8(String(c.name))();
  }
}
}  // namespace
}  // namespace Ko
