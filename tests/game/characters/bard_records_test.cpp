// Bard songs and repertoires: the weighted choice, lyric lines, and the stored records of every
// version, with damaged counts refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/bard_repertoire.h"
#include "game/base/lang_texts.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

using namespace Ko;
using AIRecord::Put;

namespace {
using Ko::Test::Text;

// Registers lyrics in the global language texts under "song." plus the song key, since a song
// without such a text cannot be picked. The key "mute" is deliberately left out.
class BardRecords : public ::testing::Test {
 protected:
  BardRecords() {
    for (const Char *k : {u"song.ballad", u"song.jig", u"song.dirge"}) langTexts.set(k, u"la$la", false);
  }
  ~BardRecords() override {
    // Also removes song.lines, which only the lyrics test sets, so that no text leaks into other
    // tests.
    for (const Char *k : {u"song.ballad", u"song.jig", u"song.dirge", u"song.lines"}) langTexts.map.removeKey(k);
  }
  static BardSong &Add(Memx<BardSong> &songs, const Char *key, Flt weight, Byte locked = 0) {
    BardSong &s = songs.New();
    s.set(key, String(key) + u" title", weight, String(), locked);
    return s;
  }
  ScriptTest::LogCapture log;
};

TEST_F(BardRecords, APickLowersTheChosenRaisesThosePassedAndSkipsSongsWithoutLyrics) {
  Memx<BardSong> songs;
  Add(songs, u"mute", 1);  // no lyrics text
  Add(songs, u"ballad", 0.5f);
  Add(songs, u"jig", 0.5f);
  Add(songs, u"dirge", 0.5f);
  // Weights carry over between rounds, so both limits come into play: a chosen song falls 0.5,
  // 0.2, then stops at 0.05, and the raised ones stop at 1.
  for (int round = 0; round < 200; ++round) {
    std::vector<Flt> before;
    for (Int i = 0; i < songs.count(); ++i) before.push_back(songs[i].weight);
    const Int i = pickBardSong(songs, 0.3f, true);
    // Index 0 is the song without lyrics; its weight of 1 must not get it picked.
    ASSERT_GE(i, 1);
    EXPECT_FLOAT_EQ(songs[i].weight, std::max(0.05f, before[size_t(i)] - 0.3f));
    // Only songs after the chosen one gain 0.1, while those before it keep their weight, as if the
    // list were walked from its end down to the pick.
    for (Int j = i + 1; j < songs.count(); ++j) EXPECT_FLOAT_EQ(songs[j].weight, std::min(1.f, before[size_t(j)] + 0.1f));
    for (Int j = 0; j < i; ++j) EXPECT_FLOAT_EQ(songs[j].weight, before[size_t(j)]);
  }
}

TEST_F(BardRecords, LockedEmptyAndSingleSongLists) {
  Memx<BardSong> none;
  EXPECT_EQ(pickBardSong(none, 0.3f, true), -1);
  Memx<BardSong> locked;
  Add(locked, u"ballad", 1, 1);
  // False as the last argument excludes locked songs, and a pick that finds nothing must leave the
  // weights untouched.
  EXPECT_EQ(pickBardSong(locked, 0.3f, false), -1);
  EXPECT_FLOAT_EQ(locked[0].weight, 1);
  // The weight runs 1, 0.7, 0.4, 0.1, 0.05, 0.05. A lone song is still picked at the lowest
  // weight.
  for (int round = 0; round < 5; ++round) EXPECT_EQ(pickBardSong(locked, 0.3f, true), 0);
  EXPECT_FLOAT_EQ(locked[0].weight, 0.05f);
}

TEST_F(BardRecords, LyricsSplitAtDollarsWithAnEmptyLastLine) {
  const struct {
    const Char *text;
    std::vector<std::string> lines;
  } cases[] = {
      {u"one$two", {"one", "two", ""}},
      {u"one$$two", {"one", "", "two", ""}},
      {u"a\n\nb$c", {"a\nb", "c", ""}},
  };
  for (const auto &c : cases) {
    // The text goes in under "song.lines" because lyricsLines() looks it up by the song's key,
    // "lines". The cases also show that a doubled newline becomes a single one and that an empty
    // line between two dollars is kept.
    langTexts.set(u"song.lines", c.text, false);
    BardSong s;
    s.key = u"lines";
    Memc<String> lines;
    s.lyricsLines(lines);
    std::vector<std::string> got;
    for (Int i = 0; i < lines.count(); ++i) got.push_back(Text(lines[i]));
    EXPECT_EQ(got, c.lines) << Text(c.text);
  }
}

TEST_F(BardRecords, SongRecordsOfEveryVersion) {
  BardSong s;
  s.set(u"jig", u"The Jig", 0.4f, u"fast", 1);
  s.counter = 7;
  File f;
  f.writeMem();
  ASSERT_TRUE(s.save(f));
  // The load below has no pos(0) of its own and relies on this call leaving the file at its start.
  const std::vector<Byte> stored = Ko::Test::RewoundBytes(f);
  BardSong back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.id, s.id);
  // Saving the loaded song again and comparing bytes covers each stored field without naming them.
  File again;
  again.writeMem();
  back.save(again);
  EXPECT_EQ(Ko::Test::RewoundBytes(again), stored);

