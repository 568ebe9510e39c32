/*
 * Moves bytes between a caller and one of three kinds of storage, picked by kind_ in getRaw and
 * putRaw, with get, put and copyTo layered on those two. Positions are relative to offset_, so the
 * real place in the storage is offset_ + pos_, and ciphers are given cipher_offset_ + pos_. A disk
 * file has one buffer for both directions: read-ahead leaves the handle buf_len_ bytes ahead of
 * pos_, pending writes leave it buf_len_ bytes behind. Code that moves the handle or changes
 * direction must therefore settle the buffer first. Opening starts with close, which writes out
 * what is pending and resets the fields.
 */
#include "engine/io/file.h"

#include <utility>

#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/io/filesystem.h"
#include "engine/math/bits.h"
#include "engine/platform/os/file_handle_posix.h"

namespace Ko {
namespace {
// Size of the write buffer and upper limit for the read buffer that readStd asks for.
constexpr Int kDiskBuffer = 65536;
constexpr Long kCopyChunk = 131072;
constexpr Long kMaxBlocksBytes = 0x7FFFFFFF;  // a block container counts its bytes in an Int

Long MinLong(Long a, Long b) { return a < b ? a : b; }
}  // namespace

// buffer_ and buf_size_ are left out on purpose: the buffer outlives a close, and the next disk
// file opened through this File uses it again.
void File::resetFields() {
  kind_ = FILE_KIND_NONE;
  writable_ = false;
  ok = true;
  fromDataPath = false;
  buf_pos_ = buf_len_ = 0;
  cipher_offset_ = 0;
  offset_ = pos_ = size_ = mem_size_ = 0;
  pak = nullptr;
  cipher_ = nullptr;
  mem_ = nullptr;
}

// Opening

Bool File::openDisk(Int fd, Byte kind, Cipher *cipher) {
  // Callers have closed the File before this, so the fields not set here still hold their reset
  // values.
  kind_ = kind;
  handle_ = fd;
  cipher_ = cipher;
  Long length = Platform::FileLength(fd);
  if (length < 0) length = 0;
  if (kind == FILE_KIND_DISK_READ) {
    size_ = length;
    return true;
  }
  writable_ = true;
  fromDataPath = false;
  // A buffer kept from an earlier small read may be too short for writing. It holds nothing worth
  // keeping at this point, so it is replaced without copying.
  if (buf_size_ < kDiskBuffer) {
    Free(buffer_);
    buffer_ = static_cast<Byte *>(Alloc(kDiskBuffer));
    buf_size_ = kDiskBuffer;
  }
  return true;
}

Bool File::readStd(const String &name, Cipher *cipher, UInt maxBuffer) {
  close();
  if (!name.is()) return false;
  Int fd = Platform::FileOpenRead(name());
  Bool from_data_path = false;
  // A relative name is looked for again under the data path, unless the joined path would
  // not fit (a cut path could name another file).
  if (fd < 0 && DataPath.is() && !PathIsAbsolute(name()) &&
      DataPath.length() + 1 + name.length() < PathBufferSize) {
    PathBuffer full;
    MergePath(full, DataPath(), name(), PathBufferSize);
    fd = Platform::FileOpenRead(full);
    from_data_path = fd >= 0;
  }
  if (fd < 0) return false;
  openDisk(fd, FILE_KIND_DISK_READ, cipher);
  // Set after opening, since the close above reset it.
  fromDataPath = from_data_path;
  // A small file gets a buffer of its own size: 300 bytes for a 300-byte file, 65536 for a file of
  // 1 MB. An empty file asks for 0 and allocates nothing.
  Long want = MinLong(MinLong(size_, kDiskBuffer), Long(maxBuffer));
  reserveBuffer(Int(want));
  return true;
}

Bool File::write(const String &name, Cipher *cipher) {
  close();
  if (!name.is()) return false;
  Int fd = Platform::FileOpenWrite(name(), true);
  if (fd < 0) return false;
  return openDisk(fd, FILE_KIND_DISK_WRITE, cipher);
}

Bool File::append(const String &name, Cipher *cipher) {
  close();
  if (!name.is()) return false;
  Int fd = Platform::FileOpenWrite(name(), false);
  if (fd < 0) return false;
  openDisk(fd, FILE_KIND_DISK_WRITE, cipher);
  Long length = Platform::FileLength(fd);
  if (length < 0) length = 0;
  // Writing anywhere but the end would overwrite what the file holds.
  if (Platform::FileSeek(fd, length) != length) {
    close();
    return false;
  }
  // The handle was moved directly rather than through pos, so the logical position has to be
  // brought in line with it here.
  size_ = pos_ = length;
  return true;
}

// The const is cast away just to share mem_ with owned blocks. writable_ stays false, which makes
// putRaw refuse the block and keeps close from freeing it.
File &File::readMem(const void *data, Int size, Cipher *cipher) {
  close();
  if (size < 0 || (!data && size > 0)) return *this;
  kind_ = FILE_KIND_MEMORY;
  mem_ = static_cast<Byte *>(const_cast<void *>(data));
  size_ = mem_size_ = size;
  cipher_ = cipher;
  return *this;
}

File &File::writeMem(UInt blockSize, Cipher *cipher) {
  // Block arithmetic below uses elms - 1 as a bit mask, which works for powers of two only. A
  // blockSize of 1000 becomes 1024.
  UInt elms = CeilPow2(blockSize);
  // A container with the same block size is emptied and used again instead of being destroyed and
  // rebuilt.
  if (kind_ == FILE_KIND_BLOCKS && blocks().blockElms() == elms) {
    blocks().reset();
    ok = true;
    cipher_offset_ = 0;
    size_ = pos_ = offset_ = 0;
    cipher_ = cipher;
    return *this;
  }
  close();
  ::new (static_cast<void *>(blocks_)) _Memb(1, elms, nullptr, nullptr);
  kind_ = FILE_KIND_BLOCKS;
  writable_ = true;
  cipher_ = cipher;
  return *this;
}

File &File::writeMemFixed(Int size, Cipher *cipher) {
  if (kind_ == FILE_KIND_MEMORY && writable_ && size_ == size) {
    ok = true;
    cipher_offset_ = 0;
    offset_ = pos_ = 0;
    cipher_ = cipher;
    return *this;
  }
  close();
  if (size < 0) return *this;
  // Zeroed, so bytes never written read as 0 rather than as old heap contents.
  mem_ = static_cast<Byte *>(AllocZero(size));
  kind_ = FILE_KIND_MEMORY;
  writable_ = true;
  size_ = mem_size_ = size;
  cipher_ = cipher;
  return *this;
}

File &File::resetBlocks() {
  if (kind_ != FILE_KIND_BLOCKS) return *this;
  blocks().reset();
  ok = true;
  cipher_offset_ = 0;
  size_ = pos_ = offset_ = 0;
  return *this;
}

// The result is the one report of bytes that were lost, because resetFields sets ok back to true
// before returning.
Bool File::close() {
  Bool written = true;
  switch (kind_) {
    case FILE_KIND_DISK_WRITE:
      // A File that changed from writing to reading has nothing pending, as getRaw writes the
      // buffer out before it changes kind_.
      if (buf_len_ > 0) written = writeBuffer();
      [[fallthrough]];
    case FILE_KIND_DISK_READ:
      Platform::FileClose(handle_);
      break;
    case FILE_KIND_MEMORY:
      // writable_ doubles as the ownership mark of a memory block: set for writeMemFixed, clear
      // for a block lent through readMem.
      if (writable_) Free(mem_);
      break;
    case FILE_KIND_BLOCKS:
      // The container was built by placement new inside the union, so its destructor has to be
      // called by hand.
      blocks().~_Memb();
      break;
    default:
      break;
  }
  resetFields();
  return written;
}

File &File::del() {
  close();
  Free(buffer_);
  buf_size_ = 0;
  return *this;
}

void File::swap(File &other) {
  if (this == &other) return;
  std::swap(kind_, other.kind_);
  std::swap(writable_, other.writable_);
  std::swap(ok, other.ok);
  std::swap(fromDataPath, other.fromDataPath);
  std::swap(buf_pos_, other.buf_pos_);
  std::swap(buf_len_, other.buf_len_);
  std::swap(buf_size_, other.buf_size_);
  std::swap(cipher_offset_, other.cipher_offset_);
  std::swap(offset_, other.offset_);
  std::swap(pos_, other.pos_);
  std::swap(size_, other.size_);
  std::swap(mem_size_, other.mem_size_);
  std::swap(pak, other.pak);
  std::swap(cipher_, other.cipher_);
  std::swap(buffer_, other.buffer_);
  // The handle, the block or the container: the container holds no pointer into itself.
  Byte temp[sizeof blocks_];
  CopyMem(temp, blocks_, sizeof blocks_);
  CopyMem(blocks_, other.blocks_, sizeof blocks_);
  CopyMem(other.blocks_, temp, sizeof blocks_);
}

// Reading

void File::blocksRead(Byte *dst, Long n) {
  _Memb &b = blocks();
  UInt mask = b.blockElms() - 1;
  while (n > 0) {
    Int a = Int(offset_ + pos_);
    Long chunk = MinLong(n, Long(b.blockElms() - (UInt(a) & mask)));
    const Byte *src = static_cast<const Byte *>(b[a]);
    if (cipher_) cipher_->decrypt(dst, src, chunk, cipherAt(pos_));
    else CopyMem(dst, src, chunk);
    dst += chunk;
    pos_ += chunk;
    n -= chunk;
  }
}

// Returns how many of the n bytes were not delivered, 0 being full success. On entry with an empty
// buffer the handle must stand at the logical position.
Long File::readDisk(Byte *dst, Long n) {
  for (;;) {
    // What the buffer holds goes first.
    if (buf_len_ > 0) {
      Long take = MinLong(buf_len_, n);
      CopyMem(dst, buffer_ + buf_pos_, take);
      // The sum of buf_pos_ and buf_len_ stays the same while draining, so consumed bytes remain
      // in the buffer and pos can step back to them without a seek.
      buf_pos_ += Int(take);
      buf_len_ -= Int(take);
      pos_ += take;
      dst += take;
      n -= take;
    }
    if (n <= 0) return n;
    // Large requests bypass the buffer.
    if (n >= buf_size_ / 2) {
      Long got = Platform::FileRead(handle_, dst, n);
      if (got <= 0) return n;
      if (cipher_) cipher_->decrypt(dst, dst, got, cipherAt(pos_));
      pos_ += got;
      dst += got;
      n -= got;
      if (n <= 0) return n;
    }
    // Read-ahead stops at size_, which inside a range is the end of that range.
    Long want = MinLong(buf_size_, size_ - pos_);
    if (want <= 0) return n;
    Long got = Platform::FileRead(handle_, buffer_, want);
    if (got <= 0) return n;
    if (cipher_) cipher_->decrypt(buffer_, buffer_, got, cipherAt(pos_));
    buf_pos_ = 0;
    buf_len_ = Int(got);
  }
}

Long File::getRaw(void *dst, Long n) {
  Long start = pos_;
  // A skip is not cut to size_, unlike a read: it can leave the position past the end.
  if (!dst) {
    pos(start + n);
    return pos_ - start;
  }
  n = MinLong(n, size_ - pos_);
  if (n <= 0) return 0;
  Byte *d = static_cast<Byte *>(dst);
  switch (kind_) {
    case FILE_KIND_MEMORY: {
      const Byte *src = mem_ + offset_ + pos_;
      if (cipher_) cipher_->decrypt(d, src, n, cipherAt(pos_));
      else CopyMem(d, src, n);
      pos_ += n;
      break;
    }
    case FILE_KIND_BLOCKS:
      // Bytes past the container's end (a window set wider than what was written) are not there.
      n = MinLong(n, blocks().count() - offset_ - pos_);
      if (n > 0) blocksRead(d, n);
      break;
    case FILE_KIND_DISK_WRITE:
      // Pending bytes must reach the file before it is read back. writable_ stays set, so a later
      // putRaw can turn the File around again.
      if (!discardBuffer(true)) return 0;
      kind_ = FILE_KIND_DISK_READ;
      [[fallthrough]];
    case FILE_KIND_DISK_READ:
      readDisk(d, n);
      break;
    default:
      break;
  }
  return pos_ - start;
}

Bool File::get(void *dst, Long n) {
  Long got = getRaw(dst, n);
  if (got >= n) return true;
  // Only the missing tail is cleared; the bytes that did arrive stay in front of it.
  if (dst) ZeroMem(static_cast<Byte *>(dst) + got, n - got);
  ok = false;
  return false;
}

Bool File::getFast(void *dst, Long n) {
  if (getRaw(dst, n) >= n) return true;
  ok = false;
  return false;
}

// Writing

void File::zeroBlocks(Long from, Long to) {
  _Memb &b = blocks();
  UInt mask = b.blockElms() - 1;
  while (from < to) {
    Long chunk = MinLong(to - from, Long(b.blockElms() - (UInt(from) & mask)));
    ZeroMem(b[Int(from)], chunk);
    from += chunk;
  }
}

void File::blocksWrite(const Byte *src, Long n) {
  _Memb &b = blocks();
  UInt mask = b.blockElms() - 1;
  while (n > 0) {
    Int a = Int(offset_ + pos_);
    Long chunk = MinLong(n, Long(b.blockElms() - (UInt(a) & mask)));
    Byte *dst = static_cast<Byte *>(b[a]);
    if (src) {
      if (cipher_) cipher_->encrypt(dst, src, chunk, cipherAt(pos_));
      else CopyMem(dst, src, chunk);
      src += chunk;
    } else {
      // Zeros are enciphered like other data, so that reading them back through the cipher gives
      // zeros again.
      ZeroMem(dst, chunk);
      if (cipher_) cipher_->encrypt(dst, dst, chunk, cipherAt(pos_));
    }
    pos_ += chunk;
    n -= chunk;
  }
}

// Writes out the pending bytes. After a partial write, say 60 of 100, the other 40 stay pending
// and the result is false. The handle then still stands buf_len_ bytes behind pos_, so a later
// call can carry on from there.
Bool File::writeBuffer() {
  if (buf_len_ <= 0) return true;
  Long put = Platform::FileWrite(handle_, buffer_, buf_len_);
  if (put == buf_len_) {
    buf_len_ = 0;
    return true;
  }
  if (put > 0) {
    // The tail that did not go out waits at the front for the next write-out.
    CopyMem(buffer_, buffer_ + put, buf_len_ - put);
    buf_len_ -= Int(put);
  }
  return false;
}

// Returns how many bytes were not taken. Bytes placed in the buffer count as taken even if writing
// it out then fails.
Long File::writeDisk(const Byte *src, Long n) {
  if (buf_size_ <= 0) reserveBuffer(kDiskBuffer);
  // With a cipher the bytes have to pass through the buffer, since the caller's source is const
  // and cannot be enciphered in place.
  Bool direct = src && !cipher_;
  while (n > 0) {
    // Going straight to the file needs an empty buffer; otherwise these bytes would land before
    // older ones still waiting.
    if (direct && buf_len_ == 0 && n >= buf_size_) {
      Long put = Platform::FileWrite(handle_, src, n);
      if (put <= 0) break;
      pos_ += put;
      src += put;
      n -= put;
      continue;
    }
    Long chunk = MinLong(n, buf_size_ - buf_len_);
    Byte *dst = buffer_ + buf_len_;
    if (direct) {
      CopyMem(dst, src, chunk);
    } else if (src) {
      cipher_->encrypt(dst, src, chunk, cipherAt(pos_));
    } else {
      ZeroMem(dst, chunk);
      if (cipher_) cipher_->encrypt(dst, dst, chunk, cipherAt(pos_));
    }
    if (src) src += chunk;
    buf_len_ += Int(chunk);
    pos_ += chunk;
    n -= chunk;
    // A buffer left full by an earlier failure makes chunk 0 on the next call, which leads here
    // and tries the write again before taking more.
    if (buf_len_ == buf_size_ && !writeBuffer()) break;
  }
  return n;
}

Long File::putRaw(const void *src, Long n) {
  Long start = pos_;
  if (n <= 0) return 0;
  const Byte *s = static_cast<const Byte *>(src);
  switch (kind_) {
    case FILE_KIND_BLOCKS: {
      Long end = offset_ + pos_ + n;
      // The write is shortened to what an Int can count. The lower return value is what makes put
      // clear ok.
      if (end > kMaxBlocksBytes) {
        end = kMaxBlocksBytes;
        n = end - offset_ - pos_;
        if (n <= 0) return 0;
      }
      Long count = blocks().count();
      if (count < end) {
        // Appending grows in place while the blocks there are hold it.
        blocks().grow(Int(end - count));
        // The position may lie past the end after a seek. With 10 bytes held, position 50 and 5
        // bytes to write, the container grows by 45 and indexes 10 to 49 are zeroed.
        Long gap_end = offset_ + pos_;
        if (gap_end > count) zeroBlocks(count, gap_end);
      }
      blocksWrite(s, n);
      break;
    }
    case FILE_KIND_MEMORY: {
      if (!writable_) return 0;
      n = MinLong(n, size_ - pos_);
      if (n <= 0) return 0;
      Byte *dst = mem_ + offset_ + pos_;
      if (s) {
        if (cipher_) cipher_->encrypt(dst, s, n, cipherAt(pos_));
        else CopyMem(dst, s, n);
      } else {
        ZeroMem(dst, n);
        if (cipher_) cipher_->encrypt(dst, dst, n, cipherAt(pos_));
      }
      pos_ += n;
      break;
    }
    case FILE_KIND_DISK_READ:
      if (!writable_) return 0;
      // Read-ahead bytes: the handle goes back to the logical position first.
      if (!discardBuffer(false)) return 0;
      kind_ = FILE_KIND_DISK_WRITE;
      [[fallthrough]];
    case FILE_KIND_DISK_WRITE:
      writeDisk(s, n);
      break;
    default:
      return 0;
  }
  // Overwriting earlier bytes leaves the size alone; it grows only when the position passes it.
  if (ULong(pos_) > ULong(size_)) size_ = pos_;
  return pos_ - start;
}

Bool File::putSlow(const void *src, Long n) {
  if (putRaw(src, n) >= n) return true;
  ok = false;
  return false;
}

Byte *File::roomSlow(Long n) {
  // A cipher rules this out, because the caller would be writing plain bytes straight into
  // storage.
  if (cipher_ || n <= 0) return nullptr;
  switch (kind_) {
    case FILE_KIND_BLOCKS: {
      _Memb &b = blocks();
      const Long at = offset_ + pos_, elms = Long(b.blockElms());
      // Over written bytes or at the end, never past it (the gap is zeroed by putRaw), and within
      // one block.
      if (at > b.count() || (at & (elms - 1)) + n > elms || at + n > kMaxBlocksBytes) return nullptr;
      // This makes space without raising the container's count; wrote does that once the bytes are
      // really there.
      if (at + n > Long(b.blockCount()) * elms) b.reserve(Int(at + n));
      return static_cast<Byte *>(b[Int(at)]);
    }
    case FILE_KIND_MEMORY:
      return writable_ && n <= size_ - pos_ ? mem_ + offset_ + pos_ : nullptr;
    case FILE_KIND_DISK_WRITE:
      if (n > buf_size_) return nullptr;
      if (Long(buf_len_) + n > Long(buf_size_) && !writeBuffer()) return nullptr;
      // What did not go out stays at the front: the room is behind it, or there is none.
      return Long(buf_len_) + n <= Long(buf_size_) ? buffer_ + buf_len_ : nullptr;
    default:
      return nullptr;
  }
}

// Position and size

Bool File::seekHandle(Long p) {
  Long r = Platform::FileSeek(handle_, offset_ + p);
  if (r < 0) return false;
  pos_ = r - offset_;
  return pos_ == p;
}

Bool File::pos(Long p) {
  if (p == pos_) return true;
  if (p < 0) return false;
  switch (kind_) {
    case FILE_KIND_DISK_READ: {
      Long d = p - pos_;
      // Moves inside the buffered bytes need no seek. At position 100 with buf_pos_ 20 and
      // buf_len_ 30, targets from 80 to 130 are reached by shifting the two counters.
      if (d <= buf_len_ && -d <= buf_pos_) {
        buf_len_ -= Int(d);
        buf_pos_ += Int(d);
        pos_ = p;
        return true;
      }
      buf_pos_ = buf_len_ = 0;
      return seekHandle(p);
    }
    case FILE_KIND_DISK_WRITE:
      // Pending bytes belong at the old place, so they go out before the handle moves. If that
      // fails they are dropped, or they would be written at the new place.
      if (buf_len_ > 0 && !writeBuffer()) {
        ok = false;
        buf_len_ = 0;
      }
      return seekHandle(p);
    case FILE_KIND_MEMORY:
    case FILE_KIND_BLOCKS:
      // Positions past the end are accepted here. Reads there deliver nothing, a fixed block
      // refuses writes there, and a block container grows to meet them.
      pos_ = p;
      return true;
    default:
      return false;
  }
}

// Only the position moves; size_ is unchanged until something is written behind the region or into
// it.
FileRegion File::reserve(Long n) {
  const Long at = pos_;
  if (n < 0 || !pos(at + n)) {
    ok = false;
    return FileRegion();
  }
  return FileRegion{at, n};
}

Bool File::fill(const FileRegion &region, const void *bytes, Long n) {
  if (region.at < 0 || n != region.size || (n > 0 && !bytes)) {
    ok = false;
    return false;
  }
  const Long back = pos_;
  // On a disk write both moves write out the buffer when it holds something, so many small fills
  // cost many small file writes.
  Bool good = pos(region.at) && put(bytes, n);
  // pos(back) stands first so that the return trip is made even when the write failed.
  good = pos(back) && good;
  if (!good) ok = false;
  return good;
}

Bool File::flush() {
  if (kind_ != FILE_KIND_DISK_WRITE) return true;
  return writeBuffer();
}

// Empties the buffer and puts the handle at the logical position. With flushFirst false, pending
// writes are thrown away, so callers that need them must write them out beforehand.
Bool File::discardBuffer(Bool flushFirst) {
  if (!buf_pos_ && !buf_len_) return true;
  if (flushFirst && kind_ == FILE_KIND_DISK_WRITE && buf_len_ > 0 && !writeBuffer()) ok = false;
  Long logical = pos_;
  // Where the handle stands.
  if (kind_ == FILE_KIND_DISK_READ) pos_ += buf_len_;
  else if (kind_ == FILE_KIND_DISK_WRITE) pos_ -= buf_len_;
  buf_pos_ = buf_len_ = 0;
  return pos(logical);
}

Bool File::reserveBuffer(Int n) {
  if (n > buf_size_) {
    Byte *fresh = static_cast<Byte *>(Alloc(n));
    // Bytes still waiting in the buffer (read ahead or not yet written) move along.
    Int live = buf_pos_ + buf_len_;
    if (live > 0) CopyMem(fresh, buffer_, live);
    Free(buffer_);
    buffer_ = fresh;
    buf_size_ = n;
  }
  return n <= 0 || buffer_ != nullptr;
}

Bool File::setSize(Long n) {
  if (n == size_) return true;
  // Sizes are set in the storage's own coordinates, so a File whose window starts further in is
  // refused.
  if (n < 0 || offset_ != 0) return false;
  // This has to come before the length changes, as discardBuffer(false) below would drop the
  // pending bytes.
  if (kind_ == FILE_KIND_DISK_WRITE && buf_len_ > 0 && !writeBuffer()) ok = false;
  switch (kind_) {
    case FILE_KIND_DISK_READ:
    case FILE_KIND_DISK_WRITE:
      if (Platform::FileSetLength(handle_, n)) {
        size_ = n;
        discardBuffer(false);
      }
      break;
    case FILE_KIND_MEMORY:
      if (writable_) {
        Realloc(mem_, n, size_);
        // New bytes read as 0: growing from 10 to 16 clears indexes 10 to 15.
        if (n > size_) ZeroMem(mem_ + size_, n - size_);
        size_ = mem_size_ = n;
      } else if (n <= mem_size_) {
        // A caller's block is only ever narrowed: past its end lies memory the File does not own.
        size_ = n;
      }
      break;
    case FILE_KIND_BLOCKS:
      if (n <= kMaxBlocksBytes) {
        Long count = blocks().count();
        blocks().setNum(Int(n));
        if (n > count) zeroBlocks(count, n);
        size_ = blocks().count();
      }
      break;
    default:
      return false;
  }
  // The branches above leave size_ alone when they refuse or fail, so this comparison reports the
  // outcome for all of them.
  return size_ == n;
}

// Cipher

void File::setCipher(Cipher *cipher) {
  if (cipher == cipher_) return;
  // Read-ahead was deciphered with the old cipher. It is turned back into its stored form and
  // deciphered with the new one, including consumed bytes that pos may step back to. Pending
  // writes are left alone: they were enciphered on entering the buffer.
  if (kind_ == FILE_KIND_DISK_READ && buf_pos_ + buf_len_ > 0) {
    // The stream offset of the first buffered byte. Inside a range pos_ - buf_pos_ may be
    // negative: with a cipher offset of 100, pos_ 0 and buf_pos_ 100 it still comes out as 0.
    Int at = cipherAt(pos_ - buf_pos_);
    Long n = buf_pos_ + buf_len_;
    if (cipher_) cipher_->encrypt(buffer_, buffer_, n, at);
    if (cipher) cipher->decrypt(buffer_, buffer_, n, at);
  }
  cipher_ = cipher;
}

void File::setCipherOffset(Int offset) {
  if (offset == cipher_offset_) return;
  if (kind_ == FILE_KIND_DISK_READ && cipher_ && buf_pos_ + buf_len_ > 0) {
    Long n = buf_pos_ + buf_len_;
    Int old_at = cipherAt(pos_ - buf_pos_);
    cipher_->encrypt(buffer_, buffer_, n, old_at);
    // Set between the two calls, since cipherAt reads it: the bytes were deciphered at the old
    // offset and must be deciphered again at the new one.
    cipher_offset_ = offset;
    cipher_->decrypt(buffer_, buffer_, n, cipherAt(pos_ - buf_pos_));
  }
  cipher_offset_ = offset;
}

// Sub-ranges

void File::beginRange(Long &oldSize, Long &applied, Long newSize) {
  oldSize = size_;
  applied = pos_;
  // A range never reaches past the outer end, so a damaged length cannot open memory beyond it.
  Long room = size_ - pos_;
  if (newSize > room) newSize = room;
  // Also covers a position already past the end, where room is negative.
  if (newSize < 0) newSize = 0;
  size_ = newSize;
  offset_ += applied;
  cipher_offset_ = cipherAt(applied);
  pos_ = 0;
}

// Continuing the example of beginRange, with 50 bytes consumed: inner_end is 500, so size_ returns
// to 1000, and pos_ becomes 250 with offset_ 0.
void File::endRange(Long &oldSize, Long &applied) {
  // Bytes written inside the range past the outer end stay part of the File.
  Long inner_end = applied + size_;
  size_ = oldSize > inner_end ? oldSize : inner_end;
  offset_ -= applied;
  // Unsigned arithmetic undoes the wrapping sum of cipherAt exactly, even for offsets beyond an
  // Int.
  cipher_offset_ = Int(UInt(cipher_offset_) - UInt(ULong(applied)));
  pos_ += applied;
  applied = 0;
}

// Bulk

Bool File::copyTo(File &dest, Long n) {
  if (n < 0) n = size_ - pos_;
  if (n <= 0) return true;
  // Plain memory can be handed to dest directly. With a cipher the bytes need deciphering first,
  // so they take the staged way below.
  if (kind_ == FILE_KIND_MEMORY && !cipher_) {
    Long have = MinLong(n, size_ - pos_);
    if (have < 0) have = 0;
    // When dest refuses bytes, its own ok is cleared by put, while the ok of this File is
    // untouched. A source that runs short clears the ok here.
    if (have && !dest.put(mem_ + offset_ + pos_, have)) return false;
    pos_ += have;
    if (have < n) {
      ok = false;
      return false;
    }
    return true;
  }
  // The staging block lies on the stack, so a calling thread needs at least 128 KB to spare. A
  // copy of 300000 bytes goes as 131072, 131072 and 37856.
  alignas(16) Byte chunk[kCopyChunk];
  while (n > 0) {
    Long want = MinLong(n, kCopyChunk);
    Long got = getRaw(chunk, want);
    if (got > 0 && !dest.put(chunk, got)) return false;
    if (got < want) {
      ok = false;
      return false;
    }
    n -= got;
  }
  return true;
}

// Normally leaves the File at its end. An owned plain block read from its very start is the
// exception: the File then holds the array's former contents, at position 0 with its cipher offset
// cleared.
Bool File::getRest(Mema<Byte> &bytes) {
  Long n = size_ - pos_;
  if (n < 0) n = 0;
  if (n > 0x7FFFFFFF) {
    // An array counts its elements in an Int.
    ok = false;
    return false;
  }
  if (kind_ == FILE_KIND_MEMORY && writable_ && !cipher_ && !offset_ && !pos_) {
    // The array and the File trade contents: the File goes on owning what the array held.
    Mema<Byte> old(static_cast<Mema<Byte> &&>(bytes));
    bytes.setNum(Int(n));
    CopyMem(bytes.data(), mem_, n);
    Free(mem_);
    mem_ = static_cast<Byte *>(Alloc(old.count()));
    CopyMem(mem_, old.data(), old.count());
    size_ = mem_size_ = old.count();
    ok = true;
    pos_ = offset_ = 0;
    cipher_offset_ = 0;
    cipher_ = nullptr;
    return true;
  }
  bytes.setNum(Int(n));
  if (n && getRaw(bytes.data(), n) < n) {
    ok = false;
    return false;
  }
  return true;
}
}  // namespace Ko
