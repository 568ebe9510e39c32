/*
 * Checks path text functions, the opening of files, programs and addresses, and the lookup of user
 * folders on a POSIX desktop. The path functions are run from tables that mix both separators. In
 * the ShellTest cases a small script replaces the desktop's opener: a test calls Run or Explore,
 * waits for the script's output file and compares its lines. The folder tests point HOME and the
 * XDG variables at a temporary folder through EnvGuard. Opener, working folder, environment and
 * clipboard hooks belong to the whole process, so whatever a test changes has to be put back
 * before the next one runs.
 */
#include "engine/core/memory.h"
#include "engine/core/path.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/program.h"
#include "engine/core/text.h"
#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/shell_posix.h"
#include "support/utf8_text.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;

using Ko::Test::Text;
// Null gets a text of its own, so a failed comparison can tell it from an empty string and still
// print it.
std::string Text(const Char *s) { return s ? Platform::ToUtf8(s) : std::string("<null>"); }
String Str(const std::string &s) { return String(Platform::FromUtf8(s.c_str()).c_str()); }

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // Undoes the changes newest first. A variable changed twice has two records, and the older one,
  // holding the value from before the test, must be written last.
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
      else unsetenv(it->name.c_str());
    }
  }
  // The record has to be taken first, since save() reads whatever value is current.
  void set(const char *name, const std::string &value) {
    save(name);
    setenv(name, value.c_str(), 1);
  }
  void unset(const char *name) {
    save(name);
    unsetenv(name);
  }

 private:
  struct Saved {
    std::string name, value;
    // Tells an unset variable from an empty one; both are stored with an empty value, but only the
    // first must be unset again.
    bool had;
  };
  // The value is copied at once, because a later setenv or unsetenv may invalidate the pointer
  // that getenv returned.
  void save(const char *name) {
    const char *v = std::getenv(name);
    saved_.push_back({name, v ? v : "", v != nullptr});
  }
  std::vector<Saved> saved_;
};

using TempDir = Test::TempFolder;

// --- Path functions -------------------------------------------------------------------------

TEST(PathTest, FolderPartByMode) {
  // Mode 1 ends the folder with a separator, mode 0 leaves it off, and mode -1 follows the path:
  // "a/b/" gives "a/" but "a/b" gives "a". A separator at the end does not count as an empty last
  // component. Roots such as "/" and "C:\" have no folder part and give an empty text.
  struct Case {
    const Char *path;
    Int mode;
    const char *folder;
  } cases[] = {
      {u"a/b/", -1, "a/"},       {u"a/b", -1, "a"},         {u"a/b", 1, "a/"},
      {u"a/b/", 0, "a"},         {u"a\\b\\c", -1, "a\\b"},  {u"/abc", -1, "/"},
      {u"/abc/", 1, "/"},        {u"\\\\server", -1, "\\\\"}, {u"\\\\", -1, ""},
      {u"\\\\server\\share", -1, "\\\\server"},             {u"C:\\", -1, ""},
      {u"C:", 1, ""},            {u"/", -1, ""},            {u"name", 1, ""},
      {u"", -1, ""},
  };
  for (const Case &c : cases) {
    PathBuffer buffer;
    EXPECT_EQ(Text(PathFolder(c.path, c.mode, buffer)), c.folder) << Text(c.path) << " mode " << c.mode;
  }
  EXPECT_EQ(Text(PathFolder(String(u"x/y/z"))), "x/y");
  EXPECT_EQ(Text(PathFolder(String(u"x/y/z/"))), "x/y/");
  PathBuffer buffer;
  EXPECT_EQ(Text(PathFolder(nullptr, -1, buffer)), "");
}

TEST(PathTest, FolderPartOfAnOverlongPathStaysInTheBuffer) {
  String longPath;
  for (Int i = 0; i < 300; ++i) longPath += u"abcd/";
  PathBuffer buffer;
  // The marker sits where the last possible terminator goes. If a cut result filled the buffer
  // without ending it, Length would run past the marker and the check below would fail.
  buffer[PathBufferSize - 1] = u'X';
  const Char *folder = PathFolder(longPath(), 1, buffer);
  EXPECT_LT(Length(folder), PathBufferSize);
  // The cut must leave room for the separator that mode 1 asks for.
  EXPECT_EQ(folder[Length(folder) - 1], u'/');
}

