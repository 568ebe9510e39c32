#pragma once
// Image files built byte by byte for the tests: "IMG" with any header, and the legacy "GFX"
// versions 0 to 4 with their own header layouts. The pixels are appended as given.
#include <vector>

#include "engine/core/types.h"

namespace Ko::Test {
inline void PutU32(std::vector<Byte> &out, UInt v) {
  for (Int i = 0; i < 4; ++i) out.push_back(Byte(v >> (8 * i)));
}
inline void Append(std::vector<Byte> &out, const std::vector<Byte> &bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Magic, version 0 and the 15 header bytes.
inline std::vector<Byte> ImgFile(Int w, Int h, Int d, Byte type, Byte mode, Byte mips, const std::vector<Byte> &pixels = {}) {
  std::vector<Byte> out = {'I', 'M', 'G', 0, 0};
  PutU32(out, UInt(w));
  PutU32(out, UInt(h));
  PutU32(out, UInt(d));
  out.push_back(type);
  out.push_back(mode);
  out.push_back(mips);
  Append(out, pixels);
  return out;
}

// The bytes of a GFX header of that version (the fields the version stores, in its order;
// version 0 stores no depth) followed by the pixels.
inline std::vector<Byte> GfxFile(Int version, Int w, Int h, Int d, Byte code, Byte mode, Byte mips,
                                 const std::vector<Byte> &pixels = {}) {
  std::vector<Byte> out = {'G', 'F', 'X', 0, Byte(version)};
  if (version >= 3) {
    PutU32(out, UInt(w));
    PutU32(out, UInt(h));
    PutU32(out, UInt(d));
    out.push_back(code);
    out.push_back(mode);
    out.push_back(mips);
  } else if (version == 0) {
    out.push_back(0xEE);  // ignored
    PutU32(out, UInt(w));
    PutU32(out, UInt(h));
    out.push_back(0xEE);
    out.push_back(code);
    out.push_back(mips);
    out.push_back(mode);
  } else {
    out.push_back(0xEE);
    PutU32(out, UInt(w));
    PutU32(out, UInt(h));
    PutU32(out, UInt(d));
    out.push_back(0xEE);
    out.push_back(code);
    out.push_back(mode);
    out.push_back(mips);
  }
  Append(out, pixels);
  return out;
}
// Bytes of the header after the magic and the version byte.
inline Int GfxHeaderBytes(Int version) { return version >= 3 ? 15 : version == 0 ? 13 : 17; }

inline std::vector<Byte> Pattern(Long n, Byte seed = 1) {
  std::vector<Byte> bytes(static_cast<size_t>(n));
  for (Long i = 0; i < n; ++i) bytes[size_t(i)] = Byte(seed + i * 7 + (i >> 8));
  return bytes;
}
}  // namespace Ko::Test
