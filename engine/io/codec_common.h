#pragma once
// Shared by the codecs behind the compression front end; not for other callers.
#include <cstddef>

#include "engine/core/memory.h"
#include "engine/core/types.h"
#include "engine/io/file.h"

namespace Ko::Codecs {
constexpr Long kPiece = 65536;  // staging piece of the streaming codecs

inline Long MinL(Long a, Long b) { return a < b ? a : b; }
inline Long MaxL(Long a, Long b) { return a > b ? a : b; }

// N bytes of stack storage, the heap for anything larger.
template <Int N> class StackBuffer {
 public:
  explicit StackBuffer(Long size) : size_(size) {
    if (size > N) heap_ = static_cast<Byte *>(Alloc(size));
  }
  ~StackBuffer() { Free(heap_); }
  StackBuffer(const StackBuffer &) = delete;
  StackBuffer &operator=(const StackBuffer &) = delete;
  Byte *data() { return heap_ ? heap_ : inline_; }
  Long size() const { return size_; }

 private:
  Long size_;
  Byte *heap_ = nullptr;
  alignas(16) Byte inline_[N];
};

// A heap block that goes back when the scope ends.
class HeapBuffer {
 public:
  explicit HeapBuffer(Long size) : data_(static_cast<Byte *>(Alloc(size))) {}
  ~HeapBuffer() { Free(data_); }
  HeapBuffer(const HeapBuffer &) = delete;
  HeapBuffer &operator=(const HeapBuffer &) = delete;
  Byte *data() { return data_; }

 private:
  Byte *data_;
};

// Where a decoder puts its output. A writable memory File with room for the whole result is
// written in place (no copy); anything else receives the bytes through `put`.
class DecodeTarget {
 public:
  DecodeTarget(File &dest, Long full)
      : dest_(dest),
        direct_(dest.kind() == FILE_KIND_MEMORY && dest.writable() && dest.memory() && full >= 0 &&
                dest.left() >= full) {}

  Bool direct() const { return direct_; }
  File &dest() { return dest_; }
  // Direct only: where the next byte goes.
  Byte *room() const { return dest_.memory() + dest_.offset() + dest_.pos(); }
  // Direct only: n bytes written at room() are enciphered in place, as a put would have done,
  // and the position moves past them.
  Bool commit(Long n) {
    if (n <= 0) return true;
    if (Cipher *c = dest_.cipher()) {
      Byte *at = room();
      c->encrypt(at, at, n, Int(UInt(dest_.cipherOffset()) + UInt(ULong(dest_.pos()))));
    }
    return dest_.pos(dest_.pos() + n);
  }
  Bool put(const void *data, Long n) { return n <= 0 || dest_.put(data, n); }

 private:
  File &dest_;
  Bool direct_;
};

// src narrowed to the next n bytes for the life of the scope; afterwards src continues right
// after what was consumed.
class SourceRange {
 public:
  SourceRange(File &src, Long n) : src_(src) { src_.beginRange(old_size_, applied_, n); }
  ~SourceRange() { src_.endRange(old_size_, applied_); }
  SourceRange(const SourceRange &) = delete;
  SourceRange &operator=(const SourceRange &) = delete;

 private:
  File &src_;
  Long old_size_ = 0;
  Long applied_ = 0;
};

// Whether src's bytes can be read where they lie: a memory File without cipher.
inline Bool InPlace(const File &src) {
  return src.kind() == FILE_KIND_MEMORY && !src.cipher() && src.memory();
}
// Input pieces of the streaming codecs: everything at once when it lies in memory.
inline Long PieceFor(const File &src) { return InPlace(src) ? Long(1) << 30 : kPiece; }

// The next n bytes of src, moving past them: where they lie for a memory File without cipher,
// else read into scratch (which must hold n bytes). Null, with ok cleared, when fewer came.
inline const Byte *Take(File &src, Long n, Byte *scratch) {
  static const Byte kNothing = 0;
  if (n <= 0) return &kNothing;
  if (!InPlace(src)) return src.getFast(scratch, n) ? scratch : nullptr;
  if (src.left() < n) {
    src.pos(src.size());
    src.ok = false;
    return nullptr;
  }
  const Byte *at = src.memory() + src.offset() + src.pos();
  src.pos(src.pos() + n);
  return at;
}

// Allocation callbacks of the libraries that take them.
inline void *LibAlloc(void *, size_t size) { return Alloc(Long(size)); }
inline void LibFree(void *, void *address) { FreeRaw(address); }

// Encoders read from src's position to its end and append the payload to dest.
// Decoders read `packed` bytes of payload and must produce exactly `full` bytes.
Bool ZlibCompress(File &src, File &dest, Int level);
Bool ZlibDecompress(File &src, File &dest, Long packed, Long full);
Bool LzmaCompress(File &src, File &dest, Int level);
Bool LzmaDecompress(File &src, File &dest, Long packed, Long full);
Bool SnappyCompress(File &src, File &dest);
Bool SnappyDecompress(File &src, File &dest, Long packed, Long full, Bool chunked);
Bool Lz4Compress(File &src, File &dest, Int level);
Bool Lz4Decompress(File &src, File &dest, Long packed, Long full, Bool chunked);
Bool ZstdCompress(File &src, File &dest, Int level);
Bool ZstdDecompress(File &src, File &dest, Long packed, Long full);

// zstd's window log for a size: the smallest k with 2^k >= size, kept within 10..30.
Int ZstdWindowLog(Long size);
}  // namespace Ko::Codecs