// Without a trailing separator to drop, the result points into the caller's text and lives only as
// long as that text. "a/b/" without keep has to lose its last character, so "b" is written to the
// buffer instead. A disk under /Volumes counts as a root, so its name is the whole path.
TEST(PathTest, LastComponent) {
  struct Case {
    const Char *path;
    Bool keep;
    const char *name;
    Bool points_into;  // the result lies in the given text
  } cases[] = {
      {u"a/b/", false, "b", false}, {u"a/b/", true, "b/", true}, {u"a\\b", false, "b", true},
      {u"name", false, "name", true}, {u"C:\\", false, "C:", false}, {u"C:\\", true, "C:\\", true},
      {u"C:", false, "C:", true},  {u"/Volumes/Disk/", false, "/Volumes/Disk", false},
      {u"/", false, "", false},    {u"/x/", true, "x/", true},
  };
  for (const Case &c : cases) {
    PathBuffer buffer;
    const Char *r = PathFileName(c.path, c.keep, buffer);
    EXPECT_EQ(Text(r), c.name) << Text(c.path);
    // The end of the text is included, since an empty name may point at the terminator.
    Bool into = r >= c.path && r <= c.path + Length(c.path);
    EXPECT_EQ(into, c.points_into) << Text(c.path);
  }
  PathBuffer buffer;
  EXPECT_EQ(PathFileName(nullptr, false, buffer), nullptr);
  // An empty path gives null like a missing one, unlike "/", which gives an empty name.
  EXPECT_EQ(PathFileName(u"", true, buffer), nullptr);
  EXPECT_EQ(Text(PathFileName(String(u"dir/sub/"))), "sub");
}

// Only the last component is searched, so the dot in "a.b/c" does not count, while a trailing
// separator is ignored and "a.b/" gives "b". Null means that there is no dot at all; "x." has an
// extension that is empty.
TEST(PathTest, Extension) {
  struct Case {
    const Char *path;
    const char *ext;  // null for none
  } cases[] = {
      {u"a.b/c", nullptr}, {u"dir/.cfg", "cfg"}, {u"x.tar.gz", "gz"}, {u"a.b/", "b"},
      {u"noext", nullptr}, {u"x.", ""},          {u"d.x\\f.TXT", "TXT"},
  };
  for (const Case &c : cases) {
    PathBuffer buffer;
    const Char *r = PathExtension(c.path, buffer);
    if (!c.ext) EXPECT_EQ(r, nullptr) << Text(c.path);
    else EXPECT_EQ(Text(r), c.ext) << Text(c.path);
  }
  EXPECT_EQ(Text(PathExtension(String(u"save/game.sav"))), "sav");
  EXPECT_FALSE(PathExtension(String(u"a.b/c")).is());
}

TEST(PathTest, DriveRootsAbsoluteAndUrls) {
  // A disk root is exactly one name below Volumes, in any letter case, with at most one separator
  // after it. "/Volumes" alone and "/Volumes/Disk/x" therefore fail below.
  for (const Char *root : {u"C:", u"c:/", u"z:\\", u"\\", u"/", u"/Volumes/Disk/", u"/volumes/Disk", u"\\VOLUMES\\d"})
    EXPECT_TRUE(PathIsDriveRoot(root)) << Text(root);
  for (const Char *other : {u"/Volumes/Disk/x", u"/Volumes/", u"/Volumes", u"/Volumes/Disk//", u"C:x", u"C:\\x",
                            u"//", u"", u"abc"})
    EXPECT_FALSE(PathIsDriveRoot(other)) << Text(other);
  EXPECT_FALSE(PathIsDriveRoot(nullptr));

  // A letter with a colon is enough, so "C:x" counts as absolute although it is not a drive root.
  for (const Char *abs : {u"C:x", u"/x", u"\\x", u"z:"}) EXPECT_TRUE(PathIsAbsolute(abs)) << Text(abs);
  for (const Char *rel : {u"x", u"1:x", u"", u"./x"}) EXPECT_FALSE(PathIsAbsolute(rel)) << Text(rel);
  EXPECT_FALSE(PathIsAbsolute(nullptr));

  // The part before "://" may hold letters, digits and hyphens and may even be empty. A dot in it,
  // a leading space or a single slash makes the text no address, which keeps "c:/x" a path.
  for (const Char *url : {u"http://x", u"a-b9://", u"://x", u"steam://run"}) EXPECT_TRUE(PathIsUrl(url)) << Text(url);
  for (const Char *not_url : {u"c:/x", u"a.b://x", u"http:/x", u"http:x", u"", u" http://x"})
    EXPECT_FALSE(PathIsUrl(not_url)) << Text(not_url);
}

