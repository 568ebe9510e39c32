/*
 * Checks what sound records store and mark, and when they leave the global SoundList. SoundPlay
 * makes a record that no handle holds and that goes at a pass after its end, while a Sound handle
 * keeps its record. Last and Low read the newest record and its change marks right after a call.
 * The time speed, the volumes and the MP3 hook are global, so the tests that change them put them
 * back. The last test races two threads to open one record's stream.
 */
#include "engine/sound/sound_record.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "sound_test_util.h"

namespace Ko {
namespace {
using SoundRecordTest = Test::SoundTest;

// The list must not be empty. EndingSetsTheDeleteBitOnlyForFireAndForget keeps the reference while
// another record is added, so it counts on records staying in place as the list grows.
SoundRecord &Last() { return SoundList[SoundList.count() - 1]; }
UInt Low(const SoundRecord &r) { return r.changes.load() & 0xFF; }

TEST_F(SoundRecordTest, FireAndForgetStoresOnlyWhatDiffersFromTheDefaults) {
  start();
  struct Case {
    Flt volume, speed;
    Byte group;
    UInt bits;
    Flt stored_volume;
    Byte stored_group;
  } cases[] = {
      {1, 1, 0, 0, 1, 0},
      {2, 1, 0, 0, 1, 0},
      {0.5f, 1, 2, SOUND_CHANGE_VOLUME, 0.5f, 2},
      {1, 3, 7, SOUND_CHANGE_SPEED, 1, 4},
      {-1, -2, 1, SOUND_CHANGE_VOLUME | SOUND_CHANGE_SPEED, 0, 1},
  };
  // Values are limited before they are compared with the defaults: volume 2 becomes 1 and sets no
  // bit, while -1 becomes 0 and does. A speed of 3 is marked, and group 7 is stored as 4.
  for (const Case &c : cases) {
    SoundPlay(u"x.wav", c.volume, c.group, c.speed);
    const SoundRecord &r = Last();
    EXPECT_EQ(Low(r), c.bits) << c.volume << " " << c.speed;
    EXPECT_EQ(r.changes.load() & ~0xFFu, UInt(SOUND_DELETE_WHEN_ENDED));
    EXPECT_EQ(r.volume, c.stored_volume);
    EXPECT_EQ(r.group, c.stored_group);
    EXPECT_TRUE(r.playing);
  }
  // A position of zero and a range of 1 equal the defaults, so a 3D sound can start without marks
  // too.
  SoundPlay(u"x.wav", Vec(0, 0, 0), 1);
  EXPECT_EQ(Low(Last()), 0u);
  SoundPlay(u"x.wav", Vec(1, 0, 0), 3);
  EXPECT_EQ(Low(Last()), UInt(SOUND_CHANGE_POS | SOUND_CHANGE_RANGE));
  EXPECT_TRUE(Last().is3D);
  Int n = SoundList.count();
  SoundPlay(UID());
  EXPECT_EQ(SoundList.count(), n);
}

TEST_F(SoundRecordTest, WithoutDeviceOnlyHandlesMakeRecords) {
  start(false);
  SoundPlay(u"x.wav");
  EXPECT_EQ(SoundList.count(), 0);
  Sound s;
  s.create(u"x.wav");
  EXPECT_EQ(SoundList.count(), 1);
}

TEST_F(SoundRecordTest, GameSpeedFollowsOnlyItsGroups) {
  start();
  Sound fx, ui, game;
  fx.create(u"a.wav", false, 1, SOUND_GROUP_FX);
  ui.create(u"a.wav", false, 1, 7);
  game.create(u"a.wav", false, 1, SOUND_GROUP_GAME);
  Time.setSpeed(3);
  SoundGameSpeedChanged();
  // The speed mark goes to the ui record as well, although its group ignores the game speed;
  // groupSpeed() is what tells the groups apart.
  for (Sound *s : {&fx, &ui, &game}) EXPECT_TRUE(s->record()->changes.load() & SOUND_CHANGE_SPEED);
  EXPECT_FLOAT_EQ(fx.record()->groupSpeed(), 3);
  EXPECT_FLOAT_EQ(ui.record()->groupSpeed(), 1);
  EXPECT_FLOAT_EQ(game.record()->groupSpeed(), 3);
  Time.setSpeed(1);
}

TEST_F(SoundRecordTest, AVolumeSettingMarksEveryRecordOnlyWhenItChanges) {
  start();
  Sound s[3];
  for (Sound &h : s) h.create(u"a.wav");
  auto clear = [&] {
    for (Sound &h : s) h.record()->changes.fetch_and(~0xFFu);
  };
  clear();
  SoundVolume.music(0.5f);
  for (Sound &h : s) EXPECT_EQ(Low(*h.record()), UInt(SOUND_CHANGE_VOLUME));
  clear();
  // Setting the value it already has must leave the records unmarked. Below, 7 is limited to 1.
  SoundVolume.music(0.5f);
  for (Sound &h : s) EXPECT_EQ(Low(*h.record()), 0u);
  SoundVolume.global(7);
  EXPECT_EQ(SoundVolume.global(), 1);
  SoundVolume.music(1);
}

TEST_F(SoundRecordTest, EndingSetsTheDeleteBitOnlyForFireAndForget) {
  start();
  SoundPlay(u"a.wav");
  SoundRecord &ff = Last();
  Sound h;
  h.create(u"a.wav");
  // Ending a handle's record must not set the delete bit, as the handle still refers to it. The
  // pass below therefore removes one record of the two.
  ff.end();
  h.record()->end();
  EXPECT_TRUE(ff.changes.load() & SOUND_DELETE);
  EXPECT_FALSE(h.record()->changes.load() & SOUND_DELETE);
  EXPECT_TRUE(h.record()->ended);
  pass();
  EXPECT_EQ(SoundList.count(), 1);  // the fire-and-forget record is gone
}

// A reader behind the MP3 hook that counts its objects; opening it takes a while, so two
// threads asking at once both open one.
struct CountedReader : SoundReader {
  static inline std::atomic<Int> alive{0}, opened{0};
  CountedReader() { ++alive; }
  ~CountedReader() override { --alive; }
  Int read(void *, Int) override { return 0; }
  Bool seek(Long) override { return true; }
  void relink(File &f) override { file = &f; }
  File *file = nullptr;

