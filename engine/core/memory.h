#pragma once
// Counted heap blocks and raw memory operations.
#include "engine/core/types.h"

namespace Ko {
class RandomGenerator;

// Heap blocks. Every block handed out raises the live-block count by one.
void *Alloc(Long size);
void *AllocZero(Long size);
void FreeRaw(void *ptr);  // gives back a block, null does nothing
template <typename T> inline void Free(T *&holder) {
  if (holder) { FreeRaw(const_cast<void *>(static_cast<const void *>(holder))); holder = nullptr; }
}
void ReallocRaw(void *&holder, Long new_size, Long old_size);
template <typename T> inline void Realloc(T *&holder, Long new_size, Long old_size) {
  void *p = holder;
  ReallocRaw(p, new_size, old_size);
  holder = static_cast<T *>(p);
}
// Blocks handed out and not yet given back.
Int MemBlocks();

// Marks a call into a driver or system library (the video driver, its shader compiler ...):
// the blocks `new` hands out on this thread meanwhile are the library's own, often kept for
// the whole process, so they are not counted as the program's blocks. Blocks `new` hands out
// on threads the libraries start are theirs too; the engine's threads call MarkProgramThread.
class ForeignHeapScope {
 public:
  ForeignHeapScope();
  ~ForeignHeapScope();
  ForeignHeapScope(const ForeignHeapScope &) = delete;
  ForeignHeapScope &operator=(const ForeignHeapScope &) = delete;
};
void MarkProgramThread();

[[noreturn]] void OutOfMemoryExit(Long size);

// Byte areas.
void CopyMem(void *dst, const void *src, Long n);
void ZeroMem(void *dst, Long n);
void SetMem(void *dst, Byte value, Long n);
Bool EqualMem(const void *a, const void *b, Long n);
void SwapMemChecked(void *a, void *b, Long n);
void SwapMem(void *a, void *b, Long n);

// Copies between element widths, n elements.
void Copy32From16(void *dst, const void *src, Int n);
void Copy16From32(void *dst, const void *src, Int n);
void Copy32From8(void *dst, const void *src, Int n);
void Copy8From32(void *dst, const void *src, Int n);
void Copy32From24(void *dst, const void *src, Int n);
void Copy24From32(void *dst, const void *src, Int n);

// Element order of a raw array.
void MoveElm(void *data, Int count, Int size, Int from, Int to);
void MoveElmLeft(void *data, Int size, Int from, Int to, void *buffer);
void ReverseOrder(void *data, Int count, Int size);
void RotateOrder(void *data, Int count, Int size, Int offset);
void RandomizeOrder(void *data, Int count, Int size, RandomGenerator &random);
// Copies, packed, the elements of src whose mask byte is not zero (count = mask bytes).
void CopySelectedRaw(void *dst, const void *src, const Byte *mask, Int count, Int size);
}  // namespace Ko
