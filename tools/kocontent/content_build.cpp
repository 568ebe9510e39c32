/*
 * Turns a content folder into the bytes of two archives. ReadContent fills a Build from the
 * manifest, descriptions, GUI files and icon table, cross-checks them by "kind/key", and leaves
 * pointers into its own descriptions. BuildContent then needs that same Build: it makes the
 * sounds, runs each entry's kind writer, and packs the results in sorted order with a fixed date,
 * so directory or manifest order does not decide the archives' layout. Failures return false with
 * a message in `error`. The helpers at the end replace a file on disk and read or check an open
 * one.
 */
#include "tools/kocontent/content_build.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/file.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/references.h"
#include "tools/kocontent/sound_kinds.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
namespace fs = std::filesystem;

// The files of a content subfolder with that extension, in name order; none when it is absent.
std::vector<std::string> FilesOf(const std::string &folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  for (const fs::directory_entry &e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".txt") out.push_back(e.path().string());
  // Directory iteration has no specified order; sorting keeps the read order, and which error is
  // met first, the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

std::u16string Wide(const std::string &utf8) {
  String s = FromUtf8(utf8);
  return std::u16string(s(), size_t(s.length()));
}

// Every entry carries the same date: the archives do not change with the day they were made.
PakEntry Dated(PakEntry e) {
  e.second = 0, e.minute = 0, e.hour = 12, e.day = 1, e.month = 1, e.year = 2000;
  // Children carry dates of their own, so the recursion goes down to the files inside nested
  // folders.
  for (PakEntry &c : e.children) c = Dated(c);
  return e;
}
// The folder of the files by their paths below it, subfolders made as the paths name them.
PakEntry FolderOf(const std::u16string &name, const std::vector<FolderFile> &files) {
  // A path "a/b/c.txt" descends into or creates "a", then "b", and adds "c.txt" there; a path
  // without a slash lands directly in the folder.
  PakEntry folder = PakEntry::Folder(name, {});
  for (const FolderFile &file : files) {
    PakEntry *at = &folder;
    std::string rest = file.path;
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
      const std::u16string part = Wide(rest.substr(0, slash));
      PakEntry *sub = nullptr;
      for (PakEntry &c : at->children)
        if (c.name == part) sub = &c;
      if (!sub) {
        at->children.push_back(PakEntry::Folder(part, {}));
        // Taken only after the push_back, which may move the siblings. `at` itself stays valid,
        // because only its own list of children grows.
        sub = &at->children.back();
      }
      at = sub;
    }
    at->children.push_back(PakEntry::File(Wide(rest), file.bytes));
  }
  return folder;
}
}  // namespace

// The pointer goes into b.manifest, so it holds only while the manifest is not changed.
const ManifestEntry *Build::find(const std::string &kind, const std::string &key) const {
  auto it = byName.find(kind + "/" + key);
  return it == byName.end() ? nullptr : &manifest[it->second];
}

Described Build::descriptionOf(const ManifestEntry &e) const {
  auto it = described.find(e.kind + "/" + e.key);
  return it == described.end() ? Described() : it->second;
}

// The prefix for an error message: the description's line if the entry has one, otherwise the
// manifest file and the entry's name.
std::string Build::where(const ManifestEntry &e) const {
  Described d = descriptionOf(e);
  if (d.line) return At(*d.file, *d.line);
  return e.file + ": " + e.kind + "/" + e.key + ": ";
}

std::string Build::path(const std::string &relative) const { return (fs::path(contentDir) / relative).string(); }