  // Does what the stream expects of a hook: sets the decoder, the kind and the format. 16000 bytes
  // at 8000 Hz with 2-byte blocks make one second, the length checked later.
  static Bool Open(SoundStream &s, Long) {
    ++opened;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    auto *r = new CountedReader;
    r->file = &s.file_;
    s.decoder_ = r;
    s.kind_ = SOUND_STREAM_MP3;
    s.info_.frequency = 8000, s.info_.channels = 1, s.info_.bytesPerSample = 2, s.info_.block = 2;
    s.info_.size = 16000;
    return true;
  }
};

TEST_F(SoundRecordTest, TwoThreadsOpeningOneStreamKeepOne) {
  start();
  CountedReader::opened = 0;
  SoundOpenMp3 = CountedReader::Open;
  Sound s;
  s.create(file("a.mp3", {0xFF, 0xFB, 0x90, 0x00}));
  SoundRecord &r = *s.record();
  std::atomic<Int> ready{0};
  auto open = [&] {
    // Each thread waits here until both have arrived, so they enter stream() together. With the
    // sleep in Open, neither finds a stream already opened by the other.
    ++ready;
    while (ready < 2) {
    }
    r.stream();
  };
  std::thread a(open), b(open);
  a.join();
  b.join();
  SoundOpenMp3 = SoundOpenMp3File;
  // Both threads opened a reader, and the one that wasn't kept has been destroyed by now.
  EXPECT_EQ(CountedReader::opened, 2);
  EXPECT_EQ(CountedReader::alive, 1);
  EXPECT_EQ(r.stream().kind(), SOUND_STREAM_MP3);
  // The kept reader reads the record's own file, not the discarded one's.
  EXPECT_EQ(static_cast<CountedReader *>(r.stream().decoder_)->file, &r.stream().file_);
  EXPECT_FLOAT_EQ(s.length(), 1);
  // Closing the handle and running a pass must free the kept reader along with its record.
  s.close();
  pass();
  EXPECT_EQ(CountedReader::alive, 0);
}
}  // namespace
}  // namespace Ko
