/*
 * Creates, locks, copies, saves and loads vertex and index buffers on the GPU device. Both kinds
 * share one lock protocol: a dynamic buffer is mapped directly, while a static one is edited in a
 * CPU block that the last unlock uploads. A successful lock has to be paired with an unlock, which
 * ends the use of its pointer. Creation drops the old buffer first and sets the counts only once
 * the device has accepted the new one.
 */
#include "engine/graphics/vtx_buf.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/display.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
using Platform::GpuBuffer;
using Platform::GpuDevice;

namespace {
// The device description holds the size as an Int, so products are taken in Long and checked
// against this.
constexpr Long kMaxBytes = 0x7FFFFFFF;

GpuDevice *Dev() { return Display::device; }

// The lock protocol both records share; B is VtxBuf or IndBuf.
template <typename B> Byte *LockBuffer(B &b, LockMode mode) {
  if (mode == LOCK_NONE || !b.buffer) return nullptr;
  SyncLocker locker(D.lock());
  // A nested lock shares the first one's memory and keeps its mode; only the count grows.
  if (b.lockMode != LOCK_NONE) {
    if (!LockModeCompatible(b.lockMode, mode)) return nullptr;
    ++b.lockCount;
    return b.data;
  }
  GpuDevice *d = Dev();
  if (!d) return nullptr;
  Int size = b.buffer->desc().byteWidth;
  Byte *data = nullptr;
  if (!b.dynamic) {
    // LOCK_WRITE does not read the old contents, and unlock uploads the whole block, so its caller
    // has to fill all of it. After a failed read, the null test further down relies on Free
    // clearing the pointer.
    data = static_cast<Byte *>(Alloc(size));
    // The device keeps a copy of vertex and index buffers to read from.
    if ((mode == LOCK_READ || mode == LOCK_READ_WRITE) && !d->readBuffer(b.buffer, 0, size, data)) Free(data);
  } else {
    Platform::GpuMapped mapped;
    if (mode == LOCK_WRITE || mode == LOCK_WRITE_KEEP) {
      // Discard gives memory with undefined contents. No-overwrite keeps them, and the caller must
      // leave alone what the GPU may still be reading.
      if (d->mapBuffer(b.buffer, mode == LOCK_WRITE ? Platform::GPU_MAP_WRITE_DISCARD : Platform::GPU_MAP_WRITE_NO_OVERWRITE,
                       mapped))
        data = static_cast<Byte *>(mapped.data);
    } else {
      // Read back first, then keep the old contents in a fresh mapping.
      Byte *old = static_cast<Byte *>(Alloc(size));
      if (d->readBuffer(b.buffer, 0, size, old) && d->mapBuffer(b.buffer, Platform::GPU_MAP_WRITE_DISCARD, mapped)) {
        data = static_cast<Byte *>(mapped.data);
        std::memcpy(data, old, size_t(size));
      }
      Free(old);
    }
  }
  if (!data) return nullptr;
  b.data = data;
  b.lockMode = mode;
  b.lockCount = 1;
  return data;
}

template <typename B> void UnlockBuffer(B &b) {
  if (b.lockCount <= 0) return;
  SyncLocker locker(D.lock());
  // Two locks and one unlock leave the memory in place; the upload or unmapping waits for the last
  // unlock.
  if (--b.lockCount > 0) return;
  GpuDevice *d = Dev();
  if (b.dynamic) {
    if (d && b.buffer) d->unmapBuffer(b.buffer, 0, -1);
    b.data = nullptr;
  } else {
    if (d && b.buffer && b.lockMode != LOCK_READ) d->updateBuffer(b.buffer, 0, b.buffer->desc().byteWidth, b.data);
    Free(b.data);
  }
  b.lockMode = LOCK_NONE;
}

// The device buffer of that size; false when there is no device or it refuses.
Bool MakeBuffer(GpuBuffer *&out, Long bytes, Bool dynamic, UInt bind, const void *data) {
  out = nullptr;
  // Zero bytes are refused here, so the callers deal with an empty buffer themselves.
  if (!Dev() || bytes <= 0 || bytes > kMaxBytes) return false;
  Platform::GpuBufferDesc desc;
  desc.byteWidth = Int(bytes);
  desc.usage = dynamic ? Platform::GPU_USAGE_DYNAMIC : Platform::GPU_USAGE_DEFAULT;
  desc.bind = bind;
  out = Dev()->createBuffer(desc, data);
  return out != nullptr;
}

// Only while the device exists: its objects die with it.
void ReleaseBuffer(GpuBuffer *&buffer) {
  if (buffer && Dev()) {
    SyncLocker locker(D.lock());
    buffer->release();
  }
  buffer = nullptr;
}

// What the file still holds, against what a header claims.
Bool Fits(File &f, Long bytes) { return bytes >= 0 && bytes <= f.left(); }
}  // namespace

