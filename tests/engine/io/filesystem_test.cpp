/*
 * Runs the engine's file functions against a real temporary folder and checks the outcome mostly
 * through std::filesystem and plain streams, so that a fault in the engine's own queries cannot
 * hide one in its writes. The fixture enters its folder before each test, which makes a relative
 * name given to the engine and dir_ / name reach the same file. The current folder, DataPath,
 * PakSetFind and armed faults belong to the whole process; TearDown puts them back, so these tests
 * must not run side by side in one process. Failure tests arm a fault just before the call and
 * then check both the target's contents and the folder's list of names, which shows up stray
 * temporaries.
 */
#include "engine/io/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/memc.h"
#include "engine/core/path.h"
#include "engine/io/file.h"
#include "engine/platform/os/files_posix.h"
#include "support/utf8_text.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;

using Ko::Test::Text;
// The text is taken as UTF-8 and handed over as a C string, so it ends at the first zero byte.
String Str(const std::string &s) { return String(Platform::FromUtf8(s.c_str()).c_str()); }
String Str(const fs::path &p) { return Str(p.string()); }

// A missing file reads as an empty string, just like an empty file. Tests that care about absence
// therefore use fs::exists or Names.
std::string ReadAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Truncates any old contents. The stream is a temporary that closes at the end of the statement,
// so the next line already sees the whole file. A failed open, such as a missing parent folder,
// goes unreported.
void WriteAll(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

// Gives the direct entries, dot files and folders included, without descending. Comparing the
// whole set catches leftovers that a check for one expected name would miss.
std::set<std::string> Names(const fs::path &folder) {
  std::set<std::string> names;
  for (auto &e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Each test works in a fresh folder, which is also the current folder while it runs.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock's tick count keeps the folders of successive tests apart.
    dir_ = fs::temp_directory_path() /
           ("ko_fs_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
    // Must be read before the move into dir_, or TearDown would have nowhere to return to.
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT has cut a test short, so faults still armed are
    // dropped here before they can hit the next test.
    FailNextFileOp(FILE_FAULT_NONE);
    Platform::FailNextRename(0);
    DataPath.clear();
    PakSetFind = nullptr;
    // Leave the folder before removing it: a process whose current folder is gone cannot ask for
    // its name, and the next SetUp does just that.
    fs::current_path(old_cwd_);
    std::error_code ec;
    // Restores the owner's rights on the folder itself, not on its contents. That is enough for
    // read-only files inside, since removing a file needs write access to its folder. The error
    // code keeps both calls from throwing during clean-up.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // Gives the absolute spelling of a name, so tests can mix it with the relative one and show that
  // both reach the same file.
  String at(const std::string &name) const { return Str(dir_ / name); }

  fs::path dir_, old_cwd_;
};

// --- Folders, names and paths -----------------------------------------------------------------

TEST_F(FileSystemTest, CreateDirsMakesEveryMissingParent) {
  EXPECT_TRUE(FCreateDirs(String(u"t/a/b")));
  EXPECT_TRUE(fs::is_directory(dir_ / "t"));
  EXPECT_TRUE(fs::is_directory(dir_ / "t/a"));
  EXPECT_TRUE(fs::is_directory(dir_ / "t/a/b"));
  EXPECT_FALSE(FCreateDirs(String(u"t/a/b")));  // existed already
  EXPECT_TRUE(FCreateDirs(String(u"t/a/c/")));  // one trailing separator
  // Backslashes separate folders too, and the leading part that exists already does not make the
  // call fail.
  EXPECT_TRUE(FCreateDirs(Str(dir_.string() + "\\x\\y")));
  EXPECT_TRUE(fs::is_directory(dir_ / "x/y"));
  // An empty path counts as success, unlike a folder that exists already.
  EXPECT_TRUE(FCreateDirs(String()));

  EXPECT_TRUE(FCreateDir(String(u"single")));
  EXPECT_FALSE(FCreateDir(String(u"single")));
  // FCreateDir makes the last level and nothing above it.
  EXPECT_FALSE(FCreateDir(String(u"no/parent/here")));

  // Grows from the five characters of "long/" to exactly PathBufferSize, the first length that
  // must be refused. The parent is made before the overlong last part fails, so a false result
  // does not mean that nothing was created.
  String tooLong(u"long/");
  while (tooLong.length() < PathBufferSize) tooLong += u"a";
  EXPECT_FALSE(FCreateDirs(tooLong));
  EXPECT_TRUE(fs::is_directory(dir_ / "long"));
}

TEST_F(FileSystemTest, UniqueNameCountsUpFromZero) {
  EXPECT_EQ(Text(FUniqueName(String(u"shot"), String(u"bmp"))), "shot0.bmp");
  WriteAll(dir_ / "shot0.bmp", "x");
  WriteAll(dir_ / "shot1.bmp", "x");
  EXPECT_EQ(Text(FUniqueName(String(u"shot"), String(u"bmp"))), "shot2.bmp");
  // Without an extension no dot is added either; the space belongs to the given prefix.
  EXPECT_EQ(Text(FUniqueName(String(u"temp "), String())), "temp 0");
  fs::create_directories(dir_ / "Screenshot");
  WriteAll(dir_ / "Screenshot/shot0.bmp", "x");
  // The backslash works as a separator when looking for shot0.bmp, yet comes back unchanged in the
  // result.
  EXPECT_EQ(Text(FUniqueName(String(u"Screenshot\\shot"), String(u"bmp"))), "Screenshot\\shot1.bmp");
}

TEST_F(FileSystemTest, FullPaths) {
  std::string cwd = dir_.string();
  EXPECT_EQ(Text(MakeFullPath(String(u"a.sav"))), cwd + "/a.sav");
  EXPECT_EQ(Text(MakeFullPath(String(u"/abs/a.sav"))), "/abs/a.sav");
  // The second argument picks the base: 2 leaves the name alone, 1 puts DataPath in front, and the
  // default uses the current folder.
  EXPECT_EQ(Text(MakeFullPath(String(u"a.sav"), 2)), "a.sav");
  // The third argument decides what an empty name means: true keeps it empty, false turns it into
  // the current folder with a trailing separator.
  EXPECT_EQ(Text(MakeFullPath(String(), 0, true)), "");
  EXPECT_EQ(Text(MakeFullPath(String(), 0, false)), cwd + "/");
  DataPath = u"/data";
  EXPECT_EQ(Text(MakeFullPath(String(u"x/y"), 1)), "/data/x/y");
  // A separator already at the end of DataPath is not doubled.
  DataPath = u"/data/";
  EXPECT_EQ(Text(MakeFullPath(String(u"x"), 1)), "/data/x");
  EXPECT_EQ(Text(CurrentFolder()), cwd);
  fs::create_directories(dir_ / "sub");
  EXPECT_TRUE(SetCurrentFolder(String(u"sub")));
  EXPECT_EQ(Text(CurrentFolder()), cwd + "/sub");
  EXPECT_FALSE(SetCurrentFolder(String(u"missing")));
}

TEST_F(FileSystemTest, ExistenceOnDiskUnderTheDataPathAndInThePackages) {
  fs::create_directories(dir_ / "data/Gui");
  WriteAll(dir_ / "data/Gui/menu.gobj", "x");
  WriteAll(dir_ / "here.txt", "x");
  EXPECT_TRUE(FExistSystem(String(u"here.txt")));
  EXPECT_TRUE(FExist(String(u"here.txt")));
  // DataPath is not set yet, so the file below data is out of reach. Once it is set, FExist finds
  // the file while FExistSystem still looks from the current folder alone.
  EXPECT_FALSE(FExist(String(u"Gui/menu.gobj")));
  DataPath = Str(dir_ / "data");
  EXPECT_TRUE(FExist(String(u"Gui\\menu.gobj")));
  EXPECT_FALSE(FExistSystem(String(u"Gui/menu.gobj")));
  EXPECT_FALSE(FExist(String()));

  // Replaces the package lookup with one that knows a single name. No such file is on disk, so a
  // true result can come from this hook alone.
  PakSetFind = [](const String &name) { return Equal(name, u"Bin/packed.img"); };
  EXPECT_TRUE(FExist(String(u"bin/PACKED.img")));
  EXPECT_FALSE(FExist(String(u"/Bin/packed.img")));  // absolute names are never in the packages
}

// --- Listing ----------------------------------------------------------------------------------

TEST_F(FileSystemTest, ListingWithAFilterTakesTheExtensionInAnyCase) {
  // The last three names are near misses: another extension, a bare "sav" with no dot, and
  // "x.sav.bak", whose last extension is bak. The folder "saves" made next must stay out as well.
  for (const char *f : {"a.SAV", "b.sav", "c.txt", "sav", "x.sav.bak"}) WriteAll(dir_ / f, "data");
  fs::create_directories(dir_ / "saves");
  std::set<std::string> found;
  // Each ff() call steps to the next entry and returns false at the end; the entry's fields are
  // read from the same object between calls.
  for (FileFind ff(Str(dir_), String(u"sav")); ff();) {
    found.insert(Text(ff.name));
    EXPECT_EQ(ff.kind, FILE_INFO_FILE);
    EXPECT_EQ(ff.size, 4);
  }
  EXPECT_EQ(found, (std::set<std::string>{"a.SAV", "b.sav"}));
}

TEST_F(FileSystemTest, ListingGivesKindsSizesAndAttributes) {
  WriteAll(dir_ / "file.bin", "12345");
  WriteAll(dir_ / ".hidden", "");
  WriteAll(dir_ / "locked", "1");
  fs::create_directories(dir_ / "folder");
  ASSERT_TRUE(FReadOnly(at("locked"), true));
  DateTime when;
  when.year = 2019, when.month = 11, when.day = 5, when.hour = 14, when.minute = 3, when.second = 7;
  ASSERT_TRUE(FTimeUTC(at("file.bin"), when));

  std::set<std::string> found;
  FileFind ff(Str(dir_.string() + "\\"));
  // The folder is kept as it was spelled, trailing backslash included.
  EXPECT_EQ(Text(ff.folder), dir_.string() + "\\");
  while (ff()) {
    std::string n = Text(ff.name);
    found.insert(n);
    if (n == "file.bin") {
      EXPECT_EQ(ff.kind, FILE_INFO_FILE);
      EXPECT_EQ(ff.size, 5);
      EXPECT_EQ(ff.modified, when);
      // An ordinary writable file with no leading dot carries no attribute bits at all.
      EXPECT_EQ(ff.attributes, 0);
    } else if (n == "folder") {
      EXPECT_EQ(ff.kind, FILE_INFO_FOLDER);
      EXPECT_EQ(ff.size, 0);
    } else if (n == ".hidden") {
      // The leading dot alone makes it hidden; nothing else was set on the file.
      EXPECT_TRUE(ff.hidden());
      EXPECT_FALSE(ff.readOnly());
    } else if (n == "locked") {
      EXPECT_TRUE(ff.readOnly());
      EXPECT_FALSE(ff.hidden());
    }
  }
  EXPECT_EQ(found, (std::set<std::string>{"file.bin", ".hidden", "locked", "folder"}));
  EXPECT_FALSE(ff());  // stays finished

  // The same object lists again; a missing folder lists nothing.
  ff.find(Str(dir_ / "folder"));
  EXPECT_FALSE(ff());
  ff.find(Str(dir_ / "missing"));
  EXPECT_FALSE(ff());
  // A search that was never started behaves like one that has ended.
  FileFind empty;
  EXPECT_FALSE(empty());
}

TEST_F(FileSystemTest, DrivesAreTheOneRoot) {
  Memc<DriveInfo> drives;
  // An old entry is put in first to show that ListDrives replaces the list rather than adding to
  // it.
  drives.New().name = u"stale";
  ListDrives(drives);
  ASSERT_EQ(drives.count(), 1);
  EXPECT_EQ(Text(drives[0].name), "/");
  EXPECT_EQ(drives[0].kind, DRIVE_KIND_FIXED);

  FileFind ff;
  ff.findDrives();
  ASSERT_TRUE(ff());
  EXPECT_EQ(Text(ff.name), "/");
  EXPECT_EQ(ff.kind, FILE_INFO_DRIVE);
  EXPECT_EQ(ff.driveKind(), DRIVE_KIND_FIXED);
  EXPECT_FALSE(ff());
}

TEST_F(FileSystemTest, FileInformation) {
  WriteAll(dir_ / "f.txt", "abc");
  fs::create_directories(dir_ / "d");
  FileInfo info;
  ASSERT_TRUE(info.get(String(u"f.txt")));
  EXPECT_EQ(info.kind, FILE_INFO_FILE);
  EXPECT_EQ(info.size, 3);
  DateTime now;
  now.getUTC();
  EXPECT_EQ(info.modified.year, now.year);
  EXPECT_GT(info.modified.month, 0);

  ASSERT_TRUE(info.get(String(u"d/")));
  EXPECT_EQ(info.kind, FILE_INFO_FOLDER);
  EXPECT_EQ(info.size, 0);
  // The root is reported as a drive, not a folder, and carries an empty time.
  ASSERT_TRUE(info.get(String(u"/")));
  EXPECT_EQ(info.kind, FILE_INFO_DRIVE);
  EXPECT_EQ(info.modified, DateTime());

  for (const Char *none : {u"", u"missing", u"C:\\"}) {
    // Kind and size are dirtied before each try, so the checks below prove that a failed get
    // resets them instead of leaving the previous file's values.
    info.kind = FILE_INFO_FILE;
    info.size = 9;
    EXPECT_FALSE(info.get(String(none)));
    EXPECT_EQ(info.kind, FILE_INFO_NONE);
    EXPECT_EQ(info.size, 0);
  }

  // Times far from 1970 survive the round trip.
  for (Int year : {1969, 2000, 2038, 2200}) {
    DateTime t;
    // The last day of February depends on the full century rule: 2000 divides by 400 and gets the
    // 29th, while 2200 divides by 100 but not by 400 and gets the 28th. The years also cover
    // negative seconds (1969) and times beyond a signed 32-bit count, which ends in January 2038.
    Bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    t.year = year, t.month = 2, t.day = leap ? 29 : 28, t.hour = 23, t.minute = 59, t.second = 58;
    ASSERT_TRUE(FTimeUTC(String(u"f.txt"), t));
    ASSERT_TRUE(info.get(String(u"f.txt")));
    EXPECT_EQ(info.modified, t) << year;
  }
  EXPECT_FALSE(FTimeUTC(String(u"missing"), DateTime()));
}

// Dates that do not exist are refused and leave the file's time as it was.
TEST_F(FileSystemTest, ImpossibleDatesAreRefused) {
  WriteAll(dir_ / "f.txt", "x");
  DateTime before;
  before.year = 2010, before.month = 6, before.day = 15, before.hour = 12;
  ASSERT_TRUE(FTimeUTC(at("f.txt"), before));
  struct Case {
    Int year, month, day, hour, minute, second;
  } cases[] = {
      {2001, 2, 29, 0, 0, 0},  {2100, 2, 29, 0, 0, 0},  {2004, 2, 30, 0, 0, 0}, {2019, 4, 31, 0, 0, 0},
      {2019, 0, 1, 0, 0, 0},   {2019, 13, 1, 0, 0, 0},  {2019, 5, 0, 0, 0, 0},  {2019, 5, 32, 0, 0, 0},
      {2019, 5, 1, 24, 0, 0},  {2019, 5, 1, 0, 60, 0},  {2019, 5, 1, 0, 0, 60}, {0, 0, 0, 0, 0, 0},
      {1600, 12, 31, 0, 0, 0}, {30828, 1, 1, 0, 0, 0}, {2019, 255, 255, 255, 255, 255},
  };
  // Every field value in the table fits in a byte, so the casts change nothing and each date
  // reaches FTimeUTC as written.
  for (const Case &c : cases) {
    DateTime t;
    t.year = c.year, t.month = Byte(c.month), t.day = Byte(c.day);
    t.hour = Byte(c.hour), t.minute = Byte(c.minute), t.second = Byte(c.second);
    EXPECT_FALSE(FTimeUTC(at("f.txt"), t)) << Text(t.toText(true));
  }
  FileInfo info;
  ASSERT_TRUE(info.get(at("f.txt")));
  // One check after the loop is enough: no refused date equals the earlier one, and nothing in the
  // loop sets it back.
  EXPECT_EQ(info.modified, before);
  // The edges that do exist are taken.
  for (Case ok : {Case{2000, 2, 29, 23, 59, 59}, Case{2019, 12, 31, 0, 0, 0}}) {
    DateTime t;
    t.year = ok.year, t.month = Byte(ok.month), t.day = Byte(ok.day);
    t.hour = Byte(ok.hour), t.minute = Byte(ok.minute), t.second = Byte(ok.second);
    EXPECT_TRUE(FTimeUTC(at("f.txt"), t)) << Text(t.toText(true));
    ASSERT_TRUE(info.get(at("f.txt")));
    EXPECT_EQ(info.modified, t);
  }
}

// --- Changes ----------------------------------------------------------------------------------

TEST_F(FileSystemTest, DeleteRemovesFilesOnly) {
  WriteAll(dir_ / "f", "x");
  fs::create_directories(dir_ / "d");
  EXPECT_TRUE(FDelFile(String(u"f")));
  EXPECT_FALSE(fs::exists(dir_ / "f"));
  EXPECT_FALSE(FDelFile(String(u"f")));
  // The folder is empty, so the refusal comes from its being a folder and not from its contents.
  EXPECT_FALSE(FDelFile(String(u"d")));
  EXPECT_TRUE(fs::is_directory(dir_ / "d"));
}

TEST_F(FileSystemTest, ReplaceMovesOverTheTarget) {
  WriteAll(dir_ / "new", "new data");
  WriteAll(dir_ / "old", "old data");
  EXPECT_TRUE(FReplace(String(u"new"), at("old")));
  EXPECT_EQ(ReadAll(dir_ / "old"), "new data");
  EXPECT_FALSE(fs::exists(dir_ / "new"));

  EXPECT_TRUE(FReplace(String(u"old"), at("old")));  // onto itself: untouched
  EXPECT_EQ(ReadAll(dir_ / "old"), "new data");
  // Names differing in case are two different files here, so this is a real move and "old" must be
  // gone afterwards.
  EXPECT_TRUE(FReplace(String(u"old"), String(u"OLD")));  // only the case changes
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"OLD"}));
  EXPECT_FALSE(FReplace(String(u"missing"), String(u"OLD")));
  EXPECT_EQ(ReadAll(dir_ / "OLD"), "new data");
}