bool ReadContent(const std::string &contentDir, Build &b, std::string &error) {
  // Everything set in `b` before the call is lost, so madeImagesDir has to be filled in after
  // reading and before BuildContent.
  b = Build();
  b.contentDir = contentDir;
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec)) {
    error = contentDir + ": no content folder";
    return false;
  }
  std::vector<std::string> manifest = FilesOf(b.path("manifest"));
  if (manifest.empty()) {
    error = b.path("manifest") + ": no manifest files";
    return false;
  }
  if (!ReadManifest(manifest, b.manifest, error)) return false;
  // The later checks of GUI files, icons and descriptions look entries up through this index, so
  // it is built before them.
  for (size_t i = 0; i < b.manifest.size(); ++i) b.byName[b.manifest[i].kind + "/" + b.manifest[i].key] = i;

  if (fs::exists(b.path("engine_images.txt"), ec)) {
    std::ifstream in(b.path("engine_images.txt"));
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      // BuildContent splits these paths at the first slash, so one must be there. Any ".." is
      // refused, even inside a name such as "gui/a..b".
      if (line.find('/') == std::string::npos || line.find("..") != std::string::npos) {
        error = b.path("engine_images.txt") + ": " + line + ": not a folder/file path";
        return false;
      }
      b.madeImages.push_back(line);
    }
  }
  for (const std::string &file : FilesOf(b.path("assets"))) {
    DescFile d;
    if (!ReadDescriptionFile(file, file, d, error)) return false;
    b.descriptions.push_back(d);
  }
  for (const std::string &file : FilesOf(b.path("gui"))) {
    // The file name without its extension is the key: gui/main.txt belongs to Gui/main.
    const std::string key = fs::path(file).stem().string();
    if (!b.find("Gui", key)) {
      error = file + ": the manifest has no Gui/" + key;
      return false;
    }
    DescFile d;
    if (!ReadDescriptionFile(file, file, d, error)) return false;
    b.guiFiles[key] = d;
  }
  std::error_code exists;
  if (fs::is_regular_file(b.path("tables/icons.txt"), exists) && !ReadIconTable(b.path("tables/icons.txt"), b.iconRows, error))
    return false;
  for (const auto &[key, row] : b.iconRows) {
    // A row may name a single image or a family: "ok" passes if the manifest has Image/ok or
    // Image/ok.normal.
    const std::string family = key + ".normal";
    if (!b.find("Image", key) && !b.find("Image", family)) {
      error = b.path("tables/icons.txt") + ": " + key + ": the manifest has no Image " + key;
      return false;
    }
  }
  // Comes last because the index stores addresses of elements of b.descriptions, which a further
  // push_back could move.
  return IndexDescriptions(b, error);
}

// Maps each "kind/key" to its one description line, rejecting unknown kinds, keys and fields. Run
// it again after any change to b.descriptions, since the old pointers may dangle.
bool IndexDescriptions(Build &b, std::string &error) {
  b.described.clear();
  for (const DescFile &file : b.descriptions)
    for (const DescLine &line : file.lines) {
      const KindWriter *kind = KindWriterOf(line.kind);
      if (!kind) {
        bool listed = false;
        // Only chooses the message: a kind the manifest uses but no writer handles, or one that
        // appears nowhere.
        for (const ManifestEntry &e : b.manifest) listed = listed || e.kind == line.kind;
        error = At(file, line) + (listed ? "the tool writes no " + line.kind + " entries" : "unknown kind " + line.kind);
        return false;
      }
      if (!b.find(line.kind, line.name)) {
        error = At(file, line) + "unknown key " + line.kind + "/" + line.name;
        return false;
      }
      for (const DescField &f : line.fields)
        if (std::find(kind->fields.begin(), kind->fields.end(), f.name) == kind->fields.end()) {
          error = At(file, line) + line.kind + " has no field " + f.name;
          return false;
        }
      // emplace keeps the first description, so on a duplicate `at` still gives the earlier place
      // for the message.
      auto [at, added] = b.described.emplace(line.kind + "/" + line.name, Described{&file, &line});
      if (!added) {
        error = At(file, line) + line.kind + "/" + line.name + " is described already at " + at->second.file->file + ":" +
                std::to_string(at->second.line->line);
        return false;
      }
    }
  return true;
}

PakWriteOptions ArchiveOptions() {
  PakWriteOptions o;
  o.version = 4;
  o.shareEqualData = true;
  o.crcValues = true;
  return o;
}