  // A version 0 record carries no id, so the loaded song must keep the one it was constructed
  // with.
  File zero;
  zero.writeMem();
  Put(zero, Int(0));
  zero.putStr(u"ballad").putStr(u"Ballad").putStr(u"");
  Put(zero, 0.7f);
  Put(zero, Byte(0));
  Put(zero, Int(2));
  zero.putStr(u"bardsong");  // letter case is ignored
  zero.pos(0);
  BardSong old;
  const UID made = old.id;
  ASSERT_TRUE(old.load(zero));
  EXPECT_NE(made, UID());
  EXPECT_EQ(old.id, made);
  EXPECT_EQ(Text(old.title), "Ballad");
  EXPECT_EQ(old.counter, 2);

  // For an unknown version only the tag is read: the right one succeeds and leaves the song empty,
  // a wrong one fails with a warning.
  File other;
  other.writeMem();
  Put(other, Int(5));
  other.putStr(u"BardSong");
  other.pos(0);
  BardSong untouched;
  EXPECT_TRUE(untouched.load(other));
  EXPECT_FALSE(untouched.key.is());
  // Overwrites the same file in place. The new tag is shorter, so bytes of the old one remain
  // behind it, past what the load reads.
  other.pos(0);
  Put(other, Int(5));
  other.putStr(u"Bard");
  other.pos(0);
  EXPECT_FALSE(untouched.load(other));
  EXPECT_NE(log.text().find("Loading failed at data: BardSong"), std::string::npos);
}

// A repertoire record of the given version with two songs and, from version 2, one value.
void WriteRepertoire(File &f, Int version) {
  f.writeMem();
  Put(f, version);
  Put(f, UID(1u, 2u, 3u, 4u));
  Put(f, Byte(1));
  // The song count is written with putUInt, but the value count further down as a plain Int; the
  // two are not interchangeable.
  f.putUInt(2);
  BardSong a, b;
  a.set(u"ballad", u"Ballad", 0.5f, String(), 0);
  b.set(u"jig", u"Jig", 0.9f, String(), 1);
  a.save(f);
  b.save(f);
  // Names the second song as the current one, which the tests check by index 1.
  Put(f, b.id);
  if (version >= 1) {
    Put(f, -10.f);
    Put(f, 3.f);
  }
  if (version >= 2) {
    Put(f, Int(1));
    // The key is stored ahead of the entry, and the entry then stores its own name again.
    f.putStr(u"cheer");
    Flt32 v;
    v.name = u"cheer";
    v.value = 2.5f;
    v.flag = false;
    v.save(f);
  }
  if (version == 3) {
    Put(f, UID(5u, 5u, 5u, 5u));
    Put(f, UID(6u, 6u, 6u, 6u));
  }
  f.putStr(u"Bard");
  f.pos(0);
}

TEST_F(BardRecords, RepertoiresOfEveryVersionReadTheirFields) {
  for (Int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    File f;
    WriteRepertoire(f, version);
    BardRepertoire r;
    ASSERT_TRUE(r.load(f));
    // Ending exactly at the file's end shows that no field of this version was skipped.
    EXPECT_EQ(f.pos(), f.size());
    ASSERT_EQ(r.songs.count(), 2);
    EXPECT_EQ(Text(r.songs[1].key), "jig");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.currentSong.id, r.songs[1].id);
    EXPECT_EQ(r.currentSong.get(), nullptr);  // only the id is read
    // Version 0 has no such field, so the default of -40 remains.
    EXPECT_FLOAT_EQ(r.valueLow, version >= 1 ? -10.f : -40.f);
    EXPECT_EQ(r.values.count(), version >= 2 ? 1 : 0);
    EXPECT_EQ(r.extraB, version == 3 ? UID(6u, 6u, 6u, 6u) : UID());
  }
}

