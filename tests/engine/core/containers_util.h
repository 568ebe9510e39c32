#pragma once
// Test helpers of the container suites: an in-memory stream and an element type with a lifetime.
#include <cstring>
#include <vector>

#include "engine/core/types.h"

namespace Ko {
class TestStream {
 public:
  Bool ok = true;

  Long left() const { return Long(bytes_.size()) - pos_; }
  Long pos() const { return pos_; }
  void rewind() {
    pos_ = 0;
    ok = true;
  }
  const std::vector<Byte> &bytes() const { return bytes_; }
  // Keeps only the first n bytes (a file that ends early).
  void truncate(Long n) { bytes_.resize(size_t(n)); }

  Bool get(void *dst, Long n) {
    if (n <= 0) return ok;
    if (!ok || n > left()) {
      // A short read fails the stream and yields zeros.
      std::memset(dst, 0, size_t(n));
      ok = false;
      pos_ = Long(bytes_.size());
      return false;
    }
    std::memcpy(dst, bytes_.data() + pos_, size_t(n));
    pos_ += n;
    return true;
  }
  Bool put(const void *src, Long n) {
    if (n > 0) bytes_.insert(bytes_.end(), static_cast<const Byte *>(src), static_cast<const Byte *>(src) + n);
    return ok;
  }
  TestStream &getUInt(UInt &v) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
      Byte b = 0;
      if (!get(&b, 1)) {
        v = 0;
        break;
      }
      if (i == 4) {
        v |= UInt(b) << 28;
        break;
      }
      v |= UInt(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    return *this;
  }
  TestStream &putUInt(UInt v) {
    for (int i = 0; i < 4 && v >= 0x80; ++i, v >>= 7) {
      Byte b = Byte(v | 0x80);
      put(&b, 1);
    }
    Byte b = Byte(v);
    put(&b, 1);
    return *this;
  }

 private:
  std::vector<Byte> bytes_;
  Long pos_ = 0;
};

// An element with a constructor and a destructor: counts live objects, records the values it is
// destroyed with, and owns a heap block so that a missed destructor shows as a leak.
struct Tracked {
  static inline Int live = 0;
  static inline Int destroyed[256];
  static inline Int destroyed_count = 0;

  Int value = -1;
  Int *block;

  Tracked() : block(new Int(0)) { ++live; }
  Tracked(const Tracked &o) : value(o.value), block(new Int(*o.block)) { ++live; }
  Tracked &operator=(const Tracked &o) {
    value = o.value;
    *block = *o.block;
    return *this;
  }
  ~Tracked() {
    if (destroyed_count < 256) destroyed[destroyed_count++] = value;
    delete block;
    --live;
  }

  static void ResetLog() { destroyed_count = 0; }
  static std::vector<Int> Log() { return std::vector<Int>(destroyed, destroyed + destroyed_count); }
};
}  // namespace Ko
