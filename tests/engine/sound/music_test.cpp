#include "engine/sound/music.h"

#include "sound_test_util.h"

namespace Ko {
namespace {
class MusicTest : public Test::SoundTest {
 protected:
  void TearDown() override {
    Music.play(nullptr);
    Ko::Test::SoundTest::TearDown();
  }
};

TEST_F(MusicTest, ASongResumesWhereItWasLeftUnlessNearItsEnd) {
  start(false);
  // Three lists of one song each: A, then B, then C, then A again, which by then is in no slot.
  Playlist a, b, c;
  a.add(idWav(1, 200, 100));
  b.add(idWav(2, 200, 100));
  c.add(idWav(3, 200, 100));
  for (Flt left : {60.f, 195.f}) {
    SCOPED_TRACE(left);
    Music.play(&a);
    ASSERT_TRUE(Music.sound[1].playing());
    Music.sound[1].time(left);
    Music.play(&b);
    Music.play(&c);
    Music.play(&a);
    EXPECT_EQ(Music.songIndex[1], a.songs[0]);
    EXPECT_FLOAT_EQ(Music.sound[1].time(), left == 60 ? 60.f : 0.f);
    EXPECT_FLOAT_EQ(MusicSongs[a.songs[0]].resume, left);
  }
}

TEST_F(MusicTest, SwitchingBackResumesTheFadingSong) {
  start(false);
  Playlist a, b;
  a.add(idWav(1, 200, 100));
  b.add(idWav(2, 200, 100));
  Music.play(&a);
  SoundRecord *first = Music.sound[1].record();
  Music.play(&a);  // the same list again changes nothing
  EXPECT_EQ(Music.sound[1].record(), first);
  Music.play(&b);
  EXPECT_EQ(Music.sound[0].record(), first);
  EXPECT_LT(first->fadeSpeed, 0);
  Music.play(&a);
  EXPECT_EQ(Music.sound[1].record(), first);
  EXPECT_GT(first->fadeSpeed, 0);
  EXPECT_LT(Music.sound[0].record()->fadeSpeed, 0);
}

TEST_F(MusicTest, ShuffledTwoSongsNeverRepeat) {
  start(false);
  Playlist list;
  list.add(UID(1, 1, 1, 1)).add(UID(2, 2, 2, 2));
  Music.random.seed(UID(5, 6, 7, 8));
  Music.play(&list);
  Int last = Music.songIndex[1], changes = 0;
  for (Int i = 0; i < 200; ++i) {
    Music.next();
    EXPECT_NE(Music.songIndex[1], last);
    changes += Music.songIndex[1] != last;
    last = Music.songIndex[1];
  }
  EXPECT_EQ(changes, 200);
}

TEST_F(MusicTest, PlaylistKeepsEachSongOnce) {
  start(false);
  Playlist list;
  list.add(UID(1, 1, 1, 1)).add(UID(2, 2, 2, 2)).add(UID(1, 1, 1, 1)).add(UID());
  EXPECT_EQ(list.songs.count(), 2);
  EXPECT_EQ(MusicSongIndex(UID(2, 2, 2, 2)), list.songs[1]);
  EXPECT_EQ(MusicSongIndex(u""), -1);
}

TEST_F(MusicTest, AnEmptiedListGivesBackItsSongsWhileItsSongPlaysOn) {
  start(false);
  Playlist list;
  list.add(idWav(1, 20, 100));
  Music.play(&list);
  SoundRecord *playing = Music.sound[1].record();
  ASSERT_NE(playing, nullptr);
  list.del();
  EXPECT_EQ(list.songs.count(), 0);
  EXPECT_EQ(list.songs.capacity(), 0u);
  EXPECT_EQ(list.current, -1);
  Music.sound[1].time(19);
  pass(0.1);
  EXPECT_EQ(Music.sound[1].record(), playing);  // near its end, and nothing left to choose
  list.add(idWav(2, 20, 100));
  EXPECT_EQ(list.songs.count(), 1);
}

TEST_F(MusicTest, TheNextSongStartsBeforeTheEndAndAGoneListStopsTheChoice) {
  start(false);
  auto *list = new Playlist;
  list->add(idWav(1, 20, 100));
  Music.play(list);
  SoundRecord *first = Music.sound[1].record();
  Music.sound[1].time(17.5f);
  pass(0.1);
  // Less than 3 s left: the song comes again from the start while the old one fades out.
  EXPECT_NE(Music.sound[1].record(), first);
  EXPECT_NEAR(Music.sound[1].time(), 0.1f, 1e-4f);  // from 0, plus this pass
  EXPECT_EQ(Music.sound[0].record(), first);
  delete list;
  EXPECT_EQ(Music.playlist, nullptr);
  SoundRecord *second = Music.sound[1].record();
  Music.sound[1].time(19);
  pass(0.1);
  EXPECT_EQ(Music.sound[1].record(), second);  // no list: nothing new starts
  EXPECT_LT(second->fadeSpeed, 0);
}
}  // namespace
}  // namespace Ko