// Vertex buffers --------------------------------------------------------------------------------
Bool VtxBuf::createRaw(Int bytes, Bool dyn, const void *init) {
  // del() can take the display lock again while it is held here, so that lock must be re-entrant.
  SyncLocker locker(D.lock());
  del();
  if (!MakeBuffer(buffer, bytes, dyn, Platform::GPU_BIND_VERTEX_BUFFER, init)) {
    del();
    return false;
  }
  dynamic = dyn;
  return true;
}

Bool VtxBuf::create(Int size, Int count, Bool dyn, const void *init) {
  // The same shape reuses the device buffer, and without init its contents stay. A locked buffer
  // is not reused, since its memory is still handed out.
  if (size == vtxSize && count == vtxNum && dyn == dynamic && buffer && lockCount == 0) {
    if (!init) return true;
    Byte *p = lock(LOCK_WRITE);
    if (!p) return false;
    std::memcpy(p, init, size_t(bytes()));
    unlock();
    return true;
  }
  // In 32 bits 65536 * 65536 would wrap to 0 and pass as empty. The signs are tested apart because
  // two negatives give a positive product.
  Long total = Long(size) * count;
  if (size < 0 || count < 0 || total > kMaxBytes) {
    del();
    return false;
  }
  // An empty buffer is a success without a device object; both counts become 0, even for 32 x 0.
  if (total == 0) {
    del();
    return true;
  }
  if (!createRaw(Int(total), dyn, init)) return false;
  vtxSize = size;
  vtxNum = count;
  return true;
}

Bool VtxBuf::create(Int count, MeshComponent flags, UInt compress, Bool dyn) {
  Int size = MeshVtxSize(flags, compress);
  if (size == vtxSize && count == vtxNum && dyn == dynamic && buffer && lockCount == 0) return true;
  return create(size, count, dyn, nullptr);
}

Bool VtxBuf::create(VtxBuf &src, Int dyn) {
  if (&src == this) return true;
  Bool d = dyn < 0 ? src.dynamic : dyn != 0;
  if (!src.buffer) {
    del();
    return true;
  }
  const Byte *p = src.lockRead();
  if (!p) {
    del();
    return false;
  }
  // A different shape so that the data is always written into a fresh buffer.
  del();
  Bool ok = create(src.vtxSize, src.vtxNum, d, p);
  src.unlock();
  return ok;
}

Byte *VtxBuf::lock(LockMode mode) { return LockBuffer(*this, mode); }
void VtxBuf::unlock() { UnlockBuffer(*this); }

VtxBuf &VtxBuf::del() {
  // Ends one lock level; with deeper nesting a static buffer still holds its CPU block, which is
  // freed below. A dynamic buffer's memory belongs to the device mapping and is not freed.
  unlock();
  ReleaseBuffer(buffer);
  if (!dynamic) Free(data);  // the CPU copy of a lock still nested
  dynamic = false;
  lockMode = LOCK_NONE;
  vtxSize = vtxNum = lockCount = 0;
  data = nullptr;
  return *this;
}

Bool VtxBuf::save(File &f) {
  f.putUInt(0);
  // The file holds version 0, the size and count, then the raw vertices. The dynamic flag is not
  // stored, and load creates a static buffer.
  Int header[2] = {vtxSize, vtxNum};
  f.put(header, sizeof header);
  if (vtxSize && vtxNum) {
    const Byte *p = lockRead();
    if (!p) return false;
    f.put(p, bytes());
    unlock();
  }
  return f.ok;
}

Bool VtxBuf::load(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) {
    del();
    return false;
  }
  Int header[2] = {0, 0};
  f.getFast(header, sizeof header);
  if (!f.ok) {
    del();
    return false;
  }
  Int size = header[0], count = header[1];
  Long total = Long(size) * count;
  // Compared with the bytes left before allocating, so a damaged header cannot ask for more memory
  // than the file could fill.
  if (size < 0 || count < 0 || total > kMaxBytes || !Fits(f, total)) {
    WriteLogLine(EmptyString + u"Can't load Vertex Buffer: " + size + u" x " + count + u" bytes of vertices, " +
                 Long(f.left()) + u" left in the file");
    del();
    return false;
  }
  if (total == 0) return create(size, count, false, nullptr);
  Byte *tmp = static_cast<Byte *>(Alloc(total));
  // A short read stops before create, so partial data does not reach the device.
  Bool ok = f.getFast(tmp, total) && create(size, count, false, tmp);
  Free(tmp);
  if (!ok) del();
  return ok;
}