TEST_F(FileSystemTest, ReplaceAcrossDevicesCopiesThenRemoves) {
  WriteAll(dir_ / "src", std::string(200000, 'q'));
  WriteAll(dir_ / "dst", "old");
  // Gives the source a mode of its own, so the check below can tell that the copy takes over the
  // source's permissions and not merely some default.
  fs::permissions(dir_ / "src", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Makes the next rename report that the two names lie on different devices, the one error that
  // FReplace answers by copying and then deleting the source.
  Platform::FailNextRename(EXDEV);
  EXPECT_TRUE(FReplace(String(u"src"), String(u"dst")));
  EXPECT_EQ(ReadAll(dir_ / "dst"), std::string(200000, 'q'));
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"dst"}));  // no copy left behind
  EXPECT_EQ(fs::status(dir_ / "dst").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Any other failure of the rename is a failure.
  WriteAll(dir_ / "src", "x");
  Platform::FailNextRename(EACCES);
  EXPECT_FALSE(FReplace(String(u"src"), String(u"dst")));
  EXPECT_EQ(ReadAll(dir_ / "dst"), std::string(200000, 'q'));
}

TEST_F(FileSystemTest, RenameNeverReplaces) {
  WriteAll(dir_ / "a", "a data");
  WriteAll(dir_ / "b", "b data");
  EXPECT_FALSE(FRename(String(u"a"), at("b")));  // both kept as they were
  EXPECT_EQ(ReadAll(dir_ / "a"), "a data");
  EXPECT_EQ(ReadAll(dir_ / "b"), "b data");

  EXPECT_TRUE(FRename(String(u"a"), String(u"A")));  // a name differing in case is another name
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"A", "b"}));
  EXPECT_TRUE(FRename(String(u"A"), String(u"A")));  // onto itself
  EXPECT_FALSE(FRename(String(u"missing"), String(u"c")));
  EXPECT_FALSE(FRename(String(u"A"), String()));

  fs::create_directories(dir_ / "d/inner");
  fs::create_directories(dir_ / "e");
  // The system's own rename would replace an empty folder, so FRename has to refuse an existing
  // target itself.
  EXPECT_FALSE(FRename(String(u"d/"), String(u"e")));  // not even onto an empty folder
  EXPECT_TRUE(FRename(String(u"d/"), at("f/")));
  EXPECT_TRUE(fs::is_directory(dir_ / "f/inner"));
  EXPECT_FALSE(FRename(String(u"b"), String(u"f")));

  Platform::FailNextRename(EXDEV);  // across devices it refuses rather than copy
  EXPECT_FALSE(FRename(String(u"b"), String(u"g")));
  EXPECT_EQ(ReadAll(dir_ / "b"), "b data");
}

