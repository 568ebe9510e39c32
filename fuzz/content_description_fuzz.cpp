// The content tool's descriptions from arbitrary text against a small manifest: the first byte
// picks asset descriptions (the window assets', the boot path's meshes, materials and bodies, the
// world's ground), a GUI object file's description, the dish table or the furniture table. What
// parses and checks out is written, and what is written reads back through the engine (a GUI file
// with one object for every line, a table with one row for every dish or piece); anything refused
// names its file and line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "engine/io/file_text.h"
#include "engine/io/text_data.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/gui_files.h"
#include "tools/kocontent/references.h"
#include "tools/lib/dish_rows.h"
#include "tools/lib/furniture_rows.h"

#define Check(condition, what) Ko::Fuzz::CheckThat((condition), "content description", what)

namespace {
using namespace Ko;

Tool::Build *TheBuild = nullptr;

Tool::Build &MakeBuild() {
  static Tool::Build b;
  b.contentDir = "/nonexistent/content";
  const char *entries[][2] = {{"Image", "Icon"},      {"Image", "Splash"},   {"Font", "Default"},
                              {"TextStyle", "Default"}, {"GuiSkin", "Default"}, {"Object", "furniture.table"},
                              {"Image", "object.table"}, {"Gui", "Test"},      {"Song", "Menu"},
                              {"Mesh", "thing"},         {"Skeleton", "bones"}, {"PhysBody", "body"},
                              {"Material", "paint"},     {"World", "Tavern"},  {"Object", "figure"}};
  for (const auto &e : entries) {
    Tool::ManifestEntry m;
    m.kind = e[0], m.key = e[1], m.file = "manifest.txt", m.derived = true;
    m.id = Tool::DeriveAssetId(m.kind, m.key);
    b.byName[m.kind + "/" + m.key] = b.manifest.size();
    b.manifest.push_back(m);
  }
  return b;
}

// Work per input stays small: images of at most 128 pixels a side and 16 frames.
bool Bounded(const Tool::DescFile &d) {
  auto small = [](const Tool::DescField *f, long max) {
    if (!f) return true;
    for (const std::string &v : f->values)
      if (v.size() > 4 || std::strtol(v.c_str(), nullptr, 10) > max) return false;
    return true;
  };
  for (const Tool::DescLine &l : d.lines)
    if (!small(l.field("size"), 128) || !small(l.field("frames"), 16)) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  GuiRegisterClasses();
  TheBuild = &MakeBuild();
  static Tool::ReferenceCaches references(TheBuild->manifest);
  Fuzz::WriteSeedsWhenAsked([] {
    return Fuzz::Seeds{
        Fuzz::Prefixed(0, Fuzz::Text("Image Splash look=picture\nImage Icon size=8,8 frames=2\n")),
        Fuzz::Prefixed(1, Fuzz::Text("Window bg rect=-0.6,-0.3,0.6,0.3 title=\"\"\n"
                                     "Text alert parent=bg rect=0.05,-0.36,1.15,-0.04 wrap=2 text=\"\"\n"
                                     "Button yes parent=bg rect=0.45,-0.52,0.65,-0.42 text=\"#yes\"\n"
                                     "Tabs t parent=bg tabs=One,Two\nText a parent=t tab=1\n")),
        Fuzz::Prefixed(2, Fuzz::Text("oatmeal={equipment=Ovens ingredients=[cereals milk]}\n"
                                     "lager={equipment=Barrels ingredients=[hops] likedBy=nobles region=Sambria}\n")),
        Fuzz::Prefixed(0, Fuzz::Text("Material paint color=0.5,0.4,0.3\n"
                                     "Mesh thing look=figure skeleton=bones material=paint\n"
                                     "Object figure mesh=thing body=body\nWorld Tavern ground=paint\n")),
        Fuzz::Prefixed(4, Fuzz::Text("stove1={price=260 groups=[Stoves fuelWood]}\n"
                                     "`bed 2`={price=90 groups=[beds]}\n")),
    };
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 4) {
    // The furniture table: text data of one node per piece.
    FileText f;
    f.readMem(text.data(), Int(text.size()));
    TextData table;
    if (!table.load(f)) return 0;
    std::map<std::string, Tool::FurnitureRowValues> rows;
    std::string error;
    if (!Tool::ReadFurnitureRows(table, "furniture.txt", rows, error)) {
      Check(error.rfind("furniture.txt: ", 0) == 0, "a refused table names its file");
      return 0;
    }
    Check(Int(rows.size()) == table.nodes.count(), "every piece is one row");
    for (const auto &row : rows) Check(!row.second.groups.empty(), "every piece has its groups");
    return 0;
  }
  if (data[0] & 2) {
    // The dish table: text data of one node per dish.
    FileText f;
    f.readMem(text.data(), Int(text.size()));
    TextData table;
    if (!table.load(f)) return 0;
    std::string rows, error;
    if (!Tool::WriteDishRows(table, "dishes.txt", rows, error)) {
      Check(error.rfind("dishes.txt: ", 0) == 0, "a refused table names its file");
      return 0;
    }
    const std::string count = "DishAuthoredRowCount = " + std::to_string(table.nodes.count()) + ";";
    Check(rows.find(count) != std::string::npos, "every dish is one row");
    return 0;
  }
  Tool::Build &b = *TheBuild;
  Tool::DescFile d;
  std::string error;
  if (!Tool::ParseDescription(text, "fuzz.txt", d, error)) {
    Check(error.rfind("fuzz.txt:", 0) == 0, "a refused text names its file and line");
    return 0;
  }
  if (data[0] & 1) {
    Tool::IdOf ids = [&b](const std::string &kind, const std::string &key, UID &id) {
      const Tool::ManifestEntry *m = b.find(kind, key);
      if (m) id = m->id;
      return m != nullptr;
    };
    std::string payload;
    if (!Tool::BuildGuiFile(d, ids, payload, error)) {
      Check(error.rfind("fuzz.txt:", 0) == 0, "a refused GUI description names its file and line");
      return 0;
    }
    GuiObjs objs;
    File f(payload.data(), Int(payload.size()));
    Check(objs.load(f, u""), "a written GUI file loads");
    Check(objs.entries.count() == Int(d.lines.size()), "every line is one object");
    return 0;
  }
  if (!Bounded(d)) return 0;
  b.descriptions.assign(1, d);
  if (!Tool::IndexDescriptions(b, error)) {
    Check(error.rfind("fuzz.txt:", 0) == 0, "a refused description names its file and line");
    return 0;
  }
  // The kinds whose entries need no files of the content; the world only when it is described,
  // as its four areas are the most work of an input.
  for (const Tool::ManifestEntry &e : b.manifest) {
    static const char *const kinds[] = {"Image", "TextStyle", "GuiSkin", "Object", "Mesh", "Material", "Skeleton",
                                        "PhysBody"};
    bool written = false;
    for (const char *k : kinds) written = written || e.kind == k;
    const Tool::KindWriter *kind = Tool::KindWriterOf(e.kind);
    if (e.kind == "World" && b.descriptionOf(e).line) {
      std::vector<Tool::FolderFile> files;
      std::string reason;
      if (!kind->writeFolder(b, e, files, error)) {
        Check(error.rfind("fuzz.txt:", 0) == 0, "a refused world is named");
        continue;
      }
      Check(kind->readFolder(files, reason), "a written world reads back");
      continue;
    }
    if (!written) continue;
    std::string payload, reason;
    if (!kind->write(b, e, payload, error)) {
      Check(error.rfind("fuzz.txt:", 0) == 0 || error.rfind("manifest.txt:", 0) == 0, "a refused entry is named");
      continue;
    }
    Check(kind->read(payload, reason), "a written entry reads back");
  }
  b.made.clear();
  return 0;
}
