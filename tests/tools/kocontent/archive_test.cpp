// The archives the content tool writes: the same bytes on every build, an entry under every id
// of a kind it writes, payloads shared, bad content refused with the old archives kept, damage
// found by the check, and ids found where the sources write them out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "engine/io/pak.h"
#include "engine/world/object.h"
#include "support/png_file.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/id_lint.h"
#include "tools/kocontent/references.h"
#include "tools/lib/furniture_rows.h"
#include "tools/lib/placeholder_furniture.h"
#include "tools/lib/utf8_text.h"

namespace Ko::ContentTest {
namespace {
std::string IdText(const UID &id) { return Tool::Utf8(id.toText()); }
std::string NameOf(const PakFile &e) { return Tool::Utf8(String(e.name)); }

// An id that cannot be read and an entry of no bytes both give an empty string, so one emptiness
// check in the caller covers both.
std::string EntryBytes(const UID &id) {
  File f;
  if (!f.read(id)) return std::string();
  std::string out(size_t(f.size()), '\0');
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}

// A small content: an icon, a picture and a window.
void WriteSmallContent(const ContentFolder &c) {
  // Icon has no line in the assets file and still builds, so such a line is optional for an image
  // the manifest lists. The window's key, Gui/Test, comes from its file name. The tests below
  // start from this content and then change or add to it.
  c.write("manifest/a.txt", "Image={\n\tIcon=derive\n\tSplash=derive\n}\nGui={\n\tTest=derive\n}\n");
  c.write("assets/a.txt", "# pictures\nImage Splash look=picture\n");
  c.write("gui/Test.txt", "Window bg title=\"Test\"\nButton ok parent=bg text=\"OK\"\n");
}

TEST(ContentArchive, TwoBuildsInFreshFoldersGiveTheSameBytes) {
  Ko::Test::TempFolder a("ko_content_a_"), b("ko_content_b_");
  const std::string content = std::string(KO_SOURCE_DIR) + "/content";
  // The output folders have different paths, so anything an archive took from its own location
  // would show as a difference.
  for (const Ko::Test::TempFolder *f : {&a, &b}) {
    ToolRun r = RunTool({content, f->path("Project.pak").string(), f->path("engine.pak").string(), "--images",
                         KO_MADE_IMAGES});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  for (const char *name : {"Project.pak", "engine.pak"}) {
    std::string one = ReadBytes(a.path(name)), two = ReadBytes(b.path(name));
    // Two empty files would compare equal, so the size is checked as well. The comparison sits
    // inside EXPECT_TRUE so that a failure does not print both archives.
    EXPECT_GT(one.size(), 1000u) << name;
    EXPECT_TRUE(one == two) << name << " differs between the builds";
  }
}

TEST(ContentArchive, EveryEntryOfAWrittenKindOpensByItsId) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  // The readers reach the fonts, styles and skins they name through caches that load nothing.
  Tool::Build b;
  std::string error;
  ASSERT_TRUE(Tool::ReadContent(std::string(KO_SOURCE_DIR) + "/content", b, error)) << error;
  GuiRegisterClasses();
  // Has to exist before the first entry is read and stay until the loop is over, since its list of
  // unknown names is checked only after that.
  Tool::ReferenceCaches references(b.manifest);
  Int written = 0, furniture = 0;
  std::map<std::string, Tool::FurnitureRowValues> rows;
  ASSERT_TRUE(Tool::ReadFurnitureRows(std::string(KO_SOURCE_DIR) + "/content/tables/furniture.txt", rows, error)) << error;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    SCOPED_TRACE(std::string(e.kind) + "/" + e.key);
    const Tool::KindWriter *kind = Tool::KindWriterOf(e.kind);
    // The id table may hold kinds that have no writer. Those ids must be absent from the mounted
    // archives, and they stay out of the written count.
    if (!kind) {
      EXPECT_EQ(Paks.find(e.id), nullptr);
      continue;
    }
    // Counted before the folder kinds are skipped, because they have root entries too and the
    // total is compared with the archive's rootCount below.
    ++written;
    if (kind->readFolder) continue;  // a folder, read by the check
    std::string bytes = EntryBytes(e.id), reason;
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(kind->read(bytes, reason)) << reason;
    const std::string key = Tool::FurnitureKeyOf(e.key);
    // An empty key means the object is not furniture, so the catalogue checks do not apply to it.
    if (std::string(e.kind) != "Object" || key.empty()) continue;
    // Furniture carries what the catalogue reads.
    ++furniture;
    Object o;
    ASSERT_TRUE(o.load(e.id.toText()));
    const AssetIds::Entry *icon = nullptr;
    for (const AssetIds::Entry &i : AssetIds::Table)
      if (std::string(i.kind) == "Image" && i.key == Tool::FurnitureIconPrefix + key) icon = &i;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Tool::Utf8(o.getParam(u"name").asText()), key);
    EXPECT_EQ(o.getParam(u"icon").asID(), icon->id);
    // Checked before rows[key] is used, because operator[] on a map would quietly add an empty row
    // for a missing key.
    ASSERT_TRUE(rows.count(key));
    EXPECT_EQ(o.getParam(u"price").asInt(), rows[key].price);
    EXPECT_EQ(Tool::Utf8(o.getParam(u"groups").asText()), rows[key].groupsText());
  }
  EXPECT_EQ(furniture, 312);
  EXPECT_TRUE(references.unknown.empty());
  // The archive is loaded again as a plain Pak because the checks below need its raw entries and
  // data offsets, not just the contents behind an id.
  Pak pak;
  ASSERT_EQ(pak.load(String(KO_PROJECT_PAK)), PAK_LOAD_OK);
  EXPECT_EQ(pak.rootCount(), written);
  // The languages without files of their own share the English one.
  auto entry = [&](const UID &id) -> const PakFile * {
    for (Int i = 0; i < pak.entryCount(); ++i)
      if (NameOf(pak.entry(i)) == IdText(id)) return &pak.entry(i);
    return nullptr;
  };
  const PakFile *english = entry(AssetIds::Language::English), *polish = entry(AssetIds::Language::Polish);
  ASSERT_TRUE(english && polish);
  // Equal offsets prove that the payload is stored once; comparing the contents would also pass
  // for two separate copies.
  EXPECT_EQ(english->dataOffset, polish->dataOffset);
  // A cutscene's music is one piece in both languages, stored once; a voice line's Polish
  // recording is a clip of its own.
  const PakFile *music = entry(AssetIds::Sound::Cutscenes_Music_1), *musicPl = entry(AssetIds::Sound::Cutscenes_Music_1_polish);
  const PakFile *line = entry(AssetIds::Sound::VedadeL1), *linePl = entry(AssetIds::Sound::VedadeL1_polish);
  ASSERT_TRUE(music && musicPl && line && linePl);
  EXPECT_EQ(music->dataOffset, musicPl->dataOffset);
  EXPECT_NE(line->dataOffset, linePl->dataOffset);

