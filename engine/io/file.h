#pragma once
// The engine's one byte stream: a disk file, one memory block or a growable chain of memory
// blocks, with a sticky ok flag, an optional cipher over every byte and sub-ranges.
#include <cstring>
#include <new>

#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
class Pak;
class PakSet;
struct PakFile;

// A pair of operations a File applies to every byte it moves, so that the storage holds
// enciphered bytes and the caller sees plain ones. dest and src may be equal. `offset` is the
// stream offset of the first byte; a cipher must be able to start at any offset. The File never
// owns its cipher.
class Cipher {
 public:
  virtual void encrypt(void *dest, const void *src, Long size, Int offset) = 0;
  virtual void decrypt(void *dest, const void *src, Long size, Int offset) = 0;

 protected:
  ~Cipher() = default;
};

enum FileKind : Byte {
  FILE_KIND_NONE = 0,        // closed
  FILE_KIND_DISK_READ = 1,
  FILE_KIND_DISK_WRITE = 2,
  FILE_KIND_MEMORY = 3,      // one fixed block
  FILE_KIND_BLOCKS = 4,      // block container that grows on writes
};

// Bytes of a File kept for a writer that knows them only later (see File::reserve).
struct FileRegion {
  Long at = -1;  // none
  Long size = 0;
};

class File {
 public:
  File() {}
  File(const void *data, Int size, Cipher *cipher = nullptr) { readMem(data, size, cipher); }
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  ~File() { del(); }
  // Exchanges everything, open handles, blocks and buffers included.
  void swap(File &other);

  // Opening; each closes the File first. A failed open leaves it closed.
  // maxBuffer caps the read buffer, which is at most 64 KB in any case.
  Bool readStd(const String &name, Cipher *cipher = nullptr, UInt maxBuffer = UInt(-1));
  // By name: the package set first, then the disk (relative names retried under the data path).
  // converted, when given, tells whether the File holds a decoded copy in memory.
  Bool read(const String &name, Cipher *cipher = nullptr, Bool *converted = nullptr);
  // By id: the package set, else the disk file named by the id's 24-character text.
  Bool read(const UID &id, Cipher *cipher = nullptr, Bool *converted = nullptr);
  // Only from the given set; closed and false when the name or id is not there.
  Bool readFromPaks(const String &name, PakSet &set, Cipher *cipher = nullptr, Bool *converted = nullptr);
  Bool readFromPaks(const UID &id, PakSet &set, Cipher *cipher = nullptr, Bool *converted = nullptr);
  // One archive entry as plain content: decompressed into memory when it is compressed, the
  // archive's cipher taken off, then the caller's cipher applied from the content's start.
  Bool readEntry(const PakFile &entry, Pak &archive, Cipher *cipher = nullptr, Bool *converted = nullptr);
  // The entry's stored bytes as they lie in the archive (a window on its file or memory).
  Bool readEntryRaw(const PakFile &entry, Pak &archive);
  Bool write(const String &name, Cipher *cipher = nullptr);
  Bool append(const String &name, Cipher *cipher = nullptr);
  // The caller's block, read only; a negative size (or no data for a positive one) leaves the
  // File closed.
  File &readMem(const void *data, Int size, Cipher *cipher = nullptr);
  // An empty block container of blockSize bytes per block (rounded up to a power of two).
  File &writeMem(UInt blockSize = 65536, Cipher *cipher = nullptr);
  // An owned, zeroed block of exactly size bytes that never grows.
  File &writeMemFixed(Int size, Cipher *cipher = nullptr);
  // Block containers only: empties the container, keeping its first block.
  File &resetBlocks();

  // Ends whatever the File was and keeps the buffer. False when pending bytes of a disk write
  // could not all be written.
  Bool close();
  // close, then gives the buffer back.
  File &del();

  // Reading. getRaw returns the bytes delivered (a null dst skips n bytes through `pos`).
  // get zero-fills what did not come and clears ok; getFast only clears ok.
  Long getRaw(void *dst, Long n);
  Bool get(void *dst, Long n);
  Bool getFast(void *dst, Long n);

