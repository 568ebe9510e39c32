/*
 * Checks how several pak archives are merged into one table of paths, where folders join, later
 * archives win and removal entries hide earlier names. Most tests build archives in memory with
 * WritePak, add them through the fixture and compare what read returns for a path. The set reads
 * those blocks in place, so they must outlive its use of them. Other tests cover archives on disk,
 * those embedded in the executable, the global set behind FExist, and the calls that end the
 * program on failure.
 */
#include "engine/io/pak_set.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/platform/os/exe_archives.h"
#include "tools/lib/pak_writer.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Tool::PakEntry;
using Tool::WritePak;

// Archives kept in memory for the set, which reads them in place.
class PakSetTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogFileName(String()); }
  // The set is emptied here because blocks_ is declared after set_ and so is destroyed before it;
  // the archives would otherwise lose their bytes while still in the set.
  void TearDown() override {
    set_.del();
    SetLogFileName(u"log.txt");
  }

  // Stores the archive bytes in blocks_ before handing over their address. With rebuild false, the
  // new entries cannot be found until set_.rebuild() runs.
  Bool add(std::vector<PakEntry> roots, int version = 4, Bool rebuild = true) {
    blocks_.push_back(WritePak(roots, {version}));
    return set_.addMem(blocks_.back().data(), Int(blocks_.back().size()), nullptr, rebuild);
  }
  // The content of what the path finds, or a marker when it finds nothing.
  std::string read(const Char *path) {
    // Goes through the same lookup and open steps as a real reader, so a wrong entry or a wrong
    // archive pointer shows up as wrong content.
    const PakSetFile *found = set_.find(path);
    if (!found) return "<none>";
    File f;
    if (!f.readEntry(*found->file, *found->pak)) return "<cannot open>";
    std::string s(size_t(f.size()), '\0');
    f.get(s.data(), f.size());
    return s;
  }
  const Pak &archive(Int i) { return set_.sources()[i]->pak; }

  PakSet set_;
  std::deque<std::string> blocks_;  // elements stay where they are as more are added
};

TEST_F(PakSetTest, FoldersJoinAcrossArchivesAndLaterArchivesWin) {
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"x", "x of 1")}),
                   PakEntry::Folder(u"Data", {PakEntry::File(u"x", "data 1")})}));
  // The second archive uses format version 2 and the first version 4; the merge must not depend on
  // the format.
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"y", "y of 2")}),
                   PakEntry::Folder(u"Data", {PakEntry::File(u"x", "data 2")})},
                  2));
  EXPECT_EQ(read(u"a/x"), "x of 1");
  EXPECT_EQ(read(u"a/y"), "y of 2");
  EXPECT_EQ(read(u"A\\X"), "x of 1");
  EXPECT_EQ(read(u"DATA/x"), "data 2");
  const PakSetFile *a = set_.find(u"a");
  ASSERT_NE(a, nullptr);
  // A joined folder reports the last archive that holds it, though its two children come from
  // different archives.
  EXPECT_EQ(a->pak, &archive(1));
  EXPECT_EQ(a->childrenCount, 2);
  EXPECT_EQ(set_.rootCount(), 2);
}

TEST_F(PakSetTest, RemovalHidesAFolderUntilALaterArchiveBringsItBack) {
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"x", "x"), PakEntry::File(u"y", "y")}), PakEntry::File(u"keep", "k")}));
  // The removal is spelled "A" and the folder "a": names match without regard to case. The
  // folder's children go with it, while "keep" stays.
  ASSERT_TRUE(add({PakEntry::Removal(u"A")}, 3));
  EXPECT_EQ(read(u"a"), "<none>");
  EXPECT_EQ(read(u"a/x"), "<none>");
  EXPECT_EQ(read(u"keep"), "k");
  EXPECT_EQ(set_.rootCount(), 1);

  // The folder returns with only what this archive brings; x and y from the first archive stay
  // hidden.
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"z", "z")})}));
  EXPECT_EQ(read(u"a/z"), "z");
  EXPECT_EQ(read(u"a/x"), "<none>");
  EXPECT_EQ(read(u"a/y"), "<none>");
  EXPECT_EQ(set_.find(u"a")->childrenCount, 1);
  // Removal entries never reach the table.
  for (const PakSetFile &f : set_.table()) EXPECT_FALSE(f.file->removes());
}