TEST(PathTest, FirstComponent) {
  EXPECT_EQ(Text(PathFirstComponent(String(u"a/b/c"))), "a");
  EXPECT_EQ(Text(PathFirstComponent(String(u"ab\\c"))), "ab");
  EXPECT_EQ(Text(PathFirstComponent(String(u"/a"))), "");
  EXPECT_EQ(Text(PathFirstComponent(String(u"abc"))), "abc");
  String longName;
  for (Int i = 0; i < 1100; ++i) longName += u'q';
  // Of the 1100 characters 1023 remain: an overlong component is cut and not refused.
  EXPECT_EQ(PathFirstComponent(longName).length(), 1023);
}

TEST(PathTest, NormalizeRemovesParentComponents) {
  // Each ".." removes the nearest ordinary component before it. In "a/../../../b" the first one
  // cancels "a" and the other two stay, giving "../../b". A name that merely begins with dots,
  // such as "..x", is ordinary. The separator in front of a removed component stays, so "a/b/.."
  // gives "a/".
  struct Case {
    const Char *path;
    const char *normal;
  } cases[] = {
      {u"a/b/../c", "a/c"},   {u"a/..", ""},           {u"x/../../y", "../y"},  {u"../x", "../x"},
      {u"a\\b\\..\\c", "a\\c"}, {u"/a/../b", "/b"},       {u"/../x", "/../x"},     {u"a/b/..", "a/"},
      {u"..x/../y", "y"},     {u"a/b/c", "a/b/c"},     {u"", ""},
      // A ".." never cancels a ".." before it: that would address another file.
      {u"../../x", "../../x"}, {u"a/../../../b", "../../b"}, {u"../a/../../b", "../../b"},
  };
  for (const Case &c : cases) EXPECT_EQ(Text(NormalizePath(String(c.path))), c.normal) << Text(c.path);
}

TEST(PathTest, CleanFileNameKeepsTheNameInItsFolder) {
  // Separators, colons and control characters become '_', and so does the second dot of a pair:
  // "../" turns into ".__". Outer spaces are trimmed, and letters outside ASCII are kept.
  struct Case {
    const Char *typed;
    const char *clean;  // "" = refused
  } cases[] = {
      {u"My Tavern", "My Tavern"},
      {u"../../etc/passwd", ".__.__etc_passwd"},
      {u"..\\..\\x", ".__.__x"},
      {u"C:\\Windows", "C__Windows"},
      {u"a\tb\nc\x7f", "a_b_c_"},
      {u"  spaced  ", "spaced"},
      {u"Zażółć", "Zażółć"},
      {u"..", "._"},
      {u".", ""},
      {u"", ""},
      {u"   ", ""},
  };
  for (const Case &c : cases) {
    String clean = CleanFileName(String(c.typed));
    EXPECT_EQ(Text(clean), c.clean) << Text(c.typed);
    // These checks hold the rule for every row apart from its exact text: no separator, no control
    // character below the space and no "..", so the name cannot lead out of its folder.
    for (Int i = 0; i < clean.length(); ++i) {
      EXPECT_FALSE(IsPathSeparator(clean[i]));
      EXPECT_GE(clean[i], u' ');
    }
    EXPECT_FALSE(TextContains(clean, u"..")) << Text(c.typed);
  }
}

// --- Opening through the desktop --------------------------------------------------------------

TEST(PathTest, ParametersSplitAsACommandLineWithNothingExpanded) {
  // Quotes group characters and vanish, even inside a word: pre"fix mid"post is one argument. An
  // empty pair gives an empty argument, and an unclosed quote runs to the end of the text.
  // Backslashes and shell characters are plain text.
  struct Case {
    const Char *text;
    std::vector<std::string> args;
  } cases[] = {
      {u"", {}},
      {u"   \t ", {}},
      {u"a b\tc", {"a", "b", "c"}},
      {u"  one   two  ", {"one", "two"}},
      {u"\"two words\" next", {"two words", "next"}},
      {u"pre\"fix mid\"post", {"prefix midpost"}},
      {u"\"\" x", {"", "x"}},
      {u"\"unclosed quote", {"unclosed quote"}},
      {u"$(id) `id` ~ *.txt a;b|c \\n", {"$(id)", "`id`", "~", "*.txt", "a;b|c", "\\n"}},
  };
  for (const Case &c : cases) {
    Memc<String> args = SplitParameters(String(c.text));
    std::vector<std::string> got;
    for (const String &a : args) got.push_back(Text(a));
    EXPECT_EQ(got, c.args) << Text(c.text);
  }
}

