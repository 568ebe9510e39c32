#pragma once
// The content build: every manifest entry of a kind the tool writes becomes an archive entry
// named by its id, holding its kind's placeholder unless a description says otherwise; the
// engine's named images go into an archive of their own. Nothing of the build machine enters
// the archives: fixed dates, entries in name order, equal payloads stored once.
//
// The content folder holds
//   manifest/*.txt   the ids (every file, in name order)
//   assets/*.txt     descriptions by kind and key: "Image Cursor look=cursor"
//   gui/<key>.txt    the GUI object file of the manifest's Gui/<key>
//   lang/english.txt the language texts
//   tables/*.txt     the furniture's design values and looks, the icons' glyphs
#include <map>
#include <string>
#include <vector>

#include "tools/kocontent/description.h"
#include "tools/kocontent/glyph_icons.h"
#include "tools/lib/furniture_rows.h"
#include "tools/lib/manifest.h"
#include "tools/lib/pak_writer.h"

namespace Ko {
class File;
}

namespace Ko::Tool {
// A manifest entry's description, when it has one.
struct Described {
  const DescFile *file = nullptr;
  const DescLine *line = nullptr;
  const DescField *field(const std::string &name) const { return line ? line->field(name) : nullptr; }
};

struct Build {
  std::string contentDir;
  std::vector<ManifestEntry> manifest;
  std::vector<DescFile> descriptions;
  std::map<std::string, size_t> byName;        // "kind/key" -> manifest index
  std::map<std::string, Described> described;  // "kind/key"
  std::map<std::string, DescFile> guiFiles;    // by the Gui key they are written for
  std::map<std::string, std::string> made;     // payloads made once, by what they were made from
  // The engine images other build tools make ("engine_images.txt"), by path in the engine
  // archive, and the folder they were written to (the tool's "--images" option).
  std::vector<std::string> madeImages;
  std::string madeImagesDir;
  std::map<std::string, FurnitureRowValues> furnitureRows;  // the furniture table, once read
  bool furnitureRead = false;
  std::map<std::string, IconRow> iconRows;  // the icon table (tables/icons.txt), when there is one
  std::map<std::string, Canvas> textures;   // surface textures drawn for pictures, by Image key
  std::vector<Canvas> furnitureIcons;        // the furniture's pictures drawn so far, in order

  const ManifestEntry *find(const std::string &kind, const std::string &key) const;
  Described descriptionOf(const ManifestEntry &e) const;
  // "file:line: " of the entry's description, else "manifest file: kind/key: ".
  std::string where(const ManifestEntry &e) const;
  // A path of the content folder.
  std::string path(const std::string &relative) const;
};

// A file of an entry written as a folder: its path below the folder ("Area/0, 0") and bytes.
struct FolderFile {
  std::string path, bytes;
};

// What one kind of entry is written and read back with.
struct KindWriter {
  const char *kind;
  std::vector<std::string> fields;  // the description fields it takes
  bool (*write)(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
  // Reads the payload through the engine's reader; false with the reason.
  bool (*read)(const std::string &payload, std::string &reason);
  // A kind whose entries are folders under their ids (a world) writes their files with these
  // instead, in the order of their paths.
  bool (*writeFolder)(Build &b, const ManifestEntry &e, std::vector<FolderFile> &files, std::string &error) = nullptr;
  bool (*readFolder)(const std::vector<FolderFile> &files, std::string &reason) = nullptr;
};
// Every kind the tool writes; entries of other kinds are ids only.
const std::vector<KindWriter> &KindWriters();
const KindWriter *KindWriterOf(const std::string &kind);

// The manifest and the descriptions of the content folder; false with the file and the reason.
bool ReadContent(const std::string &contentDir, Build &b, std::string &error);
// Checks the description lines against the manifest and the kinds: a known kind and key, the
// kind's fields, one description per entry.
bool IndexDescriptions(Build &b, std::string &error);

struct BuiltEntry {
  const ManifestEntry *entry;
  std::string payload;
  std::vector<FolderFile> files;  // a folder's
  bool folder = false;
};
struct Built {
  std::vector<BuiltEntry> entries;  // in the order of their names (the id texts)
  std::string projectPak, enginePak;
};
bool BuildContent(Build &b, Built &out, std::string &error);

// The options both archives are written with.
PakWriteOptions ArchiveOptions();

// Writes next to the path and renames over it, so the old file stays until the new one is
// whole; false with the reason.
bool WriteFileReplacing(const std::string &path, const std::string &bytes, std::string &error);
// Everything a file holds, from its start (a memory file a writer filled, say).
std::string FileBytes(File &f);
// A reader's last check: nothing may follow what it read of the payload; else the reason names the
// thing read.
bool NothingFollows(const File &f, const char *what, std::string &reason);
}  // namespace Ko::Tool