  // Writing. putRaw returns the bytes accepted (a null src writes zeros); put clears ok when
  // fewer were accepted.
  Long putRaw(const void *src, Long n);
  Bool put(const void *src, Long n) {
    if (src)
      if (Byte *at = room(n)) {
        std::memcpy(at, src, size_t(n));
        wrote(n);
        return true;
      }
    return putSlow(src, n);
  }
  // For a writer that builds its bytes where they go: n writable bytes at the position, in one
  // piece, or null when the File cannot give them so (a cipher, a read-only or closed File, n
  // more than a block or the buffer holds, or past a fixed block's end), and the caller puts them
  // plainly. A block container gets the block they need, a disk write's buffer is written out
  // first when they do not fit behind what it holds. They count as written only once wrote(n)
  // follows, before any other call; the caller may use them as scratch and give up, but then
  // must put at least n bytes there.
  Byte *room(Long n) {
    // The many small writes of a save: the end of the last block while it has room, or a disk
    // write's buffer, which is written out when it fills.
    if (!cipher_ && n > 0) {
      if (kind_ == FILE_KIND_BLOCKS) {
        _Memb &b = blocks();
        const Long at = offset_ + pos_, elms = Long(b.blockElms());
        if (at == b.count() && (at & (elms - 1)) + n <= elms && at + n <= Long(b.blockCount()) * elms)
          return static_cast<Byte *>(b[Int(at)]);
      } else if (kind_ == FILE_KIND_DISK_WRITE && Long(buf_len_) + n <= Long(buf_size_)) {
        return buffer_ + buf_len_;
      }
    }
    return roomSlow(n);
  }
  void wrote(Long n) {
    if (kind_ == FILE_KIND_BLOCKS) {
      _Memb &b = blocks();
      const Long end = offset_ + pos_ + n;
      if (end > b.count()) b.grow(Int(end - b.count()));
    } else if (kind_ == FILE_KIND_DISK_WRITE) {
      buf_len_ += Int(n);
    }
    pos_ += n;
    if (pos_ > size_) size_ = pos_;
  }

  // Moves past n bytes that fill writes later, where they were. A region of none, with ok
  // cleared, when the File cannot move there.
  FileRegion reserve(Long n);
  // Writes the region's bytes, exactly as many as it holds, and goes back to the position it was
  // at. False, with ok cleared, for another count or a region of none (nothing is written then)
  // or a write that does not go through.
  Bool fill(const FileRegion &region, const void *bytes, Long n);

  // Position and size, relative to `offset`.
  Long pos() const { return pos_; }
  Long size() const { return size_; }
  Long left() const { return size_ - pos_; }
  Bool end() const { return pos_ >= size_; }
  Bool pos(Long p);
  Bool setSize(Long n);
  // Writes what a disk write holds in its buffer; true when nothing was pending or all of it
  // reached the file.
  Bool flush();
  Bool discardBuffer(Bool flushFirst);
  // Makes the buffer hold at least n bytes; a buffer never shrinks.
  Bool reserveBuffer(Int n);

  FileKind kind() const { return FileKind(kind_); }
  Bool writable() const { return writable_; }
  Long offset() const { return offset_; }
  Int bufPos() const { return buf_pos_; }
  Int bufLen() const { return buf_len_; }
  Int bufSize() const { return buf_size_; }
  // The block of a memory File (kind 3), else null.
  Byte *memory() const { return kind_ == FILE_KIND_MEMORY ? mem_ : nullptr; }

  Cipher *cipher() const { return cipher_; }
  Int cipherOffset() const { return cipher_offset_; }
  void setCipher(Cipher *cipher);
  void setCipherOffset(Int offset);

  // The next newSize bytes become a File of their own, until endRange puts the outer
  // coordinates back, right after what was consumed inside the range.
  void beginRange(Long &oldSize, Long &applied, Long newSize);
  void endRange(Long &oldSize, Long &applied);

  // Copies n bytes (all that remain for n < 0) from the position into dest.
  Bool copyTo(File &dest, Long n = -1);
  // Everything from the position to the end into bytes.
  Bool getRest(Mema<Byte> &bytes);

  // Variable-length integers: 7 bits a byte, least significant first.
  File &putUInt(UInt v);
  File &putULong(ULong v);
  File &putSInt(Int v);
  File &getUInt(UInt &v);
  File &getULong(ULong &v);
  File &getSInt(Int &v);