  // The engine's named images, in the other archive.
  Mounted engine(KO_ENGINE_PAK);
  ASSERT_TRUE(engine.ok);
  for (const Char *name : {u"Gui/shadow.img", u"Gui/drag.img", u"Gui/resize_x.img", u"Gui/resize_y.img",
                           u"Gui/resize_ru.img", u"Gui/resize_rd.img", u"Img/color palette.img", u"Img/fur.img"}) {
    File f;
    ASSERT_TRUE(f.read(String(name))) << Tool::Utf8(String(name));
    std::string bytes(size_t(f.size()), '\0'), reason;
    f.get(bytes.data(), Long(bytes.size()));
    EXPECT_TRUE(Tool::KindWriterOf("Image")->read(bytes, reason)) << Tool::Utf8(String(name)) << ": " << reason;
  }
}

// The bytes a version-4 archive of n root entries with names of 24 characters has before its data.
size_t HeaderSize(size_t n) {
  // Length of a number stored seven bits to a byte: 127 takes one byte, 128 takes two and 25000
  // takes three.
  auto varint = [](size_t v) {
    size_t b = 1;
    while (v >= 0x80) v >>= 7, ++b;
    return b;
  };
  // For n = 1 this is 4 + 1 + 1 + 1 + 50 + 1 + 45 = 103 bytes. For n = 1000 it is 4 + 1 + 2 + 3 +
  // 50000 + 2 + 45000 = 95012, because the three counts need longer varints as well.
  return 4 + 1 + varint(n) + varint(n * 25) + n * 50 + varint(n) + n * 45;
}

