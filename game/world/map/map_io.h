#pragma once
// The plain values of the map's records, little-endian as they lie in memory. A short read
// leaves zeros and clears the stream's ok flag.
#include "engine/io/file.h"

namespace MapIo {
template <typename T> T Get(Ko::File &f) {
  T v{};
  f.get(&v, sizeof(T));
  return v;
}
template <typename T> void Put(Ko::File &f, const T &v) { f.put(&v, sizeof(T)); }

// An int32 list count that must be neither negative nor more elements of `least` bytes than
// are left; otherwise the ok flag is cleared and false returned.
inline Ko::Bool GetCount32(Ko::File &f, Ko::Int &count, Ko::ULong least) {
  count = Get<Ko::Int>(f);
  if (!f.ok) return false;
  if (count < 0) {
    f.ok = false;
    return false;
  }
  return Ko::CountFits(f, Ko::ULong(count), least);
}
// The same for a varint count.
inline Ko::Bool GetCount(Ko::File &f, Ko::Int &count, Ko::ULong least) {
  Ko::UInt n = 0;
  f.getUInt(n);
  count = 0;
  if (!f.ok || !Ko::CountFits(f, n, least)) return false;
  count = Ko::Int(n);
  return true;
}
}  // namespace MapIo

namespace Ko {
class Image;
template <typename T> class CacheRef;
}  // namespace Ko

namespace MapIo {
// The image of an id that a record read: none for the zero id; an id whose image cannot be
// loaded is logged and leaves none.
void SetImage(Ko::CacheRef<Ko::Image> &image, const Ko::UID &id);
// Logs "Loading failed at data: " with the record's tag; always false.
Ko::Bool Fail(const Ko::Char8 *tag);
// Reads the end tag; one that is not the record's fails as above.
Ko::Bool EndTag(Ko::File &f, const Ko::Char8 *tag);
}  // namespace MapIo
