#pragma once
// The asset references a control stores: by cache name or by id, an empty one meaning none.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/io/file.h"

namespace Ko {
template <typename T> void SetRefByName(CacheRef<T> &ref, const String &name, const Char *path) {
  if (name.is()) ref.set(name(), path);
  else ref.clear();
}
template <typename T> void SetRefById(CacheRef<T> &ref, const UID &id, const Char *path) {
  if (id.valid()) ref.set(id, path);
  else ref.clear();
}
// Read both forms; a short file sets nothing.
template <typename T> void GetRefName(File &f, CacheRef<T> &ref, const Char *path) {
  String name = f.getNameTagged();
  if (f.ok) SetRefByName(ref, name, path);
}
template <typename T> void GetRefId(File &f, CacheRef<T> &ref, const Char *path) {
  UID id = f.getUID();
  if (f.ok) SetRefById(ref, id, path);
}
template <typename T> void PutRefName(File &f, const CacheRef<T> &ref) { f.putNameTagged(ref.is() ? ref.name() : nullptr); }
template <typename T> void PutRefId(File &f, const CacheRef<T> &ref) { f.putUID(ref.is() ? ref.id() : UID()); }
}  // namespace Ko