TEST(ContentArchive, IconsOfOnePayloadGrowTheArchiveByTheirEntriesOnly) {
  std::vector<unsigned char> rgba(8 * 8 * 4, 0x80);
  // Builds a fresh content of n icons that all name the same 8 x 8 picture, and gives the size of
  // the project archive. The ids differ, the pixels do not.
  auto sized = [&](int n) {
    ContentFolder c;
    std::string manifest = "Image={\n", assets;
    for (int i = 0; i < n; ++i) {
      manifest += "\ticon." + std::to_string(i) + "=derive\n";
      assets += "Image icon." + std::to_string(i) + " source=art/one.png\n";
    }
    c.write("manifest/icons.txt", manifest + "}\n");
    c.write("assets/icons.txt", assets);
    fs::create_directories(c.content() / "art");
    // ASSERT macros return without a value, so they do not compile in a lambda that returns a
    // size; EXPECT is used here instead.
    EXPECT_TRUE(Ko::Test::WritePng((c.content() / "art/one.png").string(), rgba.data(), 8, 8));
    ToolRun r = c.build();
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadBytes(c.project()).size();
  };
  const size_t one = sized(1), thousand = sized(1000);
  // The growth is 95012 - 103 = 94909 bytes, all of it header. A second copy of the picture would
  // break the equality.
  EXPECT_EQ(thousand - one, HeaderSize(1000) - HeaderSize(1));
  // With one icon the whole file is 103 + 20 + 256 = 379 bytes, so the pixels are stored
  // uncompressed.
  EXPECT_EQ(one, HeaderSize(1) + 20 + 8 * 8 * 4);  // one image file
}

TEST(ContentArchive, BadContentNamesFileAndReasonAndKeepsTheOldArchives) {
  const struct {
    const char *file, *text, *where, *reason;
  } cases[] = {
      {"manifest/b.txt", "Image={\n\tIcon=derive\n}\n", "manifest/b.txt", "Image/Icon is listed twice"},
      {"manifest/b.txt", "Image={\n\tOther=notAnId\n}\n", "manifest/b.txt", "has no id"},
      {"assets/a.txt", "Image Splash look=picture\nHologram Hum look=icon\n", "assets/a.txt:2", "unknown kind Hologram"},
      {"assets/a.txt", "Image Icon source=art/none.png\n", "assets/a.txt:1", "source file art/none.png is missing"},
      {"assets/a.txt", "Image Icon size=0\n", "assets/a.txt:1", "a size of 0"},
      {"assets/a.txt", "Image Icon colour=red\n", "assets/a.txt:1", "Image has no field colour"},
      {"gui/Test.txt", "Window bg\nKnob k parent=bg\n", "gui/Test.txt:2", "unknown kind Knob"},
      {"gui/Test.txt", "Window bg\nButton ok parent=nowhere\n", "gui/Test.txt:2", "unknown parent nowhere"},
      {"gui/Test.txt", "Window bg\nText t parent=bg style=Missing\n", "gui/Test.txt:2",
       "unknown key TextStyle/Missing"},
      {"gui/Other.txt", "Window bg\n", "gui/Other.txt", "the manifest has no Gui/Other"},
  };
  // Each case gets its own folder with a good build first, so there are old archives to keep and
  // the refusal can come only from the one file written afterwards.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.reason);
    ContentFolder folder;
    WriteSmallContent(folder);
    ToolRun first = folder.build();
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string project = ReadBytes(folder.project()), engine = ReadBytes(folder.engine());
    // manifest/b.txt and gui/Other.txt join the good files, while the other cases take the name of
    // a good file and replace its text. Expected line numbers therefore count within the case's
    // own text.
    folder.write(c.file, c.text);
    ToolRun r = folder.build();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string(c.where) + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(ReadBytes(folder.project()) == project);
    EXPECT_TRUE(ReadBytes(folder.engine()) == engine);
    EXPECT_FALSE(fs::exists(folder.project().string() + ".@new"));
  }
}

TEST(ContentArchive, ImagesMadeByOtherToolsArePackedFromTheirFolder) {
  ContentFolder folder;
  WriteSmallContent(folder);
  folder.write("engine_images.txt", "# made\nImg/SMAA Search.img\n");
  // Without the folder, or with the image missing from it, the build names the image.
  ToolRun none = folder.build();
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("Img/SMAA Search.img: not found"), std::string::npos) << none.err;
  Ko::Test::TempFolder empty("ko_made_empty_");
  ToolRun missing = RunTool({folder.content().string(), folder.project().string(), folder.engine().string(),
                             "--images", empty.path("").string()});
  EXPECT_EQ(missing.status, 1);
  // No build has succeeded in this folder yet, so an engine archive here could only come from a
  // refused one.
  EXPECT_FALSE(fs::exists(folder.engine()));
  // From the build's own folder the image is packed and reads back as an image.
  ToolRun r = RunTool({folder.content().string(), folder.project().string(), folder.engine().string(), "--images",
                       KO_MADE_IMAGES});
  ASSERT_EQ(r.status, 0) << r.err;
  ToolRun check = folder.verify();
  EXPECT_EQ(check.status, 0) << check.err;
  Mounted mounted(folder.engine().string());
  ASSERT_TRUE(mounted.ok);
  File f;
  ASSERT_TRUE(f.read(String(u"Img/SMAA Search.img")));
  char magic[3] = {};
  f.get(magic, 3);
  EXPECT_EQ(std::string(magic, 3), "IMG");
}

