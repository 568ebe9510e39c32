// Opening a File by name, by id, and on one entry of a package archive.
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "engine/io/pak.h"
#include "engine/io/pak_set.h"
#include "engine/platform/os/file_handle_posix.h"

namespace Ko {
namespace {
constexpr Long kWindowBuffer = 65536;

// The look-up holds the set's lock; the entry is opened after it is left. Archives never change
// once loaded, so the pointers stay good without the lock.
template <typename Key> Bool FindEntry(PakSet &set, const Key &key, Pak *&pak, const PakFile *&entry) {
  SyncLockerOptional locker(set.lock().created() ? &set.lock() : nullptr);
  const PakSetFile *found = set.find(key);
  if (!found) return false;
  pak = found->pak;
  entry = found->file;
  return true;
}
}  // namespace

Bool File::readFromPaks(const String &name, PakSet &set, Cipher *cipher, Bool *converted) {
  Pak *pak = nullptr;
  const PakFile *entry = nullptr;
  if (FindEntry(set, name, pak, entry)) return readEntry(*entry, *pak, cipher, converted);
  close();
  if (converted) *converted = false;
  return false;
}

Bool File::readFromPaks(const UID &id, PakSet &set, Cipher *cipher, Bool *converted) {
  Pak *pak = nullptr;
  const PakFile *entry = nullptr;
  if (FindEntry(set, id, pak, entry)) return readEntry(*entry, *pak, cipher, converted);
  close();
  if (converted) *converted = false;
  return false;
}

Bool File::read(const String &name, Cipher *cipher, Bool *converted) {
  if (readFromPaks(name, Paks, cipher, converted)) return true;
  if (converted) *converted = false;
  return readStd(name, cipher);
}

Bool File::read(const UID &id, Cipher *cipher, Bool *converted) {
  if (readFromPaks(id, Paks, cipher, converted)) return true;
  if (converted) *converted = false;
  return readStd(id.toText(), cipher);
}

Bool File::readEntryRaw(const PakFile &entry, Pak &archive) {
  if (entry.removes()) {
    close();
    return false;
  }
  Long at = archive.dataStart() + entry.dataOffset;
  switch (archive.sourceKind()) {
    case FILE_KIND_MEMORY: {
      // Only a complete archive is sure to hold every entry; never open a window past its block.
      if (at > archive.memorySize() || Long(entry.storedSize) > archive.memorySize() - at) {
        close();
        return false;
      }
      readMem(archive.memory(), Int(entry.storedSize), archive.cipher());
      if (kind_ != FILE_KIND_MEMORY) return false;
      pak = &archive;
      offset_ = at;
      break;
    }
    case FILE_KIND_DISK_READ:
      if (kind_ == FILE_KIND_DISK_READ && !writable_ && pak == &archive) {
        // The next entry of the archive already open: only the handle moves.
        offset_ = at;
        if (Platform::FileSeek(handle_, at) != at) {
          close();
          return false;
        }
        size_ = entry.storedSize;
        reserveBuffer(Int(entry.storedSize < kWindowBuffer ? entry.storedSize : kWindowBuffer));
        ok = true;
        buf_pos_ = buf_len_ = 0;
        pos_ = 0;
        cipher_ = archive.cipher();
      } else {
        if (!readStd(archive.path(), archive.cipher(), entry.storedSize)) return false;
        offset_ = at;
        if (Platform::FileSeek(handle_, at) != at) {
          close();
          return false;
        }
        pak = &archive;
        size_ = entry.storedSize;
      }
      break;
    default:
      close();
      return false;
  }
  cipher_offset_ = archive.perEntryCipher() ? 0 : Int(UInt(archive.cipherStart()) + UInt(ULong(entry.dataOffset)));
  return true;
}

Bool File::readEntry(const PakFile &entry, Pak &archive, Cipher *cipher, Bool *converted) {
  if (converted) *converted = false;
  if (!readEntryRaw(entry, archive)) return false;
  Bool decoded = false;
  if (entry.compression) {
    // Decoded straight into a plain owned block of the full size; the archive's cipher comes
    // off while reading.
    File plain;
    if (!decompressRaw(*this, plain, CompressionType(entry.compression), entry.storedSize, entry.fullSize, true) ||
        plain.kind() != FILE_KIND_MEMORY) {
      close();
      return false;
    }
    swap(plain);
    pos(0);
    decoded = true;
  }
  if (cipher) {
    if (cipher_) {
      // Deciphering the archive's layer once, so the caller's layer starts at the content's
      // position 0.
      File plain;
      if (size_ > 0x7FFFFFFF) {
        close();
        return false;
      }
      plain.writeMemFixed(Int(size_));
      if (plain.kind() != FILE_KIND_MEMORY || !copyTo(plain)) {
        close();
        return false;
      }
      swap(plain);
      pos(0);
      decoded = true;
    } else {
      cipher_offset_ = 0;
    }
    setCipher(cipher);
  }
  if (converted) *converted = decoded;
  return true;
}
}  // namespace Ko