class TrashTest : public FileSystemTest {
 protected:
  void SetUp() override {
    // The base class goes first because dir_ must exist before the trash can be placed below it.
    // Pointing XDG_DATA_HOME there keeps the tests out of the user's real trash.
    FileSystemTest::SetUp();
    const char *old = std::getenv("XDG_DATA_HOME");
    // Keeps an unset variable apart from one set to an empty string, which have to be restored
    // differently. The value itself is copied, since the pointer from getenv may not outlive the
    // setenv below.
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  }
  void TearDown() override {
    if (had_) setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    FileSystemTest::TearDown();
  }
  fs::path trash() const { return dir_ / "xdg/Trash"; }

  bool had_ = false;
  std::string old_;
};

TEST_F(TrashTest, RecycledItemsGoToTheTrashWithTheirRecord) {
  WriteAll(dir_ / "my save.sav", "one");
  ASSERT_TRUE(FRecycle(String(u"my save.sav")));
  EXPECT_FALSE(fs::exists(dir_ / "my save.sav"));
  EXPECT_EQ(ReadAll(trash() / "files/my save.sav"), "one");
  std::string info = ReadAll(trash() / "info/my save.sav.trashinfo");
  // rfind with position 0 can match at the very start only, which makes this a prefix test. The
  // space in the name must be written as %20 in the record.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + dir_.string() + "/my%20save.sav\nDeletionDate=", 0), 0u) << info;
  // 13 is the length of "DeletionDate=", 19 that of the date, and 1 the closing newline, so
  // nothing may follow the date line.
  EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1);  // YYYY-MM-DDThh:mm:ss

  // The same name again gets a name of its own.
  WriteAll(dir_ / "my save.sav", "two");
  ASSERT_TRUE(FRecycle(Str(dir_ / "my save.sav")));
  // The number goes before the extension and starts at 2, and the record carries the same changed
  // name as the file.
  EXPECT_EQ(ReadAll(trash() / "files/my save.2.sav"), "two");
  EXPECT_TRUE(fs::exists(trash() / "info/my save.2.sav.trashinfo"));

  fs::create_directories(dir_ / "Scenario/maps");
  WriteAll(dir_ / "Scenario/maps/m", "m");
  ASSERT_TRUE(FRecycle(String(u"Scenario\\")));
  EXPECT_EQ(ReadAll(trash() / "files/Scenario/maps/m"), "m");
  EXPECT_FALSE(fs::exists(dir_ / "Scenario"));

  EXPECT_FALSE(FRecycle(String(u"missing")));
  EXPECT_FALSE(FRecycle(String(u"xdg")));  // the trash's own folder
  // Two saves and one folder were recycled; the two refused calls must not leave records behind.
  EXPECT_EQ(Names(trash() / "info").size(), 3u);
}