TEST(ContentArchive, TheCheckNamesAnEntryDamagedAfterWriting) {
  ContentFolder folder;
  WriteSmallContent(folder);
  ASSERT_EQ(folder.build().status, 0);
  ToolRun whole = folder.verify();
  EXPECT_EQ(whole.status, 0) << whole.err;
  // A check that passes prints nothing at all, not even a summary.
  EXPECT_EQ(whole.err, "");

  const std::string icon = IdText(Tool::DeriveAssetId("Image", "Icon"));
  Pak pak;
  ASSERT_EQ(pak.load(String(folder.project().string().c_str())), PAK_LOAD_OK);
  // Stays at -1 when the icon has no entry, which the assertion below catches before the offset is
  // used.
  Long at = -1;
  for (Int i = 0; i < pak.entryCount(); ++i)
    if (NameOf(pak.entry(i)) == icon) at = pak.dataStart() + pak.entry(i).dataOffset;
  pak.del();
  ASSERT_GE(at, 0);
  std::string bytes = ReadBytes(folder.project());
  // XOR with a value other than zero changes the byte whatever it held. The file keeps its length
  // and its header, so the archive still loads and only this payload is wrong.
  bytes[size_t(at) + 100] ^= 0x5A;  // a pixel of the icon
  WriteText(folder.project(), bytes);

  ToolRun damaged = folder.verify();
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Image/Icon (" + icon + "): its bytes were changed after writing"), std::string::npos)
      << damaged.err;
  // Naming the damaged entry is not enough: an error that listed every entry would pass the search
  // above, so a whole one must be absent.
  EXPECT_EQ(damaged.err.find("Splash"), std::string::npos) << damaged.err;  // the others are whole
}

TEST(ContentIds, ALiteralOutsideTheManifestIsFound) {
  Ko::Test::TempFolder root("ko_content_lint_");
  WriteText(root.path("content/manifest/a.txt"), "Image={\n\tPlanted=derive\n\tOther=derive\n}\n");
  const UID id = Tool::DeriveAssetId("Image", "Planted");
  char words[160];
  // The literal is broken over two lines on purpose, so the search has to follow an id across a
  // line end.
  std::snprintf(words, sizeof(words), "Ko::UID(0x%08Xu, 0x%08Xu,\n    0x%08Xu, 0x%08Xu)", id.i[0], id.i[1], id.i[2],
                id.i[3]);
  WriteText(root.path("game/planted.cpp"), "// planted\nconst char *a = \"" + IdText(id) + "\";\nconst char *b = \"" +
                                               Tool::Utf8(id.toHex()) + "\";\nconst Ko::UID c = " + words + ";\n");
  // Numbers that are not in a row, and the words of an id in another order, are no id.
  char shuffled[160];
  // The array swaps the first two words. The later numbers are in the right order, but other code
  // stands between them, so neither may count as the id.
  std::snprintf(shuffled, sizeof(shuffled), "int x[] = {%u, %u, %u, %u}; int y = %u; f(%u); g(%u); h(%u);", id.i[1],
                id.i[0], id.i[2], id.i[3], id.i[0], id.i[1], id.i[2], id.i[3]);
  WriteText(root.path("engine/clean.cpp"), shuffled);

  std::vector<Tool::ManifestEntry> manifest;
  std::string error;
  ASSERT_TRUE(Tool::ReadManifest({root.path("content/manifest/a.txt").string()}, manifest, error)) << error;
  // Files are reported relative to the root. The manifest lists Other as well, but no source holds
  // its id, so exactly three finds are expected.
  std::vector<Tool::IdLiteral> found = Tool::FindIdLiterals(root.str(), manifest);
  ASSERT_EQ(found.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(found[i].file, "game/planted.cpp");
    EXPECT_EQ(found[i].entry, "Image/Planted");
  }
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[1].line, 3);
  EXPECT_EQ(found[2].line, 4);

  ToolRun r = RunTool({"--lint", root.str()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("game/planted.cpp:2: the id of Image/Planted"), std::string::npos) << r.err;
  // With the planted file gone, only the shuffled numbers remain, so status 0 also shows that the
  // command does not take them for an id.
  fs::remove(root.path("game/planted.cpp"));
  EXPECT_EQ(RunTool({"--lint", root.str()}).status, 0);
}
}  // namespace
}  // namespace Ko::ContentTest