// Index buffers ---------------------------------------------------------------------------------
Int IndBuf::format() const { return bit16 ? Platform::GPU_INDEX_16 : Platform::GPU_INDEX_32; }

Bool IndBuf::create(Int count, Bool b16, Bool dyn, const void *init) {
  if (count == indNum && b16 == bit16 && dyn == dynamic && buffer && lockCount == 0) {
    if (!init) return true;
    Byte *p = lock(LOCK_WRITE);
    if (!p) return false;
    std::memcpy(p, init, size_t(bytes()));
    unlock();
    return true;
  }
  SyncLocker locker(D.lock());
  unlock();
  // A negative count empties the buffer and fails; zero empties it and succeeds.
  if (count <= 0) {
    del();
    return count == 0;
  }
  Long total = Long(count) * (b16 ? 2 : 4);
  del();
  if (!MakeBuffer(buffer, total, dyn, Platform::GPU_BIND_INDEX_BUFFER, init)) {
    del();
    return false;
  }
  dynamic = dyn;
  bit16 = b16;
  indNum = count;
  return true;
}

Bool IndBuf::create(IndBuf &src, Int dyn) {
  if (&src == this) return true;
  Bool d = dyn < 0 ? src.dynamic : dyn != 0;
  if (src.indNum < 1 && !src.buffer) {
    del();
    return true;
  }
  const Byte *p = src.lockRead();
  if (!p) {
    del();
    return false;
  }
  del();
  Bool ok = create(src.indNum, src.bit16, d, p);
  src.unlock();
  return ok;
}

Byte *IndBuf::lock(LockMode mode) { return LockBuffer(*this, mode); }
void IndBuf::unlock() { UnlockBuffer(*this); }

IndBuf &IndBuf::del() {
  unlock();
  ReleaseBuffer(buffer);
  if (!dynamic) Free(data);
  dynamic = bit16 = false;
  lockMode = LOCK_NONE;
  indNum = lockCount = 0;
  data = nullptr;
  return *this;
}

Bool IndBuf::save(File &f) {
  f.putUInt(0);
  // One byte for the width, then the count in four; load takes any nonzero byte as 16-bit.
  Byte flag = bit16 ? 1 : 0;
  f.put(&flag, 1);
  f.put(&indNum, 4);
  if (indNum) {
    const Byte *p = lockRead();
    if (!p) return false;
    f.put(p, bytes());
    unlock();
  }
  return f.ok;
}

Bool IndBuf::load(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) {
    del();
    return false;
  }
  Byte flag = 0;
  Int count = 0;
  f.getFast(&flag, 1);
  f.getFast(&count, 4);
  if (!f.ok) {
    del();
    return false;
  }
  Bool b16 = flag != 0;
  Long total = Long(count) * (b16 ? 2 : 4);
  // 600 million 32-bit indexes would need 2.4 billion bytes and are refused by the limit before
  // anything is allocated.
  if (count < 0 || total > kMaxBytes || !Fits(f, total)) {
    WriteLogLine(EmptyString + u"Can't load Index Buffer: " + count + u" indexes, " + Long(f.left()) +
                 u" bytes left in the file");
    del();
    return false;
  }
  if (count == 0) return create(0, b16, false, nullptr);
  Byte *tmp = static_cast<Byte *>(Alloc(total));
  Bool ok = f.getFast(tmp, total) && create(count, b16, false, tmp);
  Free(tmp);
  if (!ok) del();
  return ok;
}

// Stops at the first index out of range: for 100 vertices 99 passes and 100 fails. An empty buffer
// passes, one that cannot be read fails. vtxs must not be negative, because the comparison is
// unsigned.
Bool IndBuf::indicesBelow(Int vtxs) {
  if (indNum <= 0) return true;
  const Byte *p = lockRead();
  if (!p) return false;
  Bool ok = true;
  for (Int i = 0; i < indNum && ok; ++i) ok = IndexAt(p, bit16, i) < UInt(vtxs);
  unlock();
  return ok;
}
}  // namespace Ko