  // Strings with a signed count: positive for that many ANSI bytes, negative for that many
  // UTF-16 units. 16-bit is written exactly when some character is above 127.
  File &putStr(const String &s);
  File &putStr(const String8 &s);
  File &putStr(const Char *text);
  File &putStr(const Char8 *text);
  String getStr();
  File &getStr(String &s);
  File &getStr(String8 &s);
  // Into a buffer of size characters, cut to size - 1 and terminated; the rest is skipped.
  File &getStr(Char8 *buffer, Int size);
  File &getStr(Char *buffer, Int size);
  // Reads a string and tells whether it equals text, as Equal (String, text, case_sensitive)
  // would; a short one is compared on the stack, without a string of its own.
  Bool getStrEqual(const Char *text, Bool case_sensitive = false);
  Bool getStrEqual(const Char8 *text, Bool case_sensitive = false);
  Bool getStrEqual(const String &text, Bool case_sensitive = false);
  // The older form, the sign of the count read the other way.
  String getStrPrevious();
  File &getStrPrevious(String &s);
  File &getStrPrevious(String8 &s);
  File &getStrPrevious(Char8 *buffer, Int size);
  File &getStrPrevious(Char *buffer, Int size);
  // A 32-bit count whose bit 31 marks UTF-16 units.
  File &putStr32(const String &s);
  String getStr32();
  File &getStr32(String &s);
  File &getStr32(String8 &s);
  File &getStr32(Char *buffer, Int size);
  // A 32-bit count n, then n + 1 units of which the last is a stored terminator.
  String getStrZ();
  String8 getStr8Z();

  // An id as a count byte and its bytes up to the last non-zero one.
  File &putUID(const UID &id);
  UID getUID();
  // A name or, when the text is an id's 24-character form, the id: a tag byte (0 empty, 1 a
  // string of the older form, 2 the 16 bytes of an id).
  File &putNameTagged(const Char *text);
  String getNameTagged();
  // A name or an id: a count byte (0 empty, 1 to 16 the bytes of an id, 255 a string).
  File &putNameCompact(const Char *text);
  String getNameCompact();
  File &getNameCompact(String &s);

  // ok: 1 until a read or write comes up short; opening operations set it back.
  Bool ok = true;
  // readStd found the name only under the data path.
  Bool fromDataPath = false;
  // The archive whose disk file or memory this File reads, else null.
  Pak *pak = nullptr;

 private:
  _Memb &blocks() { return *std::launder(reinterpret_cast<_Memb *>(blocks_)); }
  Int cipherAt(Long p) const { return Int(UInt(cipher_offset_) + UInt(ULong(p))); }
  Bool putSlow(const void *src, Long n);
  Byte *roomSlow(Long n);
  Bool openDisk(Int fd, Byte kind, Cipher *cipher);
  Bool seekHandle(Long p);
  Bool writeBuffer();
  void zeroBlocks(Long from, Long to);
  void resetFields();

  Long readDisk(Byte *dst, Long n);
  Long writeDisk(const Byte *src, Long n);
  void blocksRead(Byte *dst, Long n);
  void blocksWrite(const Byte *src, Long n);

  // String cores: count units of 1 or 2 bytes, already checked against what is left.
  Bool countFits(Long count, Int unit);
  void readChars(String &s, Long count, Bool wide);
  // The terminated form into either string width.
  template <typename S> S getTerminated();
  void readChars(String8 &s, Long count, Bool wide);
  void readChars(Char8 *buffer, Int size, Long count, Bool wide);
  void readChars(Char *buffer, Int size, Long count, Bool wide);
  void putChars(const Char *text, Int length, Bool wide);
  // putStr of a text that fits one staging step: its check and its narrowing in one pass. False,
  // nothing written, for a longer one.
  Bool putShortStr(const Char *text, Int length);
  void putChars(const Char8 *text, Int length, Bool wide);
  // A signed count of the current (previous = false) or older form: units and width.
  Bool readCount(Long &count, Bool &wide, Bool previous);
  Bool readCount32(Long &count, Bool &wide);
  template <typename T> File &getStrInto(T &s, Bool previous);
  template <typename C> File &getStrBuffer(C *buffer, Int size, Bool previous);
  // length, when not negative: the stored count must be that too (Equal of two strings).
  template <typename C> Bool getStrEqualTo(const C *text, Bool case_sensitive, Int length);

  Byte kind_ = FILE_KIND_NONE;
  Bool writable_ = false;
  Int buf_pos_ = 0;
  Int buf_len_ = 0;
  Int buf_size_ = 0;
  Int cipher_offset_ = 0;
  Long offset_ = 0;
  Long pos_ = 0;
  Long size_ = 0;
  Long mem_size_ = 0;  // bytes of a caller's block; a window never grows past it
  Cipher *cipher_ = nullptr;
  Byte *buffer_ = nullptr;
  union {
    Int handle_;
    Byte *mem_ = nullptr;
    alignas(_Memb) Byte blocks_[sizeof(_Memb)];
  };
};
}  // namespace Ko
