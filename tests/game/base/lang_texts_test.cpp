/*
 * Exercises the map from text keys to translated texts: lookups, name markers, the .lang file
 * format, rotating backups and the spreadsheet exchange. Texts go in through set or a load, are
 * written to the test's own folder, and are then read back into a second LangTexts, so that
 * nothing already in memory can make a check pass. Where the file's shape matters, it is read as
 * raw TextData or as bytes instead.
 */
#include "game/base/lang_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/text_data.h"
#include "engine/platform/os/system_linux.h"
#include "../frame/frame_test_support.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using FrameTest::ReadFile;
using FrameTest::WriteFile;

using Ko::Test::Text;

// Each test starts with an empty map, and the base class gives it a folder for its files.
class LangTextsTest : public FrameTest::FrameFolder {
 protected:
  LangTexts texts;
};

TEST_F(LangTextsTest, LookupsMarkMissingKeysAndIgnoreLetterCase) {
  // The second argument chooses what a missing key gives: true the key behind "ms@", false an
  // empty text. Neither lookup adds the key, as the has check shows.
  EXPECT_EQ(Text(texts.get(u"gui.x", true)), "ms@gui.x");
  EXPECT_EQ(Text(texts.get(u"gui.x", false)), "");
  EXPECT_FALSE(texts.has(u"gui.x"));
  texts.set(u"Gui.Title", u"Welcome", false);
  EXPECT_EQ(Text(texts.get(u"gui.title", true)), "Welcome");
  // A key that differs only in letter case is the same entry, so this replaces the text and the
  // count stays 1.
  texts.set(u"GUI.TITLE", u"Again", false);
  EXPECT_EQ(texts.map.count(), 1);
  EXPECT_EQ(Text(texts.get(u"gui.Title", false)), "Again");
  EXPECT_EQ(Text(texts.getWithName(u"Ann", u"gui.none")), "");  // never the marker
}

TEST_F(LangTextsTest, NamesReplaceTheirMarkersTextually) {
  texts.set(u"a.one", u"#name1 met #NAME1.", false);
  texts.set(u"a.many", u"#name1, #name2 and #name10", false);
  EXPECT_EQ(Text(texts.getWithName(u"Ann", u"a.one")), "Ann met Ann.");
  // The list counts from 0 and the markers from 1: names[0] fills #name1 and names[1] fills
  // #name2.
  Memc<String> names;
  for (const Char *n : {u"Ann", u"Bo"}) names.add(n);
  // The first name also takes the start of the tenth name's marker.
  EXPECT_EQ(Text(texts.getWithNames(names, u"a.many")), "Ann, Bo and Ann0");
}

// A key is split at its first dot only: "a.b.c" is saved as "b.c" inside the group "a", next to
// "d". Loading joins the two parts again.
TEST_F(LangTextsTest, SavedKeysGroupByTheirFirstPartAndReadBack) {
  texts.set(u"a.b.c", u"deep", false);
  texts.set(u"a.d", u"flat", false);
  texts.set(u"basic.gamePaused", u"Game paused, ça va", false);
  ASSERT_TRUE(texts.save(folder.name("english.lang")));
  // The file begins with the UTF-8 byte order mark. The "ç" in the last text checks that
  // characters beyond ASCII survive the trip.
  EXPECT_EQ(ReadFile(path("english.lang")).substr(0, 3), "\xEF\xBB\xBF");

  // Read as plain nodes first, because loading through LangTexts would undo the grouping that is
  // checked here.
  TextData data;
  ASSERT_TRUE(data.load(folder.name("english.lang")));
  ASSERT_EQ(data.nodes.count(), 2);
  EXPECT_EQ(Text(data.nodes[0].name), "a");
  ASSERT_EQ(data.nodes[0].nodes.count(), 2);
  EXPECT_EQ(Text(data.nodes[0].nodes[0].name), "b.c");
  EXPECT_EQ(Text(data.nodes[0].nodes[0].value), "deep");

  LangTexts back;
  ASSERT_TRUE(LangTexts::loadInto(back, folder.name("english.lang")));
  EXPECT_EQ(back.map.count(), 3);
  EXPECT_EQ(Text(back.get(u"a.b.c", true)), "deep");
  EXPECT_EQ(Text(back.get(u"basic.gamePaused", true)), "Game paused, ça va");
}

TEST_F(LangTextsTest, LoadingReplacesOrOnlyAddsAndAFailedLoadChangesNothing) {
  WriteFile(path("more.lang"), "gui={x=new y=added}");
  texts.set(u"gui.x", u"old", false);
  // loadMissing fills gaps only: gui.x keeps "old" while gui.y is new. loadInto on the same file
  // below overwrites gui.x.
  ASSERT_TRUE(texts.loadMissing(folder.name("more.lang")));
  EXPECT_EQ(Text(texts.get(u"gui.x", true)), "old");
  EXPECT_EQ(Text(texts.get(u"gui.y", true)), "added");
  ASSERT_TRUE(LangTexts::loadInto(texts, folder.name("more.lang")));
  EXPECT_EQ(Text(texts.get(u"gui.x", true)), "new");

  // The group is never closed, and the fault comes after x=broken. If entries were applied while
  // parsing, gui.x would already have changed, so the checks below show that a file counts as a
  // whole or not at all.
  WriteFile(path("broken.lang"), "gui={x=broken z=");
  EXPECT_FALSE(LangTexts::loadInto(texts, folder.name("broken.lang")));
  EXPECT_FALSE(texts.loadMissing(folder.name("absent.lang")));
  EXPECT_FALSE(texts.load(UID(1, 2, 3, 4)));
  EXPECT_EQ(Text(texts.get(u"gui.x", true)), "new");
  // Still only gui.x and gui.y; the z of the broken file never arrived.
  EXPECT_EQ(texts.map.count(), 2);
}