// --- The safe save ----------------------------------------------------------------------------

// A memory stream holding the text.
void Fill(File &f, const std::string &text) {
  f.writeMem();
  f.put(text.data(), Long(text.size()));
  // CopyToSafe copies from the current position, so without this rewind a save would find nothing
  // left to write.
  f.pos(0);
}

TEST_F(FileSystemTest, SafeSaveReplacesTheTarget) {
  WriteAll(dir_ / "game.sav", "old");
  File data;
  Fill(data, "header|new contents");
  // Skips the seven characters of "header|", so only "new contents" may reach the target.
  data.pos(7);  // from the current position on
  DateTime when;
  when.year = 2021, when.month = 3, when.day = 4, when.hour = 5, when.minute = 6, when.second = 7;
  ASSERT_TRUE(CopyToSafe(data, String(u"game.sav"), &when));
  EXPECT_EQ(ReadAll(dir_ / "game.sav"), "new contents");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"game.sav"}));
  FileInfo info;
  ASSERT_TRUE(info.get(String(u"game.sav")));
  EXPECT_EQ(info.modified, when);

  // A new target, written in place without a suffix, and through a lock.
  SyncLock lock;
  data.pos(0);
  ASSERT_TRUE(CopyToSafe(data, String(u"fresh.sav"), nullptr, nullptr, u"", &lock));
  EXPECT_EQ(ReadAll(dir_ / "fresh.sav"), "header|new contents");
  // The lock must have been released by the time the save returns.
  EXPECT_FALSE(lock.owned());
  EXPECT_FALSE(CopyToSafe(data, String()));
}