TEST_F(PakSetTest, RemovalInsideAFolderAndOfAMissingName) {
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"x", "x"), PakEntry::File(u"y", "y")})}));
  // Removing a name that no earlier archive holds, inside a folder or at the top, has no effect
  // and is no error.
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::Removal(u"x"), PakEntry::Removal(u"never")}), PakEntry::Removal(u"none")}));
  EXPECT_EQ(read(u"a/x"), "<none>");
  EXPECT_EQ(read(u"a/y"), "y");
  EXPECT_EQ(set_.find(u"a")->childrenCount, 1);
}

TEST_F(PakSetTest, LevelsAreSortedWithoutRegardToCase) {
  ASSERT_TRUE(add({PakEntry::File(u"delta", "d"), PakEntry::File(u"Bravo", "b"), PakEntry::File(u"alpha", "a")}));
  ASSERT_TRUE(add({PakEntry::File(u"charlie", "c"), PakEntry::File(u"ALPHA", "A")}));
  std::vector<std::u16string> top;
  // The top level occupies the first rootCount places of the table.
  for (Int i = 0; i < set_.rootCount(); ++i) top.push_back(set_.table()[i].file->name);
  // Five files give four entries, because "ALPHA" replaces "alpha" and brings its own spelling.
  EXPECT_EQ(top, (std::vector<std::u16string>{u"ALPHA", u"Bravo", u"charlie", u"delta"}));
  EXPECT_EQ(read(u"alpha"), "A");
  for (const PakSetFile &f : set_.table()) {
    if (!f.childrenCount) {
      // Entries without children keep 0 here, so the child count must be checked before the index
      // is used.
      EXPECT_EQ(f.firstChild, 0);
    }
  }
}

TEST_F(PakSetTest, PathComponents) {
  // A path component may have up to 1023 characters. One of 1024 is not found, even though the
  // archive holding such a name is accepted.
  std::u16string long_name(1023, u'n');
  std::u16string too_long(1024, u'm');
  ASSERT_TRUE(add({PakEntry::Folder(u"a", {PakEntry::File(u"x", "x")}), PakEntry::File(long_name, "long"),
                   PakEntry::File(too_long, "too long")}));
  struct Case {
    std::u16string path;
    std::string found;
  } cases[] = {
      {u"a/x", "x"}, {u"a\\x", "x"}, {u"a//x", "<none>"}, {u"/a/x", "<none>"}, {u"a/", "<none>"},
      {u"a/x/y", "<none>"}, {u"x", "<none>"}, {u"", "<none>"}, {long_name, "long"}, {too_long, "<none>"},
  };
  for (const Case &c : cases) EXPECT_EQ(read(c.path.c_str()), c.found) << testing::PrintToString(std::string(c.path.begin(), c.path.end()));
  // The cast selects the path overload, since find also takes a UID.
  EXPECT_EQ(set_.find(static_cast<const Char *>(nullptr)), nullptr);
}

TEST_F(PakSetTest, AssetsAreFoundByIdAtTheTopLevelOnly) {
  UID top(11, 22, 33, 44), inner(5, 6, 7, 8);
  std::u16string top_text(top.toText()()), inner_text(inner.toText()());
  // An id is looked up by its text form as a top-level name. The zero id finds nothing even though
  // an entry with its text is present.
  ASSERT_TRUE(add({PakEntry::File(top_text, "asset"), PakEntry::Folder(u"f", {PakEntry::File(inner_text, "inner")}),
                   PakEntry::File(UID().toText()(), "zero")}));
  const PakSetFile *found = set_.find(top);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::u16string(found->file->name), top_text);
  EXPECT_EQ(set_.find(inner), nullptr);
  EXPECT_EQ(set_.find(UID()), nullptr);
  EXPECT_EQ(set_.find(UID(1, 1, 1, 1)), nullptr);
}

TEST_F(PakSetTest, AddingWithoutRebuildWaitsForTheRebuild) {
  ASSERT_TRUE(add({PakEntry::File(u"one", "1")}, 4, false));
  EXPECT_EQ(set_.find(u"one"), nullptr);
  set_.rebuild();
  EXPECT_EQ(read(u"one"), "1");
  EXPECT_EQ(set_.archives(), 1);
  set_.del();
  EXPECT_EQ(set_.archives(), 0);
  EXPECT_EQ(set_.find(u"one"), nullptr);
}

