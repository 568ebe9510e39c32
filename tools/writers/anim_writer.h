/*
 * Serialises an Animation into a File front to back without seeking, so the order of the calls is
 * the file layout. Write chooses between one layout from version 6 up and another below it, and
 * sends the key sets of the root and the bones through PutKeys; below version 3 it writes the
 * bones' keys itself and leaves the root's out. Versions below 8 widen keys with zeros to a larger
 * record.
 */
#pragma once
// Writes "ANIM" files of every stored version from an animation; the engine only reads them.
// Fields a version does not store are left out, as that version's writer did.
#include <algorithm>
#include <cstring>

#include "engine/graphics/animation.h"
#include "engine/io/file.h"

namespace Ko::AnimWriter {
inline void Put8(File &f, Byte v) { f.put(&v, 1); }
inline void Put16(File &f, UShort v) { f.put(&v, 2); }
inline void PutF(File &f, Flt v) { f.put(&v, 4); }
inline void PutZeros(File &f, Int n) { f.put(nullptr, n); }
// The rest of the field is zeros; a name of `size` bytes or more is cut and gets no terminator.
// `size` must not exceed the 32 bytes of the buffer.
inline void PutRawName(File &f, const Char8 *name, Int size) {
  Char8 field[32] = {};
  std::memcpy(field, name, std::min(std::strlen(name), size_t(size)));
  f.put(field, size);
}

// Each record takes 52 bytes, 28 from the key and 24 of zeros, so two keys take 104.
inline void PutOldOrients(File &f, const Mema<AnimKeyOrient> &keys) {
  for (const AnimKeyOrient &k : keys) {
    f.put(&k, 28);
    PutZeros(f, 24);
  }
}
inline void PutOldVecs(File &f, const Mema<AnimKeyVec> &keys) {
  for (const AnimKeyVec &k : keys) {
    f.put(&k, 16);
    PutZeros(f, 12);
  }
}

// The key-set form a version stores.
inline void PutKeys(File &f, UInt ver, const AnimKeys &k) {
  // The arrays go out in one piece, so a key in memory must be exactly 28 or 16 bytes.
  if (ver >= 8) {
    f.putUInt(UInt(k.orients.count())).put(k.orients.data(), k.orients.count() * 28);
    f.putUInt(UInt(k.positions.count())).put(k.positions.data(), k.positions.count() * 16);
    f.putUInt(UInt(k.scales.count())).put(k.scales.data(), k.scales.count() * 16);
  } else if (ver >= 6) {
    f.putUInt(UInt(k.orients.count()));
    PutOldOrients(f, k.orients);
    f.putUInt(0);
    f.putUInt(UInt(k.positions.count()));
    PutOldVecs(f, k.positions);
    f.putUInt(UInt(k.scales.count()));
    PutOldVecs(f, k.scales);
    f.putUInt(0);
  } else {
    // All counts precede the keys, and at 16 bits each can describe at most 65535 of them.
    Put16(f, UShort(k.orients.count()));
    Put16(f, 0);
    Put16(f, UShort(k.positions.count()));
    // Version 3 stores neither a count nor keys for scales.
    if (ver >= 4) Put16(f, UShort(k.scales.count()));
    if (ver >= 5) Put16(f, 0);
    PutOldOrients(f, k.orients);
    PutOldVecs(f, k.positions);
    if (ver == 4) {
      for (const AnimKeyVec &s : k.scales) {  // uniform: x stands for all three
        PutF(f, s.time);
        PutF(f, s.v.x);
        PutZeros(f, 4);
      }
    } else if (ver >= 5) {
      PutOldVecs(f, k.scales);
    }
  }
}

inline void Write(File &f, UInt ver, const Animation &a) {
  f.put("ANIM", 4);
  f.putUInt(ver);
  if (ver >= 6) {
    Put8(f, a.flags);
    PutF(f, a.duration);
    if (ver == 10) {
      f.put(&a.rootStart, 48);
      f.put(&a.rootEnd, 48);
    }
    PutKeys(f, ver, a.root);
    f.putUInt(UInt(a.bones.count()));
    for (const AnimBone &b : a.bones) {
      if (ver >= 9) f.putStr(b.name);
      else {
        // The older sign form: positive counts 16-bit units, so 8-bit names are stored negative.
        Int n = Int(std::strlen(b.name));
        f.putSInt(-n);
        f.put(b.name, n);
      }
      if (ver >= 7) {
        Put8(f, b.type);
        Put8(f, Byte(b.typeIndex));
        Put8(f, b.typeSub);
      }
      PutKeys(f, ver, b.keys);
    }
    f.putUInt(UInt(a.events.count()));
    f.put(a.events.data(), a.events.count() * 36);
    return;
  }
  if (ver <= 1) PutZeros(f, 1);
  Put16(f, UShort(a.bones.count()));
  Put16(f, UShort(a.events.count()));
  Put16(f, a.flags);
  PutF(f, a.duration);
  if (ver >= 3) PutKeys(f, ver, a.root);
  for (const AnimBone &b : a.bones) {
    if (ver >= 3) {
      PutRawName(f, b.name, 32);
      PutKeys(f, ver, b.keys);
      continue;
    }
    // Below version 3 the counts stand ahead of the name and the keys after it. Version 0 has no
    // positions, and none of these versions stores scales.
    Put16(f, UShort(b.keys.orients.count()));
    if (ver == 2) Put16(f, 0);
    if (ver >= 1) Put16(f, UShort(b.keys.positions.count()));
    PutRawName(f, b.name, 16);
    PutOldOrients(f, b.keys.orients);
    if (ver >= 1) PutOldVecs(f, b.keys.positions);
  }
  if (ver >= 3) {
    f.put(a.events.data(), a.events.count() * 36);
  } else {
    // An event shrinks to 20 bytes here: a 16-byte name and its time.
    for (const AnimEvent &e : a.events) {
      PutRawName(f, e.name, 16);
      PutF(f, e.time);
    }
  }
}
}  // namespace Ko::AnimWriter
