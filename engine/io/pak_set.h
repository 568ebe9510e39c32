#pragma once
// The package set: any number of archives merged into one tree of names, later archives
// overriding earlier ones name by name. Every read of a file by name or id looks here first.
#include "engine/core/memc.h"
#include "engine/core/meml.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/uid.h"
#include "engine/io/pak.h"

namespace Ko {
// One name of the merged tree: the archive and entry that won it, and its children in the table.
struct PakSetFile {
  Pak *pak = nullptr;
  const PakFile *file = nullptr;
  Int firstChild = 0;
  Int childrenCount = 0;
};

class PakSet {
 public:
  // One added archive with what it was added from: the name and start offset of a file, or
  // an empty name and the block's address.
  struct Source {
    Pak pak;
    String name;
    Long value = 0;
  };

  PakSet() = default;
  PakSet(const PakSet &) = delete;
  PakSet &operator=(const PakSet &) = delete;
  ~PakSet() { del(); }

  // Only a complete archive is taken; on failure the set is unchanged.
  Bool addFile(const String &name, Cipher *cipher = nullptr, Bool rebuild = true, Long start = 0);
  // The block must stay valid and unchanged while the set holds the archive.
  Bool addMem(const void *data, Int size, Cipher *cipher = nullptr, Bool rebuild = true);
  // As the add operations, with a fatal error when the archive cannot be taken.
  PakSet &addOrExit(const String &name, Cipher *cipher = nullptr, Bool rebuild = true);
  PakSet &addOrExit(const void *data, Int size, Cipher *cipher = nullptr, Bool rebuild = true);
  // Every archive linked into the executable, in link order, then one rebuild.
  PakSet &addExeResources(Cipher *cipher = nullptr);
  // Recomputes the merged tree from all archives.
  PakSet &rebuild();
  // Forgets every archive; no File may read from them afterwards.
  PakSet &del();

  // '/' and '\\' separate folders; case is ignored. Null when nothing is found. The result
  // lives until the next rebuild: hold the lock while using it.
  const PakSetFile *find(const Char *path);
  const PakSetFile *find(const String &path) { return find(path()); }
  // An asset by its 24-character text, at the top level only.
  const PakSetFile *find(const UID &id);

  SyncLock &lock() { return lock_; }
  Int rootCount() const { return root_count_; }
  Int archives() const { return sources_.count(); }
  const Meml<Source> &sources() const { return sources_; }
  const Memc<PakSetFile> &table() const { return table_; }

 private:
  struct Range {
    Int first, count;
  };
  Bool add(Pak &pak, const String &name, Long value, Bool rebuild);
  void merge(Pak *const *paks, const Range *ranges, Int parent);
  const PakSetFile *findIn(Int first, Int count, const Char *name) const;

  Int root_count_ = 0;
  SyncLock lock_;
  Meml<Source> sources_;
  Memc<PakSetFile> table_;
};

// The one set every File looks in.
extern PakSet Paks;
}  // namespace Ko
