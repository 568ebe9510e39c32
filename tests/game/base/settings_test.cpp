/*
 * Checks how the settings file is read, applied and written, and what happens when it is damaged
 * or missing. Values pass from the file into userSettings, from there through the option table
 * (gameOptions) to the display, the sound volumes and the mouse, and back into the file on
 * writing. All of this is global state, so tests that run several cases call ResetFrame between
 * them. The last tests apply presets, shadow and light levels and languages directly, without a
 * settings file.
 */
#include "game/base/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/text_data.h"
#include "engine/platform/os/system_linux.h"
#include "../frame/frame_test_support.h"
#include "tools/lib/pak_writer.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using FrameTest::ReadFile;
using FrameTest::WriteFile;

using Ko::Test::Text;

// Every value of a written settings file as "key" or "group/key" = value, in file order.
std::vector<std::pair<std::string, std::string>> Values(const String &file) {
  TextData data;
  EXPECT_TRUE(data.load(file));
  std::vector<std::pair<std::string, std::string>> out;
  for (const TextNode &n : data.nodes) {
    // A node without children is a plain key. For a group only its children are listed, one level
    // down, such as "GUI/Scale".
    if (n.nodes.count() == 0) out.emplace_back(Text(n.name), Text(n.value));
    for (const TextNode &c : n.nodes) out.emplace_back(Text(n.name) + "/" + Text(c.name), Text(c.value));
  }
  return out;
}
std::string Value(const String &file, const std::string &key) {
  for (auto &[k, v] : Values(file))
    if (k == key) return v;
  return "<absent>";
}

// Both reading and writing use the one path from file(), so writing after read replaces the text
// the test supplied.
class Settings : public FrameTest::FrameFolder {
 protected:
  String file() const { return folder.name("Settings.txt"); }
  void read(const std::string &text) {
    WriteFile(path("Settings.txt"), text);
    readSettings(file());
  }
};