// The target stays one element of the argument list, so its spaces, semicolons and "$(id)" reach
// the opener unchanged.
TEST(PathTest, OpenerArgvHoldsTheTargetAsOneArgument) {
  auto argv = Platform::OpenerArgv(u"https://x/a b;rm -rf ~|$(id)");
  ASSERT_EQ(argv.size(), 2u);
  EXPECT_EQ(argv[0], "xdg-open");
  EXPECT_EQ(argv[1], "https://x/a b;rm -rf ~|$(id)");
}

// Stands in for the desktop's opener: records its working folder and arguments.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder_ = dir_.root() / "opener";
    // The script names its output after its own path, "$0.out", so this name must be the
    // recorder's with ".out" added.
    out_ = dir_.root() / "opener.out";
    // The lines go to a temporary name and are then moved into place, so a test that waits for the
    // file to exist never reads half of it. The stream is a temporary too and closes at the end of
    // the statement, before anything runs the script.
    std::ofstream(recorder_) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"arg:$a\"; done; } > \"$0.tmp\"\n"
                                "mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(recorder_, fs::perms::owner_all);
    Platform::SetShellOpener(recorder_.c_str());
    old_cwd_ = fs::current_path();
  }
  // Runs even after a failed ASSERT, so a test may change the folder or the opener and return
  // early without affecting the next one.
  void TearDown() override {
    Platform::SetShellOpener(nullptr);
    fs::current_path(old_cwd_);
  }
  // What the opener recorded, once it has run.
  std::vector<std::string> Recorded() {
    // Run returns before the opener has finished, so this polls for up to 500 * 10 ms = 5 seconds.
    // If nothing appears, the list stays empty and the caller's size check fails.
    for (int i = 0; i < 500 && !fs::exists(out_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removed so that the next call in the same test waits for new output and does not read the
    // old lines again.
    fs::remove(out_);
    return lines;
  }

  TempDir dir_;
  fs::path recorder_, out_, old_cwd_;
};

TEST_F(ShellTest, WebPageOpensWithTheAddressAsOneArgument) {
  String url(u"https://example.com/?q=$(touch${IFS}pwned);x|id");
  ASSERT_TRUE(Ko::Run(url));
  auto lines = Recorded();
  // The first line is the working folder and each argument adds one, so two lines mean exactly one
  // argument.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "arg:https://example.com/?q=$(touch${IFS}pwned);x|id");
  // Had a shell expanded the address, touch would have left this file in one of the two folders
  // checked here.
  EXPECT_FALSE(fs::exists(dir_.root() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ShellTest, RefusedRequestsStartNothing) {
  fs::create_directories(dir_.root() / "sub");
  std::ofstream(dir_.root() / "sub" / "notes.txt") << "x";
  String file = Str((dir_.root() / "sub" / "notes.txt").string());
  EXPECT_FALSE(Ko::Run(file, String(), false, true));  // elevation
  EXPECT_FALSE(Ko::Run(String(u"http://x"), String(), false, true));
  EXPECT_FALSE(Ko::Run(Str(dir_.str() + "/missing.txt")));
  EXPECT_FALSE(Explore(Str(dir_.str() + "/missing.txt")));
  EXPECT_TRUE(Ko::Run(String()));  // nothing to open
  // There is no event to wait for when nothing should happen, so a short pause gives a wrongly
  // started opener time to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(ShellTest, AddressesOfAnySchemeGoToTheOpener) {
  for (const char *url : {"steam://run/1", "file:///etc/passwd", "mailto-x://a b"}) {
    ASSERT_TRUE(Ko::Run(Str(url))) << url;
    auto lines = Recorded();
    ASSERT_EQ(lines.size(), 2u) << url;
    EXPECT_EQ(lines[1], std::string("arg:") + url);
  }
}

TEST_F(ShellTest, AProgramStartsWithItsParametersAndAnyOtherFileOpensWithout) {
  // The child writes its working folder and each argument to a file of its own.
  fs::path child = dir_.root() / "sub" / "child";
  // Recorded() reads only the opener's file, so the child's output is awaited separately with the
  // same loop.
  fs::path written = dir_.root() / "sub" / "child.out";
  fs::create_directories(child.parent_path());
  std::ofstream(child) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"arg:$a\"; done; } > \"$0.tmp\"\n"
                          "mv \"$0.tmp\" \"$0.out\"\n";
  fs::permissions(child, fs::perms::owner_all);
  ASSERT_TRUE(Ko::Run(Str(child.string()), String(u"\"two words\" $(touch${IFS}pwned);x"), true));
  for (int i = 0; i < 500 && !fs::exists(written); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::string> lines;
  std::ifstream in(written);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // The program starts in its own folder, not in the test's. Both sides are compared as real
  // paths, because the temporary folder may be reached through a symbolic link.
  EXPECT_EQ(fs::path(lines[0]), fs::canonical(child.parent_path()));
  EXPECT_EQ(lines[1], "arg:two words");
  // The parameter text is split at spaces outside quotes and nothing else, so this part, having
  // none, arrives whole.
  EXPECT_EQ(lines[2], "arg:$(touch${IFS}pwned);x");
  EXPECT_FALSE(fs::exists(dir_.root() / "sub" / "pwned"));
  EXPECT_FALSE(fs::exists(out_));  // the opener was not involved

  // Not executable: the opener gets the file alone.
  fs::path notes = dir_.root() / "sub" / "notes.txt";
  std::ofstream(notes) << "x";
  ASSERT_TRUE(Ko::Run(Str(notes.string()), String(u"--flag")));
  lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "arg:" + notes.string());
}

TEST_F(ShellTest, RelativeFileOpensAbsoluteInItsFolder) {
  fs::create_directories(dir_.root() / "sub");
  std::ofstream(dir_.root() / "sub" / "-notes.txt") << "x";
  // The relative path below is resolved against this folder; TearDown returns to the old one.
  fs::current_path(dir_.root());
  ASSERT_TRUE(Ko::Run(String(u"sub/-notes.txt")));
  auto lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(fs::path(lines[0]), fs::canonical(dir_.root() / "sub"));
  // Absolute, so a leading '-' never reads as an option of the opener.
  EXPECT_EQ(lines[1], "arg:" + (fs::canonical(dir_.root()) / "sub" / "-notes.txt").string());
}

TEST_F(ShellTest, ExploreShowsTheFolderOfAFile) {
  fs::create_directories(dir_.root() / "sub");
  std::ofstream(dir_.root() / "sub" / "a.sav") << "x";
  // A file opens its containing folder, and a folder opens itself without the trailing separator.
  // With the second argument true, the item's parent opens instead, even when the item is a
  // folder.
  ASSERT_TRUE(Explore(Str((dir_.root() / "sub" / "a.sav").string())));
  auto lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "arg:" + (dir_.root() / "sub").string());

  ASSERT_TRUE(Explore(Str((dir_.root() / "sub").string() + "/")));  // a folder: itself
  lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "arg:" + (dir_.root() / "sub").string());

  ASSERT_TRUE(Explore(Str((dir_.root() / "sub").string()), true));  // selected: its parent
  lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "arg:" + dir_.str());
}

