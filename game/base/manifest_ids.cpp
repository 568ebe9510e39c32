#include "game/base/manifest_ids.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "content/asset_ids.h"
#include "engine/core/exit.h"

using namespace Ko;

namespace {
Int CompareEntry(const AssetIds::Entry &e, const char *kind, const char *key) {
  Int c = std::strcmp(e.kind, kind);
  return c ? c : std::strcmp(e.key, key);
}

// Sorted at the first look-up: every load sets up the special residents' few dozen ids, and a
// scan of the whole table for each weighed more than the rest of a quick load.
const ManifestIndex &TableIndex() {
  static std::array<UInt, std::size(AssetIds::Table)> order;
  static const ManifestIndex index(AssetIds::Table, UInt(order.size()), order.data());
  return index;
}
}  // namespace

ManifestIndex::ManifestIndex(const AssetIds::Entry *table, UInt count, UInt *order)
    : table_(table), count_(count), order_(order) {
  for (UInt i = 0; i < count; ++i) order[i] = i;
  std::sort(order, order + count, [table](UInt a, UInt b) {
    Int c = CompareEntry(table[a], table[b].kind, table[b].key);
    return c ? c < 0 : a < b;
  });
}

const AssetIds::Entry *ManifestIndex::find(const char *kind, const char *key) const {
  if (!kind || !key) return nullptr;
  const UInt *begin = order_, *end = order_ + count_;
  const UInt *at = std::lower_bound(begin, end, 0u, [&](UInt i, UInt) { return CompareEntry(table_[i], kind, key) < 0; });
  return at != end && !CompareEntry(table_[*at], kind, key) ? &table_[*at] : nullptr;
}

const UID *findManifestId(const char *kind, const char *key) {
  const AssetIds::Entry *e = TableIndex().find(kind, key);
  return e ? &e->id : nullptr;
}

UID manifestId(const char *kind, const String &key) {
  const String8 k(key);
  if (const UID *id = findManifestId(kind, k())) return *id;
  Exit(EmptyString + "The manifest has no " + kind + " \"" + key + "\"");
}