// Entries in `out` point into b.manifest, so `b` must outlive `out` unchanged. On failure `out`
// may be partly filled: a missing engine image is noticed only after projectPak is made.
bool BuildContent(Build &b, Built &out, std::string &error) {
  out = Built();
  if (!MakeSounds(b, error)) return false;
  {
    // GUI objects take references to the skins, styles and images they name; nothing loads.
    ReferenceCaches references(b.manifest);
    for (const ManifestEntry &e : b.manifest) {
      const KindWriter *kind = KindWriterOf(e.kind);
      // Manifest entries of a kind without a writer are skipped silently and get no place in the
      // archive.
      if (!kind) continue;
      BuiltEntry built{&e, std::string(), {}};
      if (kind->writeFolder) {
        built.folder = true;
        if (!kind->writeFolder(b, e, built.files, error)) return false;
      } else if (!kind->write(b, e, built.payload, error)) {
        return false;
      }
      out.entries.push_back(std::move(built));
    }
    // Checked after all the writers have run, as any of them can add an unknown name; only the
    // first is reported.
    if (!references.unknown.empty()) {
      error = "a reference to " + references.unknown[0] + " is in no manifest entry";
      return false;
    }
  }
  std::vector<std::pair<std::string, size_t>> order;
  // Sorted by the id's UTF-8 text, with the index breaking ties, so equal ids keep manifest order.
  for (size_t i = 0; i < out.entries.size(); ++i) order.push_back({Utf8(out.entries[i].entry->id.toText()), i});
  std::sort(order.begin(), order.end());
  std::vector<BuiltEntry> sorted;
  std::vector<PakEntry> roots;
  for (const auto &[name, i] : order) {
    roots.push_back(Dated(out.entries[i].folder ? FolderOf(Wide(name), out.entries[i].files)
                                                : PakEntry::File(Wide(name), out.entries[i].payload)));
    // Moved only after its files or payload went into `roots`; out.entries ends up in the same
    // order as the archive's roots.
    sorted.push_back(std::move(out.entries[i]));
  }
  out.entries = std::move(sorted);
  out.projectPak = WritePak(roots, ArchiveOptions());

  // The engine's images, in folders by the first part of their names.
  std::vector<PakEntry> folders;
  std::vector<NamedImage> images = EngineImages();
  for (const std::string &path : b.madeImages) {
    std::ifstream in(fs::path(b.madeImagesDir) / path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as missing. The folder is needed only when engine_images.txt lists
    // something.
    if (b.madeImagesDir.empty() || !in.is_open() || bytes.empty()) {
      error = path + ": not found in the made images' folder \"" + b.madeImagesDir + "\"";
      return false;
    }
    images.push_back({path, std::move(bytes)});
  }
  std::sort(images.begin(), images.end(), [](const NamedImage &x, const NamedImage &y) { return x.path < y.path; });
  for (const NamedImage &image : images) {
    const size_t slash = image.path.find('/');
    const std::u16string folder = Wide(image.path.substr(0, slash)), file = Wide(image.path.substr(slash + 1));
    // Sorting by whole path puts images of one folder side by side, so comparing with the last
    // folder is enough: "a/x", "a/y", "b/z" give two folders.
    if (folders.empty() || folders.back().name != folder) folders.push_back(PakEntry::Folder(folder, {}));
    folders.back().children.push_back(PakEntry::File(file, image.bytes));
  }
  for (PakEntry &f : folders) f = Dated(f);
  out.enginePak = WritePak(folders, ArchiveOptions());
  return true;
}

bool WriteFileReplacing(const std::string &path, const std::string &bytes, std::string &error) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The new bytes go to a neighbour in the same folder and are renamed over the target, so a
  // failed write leaves the old file as it was.
  const fs::path temp = target.string() + ".@new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
    // tested afterwards.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      error = path + ": cannot be written";
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = path + ": cannot be replaced";
    return false;
  }
  return true;
}
// Reads from the start whatever the current position, which is not restored. A failed seek gives
// an empty string, just like an empty file.
std::string FileBytes(File &f) {
  std::string out;
  if (!f.pos(0)) return out;
  out.resize(size_t(f.size()));
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}

// For use after a parser has read its data: at position 118 of 120 it fails, at 120 it passes and
// leaves `reason` untouched.
bool NothingFollows(const File &f, const char *what, std::string &reason) {
  if (f.pos() == f.size()) return true;
  reason = std::string("bytes follow the ") + what;
  return false;
}
}  // namespace Ko::Tool