TEST_F(FileSystemTest, SafeSaveOverAReadOnlyTargetKeepsItReadOnly) {
  WriteAll(dir_ / "locked.sav", "old");
  ASSERT_TRUE(FReadOnly(String(u"locked.sav"), true));
  File data;
  Fill(data, "new");
  // The target's read-only state must neither stop the save nor be lost by it, although the file
  // behind the name is a new one.
  ASSERT_TRUE(CopyToSafe(data, String(u"locked.sav")));
  EXPECT_EQ(ReadAll(dir_ / "locked.sav"), "new");
  FileInfo info;
  ASSERT_TRUE(info.get(String(u"locked.sav")));
  EXPECT_TRUE(info.readOnly());
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"locked.sav"}));
}

TEST_F(FileSystemTest, FailedSafeSaveLeavesTheOldFileAndNoTemporary) {
  const FILE_FAULT faults[] = {FILE_FAULT_CREATE, FILE_FAULT_WRITE, FILE_FAULT_FLUSH, FILE_FAULT_REPLACE};
  // Covers all eight pairs of failing step and read-only state. Whatever step fails, the contents,
  // the read-only bit and the list of names must be as before.
  for (FILE_FAULT fault : faults) {
    for (Bool read_only : {false, true}) {
      WriteAll(dir_ / "game.sav", "old contents");
      FReadOnly(String(u"game.sav"), read_only);
      File data;
      Fill(data, std::string(300000, 'n'));  // larger than the copy chunk and the write buffer
      // A read-only target is replaced a second time once its bit is cleared: fail both.
      FailNextFileOp(fault, 2);
      EXPECT_FALSE(CopyToSafe(data, String(u"game.sav"))) << int(fault);
      EXPECT_EQ(ReadAll(dir_ / "game.sav"), "old contents") << int(fault);
      EXPECT_EQ(Names(dir_), (std::set<std::string>{"game.sav"})) << int(fault);
      FileInfo info;
      ASSERT_TRUE(info.get(String(u"game.sav")));
      EXPECT_EQ(info.readOnly(), read_only) << int(fault);
      // WriteAll has to overwrite this file in the next round, which a read-only target could
      // prevent.
      FReadOnly(String(u"game.sav"), false);
      // A fault armed twice may have been hit once or not at all the second time, so the rest is
      // dropped before the next pair.
      FailNextFileOp(FILE_FAULT_NONE);
    }
  }
}

