/*
 * Hands out counted heap blocks, replaces the global new and delete, and copies, compares and
 * reorders raw bytes. A `new` goes to Alloc on a program thread outside any ForeignHeapScope;
 * otherwise it takes an uncounted malloc block whose address is entered in Foreign, and `delete`
 * asks that table which way the block must go back. A failed allocation ends the program through
 * OutOfMemoryExit, so callers of Alloc meet null only for sizes of zero or less. The order
 * operations work on elements of a given byte size and borrow Scratch space where elements must be
 * set aside.
 */
#include "engine/core/memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/exit.h"
#include "engine/core/number_text.h"
#include "engine/math/random.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
namespace {
// Constant-initialised, so blocks taken by other static initialisers are counted too.
constinit std::atomic<Int> LiveBlocks{0};

constexpr Int kStackBuffer = 65536;

// Depth of ForeignHeapScope on this thread.
constinit thread_local Int ForeignDepth = 0;
// 0 not known yet, 1 a thread of the program, 2 a thread some library started.
constinit thread_local Byte ThreadKind = 0;
constinit std::atomic<Bool> MainThreadSeen{false};

// Whether `new` on this thread serves the program. The first thread to allocate is the main
// thread (static initialisation runs there); the engine's own threads mark themselves.
Bool ProgramThread() {
  if (!ThreadKind) {
    Bool expected = false;
    // The exchange succeeds for one thread only, even when several allocate for the first time
    // together; the answer is then cached in ThreadKind.
    ThreadKind = MainThreadSeen.compare_exchange_strong(expected, true) ? 1 : 2;
  }
  return ThreadKind == 1;
}

// Blocks that `new` handed to library code, found again at `delete`: whoever frees them later
// (a driver's own thread, a library's exit handler) leaves the program's count alone.
// An open-addressing table over malloc, so it never calls back into `new`.
class ForeignBlocks {
 public:
  Bool empty() const { return count_.load(std::memory_order_relaxed) == 0; }

  void add(void *p) {
    Guard guard(lock_);
    // Keeps at least a quarter of the slots empty, without which a probe loop might not end. With
    // capacity_ 0 the test is 4 >= 0, so the first add builds the table; at 1024 slots it is
    // rebuilt once used_ has reached 767.
    if ((used_ + 1) * 4 >= capacity_ * 3) rehash();
    size_t i = slot(p);
    while (table_[i] && table_[i] != Removed()) i = (i + 1) & (capacity_ - 1);
    // A reused Removed() slot is already in used_, which counts every slot that is not null.
    if (!table_[i]) ++used_;
    table_[i] = p;
    count_.fetch_add(1, std::memory_order_relaxed);
  }

  Bool remove(void *p) {
    Guard guard(lock_);
    if (!capacity_) return false;
    for (size_t i = slot(p);; i = (i + 1) & (capacity_ - 1)) {
      if (!table_[i]) return false;
      if (table_[i] == p) {
        // A null here would cut the probe chain and hide entries that were placed further along.
        table_[i] = Removed();
        count_.fetch_sub(1, std::memory_order_relaxed);
        return true;
      }
    }
  }

