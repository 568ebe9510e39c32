#pragma once
// Vertex and index buffers with the engine's lock protocol: a CPU pointer from a lock with a lock
// mode, released by unlocking; compatible nested locks are counted and the last unlock uploads
// (default usage) or unmaps (dynamic usage). Device work runs under the display lock. Both keep
// a small stored form, used inside the mesh files.
#include <cstring>

#include "engine/core/types.h"
#include "engine/graphics/image_type.h"
#include "engine/math/mesh_base.h"

namespace Ko {
class File;
namespace Platform {
class GpuBuffer;
}

struct VtxBuf {
  Bool dynamic = false;
  LockMode lockMode = LOCK_NONE;
  Int vtxSize = 0;
  Int vtxNum = 0;
  Int lockCount = 0;
  Byte *data = nullptr;
  Platform::GpuBuffer *buffer = nullptr;

  VtxBuf() = default;
  VtxBuf(const VtxBuf &) = delete;
  VtxBuf &operator=(const VtxBuf &) = delete;
  ~VtxBuf() { del(); }

  Bool is() const { return buffer != nullptr; }
  Int bytes() const { return vtxSize * vtxNum; }

  // A buffer of count vertices of size bytes; the same shape while unlocked keeps the device
  // buffer (and writes the data into it when given). A count or size of 0 empties the record
  // and succeeds; a negative one or too many bytes fail.
  Bool create(Int size, Int count, Bool dynamic, const void *data = nullptr);
  // count mesh vertices of the format, without data.
  Bool create(Int count, MeshComponent flags, UInt compress, Bool dynamic);
  // The copy of src's contents; dynamic -1 keeps src's usage.
  Bool create(VtxBuf &src, Int dynamic = -1);
  // The common creator; vtxSize and vtxNum are left to the callers.
  Bool createRaw(Int bytes, Bool dynamic, const void *data);

  // Null when unlocked-and-empty, when the mode cannot nest in the held lock, or on failure.
  Byte *lock(LockMode mode);
  Byte *lockRead() { return lock(LOCK_READ); }
  void unlock();
  // One unlock, the buffer released (while the device exists), every field zeroed.
  VtxBuf &del();

  // Version 0, vertex size and count (int32), then the vertices when both are non-zero.
  Bool save(File &f);
  // False, with the record empty, for another version, a negative field or vertices that the
  // file does not hold.
  Bool load(File &f);
};

struct IndBuf {
  Bool dynamic = false;
  Bool bit16 = false;
  LockMode lockMode = LOCK_NONE;
  Int indNum = 0;
  Int lockCount = 0;
  Byte *data = nullptr;
  Platform::GpuBuffer *buffer = nullptr;

  IndBuf() = default;
  IndBuf(const IndBuf &) = delete;
  IndBuf &operator=(const IndBuf &) = delete;
  ~IndBuf() { del(); }

  Bool is() const { return buffer != nullptr; }
  Int indexSize() const { return bit16 ? 2 : 4; }
  Int bytes() const { return indNum * indexSize(); }
  // The device format of the indexes.
  Int format() const;

  Bool create(Int count, Bool bit16, Bool dynamic, const void *data = nullptr);
  Bool create(IndBuf &src, Int dynamic = -1);

  Byte *lock(LockMode mode);
  Byte *lockRead() { return lock(LOCK_READ); }
  // Every stored index is below the vertex count (a damaged file's can point past them).
  Bool indicesBelow(Int vtxs);
  void unlock();
  IndBuf &del();

  // Version 0, the 16-bit flag byte, the count (int32), then the indexes when there are any.
  Bool save(File &f);
  Bool load(File &f);
};
// Index i of a locked index buffer's bytes, and its setter; 16- or 32-bit as the buffer stores.
inline UInt IndexAt(const Byte *p, Bool bit16, Long i) {
  if (bit16) {
    UShort s;
    std::memcpy(&s, p + i * 2, 2);
    return s;
  }
  UInt u;
  std::memcpy(&u, p + i * 4, 4);
  return u;
}
inline void SetIndex(Byte *p, Bool bit16, Long i, UInt value) {
  if (bit16) {
    UShort s = UShort(value);
    std::memcpy(p + i * 2, &s, 2);
  } else {
    std::memcpy(p + i * 4, &value, 4);
  }
}
}  // namespace Ko
