/*
 * Reads two written archives back and gathers what is wrong as lines of text, going on after a
 * fault so that one run reports as much as it can. Archive turns a pak's parent links into full
 * names and hands out an entry's content once its stored bytes match their checksum.
 * VerifyArchives walks the manifest against the project archive, noting the names it expects, then
 * compares sound clips, looks for leftover entries, and last checks the images of the engine
 * archive.
 */
#include "tools/kocontent/verify.h"

#include <map>
#include <set>

#include "engine/core/hash.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "engine/io/pak.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/references.h"
#include "tools/kocontent/sound_kinds.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
struct Archive {
  Pak pak;
  std::map<std::string, Int> entries;  // full name ("Gui/shadow.img") -> entry

  // False with the fault when the file is not a whole archive.
  bool load(const std::string &path, std::string &fault) {
    PakLoadResult r = pak.load(FromUtf8(path));
    if (r != PAK_LOAD_OK) {
      fault = path + ": not a whole archive (load result " + std::to_string(Int(r)) + ")";
      return false;
    }
    for (Int i = 0; i < pak.entryCount(); ++i) {
      std::string name;
      // Climbs from the entry to its top folder, putting each parent's name in front. A parent
      // index outside the table or an entry that is its own parent ends the climb. If two entries
      // spell the same name, the later index wins.
      for (Int at = i; at >= 0 && at < pak.entryCount(); at = pak.entry(at).parent) {
        std::string part = Utf8(String(pak.entry(at).name));
        name = name.empty() ? part : part + "/" + name;
        if (pak.entry(at).parent == at) break;
      }
      entries[name] = i;
    }
    return true;
  }

  // The entry's content; false with the reason when its stored bytes no longer match their
  // CRC-32 or cannot be read.
  bool read(Int i, std::string &content, std::string &reason) {
    const PakFile &e = pak.entry(i);
    File raw;
    // The checksum covers the bytes as stored, so they are fetched raw first and the content is
    // read only after they match. An empty entry skips the get but still goes through the
    // comparison.
    std::string stored(e.storedSize, '\0');
    if (!raw.readEntryRaw(e, pak) || (e.storedSize && !raw.get(stored.data(), Long(stored.size())))) {
      reason = "its bytes cannot be read";
      return false;
    }
    if (CRC32(stored.data(), Long(stored.size())) != e.value) {
      reason = "its bytes were changed after writing";
      return false;
    }
    File f;
    content.assign(e.fullSize, '\0');
    if (!f.readEntry(e, pak) || (e.fullSize && !f.get(content.data(), Long(content.size())))) {
      reason = "its content cannot be read";
      return false;
    }
    return true;
  }
};
}  // namespace

std::vector<std::string> VerifyArchives(const Build &b, const std::string &projectPak, const std::string &enginePak) {
  std::vector<std::string> faults;
  GuiRegisterClasses();
  ReferenceCaches references(b.manifest);

  Archive project;
  std::string fault;
  if (!project.load(projectPak, fault)) {
    faults.push_back(fault);
  } else {
    std::set<std::string> expected;
    // The sounds by their bytes: names hold clips of their own unless they share one.
    std::map<std::string, std::vector<const ManifestEntry *>> clips;
    for (const ManifestEntry &e : b.manifest) {
      const KindWriter *kind = KindWriterOf(e.kind);
      // A kind without a writer is not added to the expected names, so an entry stored under such
      // an id is reported by the leftover check below.
      if (!kind) continue;
      const std::string id = Utf8(e.id.toText()), name = e.kind + "/" + e.key + " (" + id + ")";
      expected.insert(id);
      auto found = project.entries.find(id);
      std::string content, reason;
      if (kind->readFolder && found != project.entries.end()) {
        // Every file below the folder, by its path below it.
        std::vector<FolderFile> files;
        bool whole = true;
        for (const auto &[path, i] : project.entries) {
          // With the id "ab", "ab/x/y.txt" is kept as "x/y.txt" while "abc/y.txt" does not match.
          // An entry with children is a folder and has no bytes to read.
          if (path.compare(0, id.size() + 1, id + "/") != 0 || project.pak.entry(i).childrenCount > 0) continue;
          expected.insert(path);
          FolderFile file{path.substr(id.size() + 1), std::string()};
          if (!project.read(i, file.bytes, reason)) {
            faults.push_back(name + ": " + file.path + ": " + reason);
            whole = false;
          }
          files.push_back(std::move(file));
        }
        // Marks the inner folders too, which the loop above passed over; otherwise the leftover
        // check would report them.
        for (const auto &[path, i] : project.entries)
          if (path.compare(0, id.size() + 1, id + "/") == 0) expected.insert(path);
        // After an unreadable file the folder's reader is not run, since its fault is already
        // listed and the set is incomplete.
        if (whole && !kind->readFolder(files, reason)) faults.push_back(name + ": " + reason);
        continue;
      }
      if (found == project.entries.end()) {
        faults.push_back(name + ": missing");
      } else if (!project.read(found->second, content, reason) || !kind->read(content, reason)) {
        faults.push_back(name + ": " + reason);
      } else if (e.kind == "Sound" || e.kind == "Song") {
        if (IsSong(e) && SoundSeconds(content) < MinSongSeconds)
          faults.push_back(name + ": plays " + std::to_string(SoundSeconds(content)) + " s, less than a song's " +
                           std::to_string(Int(MinSongSeconds)));
        clips[content].push_back(&e);
      }
    }
    // Points at the keys of clips, which stay in place in a std::map. Equal bytes are one key
    // there, so comparing addresses below compares contents: two entries with one shared key but
    // bytes X and Y give two addresses, and the second is reported.
    std::map<std::string, const std::string *> shared;  // kind/shared key -> its bytes
    for (const auto &[bytes, holders] : clips) {
      for (const ManifestEntry *h : holders) {
        const std::string key = h->kind + "/" + SharedKey(*h);
        if (SharedKey(*h) != SharedKey(*holders[0]) || h->kind != holders[0]->kind)
          faults.push_back(h->kind + "/" + h->key + " holds the same clip as " + holders[0]->kind + "/" + holders[0]->key);
        auto [at, added] = shared.emplace(key, &bytes);
        if (!added && at->second != &bytes) faults.push_back(h->kind + "/" + h->key + " differs from the clip it shares");
      }
    }
    for (const auto &[name, i] : project.entries)
      if (!expected.count(name)) faults.push_back(projectPak + ": " + name + " is no manifest entry the tool writes");
  }
  for (const std::string &unknown : references.unknown)
    faults.push_back("a reference to " + unknown + " is in no manifest entry");

  // Checked even when the project archive did not load.
  Archive engine;
  if (!engine.load(enginePak, fault)) {
    faults.push_back(fault);
  } else {
    const KindWriter *image = KindWriterOf("Image");
    std::vector<std::string> paths = b.madeImages;
    for (const NamedImage &named : EngineImages()) paths.push_back(named.path);
    for (const std::string &path : paths) {
      NamedImage named{path, {}};
      auto found = engine.entries.find(named.path);
      std::string content, reason;
      if (found == engine.entries.end()) faults.push_back(named.path + ": missing");
      else if (!engine.read(found->second, content, reason) || !image->read(content, reason))
        faults.push_back(named.path + ": " + reason);
    }
  }
  return faults;
}
}  // namespace Ko::Tool
