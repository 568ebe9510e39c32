#pragma once
// The manifest's code-named ids by kind and key ("Image", "portrait.general"): the special
// residents, the portraits and the sound bank find their assets here, by the keys they form.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace AssetIds {
struct Entry;
}

// The id of that kind and key. Both compare with their letter case, as the manifest keeps it;
// of several equal entries the table's first answers. Null when there is none.
const Ko::UID *findManifestId(const char *kind, const char *key);
// The same for the program's own keys, so one the manifest lacks is fatal.
Ko::UID manifestId(const char *kind, const Ko::String &key);

// The table's places sorted by kind, key and place, searched by halves. The look-ups above keep
// one over the generated table; the order lies in storage the caller gives (static there), so
// none of it is left on the heap at the shut-down's count.
class ManifestIndex {
 public:
  // Fills order, which has room for count places.
  ManifestIndex(const AssetIds::Entry *table, Ko::UInt count, Ko::UInt *order);
  const AssetIds::Entry *find(const char *kind, const char *key) const;

 private:
  const AssetIds::Entry *table_;
  Ko::UInt count_;
  Ko::UInt *order_;
};
