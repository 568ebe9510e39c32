#pragma once
// The plain fields of the AI core's records: values as their bytes, ids as their 16 bytes, and
// the test that a count read from a record can be that many elements of the bytes left.
#include "engine/core/memc.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"

namespace AIRecord {
template <typename T> void Put(Ko::File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(Ko::File &f, T &v) { f.get(&v, sizeof(T)); }
inline Ko::UID GetId(Ko::File &f) {
  Ko::UID id;
  f.get(&id, sizeof(Ko::UID));
  return id;
}
// A negative count, or more elements of the least size than the bytes left, fails the stream.
inline Ko::Bool CountFits(Ko::File &f, Ko::Long count, Ko::Int leastSize) {
  if (count < 0) {
    f.ok = false;
    return false;
  }
  return f.ok && Ko::CountFits(f, Ko::ULong(count), Ko::ULong(leastSize));
}
// The least bytes of a text: its length alone.
inline constexpr Ko::Int LeastText = 1;
// A list of texts as its count and then each text; a damaged list reads back empty.
inline void PutTexts(Ko::File &f, const Ko::Memc<Ko::String> &list) {
  Put(f, Ko::Int(list.count()));
  for (Ko::Int i = 0; i < list.count(); ++i) f.putStr(list[i]);
}
inline Ko::Bool GetTexts(Ko::File &f, Ko::Memc<Ko::String> &list) {
  list.clear();
  Ko::Int n = 0;
  Get(f, n);
  if (!CountFits(f, n, LeastText)) return false;
  for (Ko::Int i = 0; i < n && f.ok; ++i) f.getStr(list.New());
  if (!f.ok) list.clear();
  return f.ok;
}
}  // namespace AIRecord