// Each file holds one key; the written file then differs from a fresh start's in that key alone.
TEST_F(Settings, OneKeyChangesItsOwnValueAndNothingElse) {
  // Written before any case is read, so it holds the start values that every other key is compared
  // with.
  writeSettings(folder.name("fresh.txt"));
  const auto fresh = Values(folder.name("fresh.txt"));
  struct Case {
    std::string text, key, written;
    // Runs after the reading and before the writing, so it sees the values in memory.
    std::function<void()> check;
  };
  // Numbers out of range are brought to the nearest limit, and the corrected value is what gets
  // written: a volume of 1.7 becomes 1.000, one of -0.2 becomes 0.000, a grass range of -5 becomes
  // 0.000. A mouse speed of 100 stands for a factor of 0.5.
  const Case cases[] = {
      {"Shadow=5", "Shadow", "5",
       [] {
         // Shadow level 5 sets the mode, the 4096 map and all three flags. Level 4 gives a map of
         // 2048, as the layout test below shows.
         EXPECT_EQ(gameOptions.shadowMode.value, 1);
         EXPECT_EQ(gameOptions.shadowMapSize.value, 4096);
         EXPECT_EQ(gameOptions.shadowDetail.value, 1);
         EXPECT_TRUE(gameOptions.shadowFlagA.value && gameOptions.shadowFlagB.value && gameOptions.shadowFlagC.value);
       }},
      {"Language=Polish", "Language", "Polish",
       [] {
         EXPECT_EQ(userSettings.languageId, 1);
         EXPECT_EQ(ProgramServices.language, 21);  // the fatal messages turn Polish
       }},
      {"Language=french", "Language", "french",
       [] {
         // A name that is not known counts as language 0, yet the file gets it back as it was
         // typed.
         EXPECT_EQ(userSettings.languageId, 0);
         EXPECT_EQ(ProgramServices.language, 9);
       }},
      {"Language=GERMAN", "Language", "GERMAN", [] { EXPECT_EQ(userSettings.languageId, 2); }},
      {"`Mouse Speed`=100", "Mouse Speed", "100.000", [] { EXPECT_FLOAT_EQ(Mouse.speedFactor, 0.5f); }},
      {"`Sound Volume`={Global=1.7}", "Sound Volume/Global", "1.000",
       [] { EXPECT_FLOAT_EQ(SoundVolume.global(), 1.0f); }},
      {"`Sound Volume`={Music=-0.2}", "Sound Volume/Music", "0.000",
       [] { EXPECT_FLOAT_EQ(SoundVolume.group(SOUND_GROUP_MUSIC), 0.0f); }},
      {"`Grass Range`=-5", "Grass Range", "0.000", [] { EXPECT_FLOAT_EQ(gameOptions.grassRange.value, 0.0f); }},
      {"ViewRange=222.5", "ViewRange", "222.500", [] { EXPECT_FLOAT_EQ(gameOptions.viewRange.value, 222.5f); }},
      // Read as an integer, so the word is no true value, unlike the flags'.
      {"`Voice Notifications`=true", "Voice Notifications", "0", [] {}},
      {"Censorship=TRUE", "Censorship", "1", [] {}},
      {"Virgin=0", "Virgin", "0", [] {}},
      // A value that is no number reads as 0.
      {"Lights=many", "Lights", "0", [] { EXPECT_EQ(gameOptions.maxLights.value, 4); }},
      {"Fullscreen=0", "Fullscreen", "0", [] { EXPECT_FALSE(DisplayServices.fullScreenWanted); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Without this the values of the previous case would still be in force and turn up as extra
    // differences.
    FrameTest::ResetFrame();
    read(c.text);
    EXPECT_TRUE(userSettings.settingsLoaded);
    c.check();
    writeSettings(file());
    const auto written = Values(file());
    // The sizes must agree before the two lists are walked by the same index. Comparing the keys
    // as well catches a changed order.
    ASSERT_EQ(written.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(written[i].first, fresh[i].first);
      if (written[i].first == c.key) EXPECT_EQ(written[i].second, c.written);
      else EXPECT_EQ(written[i].second, fresh[i].second) << written[i].first;
    }
  }
}

TEST_F(Settings, TheDisplayModeKeepsWhatTheFileLeavesOut) {
  // Gives the display a mode first, so that a missing key has something to keep: with Width=800
  // alone, 1920 x 1080 becomes 800 x 1080.
  DisplayServices.mode(1920, 1080, true);
  read("Width=800");
  EXPECT_EQ(DisplayServices.resolution, VecI2(800, 1080));
  EXPECT_TRUE(DisplayServices.fullScreenWanted);
  // A negative height is ignored and 1080 stays, but the rest of the same file still counts.
  read("Height=-3 Fullscreen=0");
  EXPECT_EQ(DisplayServices.resolution, VecI2(800, 1080));
  EXPECT_FALSE(DisplayServices.fullScreenWanted);
}

TEST_F(Settings, AWrittenFileHasTheLayoutAndReadsBackTheSame) {
  UserSettings &s = userSettings;
  // The values are set by different routes, some in userSettings, some through the options and
  // some on the display and the mouse, because writing gathers them from all of these places.
  DisplayServices.mode(1280, 720, false);
  s.shadowQuality = 4;
  s.antialiasQuality = 2;
  s.textureQuality = 3;
  s.lightsQuality = 1;
  s.outlineEnabled = false;
  s.snapToGrid = false;
  s.vedadeSkin = false;
  s.viewRange = 123.25f;
  s.firstRun = false;
  s.verticalSync = false;
  setLanguageName(u"polish");
  gameOptions.volumeSounds.apply(0.25f);
  gameOptions.guiScale.apply(1.5f);
  gameOptions.grassRange.apply(80);
  Mouse.speed(40);
  writeSettings(file());

  std::string bytes = ReadFile(path("Settings.txt"));
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> keys;
  for (auto &[k, v] : Values(file())) keys.push_back(k);
  const std::vector<std::string> order = {
      "Width", "Height", "Fullscreen", "Shadow", "Antialiasing", "Textures", "Lights", "Outline",
      "Voice Notifications", "Snap To Grid", "Censorship", "Vedade", "Sound Volume/Global", "Sound Volume/Sounds",
      "Sound Volume/Music", "Sound Volume/Ambient", "GUI/Scale", "GUI/Gamma", "Mouse Speed", "Grass Range",
      "ViewRange", "Language", "Virgin", "Vsync"};
  // The whole list is compared, so a key that is added, lost or moved fails here.
  EXPECT_EQ(keys, order);
  EXPECT_EQ(Value(file(), "Sound Volume/Sounds"), "0.250");
  EXPECT_EQ(Value(file(), "ViewRange"), "123.250");

  // Without the reset the checks below would simply find the values set above. s refers to the
  // global settings, so it shows what has been read back.
  FrameTest::ResetFrame();
  readSettings(file());
  EXPECT_EQ(DisplayServices.resolution, VecI2(1280, 720));
  EXPECT_FALSE(DisplayServices.fullScreenWanted);
  EXPECT_EQ(s.shadowQuality, 4);
  EXPECT_EQ(s.antialiasQuality, 2);
  EXPECT_EQ(s.textureQuality, 3);
  EXPECT_EQ(s.lightsQuality, 1);
  EXPECT_FALSE(s.outlineEnabled || s.snapToGrid || s.vedadeSkin || s.firstRun || s.verticalSync);
  EXPECT_FLOAT_EQ(s.viewRange, 123.25f);
  EXPECT_EQ(s.languageId, 1);
  EXPECT_FLOAT_EQ(SoundVolume.group(SOUND_GROUP_FX), 0.25f);
  EXPECT_FLOAT_EQ(gameOptions.guiScale.value, 1.5f);
  EXPECT_FLOAT_EQ(Mouse.speed(), 40);
  // Reading applies the quality levels: shadows 4, render scale 1.5, lights 8, outline off.
  EXPECT_EQ(gameOptions.shadowMapSize.value, 2048);
  EXPECT_FLOAT_EQ(gameOptions.density.value, 1.5f);
  EXPECT_EQ(gameOptions.maxLights.value, 8);
  EXPECT_EQ(gameOptions.edgeSoften.value, 0);
  EXPECT_EQ(gameOptions.textureReduction.value, 0);
}

TEST_F(Settings, ADamagedFileGivesTheStartValuesAndIsKeptAsideAtOnce) {
  // The first line alone would be valid; the fault is in the second. One fault discards the whole
  // file.
  const std::string damaged = "Shadow=5\nViewRange={unclosed";
  read(damaged);
  EXPECT_FALSE(userSettings.settingsLoaded);
  EXPECT_EQ(userSettings.shadowQuality, 0);  // what came before the fault is not used
  EXPECT_EQ(gameOptions.shadowMapSize.value, 1024);
  std::string text = log();
  // One fault gives exactly one line in the log, and that line names the file kept aside.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("Settings.txt.bad"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(path("Settings.txt.bad")), damaged);
  // The file has been moved, not copied, so the settings written later cannot overwrite what the
  // player had in it.
  EXPECT_FALSE(std::filesystem::exists(path("Settings.txt")));

  userSettings.shadowQuality = 2;
  writeSettings(file());
  // With the damaged file already moved, a write creates a new one and must leave the kept copy
  // alone.
  EXPECT_EQ(ReadFile(path("Settings.txt.bad")), damaged);
  EXPECT_EQ(Value(file(), "Shadow"), "2");

  // A file that cannot be moved when it is read goes aside before the next write.
  const std::string other = "Lights={";
  FrameTest::ResetFrame();
  // Makes the next replacing of a file fail, which is the move that read would do. The damaged
  // file therefore stays in place and the older kept copy is still there.
  FailNextFileOp(FILE_FAULT_REPLACE);
  read(other);
  EXPECT_EQ(ReadFile(path("Settings.txt")), other);
  EXPECT_EQ(ReadFile(path("Settings.txt.bad")), damaged);
  // The write now makes up for the failed move before it puts the new file there. The newer
  // damaged text replaces the older kept copy, and Lights is written with its start value.
  writeSettings(file());
  EXPECT_EQ(ReadFile(path("Settings.txt.bad")), other);
  EXPECT_EQ(Value(file(), "Lights"), "0");
}

// Reading applies the quality levels to the display's own fields, and writing reads them back
// from there.
TEST_F(Settings, TheQualityOptionsReachTheDisplay) {
  // The checks below look at D, the display itself, and not at gameOptions, to show that the
  // options really pass their values on.
  read("Shadow=5 Antialiasing=2 Textures=0 Lights=1 Outline=1 `Grass Range`=80 GUI={Scale=1.25 Gamma=0.5} "
       "ViewRange=222.5");
  ASSERT_TRUE(userSettings.settingsLoaded);
  EXPECT_EQ(D.shadowMode, 1);
  EXPECT_EQ(D.shadowMapSize, 4096);
  EXPECT_EQ(D.shadowSoft, 1);
  EXPECT_TRUE(D.shadowJitter && D.shadowExtraA && D.shadowExtraB);
  // The display keeps the density packed in a byte, so the expected 1.5 for antialiasing level 2
  // goes through the same conversion.
  EXPECT_EQ(D.density, Display::DensityByte(1.5f));
  EXPECT_EQ(D.bumpMode, 0);
  EXPECT_EQ(D.textureMinLod, 1);
  EXPECT_EQ(D.maxLights, 8);
  EXPECT_EQ(D.edgeSoften, 2);
  EXPECT_FLOAT_EQ(D.grassRange, 80);
  EXPECT_FLOAT_EQ(D.guiScale, 1.25f);
  EXPECT_FLOAT_EQ(D.gamma, 0.5f);
  EXPECT_FLOAT_EQ(D.viewAsked.range, 222.5f);

  // Read without a reset, so whatever this file leaves out remains from the first one, including
  // the GUI scale of 1.25 that the loop below relies on.
  read("Shadow=0 Outline=0");
  EXPECT_EQ(D.shadowMode, 0);
  EXPECT_EQ(D.edgeSoften, 0);

  // A GUI scale that would fold the screen to a point is not used.
  for (const char *scale : {"0", "-2"}) {
    read(std::string("GUI={Scale=") + scale + "}");
    EXPECT_FLOAT_EQ(D.guiScale, 1.25f) << scale;
  }

  // Changes the display directly and leaves the settings alone. Writing must still find the new
  // values, since it asks the display for them.
  D.setGuiScale(2);
  D.setGrassRange(30);
  writeSettings(file());
  EXPECT_EQ(Value(file(), "GUI/Scale"), "2.000");
  EXPECT_EQ(Value(file(), "Grass Range"), "30.000");
}

TEST_F(Settings, AMissingFileIsNoError) {
  // As with a damaged file settingsLoaded stays false, but a first start is nothing to report: no
  // line is logged, and the write sets no file aside.
  readSettings(file());
  EXPECT_FALSE(userSettings.settingsLoaded);
  EXPECT_EQ(log(), "");
  writeSettings(file());
  EXPECT_FALSE(std::filesystem::exists(path("Settings.txt.bad")));
}

TEST_F(Settings, PresetsSetTheLevelsAndTheViewRange) {
  const struct {
    Int preset, mapSize;
    Flt density;
    Byte textures, lights;
    Flt viewRange;
  } cases[] = {
      {0, 256, 1.0f, 0, 4, 90}, {1, 512, 1.0f, 1, 8, 130}, {2, 1024, 1.0f, 2, 12, 150}, {3, 2048, 1.25f, 3, 20, 300}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.preset);
    FrameTest::ResetFrame();
    // Cleared so that the 1 expected below can only come from the preset.
    gameOptions.shadowMode.value = 0;
    applyPreset(c.preset);
    EXPECT_EQ(gameOptions.shadowMode.value, 1);
    EXPECT_EQ(gameOptions.shadowMapSize.value, c.mapSize);
    EXPECT_FLOAT_EQ(gameOptions.density.value, c.density);
    EXPECT_EQ(gameOptions.textureQuality.value, c.textures);
    EXPECT_EQ(gameOptions.maxLights.value, c.lights);
    // The range is kept twice, as the user's setting and as the option the display uses; a preset
    // must change both.
    EXPECT_FLOAT_EQ(userSettings.viewRange, c.viewRange);
    EXPECT_FLOAT_EQ(gameOptions.viewRange.value, c.viewRange);
  }
  // Another preset gives the display the current range again and changes no level.
  userSettings.viewRange = 600;
  // Only 0 to 3 are presets. For 7 no level changes, so the shadow quality is still the 4 that
  // preset 3 set in the last round, and only the range of 600 is passed on.
  applyPreset(7);
  EXPECT_FLOAT_EQ(gameOptions.viewRange.value, 600);
  EXPECT_EQ(userSettings.shadowQuality, 4);
}

TEST_F(Settings, TheHighestShadowSwitchesStayOnAndTheLightLimitIsOnlyWrittenWhenItChanges) {
  userSettings.shadowQuality = 5;
  applyShadows();
  // Going from level 5 down to 0 clears the mode and flag A. Flags B and C keep what level 5 gave
  // them, and so does the map size.
  userSettings.shadowQuality = 0;
  applyShadows();
  EXPECT_EQ(gameOptions.shadowMode.value, 0);
  EXPECT_EQ(gameOptions.shadowMapSize.value, 4096);  // level 0 leaves the size
  EXPECT_FALSE(gameOptions.shadowFlagA.value);
  EXPECT_TRUE(gameOptions.shadowFlagB.value && gameOptions.shadowFlagC.value);

  static int writes = 0;
  // A static lets the lambda count without a capture. It is set again here because its initializer
  // runs only once, even if the test is repeated in one process.
  writes = 0;
  // Replaces the option's setter with one that counts. It still stores the value in D, so that the
  // new limit can be seen when the level is applied again.
  gameOptions.maxLights.set = [](Byte v) {
    D.maxLights = v;
    ++writes;
  };
  userSettings.lightsQuality = 2;
  applyLights();
  // The limit is already 12, so the setter is not called a second time. Level 9 below calls
  // nothing either, which leaves one write in all.
  applyLights();
  userSettings.lightsQuality = 9;  // outside the table
  applyLights();
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(gameOptions.maxLights.value, 12);
}

TEST_F(Settings, ALanguageLoadsItsOwnTextFileAndReTextsTheWindows) {
  using Tool::PakEntry;
  // A language file is found in the pak by its id, so the entry's name is the id in text form.
  auto file = [](const UID &id, const char *text) { return PakEntry::File(id.toText()(), text); };
  ASSERT_TRUE(Tool::WritePakFile(path("texts.pak").string(),
                                 {file(AssetIds::Language::English, "gui={x=Hello}"),
                                  file(AssetIds::Language::German, "gui={x=Hallo y=Tag}")}));
  ASSERT_TRUE(Paks.addFile(folder.name("texts.pak")));
  static int retexts = 0;
  retexts = 0;
  // Stands in for the windows and counts how often they are asked to take their texts again.
  frameHooks.setTexts = [] { ++retexts; };

  applyLanguage(2);
  EXPECT_EQ(userSettings.languageName, u"german");
  EXPECT_EQ(langTexts.get(u"gui.x", true), u"Hallo");
  applyLanguage(1);  // no Polish file: the texts stay
  EXPECT_EQ(userSettings.languageId, 1);
  EXPECT_EQ(langTexts.get(u"gui.x", true), u"Hallo");
  applyLanguage(0);
  // Language 0 has an empty name, unlike the others.
  EXPECT_EQ(userSettings.languageName, u"");
  EXPECT_EQ(langTexts.get(u"gui.x", true), u"Hello");
  EXPECT_EQ(langTexts.get(u"gui.y", true), u"Tag");  // loading replaces keys, never empties the map
  applyLanguage(5);  // only the windows again
  EXPECT_EQ(userSettings.languageId, 0);
  // One for each of the four calls, including the one without a text file and the one with an
  // unknown number.
  EXPECT_EQ(retexts, 4);
}
}  // namespace
