/*
 * The shorter Write takes its counts from the vectors and hands over to the longer one, which puts
 * the tag and version and then picks a layout. Version 7 dumps the structs whole, version 6 puts
 * each count right before its records, and versions below 6 put both counts first. PutBone and
 * PutSlot append field by field, so the order of the calls is the format.
 */
#pragma once
// Writes "SKEL" files of every stored version from bone and slot records; the engine only
// reads them. Fields a version does not store are left out, as that version's writer did.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"

namespace Ko::SkelWriter {
inline void Put8(File &f, Byte v) { f.put(&v, 1); }
inline void Put16(File &f, UShort v) { f.put(&v, 2); }
inline void PutF(File &f, Flt v) { f.put(&v, 4); }
inline void PutVec(File &f, const Vec &v) { f.put(&v, 12); }
inline void PutZeros(File &f, Int n) { f.put(nullptr, n); }
inline void PutOrient(File &f, const OrientP &o) {
  PutVec(f, o.dir);
  PutVec(f, o.perp);
  PutVec(f, o.pos);
}
// The size must not exceed SkelNameSize. Short names are padded with zeros; one that fills the
// field has no terminator, so 20 characters in a 16-byte field keep the first 16.
inline void PutName(File &f, const Char8 *name, Int size) {
  Char8 field[SkelNameSize] = {};
  std::memcpy(field, name, std::min(std::strlen(name), size_t(size)));
  f.put(field, size);
}

inline void PutBone(File &f, UInt ver, const SkelBone &b) {
  PutOrient(f, b);
  PutName(f, b.name, ver >= 2 ? 32 : 16);
  auto links = [&] {
    Put8(f, b.parent);
    Put8(f, b.childFirst);
    Put8(f, b.childCount);
    Put8(f, b.flags);
  };
  auto types = [&] {
    Put8(f, b.type);
    Put8(f, Byte(b.typeIndex));
    Put8(f, b.typeSub);
  };
  // This block stays a multiple of four bytes: 3 + 4 + 1 = 8 in versions 5 and 6, which differ
  // only in order, and 4 in those below.
  if (ver == 6) {
    types();
    links();
    PutZeros(f, 1);
  } else if (ver == 5) {
    links();
    types();
    PutZeros(f, 1);
  } else if (ver == 4) {
    links();
  } else {
    Put8(f, b.parent);
    Put8(f, b.flags);
    PutZeros(f, 2);
  }
  PutF(f, b.length);
  PutF(f, b.width);
  PutZeros(f, 4);
  if (ver >= 3) {
    PutVec(f, b.offset);
    PutF(f, b.shape.r);
    PutF(f, b.shape.h);
    PutVec(f, b.shape.pos);
    PutVec(f, b.shape.up);
  }
}

inline void PutSlot(File &f, UInt ver, const SkelSlot &s) {
  PutOrient(f, s);
  PutName(f, s.name, ver >= 2 ? 32 : 16);
  Put8(f, s.bone);
  PutZeros(f, 3);
}

// The whole file at the File's position; the counts may be given apart from the records to
// make damaged files.
inline void Write(File &f, UInt ver, const std::vector<SkelBone> &bones, const std::vector<SkelSlot> &slots,
                  UInt boneCount, UInt slotCount) {
  f.put("SKEL", 4);
  f.putUInt(ver);
  if (ver == 7) {
    f.putUInt(boneCount);
    // The bytes are the in-memory structs, so changing a field or the padding of SkelBone changes
    // the output.
    if (!bones.empty()) f.put(bones.data(), Long(bones.size()) * Long(sizeof(SkelBone)));
    f.putUInt(slotCount);
    if (!slots.empty()) f.put(slots.data(), Long(slots.size()) * Long(sizeof(SkelSlot)));
    return;
  }
  if (ver == 6) {
    f.putUInt(boneCount);
    for (const SkelBone &b : bones) PutBone(f, ver, b);
    f.putUInt(slotCount);
    for (const SkelSlot &s : slots) PutSlot(f, ver, s);
    return;
  }
  if (ver >= 3) {
    f.putUInt(boneCount);
    f.putUInt(slotCount);
  } else {
    if (ver == 0) PutZeros(f, 1);
    // Counts wrap at 16 bits here: 65537 is stored as 1.
    Put16(f, UShort(boneCount));
    Put16(f, UShort(slotCount));
    if (ver == 1) PutZeros(f, 2);
  }
  // The loops follow the vectors, whatever counts were written.
  for (const SkelBone &b : bones) PutBone(f, ver, b);
  for (const SkelSlot &s : slots) PutSlot(f, ver, s);
}

inline void Write(File &f, UInt ver, const std::vector<SkelBone> &bones, const std::vector<SkelSlot> &slots) {
  Write(f, ver, bones, slots, UInt(bones.size()), UInt(slots.size()));
}
}  // namespace Ko::SkelWriter
