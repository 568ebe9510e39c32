#include "engine/io/pak_set.h"

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/io/filesystem.h"
#include "engine/platform/os/exe_archives.h"

namespace Ko {
PakSet Paks;

namespace {
// A name of one level while it is merged: the archive and entry that hold it so far, and the
// child ranges that the archives holding it give it.
struct Slot {
  Pak *pak;
  const PakFile *file;
  Int group;  // into the level's child groups, -1 without children
};
struct ChildRange {
  Int first, count, archive;
};

Int CompareSlots(const Slot &a, const Slot &b) { return Compare(a.file->name, b.file->name); }
Int CompareSlotName(const Slot &a, const Char *const &name) { return Compare(a.file->name, name); }
Int CompareTableName(const PakSetFile &a, const Char *const &name) { return Compare(a.file->name, name); }

const Char *ResultText(PakLoadResult r) {
  switch (r) {
    case PAK_LOAD_NOT_FOUND: return u"not found";
    case PAK_LOAD_NOT_PAK: return u"not an archive";
    case PAK_LOAD_UNSUPPORTED: return u"unsupported";
    case PAK_LOAD_READ_ERROR: return u"damaged";
    case PAK_LOAD_INCOMPLETE: return u"data cut short";
    default: return u"ok";
  }
}

Bool FindInPaks(const String &name) {
  SyncLocker locker(Paks.lock());
  return Paks.find(name) != nullptr;
}

// FExist asks the global set from the start.
[[maybe_unused]] const Bool kHookSet = (PakSetFind = FindInPaks, true);
}  // namespace

Bool PakSet::add(Pak &pak, const String &name, Long value, Bool rebuild) {
  SyncLocker locker(lock_);
  Source &s = sources_.New();
  s.pak.swap(pak);
  s.name = name;
  s.value = value;
  if (rebuild) this->rebuild();
  return true;
}

Bool PakSet::addFile(const String &name, Cipher *cipher, Bool rebuild, Long start) {
  Pak pak;
  PakLoadResult r = pak.load(name, cipher, start);
  if (r != PAK_LOAD_OK) {
    WriteLogLine(EmptyString + u"Can't load Pak \"" + name + u"\": " + ResultText(r));
    return false;
  }
  return add(pak, name, start, rebuild);
}

Bool PakSet::addMem(const void *data, Int size, Cipher *cipher, Bool rebuild) {
  Pak pak;
  PakLoadResult r = pak.load(data, size, cipher);
  if (r != PAK_LOAD_OK) {
    WriteLogLine(EmptyString + u"Can't load Pak from memory: " + ResultText(r));
    return false;
  }
  return add(pak, String(), Long(reinterpret_cast<ULong>(data)), rebuild);
}

PakSet &PakSet::addOrExit(const String &name, Cipher *cipher, Bool rebuild) {
  if (!addFile(name, cipher, rebuild, 0)) Exit(EmptyString + u"Can't load Pak \"" + name + u"\"");
  return *this;
}

PakSet &PakSet::addOrExit(const void *data, Int size, Cipher *cipher, Bool rebuild) {
  if (!addMem(data, size, cipher, rebuild)) Exit(u"Can't load Pak from memory");
  return *this;
}

PakSet &PakSet::addExeResources(Cipher *cipher) {
  Int count = 0;
  const Platform::ExeArchive *list = Platform::ExeArchives(count);
  for (Int i = 0; i < count; ++i) {
    const Platform::ExeArchive &a = list[i];
    if (!a.data) Exit(LangText(u"Can't load resource data from exe", 21, u"Nie można wczytać danych z pliku exe"));
    // A memory File counts its bytes in an Int.
    if (a.size > 0x7FFFFFFFull) Exit(u"Can't load Pak from memory");
    addOrExit(a.data, Int(a.size), cipher, false);
  }
  return rebuild();
}

PakSet &PakSet::del() {
  SyncLocker locker(lock_);
  root_count_ = 0;
  table_.freeAll();
  sources_.clear();
  return *this;
}

// Merges one level: ranges gives, for every archive, its entries at this level (count 0 when
// it has none here). Later archives win a name; removal entries take it away again.
void PakSet::merge(Pak *const *paks, const Range *ranges, Int parent) {
  Int archives = sources_.count();
  Memc<Slot> level, added;
  Memc<Memc<ChildRange>> groups;
  for (Int a = 0; a < archives; ++a) {
    const Range &r = ranges[a];
    if (r.count <= 0) continue;
    Pak *pak = paks[a];
    added.clear();
    for (Int i = r.first, end = r.first + r.count; i < end; ++i) {
      const PakFile &e = pak->entry(i);
      Int at = 0;
      // Only names of earlier archives are in `level`; this archive's new names wait in `added`.
      Bool found = level.binarySearch(e.name, at, CompareSlotName);
      if (e.removes()) {
        if (found) level.remove(at, true);
        continue;
      }
      Slot *slot;
      if (found) {
        slot = &level[at];
      } else {
        slot = &added.New();
        slot->group = -1;
      }
      slot->pak = pak;
      slot->file = &e;
      if (e.childrenCount > 0) {
        // A folder's contents are the union over every archive that holds it.
        if (slot->group < 0) {
          slot->group = groups.count();
          groups.New();
        }
        groups[slot->group].add(ChildRange{e.firstChild, e.childrenCount, a});
      }
    }
    if (added.count()) {
      for (const Slot &s : added) level.add(s);
      level.sort(CompareSlots);
    }
  }

  Int start = table_.count();
  for (const Slot &s : level) table_.add(PakSetFile{s.pak, s.file, 0, 0});
  if (parent < 0) {
    root_count_ = level.count();
  } else {
    table_[parent].firstChild = level.count() ? start : 0;
    table_[parent].childrenCount = level.count();
  }

  Memc<Range> child;
  child.setNum(archives);
  for (Int i = 0; i < level.count(); ++i) {
    if (level[i].group < 0) continue;
    for (Range &c : child) c = Range{0, 0};
    for (const ChildRange &g : groups[level[i].group]) child[g.archive] = Range{g.first, g.count};
    merge(paks, child.data(), start + i);
  }
}

PakSet &PakSet::rebuild() {
  SyncLocker locker(lock_);
  // The shared look-up of FExist follows the global set (it can be reset from outside).
  if (this == &Paks) PakSetFind = FindInPaks;
  Memc<Pak *> paks;
  Memc<Range> ranges;
  for (MemlNode *n = sources_.first(); n; n = n->next) {
    Pak &pak = Meml<Source>::Data(n).pak;
    paks.add(&pak);
    ranges.add(Range{0, pak.rootCount()});
  }
  table_.clear();
  root_count_ = 0;
  merge(paks.data(), ranges.data(), -1);
  return *this;
}

const PakSetFile *PakSet::findIn(Int first, Int count, const Char *name) const {
  Int at = 0;
  if (!BinarySearch(table_.data() + first, count, name, at, CompareTableName)) return nullptr;
  return table_.data() + first + at;
}

const PakSetFile *PakSet::find(const Char *path) {
  SyncLocker locker(lock_);
  if (!path || !*path || !table_.count()) return nullptr;
  Int first = 0, count = root_count_;
  Char part[PathBufferSize];
  for (;;) {
    Int n = 0;
    while (path[n] && !IsPathSeparator(path[n])) ++n;
    // An empty component (doubled, leading or trailing separator) names nothing.
    if (n == 0 || n >= PathBufferSize) return nullptr;
    CopyMem(part, path, Long(n) * Long(sizeof(Char)));
    part[n] = 0;
    const PakSetFile *found = findIn(first, count, part);
    if (!found || !path[n]) return found;
    first = found->firstChild;
    count = found->childrenCount;
    path += n + 1;
  }
}

const PakSetFile *PakSet::find(const UID &id) {
  SyncLocker locker(lock_);
  if (!id.valid() || !table_.count()) return nullptr;
  Char text[UIDTextLength + 1];
  return findIn(0, root_count_, id.toText(text));
}
}  // namespace Ko