TEST_F(ShellTest, MissingOpenerIsAFailure) {
  Platform::SetShellOpener((dir_.str() + "/no-such-opener").c_str());
  // Run does not wait for the opener's result, so a failed start has to come back as false here or
  // the caller would never learn of it.
  EXPECT_FALSE(Ko::Run(String(u"https://example.com")));
}

// What waits for a started program holds none of the program's counted memory: its release when
// the child ends, at whatever moment, would move the count under whichever test runs then.
TEST_F(ShellTest, WaitingForAStartedProgramHoldsNoCountedMemory) {
  fs::path child = dir_.root() / "slow";
  // The sleep keeps the child alive past the second count, so whatever waits for it still exists
  // when the blocks are compared.
  std::ofstream(child) << "#!/bin/sh\nsleep 1\n";
  fs::permissions(child, fs::perms::owner_all);
  const Int before = MemBlocks();
  // The argument strings are temporaries that are gone when this statement ends, so the count
  // below shows only what the call itself left behind.
  ASSERT_TRUE(Ko::Run(Str(child.string()), String(), true));
  EXPECT_EQ(MemBlocks(), before);  // the child still sleeps
}

// --- Folders of the user ----------------------------------------------------------------------

TEST(PathTest, SystemFoldersFollowTheXdgVariables) {
  // Declared before the guard and therefore destroyed after it: the variables are restored while
  // the folder they name still exists.
  TempDir home;
  EnvGuard env;
  env.set("HOME", home.str());
  // Cleared so that the defaults below HOME show, whatever the desktop running the test has set.
  for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DATA_DIRS"})
    env.unset(v);
  EXPECT_EQ(Text(SystemPath(1)), home.str() + "/Desktop");
  EXPECT_EQ(Text(SystemPath(9)), home.str() + "/Documents");
  EXPECT_EQ(Text(SystemPath(10)), home.str() + "/Documents/My Games");
  EXPECT_EQ(Text(SystemPath(11)), home.str() + "/.local/share");
  EXPECT_EQ(Text(SystemPath(12)), home.str() + "/.local/share");
  EXPECT_EQ(Text(SystemPath(6)), home.str() + "/.config/autostart");
  EXPECT_EQ(Text(SystemPath(5)), home.str() + "/.local/share/applications");
  EXPECT_EQ(Text(SystemPath(13)), "/usr/local/share");
  for (Int code : {0, 7, 8, 14, -1}) EXPECT_FALSE(SystemPath(code).is()) << code;

  // The user-directory file, then the variable itself, which wins.
  fs::create_directories(home.root() / ".config");
  // The file supplies "$HOME/My Docs", which is expanded, and a relative desktop entry, which is
  // ignored, so the desktop keeps its default. The comment line must be skipped.
  std::ofstream(home.root() / ".config" / "user-dirs.dirs")
      << "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\nXDG_DESKTOP_DIR=\"relative/ignored\"\n";
  EXPECT_EQ(Text(SystemPath(9)), home.str() + "/My Docs");
  EXPECT_EQ(Text(SystemPath(1)), home.str() + "/Desktop");
  // The trailing slash checks the joining: "My Games" must follow after a single separator.
  env.set("XDG_DOCUMENTS_DIR", home.str() + "/Elsewhere/");
  EXPECT_EQ(Text(SystemPath(10)), home.str() + "/Elsewhere/My Games");
  // A relative value counts as unset, so the default under HOME returns.
  env.set("XDG_DATA_HOME", "not/absolute");
  EXPECT_EQ(Text(SystemPath(11)), home.str() + "/.local/share");
  env.set("XDG_DATA_HOME", home.str() + "/data");
  EXPECT_EQ(Text(SystemPath(11)), home.str() + "/data");
  // The list is separated by colons, and its first entry is the one used.
  env.set("XDG_DATA_DIRS", "/opt/share:/usr/share");
  EXPECT_EQ(Text(SystemPath(13)), "/opt/share");
  EXPECT_EQ(OSVersion(), 1);
}