TEST_F(PakSetTest, OnlyCompleteArchivesAreTaken) {
  ASSERT_TRUE(add({PakEntry::File(u"one", "1")}));
  std::string cut = WritePak({PakEntry::File(u"two", "22")});
  // One missing byte at the end is enough for the archive to be refused.
  cut.pop_back();
  EXPECT_FALSE(set_.addMem(cut.data(), Int(cut.size())));
  std::string damaged = WritePak({PakEntry::File(u"two", "22")});
  // The fourth byte may only be 0 or 1.
  damaged[3] = 2;
  EXPECT_FALSE(set_.addMem(damaged.data(), Int(damaged.size())));
  // A refused archive leaves the set as it was, with the earlier one still readable.
  EXPECT_EQ(set_.archives(), 1);
  EXPECT_EQ(read(u"one"), "1");

  Ko::Test::TempFolder tmp;
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // addFile opens the file.
  std::ofstream(tmp.path("cut.pak"), std::ios::binary) << cut;
  EXPECT_FALSE(set_.addFile(tmp.name("cut.pak")));
  EXPECT_FALSE(set_.addFile(tmp.name("missing.pak")));
  EXPECT_EQ(set_.archives(), 1);
}

TEST_F(PakSetTest, FileArchivesKeepTheirNameAndStart) {
  Ko::Test::TempFolder tmp;
  // Ten filler bytes precede the archive, so it loads only with a start of 10, which the source
  // keeps as its value.
  std::string bytes = std::string(10, '.') + WritePak({PakEntry::File(u"f", "file")});
  std::ofstream(tmp.path("p.bin"), std::ios::binary) << bytes;
  ASSERT_TRUE(set_.addFile(tmp.name("p.bin"), nullptr, true, 10));
  EXPECT_EQ(read(u"f"), "file");
  const PakSet::Source &s = *set_.sources()[0];
  EXPECT_TRUE(Equal(s.name, tmp.name("p.bin"), true));
  EXPECT_EQ(s.value, 10);
}

TEST_F(PakSetTest, EmbeddedArchivesThenTheProjectArchive) {
  Int count = 0;
  const Platform::ExeArchive *list = Platform::ExeArchives(count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0].name, "exe_one.pak");
  EXPECT_STREQ(list[1].name, "exe_two.pak");

  set_.addExeResources();
  EXPECT_EQ(set_.archives(), 2);
  EXPECT_EQ(read(u"One/only.txt"), "first");
  EXPECT_EQ(read(u"Two/only.txt"), "second");
  // Both embedded archives are added in list order, so the second one's copy wins until the
  // project archive replaces it below.
  EXPECT_EQ(read(u"Shared/name.txt"), "exe two");
  // Read in place from the executable's image.
  EXPECT_EQ(archive(0).memory(), list[0].data);

  Ko::Test::TempFolder tmp;
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(tmp.root());
  std::filesystem::create_directories("Bin");
  ASSERT_TRUE(Ko::Tool::WritePakFile("Bin/Project.pak", {PakEntry::Folder(u"Shared", {PakEntry::File(u"name.txt", "project")})}));
  // The relative name is resolved against the temporary folder. The reads after the directory is
  // restored still succeed.
  set_.addOrExit(u"Bin/Project.pak");
  std::filesystem::current_path(old);
  EXPECT_EQ(read(u"Shared/name.txt"), "project");
  EXPECT_EQ(read(u"One/only.txt"), "first");
  EXPECT_EQ(set_.archives(), 3);
}

TEST_F(PakSetTest, GlobalSetAnswersFExist) {
  blocks_.push_back(WritePak({PakEntry::Folder(u"Data", {PakEntry::File(u"in.txt", "x")})}));
  ASSERT_TRUE(Paks.addMem(blocks_.back().data(), Int(blocks_.back().size())));
  EXPECT_TRUE(FExist(u"data/IN.txt"));
  EXPECT_FALSE(FExist(u"/data/in.txt"));  // absolute names are never in the set
  // The global set outlives the fixture, so it has to drop the archive before blocks_ is
  // destroyed.
  Paks.del();
  EXPECT_FALSE(FExist(u"data/in.txt"));
}

using PakSetDeathTest = PakSetTest;

TEST_F(PakSetDeathTest, AddOrExitEndsTheProgramWithTheName) {
  // The call runs in a child process, so the exit does not end the test run; the last argument is
  // matched against its error output.
  EXPECT_EXIT(set_.addOrExit(u"No/Such.pak"), ::testing::ExitedWithCode(255), "Can't load Pak \"No/Such.pak\"");
  std::string bad = "PAK";
  EXPECT_EXIT(set_.addOrExit(bad.data(), Int(bad.size())), ::testing::ExitedWithCode(255), "Can't load Pak from memory");
}
}  // namespace
}  // namespace Ko
