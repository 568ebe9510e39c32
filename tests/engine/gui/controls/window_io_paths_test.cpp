// The file dialog's path rules on their own: extensions, folders kept below the root, sizes,
// titles, recent folders, favourites and the quick-path rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/program.h"
#include "engine/gui/controls/window_io.h"
#include "engine/io/filesystem.h"
#include "tests/support/temp_folder.h"

namespace Ko::WindowIOPathTests {
namespace {
using namespace FileDialog;

// Runs the file dialog's path functions on tables of inputs and expected texts, mostly without
// touching the disk. Exts turns a list such as "png|jpg" into the form those functions take, and
// U8 narrows their results so that they compare with plain literals. The data path, favourites,
// recent folders and language are globals, which PathsTest resets after each test, so a test may
// change them freely. QuickPathsTest adds a temporary folder and an environment variable, and
// flattens the quick-path rows into a single string to compare.
Memc<String> Exts(const Char *text) {
  Memc<String> list;
  Extensions(list, String(text));
  return list;
}

// Each character is cut down to a char. A wider one would lose its upper bits and might match the
// wrong literal, so texts outside ASCII should be compared as String, without this helper.
std::string U8(const String &s) {
  std::string out;
  for (Int i = 0; i < s.length(); ++i) out += char(s[i]);  // the texts here are ASCII
  return out;
}

class PathsTest : public ::testing::Test {
 protected:
  // There is no matching SetUp: tests count on finding these globals as the previous one left
  // them, so a test that changes another global needs it reset here.
  void TearDown() override {
    DataPath.clear();
    Favorites().clear();
    Recent().clear();
    ProgramServices.language = 9;
  }
};

TEST_F(PathsTest, ExtensionsAppendOnSaveOrWithASingleOne) {
  // The empty entries from the doubled and the trailing bar are dropped. The list holds each
  // extension with its dot; the joined text shows it without.
  Memc<String> two = Exts(u"png||jpg|");
  ASSERT_EQ(two.count(), 2);
  EXPECT_EQ(U8(two[0]), ".png");
  EXPECT_EQ(U8(two[1]), ".jpg");
  EXPECT_EQ(U8(ExtensionsText(two)), "png, jpg");

  struct Case {
    const Char *exts, *name;
    Byte mode;
    const char *want;
  } cases[] = {
      {u"png|jpg", u"a", MODE_SAVE, "a.png"},
      {u"png|jpg", u"A.JPG", MODE_SAVE, "A.JPG"},
      {u"png|jpg", u"a.txt", MODE_SAVE, "a.txt.png"},
      {u"png|jpg", u"a", MODE_LOAD, "a"},
      {u"dat", u"a", MODE_LOAD, "a.dat"},
      {u"dat", u"a.DAT", MODE_LOAD, "a.DAT"},
      {u"", u"a", MODE_SAVE, "a"},
      {u"dat", u"", MODE_SAVE, ""},
      {u"dat", u"x", MODE_FOLDER, "x"},
  };
  // An extension already in the list counts whatever its case, so "A.JPG" stays. "a.txt" is not in
  // the list and gets the first entry, giving "a.txt.png". Loading with two extensions leaves the
  // name alone, as the choice is open, and an empty name stays empty.
  for (const Case &c : cases)
    EXPECT_EQ(U8(WithExtension(String(c.name), Exts(c.exts), c.mode)), c.want) << U8(String(c.name));

  EXPECT_EQ(U8(ShownName(String(u"level.dat"), Exts(u"dat"))), "level");
  EXPECT_EQ(U8(ShownName(String(u"LEVEL.DAT"), Exts(u"dat"))), "LEVEL");
  EXPECT_EQ(U8(ShownName(String(u"a.png"), Exts(u"png|jpg"))), "a.png");  // only with one extension
}

TEST_F(PathsTest, FoldersUseSlashesAndNeverClimbOutOfTheRoot) {
  struct Case {
    const Char *in;
    const char *folder, *sub;
  } cases[] = {
      {u"", "", ""},
      {u"a\\b", "a/b/", "a/b/"},
      {u"a/b/", "a/b/", "a/b/"},
      {u"..\\x", "../x/", ""},
      {u"a/../../x", "../x/", ""},
      {u"a/../b", "b/", "b/"},
      {u"/tmp\\x", "/tmp/x/", "/tmp/x/"},
  };
  // In "a/../../x" the first ".." cancels "a" and the second has nothing left to cancel, so Folder
  // keeps it as "../x/". SubFolder turns such a result into an empty string, but lets an absolute
  // path through.
  for (const Case &c : cases) {
    EXPECT_EQ(U8(Folder(String(c.in))), c.folder) << U8(String(c.in));
    EXPECT_EQ(U8(SubFolder(String(c.in))), c.sub) << U8(String(c.in));
  }
}

TEST_F(PathsTest, FullPathStaysBelowTheRootWithCase) {
  Ko::Test::TempFolder tmp;
  // Folder adds the closing slash, which the prefix comparison relies on: "/data/" does not match
  // "/database/x".
  String root = Folder(tmp.name("data"));
  std::string r = tmp.str() + "/data/";
  struct Case {
    std::string sub, name, want;
  } cases[] = {
      {"", "../x", ""},
      {"", "a/../../x", ""},
      {"", tmp.str() + "/DATA/x", ""},
      {"", tmp.str() + "/database/x", ""},
      {"", "..\\data\\y", r + "y"},
      {"s/", "x", r + "s/x"},
      {"s/", "..", r},
      {"", "..", ""},
      {"", "", r},
      {"", tmp.str() + "/data", tmp.str() + "/data"},
      {"", tmp.str() + "/data/k", r + "k"},
  };
  // What counts is where the normalised path ends up: "..\data\y" leaves the root and comes back,
  // so it is accepted, while an empty result means refused. From "s/" a ".." reaches the root
  // itself; from the root it is refused.
  for (const Case &c : cases)
    EXPECT_EQ(U8(FullPath(root, String(c.sub.c_str()), String(c.name.c_str()))), c.want) << c.sub << c.name;

  // Without a root a name goes anywhere, normalised.
  EXPECT_EQ(U8(FullPath(String(), String(), String(u"/x/../y"))), "/y");
  EXPECT_EQ(U8(FullPath(String(), String(u"/home/"), String(u"a\\b"))), "/home/a/b");

  String path, params;
  // The split is at the first question mark, which stays with the parameters; later ones are
  // ordinary characters.
  SplitParams(String(u"name?key=value?k2"), path, params);
  EXPECT_EQ(U8(path), "name");
  EXPECT_EQ(U8(params), "?key=value?k2");
  // The same two strings are passed again, so the call must also clear the parameters left from
  // the one before.
  SplitParams(String(u"plain"), path, params);
  EXPECT_EQ(U8(path), "plain");
  EXPECT_FALSE(params.is());
}

TEST_F(PathsTest, UpAndSubFolders) {
  struct Case {
    const Char *sub;
    const char *up, *left;
  } cases[] = {
      {u"a/b/", "a/", "b"}, {u"a/", "", "a"}, {u"/home/", "/", "home"}, {u"/", "", ""}, {u"", "", ""},
  };
  // Going up also reports the folder just left: "a/b/" gives "a/" and "b". At "/" or an empty path
  // there is nowhere to go, and both come back empty.
  for (const Case &c : cases) {
    String left;
    EXPECT_EQ(U8(UpFolder(String(c.sub), &left)), c.up) << U8(String(c.sub));
    EXPECT_EQ(U8(left), c.left) << U8(String(c.sub));
  }
  EXPECT_EQ(U8(SubOf(String(u"/r/"), String(u"/r/a/b"))), "a/b/");
  EXPECT_EQ(U8(SubOf(String(u"/r/"), String(u"/r/"))), "");
  EXPECT_EQ(U8(SubOf(String(), String(u"/"))), "/");  // the drive is the root itself
}

TEST_F(PathsTest, SizesInWholeKilobytesGrouped) {
  struct Case {
    Long size;
    const char *want;
  } cases[] = {
      {0, "0 KB"},          {1, "1 KB"},           {1024, "1 KB"},
      {1025, "2 KB"},       {1048577, "1 025 KB"}, {1234 * 1024, "1 234 KB"},
      {999 * 1024, "999 KB"}, {Long(1) << 40, "1 073 741 824 KB"},
  };
  // Sizes round up: 1048577 bytes are 1024 KB and one byte, shown as 1 025 KB. The last case
  // shifts a Long, because 40 places would overflow an Int.
  for (const Case &c : cases) EXPECT_EQ(U8(SizeText(c.size)), c.want) << c.size;
}

TEST_F(PathsTest, TitlesNameTheModeExtensionsAndFolder) {
  Memc<String> exts = Exts(u"png|jpg");
  DataPath = u"/game/data/";
  EXPECT_EQ(U8(Title(MODE_LOAD, exts, String(u"/game/data/ui/"), String())), "Load png, jpg - ui/");
  EXPECT_EQ(U8(Title(MODE_SAVE, exts, String(u"/other/"), String())), "Save png, jpg - /other/");
  // In folder mode the title is the path alone, without a verb or extensions. A relative name is
  // appended to the folder; an absolute one, as in the next check, replaces it.
  EXPECT_EQ(U8(Title(MODE_FOLDER, exts, String(u"/game/data/ui/"), String(u"icons"))), "ui/icons");
  EXPECT_EQ(U8(Title(MODE_FOLDER, exts, String(u"/game/data/ui/"), String(u"/tmp/x"))), "/tmp/x");

  ProgramServices.language = 21;
  EXPECT_EQ(Title(MODE_LOAD, exts, String(u"/game/data/ui/"), String()), String(u"Wczytaj png, jpg - ui/"));
  EXPECT_EQ(Title(MODE_SAVE, exts, String(u"/game/data/ui/"), String()), String(u"Zapisz png, jpg - ui/"));
}

TEST_F(PathsTest, RenameKeepsToItsFolder) {
  struct Case {
    const Char *name;
    Bool ok;
  } cases[] = {
      {u"b.txt", true}, {u"..b", true},    {u"", false},   {u".", false},
      {u"..", false},   {u"../b", false}, {u"a/b", false}, {u"a\\b", false},
  };
  // Only the exact names "." and ".." are refused, not every name starting with dots. A separator
  // of either kind is refused because it would move the file to another folder.
  for (const Case &c : cases) EXPECT_EQ(RenameAllowed(String(c.name)), c.ok) << U8(String(c.name));
}

TEST_F(PathsTest, RecentFoldersKeepEightMostRecentFirst) {
  // Ten folders go in and eight stay: "/f0/" and "/f1/", the oldest, fall off the end.
  for (Int i = 0; i < 10; ++i) AddRecent(String(u"/f") + i + u"/");
  ASSERT_EQ(Recent().count(), RecentMax);
  EXPECT_EQ(U8(Recent()[0]), "/f9/");
  EXPECT_EQ(U8(Recent().last()), "/f2/");

  AddRecent(String(u"\\f5"));  // the same folder written otherwise moves first, once
  ASSERT_EQ(Recent().count(), RecentMax);
  EXPECT_EQ(U8(Recent()[0]), "\\f5");
  EXPECT_EQ(U8(Recent()[1]), "/f9/");
  Int fives = 0;
  // The comparison adds 1 for each match, so the total shows that the older spelling was removed
  // and not merely pushed down.
  for (const String &r : Recent()) fives += SameFolder(r, String(u"/f5"));
  EXPECT_EQ(fives, 1);

  AddRecent(String(u"/F9/"));  // another folder on this disk
  // "/F9/" now stands first and "\f5" second, so the untouched "/f9/" has moved to index 2.
  EXPECT_EQ(U8(Recent()[2]), "/f9/");
}

TEST_F(PathsTest, FavoritesRefuseDuplicatesAndTheDataPath) {
  DataPath = u"/game/data";
  EXPECT_FALSE(AddFavorite(String(u"/game/data/")));
  EXPECT_TRUE(AddFavorite(String(u"/game/data/ui/")));
  // The comparison ignores the kind of slash and a missing one at the end, so this is the folder
  // added just above.
  EXPECT_FALSE(AddFavorite(String(u"\\game\\data\\ui")));
  EXPECT_TRUE(AddFavorite(String(u"/tmp/")));
  ASSERT_EQ(Favorites().count(), 2);
  RemoveFavorite(String(u"/game/data/ui"));
  ASSERT_EQ(Favorites().count(), 1);
  EXPECT_EQ(U8(Favorites()[0]), "/tmp/");
}

// The desktop folder comes from XDG_DESKTOP_DIR here.
class QuickPathsTest : public PathsTest {
 protected:
  void SetUp() override {
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. had_ keeps a variable that was set but empty apart from one that was not
    // set.
    const char *old = std::getenv("XDG_DESKTOP_DIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("XDG_DESKTOP_DIR", tmp_.path("Desk").c_str(), 1);
  }
  void TearDown() override {
    if (had_) setenv("XDG_DESKTOP_DIR", old_.c_str(), 1);
    else unsetenv("XDG_DESKTOP_DIR");
    PathsTest::TearDown();
  }
  // Gives each row a short form closed by a semicolon, such as "text=path" or "[heading]", so one
  // comparison covers the content, the kind and the order of the rows.
  std::string Rows() {
    Memc<QuickEntry> rows;
    QuickEntries(rows);
    std::string out;
    for (const QuickEntry &e : rows) {
      switch (e.kind) {
        case QUICK_PATH: out += U8(e.text) + "=" + U8(e.path); break;
        case QUICK_HEADING: out += "[" + U8(e.text) + "]"; break;
        case QUICK_SEPARATOR: out += "-"; break;
        case QUICK_ADD_FAVORITE: out += "+"; break;
        case QUICK_REMOVE_FAVORITE: out += "x"; break;
      }
      out += ";";
    }
    return out;
  }

  Ko::Test::TempFolder tmp_;
  Bool had_ = false;
  std::string old_;
};

TEST_F(QuickPathsTest, MissingDesktopGivesNoRowAndIsNotMade) {
  // The data path is empty as well, so it gets no row either; the headings stay even with nothing
  // under them.
  EXPECT_EQ(Rows(), "-;[Favorites:];-;[Recent:];-;+;x;");
  EXPECT_FALSE(std::filesystem::exists(tmp_.path("Desk")));
}

TEST_F(QuickPathsTest, RowsListDataDesktopFavoritesAndRecent) {
  std::filesystem::create_directories(tmp_.path("Desk"));
  DataPath = u"/game/data/";
  AddFavorite(String(u"/game/data/ui/"));
  AddRecent(String(u"/tmp/"));
  // A favourite below the data folder is labelled relative to it, here "ui/", while "/tmp/" lies
  // outside and keeps its full path.
  EXPECT_EQ(Rows(), "Data=/game/data/;Desktop=" + tmp_.str() + "/Desk;-;[Favorites:];ui/=/game/data/ui/;-;[Recent:];"
                    "/tmp/=/tmp/;-;+;x;");
  AddRecent(String(u"/game/data/"));  // the data folder itself shows its full path
  // Relative to itself the data folder would have an empty label. As the latest addition it comes
  // directly after the heading.
  EXPECT_NE(Rows().find("[Recent:];/game/data/=/game/data/;"), std::string::npos);
  // A typed label finds its row even without the closing slash, and the row's full path is
  // returned.
  EXPECT_EQ(U8(QuickTarget(String(u"ui"))), "/game/data/ui/");
  EXPECT_EQ(U8(QuickTarget(String(u"/tmp"))), "/tmp/");
}
}  // namespace
}  // namespace Ko::WindowIOPathTests
