#pragma once
// Named lists of elements, each a short 8-bit name with a 16-byte id, that give symbolic values
// stable ids. Read from "ENUM" files (usually through the "Enum" cache) or built in code.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
class File;

class Enum {
 public:
  struct Elm {
    Char8 name[64];  // zero-terminated, at most 63 characters
    UID id;
  };

  String8 name;
  // 2 x count element numbers: the first count in name order, the next count in id order.
  Mema<Int> order;
  Mema<Elm> elms;

  Enum() = default;
  Enum(const Enum &) = delete;
  Enum &operator=(const Enum &) = delete;

  Int count() const { return elms.count(); }
  const Elm &operator[](Int i) const { return elms[i]; }

  // A whole "ENUM" stream; on any failure the enum is left empty.
  Bool load(File &f);
  // Opens the file (package set first, then disk) and loads it.
  Bool load(const String &name);
  // A copy of the given elements, whatever holds them, with the order built for them.
  Enum &create(const String &name, const MemPtr<Elm> &elements);
  Enum &del();

  // Element numbers, -1 when absent; a null or empty name, the zero id and the key 0 give -1.
  Int find(const Char *name) const;
  Int find(const Char8 *name) const;
  Int find(const String &name) const { return find(name()); }
  Int find(const UID &id) const;
  // The element whose id ends (bytes 12 to 15) in that 32-bit key.
  Int find(UInt key) const;
  // The zero id outside 0 .. count - 1.
  UID elmID(Int i) const;

 private:
  void buildOrder();
  // The stored order: false when a number lies outside the elements; unsorted halves are built anew.
  Bool checkOrder();
};

// Enums by file name.
extern Cache<Enum> Enums;
template <> inline Cache<Enum> &CacheOf<Enum>() { return Enums; }
}  // namespace Ko