TEST_F(FileSystemTest, SafeSaveRetriesAReadOnlyTargetOnce) {
  WriteAll(dir_ / "game.sav", "old");
  FReadOnly(String(u"game.sav"), true);
  File data;
  Fill(data, "new");
  // Armed for one failure: the first replace fails, the read-only bit is cleared, and the second
  // try succeeds. The bit must be back afterwards.
  FailNextFileOp(FILE_FAULT_REPLACE);
  EXPECT_TRUE(CopyToSafe(data, String(u"game.sav")));
  EXPECT_EQ(ReadAll(dir_ / "game.sav"), "new");
  FileInfo info;
  ASSERT_TRUE(info.get(String(u"game.sav")));
  EXPECT_TRUE(info.readOnly());

  // A fault is used up by the one operation it hit.
  FailNextFileOp(FILE_FAULT_CREATE);
  data.pos(0);
  EXPECT_FALSE(CopyToSafe(data, String(u"game.sav")));
  EXPECT_TRUE(CopyToSafe(data, String(u"game.sav")));
}

TEST_F(FileSystemTest, FailedInPlaceSaveLeavesNoTarget) {
  File data;
  Fill(data, "contents");
  FailNextFileOp(FILE_FAULT_WRITE);
  // An empty suffix makes the target itself the file being written. There is no old file to fall
  // back on, so a failed write has to remove the partial one.
  EXPECT_FALSE(CopyToSafe(data, String(u"inplace.sav"), nullptr, nullptr, u""));
  EXPECT_FALSE(fs::exists(dir_ / "inplace.sav"));
}