TEST_F(LangTextsTest, SixBackedUpEditsKeepTheLastFive) {
  // With true as the last argument each set also writes a backup, taken after the change, and the
  // older backups move one name further.
  for (int i = 1; i <= 6; ++i) texts.set(u"gui.x", (String(u"edit ") + i)(), true);
  const char *names[] = {"textes_backup.lang", "textes_backup2.lang", "textes_backup3.lang", "textes_backup4.lang",
                         "textes_backup5.lang"};
  // The file without a number is the newest. For i = 0 it holds "edit 6", for i = 4 the fifth file
  // holds "edit 2", and "edit 1" has dropped off the end.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    LangTexts backup;
    ASSERT_TRUE(LangTexts::loadInto(backup, folder.name(names[i])));
    EXPECT_EQ(Text(backup.get(u"gui.x", true)), "edit " + std::to_string(6 - i));
  }
  int files = 0;
  // Counts whatever names there are, so a sixth backup under an unexpected name would show up too.
  for (const auto &e : std::filesystem::directory_iterator(folder.root()))
    if (e.path().extension() == ".lang") ++files;
  EXPECT_EQ(files, 5);
}

TEST_F(LangTextsTest, SpreadsheetsCarryKeysAndTextsBothWays) {
  // The template's own content stays in the export.
  WriteFile(path("tamplate.xml"),
            "<Workbook><Styles><Style ss:ID=\"ta1\"/></Styles><ss:Worksheet ss:Name=\"Old\"><Table/></ss:Worksheet>"
            "</Workbook>");
  texts.set(u"gui.hello", u"Good  day", false);
  texts.set(u"gui.bye", u"Farewell", false);
  ASSERT_TRUE(texts.exportSpreadsheet(folder.name("out.xml")));
  std::string xml = ReadFile(path("out.xml"));
  // Only "<Styles>" comes from the template. Its sheet is called "Old" and no cell in it refers to
  // a style, so the other parts must have been added by the export.
  for (const char *part : {"<Styles>", "ss:Name=\"Arkusz1\"", "ss:StyleID=\"ta1\"", "ss:Width=\"64.0\"",
                           "ss:Span=\"2\"", "ss:Height=\"12.8\"", "ss:StyleID=\"ca1\"", "ss:Type=\"String\""})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  EXPECT_LT(xml.find("gui.bye"), xml.find("gui.hello"));  // key order

  // An empty map, so both texts can only have come from the exported file.
  LangTexts back;
  LangTexts::importSpreadsheet(back, folder.name("out.xml"));
  EXPECT_EQ(back.map.count(), 2);
  EXPECT_EQ(Text(back.get(u"gui.bye", true)), "Farewell");
  EXPECT_EQ(Text(back.get(u"gui.hello", true)), "Good day");  // words joined by single spaces

  // Rows with one cell, an empty text or no key change nothing; keys are trimmed.
  WriteFile(path("in.xml"),
            "<Workbook><ss:Worksheet><Table>"
            "<Row><Cell><Data>  gui.bye </Data></Cell><Cell><Data>Adieu</Data></Cell></Row>"
            "<row><Cell><Data>gui.new</Data></Cell><Cell><Data>Fresh text</Data></Cell><Cell/></row>"
            "<Row><Cell><Data>gui.hello</Data></Cell></Row>"
            "<Row><Cell><Data>gui.hello</Data></Cell><Cell><Data> </Data></Cell></Row>"
            "<Row><Cell/><Cell><Data>orphan</Data></Cell></Row>"
            "</Table></ss:Worksheet></Workbook>");
  // This goes into the map that already holds two texts. The first row changes gui.bye, the second
  // adds gui.new, and the last three are skipped, which makes three entries. The second row also
  // shows that a tag in small letters is read and an extra empty cell does no harm.
  LangTexts::importSpreadsheet(back, folder.name("in.xml"));
  EXPECT_EQ(back.map.count(), 3);
  EXPECT_EQ(Text(back.get(u"gui.bye", true)), "Adieu");
  EXPECT_EQ(Text(back.get(u"gui.new", true)), "Fresh text");
  EXPECT_EQ(Text(back.get(u"gui.hello", true)), "Good day");

  WriteFile(path("no_table.xml"), "<Workbook><ss:Worksheet/></Workbook>");
  // A workbook without a table and a file that does not exist both leave the map as it is.
  LangTexts::importSpreadsheet(back, folder.name("no_table.xml"));
  LangTexts::importSpreadsheet(back, folder.name("absent.xml"));
  EXPECT_EQ(back.map.count(), 3);
}
}  // namespace