 private:
  struct Guard {
    explicit Guard(std::atomic_flag &flag) : flag(flag) {
      while (flag.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Guard() { flag.clear(std::memory_order_release); }
    std::atomic_flag &flag;
  };
  static void *Removed() { return reinterpret_cast<void *>(uintptr_t(1)); }
  // The low four address bits are dropped since malloc's 16-byte alignment leaves them zero; the
  // mask requires a power-of-two capacity_.
  size_t slot(void *p) const { return size_t((uintptr_t(p) >> 4) * 0x9E3779B97F4A7C15ull) & (capacity_ - 1); }

  void rehash() {
    // Sizes the new table from the live entries alone, so removal marks vanish: 300 live blocks
    // ask for 1200 slots and get 2048.
    size_t live = size_t(count_.load(std::memory_order_relaxed));
    size_t capacity = 1024;
    while (capacity < live * 4) capacity <<= 1;
    void **old = table_;
    size_t old_capacity = capacity_;
    table_ = static_cast<void **>(std::calloc(capacity, sizeof(void *)));
    if (!table_) OutOfMemoryExit(Long(capacity * sizeof(void *)));
    capacity_ = capacity;
    used_ = 0;
    for (size_t i = 0; i < old_capacity; ++i) {
      void *p = old[i];
      if (!p || p == Removed()) continue;
      size_t j = slot(p);
      while (table_[j]) j = (j + 1) & (capacity_ - 1);
      table_[j] = p;
      ++used_;
    }
    std::free(old);
  }

  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  void **table_ = nullptr;
  size_t capacity_ = 0, used_ = 0;
  std::atomic<Long> count_{0};
};
constinit ForeignBlocks Foreign;

void *NewBlock(std::size_t size) {
  // ForeignDepth is tested first, so an allocation inside a scope does not settle the thread's
  // kind. Size 0 becomes 1 because `new` must return a real pointer, while Alloc(0) gives null.
  if (!ForeignDepth && ProgramThread()) return Alloc(static_cast<Long>(size ? size : 1));
  void *p = std::malloc(size ? size : 1);
  if (!p) OutOfMemoryExit(static_cast<Long>(size));
  Foreign.add(p);
  return p;
}

void DeleteBlock(void *ptr) {
  if (!ptr) return;
  // The address decides, not the current thread or scope, so a block may be freed on another
  // thread than the one that took it. A block missing from the table was counted by Alloc and
  // leaves through FreeRaw.
  if (!Foreign.empty() && Foreign.remove(ptr)) std::free(ptr);
  else FreeRaw(ptr);
}
}  // namespace

ForeignHeapScope::ForeignHeapScope() { ++ForeignDepth; }
ForeignHeapScope::~ForeignHeapScope() { --ForeignDepth; }
// Affects the calling thread only, and must come before its first `new` if all its blocks are to
// be counted.
void MarkProgramThread() { ThreadKind = 1; }

Int MemBlocks() { return LiveBlocks.load(std::memory_order_relaxed); }

void *Alloc(Long size) {
  if (size <= 0) return nullptr;
  void *p = std::malloc(static_cast<size_t>(size));
  if (!p) OutOfMemoryExit(size);
  LiveBlocks.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void *AllocZero(Long size) {
  void *p = Alloc(size);
  if (p) std::memset(p, 0, static_cast<size_t>(size));
  return p;
}

void FreeRaw(void *ptr) {
  if (!ptr) return;
  LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(ptr);
}

// Moves to a fresh block instead of resizing in place, and needs the true old size, which bounds
// the copy. Going from 100 to 40 bytes keeps the first 40; going to 0 frees the block and leaves
// holder null; equal sizes touch nothing, even with a null holder.
void ReallocRaw(void *&holder, Long new_size, Long old_size) {
  if (new_size < 0) new_size = 0;
  if (old_size < 0) old_size = 0;
  if (new_size == old_size) return;
  void *fresh = Alloc(new_size);
  Long keep = new_size < old_size ? new_size : old_size;
  if (fresh && keep > 0) {
    // A null holder with a positive old_size counts as a block of zeros; bytes beyond keep stay
    // uninitialised.
    if (holder) std::memcpy(fresh, holder, static_cast<size_t>(keep));
    else std::memset(fresh, 0, static_cast<size_t>(keep));
  }
  FreeRaw(holder);
  holder = fresh;
}

namespace {
// Appends 8-bit text to a fixed wide buffer, cutting what does not fit.
struct FixedText {
  Char data[512];
  Int length = 0;
  void add(const char *text) {
    // The cast to Byte stops sign extension of chars above 127, and the last cell is reserved for
    // the terminator.
    for (; *text && length < Elms() - 1; ++text) data[length++] = static_cast<Char>(static_cast<Byte>(*text));
    data[length] = 0;
  }
  void addGrouped(ULong value) {
    char buffer[256];
    // Groups of three digits: 1234567 is added as 1 234 567.
    add(FormatULong(value, buffer, -1, 3));
  }
  static constexpr Int Elms() { return 512; }
};
}  // namespace

void OutOfMemoryExit(Long size) {
  FixedText text;
  text.add("Can't allocate ");
  text.addGrouped(static_cast<ULong>(size));
  text.add(" bytes of memory.\nApplication Type: 64-bit");
  Platform::MemoryStatus status;
  if (Platform::GetMemoryStatus(status)) {
    text.add("\nPhysical Available: ");
    text.addGrouped(status.physical_available);
    text.add(" / ");
    text.addGrouped(status.physical_total);
    text.add("\nVirtual Available: ");
    text.addGrouped(status.virtual_available);
    text.add(" / ");
    text.addGrouped(status.virtual_total);
    if (status.paged_available != status.virtual_available || status.paged_total != status.virtual_total) {
      text.add("\nPaged Available: ");
      text.addGrouped(status.paged_available);
      text.add(" / ");
      text.addGrouped(status.paged_total);
    }
  }
  ExitError(text.data);
}

void CopyMem(void *dst, const void *src, Long n) {
  if (!dst || n <= 0) return;
  // memmove lets the two areas overlap; a null src means zeros, which the list's copyFromRaw
  // relies on.
  if (src) std::memmove(dst, src, static_cast<size_t>(n));
  else std::memset(dst, 0, static_cast<size_t>(n));
}

void ZeroMem(void *dst, Long n) {
  if (dst && n > 0) std::memset(dst, 0, static_cast<size_t>(n));
}

void SetMem(void *dst, Byte value, Long n) {
  if (dst && n > 0) std::memset(dst, value, static_cast<size_t>(n));
}

Bool EqualMem(const void *a, const void *b, Long n) {
  if (n <= 0 || a == b) return true;
  if (!a || !b) return false;
  return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

void SwapMemChecked(void *a, void *b, Long n) {
  if (!a || !b || a == b || n <= 0) return;
  SwapMem(a, b, n);
}

// Both areas must be valid and must not partly overlap. A 10-byte element goes as two 4-byte words
// and two single bytes; memcpy makes the word steps work at any alignment.
void SwapMem(void *a, void *b, Long n) {
  Byte *x = static_cast<Byte *>(a), *y = static_cast<Byte *>(b);
  for (; n >= 4; n -= 4, x += 4, y += 4) {
    UInt t, u;
    std::memcpy(&t, x, 4);
    std::memcpy(&u, y, 4);
    std::memcpy(x, &u, 4);
    std::memcpy(y, &t, 4);
  }
  for (; n > 0; --n, ++x, ++y) {
    Byte t = *x;
    *x = *y;
    *y = t;
  }
}

void Copy32From16(void *dst, const void *src, Int n) {
  if (!dst || !src) return;
  UInt *d = static_cast<UInt *>(dst);
  const UShort *s = static_cast<const UShort *>(src);
  for (Int i = 0; i < n; ++i) d[i] = s[i];
}

void Copy16From32(void *dst, const void *src, Int n) {
  if (!dst || !src) return;
  UShort *d = static_cast<UShort *>(dst);
  const UInt *s = static_cast<const UInt *>(src);
  for (Int i = 0; i < n; ++i) d[i] = static_cast<UShort>(s[i]);
}

void Copy32From8(void *dst, const void *src, Int n) {
  if (!dst || !src) return;
  UInt *d = static_cast<UInt *>(dst);
  const Byte *s = static_cast<const Byte *>(src);
  for (Int i = 0; i < n; ++i) d[i] = s[i];
}

void Copy8From32(void *dst, const void *src, Int n) {
  if (!dst || !src) return;
  Byte *d = static_cast<Byte *>(dst);
  const UInt *s = static_cast<const UInt *>(src);
  for (Int i = 0; i < n; ++i) d[i] = static_cast<Byte>(s[i]);
}

void Copy32From24(void *dst, const void *src, Int n) {
  if (!dst || !src || n <= 0) return;
  UInt *d = static_cast<UInt *>(dst);
  const Byte *s = static_cast<const Byte *>(src);
  // All but the last element read a whole word; the last one reads its three bytes only.
  for (Int i = 0; i < n - 1; ++i, s += 3) {
    UInt v;
    // Little-endian read: bytes 11 22 33 followed by 44 (hex) give 0x44332211, and the mask leaves
    // 0x332211.
    std::memcpy(&v, s, 4);
    d[i] = v & 0xFFFFFF;
  }
  d[n - 1] = UInt(s[0]) | (UInt(s[1]) << 8) | (UInt(s[2]) << 16);
}

void Copy24From32(void *dst, const void *src, Int n) {
  if (!dst || !src || n <= 0) return;
  Byte *d = static_cast<Byte *>(dst);
  const UInt *s = static_cast<const UInt *>(src);
  for (Int i = 0; i < n - 1; ++i, d += 3) std::memcpy(d, &s[i], 4);  // the next element overwrites the 4th byte
  // The last element is written as two bytes plus one, so exactly 3 * n bytes of dst are touched.
  UInt last = s[n - 1];
  UShort low = static_cast<UShort>(last);
  std::memcpy(d, &low, 2);
  d[2] = static_cast<Byte>(last >> 16);
}

namespace {
// Scratch space for the order operations: the stack buffer, or a heap block when it is too small.
class Scratch {
 public:
  explicit Scratch(Long size) {
    if (size > kStackBuffer) {
      // Rounds up to a power of two: 70000 bytes take a 131072-byte block.
      ULong cap = 1;
      while (cap < static_cast<ULong>(size)) cap <<= 1;
      heap_ = Alloc(static_cast<Long>(cap));
    }
  }
  ~Scratch() { FreeRaw(heap_); }
  void *data() { return heap_ ? heap_ : stack_; }

 private:
  alignas(16) Byte stack_[kStackBuffer];
  void *heap_ = nullptr;
};
}  // namespace

void MoveElm(void *data, Int count, Int size, Int from, Int to) {
  if (from < 0 || from >= count) return;
  if (to < 0) to = 0;
  if (to > count - 1) to = count - 1;
  if (from == to) return;
  Byte *d = static_cast<Byte *>(data);
  Scratch buffer(size);
  // Moving 1 to 3 in A B C D E saves B, slides C D left and puts B at index 3: A C D B E.
  std::memcpy(buffer.data(), d + Long(from) * size, static_cast<size_t>(size));
  if (from < to) std::memmove(d + Long(from) * size, d + Long(from + 1) * size, static_cast<size_t>(Long(to - from) * size));
  else std::memmove(d + Long(to + 1) * size, d + Long(to) * size, static_cast<size_t>(Long(from - to) * size));
  std::memcpy(d + Long(to) * size, buffer.data(), static_cast<size_t>(size));
}

// The unchecked form, for a caller with its own buffer of at least size bytes. It requires to <=
// from, since from - to becomes an unsigned length. Moving 3 to 1 turns A B C D E into A D B C E.
void MoveElmLeft(void *data, Int size, Int from, Int to, void *buffer) {
  Byte *d = static_cast<Byte *>(data);
  std::memcpy(buffer, d + Long(from) * size, static_cast<size_t>(size));
  std::memmove(d + Long(to + 1) * size, d + Long(to) * size, static_cast<size_t>(Long(from - to) * size));
  std::memcpy(d + Long(to) * size, buffer, static_cast<size_t>(size));
}

void ReverseOrder(void *data, Int count, Int size) {
  if (count <= 0) return;
  // Elements of 1, 4 and 8 bytes are swapped as whole integers, other sizes as byte areas. With an
  // odd count the middle element stays where it is.
  switch (size) {
    case 1: {
      Byte *d = static_cast<Byte *>(data);
      for (Int i = 0, j = count - 1; i < j; ++i, --j) { Byte t = d[i]; d[i] = d[j]; d[j] = t; }
    } break;
    case 4: {
      UInt *d = static_cast<UInt *>(data);
      for (Int i = 0, j = count - 1; i < j; ++i, --j) { UInt t = d[i]; d[i] = d[j]; d[j] = t; }
    } break;
    case 8: {
      ULong *d = static_cast<ULong *>(data);
      for (Int i = 0, j = count - 1; i < j; ++i, --j) { ULong t = d[i]; d[i] = d[j]; d[j] = t; }
    } break;
    default: {
      Byte *d = static_cast<Byte *>(data);
      for (Int i = 0, j = count - 1; i < j; ++i, --j) SwapMemChecked(d + Long(i) * size, d + Long(j) * size, size);
    } break;
  }
}

void RotateOrder(void *data, Int count, Int size, Int offset) {
  if (count <= 1) return;
  // The remainder keeps the sign of offset, so -1 with 5 elements gives -1 and then 4; an offset
  // of 7 gives 2 and turns A B C D E into D E A B C.
  Int r = offset % count;
  if (r < 0) r += count;
  if (r == 0) return;
  Byte *d = static_cast<Byte *>(data);
  // Element i goes to (i + r) mod count: the last r elements wrap to the front.
  Int tail = r, head = count - r;
  // The smaller side is the one set aside, so Scratch holds at most half the array.
  if (tail <= head) {
    Scratch buffer(Long(tail) * size);
    std::memcpy(buffer.data(), d + Long(head) * size, static_cast<size_t>(Long(tail) * size));
    std::memmove(d + Long(tail) * size, d, static_cast<size_t>(Long(head) * size));
    std::memcpy(d, buffer.data(), static_cast<size_t>(Long(tail) * size));
  } else {
    Scratch buffer(Long(head) * size);
    std::memcpy(buffer.data(), d, static_cast<size_t>(Long(head) * size));
    std::memmove(d, d + Long(head) * size, static_cast<size_t>(Long(tail) * size));
    std::memcpy(d + Long(tail) * size, buffer.data(), static_cast<size_t>(Long(head) * size));
  }
}

void RandomizeOrder(void *data, Int count, Int size, RandomGenerator &random) {
  Byte *d = static_cast<Byte *>(data);
  // A Fisher-Yates shuffle from the front: position i is final after its step, so the next draw
  // starts at i + 1. The last position needs no draw.
  for (Int i = 0; i < count - 1; ++i) {
    Int j = random(i, count - 1);
    if (j != i) SwapMem(d + Long(i) * size, d + Long(j) * size, size);
  }
}

void CopySelectedRaw(void *dst, const void *src, const Byte *mask, Int count, Int size) {
  if (!dst || !src) return;
  Byte *d = static_cast<Byte *>(dst);
  const Byte *s = static_cast<const Byte *>(src);
  // dst needs room for as many elements as the mask has non-zero bytes. Mask 1 0 1 with size 4
  // puts elements 0 and 2 into bytes 0 to 7; s advances past skipped elements too, d does not.
  for (Int i = 0; i < count; ++i, s += size) {
    if (!mask[i]) continue;
    if (size == 1) *d = *s;
    else if (size == 4) std::memcpy(d, s, 4);
    else std::memcpy(d, s, static_cast<size_t>(size));
    d += size;
  }
}
}  // namespace Ko

// Every heap block of the program goes through the counted allocator.
void *operator new(std::size_t size) { return Ko::NewBlock(size); }
void *operator new[](std::size_t size) { return operator new(size); }
// NewBlock ends the program on failure, so the nothrow forms do not return null either.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return operator new(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return operator new(size); }
void operator delete(void *ptr) noexcept { Ko::DeleteBlock(ptr); }
void operator delete[](void *ptr) noexcept { Ko::DeleteBlock(ptr); }
void operator delete(void *ptr, std::size_t) noexcept { Ko::DeleteBlock(ptr); }
void operator delete[](void *ptr, std::size_t) noexcept { Ko::DeleteBlock(ptr); }
void operator delete(void *ptr, const std::nothrow_t &) noexcept { Ko::DeleteBlock(ptr); }
void operator delete[](void *ptr, const std::nothrow_t &) noexcept { Ko::DeleteBlock(ptr); }