TEST(PathTest, KnownFoldersAreCreated) {
  TempDir home;
  EnvGuard env;
  env.set("HOME", home.str());
  // Neither "deep" nor "data" exists yet, so the call has to create the missing parent as well.
  env.set("XDG_DATA_HOME", home.str() + "/deep/data");
  env.unset("XDG_CONFIG_HOME");
  env.unset("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(Text(KnownFolderPath(KNOWN_FOLDER_DATA)), home.str() + "/deep/data");
  EXPECT_TRUE(fs::is_directory(home.root() / "deep" / "data"));
  EXPECT_EQ(Text(KnownFolderPath(KNOWN_FOLDER_DOCUMENTS)), home.str() + "/Documents");
  EXPECT_TRUE(fs::is_directory(home.root() / "Documents"));
  // These two kinds have no folder here and give an empty string rather than a made-up path.
  EXPECT_FALSE(KnownFolderPath(KNOWN_FOLDER_ONE_DRIVE).is());
  EXPECT_FALSE(KnownFolderPath(KNOWN_FOLDER_SAVED_GAMES).is());
}

// --- Clipboard --------------------------------------------------------------------------------

TEST(PathTest, NoClipboardBeforeTheApplicationGivesOne) {
  // The whole link is copied because it is shared by the process. The checks are EXPECT and not
  // ASSERT, which would return early and skip the restoring line at the end.
  ProgramLink saved = ProgramServices;
  ProgramServices.clipboardGet = nullptr;
  ProgramServices.clipboardSet = nullptr;
  EXPECT_FALSE(ClipboardSet(String(u"unreachable")));
  EXPECT_FALSE(ClipboardGet().is());
  ProgramServices = saved;
}
}  // namespace
}  // namespace Ko