TEST_F(FileSystemTest, SafeSaveIntoAMissingFolderFails) {
  File data;
  Fill(data, "x");
  EXPECT_FALSE(CopyToSafe(data, String(u"nowhere/game.sav")));
  // The save does not create the missing folder on its way to failing.
  EXPECT_EQ(Names(dir_).size(), 0u);
}

// A streamed save: many small writes across the write buffer, a value patched behind the
// position, and the old file untouched until the end.
TEST_F(FileSystemTest, StreamedSafeSaveReplacesTheTargetOnlyAtItsEnd) {
  WriteAll(dir_ / "game.sav", "old");
  File out;
  ASSERT_TRUE(BeginSafeSave(out, String(u"game.sav")));
  std::string expected;
  for (Int i = 0; i < 30000; ++i) {
    char bytes[5] = {char(i), char(i >> 8), 'a', 'b', char(i % 7)};
    // Lengths run 1, 2, 3, 4, 5 and repeat, 15 bytes every five rounds and 90000 in all, so writes
    // meet the buffer's edges at varying offsets. The expected string grows in step.
    Long n = 1 + i % 5;
    ASSERT_TRUE(out.put(bytes, n));
    expected.append(bytes, size_t(n));
  }
  // Goes back into data written long ago and overwrites bytes 3 and 4 without changing the length.
  ASSERT_TRUE(out.pos(3));
  ASSERT_TRUE(out.put("XY", 2));
  expected.replace(3, 2, "XY");
  // Without this return to the end, "end" would overwrite the bytes from position 5 on instead of
  // being appended.
  ASSERT_TRUE(out.pos(out.size()));
  ASSERT_TRUE(out.put("end", 3));
  expected += "end";
  EXPECT_EQ(ReadAll(dir_ / "game.sav"), "old");
  // Until EndSafeSave the new data lives beside the target under the suffix "@new", and the old
  // file stays complete.
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"game.sav", "game.sav@new"}));
  ASSERT_TRUE(EndSafeSave(out, String(u"game.sav"), true));
  EXPECT_EQ(ReadAll(dir_ / "game.sav"), expected);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"game.sav"}));
}