TEST_F(BardRecords, AVersionOneRecordLeavesAContentFilledRepertoire) {
  // Unlike the empty object in the test above, this one has an id and a song before loading. The
  // same version 1 record then reports success but replaces nothing, so valueLow stays -40 and
  // does not become -10.
  BardRepertoire r;
  r.repertoireId = UID(9u, 9u, 9u, 9u);
  Add(r.songs, u"dirge", 1);
  File f;
  WriteRepertoire(f, 1);
  ASSERT_TRUE(r.load(f));
  ASSERT_EQ(r.songs.count(), 1);
  EXPECT_EQ(Text(r.songs[0].key), "dirge");
  EXPECT_EQ(r.repertoireId, UID(9u, 9u, 9u, 9u));
  EXPECT_FLOAT_EQ(r.valueLow, -40);
}

TEST_F(BardRecords, VersionThreeRoundTripsValuesWithTheirFlags) {
  File f;
  WriteRepertoire(f, 3);
  const std::vector<Byte> stored = Ko::Test::RewoundBytes(f);
  BardRepertoire r;
  ASSERT_TRUE(r.load(f));
  const Flt32 *cheer = r.values.find(u"cheer");
  ASSERT_NE(cheer, nullptr);
  EXPECT_FLOAT_EQ(cheer->value, 2.5f);
  EXPECT_FALSE(cheer->flag);
  // The current song's id is written back only once the reference is made again.
  r.currentSong.set(r.songs[1]);
  File back;
  back.writeMem();
  ASSERT_TRUE(r.save(back));
  EXPECT_EQ(Ko::Test::RewoundBytes(back), stored);
}

TEST_F(BardRecords, ChoosingASongKeepsTheStoredWeights) {
  BardRepertoire r;
  Add(r.songs, u"ballad", 0.5f).counter = 4;
  Add(r.songs, u"jig", 0.5f).counter = 4;
  r.chooseSong();
  BardSong *chosen = r.currentSong.get();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->counter, 0);
  // pickBardSong() changes the weights of the list it is given, so this checks that chooseSong()
  // leaves the repertoire's own weights as stored.
  for (Int i = 0; i < r.songs.count(); ++i) EXPECT_FLOAT_EQ(r.songs[i].weight, 0.5f);

  BardRepertoire mute;
  Add(mute.songs, u"mute", 1);
  mute.chooseSong();
  EXPECT_EQ(mute.currentSong.get(), nullptr);
}

TEST_F(BardRecords, DamagedRepertoiresFailAndEmptyTheirLists) {
  File full;
  WriteRepertoire(full, 3);
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(full);
  // Tries each length from 0 to one byte short of the full record, with a fresh repertoire each
  // time, so a missing end is noticed in whichever field it falls.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    File f(bytes.data(), Int(cut));
    BardRepertoire r;
    EXPECT_FALSE(r.load(f)) << cut;
  }

  // Huge song and value counts fail before anything is allocated.
  File songs;
  songs.writeMem();
  Put(songs, Int(3));
  Put(songs, UID());
  Put(songs, Byte(0));
  songs.putUInt(0x7FFFFFFFu);
  songs.pos(0);
  BardRepertoire r;
  // A song is put in beforehand so that the zero count below shows the failed load emptying the
  // list.
  Add(r.songs, u"ballad", 1);
  EXPECT_FALSE(r.load(songs));
  EXPECT_EQ(r.songs.count(), 0);

  File values;
  values.writeMem();
  // The file ends after one key, so the count promises far more entries than there are bytes.
  Put(values, Int(0x7FFFFFFF));
  values.putStr(u"cheer");
  values.pos(0);
  Map<String, Flt32> map;
  map.getOrCreate(u"old");
  EXPECT_FALSE(BardRepertoire::loadValues(map, values));
  EXPECT_EQ(map.count(), 0);
}
}  // namespace
