#pragma once
// Writes "ENUM" fixtures of every stored version; the engine only reads them.
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/enum_file.h"
#include "engine/io/file.h"

namespace Ko::EnumWriter {
struct Item {
  std::string name;
  UID id;
};

// Writes a name in the string form of an "ENUM" version.
inline void PutName(File &f, UInt version, const std::string &name) {
  Int n = Int(name.size());
  switch (version) {
    case 1: f.put(&n, 4); break;           // 32-bit count, top bit clear: 8-bit characters
    case 2: f.putSInt(-n); break;          // older form: a negative count means 8-bit characters
    default: f.putSInt(n); break;          // current form: a positive count means 8-bit characters
  }
  f.put(name.data(), n);
}

// An "ENUM" stream of version 1 to 3; the order array is taken as given, or built when empty.
inline void WriteEnum(File &f, UInt version, const std::string &name, const std::vector<Item> &items,
               std::vector<Int> order = {}) {
  f.writeMem();
  f.put("ENUM", 4);
  f.putUInt(version);
  PutName(f, version, name);
  f.putUInt(UInt(items.size()));
  for (const Item &i : items) {
    PutName(f, version, i.name);
    f.put(&i.id, 16);
  }
  if (order.empty()) {
    Mema<Enum::Elm> elms;
    elms.setNum(Int(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      std::memset(elms[Int(i)].name, 0, 64);
      std::strncpy(elms[Int(i)].name, items[i].name.c_str(), 63);
      elms[Int(i)].id = items[i].id;
    }
    Enum built;
    built.create(u"", elms);
    order.assign(built.order.begin(), built.order.end());
  }
  f.put(order.data(), Long(order.size()) * 4);
  f.pos(0);
}

inline void WriteEnum0(File &f, const std::string &name, const std::vector<std::string> &names) {
  f.writeMem();
  f.put("ENUM", 4);
  f.putUInt(0);
  Byte unused = 7;
  f.put(&unused, 1);
  char text[64] = {};
  std::strncpy(text, name.c_str(), 63);
  f.put(text, 64);
  UInt n = UInt(names.size());
  f.put(&n, 4);
  for (const std::string &s : names) {
    char field[64] = {};
    std::memcpy(field, s.data(), s.size() < 64 ? s.size() : 64);
    f.put(field, 64);
  }
  for (UInt i = 0; i < n; ++i) f.put(&i, 4);
  f.pos(0);
}
}  // namespace Ko::EnumWriter