TEST_F(FileSystemTest, FailedStreamedSaveLeavesTheOldFileAndNoTemporary) {
  struct Case {
    FILE_FAULT fault;
    Bool writer_ok;  // what the writer reports
    const Char *suffix;
    Long fillCount;  // bytes filled into the 10 reserved ahead of the rest
  } cases[] = {
      {FILE_FAULT_CREATE, true, u"@new", 10}, {FILE_FAULT_WRITE, true, u"@new", 10},
      {FILE_FAULT_FLUSH, true, u"@new", 10},  {FILE_FAULT_REPLACE, true, u"@new", 10},
      {FILE_FAULT_NONE, false, u"@new", 10},  {FILE_FAULT_NONE, true, u"@new", 9},
  };
  for (const Case &c : cases) {
    WriteAll(dir_ / "game.sav", "old contents");
    FailNextFileOp(c.fault, 1, 10);
    File out;
    if (BeginSafeSave(out, String(u"game.sav"), nullptr, c.suffix)) {
      // Ten bytes are set aside at the front, the large block follows, and the gap is filled last.
      // In the final case 9 bytes are offered for 10 reserved, and that mismatch alone must make
      // the save fail.
      const FileRegion place = out.reserve(10);
      std::string big(300000, 'n');
      out.put(big.data(), Long(big.size()));
      // A fill that fails is seen by the end of the save even when the writer does not look.
      out.fill(place, "0123456789", c.fillCount);
    }
    // Called even when BeginSafeSave returned false, so ending a save that never started must
    // report failure too. The suffix has to match the one given at the start, because it names the
    // temporary to be replaced or removed.
    EXPECT_FALSE(EndSafeSave(out, String(u"game.sav"), c.writer_ok, nullptr, c.suffix)) << int(c.fault);
    EXPECT_EQ(ReadAll(dir_ / "game.sav"), "old contents") << int(c.fault);
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"game.sav"})) << int(c.fault);
    FailNextFileOp(FILE_FAULT_NONE);
  }
  // Written in place, a failed save leaves nothing.
  File out;
  ASSERT_TRUE(BeginSafeSave(out, String(u"inplace.sav"), nullptr, u""));
  out.put("x", 1);
  // The writer's false is enough to discard the file, although every write went through.
  EXPECT_FALSE(EndSafeSave(out, String(u"inplace.sav"), false, nullptr, u""));
  EXPECT_FALSE(fs::exists(dir_ / "inplace.sav"));
}

// The bytes on disk are those the cipher made.
class XorCipher : public Cipher {
 public:
  // XOR with the same bytes undoes itself, so both directions share apply.
  void encrypt(void *dest, const void *src, Long size, Int offset) override { apply(dest, src, size, offset); }
  void decrypt(void *dest, const void *src, Long size, Int offset) override { apply(dest, src, size, offset); }

 private:
  static void apply(void *dest, const void *src, Long size, Int offset) {
    auto *d = static_cast<Byte *>(dest);
    auto *s = static_cast<const Byte *>(src);
    // Each key byte depends on offset plus index, so data handled in pieces matches data handled
    // at once if the offset carries on. With offset 0, 's' (0x73) becomes 0x73 ^ 0x5A = 0x29 and
    // 'e' (0x65) becomes 0x65 ^ 0x5B = 0x3E. A null source yields the bare key bytes.
    for (Long i = 0; i < size; ++i) d[i] = s ? Byte(s[i] ^ Byte(0x5A + offset + i)) : Byte(0x5A + offset + i);
  }
};

TEST_F(FileSystemTest, SafeSaveWritesThroughTheCipher) {
  XorCipher cipher;
  File data;
  Fill(data, "secret");
  ASSERT_TRUE(CopyToSafe(data, String(u"c.sav"), nullptr, &cipher));
  std::string raw = ReadAll(dir_ / "c.sav");
  // The cipher changes bytes but not their number, so the file is as long as the text.
  ASSERT_EQ(raw.size(), 6u);
  EXPECT_NE(raw, "secret");
  File back;
  ASSERT_TRUE(back.readStd(String(u"c.sav"), &cipher));
  char text[6];
  ASSERT_TRUE(back.get(text, 6));
  EXPECT_EQ(std::string(text, 6), "secret");
}

TEST_F(FileSystemTest, PlayerNamesStayInTheSaveFolder) {
  fs::create_directories(dir_ / "Save");
  String typed(u"../../evil");
  String name = CleanFileName(typed);
  ASSERT_TRUE(name.is());
  File data;
  Fill(data, "x");
  ASSERT_TRUE(CopyToSafe(data, String(u"Save/") + name + u".sav"));
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"Save"}));
  // Taken literally, "Save/../../evil.sav" would land in the parent of dir_, which the check above
  // does not look at. Finding exactly one file inside Save is what shows that the name was kept
  // in.
  EXPECT_EQ(Names(dir_ / "Save").size(), 1u);
  // A name of spaces and dots cleans down to nothing, so callers must test is() before building a
  // path from the result.
  EXPECT_FALSE(CleanFileName(String(u" . ")).is());
}
}  // namespace
}  // namespace Ko
