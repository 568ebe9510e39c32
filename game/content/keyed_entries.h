#pragma once
// The keyed blocks of stored content: an int32 count, then per entry the key string followed by
// the element's own record, in the map's key order.
#include <type_traits>

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/io/file.h"

// The fewest bytes one stored entry takes: the key's length byte, the record's version and the
// length byte of its end tag.
inline constexpr Ko::Long KeyedEntryLeastBytes = 6;

// Empties the map, then reads the count and the entries. Each key finds or makes its element
// (keys that differ only in letter case are one element, the later record read over the
// earlier), sets the element's key field to it and runs the element's own reader, which logs its
// own failure and is not heeded. A count of 0 or less reads nothing more. A count the bytes left
// cannot hold fails at once, nothing allocated, with the ok flag cleared; a stream that ends
// short gives false.
template <auto KeyField, typename T> Ko::Bool loadKeyedEntries(Ko::Map<Ko::String, T> &map, Ko::File &f) {
  map.clear();
  Ko::Int count = 0;
  f.get(&count, 4);
  if (!f.ok) return false;
  if (count <= 0) return true;
  if (Ko::Long(count) > f.left() / KeyedEntryLeastBytes) {
    f.ok = false;
    return false;
  }
  for (Ko::Int i = 0; i < count && f.ok; ++i) {
    Ko::String key = f.getStr();
    if (!f.ok) break;
    T &element = *map.getOrCreate(key);
    element.*KeyField = key;
    element.load(f);
  }
  return f.ok;
}

// The count, then each key and record in key order; false when a record's writer reports a
// failure (writing stops there) or the stream fails.
template <typename T> Ko::Bool saveKeyedEntries(const Ko::Map<Ko::String, T> &map, Ko::File &f) {
  Ko::Int count = map.count();
  f.put(&count, 4);
  for (Ko::Int i = 0; i < count && f.ok; ++i) {
    f.putStr(map.key(i));
    if constexpr (std::is_same_v<decltype(map[i].save(f)), Ko::Bool>) {
      if (!map[i].save(f)) return false;
    } else {
      map[i].save(f);
    }
  }
  return f.ok;
}
