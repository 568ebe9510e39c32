/*
 * Builds GOBJ files in memory from lists of items, loads them into object sets and checks the
 * outcome: names, parents, tabs, visibility and the refusal of damaged data. A test describes its
 * objects as items, has them written as bytes of a chosen format version, reads them back through
 * a File and then queries the set. Top-level objects join the desktop only when a test hands the
 * set over. Some tests change globals that the inherited fixture does not reset (data folder, log
 * file name, language, missing-name hook), so each of them must put back what it changed.
 */
#include "engine/gui/gui_objs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/controls/button.h"
#include "engine/io/filesystem.h"
#include "engine/io/file.h"
#include "tools/writers/gobj_writer.h"
#include "gui_fixtures.h"
#include "support/temp_folder.h"

namespace Ko::Test {
using namespace Tool;
namespace {
class GuiObjectFiles : public GuiFrames {
 protected:
  // The tests query the set after the bytes and this File are gone, so nothing in a loaded set may
  // point into either. The name "Gui" is what the damaged-file test looks for in the log message.
  Bool load(GuiObjs &objs, const Bytes &bytes) {
    File f(bytes.data(), Int(bytes.size()));
    return objs.load(f, u"Gui");
  }
  // Checks the entries, the names and every container, because a failed load must not leave
  // objects that only one of them still knows. The loop starts at 1, as kind 0 has no container.
  static void ExpectEmpty(const GuiObjs &objs) {
    EXPECT_EQ(objs.entries.count(), 0);
    EXPECT_EQ(objs.names.count(), 0);
    for (Byte k = 1; k <= GuiObjs::Kinds; ++k) EXPECT_EQ(objs.container(k)->count(), 0) << int(k);
  }
};

// A window with a title text and two buttons of the same name, an image beside it.
std::vector<GobjItem> WindowSet() {
  std::vector<GobjItem> items(5);
  items[0].kind = GO_WINDOW;
  items[0].name = u"window";
  items[1].kind = GO_BUTTON;
  items[1].name = u"close";
  items[1].parentKind = GO_WINDOW;
  items[2].kind = GO_TEXT;
  items[2].name = u"close";
  items[2].parentKind = GO_WINDOW;
  // The byte 0xFC has to come back as U+00FC from version 0. The damaged-file test patches the
  // tooltip offset of this item by its position, index 2, so moving it means changing that test
  // too.
  items[2].tooltip = "Titel \xfc";
  items[3].kind = GO_BUTTON;
  items[3].name = u"close";
  items[3].parentKind = GO_WINDOW;
  // The differing left edge, 0.5, lets a test tell this button from the earlier one of the same
  // name.
  items[3].header.rect = Rect(0.5f, -0.2f, 0.7f, 0);
  items[4].kind = GO_IMAGE;
  items[4].name = u"picture";
  return items;
}

TEST_F(GuiObjectFiles, NamesFindTheLaterObjectOfTheirKindInEveryVersion) {
  for (Int version = 0; version <= 3; ++version) {
    GuiObjs objs;
    ASSERT_TRUE(load(objs, GobjBytes(version, WindowSet()))) << version;
    ASSERT_EQ(objs.entries.count(), 5);
    Window &w = objs.get<Window>(u"window", GO_WINDOW);
    Button &close = objs.get<Button>(u"close", GO_BUTTON);
    // The container keeps the file's order, so index 1 is the second "close" button, and a lookup
    // by name must give that one rather than the first.
    EXPECT_EQ(&close, objs.container(GO_BUTTON)->operator[](1)) << version;
    EXPECT_EQ(close.rect_.min.x, 0.5f);
    // Matching ignores case and a trailing slash, but the kind must agree as well: the same name
    // gives the text or the button depending on the kind asked for.
    EXPECT_EQ(objs.find(u"CLOSE", GO_BUTTON), &close) << version;
    EXPECT_EQ(objs.find(u"close/", GO_BUTTON), &close) << version;
    EXPECT_EQ(objs.find(u"close", GO_TEXT)->kind, GO_TEXT) << version;
    EXPECT_EQ(objs.find(u"close", GO_CHECKBOX), nullptr) << version;
    EXPECT_EQ(objs.find(u"window", GO_BUTTON), nullptr) << version;
    // Children hang in their parent; top-level objects wait for addObjs.
    EXPECT_EQ(close.parent_, &w);
    EXPECT_EQ(w.childCount(), 3);
    EXPECT_EQ(w.parent_, nullptr);
    desktop().addObjs(objs);
    EXPECT_EQ(w.parent_, &desktop());
    EXPECT_EQ(objs.find(u"picture", GO_IMAGE)->parent_, &desktop());
    // Version 0 names its tooltips in a text block of 8-bit text.
    Text &title = objs.get<Text>(u"close", GO_TEXT);
    EXPECT_EQ(std::u16string(title.desc()), version == 0 ? u"Titel \u00fc" : u"") << version;
  }
}

TEST_F(GuiObjectFiles, OldFixedNamesEndAtTheirField) {
  std::vector<GobjItem> items(2);
  items[0].kind = GO_BUTTON;
  items[0].name = u"abcdefghijklmnopqrstuvwxyz";  // 26 characters: version 0 keeps 24
  items[1].kind = GO_BUTTON;
  items[1].name = std::u16string(48, u'n');  // fills the version 1 and 2 field without a terminator
  // Stops at version 2 because version 3 has no fixed name field: its entries hold offsets into a
  // shared name block.
  for (Int version = 0; version <= 2; ++version) {
    GuiObjs objs;
    ASSERT_TRUE(load(objs, GobjBytes(version, items))) << version;
    EXPECT_EQ(std::u16string(objs.name(objs.entries[0])), version == 0 ? u"abcdefghijklmnopqrstuvwx" : items[0].name);
    EXPECT_EQ(std::u16string(objs.name(objs.entries[1])), std::u16string(version == 0 ? 24 : 48, u'n'));
  }
}

TEST_F(GuiObjectFiles, TabIndexPutsTheChildIntoThatTab) {
  std::vector<GobjItem> items(3);
  items[0].kind = GO_TABS;
  items[1].kind = GO_BUTTON;
  items[1].name = u"in second";
  items[1].parentKind = GO_TABS;
  items[1].tabIndex = 1;
  items[2].kind = GO_BUTTON;
  items[2].name = u"out of range";
  items[2].parentKind = GO_TABS;
  items[2].tabIndex = 2;
  for (Int version = 2; version <= 3; ++version) {
    GuiObjs objs;
    ASSERT_TRUE(load(objs, GobjBytes(version, items))) << version;
    // An index of -1 asks for the Tabs object itself, while 0 and up ask for one of its tabs.
    Tabs &tabs = *static_cast<Tabs *>(objs.objectByIndex(GO_TABS, 0, -1));
    EXPECT_EQ(objs.get(u"in second", GO_BUTTON).parent_, &tabs.tabs[1]) << version;
    // The tab index beyond the tabs names the Tabs, which takes no children.
    EXPECT_EQ(objs.get(u"out of range", GO_BUTTON).parent_, nullptr) << version;
    EXPECT_EQ(objs.objectByIndex(GO_TABS, 0, 0), &tabs.tabs[0]);
  }
}

TEST_F(GuiObjectFiles, KindsWithoutAContainerOrClassFailAndEmptyTheSet) {
  struct Case {
    const char *what;
    Int streamKind;
  };
  const Case cases[] = {{"kind 0", 0}, {"kind 20", GO_TAB}, {"kind 21", 21}, {"no class registered", GO_SLIDER}};
  for (const Case &c : cases) {
    std::vector<GobjItem> items = WindowSet();
    // Only the last item gets the bad kind, so four good entries come before it and the empty
    // check covers those too.
    items[4].streamKind = c.streamKind;
    GuiObjs objs;
    EXPECT_FALSE(load(objs, GobjBytes(3, items))) << c.what;
    ExpectEmpty(objs);
  }
}

TEST_F(GuiObjectFiles, ShowHideFadeAndActivateReachTheTopLevelObjects) {
  GuiObjs objs;
  ASSERT_TRUE(load(objs, GobjBytes(3, WindowSet())));
  desktop().addObjs(objs);
  Window &w = objs.get<Window>(u"window", GO_WINDOW);
  GuiImage &picture = objs.get<GuiImage>(u"picture", GO_IMAGE);
  Button &close = objs.get<Button>(u"close", GO_BUTTON);

  // The window counts the fade and stays visible while it runs; the image has no fade to wait for
  // and is hidden at once.
  objs.fadeOut();
  EXPECT_EQ(w.fadeOuts, 1);
  EXPECT_TRUE(w.visible);  // fading out, still shown
  EXPECT_FALSE(picture.visible);
  EXPECT_TRUE(close.visible);  // children are left to their window
  objs.fadeIn();
  EXPECT_EQ(w.fadeIns, 1);
  EXPECT_TRUE(picture.visible);

  objs.hide();
  EXPECT_FALSE(w.visible);
  EXPECT_FALSE(picture.visible);
  // Only the last top-level object is activated.
  objs.activate();
  EXPECT_TRUE(picture.visible);
  EXPECT_FALSE(w.visible);
  objs.show();
  EXPECT_TRUE(w.visible);
}

TEST_F(GuiObjectFiles, AZeroIdOpensNothing) {
  GuiObjs objs;
  // Filling the set first makes the check meaningful: a failed loadFile must drop what the set
  // already held, not merely add nothing.
  ASSERT_TRUE(load(objs, GobjBytes(3, WindowSet())));
  EXPECT_FALSE(objs.loadFile(UID()));
  ExpectEmpty(objs);
}

TEST_F(GuiObjectFiles, LoadFileReadsTheFileOfTheId) {
  TempFolder folder;
  UID id;
  id.l[0] = 0x0123456789ABCDEFull;
  id.l[1] = 0x0FEDCBA987654321ull;
  std::string path = folder.str() + "/" + std::string(String8(id.toText())());
  Bytes bytes = GobjBytes(3, WindowSet());
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before loadFile opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  String saved = DataPath;
  DataPath = String(folder.str().c_str());
  GuiObjs objs;
  // Expectations, not assertions, from here on: an assertion that failed would return before
  // DataPath is put back.
  EXPECT_TRUE(objs.loadFile(id));
  EXPECT_EQ(objs.entries.count(), 5);
  DataPath = saved;
}

using GuiObjectFilesDeathTest = GuiObjectFiles;

TEST_F(GuiObjectFilesDeathTest, GetWithoutAnObjectEndsTheProgramInTheAppLanguage) {
  GuiObjs objs;
  ASSERT_TRUE(load(objs, GobjBytes(3, WindowSet())));
  Byte saved = MainApp.language;
  // The call runs in a child process, whose exit code and error output are compared, so the test
  // itself goes on to the next language.
  EXPECT_EXIT(objs.get(u"nope", GO_BUTTON), ::testing::ExitedWithCode(255), "Can't find Gui Object \"nope\"");
  MainApp.language = 21;
  EXPECT_EXIT(objs.get(u"nope", GO_BUTTON), ::testing::ExitedWithCode(255), "Nie można znaleźć Obiektu Gui \"nope\"");
  MainApp.language = saved;
}

// The missing-name hook: told the set, the name and the kind; what it answers stands in, and a
// null answer still ends the program.
GuiObj *missing_stand_in = nullptr;
std::string missing_seen;
GuiObj *AnswerMissing(GuiObjs &objs, const Char *name, Byte kind) {
  // Joins name, kind and entry count, so "absent/1/5" means a button was asked for in a set of
  // five entries.
  missing_seen = std::string(String8(String(name))()) + "/" + std::to_string(kind) + "/" +
                 std::to_string(objs.entries.count());
  return missing_stand_in;
}

TEST_F(GuiObjectFilesDeathTest, AMissingNameGoesToTheHookWhichMayAnswerAStandIn) {
  GuiObjs objs;
  ASSERT_TRUE(load(objs, GobjBytes(3, WindowSet())));
  // Puts the hook back in its destructor, so that it is restored however the test is left.
  struct Restore {
    GuiMissingFunc saved = GuiMissingObject;
    ~Restore() { GuiMissingObject = saved; }
  } restore;
  GuiMissingObject = AnswerMissing;
  Button stand_in;
  missing_stand_in = &stand_in;
  EXPECT_EQ(&objs.get(u"absent", GO_BUTTON), &stand_in);
  EXPECT_EQ(missing_seen, "absent/1/5");
  missing_seen.clear();
  // A name the set holds in that kind never reaches the hook; in another kind it does.
  EXPECT_EQ(&objs.get(u"close", GO_TEXT), objs.find(u"close", GO_TEXT));
  EXPECT_EQ(missing_seen, "");
  EXPECT_EQ(&objs.get(u"close", GO_CHECKBOX), &stand_in);
  EXPECT_EQ(missing_seen, "close/2/5");
  missing_stand_in = nullptr;
  EXPECT_EXIT(objs.get(u"absent", GO_BUTTON), ::testing::ExitedWithCode(255), "Can't find Gui Object \"absent\"");
}

// Damaged files: the set stays empty, the log says why, and nothing larger than the file is
// allocated (the counts here would ask for gigabytes).
TEST_F(GuiObjectFiles, DamagedFilesFailCleanly) {
  struct Case {
    const char *what;
    Bytes bytes;
    const char *reason;
  };
  std::vector<Case> cases;
  // Takes the bytes by value, so every case damages its own copy and the good file stays intact
  // for the next one.
  auto at = [](Bytes b, size_t pos, Int value) {
    std::memcpy(b.data() + pos, &value, 4);
    return b;
  };
  Bytes v3 = GobjBytes(3, WindowSet());
  Int name_chars = 0;
  // The count follows four bytes of magic and one of version. Offset 5 is not aligned for an Int,
  // hence the copy.
  std::memcpy(&name_chars, v3.data() + 5, 4);
  // Names take two bytes a character and start at 9, after their count; with 10 characters the
  // entry count would be at 29.
  size_t v3_entries = 9 + size_t(name_chars) * 2;  // the entry count
  // Doubled for two-byte characters, this count no longer fits a signed 32-bit size and would turn
  // negative, so the check must not multiply in 32 bits.
  cases.push_back({"v3 name count beyond the file", at(v3, 5, 0x7FFFFFF0), "name block"});
  cases.push_back({"v3 negative name count", at(v3, 5, -2), "name block"});
  cases.push_back({"v3 entry count beyond the file", at(v3, v3_entries, 0x7FFFFFFF), "entry count"});
  // Entries are 20 bytes with the name offset at 16, so this hits the second entry. The value
  // equals the block's length, the first offset that is out of range.
  cases.push_back({"v3 name offset outside the block", at(v3, v3_entries + 4 + 20 + 16, name_chars), "name offset"});
  cases.push_back({"v3 negative name offset", at(v3, v3_entries + 4 + 16, -1), "name offset"});
  Bytes v2 = GobjBytes(2, WindowSet());
  cases.push_back({"v2 entry count beyond the file", at(v2, 5, 0x20000000), "entry count"});
  Bytes v0 = GobjBytes(0, WindowSet());
  Int text_length = 0;
  std::memcpy(&text_length, v0.data() + 5, 4);
  // Version 0 text is 8-bit, so its length counts bytes and is not doubled.
  size_t v0_entries = 9 + size_t(text_length);
  cases.push_back({"v0 text length beyond the file", at(v0, 5, 0x7FFFFFFF), "text block"});
  // With entries of 40 bytes this count makes exactly 10 times 2^32 bytes, which a 32-bit product
  // would see as 0 and accept.
  cases.push_back({"v0 entry count beyond the file", at(v0, v0_entries, 0x40000000), "entry count"});
  // Skips two entries of 40 bytes to reach the third, the text with the tooltip, whose offset is
  // at byte 36.
  cases.push_back({"v0 tooltip offset outside the block", at(v0, v0_entries + 4 + 2 * 40 + 36, text_length), "tooltip offset"});
  Bytes truncated = v3;
  truncated.resize(truncated.size() - 5);  // the last record is cut
  cases.push_back({"truncated record", truncated, "record"});
  // Only two of the count's four bytes are there.
  cases.push_back({"cut inside a count", Bytes{'G', 'O', 'B', 'J', 3, 0, 0}, "ends early"});
  cases.push_back({"other magic", Bytes{'G', 'O', 'B', 'X', 3}, "not a GOBJ"});
  // The four bytes after the version leave room for a count, so the version must be the reason
  // given, not an early end.
  cases.push_back({"version 4", Bytes{'G', 'O', 'B', 'J', 4, 0, 0, 0, 0}, "version"});

  for (const Case &c : cases) {
    TempFolder folder;
    String saved = LogFileName();
    // A log in a folder of its own for each case, so a reason found there cannot come from an
    // earlier case.
    SetLogFileName(folder.name("log.txt"));
    GuiObjs objs;
    EXPECT_FALSE(load(objs, c.bytes)) << c.what;
    SetLogFileName(saved);
    ExpectEmpty(objs);
    std::ifstream in(folder.path("log.txt"), std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("Can't load Gui Objects from \"Gui\": "), std::string::npos) << c.what << ": " << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << ": " << log;
  }
}
}  // namespace
}  // namespace Ko::Test
