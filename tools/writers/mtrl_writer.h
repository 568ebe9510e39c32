#pragma once
// Writes "MTRL" fixtures of every stored version; the engine only reads them. Fields a version
// does not store are left out, as that version's writer did.
#include <cstring>
#include <string>

#include "engine/io/file.h"

namespace Ko::MtrlWriter {
struct Desc {
  Flt params[16] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1.0f, 0.03f, 1.0f, 4.0f, 0.3f, 0.2f};
  Byte cull = 1, technique = 0;
  std::string images[6];  // Col, Nrm, Det, Mac, Rfl, Lum
  std::string shader, type;
};

inline void Put8(File &f, Byte v) { f.put(&v, 1); }
inline void PutF(File &f, Flt v) { f.put(&v, 4); }
inline void PutParams(File &f, const Desc &d, std::initializer_list<Int> indexes) {
  for (Int i : indexes) PutF(f, d.params[i]);
}
// A length-prefixed 8-bit text with its terminator.
inline void PutStr8(File &f, const std::string &s) {
  Int n = Int(s.size());
  f.put(&n, 4);
  f.put(s.c_str(), n + 1);
}
inline void PutStr32(File &f, const std::string &s) {
  UInt n = UInt(s.size());
  f.put(&n, 4);
  f.put(s.data(), n);
}
inline void PutStrV(File &f, const std::string &s) { f.putStr(s.c_str()); }
// The older signed length: a positive count n is the sign flag with magnitude n - 1.
inline void PutStrVOld(File &f, const std::string &s) {
  UInt n = UInt(s.size());
  UInt magnitude = n ? n - 1 : 0;
  Byte first = Byte((magnitude & 0x3F) | (n ? 0x40 : 0));
  magnitude >>= 6;
  if (magnitude) first |= 0x80;
  Put8(f, first);
  while (magnitude) {
    Byte b = Byte(magnitude & 0x7F);
    magnitude >>= 7;
    if (magnitude) b |= 0x80;
    Put8(f, b);
  }
  f.put(s.data(), n);
}
inline void PutName80(File &f, const std::string &s) {
  Char8 field[80] = {};
  std::memcpy(field, s.data(), s.size() < 80 ? s.size() : 80);
  f.put(field, 80);
}

inline void Write(File &f, UInt version, const Desc &d) {
  f.put("MTRL", 4);
  f.putUInt(version);
  const std::string *im = d.images;
  const Int five[5] = {0, 1, 2, 4, 5}, four[4] = {0, 1, 2, 4};
  auto cullTech = [&] {
    Put8(f, d.cull);
    Put8(f, d.technique);
  };
  if (version >= 8) {
    cullTech();
    f.put(d.params, 64);
    auto put = [&](const std::string &s) { version == 9 ? PutStrV(f, s) : PutStrVOld(f, s); };
    for (Int i = 0; i < 6; ++i) put(im[i]);
    put(d.shader);
    put(d.type);
  } else if (version >= 4) {
    f.put(d.params, 64);
    cullTech();
    if (version >= 6)
      for (Int i = 0; i < 6; ++i) PutStr32(f, im[i]);
    else
      for (Int i : five) PutStr32(f, im[i]);
    if (version == 7) PutStr32(f, d.shader), PutStr32(f, d.type);
    else if (version >= 5) PutStr8(f, d.shader);
  } else {
    if (version <= 2) Put8(f, 0);
    PutParams(f, d, {0, 1, 2, 3});
    if (version == 3) PutParams(f, d, {4, 5, 6});
    if (version >= 2) PutParams(f, d, {7, 8, 9, 10, 11, 13, 14, 15});
    else PutParams(f, d, {7, 9, 10, 11, 13, 14, 15});
    cullTech();
    if (version == 3)
      for (Int i : five) PutStr8(f, im[i]);
    else if (version >= 1)
      for (Int i : four) PutStr8(f, im[i]);
    else
      for (Int i : four) PutName80(f, im[i]);
  }
}

// The fixture as a file in memory, read from its start.
inline void ToMemory(File &f, UInt version, const Desc &d) {
  f.writeMem();
  Write(f, version, d);
  f.pos(0);
}
}  // namespace Ko::MtrlWriter
